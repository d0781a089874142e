// The piece set-up grid's layout, painting and printing. The window is cut into a
// label column, a corner header with the set counts below it, a pieces-per-set column
// and the piece columns, each two half-columns wide; below the body follow the totals
// and angle rows and the optional rows the grid options choose.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "devices/MarkerDrawing.h"
#include "draw/DeviceMarks.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markerdialogs/ParWord.h"
#include "markersetup/PartSetGrid.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Print.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, so all three formats carry both.
constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kLeft = DT_VCENTER | DT_SINGLELINE;
constexpr const char* kRightArrow = "\xA1\xFA";
constexpr const char* kDownArrow = "\xA1\xFD";
constexpr int kCheckInset = 27;  // the check mark's left edge from the size cell's right edge

CString Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return CString(text);
}

CString Integer(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return CString(text);
}

CString Label(int number) { return MarkerText(number); }

CString Length(float cm) {
  // Zeroed at the start, so it reads as an empty text if the formatter writes nothing into it.
  char text[64] = {};
  float value = cm;
  g_unitSetting.FormatDisplayLength(&value, text);
  return CString(text);
}

}  // namespace

// ---- layout

void CPexaPartSetGrid::ReadShowFlags() {
  m_showBits = ReadParWord(kShowSettings, kShowAll);
  // The totals and angle rows are counted whatever the options say. Everything on gives 2 + 3 + 4
  // = 9 rows; tilt and gaps alone give 2 + 1 + 2 = 5. The rows added per option must agree with
  // the table in SetRegions, or the last row would miss the bottom edge.
  m_extraRows = 2;
  for (ShowBit bit : {kShowNoTurn, kShowNoFlip, kShowTilt}) m_extraRows += IsShown(bit) ? 1 : 0;
  for (ShowBit bit : {kShowShrink, kShowGaps}) m_extraRows += IsShown(bit) ? 2 : 0;
}

// Works out the regions from (0, 0), using the cell size in m_hc and m_rh and the row count from
// ReadShowFlags, so those must be set first. The label column and the header absorb what doesn't
// divide evenly; the other cells stay equal in size and end exactly on the right and bottom edges.
void CPexaPartSetGrid::SetRegions(int width, int height) {
  const int q = m_hc > 0 ? width / m_hc : 0;
  // The largest odd count of half-columns that fits: two for the label, two for the set counts,
  // one for pieces per set, and an even rest that pairs up into piece columns. Width 1000 with
  // half-columns of 30 gives n = 33, a label of 1000 - 31 * 30 = 70 and 14 columns: 70 + 90 + 14 *
  // 60 = 1000. An even q leaves its spare half-column to the label.
  const int n = q % 2 == 1 ? q : q - 1;
  m_labelWidth = width - (n - 2) * m_hc;
  m_visibleColumns = std::max(0, (n - 5) / 2);
  const int r = m_rh > 0 ? height / m_rh : 0;
  // Three rows plus the remainder. Height 510 with rows of 20 and 9 extra rows gives r = 25, a
  // header of 510 - 22 * 20 = 70 and 25 - 9 - 3 = 13 visible rows.
  m_headerHeight = height - (r - 3) * m_rh;
  m_visibleRows = std::max(0, r - m_extraRows - 3);
  if (m_visibleColumns == 0 || m_visibleRows == 0) {
    // Too small for one cell: only the frame is drawn and nothing is hit.
    for (CRect& region : m_regions) region.SetRectEmpty();
    m_labelWidth = width;
    m_headerHeight = height;
    return;
  }
  const int L = m_labelWidth, hc = m_hc, rh = m_rh, H = m_headerHeight, R = width;
  const int B = H + m_visibleRows * rh;
  m_regions[kNone].SetRectEmpty();
  m_regions[kTitle].SetRect(0, 0, L, H);
  m_regions[kCorner].SetRect(L, 0, L + 2 * hc, H);
  // Starts one half-column after the corner ends. The header above the pieces-per-set column
  // belongs to no region; PaintPerSet draws it from the edges of its neighbours.
  m_regions[kColumnHeaders].SetRect(L + 3 * hc, 0, R, H);
  m_regions[kSizeNames].SetRect(0, H, L, B);
  m_regions[kSetCounts].SetRect(L, H, L + 2 * hc, B);
  m_regions[kPerSetBand].SetRect(L + 2 * hc, H, L + 3 * hc, B);
  m_regions[kBody].SetRect(L + 3 * hc, H, R, B);
  m_regions[kTotalsBand].SetRect(0, B, R, B + rh);
  int y = B + rh;
  m_regions[kAngleRow].SetRect(0, y, R, y + rh);
  y += rh;
  // Listed from top to bottom. y moves on only past rows that are shown, so these close up, and
  // hidden ones get an empty rectangle.
  const struct {
    int region;
    ShowBit bit;
    int rows;
  } optional[] = {{kNoTurnRow, kShowNoTurn, 1}, {kNoFlipRow, kShowNoFlip, 1}, {kTiltRow, kShowTilt, 1},
                  {kShrinkRows, kShowShrink, 2}, {kGapRows, kShowGaps, 2}};
  for (const auto& o : optional) {
    if (!IsShown(o.bit)) {
      m_regions[o.region].SetRectEmpty();
      continue;
    }
    m_regions[o.region].SetRect(0, y, R, y + o.rows * rh);
    y += o.rows * rh;
  }
}

CRect CPexaPartSetGrid::RegionRect(int region) const {
  return region >= 0 && region < kRegionCount ? m_regions[region] : CRect();
}

void CPexaPartSetGrid::Layout(CRect* verticalBar, CRect* horizontalBar) {
  // Draw3dRect takes the top and left colour first, so shadow there and highlight opposite make
  // the cells look sunken. Both members are system colour indices, looked up again whenever a
  // frame is drawn.
  m_frameLight = COLOR_BTNSHADOW;
  m_frameDark = COLOR_BTNHIGHLIGHT;
  m_rh = kRowHeight;
  m_hc = kHalfColumn;
  ReadShowFlags();
  m_client.SetRectEmpty();
  if (GetSafeHwnd() != nullptr) GetClientRect(&m_client);
  SetRegions(m_client.Width(), m_client.Height());
  const CRect& body = m_regions[kBody];
  // Each bar is 16 pixels thick and starts one pixel outside the grid. Since it lies outside the
  // grid's own window, its rectangle is converted by way of the screen into the parent's
  // coordinates.
  CRect v(body.right + 1, body.top, body.right + 17, body.bottom);
  CRect h(body.left, m_client.Height() + 1, body.right, m_client.Height() + 17);
  if (GetSafeHwnd() != nullptr) {
    ClientToScreen(&v);
    ClientToScreen(&h);
    if (CWnd* parent = GetParent()) {
      parent->ScreenToClient(&v);
      parent->ScreenToClient(&h);
    }
  }
  if (verticalBar != nullptr) *verticalBar = v;
  if (horizontalBar != nullptr) *horizontalBar = h;
  UpdateScrollRanges();
}

// Scales the cells so that the page takes the column and row counts of the last screen layout;
// these are copied first because SetRegions overwrites them. The cell size, client area and
// regions then belong to the page, so Layout must run again before the next screen paint.
void CPexaPartSetGrid::LayoutForPrint(int left, int top, int right, int bottom) {
  m_frameLight = m_frameDark = COLOR_BTNTEXT;
  ReadShowFlags();
  const int width = right - left, height = bottom - top;
  const int columns = m_visibleColumns, rows = m_visibleRows;
  // A page holds as many columns and rows as the screen: 2 v + 5 half-columns, and
  // the header's three rows, the extra rows and the visible ones.
  m_hc = width / (2 * columns + 5);
  m_rh = height / (m_extraRows + rows + 3);
  m_client.SetRect(left, top, right, bottom);
  SetRegions(width, height);
  if (HoldsACell()) {
    // SetRegions has already put the remainders into the label column and the header, so these
    // divisions come out even.
    m_hc = m_regions[kColumnHeaders].Width() / (2 * m_visibleColumns);
    m_rh = m_regions[kBody].Height() / m_visibleRows;
  }
  // Only now do the regions move to the page's corner. m_labelWidth and m_headerHeight stay plain
  // sizes, so code that turns them into positions adds a region's edge.
  for (CRect& region : m_regions) region.OffsetRect(left, top);
}

void CPexaPartSetGrid::UpdateScrollRanges() {
  // The highest position just brings the last column into view: 20 columns with 14 visible give 6.
  // A larger window lowers it, so the positions are pulled back before the bars are set. The
  // visible counts must be up to date here.
  m_hMax = std::max(0, m_columns.GetCount() - m_visibleColumns);
  m_vMax = m_style != nullptr ? std::max(0, m_sizeCount - m_visibleRows) : 0;
  m_hPos = std::min(m_hPos, m_hMax);
  m_vPos = std::min(m_vPos, m_vMax);
  if (m_hBar != nullptr && m_hBar->GetSafeHwnd() != nullptr) {
    m_hBar->SetScrollRange(0, m_hMax, TRUE);
    m_hBar->SetScrollPos(m_hPos, TRUE);
  }
  if (m_vBar != nullptr && m_vBar->GetSafeHwnd() != nullptr) {
    m_vBar->SetScrollRange(0, m_vMax, TRUE);
    m_vBar->SetScrollPos(m_vPos, TRUE);
  }
}

// ---- cell rectangles

CRect CPexaPartSetGrid::ColumnRect(int visible, const CRect& band) const {
  // The index counts from the left edge of the body, so callers add m_hPos to find the piece. The
  // band supplies top and bottom, which lets this serve the header, the body and the rows below
  // it.
  const int left = m_regions[kBody].left + visible * 2 * m_hc;
  return CRect(left, band.top, left + 2 * m_hc, band.bottom);
}

CRect CPexaPartSetGrid::RowRect(int visible, const CRect& band) const {
  const int top = m_regions[kBody].top + visible * m_rh;
  return CRect(band.left, top, band.right, top + m_rh);
}

CRect CPexaPartSetGrid::ColumnHeaderRect(int visible) const { return ColumnRect(visible, m_regions[kColumnHeaders]); }

// Values 1 to 4 form a square: odd ones left, even ones right, 1 and 2 in the upper row. With a
// label of 70 and half-columns of 30, value 1 spans 100 to 130 and value 2 spans 130 to 160, where
// the piece columns start.
CRect CPexaPartSetGrid::GapHeaderRect(int value) const {
  const CRect& band = m_regions[kGapRows];
  const int left = m_labelWidth + m_regions[kGapRows].left + (value % 2 == 1 ? 1 : 2) * m_hc;
  const int top = band.top + (value <= 2 ? 0 : m_rh);
  return CRect(left, top, left + m_hc, top + m_rh);
}

CRect CPexaPartSetGrid::GapCellRect(int visible, int value) const {
  const CRect column = ColumnRect(visible, m_regions[kGapRows]);
  const int left = column.left + (value % 2 == 1 ? 0 : m_hc);
  const int top = column.top + (value <= 2 ? 0 : m_rh);
  return CRect(left, top, left + m_hc, top + m_rh);
}

// ---- painting

COLORREF CPexaPartSetGrid::FrameLight() const { return ::GetSysColor(m_frameLight); }
COLORREF CPexaPartSetGrid::FrameDark() const { return ::GetSysColor(m_frameDark); }

// The frame is drawn even without text, so callers pass null for an empty cell and the grid lines
// stay complete.
void CPexaPartSetGrid::Cell(CDC& dc, const CRect& r, const char* text, UINT format) const {
  dc.Draw3dRect(&r, FrameLight(), FrameDark());
  if (text == nullptr || *text == '\0') return;
  CRect inner = r;
  inner.DeflateRect(2, 1);
  dc.DrawText(text, -1, &inner, format);
}

void CPexaPartSetGrid::OnPaint() {
  CPaintDC dc(this);
  Paint(dc);
}

// The three mark painters redraw frames that earlier calls have drawn, so they must come after
// them or the marks would be painted over.
void CPexaPartSetGrid::Paint(CDC& dc) {
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  // m_painter borrows this DC for one paint and gets its former one back at the end, so it doesn't
  // keep a DC that OnPaint has closed.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(&m_client, ::GetSysColor(COLOR_BTNFACE));
  if (!HoldsACell()) {
    dc.Draw3dRect(&m_client, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    if (m_shrinkBox != nullptr && m_shrinkBox->GetSafeHwnd() != nullptr && m_shrinkBox->IsWindowVisible())
      m_shrinkBox->ShowWindow(SW_HIDE);
  } else {
    PaintTitle(dc, true);
    PaintColumnHeaders(dc, false);
    PaintSizeNames(dc);
    PaintCorner(dc);
    PaintSetCounts(dc);
    PaintBody(dc);
    PaintTotals(dc);
    PaintPerSet(dc);
    PaintPieceRows(dc, false);
    if (IsShown(kShowGaps)) {
      PaintGapRows(dc);
      PaintGapMarks(dc);
    }
    PaintColumnMarks(dc);
    PaintSizeMarks(dc);
  }
  dc.SetBkMode(oldMode);
  m_painter.AttachDC(held);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CPexaPartSetGrid::PaintTitle(CDC& dc, bool withText) {
  const CRect& title = m_regions[kTitle];
  if (!withText) {
    dc.Draw3dRect(&title, FrameLight(), FrameDark());
    return;
  }
  const int middle = title.top + title.Height() / 2;
  const CString all = Label(kTextAll);
  Cell(dc, CRect(title.left, title.top, title.right, middle), (all + " " + kRightArrow).GetString(), kCentred);
  Cell(dc, CRect(title.left, middle, title.right, title.bottom), (all + " " + kDownArrow).GetString(), kCentred);
}

void CPexaPartSetGrid::PaintCorner(CDC& dc) {
  const CRect& corner = m_regions[kCorner];
  const int middle = corner.top + corner.Height() / 2;
  const COLORREF light = ::GetSysColor(COLOR_BTNSHADOW), dark = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const CRect cells[3] = {CRect(corner.left, corner.top, corner.right, middle),
                          CRect(corner.left, middle, corner.left + m_hc, corner.bottom),
                          CRect(corner.left + m_hc, middle, corner.right, corner.bottom)};
  const int texts[3] = {kTextSets, kTextNormal, kTextReversed};
  for (int i = 0; i < 3; ++i) {
    dc.Draw3dRect(&cells[i], light, dark);
    CRect inner = cells[i];
    inner.DeflateRect(1, 1);
    dc.DrawText(Label(texts[i]), &inner, kCentred);
  }
}

void CPexaPartSetGrid::PaintColumnHeaders(CDC& dc, bool print) {
  CDevicePainter own;
  // On screen Paint has already attached m_painter. A page uses a painter of its own, bound to the
  // printer DC and released at the end, which leaves m_painter as it was.
  CDevicePainter& painter = print ? own : m_painter;
  if (print) own.AttachDC(&dc);
  for (int i = 0; i < m_visibleColumns; ++i) {
    const CRect cell = ColumnHeaderRect(i);
    dc.Draw3dRect(&cell, FrameLight(), FrameDark());
    CStylePiece* piece = m_columns.GetAt(m_hPos + i);
    if (piece == nullptr) continue;
    dc.TextOut(cell.left + 1, cell.top + 1, Integer(m_hPos + i + 1));
    CRect name(cell.left, cell.bottom - m_rh, cell.right, cell.bottom);
    dc.DrawText(piece->GetName(), &name, kCentred);
    CRect picture(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - m_rh);
    PaintPicture(dc, painter, *piece, picture, print);
  }
  if (print) own.AttachDC(nullptr);
}

// Works on a copy, so turning the picture leaves the style's piece as it is. The world window has
// the same size for each piece and is centred on it, so the pictures keep their relative sizes: an
// extent of 60 by 80 gives halves of 35 and 45, a window of 70 by 90.
void CPexaPartSetGrid::PaintPicture(CDC& dc, CDevicePainter& painter, const CStylePiece& piece, const CRect& area,
                                    bool print) {
  (void)dc;
  if (area.Width() <= 0 || area.Height() <= 0) return;
  CStylePiece copy;
  copy.CopyFrom(piece);
  CBoundBox box;
  copy.GetBoundingBox(box);
  if (box.IsEmpty()) return;
  const PieceLayerRecord* r = FindLayerRecord(PieceIndexOf(piece.GetPieceNumber()), m_layer);
  // Angles up to 1 either way are drawn unturned. Turning changes the bounding box, so it is
  // measured again before the centre is taken from it.
  if (m_pictureMode == 1 && m_layerValid && r != nullptr && std::fabs(r->angle) > 1) {
    copy.Rotate(r->angle, FPoint{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2});
    copy.GetBoundingBox(box);
  }
  const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
  const float halfW = m_extentWidth / 2 + 5, halfH = m_extentHeight / 2 + 5;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  painter.SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  const DeviceRect device{area.left, area.top, area.right, area.bottom};
  const WorldRect world{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
  painter.SetMapping(0, &device, &world);
  ws->UpdateGridFlag(nullptr);
  DrawShapeList(painter, copy, print ? 1 : 0);
}

void CPexaPartSetGrid::PaintSizeNames(CDC& dc) {
  const CRect& band = m_regions[kSizeNames];
  const COLORREF text = dc.GetTextColor();
  for (int j = 0; j < m_visibleRows; ++j) {
    const CRect cell = RowRect(j, band);
    dc.Draw3dRect(&cell, FrameLight(), FrameDark());
    // Sizes count from 1: the top row at scroll position 5 is size 6. Rows past the last size, or
    // whose name lookup returns something other than 0, keep just their frame.
    const int size = j + 1 + m_vPos;
    CString name;
    if (m_style == nullptr || size > m_sizeCount || m_style->GetSizeName(size, name) != 0) continue;
    CRect at = cell;
    at.left += 2;
    const int16_t state = GetSizeState(m_layer, size);
    // State 1 gets the check mark, state 2 the plain name. Otherwise the name looks greyed: once
    // in the frame colour, then one pixel down and right in the highlight colour, after which the
    // text colour is put back for the next row.
    if (m_layerValid && (state == 1 || state == 2)) {
      dc.DrawText(name, &at, kLeft);
      if (state == 1 && m_images != nullptr)
        m_images->Draw(&dc, 0, CPoint(cell.right - kCheckInset, cell.top + (cell.Height() - kImageHeight) / 2),
                       ILD_TRANSPARENT);
    } else {
      dc.SetTextColor(FrameLight());
      dc.DrawText(name, &at, kLeft);
      at.OffsetRect(1, 1);
      dc.SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
      dc.DrawText(name, &at, kLeft);
      dc.SetTextColor(text);
    }
  }
}

void CPexaPartSetGrid::PaintSetCounts(CDC& dc) {
  const CRect& band = m_regions[kSetCounts];
  for (int j = 0; j < m_visibleRows; ++j) {
    const CRect row = RowRect(j, band);
    const int size = j + 1 + m_vPos;
    // Counts appear only for sizes in state 1. The tests run from left to right, so the state is
    // asked only for an existing size in a valid layer.
    const bool shown = m_layerValid && size <= m_sizeCount && GetSizeState(m_layer, size) == 1;
    for (int k = 0; k < 2; ++k) {
      const CRect cell(row.left + k * m_hc, row.top, row.left + (k + 1) * m_hc, row.bottom);
      // The temporary CString lives until the whole call has ended, so the pointer stays good
      // while Cell draws.
      Cell(dc, cell, shown ? Integer(GetSetCount(m_layer, size, k)).GetString() : nullptr, kRight);
    }
  }
}

void CPexaPartSetGrid::PaintBody(CDC& dc) {
  for (int j = 0; j < m_visibleRows; ++j) {
    const int size = j + 1 + m_vPos;
    const bool shown = m_layerValid && size <= m_sizeCount && GetSizeState(m_layer, size) == 1;
    for (int i = 0; i < m_visibleColumns; ++i) {
      const CRect cell = ColumnRect(i, RowRect(j, m_regions[kBody]));
      const CStylePiece* piece = m_columns.GetAt(m_hPos + i);
      // Stays null without a valid layer, which keeps the one-based m_layer from being used as an
      // index below when it means nothing.
      const PieceSizeRecord* r =
          shown && piece != nullptr ? FindSizeRecord(PieceIndexOf(piece->GetPieceNumber()), size) : nullptr;
      for (int k = 0; k < 2; ++k) {
        const CRect half(cell.left + k * m_hc, cell.top, cell.left + (k + 1) * m_hc, cell.bottom);
        Cell(dc, half, r != nullptr ? Integer(r->counts[m_layer - 1][k]).GetString() : nullptr, kRight);
      }
    }
  }
}

void CPexaPartSetGrid::PaintTotals(CDC& dc) {
  const CRect& band = m_regions[kTotalsBand];
  Cell(dc, CRect(band.left, band.top, band.left + m_labelWidth, band.bottom), Label(kTextTotal).GetString(),
       kCentred);
  // Adds up all sizes in state 1, not just the visible rows, so scrolling doesn't change the sums.
  // Negative counts add nothing: 3, -1 and 2 give 5.
  int sums[2] = {0, 0};
  if (m_layerValid)
    for (int s = 1; s <= m_sizeCount; ++s)
      if (GetSizeState(m_layer, s) == 1)
        for (int k = 0; k < 2; ++k) sums[k] += std::max(0, GetSetCount(m_layer, s, k));
  const int setLeft = m_regions[kSetCounts].left;
  for (int k = 0; k < 2; ++k)
    Cell(dc, CRect(setLeft + k * m_hc, band.top, setLeft + (k + 1) * m_hc, band.bottom),
         m_layerValid && m_style != nullptr ? Integer(sums[k]).GetString() : nullptr, kRight);
  // Runs over all columns, including those scrolled out of view, unlike the per-piece totals drawn
  // below.
  int grand = 0;
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    int first = 0, second = 0;
    GetPieceTotals(m_columns.GetAt(i)->GetPieceNumber(), first, second);
    grand += first + second;
  }
  const CRect perSet(m_regions[kPerSetBand].left, band.top, m_regions[kPerSetBand].right, band.bottom);
  Cell(dc, perSet, m_style != nullptr ? Integer(grand).GetString() : nullptr, kRight);
  for (int i = 0; i < m_visibleColumns; ++i) {
    const CRect cell = ColumnRect(i, band);
    const CStylePiece* piece = m_columns.GetAt(m_hPos + i);
    int totals[2] = {0, 0};
    if (piece != nullptr) GetPieceTotals(piece->GetPieceNumber(), totals[0], totals[1]);
    for (int k = 0; k < 2; ++k) {
      const CRect half(cell.left + k * m_hc, cell.top, cell.left + (k + 1) * m_hc, cell.bottom);
      Cell(dc, half, piece != nullptr && m_style != nullptr ? Integer(totals[k]).GetString() : nullptr, kRight);
    }
  }
}

void CPexaPartSetGrid::PaintPerSet(CDC& dc) {
  const CRect& band = m_regions[kPerSetBand];
  // The same height as the split in the title and the corner, so the header line runs straight
  // across. The title's top is added because a page's regions need not start at 0.
  const int middle = m_headerHeight / 2 + m_regions[kTitle].top;
  Cell(dc, CRect(band.left, m_regions[kTitle].top, band.right, middle), Label(kTextPieces).GetString(), kCentred);
  Cell(dc, CRect(band.left, middle, band.right, band.top), Label(kTextPerSet).GetString(), kCentred);
  for (int j = 0; j < m_visibleRows; ++j) {
    const int size = j + 1 + m_vPos;
    const int count = size <= m_sizeCount ? GetSizePieceCount(size) : 0;
    Cell(dc, RowRect(j, band), count > 0 ? Integer(count).GetString() : nullptr, kRight);
  }
}

void CPexaPartSetGrid::PaintPieceRows(CDC& dc, bool print) {
  const int labelRight = m_regions[kBody].left;
  const auto record = [this](int visible) -> const PieceLayerRecord* {
    const CStylePiece* piece = m_columns.GetAt(m_hPos + visible);
    if (!m_layerValid || piece == nullptr) return nullptr;
    return FindLayerRecord(PieceIndexOf(piece->GetPieceNumber()), m_layer);
  };
  const auto row = [&](int region, int text, auto value) {
    const CRect& band = m_regions[region];
    Cell(dc, CRect(band.left, band.top, labelRight, band.bottom), Label(text).GetString(), kCentred);
    for (int i = 0; i < m_visibleColumns; ++i) {
      const PieceLayerRecord* r = record(i);
      Cell(dc, ColumnRect(i, band), r != nullptr ? value(*r).GetString() : nullptr, kCentred);
    }
  };
  // Only -1 counts as unset; 0 shows an X like any other value.
  const auto mark = [](int16_t v) { return CString(v != -1 ? "X" : "-"); };
  row(kAngleRow, kTextAngle, [](const PieceLayerRecord& r) { return Number("%4.1f", r.angle); });
  if (IsShown(kShowNoTurn)) row(kNoTurnRow, kTextNoTurn, [&](const PieceLayerRecord& r) { return mark(r.noTurn); });
  if (IsShown(kShowNoFlip)) row(kNoFlipRow, kTextNoFlip, [&](const PieceLayerRecord& r) { return mark(r.noFlip); });
  if (IsShown(kShowTilt))
    row(kTiltRow, kTextTilt,
        [](const PieceLayerRecord& r) { return r.tilt < 0 ? CString("-") : Number("%4.0f", r.tilt); });
  // Printing leaves the check box window alone and writes the chosen word as text in its place.
  const bool boxAlive = m_shrinkBox != nullptr && m_shrinkBox->GetSafeHwnd() != nullptr;
  if (!IsShown(kShowShrink)) {
    if (boxAlive && !print && m_shrinkBox->IsWindowVisible()) m_shrinkBox->ShowWindow(SW_HIDE);
    return;
  }
  const CRect& band = m_regions[kShrinkRows];
  const CRect first(band.left, band.top, labelRight, band.top + m_rh), second(band.left, band.top + m_rh, labelRight,
                                                                            band.bottom);
  Cell(dc, first, Label(kTextShrink).GetString(), kCentred);
  if (print) {
    Cell(dc, second, Label(m_shrinkFlag == 1 ? kTextDivide : kTextMultiply).GetString(), kCentred);
  } else {
    Cell(dc, second, nullptr, kCentred);
    if (boxAlive) {
      // The check box sits in the second line, right of a half-column.
      CRect place(second.left + m_hc, second.top + 1, second.right - 1, second.bottom - 1);
      // The place goes from grid to screen to parent coordinates, the ones SetWindowPos expects
      // for a child. The box is moved only when its place differs or it is hidden, so an ordinary
      // repaint doesn't disturb it.
      ClientToScreen(&place);
      if (CWnd* parent = m_shrinkBox->GetParent()) parent->ScreenToClient(&place);
      CRect now;
      m_shrinkBox->GetWindowRect(&now);
      if (CWnd* parent = m_shrinkBox->GetParent()) parent->ScreenToClient(&now);
      // Over the grid: the box lies on top of it in the parent's order.
      if (now != place || !m_shrinkBox->IsWindowVisible())
        ::SetWindowPos(m_shrinkBox->GetSafeHwnd(), HWND_TOP, place.left, place.top, place.Width(), place.Height(),
                       SWP_SHOWWINDOW);
    }
  }
  for (int i = 0; i < m_visibleColumns; ++i) {
    const PieceLayerRecord* r = record(i);
    const CRect column = ColumnRect(i, band);
    for (int k = 0; k < 2; ++k) {
      const CRect line(column.left, column.top + k * m_rh, column.right, column.top + (k + 1) * m_rh);
      Cell(dc, line, r != nullptr ? Number("%.3f", r->shrink[k]).GetString() : nullptr, kCentred);
    }
  }
}

void CPexaPartSetGrid::PaintGapRows(CDC& dc) {
  const CRect& band = m_regions[kGapRows];
  // Covers both rows and one half-column past the label column, ending where GapHeaderRect puts
  // values 1 and 3.
  Cell(dc, CRect(band.left, band.top, band.left + m_labelWidth + m_hc, band.bottom), Label(kTextGaps).GetString(),
       kCentred);
  const int texts[4] = {kTextGap1, kTextGap2, kTextGap3, kTextGap4};
  for (int v = 1; v <= 4; ++v) Cell(dc, GapHeaderRect(v), Label(texts[v - 1]).GetString(), kCentred);
  for (int i = 0; i < m_visibleColumns; ++i) {
    const CStylePiece* piece = m_columns.GetAt(m_hPos + i);
    const PieceLayerRecord* r =
        m_layerValid && piece != nullptr ? FindLayerRecord(PieceIndexOf(piece->GetPieceNumber()), m_layer) : nullptr;
    for (int v = 1; v <= 4; ++v)
      Cell(dc, GapCellRect(i, v), r != nullptr ? Length(r->gaps[v - 1]).GetString() : nullptr, kCentred);
  }
}

// Draws just the outline, and the normal one when unmarked, so a second call removes an old mark
// without repainting the cell's contents.
void CPexaPartSetGrid::PaintMark(CDC& dc, const CRect& r, bool marked) const {
  if (marked) dc.Draw3dRect(&r, kMarkLight, kMarkDark);
  else dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void CPexaPartSetGrid::PaintGapMarks(CDC& dc) {
  for (int v = 1; v <= 4; ++v) PaintMark(dc, GapHeaderRect(v), IsGapMarked(v));
}

void CPexaPartSetGrid::PaintColumnMarks(CDC& dc) {
  // Marks belong to one-based column numbers, not to screen slots, so they move along when the
  // grid scrolls.
  for (int i = 0; i < m_visibleColumns && m_hPos + i < m_columns.GetCount(); ++i)
    PaintMark(dc, ColumnHeaderRect(i), IsColumnMarked(m_hPos + i + 1));
}

void CPexaPartSetGrid::PaintSizeMarks(CDC& dc) {
  for (int j = 0; j < m_visibleRows && m_vPos + j < m_sizeCount; ++j)
    PaintMark(dc, RowRect(j, m_regions[kSizeNames]), IsSizeMarked(m_vPos + j + 1));
}

// ---- printing

void CPexaPartSetGrid::DrawPage(CDC& dc) {
  // Draws the page that m_hPos and m_vPos select. The title is a blank frame here, and the marks
  // are left out.
  PaintTitle(dc, false);
  PaintColumnHeaders(dc, true);
  PaintSizeNames(dc);
  PaintCorner(dc);
  PaintSetCounts(dc);
  PaintBody(dc);
  PaintTotals(dc);
  PaintPerSet(dc);
  PaintPieceRows(dc, true);
  if (IsShown(kShowGaps)) PaintGapRows(dc);
  // The outline ends after the last real piece: with 20 columns, 14 to a page, the second page
  // frames min(14, 20 - 14) = 6 columns.
  const CRect header(m_regions[kCorner].left, m_regions[kTitle].top,
                     m_regions[kColumnHeaders].left +
                         2 * m_hc * std::min(m_visibleColumns, std::max(0, m_columns.GetCount() - m_hPos)),
                     m_regions[kTitle].bottom);
  dc.Draw3dRect(&header, FrameLight(), FrameDark());
  dc.Draw3dRect(&m_regions[kSizeNames], FrameLight(), FrameDark());
}

// Returns false when no cell fits, the user cancels or a print call fails. m_printedPages lists
// the first column and size of each page drawn, and a page is listed before EndPage reports its
// result.
bool CPexaPartSetGrid::Print() {
  m_printedPages.clear();
  if (!HoldsACell()) {
    AfxMessageBox(MarkerText(kTextPageTooSmall).GetString(), MB_OK);
    return false;
  }
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       GetParent());
  if (chooser.DoModal() != IDOK || chooser.GetPrinterDC() == nullptr) return false;
  const HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return false;
  const int screenColumns = m_visibleColumns, screenRows = m_visibleRows;
  const int pageWidth = dc->GetDeviceCaps(HORZRES), pageHeight = dc->GetDeviceCaps(VERTRES);
  LayoutForPrint(0, 0, pageWidth, pageHeight);
  bool ok = HoldsACell();
  if (!ok) {
    // The page is too small for the screen's columns and rows.
    DeleteDC(handle);
    m_visibleColumns = screenColumns;
    m_visibleRows = screenRows;
    Layout(nullptr, nullptr);
    Invalidate();
    AfxMessageBox(MarkerText(kTextPageTooSmall).GetString(), MB_OK);
    return false;
  }
  ok = dc->StartDoc("Pexa") > 0;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
  int16_t smoothing = 0;
  // Smoothing and the background colour are global settings, so both are saved, changed for the
  // pages and written back. Leaving the function in between would change later drawing on screen.
  g_sysAttr.GetBytes(kWordSmoothing, &smoothing, 2);
  const int16_t off = 0;
  g_sysAttr.SetBytes(&off, kWordSmoothing, 2);
  const uint32_t back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0xFFFFFF);
  const int keptH = m_hPos, keptV = m_vPos;
  m_printing = true;
  // Pages run down through the sizes, then on to the next columns: 20 columns and 30 sizes at 14
  // by 13 cells a page make 2 * 3 = 6 pages. Both steps must be above zero or the loops never end,
  // so a page without room for a cell is turned away earlier.
  for (int h = 0; ok && h < m_columns.GetCount(); h += m_visibleColumns) {
    for (int v = 0; ok && v < m_sizeCount; v += m_visibleRows) {
      m_hPos = h;
      m_vPos = v;
      if (dc->StartPage() <= 0) {
        // Stops the outer loop too, and has the document aborted instead of ended.
        ok = false;
        break;
      }
      DrawPage(*dc);
      m_printedPages.emplace_back(h, v);
      if (dc->EndPage() <= 0) ok = false;
    }
  }
  m_printing = false;
  // Restored before Layout runs, because that limits the positions to the screen's scroll ranges.
  m_hPos = keptH;
  m_vPos = keptV;
  g_elementFilter.SetBackColor(back);
  g_sysAttr.SetBytes(&smoothing, kWordSmoothing, 2);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  if (ok) dc->EndDoc();
  else dc->AbortDoc();
  DeleteDC(handle);
  m_visibleColumns = screenColumns;
  m_visibleRows = screenRows;
  CRect v, hz;
  Layout(&v, &hz);
  if (GetSafeHwnd() != nullptr) Invalidate();
  return ok;
}
