// The piece set-up grid's mouse work: which region and cell a press hits, the marks
// of columns, sizes and side gaps, the in-place edit with the rules by which a typed
// value spreads over the marked cells, and scrolling by whole columns and rows.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/StylePiece.h"
#include "markersetup/PartSetGrid.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Message.h"

namespace {

// The EM_SCROLLCARET message of edit controls; StartEdit sends it after selecting the text so that
// the caret is in view.
constexpr UINT kEmScrollCaret = 0x00B7;
constexpr float kShrinkLimit = 100.0f;  // dividing by 1 - p/100 needs p below 100

// The format must take exactly one double. snprintf cuts the result at 63 characters, so a very
// large number is shortened rather than written past the buffer.
CString Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return CString(text);
}

CString FormattedInt(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return CString(text);
}

// Right and bottom are exclusive, so a point on the edge shared by two neighbouring regions
// belongs to just one of them.
bool Inside(const CRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// ---- the in-place edit

BOOL CPartSetEdit::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle |= kWindowEdge | WS_EX_CLIENTEDGE;
  return CEdit::PreCreateWindow(cs);
}

LRESULT CPartSetEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Inside a dialog, Enter and Escape would otherwise go to the default and cancel buttons.
      // Asking for all keys brings them here as WM_KEYDOWN.
      return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        ::PostMessage(::GetParent(m_hWnd), kEditDoneMessage, 0, 0);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        // CancelEdit clears the editing flag before it hides the edit. The end message that the
        // loss of focus may still post then reaches a CommitEdit that returns at once, so the
        // typed text is not stored.
        if (m_grid != nullptr) m_grid->CancelEdit();
        else ShowWindow(SW_HIDE);
        return 0;
      }
      break;
    case WM_CHAR:
      // The key presses were already handled in WM_KEYDOWN. Their translated characters are
      // dropped here because a single-line edit answers them with a beep.
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS: {
      // The base class finishes its own focus handling first. The end message is then posted, not
      // sent, so the value is stored after the focus change is over. A second message for the same
      // edit does no harm, as CommitEdit does nothing once the edit has ended.
      const LRESULT done = CEdit::WindowProc(message, wParam, lParam);
      ::PostMessage(::GetParent(m_hWnd), kEditDoneMessage, 0, 0);
      return done;
    }
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// ---- marks

bool CPexaPartSetGrid::IsColumnMarked(int column) const {
  // A number outside the list counts as unmarked, so the column 0 of an empty hit can be asked
  // about without a check by the caller.
  return column >= 1 && column <= static_cast<int>(m_columnMarks.size()) && m_columnMarks[size_t(column - 1)] == 1;
}

bool CPexaPartSetGrid::IsSizeMarked(int size) const {
  return size >= 1 && size <= static_cast<int>(m_sizeMarks.size()) && m_sizeMarks[size_t(size - 1)] == 1;
}

bool CPexaPartSetGrid::IsGapMarked(int value) const { return value >= 1 && value <= 4 && m_gapMarks[value - 1] == 1; }

// ---- hit test

bool CPexaPartSetGrid::HitTest(int x, int y, CRect* cell) {
  // Overwrites m_hit, which CommitEdit needs to know where a typed value goes. While an edit runs,
  // it must therefore be committed or cancelled before this is called. The result is false for a
  // point without a usable cell, and m_hit may then be partly filled.
  m_hit = Hit();
  CRect found;
  found.SetRectEmpty();
  if (cell != nullptr) *cell = found;
  if (!HoldsACell()) return false;
  const int hc = m_hc, rh = m_rh;
  const CRect& body = m_regions[kBody];
  // A column is two half columns wide. With hc 35, body.left 100 and x 215 this gives 115 / 70 =
  // 1, the second visible column; with m_hPos 3 the list entry is 1 + 3 + 1 = 5. Left of the body
  // the division rounds toward zero, so callers must test x against body.left themselves.
  const int colX = (x - body.left) / (2 * hc);
  // Turns a point into a 1-based size number. With rh 22, a point 50 pixels below the band's top
  // and m_vPos 4, it gives 2 + 4 + 1 = 7.
  const auto rowAt = [&](const CRect& band) { return (y - band.top) / rh + m_vPos + 1; };
  const auto rowBand = [&](const CRect& band) {
    // Rounds y down to the top of its row, so the rectangle covers the visible row whatever the
    // scroll position is.
    const int top = band.top + ((y - band.top) / rh) * rh;
    return CRect(band.left, top, band.right, top + rh);
  };
  const auto pieceOf = [&](int column) -> const CStylePiece* { return m_columns.GetAt(column - 1); };
  // The column of a point in the body's columns and its piece; false without one.
  const auto takeColumn = [&]() {
    // Points in the label area would round to column 0 and be taken for the first visible piece,
    // so they are refused here.
    if (x < body.left) return false;
    m_hit.column = colX + m_hPos + 1;
    const CStylePiece* piece = pieceOf(m_hit.column);
    if (piece == nullptr) return false;
    m_hit.pieceIndex = PieceIndexOf(piece->GetPieceNumber());
    return true;
  };
  const auto columnLeft = [&]() { return body.left + colX * 2 * hc; };
  bool usable = true;
  if (Inside(m_regions[kTitle], x, y)) {
    m_hit.region = kTitle;
    // The upper half of the title stands for the columns and the lower half for the sizes. The
    // cell rectangle stays empty, so the press handlers redraw the whole region instead.
    m_hit.subCell = y < m_regions[kTitle].top + m_regions[kTitle].Height() / 2 ? 1 : 2;
  } else if (Inside(m_regions[kCorner], x, y)) {
    m_hit.region = kCorner;
    const CRect& c = m_regions[kCorner];
    // The upper half of the corner keeps sub-cell 0; the lower half is split at one half column
    // into 1 and 2.
    if (y >= c.top + c.Height() / 2) m_hit.subCell = x < c.left + hc ? 1 : 2;
  } else if (Inside(m_regions[kColumnHeaders], x, y)) {
    m_hit.region = kColumnHeaders;
    // Counted from the header band's own left edge, while the rectangle below uses colX, counted
    // from the body's. The two bands must start at the same x for the number and the rectangle to
    // agree.
    m_hit.column = (x - m_regions[kColumnHeaders].left) / (2 * hc) + m_hPos + 1;
    const CStylePiece* piece = pieceOf(m_hit.column);
    usable = m_hit.column <= m_columns.GetCount() && piece != nullptr;
    if (usable) m_hit.pieceIndex = PieceIndexOf(piece->GetPieceNumber());
    found = ColumnHeaderRect(colX);
  } else if (Inside(m_regions[kSizeNames], x, y)) {
    m_hit.region = kSizeNames;
    m_hit.row = rowAt(m_regions[kSizeNames]);
    // The band can reach below the last size; a press there has a region but no usable row.
    usable = m_hit.row <= m_sizeCount;
    found = rowBand(m_regions[kSizeNames]);
  } else if (Inside(m_regions[kSetCounts], x, y)) {
    m_hit.region = kSetCounts;
    m_hit.row = rowAt(m_regions[kSetCounts]);
    usable = m_hit.row <= m_sizeCount;
    const CRect band = rowBand(m_regions[kSetCounts]);
    m_hit.subCell = x < band.left + hc ? 1 : 2;
    found = m_hit.subCell == 1 ? CRect(band.left, band.top, band.left + hc, band.bottom)
                               : CRect(band.left + hc, band.top, band.right, band.bottom);
  } else if (Inside(body, x, y)) {
    m_hit.region = kBody;
    m_hit.row = rowAt(body);
    // The row is tested first, so below the last size the column and piece stay 0.
    usable = m_hit.row <= m_sizeCount && takeColumn();
    const CRect band = rowBand(body);
    const int left = columnLeft();
    // The left half of a column holds the first piece count and the right half the second. With hc
    // 35 and left 170, x 215 lies beyond 205 and gives sub-cell 2.
    m_hit.subCell = x < left + hc ? 1 : 2;
    found = CRect(left + (m_hit.subCell - 1) * hc, band.top, left + m_hit.subCell * hc, band.bottom);
  } else {
    const int rows[] = {kAngleRow, kNoTurnRow, kNoFlipRow, kTiltRow, kShrinkRows};
    int region = kNone;
    for (int r : rows)
      if (Inside(m_regions[r], x, y)) region = r;
    if (region != kNone) {
      if (x < body.left) return false;
      m_hit.region = region;
      usable = takeColumn();
      const CRect& band = m_regions[region];
      if (region == kShrinkRows) {
        // The shrinkage band is two rows high, one per value, so the sub-cell follows y and the
        // cell spans the full column width.
        m_hit.subCell = y < band.top + rh ? 1 : 2;
        const int top = band.top + (m_hit.subCell - 1) * rh;
        found = CRect(columnLeft(), top, columnLeft() + 2 * hc, top + rh);
      } else {
        found = CRect(columnLeft(), band.top, columnLeft() + 2 * hc, band.bottom);
      }
    } else if (Inside(m_regions[kGapRows], x, y)) {
      const CRect& band = m_regions[kGapRows];
      // The gap headers fill one column width directly left of the body; anything further left is
      // plain label and counts as no hit.
      if (x < body.left - 2 * hc) return false;
      m_hit.region = kGapRows;
      const bool firstLine = y < band.top + rh;
      if (x < body.left) {
        const bool outer = x < body.left - hc;
        // Headers get 5 to 8 so that they differ from the value cells 1 to 4. Reading order is the
        // same in both: header 5 belongs to gap 1 and header 8 to gap 4, hence the "- 5" for the
        // mark index in OnLButtonDown.
        m_hit.subCell = firstLine ? (outer ? 5 : 6) : (outer ? 7 : 8);
      } else {
        usable = takeColumn();
        const bool leftHalf = x < columnLeft() + hc;
        // Two lines of two half columns: 1 and 2 above, 3 and 4 below. The sub-cell minus 1 is the
        // index into the record's gaps.
        m_hit.subCell = (firstLine ? 1 : 3) + (leftHalf ? 0 : 1);
        const int left = columnLeft() + (leftHalf ? 0 : hc), top = band.top + (firstLine ? 0 : rh);
        found = CRect(left, top, left + hc, top + rh);
      }
    } else {
      return false;
    }
  }
  if (cell != nullptr) *cell = found;
  return usable;
}

// ---- presses

void CPexaPartSetGrid::RedrawRect(const CRect& r) {
  if (GetSafeHwnd() != nullptr && !r.IsRectEmpty()) InvalidateRect(&r, FALSE);
}

void CPexaPartSetGrid::StartEdit(const CRect& cell, const char* text) {
  if (m_edit == nullptr || m_edit->GetSafeHwnd() == nullptr) {
    // Without an edit window nothing can be typed, so the hit is dropped and m_editing stays 0.
    m_hit = Hit();
    return;
  }
  CRect place = cell;
  // The cell is in the grid's client coordinates but the edit is placed in those of its own
  // parent, so the rectangle goes by way of the screen.
  ClientToScreen(&place);
  if (CWnd* parent = m_edit->GetParent()) parent->ScreenToClient(&place);
  m_edit->SetWindowText(text);
  // Over the grid's cell: the edit lies on top of the grid in the parent's order.
  ::SetWindowPos(m_edit->GetSafeHwnd(), HWND_TOP, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
  m_edit->SetFocus();
  // Selects the whole text, so the first typed character replaces the old value.
  m_edit->SendMessage(EM_SETSEL, 0, -1);
  m_edit->SendMessage(kEmScrollCaret, 0, 0);
  m_edit->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  // From here until EndEdit, m_hit names the cell being edited and must not change.
  m_editing = 1;
}

void CPexaPartSetGrid::OnLButtonDown(UINT flags, int x, int y) {
  // The shown layer is 1-based and the marker file's index 0-based. Without that layer in the
  // file, left presses are ignored.
  if (GetMarkerFile()->GetLayer(m_layer - 1) == nullptr) return;
  if (m_editing) {
    // A press during an edit just ends it. Going on to HitTest would need a second press anyway
    // for a new cell, and it keeps one click from both storing a value and changing another.
    CommitEdit();
    return;
  }
  CRect cell;
  if (!HitTest(x, y, &cell)) return;
  const bool ctrl = (flags & MK_CONTROL) != 0;
  const int L = m_layer;
  switch (m_hit.region) {
    case kTitle:
      if (m_hit.subCell == 1) std::fill(m_columnMarks.begin(), m_columnMarks.end(), int16_t{1});
      else std::fill(m_sizeMarks.begin(), m_sizeMarks.end(), int16_t{1});
      RedrawRect(m_hit.subCell == 1 ? m_regions[kColumnHeaders] : m_regions[kSizeNames]);
      break;
    case kColumnHeaders:
      // A plain press on a column header does nothing; with Ctrl it flips the mark. The marks
      // decide later which columns a typed value spreads to.
      if (ctrl && m_hit.column >= 1 && m_hit.column <= static_cast<int>(m_columnMarks.size())) {
        m_columnMarks[size_t(m_hit.column - 1)] = IsColumnMarked(m_hit.column) ? 0 : 1;
        RedrawRect(cell);
      }
      break;
    case kSizeNames: {
      const int size = m_hit.row;
      if (ctrl) {
        m_sizeMarks[size_t(size - 1)] = IsSizeMarked(size) ? 0 : 1;
        RedrawRect(cell);
        break;
      }
      const int16_t state = GetSizeState(L, size);
      // A plain press switches between states 1 and 2; a size in another state does not react.
      if (state != 1 && state != 2) break;
      const int16_t now = state == 1 ? 2 : 1;
      m_sizeStates[StateIndex(L, size)] = now;
      if (IsSizeMarked(size)) {
        // The marked sizes take the new state of the pressed one instead of each being flipped. If
        // the pressed size goes from 1 to 2, a marked size already at 2 stays at 2.
        for (int s = 1; s <= m_sizeCount; ++s)
          if (IsSizeMarked(s)) m_sizeStates[StateIndex(L, s)] = now;
        CRect rows(0, m_regions[kSizeNames].top, m_regions[kBody].right, m_regions[kTotalsBand].bottom);
        RedrawRect(rows);
      } else {
        RedrawRect(CRect(0, cell.top, m_regions[kBody].right, cell.bottom));
        const CRect& totals = m_regions[kTotalsBand];
        RedrawRect(CRect(totals.left + m_labelWidth, totals.top, totals.right, totals.bottom));
      }
      break;
    }
    case kSetCounts:
      StartEdit(cell, FormattedInt(GetSetCount(L, m_hit.row, m_hit.subCell - 1)).GetString());
      break;
    case kBody:
      // The hit is cleared when this piece has no record for the size, so no edit opens.
      if (PieceSizeRecord* r = FindSizeRecord(m_hit.pieceIndex, m_hit.row))
        StartEdit(cell, FormattedInt(r->counts[L - 1][m_hit.subCell - 1]).GetString());
      else m_hit = Hit();
      break;
    default: {
      // Looked up before the region is known. For the corner and the gap headers the piece index
      // is still 0, so both are dealt with before r is used.
      PieceLayerRecord* r = FindLayerRecord(m_hit.pieceIndex, L);
      if (m_hit.region == kGapRows && m_hit.subCell >= 5) {
        // Ctrl works the other way round here than on columns and sizes: it marks all four gaps,
        // while a plain press flips one.
        if (ctrl) std::fill(std::begin(m_gapMarks), std::end(m_gapMarks), int16_t{1});
        else m_gapMarks[m_hit.subCell - 5] = m_gapMarks[m_hit.subCell - 5] == 1 ? 0 : 1;
        for (int v = 1; v <= 4; ++v) RedrawRect(GapHeaderRect(v));
        break;
      }
      if (r == nullptr || m_hit.region == kCorner) {
        m_hit = Hit();
        break;
      }
      switch (m_hit.region) {
        case kAngleRow: StartEdit(cell, Formatted("%.1f", r->angle).GetString()); break;
        case kNoTurnRow:
        case kNoFlipRow: {
          int16_t& v = m_hit.region == kNoTurnRow ? r->noTurn : r->noFlip;
          // Flips between -1 and 1 at once, without an edit. Just the pressed piece changes;
          // column marks have no effect on this row.
          v = v == -1 ? 1 : -1;
          RedrawRect(cell);
          m_hit = Hit();
          break;
        }
        case kTiltRow: StartEdit(cell, Formatted("%.3f", r->tilt).GetString()); break;
        case kShrinkRows: StartEdit(cell, Formatted("%.3f", r->shrink[m_hit.subCell - 1]).GetString()); break;
        case kGapRows: {
          char text[64] = {};
          // The formatter takes a pointer, so it is given a copy and the stored gap cannot change
          // by merely opening the edit.
          float value = r->gaps[m_hit.subCell - 1];
          g_unitSetting.FormatDisplayLength(&value, text);
          StartEdit(cell, text);
          break;
        }
        default: break;
      }
      break;
    }
  }
}

void CPexaPartSetGrid::OnRButtonDown(UINT flags, int x, int y) {
  (void)flags;
  // Must come before HitTest, which would replace the target of the running edit. Unlike a left
  // press, the right press then goes on to do its own work.
  CommitEdit();
  CRect cell;
  if (!HitTest(x, y, &cell)) return;
  switch (m_hit.region) {
    case kTitle:
      if (m_hit.subCell == 1) std::fill(m_columnMarks.begin(), m_columnMarks.end(), int16_t{0});
      else std::fill(m_sizeMarks.begin(), m_sizeMarks.end(), int16_t{0});
      RedrawRect(m_hit.subCell == 1 ? m_regions[kColumnHeaders] : m_regions[kSizeNames]);
      break;
    case kColumnHeaders: {
      const CStylePiece* column = m_columns.GetAt(m_hit.column - 1);
      const PartSetPieceViewer& viewer = GetPartSetPieceViewer();
      // An empty viewer means that nothing opens.
      if (column == nullptr || !viewer) break;
      CStylePieceList pieces;
      // Collects from the full list, not from the columns, because a column stands for a piece
      // number while the viewer wants its style pieces in the different sizes.
      m_allPieces.Select(CStylePiece::kByPiece, column->GetPieceNumber(), pieces, 0, 1);
      viewer(GetParent(), pieces);
      break;
    }
    case kGapRows:
      if (m_hit.subCell >= 5) {
        std::fill(std::begin(m_gapMarks), std::end(m_gapMarks), int16_t{0});
        for (int v = 1; v <= 4; ++v) RedrawRect(GapHeaderRect(v));
      }
      break;
    default:
      break;
  }
  m_hit = Hit();
}

// ---- storing an edit

std::vector<int> CPexaPartSetGrid::PiecesConcerned() const {
  std::vector<int> columns;
  // The marks count only if the edited column is itself marked. With columns 2 and 4 marked, an
  // edit in 4 yields both, but an edit in 3 yields 3 alone.
  if (IsColumnMarked(m_hit.column)) {
    for (int c = 1; c <= m_columns.GetCount(); ++c)
      if (IsColumnMarked(c)) columns.push_back(c);
  } else if (m_hit.column >= 1) {
    columns.push_back(m_hit.column);
  }
  return columns;
}

void CPexaPartSetGrid::EndEdit() {
  // The target and the flag are cleared before the window is hidden, so whatever the hiding sets
  // off already finds no edit running.
  m_hit = Hit();
  m_editing = 0;
  if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) m_edit->ShowWindow(SW_HIDE);
}

void CPexaPartSetGrid::CancelEdit() {
  if (!m_editing) return;
  EndEdit();
}

void CPexaPartSetGrid::CommitEdit() {
  // Several events can end the same edit: Enter, loss of focus, a press or a scroll. The first one
  // stores the value and the others stop here.
  if (!m_editing) return;
  CString text;
  if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) m_edit->GetWindowText(text);
  const char* typed = text.GetString();
  const int L = m_layer;
  // Text without a leading number gives 0, and so do negative numbers; "12a" gives 12.
  const auto count = [&]() { return std::max(0, std::atoi(typed)); };
  const auto pieceIndexOfColumn = [&](int column) {
    const CStylePiece* p = m_columns.GetAt(column - 1);
    // Index 0 stands for a column without a piece.
    return p != nullptr ? PieceIndexOf(p->GetPieceNumber()) : 0;
  };
  const auto layerRecords = [&]() {
    std::vector<PieceLayerRecord*> out;
    for (int column : PiecesConcerned())
      if (PieceLayerRecord* r = FindLayerRecord(pieceIndexOfColumn(column), L)) out.push_back(r);
    return out;
  };
  const CRect& totals = m_regions[kTotalsBand];
  // The totals without their label part, which no edit changes.
  const CRect totalsRight(totals.left + m_labelWidth, totals.top, totals.right, totals.bottom);
  switch (m_hit.region) {
    case kSetCounts: {
      const int value = count(), k = m_hit.subCell - 1;
      if (IsSizeMarked(m_hit.row)) {
        for (int s = 1; s <= m_sizeCount; ++s)
          if (IsSizeMarked(s)) SetSetCount(L, s, k, value);
      } else {
        SetSetCount(L, m_hit.row, k, value);
      }
      RedrawRect(m_regions[kSetCounts]);
      RedrawRect(totalsRight);
      break;
    }
    case kBody: {
      const int value = count(), k = m_hit.subCell - 1;
      std::vector<int> sizes, columns;
      // Rows and columns are judged separately. If the edited cell lies in a marked row but an
      // unmarked column, the value goes to the marked sizes of that one column. With both marked,
      // 2 sizes and 3 columns make 6 cells.
      const bool rowMarked = IsSizeMarked(m_hit.row), columnMarked = IsColumnMarked(m_hit.column);
      if (rowMarked) {
        for (int s = 1; s <= m_sizeCount; ++s)
          if (IsSizeMarked(s)) sizes.push_back(s);
      } else {
        sizes.push_back(m_hit.row);
      }
      if (columnMarked) {
        for (int c = 1; c <= m_columns.GetCount(); ++c)
          if (IsColumnMarked(c)) columns.push_back(c);
      } else {
        columns.push_back(m_hit.column);
      }
      for (int s : sizes)
        for (int c : columns)
          if (PieceSizeRecord* r = FindSizeRecord(pieceIndexOfColumn(c), s)) r->counts[L - 1][k] = value;
      RedrawRect(m_regions[kBody]);
      RedrawRect(m_regions[kPerSetBand]);
      RedrawRect(totalsRight);
      break;
    }
    case kAngleRow: {
      const float value = static_cast<float>(std::atof(typed));
      for (PieceLayerRecord* r : layerRecords()) r->angle = value;
      if (m_pictureMode == 1) ComputeExtents();  // turned pictures keep one scale
      RedrawRect(m_regions[kAngleRow]);
      RedrawRect(m_regions[kColumnHeaders]);
      break;
    }
    case kTiltRow: {
      // Any text starting with a minus is stored as exactly -1, so "-5" becomes -1. The default,
      // shown as "-1.000", therefore survives an edit that changes nothing.
      const float value = typed[0] == '-' ? -1.0f : static_cast<float>(std::atof(typed));
      for (PieceLayerRecord* r : layerRecords()) r->tilt = value;
      RedrawRect(m_regions[kTiltRow]);
      break;
    }
    case kShrinkRows: {
      const float value = static_cast<float>(std::atof(typed));
      // The limit applies only while the flag is 1. At 100 the divisor 1 - 100/100 would be 0.
      if (m_shrinkFlag == 1 && value >= kShrinkLimit) {
        MessageBeep(MB_OK);  // dividing by 1 - p/100: the old value stays
        break;
      }
      for (PieceLayerRecord* r : layerRecords()) r->shrink[m_hit.subCell - 1] = value;
      RedrawRect(m_regions[kShrinkRows]);
      break;
    }
    case kGapRows: {
      const float value = g_unitSetting.ParseLength(typed);
      const int clicked = m_hit.subCell;
      for (PieceLayerRecord* r : layerRecords()) {
        // Follows the rule of the columns: if the edited gap is marked, the marked gaps of each
        // piece concerned take the value, otherwise just the edited one.
        if (IsGapMarked(clicked)) {
          for (int v = 1; v <= 4; ++v)
            if (IsGapMarked(v)) r->gaps[v - 1] = value;
        } else if (clicked >= 1 && clicked <= 4) {
          r->gaps[clicked - 1] = value;
        }
      }
      RedrawRect(m_regions[kGapRows]);
      break;
    }
    default:
      break;
  }
  EndEdit();
}

// ---- scrolling

void CPexaPartSetGrid::ScrollTo(bool horizontal, int position) {
  // The position must already be within the bar's range, as it is stored unchecked;
  // ScrolledPosition sees to that for both handlers.
  int& pos = horizontal ? m_hPos : m_vPos;
  const int old = pos, visible = horizontal ? m_visibleColumns : m_visibleRows;
  pos = position;
  if (pos == old) return;
  if (GetSafeHwnd() != nullptr) {
    const int moved = pos - old;
    // If part of the old picture stays in view it is moved and just the uncovered strip is
    // repainted. A jump of a full view or more leaves nothing to reuse, so everything is redrawn.
    if (std::abs(moved) < visible) {
      if (horizontal) {
        // Starts at y 0 and ends at the client's bottom because the headers and the per-piece rows
        // have to move along with the body's columns.
        const CRect area(m_regions[kColumnHeaders].left, 0, m_client.right, m_client.bottom);
        ::ScrollWindow(m_hWnd, -moved * 2 * m_hc, 0, &area, &area);
        // With hc 35 and a move of +2 the picture shifts 140 pixels to the left and the last 140
        // pixels on the right are uncovered.
        const int width = std::abs(moved) * 2 * m_hc;
        RedrawRect(moved > 0 ? CRect(area.right - width, area.top, area.right, area.bottom)
                             : CRect(area.left, area.top, area.left + width, area.bottom));
      } else {
        // Starts at x 0, so the size names and set counts beside the body move with its rows,
        // while the bands above and below stay in place.
        const CRect area(0, m_regions[kBody].top, m_client.right, m_regions[kBody].bottom);
        ::ScrollWindow(m_hWnd, 0, -moved * m_rh, &area, &area);
        const int height = std::abs(moved) * m_rh;
        RedrawRect(moved > 0 ? CRect(area.left, area.bottom - height, area.right, area.bottom)
                             : CRect(area.left, area.top, area.right, area.top + height));
      }
    } else {
      Invalidate(FALSE);
    }
  }
  CScrollBar* bar = horizontal ? m_hBar : m_vBar;
  if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->SetScrollPos(pos, TRUE);
}

namespace {

int ScrolledPosition(UINT code, UINT thumb, int pos, int maximum, int visible) {
  switch (code) {
    case SB_LINEUP: return std::max(0, pos - 1);
    case SB_LINEDOWN: return std::min(maximum, pos + 1);
    // A page moves one less than the visible count, so one column or row stays in view: from 0
    // with 10 visible the next position is 9.
    case SB_PAGEUP: return std::max(0, pos - (visible - 1));
    case SB_PAGEDOWN: return std::min(maximum, pos + visible - 1);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return std::clamp(static_cast<int>(thumb), 0, maximum);
    case SB_TOP: return 0;
    case SB_BOTTOM: return maximum;
    // Other codes, such as the end of a scroll, keep the position, and ScrollTo then returns
    // without drawing.
    default: return pos;
  }
}

}  // namespace

void CPexaPartSetGrid::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  (void)bar;
  // The edit window does not scroll with the grid, so it is closed, and its value stored, before
  // the cell moves away beneath it.
  if (m_editing) CommitEdit();
  ScrollTo(true, ScrolledPosition(code, position, m_hPos, m_hMax, m_visibleColumns));
}

void CPexaPartSetGrid::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  (void)bar;
  if (m_editing) CommitEdit();
  ScrollTo(false, ScrolledPosition(code, position, m_vPos, m_vMax, m_visibleRows));
}

// ---- window messages

LRESULT CPexaPartSetGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    default:
      return CStatic::WindowProc(message, wParam, lParam);
  }
}
