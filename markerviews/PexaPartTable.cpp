/*
 * Turns the current layer's size counts into a scrollable grid and turns clicks on that grid into
 * pieces handed to the main view. Refresh fills the rows, the style pieces and the common picture
 * scale, and RebuildColumns then derives the visible columns from m_leftCol. Mouse handlers go
 * through HitTest, which stores the row, column and half hit in members that the later steps read,
 * including menu commands that arrive after the click. Rows and columns are numbered from 1, with
 * 0 for the headers, so list lookups subtract one. A negative size number stands for a reversed
 * row throughout, and side 1 or 2 is the left or right half of a column.
 */
#include "markerviews/PexaPartTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "devices/MarkerDrawing.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/MoveParamDlg.h"
#include "markerviews/PexaPaneView.h"
#include "markerviews/PexaView.h"
#include "markerviews/PieceRows.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace {

// A COLORREF holds blue in the high byte and red in the low one, so 0x00FFFF is red plus green,
// which is yellow, and 0x0000FF is pure red.
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kRed = 0x0000FF;
// The style piece lists' criteria: by size number, by piece number.
constexpr int kBySize = 3;
constexpr int kByPiece = 4;

// Null when the main view is of another class or absent, so callers test the result before taking
// or placing.
CPexaView* MainView() { return dynamic_cast<CPexaView*>(GetMarkerWorkspace()->GetMainView()); }

// [Line] BackColor as a number, an empty default: 0 when the key is missing.
int ReadBackValue() {
  char path[kPathBufferSize];
  std::snprintf(path, sizeof path, "%s/Attribute.ini", g_folders.Path(CDataFolders::kProgram));
  char value[100] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, path);
  return std::atoi(value);
}

// Shadow on the top and left edges with highlight on the bottom and right makes the cell look
// pressed in; swapping the two colours would raise it.
void SunkenFrame(CDC& dc, const CRect& r) {
  dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// The distinct piece numbers of the list, in list order.
std::vector<int32_t> DistinctPieces(const CStylePieceList& list) {
  // The linear search keeps the order of first appearance, which a set would lose: 3, 7, 3, 5
  // gives 3, 7, 5. The Ctrl-click span depends on that order.
  std::vector<int32_t> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    const int32_t n = list.GetAt(i)->GetPieceNumber();
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  }
  return out;
}

// Pieces of the lowest set number only (the list is sorted by set first).
void KeepLowestSet(CPlacedPieceList& pieces) {
  // The sort must come before the read of the first entry, which is taken as the lowest set.
  pieces.Sort(CPlacedPieceList::kSortSet, 0);
  if (pieces.GetCount() == 0) return;
  const int32_t lowest = pieces.GetAt(0)->GetSetNumber();
  // Runs from the end so that a removal does not shift entries still to be checked. Sets 2, 2, 5
  // leave the two pieces of set 2.
  for (int i = pieces.GetCount() - 1; i >= 0; --i)
    if (pieces.GetAt(i)->GetSetNumber() != lowest) pieces.RemoveAt(i);
}

}  // namespace

// WM_COMMAND has no entry here: the scroll buttons and both popup menus arrive through the
// OnCommand override.
BEGIN_MESSAGE_MAP(CPexaPartTblWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPexaPartTblWnd::CPexaPartTblWnd() = default;

CPexaPartTblWnd::~CPexaPartTblWnd() { Clear(); }

// The index b ties together the command ids, the picture pairs and the positions in Layout, in the
// order left, right, up, down; change one and the others must follow. The pictures are loaded
// before Layout because it takes the button size from the first of them, and the 16 by 16
// rectangle serves only until then.
BOOL CPexaPartTblWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterMarkerWindowClass(kClassName)) return FALSE;
  if (!CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  CreateSystemFontCopy(m_font, -12);
  m_backValue = ReadBackValue();
  const UINT ids[4] = {kCommandLeft, kCommandRight, kCommandUp, kCommandDown};
  for (int b = 0; b < 4; ++b) {
    m_pictures[b][0] = LoadPicture(kButtonPictures[b][0]);
    m_pictures[b][1] = LoadPicture(kButtonPictures[b][1]);
    m_buttons[b].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, ids[b]);
  }
  Layout();
  return TRUE;
}

// m_selection stays, since it holds piece numbers and not pointers, so the user's choice carries
// over to the next Refresh. Nothing is redrawn here.
void CPexaPartTblWnd::Clear() {
  m_rows.RemoveAll();
  m_columns.RemoveAll();
  m_allColumns.RemoveAll();
  m_allPieces.RemoveAll();
  m_topRow = m_leftCol = m_curRow = m_curCol = 0;
  m_rowLimit = 1;
  m_pieceCount = 0;
  m_maxWidth = m_maxHeight = 0;
}

// ---- contents

void CPexaPartTblWnd::Refresh() {
  if (m_hWnd == nullptr) return;
  // Everything is emptied before the marker is asked, so with no current layer or no pieces the
  // table ends up blank instead of showing old rows. The scroll position and the selection are
  // kept.
  m_rows.RemoveAll();
  m_allPieces.RemoveAll();
  m_columns.RemoveAll();
  m_maxWidth = m_maxHeight = 0;
  m_pieceCount = 0;
  m_rowLimit = 1;
  CSizeCountArray sizes;
  if (GetCurrentMarkerLayer() != nullptr &&
      GetMarkerFile()->CollectSizeCounts(sizes, m_allPieces, m_columns) > 0 && m_columns.GetCount() > 0) {
    m_columns.SortByArea(1);
    const int32_t layer = GetMarkerFile()->GetCurrentLayerNumber();
    for (int i = 0; i < m_columns.GetCount(); ++i) {
      CStylePiece turned;
      turned.CopyFrom(*m_columns.GetAt(i));
      const float angle = turned.GetLayerAngle(layer);
      // The scale must allow for pieces as they lie on this layer, so a copy is turned about its
      // box centre before it is measured. Angles of magnitude 1 or less count as unturned, the
      // same test as in DrawPiecePicture; the two must agree or a picture could outgrow its area.
      if (std::fabs(angle) > 1) {
        const CBoundBox b = turned.GetOutlineBox();
        turned.Rotate(angle, FPoint{(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2});
      }
      const CBoundBox b = turned.GetOutlineBox();
      m_maxWidth = std::max(m_maxWidth, b.GetWidth());
      m_maxHeight = std::max(m_maxHeight, b.GetHeight());
    }
    for (INT_PTR s = 0; s < sizes.GetSize(); ++s) AppendSizeRows(sizes.ElementAt(s), m_rows);
    m_rowLimit = static_cast<int>(m_rows.GetSize()) + 1;
    // Counted before RebuildColumns, which leaves out the columns scrolled off to the left;
    // MaxLeft needs the full number.
    m_pieceCount = m_columns.GetCount();
  }
  RebuildColumns();
  Invalidate(TRUE);
}

// One style piece stands for each piece number, whatever its size, and the largest area comes
// first. m_allColumns receives every column, m_columns those from m_leftCol on, so a visible
// column j is always m_columns entry j - 1. Any change of m_leftCol needs this call before
// m_columns is indexed again.
void CPexaPartTblWnd::RebuildColumns() {
  CStylePieceList firsts;
  for (int32_t number : DistinctPieces(m_allPieces)) {
    CStylePieceList same;
    if (m_allPieces.Select(kByPiece, number, same, 0, 1) > 0) firsts.Add(same.GetAt(0));
  }
  firsts.SortByArea(1);
  m_allColumns.RemoveAll();
  m_columns.RemoveAll();
  for (int i = 0; i < firsts.GetCount(); ++i) {
    m_allColumns.Add(firsts.GetAt(i));
    if (i >= m_leftCol) m_columns.Add(firsts.GetAt(i));
  }
}

void CPexaPartTblWnd::ResetPosition() {
  m_curRow = m_curCol = m_topRow = m_leftCol = 0;
  RebuildColumns();
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Leaves the header band out, so the piece pictures need not be drawn again when just the counts
// change.
void CPexaPartTblWnd::InvalidateRows() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  client.top = kHeaderHeight;
  InvalidateRect(&client, TRUE);
}

// Takes an absolute row number, with m_topRow already added. The result carries two facts: size 12
// gives 12 for a normal row and -12 for a reversed one, while 0 means there is no such row.
// Callers use the absolute value to find the piece and the sign to choose the set kind.
int32_t CPexaPartTblWnd::SignedSize(int row) const {
  if (row < 1 || row > m_rows.GetSize()) return 0;
  const SizeCountRecord& r = m_rows.GetAt(row - 1);
  return r.firstCount != 0 ? r.sizeNumber : -r.sizeNumber;
}

// The column counts from the first visible one, unlike the row, which is absolute. Null covers a
// row or column outside the table as well as a piece that does not exist in that size.
CStylePiece* CPexaPartTblWnd::CellPiece(int row, int column) const {
  const int32_t size = SignedSize(row);
  if (size == 0 || column < 1 || column > m_columns.GetCount()) return nullptr;
  return m_allPieces.FindBySizeAndPiece(std::abs(size), m_columns.GetAt(column - 1)->GetPieceNumber());
}

int32_t CPexaPartTblWnd::CellRemaining(int row, int column, int side) const {
  return RemainingCopies(CellPiece(row, column), GetMarkerFile()->GetCurrentLayerNumber(), side,
                         SignedSize(row) < 0 ? 1 : 0);
}

// ---- geometry

int CPexaPartTblWnd::MaxTop() const { return std::max(1, m_rowLimit - m_visibleRows + 1); }
// The largest first column that still fills the grid: 20 pieces give 20 - 14 + 1 = 7, which shows
// the 8th to the 20th. The lower limit of 1 keeps the range valid for clamping when there are few
// pieces.
int CPexaPartTblWnd::MaxLeft() const { return std::max(1, m_pieceCount - kColumns + 1); }

void CPexaPartTblWnd::Layout() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  // The step stays a float so that rounding does not add up across the columns. At a width of 500
  // it is about 35.7, giving edges 0, 35, 71, 107 and so on, and the last edge is set to the
  // client's right so that no strip is left over.
  const float step = static_cast<float>(client.Width()) / kColumns;
  for (int j = 0; j < kColumns; ++j) m_columnX[j] = static_cast<int>(static_cast<float>(j) * step);
  m_columnX[kColumns] = client.right;
  // Counts whole rows only: a client height of 300 leaves 234 below the header, hence 14 rows. It
  // must be set before the clamp below, because MaxTop depends on it.
  m_visibleRows = client.Height() > kHeaderHeight ? (client.Height() - kHeaderHeight) / kRowHeight : 0;
  m_topRow = std::clamp(m_topRow, 0, MaxTop());
  m_leftCol = std::clamp(m_leftCol, 0, MaxLeft());
  // The four scroll buttons, a 2 x 2 block in the middle of the corner cell.
  int w = 16, h = 16;
  if (m_pictures[0][0]) {
    const CSize size = m_pictures[0][0]->GetImageSize();
    w = size.cx;
    h = size.cy;
  }
  const int cx = (m_columnX[0] + m_columnX[1]) / 2, cy = kHeaderHeight / 2;
  const CPoint at[4] = {{cx - w, cy - h}, {cx, cy - h}, {cx - w, cy}, {cx, cy}};
  // A size message can come while the window is still being created, before the buttons exist,
  // hence the handle test.
  for (int b = 0; b < 4; ++b)
    if (m_buttons[b].GetSafeHwnd() != nullptr) m_buttons[b].MoveWindow(at[b].x, at[b].y, w, h);
}

void CPexaPartTblWnd::OnSize(UINT, int, int) { Layout(); }

// Changes state as well as answering: m_curRow, m_curCol and m_half are read by the caller and by
// RunCommand. With m_topRow at 0, y = 100 gives 34 / 16 + 1 = row 3. A hit on the row headers or
// the corner leaves m_curCol as it was and m_half at 0. Rows and columns past the contents still
// count as hits, so callers check them against the lists.
CPexaPartTblWnd::HitCode CPexaPartTblWnd::HitTest(CPoint point) {
  m_half = 0;
  int j = -1;
  for (int c = 0; c < kColumns; ++c)
    if (point.x >= m_columnX[c] && point.x < m_columnX[c + 1]) j = c;
  if (j < 0) return kHitNothing;
  if (j == 0) {
    if (point.y > kHeaderHeight - 1) {
      m_curRow = (point.y - kHeaderHeight) / kRowHeight + 1 + m_topRow;
      return kHitRowHeader;
    }
    m_curRow = 0;
    return kHitCorner;
  }
  m_curCol = j;
  // The half doubles as the side number. The split is the one OnPaint uses for the two counts, so
  // a click takes from the number under the pointer: in a column 45 wide, offsets 0 to 21 are side
  // 1 and the rest side 2.
  m_half = point.x - m_columnX[j] < (m_columnX[j + 1] - m_columnX[j]) / 2 ? 1 : 2;
  if (point.y < kHeaderHeight) {
    m_curRow = 0;
    return kHitColumnHeader;
  }
  m_curRow = (point.y - kHeaderHeight) / kRowHeight + 1 + m_topRow;
  return kHitCell;
}

// ---- selection

bool CPexaPartTblWnd::IsSelected(int32_t piece) const { return m_selection.Find(piece) >= 0; }

void CPexaPartTblWnd::ToggleSelected(int32_t piece) {
  if (IsSelected(piece)) m_selection.RemoveValue(piece);
  else m_selection.Add(piece);
}

// ---- painting

void CPexaPartTblWnd::DrawHeaderFrame(CDC& dc, int column) {
  const CRect cell(m_columnX[column], 0, m_columnX[column + 1], kHeaderHeight);
  // The column test comes first so that GetAt is not reached for a column without a piece.
  const bool selected = column <= m_columns.GetCount() && IsSelected(m_columns.GetAt(column - 1)->GetPieceNumber());
  if (selected) dc.Draw3dRect(&cell, kRed, kRed);
  else SunkenFrame(dc, cell);
}

void CPexaPartTblWnd::DrawPiecePicture(CDC& dc, const CStylePiece& piece, const CRect& area) {
  // The largest sizes stay 0 until Refresh has found columns, and the mapping below cannot be
  // built from an empty world or device rectangle.
  if (area.Width() <= 0 || area.Height() <= 0 || m_maxWidth <= 0 || m_maxHeight <= 0) return;
  CStylePiece copy;
  copy.CopyFrom(piece);
  CBoundBox b = copy.GetOutlineBox();
  FPoint centre{(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
  const float angle = copy.GetLayerAngle(GetMarkerFile()->GetCurrentLayerNumber());
  // Works on a copy, so the marker's own piece is not turned. The centre is taken again afterwards
  // because the box of the turned outline need not have the same middle.
  if (std::fabs(angle) > 1) {
    copy.Rotate(angle, centre);
    b = copy.GetOutlineBox();
    centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
  }
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->UpdateGridFlag(nullptr);
  // Every column at one scale: the largest piece fills its area.
  const DeviceRect device{area.left, area.top, area.right, area.bottom};
  const WorldRect world{centre.x - m_maxWidth / 2, centre.y - m_maxHeight / 2, centre.x + m_maxWidth / 2,
                        centre.y + m_maxHeight / 2};
  // The painter borrows the paint DC for this one drawing and gets its former DC back at the end;
  // otherwise it would keep pointing at a DC that is gone once OnPaint returns.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  m_painter.SetMapping(0, &device, &world);
  m_painter.SetPalette(ws->GetPalette(), 100);
  DrawShapeList(m_painter, copy, 1);
  m_painter.AttachDC(held);
}

void CPexaPartTblWnd::OnPaint() {
  CPaintDC dc(this);
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF text = m_backValue == 1 ? 0xFFFFFF : 0x000000;
  dc.SetTextColor(text);
  const CRect corner(m_columnX[0], 0, m_columnX[1], kHeaderHeight);
  dc.FillSolidRect(&corner, face);
  SunkenFrame(dc, corner);
  // Layout may clamp m_leftCol without touching m_columns, so the columns are brought into line
  // here before they are indexed.
  RebuildColumns();
  // Row headers.
  for (int i = 1; i <= m_visibleRows + 1; ++i) {
    const CRect cell(m_columnX[0], kRowHeight * i + kHeaderHeight - kRowHeight, m_columnX[1],
                     kRowHeight * i + kHeaderHeight);
    dc.FillSolidRect(&cell, face);
    SunkenFrame(dc, cell);
    const int row = m_topRow + i;
    const int32_t s = SignedSize(row);
    if (s == 0) continue;
    // Zero was dealt with above, so less than 1 means a reversed row, shown on the darker shadow
    // colour.
    dc.FillSolidRect(&cell, s < 1 ? shadow : face);
    SunkenFrame(dc, cell);
    CRect name = cell;
    name.left += 9;
    dc.SetTextColor(0);
    dc.DrawText(m_rows.GetAt(row - 1).name, -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(text);
  }
  // Column headers with the pieces' pictures and names.
  for (int j = 1; j < kColumns; ++j) {
    const CRect cell(m_columnX[j], 0, m_columnX[j + 1], kHeaderHeight);
    dc.FillSolidRect(&cell, m_backValue == 1 ? ::GetSysColor(COLOR_WINDOWTEXT) : face);
    SunkenFrame(dc, cell);
    if (j > m_columns.GetCount()) continue;
    const CStylePiece& piece = *m_columns.GetAt(j - 1);
    // Ten pixels of margin all round and 16 more below for the name: in the 66 high header the
    // picture takes y 10 to 40 and the name y 45 to 66.
    CRect picture(cell.left + 10, cell.top + 10, cell.right - 10, cell.bottom - 10 - 16);
    CRect name(cell.left + 10, cell.bottom - 21, cell.right - 10, cell.bottom);
    if (!piece.GetName().IsEmpty()) dc.DrawText(piece.GetName(), &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawPiecePicture(dc, piece, picture);
    DrawHeaderFrame(dc, j);
  }
  // Data cells: the copies left of each side, yellow when none is.
  char number[16];
  for (int i = 1; i <= m_visibleRows + 1; ++i) {
    const int row = m_topRow + i;
    for (int j = 1; j < kColumns; ++j) {
      const CRect cell(m_columnX[j], kRowHeight * i + kHeaderHeight - kRowHeight, m_columnX[j + 1],
                       kRowHeight * i + kHeaderHeight);
      // A size that lacks this piece gets a plain cell, which tells it apart from a yellow one,
      // where the piece exists but has no copies left.
      if (CellPiece(row, j) == nullptr) {
        dc.FillSolidRect(&cell, face);
        SunkenFrame(dc, cell);
        continue;
      }
      const int32_t left = CellRemaining(row, j, 1), right = CellRemaining(row, j, 2);
      dc.FillSolidRect(&cell, left + right == 0 ? kYellow : face);
      SunkenFrame(dc, cell);
      dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
      CRect half = cell;
      half.right = cell.left + cell.Width() / 2;
      std::snprintf(number, sizeof number, "%d", left);
      dc.DrawText(number, -1, &half, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      half.left = half.right;
      half.right = cell.right;
      std::snprintf(number, sizeof number, "%d", right);
      dc.DrawText(number, -1, &half, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      dc.SetTextColor(text);
    }
  }
  // The font is a member and outlives this DC, so it is selected out before the DC goes.
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

// Reports the background as done to avoid flicker; OnPaint fills the cells itself, so a new area
// of the window must be painted there.
BOOL CPexaPartTblWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPexaPartTblWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  for (int b = 0; b < 4; ++b) {
    if (static_cast<int>(m_buttons[b].GetDlgCtrlID()) != id) continue;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (dc == nullptr) return;
    const CRect r(item->rcItem);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    // Index 1 is the pressed picture. The pointer is empty when the picture did not load, and then
    // only the button's face colour is drawn.
    const std::unique_ptr<CImageList>& picture = m_pictures[b][(item->itemState & ODS_SELECTED) != 0 ? 1 : 0];
    if (picture) picture->Draw(dc, 0, CPoint(r.left, r.top), ILD_TRANSPARENT);
    return;
  }
}

// ---- input

void CPexaPartTblWnd::OnLButtonUp(UINT flags, CPoint point) {
  const HitCode code = HitTest(point);
  if (code == kHitColumnHeader && m_curCol <= m_columns.GetCount()) {
    const int32_t clicked = m_columns.GetAt(m_curCol - 1)->GetPieceNumber();
    if ((flags & MK_CONTROL) == 0) {
      ToggleSelected(clicked);
    } else {
      // The columns up to the clicked one, from the first (left half) or the last.
      std::vector<int32_t> order = DistinctPieces(m_allColumns);
      std::vector<int32_t> span;
      if (m_half == 2) std::reverse(order.begin(), order.end());
      for (int32_t n : order) {
        span.push_back(n);
        if (n == clicked) break;
      }
      // A span already wholly selected is taken out and other selections stay; otherwise the span
      // replaces the whole selection.
      const bool all = std::all_of(span.begin(), span.end(), [&](int32_t n) { return IsSelected(n); });
      if (all) {
        for (int32_t n : span) m_selection.RemoveValue(n);
      } else {
        m_selection.RemoveAll();
        for (int32_t n : span) m_selection.Add(n);
      }
    }
    CRect headers(0, 0, m_columnX[kColumns], kHeaderHeight);
    if (m_hWnd != nullptr) InvalidateRect(&headers, FALSE);
  } else if (code == kHitCell) {
    if (CStylePiece* piece = CellPiece(m_curRow, m_curCol)) TakeOne(piece, m_half, SignedSize(m_curRow) < 0 ? 1 : 0);
  } else if (code == kHitRowHeader) {
    // m_curRow includes the scroll offset and is at least 1 here, so the id names a row of the
    // whole list. Clicking below the last row is turned away in RunCommand.
    RunCommand(kCommandFirstRow + static_cast<UINT>(m_curRow - 1));
  }
  Default();
}

void CPexaPartTblWnd::OnRButtonUp(UINT flags, CPoint point) {
  const HitCode code = HitTest(point);
  if (code == kHitColumnHeader) {
    if ((flags & MK_CONTROL) != 0) {
      m_selection.RemoveAll();
      CRect headers(0, 0, m_columnX[kColumns], kHeaderHeight);
      if (m_hWnd != nullptr) InvalidateRect(&headers, FALSE);
    } else {
      ShowColumnMenu(point);
    }
  } else if (code == kHitCorner || code == kHitRowHeader) {
    ShowRowMenu(point);
  }
}

void CPexaPartTblWnd::ShowRowMenu(CPoint point) {
  CMenu menu;
  menu.CreatePopupMenu();
  // Lists every row, not just the one clicked, up to the end of the command range, which has room
  // for 770 rows.
  for (INT_PTR k = 0; k < m_rows.GetSize() && kCommandFirstRow + k <= kCommandLastRow; ++k) {
    const SizeCountRecord& row = m_rows.GetAt(k);
    const CString text =
        CString(row.name) + " " + MarkerText(IsReversedRow(row) ? kTextReversedRow : kTextNormalRow);
    menu.AppendMenu(MF_STRING, kCommandFirstRow + static_cast<UINT>(k), text);
  }
  ClientToScreen(&point);
  // This window owns the menu: the row numbers overlap the auxiliary view's commands.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CPexaPartTblWnd::ShowColumnMenu(CPoint point) {
  CMenu menu;
  menu.CreatePopupMenu();
  // The side travels in the command id, but the column does not: RunCommand takes it from
  // m_curCol, as HitTest left it for this click.
  const bool left = m_half == 1;
  menu.AppendMenu(MF_STRING, left ? kCommandLeftAll : kCommandRightAll, MarkerText(kTextAll));
  menu.AppendMenu(MF_STRING, left ? kCommandLeftSets : kCommandRightSets, MarkerText(kTextSets));
  ClientToScreen(&point);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CPexaPartTblWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kCommandLeft || id == kCommandRight || id == kCommandUp || id == kCommandDown ||
      (id >= kCommandFirstRow && id <= kCommandLastRow) || (id >= kCommandLeftAll && id <= kCommandRightSets)) {
    RunCommand(id);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CPexaPartTblWnd::RunCommand(UINT id) {
  switch (id) {
    // Scroll redraws by itself, so these cases return before the Invalidate at the end. Sideways
    // steps are five columns, up and down one row.
    case kCommandLeft: Scroll(0, -5); return;
    case kCommandRight: Scroll(0, 5); return;
    case kCommandUp: Scroll(-1, 0); return;
    case kCommandDown: Scroll(1, 0); return;
    default: break;
  }
  if (id >= kCommandFirstRow && id <= kCommandLastRow) {
    // The id is an offset into the whole row list: 36866 gives k = 2, the third row. The range
    // reaches past the rows that exist, hence the check.
    const INT_PTR k = static_cast<INT_PTR>(id - kCommandFirstRow);
    if (k >= m_rows.GetSize()) return;
    const SizeCountRecord row = m_rows.GetAt(k);
    CStylePieceList pieces;
    m_allPieces.Select(kBySize, row.sizeNumber, pieces, 0, 1);
    TakeSet(pieces, IsReversedRow(row) ? 1 : 0);
  } else if (id >= kCommandLeftAll && id <= kCommandRightSets) {
    if (m_curCol < 1 || m_curCol > m_columns.GetCount()) return;
    const int32_t number = m_columns.GetAt(m_curCol - 1)->GetPieceNumber();
    if (number <= 0) return;
    const int side = id == kCommandLeftAll || id == kCommandLeftSets ? 1 : 2;
    TakeColumn(number, side, id == kCommandLeftAll || id == kCommandRightAll);
  }
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Steps are cut at the bounds: with 20 pieces and m_leftCol at 5, five to the right stops at 7.
void CPexaPartTblWnd::Scroll(int dr, int dc) {
  m_topRow = std::clamp(m_topRow + dr, 0, MaxTop());
  m_leftCol = std::clamp(m_leftCol + dc, 0, MaxLeft());
  RebuildColumns();
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// ---- taking

bool CPexaPartTblWnd::TakeList(CPlacedPieceList& pieces) {
  CPexaView* view = MainView();
  if (view == nullptr || pieces.GetCount() == 0) return false;
  if (pieces.GetCount() == 1) return view->TakePiece(pieces.GetAt(0));
  return view->TakePieces(pieces);
}

bool CPexaPartTblWnd::TakeOne(CStylePiece* stylePiece, int side, int setKind) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || stylePiece == nullptr) return false;
  CPlacedPieceList unplaced;
  if (CLayerQueries(*layer).FindPiecesOfSet(stylePiece, side, setKind, unplaced, 0) <= 0) return false;
  // Noted only once an unplaced copy is known to exist, and before the view is asked to take it.
  GetMarkerWorkspace()->RememberNextPiece(GetMarkerFile()->GetCurrentLayerNumber(), stylePiece->GetStyleNumber(),
                                          stylePiece->GetPieceNumber(), stylePiece->GetSizeNumber(), side, setKind);
  CPexaView* view = MainView();
  return view != nullptr && view->TakePiece(unplaced.GetAt(0));
}

bool CPexaPartTblWnd::TakeSet(const CStylePieceList& pieces, int setKind) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || pieces.GetCount() == 0) return false;
  const int32_t layerNumber = GetMarkerFile()->GetCurrentLayerNumber();
  const CLayerQueries queries(*layer);
  CPlacedPieceList chosen;
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CStylePiece* sp = pieces.GetAt(i);
    // An empty selection means no filter, so every piece of the row takes part.
    if (m_selection.GetSize() > 0 && !IsSelected(sp->GetPieceNumber())) continue;
    int32_t second = 0, first = 0;
    // The call returns the second side's quantity ahead of the first's, so the array puts them
    // back in side order for counts[side - 1]. The quantity caps what is added: with 2 asked for
    // and 5 unplaced, two are chosen.
    sp->GetLayerQuantity(layerNumber, &second, &first);
    const int32_t counts[2] = {first, second};
    for (int side = 1; side <= 2; ++side) {
      CPlacedPieceList found;
      queries.FindPiecesOfSet(sp, side, setKind, found, 0);
      for (int k = 0; k < std::min<int>(counts[side - 1], found.GetCount()); ++k) chosen.Add(found.GetAt(k));
    }
  }
  // Applied to the pieces of both sides together, so one set number remains: if one piece has set
  // 3 open and another only set 4, just the first is taken.
  KeepLowestSet(chosen);
  return TakeList(chosen);
}

bool CPexaPartTblWnd::TakeColumn(int32_t pieceNumber, int side, bool all) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return false;
  const CLayerQueries queries(*layer);
  CPlacedPieceList chosen;
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    const SizeCountRecord row = m_rows.GetAt(r);
    CStylePiece* sp = m_allPieces.FindBySizeAndPiece(row.sizeNumber, pieceNumber);
    if (sp == nullptr) continue;
    CPlacedPieceList found;
    if (queries.FindPiecesOfSet(sp, side, IsReversedRow(row) ? 1 : 0, found, 0) <= 0) continue;
    // Applied per row, unlike in TakeSet, so each size gives its own lowest set and the set
    // numbers may differ between rows.
    if (!all) KeepLowestSet(found);
    chosen.AddAll(found);
  }
  return TakeList(chosen);
}

// Windows sends the first click's button-up before the double click, so OnLButtonUp has already
// run TakeOne for this cell by now.
void CPexaPartTblWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (HitTest(point) != kHitCell) return;
  CPexaView* view = MainView();
  if (view == nullptr) return;
  if (CMarkerToolSlot* stack = view->GetToolStack()) {
    // The check applies only when the view has a tool stack; without one the placing goes ahead.
    if (!stack->CheckFlags(152)) return;
  }
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CStylePiece* sp = CellPiece(m_curRow, m_curCol);
  if (layer == nullptr || sp == nullptr) return;
  CPlacedPieceList unplaced;
  const int setKind = SignedSize(m_curRow) < 0 ? 1 : 0;
  if (CLayerQueries(*layer).FindPiecesOfSet(sp, m_half, setKind, unplaced, 0) <= 0) return;
  // Placed at once whatever the flags; the view records, commits and refreshes.
  view->PlaceHalfAutomatic(unplaced.GetAt(0));
  // Collects the counts again so that the cell shows one copy fewer.
  Refresh();
}

// ---- the bar

BEGIN_MESSAGE_MAP(CPexaPartTblBar, CSizingControlBar)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPexaPartTblBar::OnCreateView() {
  // A second call finds the table's window and leaves it alone. The 10 by 10 size is a placeholder
  // until OnSize stretches the table over the bar.
  if (m_table.GetSafeHwnd() != nullptr) return;
  CreateSystemFontCopy(m_font, -12);
  m_table.Create(CRect(0, 0, 10, 10), this, kWindowId);
  if (m_font.GetSafeHandle() != nullptr) SetFont(&m_font);
}

void CPexaPartTblBar::OnSize(UINT, int cx, int cy) {
  if (m_table.GetSafeHwnd() != nullptr) m_table.MoveWindow(0, 0, cx, cy);
}

// Draws nothing, but constructing the CPaintDC marks the area as painted; without it Windows would
// keep sending WM_PAINT.
void CPexaPartTblBar::OnPaint() { CPaintDC dc(this); }
