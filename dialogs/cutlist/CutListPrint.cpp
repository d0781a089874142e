// The printed cut list; see CutListPrint.h.
#include "dialogs/cutlist/CutListPrint.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "dialogs/cutlist/CutList.h"
#include "platform/gdi/DC.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Turns a cut list into lines of five texts, splits them into pages and draws these on a device
// context. CutListPages needs no device, so the page breaks can be checked without printing;
// PrintCutListPages draws its result on a grid of 24 by 37 units. The summary and totals read
// m_counts and not the items, so CountMaterials must have run since the items last changed. The
// dialog uses the same label and count helpers, which keeps screen and paper alike.
constexpr int kMaterialText = 32100;
constexpr int kMaterialsText = 32102;  // " materials", after their number
std::string Text(int number) { return AfxLoadText(number).GetString(); }

}  // namespace

std::string CutListMaterialLabel(const CCutList& list, int slot, bool names) {
  // A slot outside the list falls through to the numbered label; slot 2 then reads "Material3".
  if (names && slot >= 0 && slot < list.SlotCount()) return list.m_materials[static_cast<size_t>(slot)].GetString();
  return Text(kMaterialText) + std::to_string(slot + 1);
}

std::string CutListCountsText(int items, int pieces) {
  if (items < 1 || pieces < 1) return {};
  return std::to_string(items) + Text(38174) + ":" + std::to_string(pieces) + Text(38175);
}

void CutListTotals(const CCutList& list, int* materials, int* items, int* pieces) {
  *materials = *items = *pieces = 0;
  for (int s = 0; s < static_cast<int>(list.m_counts.size()); ++s) {
    if (!list.InUse(s)) continue;
    ++*materials;
    *items += list.m_counts[static_cast<size_t>(s)].items;
    *pieces += list.m_counts[static_cast<size_t>(s)].pieces;
  }
}

std::vector<CutListPage> CutListPages(const CCutList& list, bool names) {
  std::vector<CutListLine> lines;
  for (int i = 0; i < list.ItemCount(); ++i) {
    const CCutListItem& item = *list.Item(i);
    lines.push_back({std::to_string(i + 1), item.m_pieceName.GetString(),
                     CutListMaterialLabel(list, item.m_material, names), CutCountText(item.m_plain, item.m_mirrored),
                     item.m_remark.GetString()});
  }
  lines.push_back({"", Text(38176), "", "", ""});
  int j = 0;
  for (int s = 0; s < static_cast<int>(list.m_counts.size()); ++s) {
    if (!list.InUse(s)) continue;
    const CCutList::Counts& c = list.m_counts[static_cast<size_t>(s)];
    // The number counts the materials in use while the label keeps the slot: with slots 0 and 3 in
    // use the lines are 1 with Material1 and 2 with Material4.
    lines.push_back({"", std::to_string(++j), CutListMaterialLabel(list, s, names), CutListCountsText(c.items, c.pieces), ""});
  }
  int materials = 0, items = 0, pieces = 0;
  CutListTotals(list, &materials, &items, &pieces);
  // Put together here because CutListCountsText would leave the cell empty for a list without
  // pieces; the total then shows zeros.
  lines.push_back({"", Text(548), std::to_string(materials) + Text(kMaterialsText),
                   std::to_string(items) + Text(38174) + ":" + std::to_string(pieces) + Text(38175), ""});
  std::vector<CutListPage> pages;
  for (size_t at = 0; at < lines.size(); at += kCutListLinesPerPage) {
    CutListPage page;
    // A page has the title and header only when it starts with an item. With 40 items, page two
    // starts at line index 34, still an item, and is titled; with 30 it starts after them and is
    // not.
    page.titled = at < static_cast<size_t>(list.ItemCount());
    const size_t end = std::min(lines.size(), at + kCutListLinesPerPage);
    page.lines.assign(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end));
    pages.push_back(std::move(page));
  }
  return pages;
}

bool PrintCutListPages(CDC& dc, const CCutList& list, bool names) {
  const std::vector<CutListPage> pages = CutListPages(list, names);
  const int w = dc.GetDeviceCaps(HORZRES), h = dc.GetDeviceCaps(VERTRES);
  // Whole units only; what the division leaves over goes to the margins. A width of 2450 gives u =
  // 100 and left = 25.
  const int u = (w - 50) / 24, v = (h - 30) / 37;
  const int left = (w - 24 * u) / 2, top = (h - 37 * v) / 2;
  // Column edges in units of u, so the remark column takes 8 of the 24.
  static constexpr int kColumns[] = {0, 1, 9, 13, 16, 24};
  CFont font;
  font.CreateFont(-96, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                  DRAFT_QUALITY, VARIABLE_PITCH, nullptr);
  CFont* oldFont = dc.SelectObject(&font);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  auto row = [&](int r) { return CRect(left, top + r * v, left + 24 * u, top + (r + 1) * v); };
  auto cells = [&](int r, const CutListLine& line) {
    for (int c = 0; c < 5; ++c) {
      CRect cell(left + kColumns[c] * u, top + r * v, left + kColumns[c + 1] * u, top + (r + 1) * v);
      dc.MoveTo(cell.left, cell.top);
      dc.LineTo(cell.right, cell.top);
      dc.LineTo(cell.right, cell.bottom);
      dc.LineTo(cell.left, cell.bottom);
      dc.LineTo(cell.left, cell.top);
      dc.DrawText(line[static_cast<size_t>(c)].c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  };
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::snprintf(date, sizeof date, "%4d/%d/%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  bool ok = true;
  for (size_t p = 0; ok && p < pages.size(); ++p) {
    if (dc.StartPage() <= 0) {
      ok = false;
      break;
    }
    const CutListPage& page = pages[p];
    // Row 0 is the title, row 1 the header and row 36 the foot, so a titled page has rows 2 to 35
    // for lines: exactly kCutListLinesPerPage. Changing that limit means changing the 37 rows too.
    int r = 1;
    if (page.titled) {
      CRect title = row(0);
      dc.DrawText(list.m_title.GetString(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      cells(1, {"", Text(820), Text(kMaterialText), Text(840), Text(823)});
      r = 2;
    }
    for (const CutListLine& line : page.lines) cells(r++, line);
    CRect foot = row(36);
    const std::string number = std::to_string(p + 1) + "/" + std::to_string(pages.size());
    dc.DrawText(number.c_str(), -1, &foot, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    dc.DrawText(date, -1, &foot, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    if (dc.EndPage() <= 0) ok = false;
  }
  // The font and pen are destroyed on return and must not still be selected then, so the old ones
  // go back first.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
  // The caller started the document, but it is finished here on either path.
  if (ok) {
    dc.EndDoc();
  } else {
    dc.AbortDoc();
  }
  return ok;
}
