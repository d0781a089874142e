// Printing the size table; see SizeTablePrint.h.
#include "dialogs/size/SizeTablePrint.h"

#include <algorithm>

#include "base/UnitSetting.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/SizeTableModel.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Print.h"

namespace {

// Stands in for the values when the cell is sized; the value texts themselves are not measured.
constexpr const char* kWidestValue = "8888.8888";
constexpr int kCellPadX = 100, kCellPadY = 40;  // printer units around the widest text
constexpr int kTextInsetX = 20, kTextInsetY = 1;
// A negative height asks GDI for the character height without the internal leading, in the device
// units of the printer.
constexpr int kPrintFontHeight = -96;
constexpr int kPenWidth = 2;

// Draws one ruled cell with the pen and font already selected in the DC. An empty text leaves just
// the frame, as in the corner cell where the header row and column meet.
void Box(CDC& dc, int x, int y, const SizePrintLayout& l, const std::string& text) {
  dc.Rectangle(x, y, x + l.cellWidth, y + l.cellHeight);
  if (text.empty()) return;
  CRect r(x + kTextInsetX, y + kTextInsetY, x + l.cellWidth - kTextInsetX, y + l.cellHeight - kTextInsetY);
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// Takes a text snapshot of the model, so that paging and drawing no longer need it. Each entry of
// `values` follows the order of `sizes`, since both loops walk the same view list.
SizePrintTable CollectSizePrint(const CSizeTableModel& model) {
  SizePrintTable t;
  const std::vector<int> view = model.ViewList();
  for (int record : view) t.sizes.push_back(model.SizeName(record));
  const CLabeledTable& table = model.data.table;
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  for (int c = 1; c <= columns; ++c) {
    const std::string label = ColumnLabelText(table, c);
    const size_t feed = label.find('\n');
    // Without a line feed `feed` is npos, and substr then yields the whole label as the name.
    const std::string name = label.substr(0, feed);
    // Padding columns have no name and are left out; a column with just a second text is skipped
    // too.
    if (name.empty()) continue;
    const std::string second = feed == std::string::npos ? "" : label.substr(feed + 1);
    t.measures.push_back(second.empty() ? name : name + "/" + second);
    std::vector<std::string> values;
    for (int record : view) {
      // Records count from 0 and table rows from 1, so record 0 reads row 1.
      float v = table.GetCell(record + 1, c);
      char text[kLengthTextSize] = {};
      g_unitSetting.FormatDisplayLength(&v, text);
      values.emplace_back(text);
    }
    t.values.push_back(std::move(values));
  }
  return t;
}

SizePrintLayout LayoutSizePrint(int pageWidth, int pageHeight, int cellWidth, int cellHeight) {
  SizePrintLayout l;
  // At least 1, because both sizes are divisors below.
  l.cellWidth = std::max(cellWidth, 1);
  l.cellHeight = std::max(cellHeight, 1);
  // A label wider than the page leaves no room for a size column beside it: one
  // column a page all the same, so that the bands move on.
  l.columns = std::max(pageWidth / l.cellWidth - 1, 1);
  l.rows = std::max(pageHeight / l.cellHeight - 1, 1);
  // The spare width is halved between the sides. A page 4800 wide with cells of 700 holds 6 cells,
  // so 5 size columns beside the labels, and left is (4800 - 4200) / 2 = 300.
  l.left = (pageWidth - (l.columns + 1) * l.cellWidth) / 2;
  // Two thirds of the spare height go above the table and one third below.
  l.top = 2 * (pageHeight - (l.rows + 1) * l.cellHeight) / 3;
  return l;
}

std::vector<std::pair<int, int>> SizePrintPages(const SizePrintTable& table, const SizePrintLayout& layout) {
  std::vector<std::pair<int, int>> pages;
  const int measures = static_cast<int>(table.measures.size()), sizes = static_cast<int>(table.sizes.size());
  // Both steps must be at least 1 or the loops would not end; LayoutSizePrint sees to that. With
  // 50 measures, 12 sizes, 46 rows and 5 columns the pages start at (0,0), (0,5), (0,10), (46,0),
  // (46,5) and (46,10).
  for (int m0 = 0; m0 < measures; m0 += layout.rows)
    for (int s0 = 0; s0 < sizes; s0 += layout.columns) pages.emplace_back(m0, s0);
  return pages;
}

bool PrintSizeTablePages(CDC& dc, const SizePrintTable& table) {
  // The cell fits the widest of the labels, the names and a long value.
  CSize widest = dc.GetTextExtent(kWidestValue, static_cast<int>(std::char_traits<char>::length(kWidestValue)));
  // Width and height grow separately, so the widest and the tallest text may be different ones.
  auto widen = [&](const std::string& s) {
    const CSize e = dc.GetTextExtent(s.c_str(), static_cast<int>(s.size()));
    widest.cx = std::max(widest.cx, e.cx);
    widest.cy = std::max(widest.cy, e.cy);
  };
  for (const std::string& s : table.sizes) widen(s);
  for (const std::string& s : table.measures) widen(s);
  const SizePrintLayout l = LayoutSizePrint(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES),
                                            widest.cx + kCellPadX, widest.cy + kCellPadY);
  const int measures = static_cast<int>(table.measures.size()), sizes = static_cast<int>(table.sizes.size());
  for (const auto& [m0, s0] : SizePrintPages(table, l)) {
    if (dc.StartPage() <= 0) return false;
    Box(dc, l.left, l.top, l, "");
    // The last band may hold fewer sizes than the page has columns; no empty cells are drawn for
    // the rest.
    for (int i = 0; i < l.columns && s0 + i < sizes; ++i)
      Box(dc, l.left + (i + 1) * l.cellWidth, l.top, l, table.sizes[static_cast<size_t>(s0 + i)]);
    for (int j = 0; j < l.rows && m0 + j < measures; ++j) {
      const int y = l.top + (j + 1) * l.cellHeight;
      const auto& row = table.values[static_cast<size_t>(m0 + j)];
      Box(dc, l.left, y, l, table.measures[static_cast<size_t>(m0 + j)]);
      for (int i = 0; i < l.columns && s0 + i < sizes; ++i)
        Box(dc, l.left + (i + 1) * l.cellWidth, y, l, row[static_cast<size_t>(s0 + i)]);
    }
    if (dc.EndPage() <= 0) return false;
  }
  return true;
}

void CSizeTableDlg::OnPrintTable() {
  if (EndCellEdit() == 1) return;
  // Must come before the collecting below, which reads the model and not the grid.
  StoreGrid();
  const SizePrintTable table = CollectSizePrint(m_model);
  if (table.Empty()) return;
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       this);
  if (chooser.DoModal() != IDOK || chooser.GetPrinterDC() == nullptr) return;
  // The editor's font (the system font's face) at the printout's height.
  LOGFONT lf{};
  if (CFont* own = GetFont()) own->GetLogFont(&lf);
  lf.lfHeight = kPrintFontHeight;
  CFont font;
  font.CreateFontIndirect(&lf);
  CDC* dc = CDC::FromHandle(chooser.GetPrinterDC());
  if (dc == nullptr || dc->StartDoc("Measure") <= 0) {
    // Nothing has been selected into the DC yet, so it can be deleted straight away.
    DeleteDC(chooser.GetPrinterDC());
    return;
  }
  CPen pen(PS_SOLID, kPenWidth, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  CFont* oldFont = dc->SelectObject(&font);
  const bool printed = PrintSizeTablePages(*dc, table);
  // The old pen and font go back before the DC is deleted and before the local ones are destroyed,
  // as GDI does not delete an object that is still selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
  if (printed) dc->EndDoc();
  else dc->AbortDoc();
  // FromHandle gives a wrapper that does not own the handle, so the printer DC is deleted here
  // explicitly, whether the job ended or was aborted.
  DeleteDC(dc->GetSafeHdc());
}
