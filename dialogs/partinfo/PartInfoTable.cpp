// The part information tables' shared drawing and editing; see PartInfoTable.h.
#include "dialogs/partinfo/PartInfoTable.h"

#include <algorithm>
#include <cstdlib>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "dialogs/partinfo/PartInfo.h"
#include "dialogs/tool/OrderDlg.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/ui/Menu.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Column edges of the group rows, from the preview's right edge.
constexpr int kGroupEdges[] = {205, 328, 410, 492, 574, 656, 738, 820, 943};
// One string id for each of the eight spans between the nine kGroupEdges, in the same order; both
// arrays are walked with one index, so they must change together.
constexpr int kGroupLabels[] = {820, 38201, 38202, 38203, 38204, 38205, 38206, 823};
constexpr int kFirstCell = 287;  // the factor, region and piece columns start here
constexpr int kCell = 82;
constexpr int kRow = 24;
constexpr int kTextTotal = 548;
constexpr int kTextFactor = 38201;
constexpr int kTextRegion = 38207;
// Taken by position in OnRButtonDown: 0 to 2 label the piece commands, 3 and 4 the group commands.
constexpr int kMenuTexts[] = {38208, 38209, 38210, 38223, 38210};

CString Num(const char* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// CPartInfoCellEdit

BEGIN_MESSAGE_MAP(CPartInfoCellEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CPartInfoCellEdit::CreateFor(CWnd* parent) {
  // ES_AUTOHSCROLL keeps a long value on one line; without it a multiline edit would wrap the text
  // inside the narrow cell.
  if (!CreateEx(WS_EX_STATICEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0),
                parent, 0))
    return FALSE;
  if (parent->GetFont() != nullptr) SetFont(parent->GetFont(), FALSE);
  return TRUE;
}

// Enter and the up and down arrows are swallowed here and posted to the parent, so the parent
// moves or closes the editor only after this handler has returned. Other keys edit as usual.
void CPartInfoCellEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CWnd* parent = GetParent();
  if (parent != nullptr && key == VK_RETURN) {
    parent->PostMessage(kMsgCellEnter, 0, 0);
    return;
  }
  if (parent != nullptr && (key == VK_UP || key == VK_DOWN)) {
    // The values 2 and 4 are the directions MoveCellEdit takes.
    parent->PostMessage(kMsgCellMove, key == VK_UP ? 2 : 4, 0);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

void CPartInfoCellEdit::OnRButtonDown(UINT flags, CPoint point) {
  // Screen coordinates are sent because the editor's own origin shifts with the cell it covers.
  // Each is packed into 16 bits, so the receiver must read them as signed: -10 travels as 0xFFF6.
  ClientToScreen(&point);
  if (CWnd* parent = GetParent())
    parent->PostMessage(kMsgCellRButton, flags, MAKELPARAM(point.x & 0xFFFF, point.y & 0xFFFF));
}

// ---------------------------------------------------------------------------
// CPartInfoTable

BEGIN_MESSAGE_MAP(CPartInfoTable, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CPartInfoTable::CPartInfoTable(int top)
    : m_top(top),
      m_shadow(GetSysColor(COLOR_BTNSHADOW)),
      m_highlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_painter(std::make_unique<CDevicePainter>()) {}

// Defined here, where CDevicePainter is a complete type; the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
CPartInfoTable::~CPartInfoTable() = default;

// The controls stay the caller's. Later uses test both the pointer and its window handle, so the
// table also works before they are connected or created.
void CPartInfoTable::Connect(CPartInfoCellEdit* editor, CScrollBar* vertical, CScrollBar* horizontal) {
  m_editor = editor;
  m_vertical = vertical;
  m_horizontal = horizontal;
}

// Convert scales a length, so an area needs it twice: in inches, 6.4516 square cm would become
// 2.54 and then 1.00. The parameter is a copy, so the stored area stays in square cm.
CString CPartInfoTable::Area(float squareCm) {
  g_unitSetting.Convert(2, &squareCm);
  g_unitSetting.Convert(2, &squareCm);
  return Num("%.2f", squareCm);
}

CString CPartInfoTable::Length(float cm) {
  g_unitSetting.Convert(2, &cm);
  return Num("%.2f", cm);
}

CString CPartInfoTable::Factor(float f) { return Num("%.4f", f); }

// An open edit is dropped, not stored, because m_editTarget is simply zeroed; call EndCellEdit
// first to keep the typed text. The maximum offsets are what does not fit: 10 factors give 10 - 7
// = 3, and 12 pieces over nine rows also give 3. A null group gives zeros and an empty table.
void CPartInfoTable::ResetView(CPartInfoGroup* group) {
  m_group = group;
  m_piece = m_columnOffset = m_rowOffset = 0;
  m_maxColumnOffset = group ? std::max(0, group->FactorCount() - kShownFactors) : 0;
  m_maxRowOffset = group ? std::max(0, group->PieceCount() - PieceRows()) : 0;
  m_editTarget = 0;
  m_clickedRow = 0;
  SetScrollBars();
  Repaint(CRect(0, 0, kWidth, kHeight));
}

void CPartInfoTable::SetScrollBars() {
  if (m_horizontal != nullptr && m_horizontal->m_hWnd) {
    m_horizontal->SetScrollRange(0, m_maxColumnOffset);
    m_horizontal->SetScrollPos(m_columnOffset);
  }
  if (m_vertical != nullptr && m_vertical->m_hWnd) {
    m_vertical->SetScrollRange(0, m_maxRowOffset);
    m_vertical->SetScrollPos(m_rowOffset);
  }
}

void CPartInfoTable::Repaint(const CRect& area) {
  if (m_hWnd) InvalidateRect(&area, TRUE);
}

// ---- painting

void CPartInfoTable::FramedText(CDC& dc, const CRect& cell, const CString& text) {
  dc.Draw3dRect(&cell, m_shadow, m_highlight);
  if (text.IsEmpty()) return;
  CRect inner = cell;
  dc.DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CPartInfoTable::OnPaint() {
  CPaintDC dc(this);
  CFont* font = GetFont();
  CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  // The whole background is filled before any part is drawn, since text is then written
  // transparently and old text would show through.
  dc.FillSolidRect(0, 0, kWidth, kHeight, GetSysColor(COLOR_BTNFACE));
  PaintSheetRows(dc);
  DrawPreview(dc);
  DrawGroupRows(dc);
  DrawPieceGrid(dc);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CPartInfoTable::DrawPreview(CDC& dc) {
  const CRect area(0, m_top, kGroupEdges[0], kHeight);
  const uint32_t back = g_elementFilter.GetBackColor();
  dc.FillSolidRect(&area, back);
  dc.Draw3dRect(&area, m_shadow, m_highlight);
  const CPartInfoPiece* piece = m_group ? m_group->Piece(m_piece) : nullptr;
  // Without a piece the framed, filled area is still drawn, just empty.
  if (piece == nullptr) return;
  // Black text, or white when the background value is zero. The region numbers use this colour
  // too, and it is put back at the end because the group rows are drawn on the same context.
  const COLORREF oldText = dc.SetTextColor(back != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  dc.TextOut(area.left + 1, area.top + 1, Num("%.0f", double(PreviewNumber())));
  CShapeGroup& shapes = const_cast<CShapeGroup&>(piece->m_shapes);
  CBoundBox box;
  shapes.GetBoundingBox(box);
  // An empty box gives no world rectangle to map, so only the number in the corner is drawn.
  if (!box.IsEmpty()) {
    CDevicePainter& painter = *m_painter;
    painter.m_window = this;
    painter.AttachDC(&dc);
    // Five pixels are left free on each side so the outlines do not touch the frame.
    const DeviceRect device{area.left + 5, area.top + 5, area.right - 5, area.bottom - 5};
    const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
    painter.SetMapping(0, &device, &world);
    for (int i = 0; i < shapes.GetShapeCount(); ++i) {
      CShape* shape = shapes.GetShape(i);
      if (shape != nullptr && shape->GetType() > 0) painter.DrawShape(shape, 0, nullptr);
    }
    // Must run before the painter is detached: the regions use the mapping and context set up
    // above.
    DrawRegions(dc, *piece);
    painter.AttachDC(nullptr);
  }
  dc.SetTextColor(oldText);
}

// Draws each outline as a polyline, then takes the outline's bounds to the device to centre its
// 1-based number in them. Empty regions are skipped but keep their number.
void CPartInfoTable::DrawRegions(CDC& dc, const CPartInfoPiece& piece) {
  CDevicePainter& painter = *m_painter;
  for (size_t r = 0; r < piece.m_regions.size(); ++r) {
    const std::vector<FPoint>& region = piece.m_regions[r];
    if (region.empty()) continue;
    std::vector<float> points;
    for (const FPoint& p : region) points.insert(points.end(), {p.x, p.y});
    // The count is in points, not floats: three points fill six floats. It is a 16-bit value, so a
    // longer region is drawn and measured by its first 32767 points.
    const int16_t count = static_cast<int16_t>(std::min<size_t>(region.size(), 32767));
    painter.DrawPrimitive(kGeomPolyline, points.data(), &count);
    CBoundBox rb;
    CalcElementBounds(kGeomPolyline, points.data(), &count, &rb);
    int32_t x0, y0, x1, y1;
    float wx = rb.xmin, wy = rb.ymin;
    painter.Convert(1, &wx, &wy, &x0, &y0);
    wx = rb.xmax, wy = rb.ymax;
    painter.Convert(1, &wx, &wy, &x1, &y1);
    // The mapping may turn an axis round, so the converted corners are sorted to give DrawText a
    // proper rectangle.
    CRect label(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    dc.DrawText(Num("%.0f", double(r + 1)), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// Labels and frames are drawn even without a group; only the values stay empty. Areas and lengths
// pass through the unit conversion here, at display time, and the group keeps its own units.
void CPartInfoTable::DrawGroupRows(CDC& dc) {
  const int y = m_top;
  const CPartInfoGroup* g = m_group;
  CString values[8];
  if (g != nullptr) {
    values[0] = g->DisplayName(m_piece);
    values[1] = Factor(g->m_factor);
    values[2] = Area(g->m_secondTotal);
    values[3] = Area(g->m_mainTotal);
    values[4] = Area(g->m_weightedSecondTotal);
    values[5] = Area(g->m_weightedMainTotal);
    values[6] = Length(g->m_totalLength);
    values[7] = g->m_remark;
  }
  for (int c = 0; c < 8; ++c) {
    FramedText(dc, CRect(kGroupEdges[c], y, kGroupEdges[c + 1], y + kRow), AfxLoadText(kGroupLabels[c]));
    FramedText(dc, CRect(kGroupEdges[c], y + kRow, kGroupEdges[c + 1], y + 2 * kRow), values[c]);
  }
  FramedText(dc, CRect(kGroupEdges[0], y + 2 * kRow, kFirstCell, y + 3 * kRow), AfxLoadText(kTextFactor));
  FramedText(dc, CRect(kGroupEdges[0], y + 3 * kRow, kFirstCell, y + 4 * kRow), AfxLoadText(kTextRegion));
  for (int c = 0; c < 8; ++c) {
    const CRect factor(kFirstCell + kCell * c, y + 2 * kRow, kFirstCell + kCell * (c + 1), y + 3 * kRow);
    const CRect number(factor.left, y + 3 * kRow, factor.right, y + 4 * kRow);
    // Scrolling shifts the index: at column offset 3 the first cell shows m_factors[3] under the
    // number 4.
    const int index = m_columnOffset + c;
    CString f, n;
    if (g != nullptr && c < kShownFactors) {
      if (index < g->FactorCount()) f = Factor(g->m_factors[size_t(index)]);
      // The number is written even past the last factor: a group of five factors at offset 0 shows
      // 6 and 7 with empty factor cells.
      n = Num("%.0f", index + 1.0);
    }
    // The eighth column holds no factor; it heads the totals of the piece grid.
    if (g != nullptr && c == kShownFactors) n = AfxLoadText(kTextTotal);
    FramedText(dc, factor, f);
    FramedText(dc, number, n);
  }
}

// Each piece takes two 24-pixel rows: plain areas above, weighted areas below, with the totals in
// the eighth column. The area columns follow the same column offset as the factor row, so each
// area stands under its region number.
void CPartInfoTable::DrawPieceGrid(CDC& dc) {
  const int top = m_top + 4 * kRow;
  for (int s = 0; s < PieceRows(); ++s) {
    const int y = top + 48 * s;
    // A null piece leaves the row's frames drawn and its cells empty.
    const CPartInfoPiece* piece = m_group ? m_group->Piece(m_rowOffset + s) : nullptr;
    FramedText(dc, CRect(kGroupEdges[0], y, kFirstCell, y + 48), piece ? piece->m_name.GetString() : "");
    for (int c = 0; c < 8; ++c) {
      const CRect upper(kFirstCell + kCell * c, y, kFirstCell + kCell * (c + 1), y + kRow);
      const CRect lower(upper.left, y + kRow, upper.right, y + 48);
      CString a, w;
      if (piece != nullptr && c < kShownFactors) {
        const size_t region = size_t(m_columnOffset + c);
        if (region < piece->m_areas.size()) {
          a = Area(piece->m_areas[region].first);
          w = Area(piece->m_areas[region].second);
        }
      } else if (piece != nullptr) {
        a = Area(piece->m_regionAreaTotal);
        w = Area(piece->m_weightedAreaTotal);
      }
      FramedText(dc, upper, a);
      FramedText(dc, lower, w);
    }
  }
}

// ---- cell edits

CRect CPartInfoTable::TargetRect(int16_t target) const {
  const int y = m_top + kRow;  // the group's value row
  switch (target) {
    // The sheet's cells have fixed places in the second row from the top, above m_top in the sheet
    // table; they do not move with the group rows.
    case kEditSheetFactor: return CRect(123, 24, 205, 48);
    case kEditSheetText: return CRect(656, 24, 738, 48);
    case kEditSheetRemark: return CRect(820, 24, 943, 48);
    case kEditGroupFactor: return CRect(328, y, 410, y + kRow);
    case kEditGroupRemark: return CRect(820, y, 943, y + kRow);
    default: break;
  }
  // Factor cells lie in the row below the group's values: target 1 spans x 287 to 369 and target 7
  // spans 779 to 861.
  if (target >= 1 && target <= kShownFactors)
    return CRect(kFirstCell + kCell * (target - 1), y + kRow, kFirstCell + kCell * target, y + 2 * kRow);
  return CRect(0, 0, 0, 0);
}

// Does not store an edit that is already open, so callers run EndCellEdit first. A refused target
// leaves the edit state untouched.
bool CPartInfoTable::BeginCellEdit(int16_t target) {
  CPartInfoSheet* sheet = Sheet();
  CString text;
  if (target <= kEditSheetRemark && target >= kEditSheetFactor) {
    if (sheet == nullptr) return false;
    text = target == kEditSheetFactor ? Factor(sheet->m_factor)
           : target == kEditSheetText ? sheet->m_secondText
                                      : sheet->m_remark;
  } else if (target == kEditGroupFactor || target == kEditGroupRemark) {
    if (m_group == nullptr) return false;
    text = target == kEditGroupFactor ? Factor(m_group->m_factor) : m_group->m_remark;
  } else if (target >= 1 && target <= kShownFactors) {
    // The target is 1-based: with five factors at offset 3, target 2 reaches the fifth and is
    // accepted, while target 3 would be the sixth and is refused.
    if (m_group == nullptr || m_columnOffset + target > m_group->FactorCount()) return false;
    text = Factor(m_group->m_factors[size_t(m_columnOffset + target - 1)]);
  } else {
    return false;
  }
  m_editTarget = target;
  // Kept so that EndCellEdit can tell a typed change from a cell merely passed through.
  m_editStart = text;
  if (m_editor != nullptr && m_editor->m_hWnd) {
    // The editor is a child of the table's parent, so the cell goes from table to screen to parent
    // coordinates before it is placed.
    CRect cell = TargetRect(target);
    ClientToScreen(&cell);
    if (CWnd* parent = m_editor->GetParent()) parent->ScreenToClient(&cell);
    // Over the table, which comes before it among the dialog's windows.
    ::SetWindowPos(m_editor->m_hWnd, HWND_TOP, cell.left, cell.top, cell.Width(), cell.Height(), SWP_SHOWWINDOW);
    m_editor->SetWindowText(text);
    m_editor->SetFocus();
    // Everything is selected, so the first key typed replaces the old value.
    m_editor->SetSel(0, -1);
  }
  return true;
}

// Stores the text in the field the target stands for, hides the editor and repaints the cell.
// Totals and weighted areas are not worked out again here; they keep their values until
// Recalculate runs.
void CPartInfoTable::EndCellEdit() {
  if (m_editTarget == 0) return;
  const int16_t target = m_editTarget;
  // Cleared before anything else, so a nested call returns at once instead of storing twice.
  m_editTarget = 0;
  CString text;
  if (m_editor != nullptr && m_editor->m_hWnd) m_editor->GetWindowText(text);
  // Passing through a cell leaves it as it was: a value shown rounded is not taken
  // back rounded, and a factor cell does not spread over factors typed since.
  const bool changed = text != m_editStart;
  // atof takes the leading number and gives 0 for text that does not start with one, so a cell
  // changed to empty stores 0.
  const float number = static_cast<float>(std::atof(text.GetString()));
  CPartInfoSheet* sheet = Sheet();
  const int y = m_top + kRow;
  switch (target) {
    case kEditSheetFactor:
      if (sheet != nullptr && changed) {
        // A new sheet factor overwrites the factor of every group and all their region factors,
        // not only those of the group in view.
        sheet->m_factor = number;
        for (const auto& group : sheet->m_groups) {
          if (!group) continue;
          group->m_factor = number;
          std::fill(group->m_factors.begin(), group->m_factors.end(), number);
        }
        // 861 is the right edge of the seventh factor cell (287 + 7 * 82); the area covers the
        // group's value row and the factor row.
        Repaint(CRect(kFirstCell, y, 861, y + 2 * kRow));
      }
      break;
    case kEditSheetText:
      if (sheet != nullptr) sheet->m_secondText = text;
      break;
    case kEditSheetRemark:
      if (sheet != nullptr) sheet->m_remark = text;
      break;
    case kEditGroupFactor:
      if (m_group != nullptr && changed) {
        m_group->m_factor = number;
        // Factors scrolled out of view are overwritten as well.
        std::fill(m_group->m_factors.begin(), m_group->m_factors.end(), number);
        Repaint(CRect(kFirstCell, y + kRow, 861, y + 2 * kRow));
      }
      break;
    case kEditGroupRemark:
      if (m_group != nullptr) m_group->m_remark = text;
      break;
    default:
      if (m_group != nullptr && changed && target > 0) {
        // The index uses the current column offset, so the edit has to end before that offset
        // changes; the scroll handlers call this function first for that reason.
        const int index = m_columnOffset + target - 1;
        if (index < m_group->FactorCount()) m_group->m_factors[size_t(index)] = number;
      }
      break;
  }
  if (m_editor != nullptr && m_editor->m_hWnd) {
    // The editor is put out of sight by an empty rectangle, the state CreateFor made it in, and
    // stays alive for the next cell.
    m_editor->SetWindowText("");
    m_editor->MoveWindow(0, 0, 0, 0);
  }
  Repaint(TargetRect(target));
}

// The order in which up and down walk the cells: sheet, then group, then the factors in view. With
// a sheet and seven shown factors the ring has 3 + 2 + 7 = 12 entries; targets BeginCellEdit would
// refuse are left out.
std::vector<int16_t> CPartInfoTable::EditRing() const {
  std::vector<int16_t> ring;
  if (Sheet() != nullptr) ring = {kEditSheetFactor, kEditSheetText, kEditSheetRemark};
  if (m_group != nullptr) {
    ring.push_back(kEditGroupFactor);
    ring.push_back(kEditGroupRemark);
    const int shown = std::min(kShownFactors, m_group->FactorCount() - m_columnOffset);
    for (int k = 1; k <= shown; ++k) ring.push_back(static_cast<int16_t>(k));
  }
  return ring;
}

void CPartInfoTable::MoveCellEdit(int direction) {
  // Read before EndCellEdit zeroes it. With no edit open it is 0, which is not in the ring, so
  // nothing opens.
  const int16_t from = m_editTarget;
  const std::vector<int16_t> ring = EditRing();
  EndCellEdit();
  const auto at = std::find(ring.begin(), ring.end(), from);
  if (at == ring.end()) return;
  const size_t i = size_t(at - ring.begin()), n = ring.size();
  // Both ends wrap round. Adding n - 1 steps back without taking an unsigned index below zero:
  // from 0 in a ring of 12 it gives 11. Any direction other than 2 goes forward.
  BeginCellEdit(ring[direction == 2 ? (i + n - 1) % n : (i + 1) % n]);
}

// Gives -1 outside the name column, so callers test for a value above 0. In the sheet table the
// grid starts at 48 + 96 = 144, and y = 200 gives 56 / 48 + 1 = row 2.
int16_t CPartInfoTable::PieceRowAt(CPoint point) const {
  const int top = m_top + 4 * kRow;
  if (point.x < kGroupEdges[0] || point.x >= kFirstCell || point.y < top || point.y >= kHeight) return -1;
  return static_cast<int16_t>((point.y - top) / 48 + 1);
}

void CPartInfoTable::OnLButtonDown(UINT, CPoint point) {
  // A click anywhere in the table first stores the open edit, before the target or the group can
  // change.
  EndCellEdit();
  if (SheetRowsClick(point)) return;
  for (int16_t target : {kEditGroupFactor, kEditGroupRemark}) {
    if (TargetRect(target).PtInRect(point)) {
      BeginCellEdit(target);
      return;
    }
  }
  const int y = m_top + 2 * kRow;
  if (point.x >= kFirstCell && point.x < 861 && point.y >= y && point.y < y + kRow) {
    // x = 451 gives (451 - 287) / 82 + 1 = target 3. A cell past the last factor is refused by
    // BeginCellEdit.
    if (m_group != nullptr) BeginCellEdit(static_cast<int16_t>((point.x - kFirstCell) / kCell + 1));
    return;
  }
  const int16_t row = PieceRowAt(point);
  if (row > 0 && m_group != nullptr) {
    // OnMenuCommand finds its piece through m_clickedRow, so the row is set before the call and
    // zeroed again when it holds no piece.
    m_clickedRow = row;
    if (m_rowOffset + row - 1 < m_group->PieceCount()) OnMenuCommand(kCmdShowPiece);
    else m_clickedRow = 0;
  }
}

// Offers the group commands over the preview, when there is a sheet, and the piece commands over a
// piece's name. Elsewhere, or on a row without a piece, no menu opens.
void CPartInfoTable::OnRButtonDown(UINT, CPoint point) {
  EndCellEdit();
  if (m_group == nullptr) return;
  std::vector<std::pair<UINT, int>> items;
  if (Sheet() != nullptr && point.x < kGroupEdges[0] && point.y >= m_top) {
    items = {{kCmdDeleteGroup, kMenuTexts[3]}, {kCmdOrderGroups, kMenuTexts[4]}};
  } else if (const int16_t row = PieceRowAt(point); row > 0) {
    m_clickedRow = row;
    if (m_rowOffset + row - 1 >= m_group->PieceCount()) {
      m_clickedRow = 0;
      return;
    }
    items = {{kCmdShowPiece, kMenuTexts[0]}, {kCmdDeletePiece, kMenuTexts[1]}, {kCmdOrderPieces, kMenuTexts[2]}};
  } else {
    return;
  }
  HMENU menu = CreatePopupMenu();
  for (const auto& [command, text] : items) AppendMenu(menu, MF_STRING, command, AfxLoadText(text).GetString());
  CPoint screen = point;
  ClientToScreen(&screen);
  // TPM_RETURNCMD makes the call return the chosen command instead of posting it; 0 means the menu
  // was dismissed.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, m_hWnd, nullptr));
  DestroyMenu(menu);
  // The call is virtual: the group commands have no case in this class and are left to an
  // override.
  if (chosen != 0) OnMenuCommand(chosen);
}

void CPartInfoTable::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  EndCellEdit();
  int at = m_columnOffset;
  switch (code) {
    case SB_LINELEFT: at -= 1; break;
    case SB_LINERIGHT: at += 1; break;
    // A page is one less than the seven shown factors, so one column stays in view.
    case SB_PAGELEFT: at -= 6; break;
    case SB_PAGERIGHT: at += 6; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = static_cast<int>(pos); break;
    case SB_LEFT: at = 0; break;
    case SB_RIGHT: at = m_maxColumnOffset; break;
    default: return;
  }
  // Clamping covers every case above, thumb positions included. It needs a maximum of at least 0,
  // which ResetView ensures.
  at = std::clamp(at, 0, m_maxColumnOffset);
  if (at == m_columnOffset) return;
  m_columnOffset = at;
  if (m_horizontal != nullptr && m_horizontal->m_hWnd) m_horizontal->SetScrollPos(at);
  // The group's label and value rows do not scroll, so repainting starts at the factor row.
  Repaint(CRect(kGroupEdges[0], m_top + 2 * kRow, kWidth, kHeight));
}

void CPartInfoTable::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  EndCellEdit();
  int at = m_rowOffset;
  // One row of the old page stays in view: the sheet table's nine rows page by eight.
  const int page = PieceRows() - 1;
  switch (code) {
    case SB_LINEUP: at -= 1; break;
    case SB_LINEDOWN: at += 1; break;
    case SB_PAGEUP: at -= page; break;
    case SB_PAGEDOWN: at += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = static_cast<int>(pos); break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = m_maxRowOffset; break;
    default: return;
  }
  at = std::clamp(at, 0, m_maxRowOffset);
  if (at == m_rowOffset) return;
  m_rowOffset = at;
  if (m_vertical != nullptr && m_vertical->m_hWnd) m_vertical->SetScrollPos(at);
  Repaint(CRect(kGroupEdges[0], m_top + 4 * kRow, kWidth, kHeight));
}

void CPartInfoTable::OnMenuCommand(UINT command) {
  if (m_group == nullptr) return;
  // Index of the clicked piece: row offset 3 and clicked row 2 give 4. With no clicked row and no
  // offset it is -1, which the range checks reject.
  const int p = m_rowOffset + m_clickedRow - 1;
  switch (command) {
    case kCmdShowPiece:
      if (p < 0 || p >= m_group->PieceCount()) return;
      m_piece = p;
      Repaint(CRect(0, m_top, kGroupEdges[0], kHeight));
      // The group's name cell is built from the shown piece, so it is repainted together with the
      // preview.
      Repaint(CRect(kGroupEdges[0], m_top + kRow, kGroupEdges[1], m_top + 2 * kRow));
      break;
    case kCmdDeletePiece:
      if (p < 0 || p >= m_group->PieceCount()) return;
      // The group owns its pieces, so this also destroys the piece; pointers to it are invalid
      // from here on.
      m_group->m_pieces.erase(m_group->m_pieces.begin() + p);
      // Keeps the shown piece in range: with the fifth of five shown, index 4 becomes 3 after a
      // deletion.
      if (m_piece >= m_group->PieceCount()) m_piece = std::max(0, m_piece - 1);
      m_maxRowOffset = std::max(0, m_maxRowOffset - 1);
      // Lowered together with its maximum, so it never exceeds it.
      m_rowOffset = std::max(0, m_rowOffset - 1);
      SetScrollBars();
      // The totals still include the deleted piece until this runs.
      Recalculate();
      Repaint(CRect(0, 0, kWidth, kHeight));
      break;
    case kCmdOrderPieces: {
      if (m_group->PieceCount() == 0) return;
      std::vector<CString> names;
      // An empty slot is listed with an empty name, so that the returned indices still match
      // m_pieces.
      for (const auto& piece : m_group->m_pieces) names.push_back(piece ? piece->m_name : CString());
      const std::vector<int> order = RunOrderDialog(this, names);
      // Cancel returns an empty order, which differs in size from the names, and the pieces stay
      // as they were.
      if (order.size() != names.size()) return;
      std::vector<std::unique_ptr<CPartInfoPiece>> moved;
      // order[k] is the old index of the piece that goes to place k: {2, 0, 1} puts the third
      // piece first. Each index must occur once, since a second move from the same slot would
      // yield a null piece.
      for (int i : order) moved.push_back(std::move(m_group->m_pieces[size_t(i)]));
      m_group->m_pieces = std::move(moved);
      // The view goes back to the start; the piece count is unchanged, so the maximum offsets
      // still hold.
      m_piece = m_columnOffset = m_rowOffset = 0;
      SetScrollBars();
      Repaint(CRect(0, 0, kWidth, kHeight));
      break;
    }
    default: break;
  }
}

std::vector<int> RunOrderDialog(CWnd* parent, const std::vector<CString>& names) {
  COrderDlg dialog(parent);
  for (const CString& name : names) dialog.m_names.Add(name);
  std::vector<int> order;
  // The order is copied out before Release, and only on OK; otherwise it stays empty, which
  // callers take as no change.
  if (dialog.DoModal() == IDOK) order.assign(dialog.m_order.begin(), dialog.m_order.end());
  dialog.Release();
  return order;
}
