#include "dialogs/library/LineStyleList.h"

#include <cmath>
#include <cstring>

#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "draw/DashPattern.h"
#include "draw/DevicePainter.h"
#include "draw/LineType.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextBuiltIn = 201;  // 201 solid, 202 dashed, 203 dash-dot
constexpr int16_t kLineStyleOwnDashes = 99;
constexpr int kSampleInset = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CLineStyleList, CListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLineStyleList::CLineStyleList() : m_painter(std::make_unique<CDevicePainter>()) {}
CLineStyleList::~CLineStyleList() = default;

int CLineStyleList::AddEntry(CLineStyleEntry entry) {
  const int at = GetEntryCount();
  m_entries.push_back(entry);
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = at;
  item.iSubItem = 0;
  char empty[1] = {'\0'};
  item.pszText = empty;
  item.lParam = 0;
  const int result = static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
  SetFocus();
  return result;
}

const CLineStyleEntry* CLineStyleList::GetEntry(int index) const {
  return index >= 0 && index < GetEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

std::string CLineStyleList::EntryName(int index) const {
  const CLineStyleEntry* e = GetEntry(index);
  if (!e) return std::string();
  if (e->kind >= 0 && e->kind <= 2) return AfxLoadText(kTextBuiltIn + e->kind).GetString();
  const std::string path(e->path, strnlen(e->path, sizeof e->path));
  // After the last folder separator (our paths use '/', stored ones may use '\\').
  const size_t cut = path.find_last_of("/\\");
  const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
  return file.substr(0, file.find('.'));
}

CRect CLineStyleList::CellRect(int row, int column) const {
  CRect r;
  if (!GetItemRect(row, &r, LVIR_BOUNDS)) return CRect();
  for (int c = 0; c < column; ++c) r.left += GetColumnWidth(c);
  r.right = r.left + GetColumnWidth(column);
  return r;
}

void CLineStyleList::DrawSample(CDC* dc, const CLineStyleEntry& e, const CRect& cell, bool picked) {
  const int y = (cell.top + cell.bottom) / 2;
  if (e.kind >= 0 && e.kind <= 2) {
    static constexpr int kPens[] = {PS_SOLID, PS_DASH, PS_DASHDOT};
    CPen pen;
    pen.CreatePen(kPens[e.kind], 1, picked ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(cell.left + kSampleInset, y);
    dc->LineTo(cell.right - kSampleInset, y);
    dc->SelectObject(old);
    return;
  }
  if (e.kind != 3 && e.kind != 4) return;
  CDevicePainter& painter = *m_painter;
  // The cell, narrowed at both ends, mapped onto the world (-1, -1) to (1, 1); the ends
  // of its middle line in world coordinates.
  const int inset = e.kind == 3 ? kSampleInset : 2 * kSampleInset;
  const DeviceRect device{cell.left + inset, cell.top, cell.right - inset, cell.bottom};
  const WorldRect world{-1, -1, 1, 1};
  auto ends = [&](float line[4]) {
    painter.SetMapping(0, &device, &world);
    painter.ViewToWorld(device.left, y, &line[0], &line[1]);
    painter.ViewToWorld(device.right, y, &line[2], &line[3]);
    if (std::hypot(line[2] - line[0], line[3] - line[1]) < 0.01f) {
      line[2] = line[0] + 0.01f;
      line[3] = line[1];
    }
  };
  const std::string path(e.path, strnlen(e.path, sizeof e.path));
  if (e.kind == 3) {
    uint8_t data[CDashPattern::kDataSize] = {};
    if (ReadWriteParFile(-1, path.c_str(), nullptr, 0, data, static_cast<int16_t>(sizeof data), 1, nullptr, 0) != 0) return;
    CDashPattern pattern;
    pattern.SetData(data);
    int32_t count = 0;
    std::memcpy(&count, pattern.GetData() + 4, 4);
    if (count <= 0) return;
    float line[4];
    ends(line);
    CShape shape;
    const int16_t two = 2;
    shape.SetGeometry(kGeomLine, line, &two);
    shape.m_lineStyle = kLineStyleOwnDashes;
    std::memcpy(shape.m_styleData.Mutable(), pattern.GetData(), CDashPattern::kDataSize);
    const uint32_t back = g_elementFilter.GetBackColor();
    g_elementFilter.SetBackColor(picked ? 0 : 0xFFFFFF);
    painter.DrawShape(&shape, picked ? 2 : 1, nullptr);
    g_elementFilter.SetBackColor(back);
    return;
  }
  CLineTypeItem item;
  item.SetName(path.c_str());
  item.Load();  // a file that cannot be read holds no element
  if (item.GetPrimitiveCount() < 1) return;
  float line[4];
  ends(line);
  const int16_t two = 2;
  item.SetPath(2, line, &two);
  const int32_t colour = painter.GetCurrentColour();
  painter.SetCurrentColour(picked ? 2 : 1);
  item.Draw(painter);
  painter.SetCurrentColour(colour);
}

void CLineStyleList::DrawItem(LPDRAWITEMSTRUCT dis) {
  const int row = static_cast<int>(dis->itemID);
  const CLineStyleEntry* e = GetEntry(row);
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!e || !dc) return;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  const bool picked = row == m_picked;
  const COLORREF fill = GetSysColor(picked ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF oldText = dc->SetTextColor(GetSysColor(picked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF oldBack = dc->SetBkColor(fill);
  CRect bounds(dis->rcItem);
  dc->FillSolidRect(&bounds, fill);
  if (picked) dc->DrawFocusRect(&bounds);

  CRect name = CellRect(row, 0);
  name.left += 3;
  dc->DrawText(EntryName(row).c_str(), -1, &name, DT_BOTTOM);
  DrawSample(dc, *e, CellRect(row, 1), picked);

  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
}

void CLineStyleList::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  for (int i = 0; i < GetEntryCount(); ++i) {
    CRect r;
    if (!GetItemRect(i, &r, LVIR_BOUNDS)) continue;
    r.right = client.right;
    if (!r.PtInRect(point)) continue;
    if (i != m_picked) {
      CRect old;
      if (GetItemRect(m_picked, &old, LVIR_BOUNDS)) InvalidateRect(&old, FALSE);
      m_picked = i;
      InvalidateRect(&r, FALSE);
      if (CWnd* parent = GetParent()) parent->SendMessage(kPickedMessage, static_cast<WPARAM>(i), 0);
    }
    break;
  }
  CListCtrl::OnLButtonDown(flags, point);
}
