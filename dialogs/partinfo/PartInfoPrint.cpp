// Printing the part information sheet: a grid of 16 x 58 cells per page, the sheet's
// two rows at the top, then a block per group (or per run of a long group's pieces)
// with the first piece's picture, the factors and a row per piece. A page whose
// groups have more than five region numbers is printed again for the next five.
#include <algorithm>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace P = PartInfoPrint;

constexpr int16_t kWordPrinting = 752;  // a print routine holds this word at 0
constexpr int kTextRegion = 38207;
constexpr int kTextFactor = 38201;
constexpr int kTextTotal = 548;
constexpr int kFontDpi = 600;

int BlockRows(int pieces) { return std::max(P::kMinBlockRows, pieces + 2); }

// Cells of the page grid, by column and row.
struct Grid {
  int x0, y0, cw, ch;
  CRect Cells(int c0, int r0, int c1, int r1) const {  // c1, r1 exclusive
    return CRect(x0 + c0 * cw, y0 + r0 * ch, x0 + c1 * cw, y0 + r1 * ch);
  }
};

void Cell(CDC& dc, const CRect& r, const CString& text) {
  dc.Rectangle(&r);
  if (text.IsEmpty()) return;
  CRect inner = r;
  dc.DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

std::vector<PartInfoPrintPage> AssignPartInfoPages(const CPartInfoSheet& sheet) {
  std::vector<PartInfoPrintPage> pages;
  int rowsLeft = 0;
  for (int g = 0; g < sheet.GroupCount(); ++g) {
    const CPartInfoGroup* group = sheet.Group(g);
    if (group == nullptr || group->PieceCount() == 0) continue;  // nothing to show of it
    const int sheets = (group->FactorCount() + P::kRegionsPerSheet - 1) / P::kRegionsPerSheet;
    for (int first = 0; first < group->PieceCount(); first += P::kMaxBlockPieces) {
      const int pieces = std::min(P::kMaxBlockPieces, group->PieceCount() - first);
      const int rows = BlockRows(pieces);
      if (pages.empty() || rows > rowsLeft) {
        pages.emplace_back();
        rowsLeft = P::kGroupRows;
      }
      PartInfoPrintPage& page = pages.back();
      page.blocks.push_back({g, first, pieces, P::kGroupRows - rowsLeft});
      page.sheets = std::max(page.sheets, sheets);
      rowsLeft -= rows;
    }
  }
  return pages;
}

bool CPartInfoSheetTable::PrintSheet(CDC& dc) {
  if (m_sheet == nullptr || m_sheet->GroupCount() == 0) return true;
  const int w = dc.GetDeviceCaps(HORZRES), h = dc.GetDeviceCaps(VERTRES);
  const int cw = (w - 20) / P::kColumns, ch = (h - 20) / P::kRows;
  const Grid grid{(w - P::kColumns * cw) / 2, (h - P::kRows * ch) / 2, cw, ch};
  // The sheet's text height of 72 is for a 600-dot printer: on others it keeps its
  // size on paper, so that it stays inside the cells.
  const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  CFont font;
  font.CreateFont(-72 * dpi / kFontDpi, 0, 0, 0, 400, 0, 0, 0, 0, 3 /* stroke output */, 2 /* stroke clip */, 1, 2 /* variable */,
                  nullptr);
  CPen pen;
  pen.CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNTEXT));
  CFont* oldFont = dc.SelectObject(&font);
  CPen* oldPen = dc.SelectObject(&pen);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  int16_t word = 0;
  g_sysAttr.GetBytes(kWordPrinting, &word, 2);
  const int16_t zero = 0;
  g_sysAttr.SetBytes(&zero, kWordPrinting, 2);
  bool ok = true;
  for (const PartInfoPrintPage& page : AssignPartInfoPages(*m_sheet)) {
    for (int k = 0; k < page.sheets && ok; ++k) {
      if (dc.StartPage() <= 0) {
        ok = false;
        break;
      }
      const CString labels[] = {AfxLoadText(38215), AfxLoadText(38222), AfxLoadText(38217), AfxLoadText(38219),
                                AfxLoadText(38220), AfxLoadText(823)};
      CString count;
      count.Format("%d", m_sheet->m_pieceCount);
      const CString values[] = {m_sheet->m_name, count, Area(m_sheet->m_mainTotal), Area(m_sheet->m_weightedMainTotal),
                                Length(m_sheet->m_totalLength), m_sheet->m_remark};
      const int edges[] = {0, 4, 6, 8, 10, 12, 16};
      for (int c = 0; c < 6; ++c) {
        Cell(dc, grid.Cells(edges[c], 0, edges[c + 1], 1), labels[c]);
        Cell(dc, grid.Cells(edges[c], 1, edges[c + 1], 2), values[c]);
      }
      for (const PartInfoPrintBlock& block : page.blocks) PrintGroup(dc, block, k, grid.x0, grid.y0, cw, ch);
      if (dc.EndPage() <= 0) ok = false;
    }
    if (!ok) break;
  }
  g_sysAttr.SetBytes(&word, kWordPrinting, 2);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
  if (oldBrush != nullptr) dc.SelectObject(oldBrush);
  return ok;
}

void CPartInfoSheetTable::PrintGroup(CDC& dc, const PartInfoPrintBlock& block, int sheet, int x0, int y0, int cw,
                                     int ch) {
  const CPartInfoGroup* group = m_sheet ? m_sheet->Group(block.group) : nullptr;
  const CPartInfoPiece* first = group ? group->Piece(0) : nullptr;
  if (first == nullptr) return;
  const Grid grid{x0, y0, cw, ch};
  const int g = 2 + block.row, r = BlockRows(block.pieces);
  // The name and the first piece's picture.
  Cell(dc, grid.Cells(0, g, 2, g + 1), group->DisplayName());
  const CRect picture = grid.Cells(0, g + 1, 2, g + r);
  Cell(dc, grid.Cells(0, g, 2, g + r), CString());
  CShapeGroup& shapes = const_cast<CShapeGroup&>(first->m_shapes);
  CBoundBox box;
  shapes.GetBoundingBox(box);
  if (!box.IsEmpty()) {
    const uint32_t back = g_elementFilter.GetBackColor();
    g_elementFilter.SetBackColor(0xFFFFFF);
    CDevicePainter& painter = *m_painter;
    painter.AttachDC(&dc);
    const DeviceRect device{picture.left, picture.top, picture.right, picture.bottom};
    const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
    painter.SetMapping(0, &device, &world);
    for (int i = 0; i < shapes.GetShapeCount(); ++i) {
      CShape* shape = shapes.GetShape(i);
      if (shape == nullptr) continue;
      const int16_t type = shape->GetType();
      if (type > 0 && type != kGeomPieceInfo && type != kGeomText) painter.DrawShape(shape, 0, nullptr);
    }
    DrawRegions(dc, *first);
    painter.AttachDC(nullptr);
    g_elementFilter.SetBackColor(back);
  }
  // The region numbers and the factors of this sheet's five regions.
  const int base = P::kRegionsPerSheet * sheet;
  for (int c = 0; c < 7; ++c) {
    CString top, below;
    if (c == 0) {
      top = AfxLoadText(kTextRegion);
      below = AfxLoadText(kTextFactor);
    } else if (c == 6) {
      top = AfxLoadText(kTextTotal);
      below = Area(group->m_weightedMainTotal);
    } else {
      top.Format("%d", base + c);
      if (base + c - 1 < group->FactorCount()) below = Factor(group->m_factors[size_t(base + c - 1)]);
    }
    Cell(dc, grid.Cells(2 + 2 * c, g, 4 + 2 * c, g + 1), top);
    Cell(dc, grid.Cells(2 + 2 * c, g + 1, 4 + 2 * c, g + 2), below);
  }
  // A row per piece of the block, the rows past them framed empty.
  for (int row = g + 2; row < g + r; ++row) {
    const CPartInfoPiece* piece = group->Piece(block.firstPiece + row - g - 2);
    if (row - g - 2 >= block.pieces) piece = nullptr;
    Cell(dc, grid.Cells(2, row, 4, row + 1), piece ? piece->m_name : CString());
    for (int i = 0; i < P::kRegionsPerSheet; ++i) {
      CString a, w;
      const size_t region = size_t(base + i);
      if (piece != nullptr && region < piece->m_areas.size()) {
        a = Area(piece->m_areas[region].first);
        w = Area(piece->m_areas[region].second);
      }
      Cell(dc, grid.Cells(4 + 2 * i, row, 5 + 2 * i, row + 1), a);
      Cell(dc, grid.Cells(5 + 2 * i, row, 6 + 2 * i, row + 1), w);
    }
    Cell(dc, grid.Cells(14, row, 16, row + 1), piece ? Area(piece->m_regionAreaTotal) : CString());
  }
}
