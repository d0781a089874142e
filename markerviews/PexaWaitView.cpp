/*
 * Builds the outlines of the pieces waiting to be placed, lays them out in rows, paints them and
 * passes a clicked one to the main view. Rebuild gathers one item per size, piece, side and set
 * kind and fixes its x; Layout then picks the items whose row is shown and fixes their y, so
 * changes of cover rate or row choice need only Layout. Painting and hit testing both walk the
 * resulting list and ask for the remaining copies anew, which makes a used-up item vanish on the
 * next repaint without a rebuild. The docking bar paints the row names from the same shown rows,
 * receives the popup menu's commands and hands them back to the view.
 */
#include "markerviews/PexaWaitView.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/PointInPolygon.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PaneViewTools.h"
#include "markerviews/PexaView.h"
#include "markerviews/PieceCoverDlg.h"
#include "markerviews/PieceRows.h"
#include "markerviews/SizeChoiceDlg.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace {

// Returns a temporary string; the callers' c_str() stays valid just until the end of the full
// expression, which covers the file call it is passed to.
std::string ParPath(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

// The stored rate: the file's first block holds the float's bits. A damaged value
// reads as the dialog would have stored it.
float ReadCoverRate() {
  int32_t bits = 0;
  if (ReadWriteParFile(1, ParPath(CPexaWaitView::kCoverFile).c_str(), &bits, 1, nullptr, 0, 0, nullptr, 0) != 0)
    return 0.0f;
  float rate = 0;
  // The float travels as the raw bits of an int32_t, copied with memcpy because a pointer cast
  // would break the aliasing rules. WriteCoverRate does the reverse, so both must keep the same
  // layout.
  std::memcpy(&rate, &bits, sizeof rate);
  return ClampCoverRate(rate);
}

bool WriteCoverRate(float rate) {
  int32_t bits = 0;
  std::memcpy(&bits, &rate, sizeof bits);
  return ReadWriteParFile(2, ParPath(CPexaWaitView::kCoverFile).c_str(), &bits, 1, nullptr, 0, 0, nullptr, 0) == 0;
}

// The cast gives null when the workspace's main view is absent or of another class, so callers
// must test the result.
CPexaView* MainView() { return dynamic_cast<CPexaView*>(GetMarkerWorkspace()->GetMainView()); }

}  // namespace

// Points and box shift together, so the box stays valid as the quick test in HitTest and as the
// area InvalidateItem redraws. Code that changes the points in another way must update the box
// itself.
void CWaitItem::Move(float dx, float dy) {
  for (int i = 0; i < points.GetSize(); ++i) {
    FPoint& p = points.GetData()[i];
    p.x += dx;
    p.y += dy;
  }
  minX += dx;
  maxX += dx;
  minY += dy;
  maxY += dy;
}

// ---- the view

BEGIN_MESSAGE_MAP(CPexaWaitView, CPexaPaneView)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CPexaWaitView::CPexaWaitView() : CPexaPaneView(kMinZoomPixels) { m_cover = ReadCoverRate(); }

CPexaWaitView::~CPexaWaitView() { Clear(); }

// m_shownItems and m_hovered hold plain pointers into the items that m_items owns, so all three
// are emptied together. Dropping m_items alone would leave the next paint or mouse move with
// dangling pointers.
void CPexaWaitView::Clear() {
  m_shownRows.RemoveAll();
  m_allRows.RemoveAll();
  m_allPieces.RemoveAll();
  m_shownItems.clear();
  m_items.clear();
  m_pieceNumbers.clear();
  m_hovered = nullptr;
}

void CPexaWaitView::Rebuild() {
  // Without a window nothing is touched, not even the old items.
  if (m_hWnd == nullptr) return;
  Clear();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  CMarkerFile* file = GetMarkerFile();
  CSizeCountArray sizes;
  CStylePieceList distinct;
  if (file->CollectSizeCounts(sizes, m_allPieces, distinct) > 0 && distinct.GetCount() > 0) {
    distinct.SortByArea(1);
    // Only the piece numbers are kept, since the sorted list is local. Their order becomes the
    // left-to-right order of the pieces within each row.
    for (int i = 0; i < distinct.GetCount(); ++i) m_pieceNumbers.push_back(distinct.GetAt(i)->GetPieceNumber());
    const int32_t layerNumber = file->GetCurrentLayerNumber();
    const CLayerQueries queries(*layer);
    for (INT_PTR s = 0; s < sizes.GetSize(); ++s) {
      const SizeCountRecord& size = sizes.ElementAt(s);
      AppendSizeRows(size, m_allRows);
      // The shown rows start out equal to all rows, so a rebuild discards an earlier choice made
      // in ChooseRows.
      AppendSizeRows(size, m_shownRows);
      // One running x per set kind, started again for each size: normal and reversed items fill
      // separate rows, each from x = 0. Both sides of a piece share the cursor of their set kind.
      float cursor[2] = {0, 0};
      for (int32_t number : m_pieceNumbers) {
        CStylePiece* stylePiece = m_allPieces.FindBySizeAndPiece(size.sizeNumber, number);
        // A size need not contain every piece number of the marker; such a gap is skipped and
        // takes no room in the row.
        if (stylePiece == nullptr) continue;
        int32_t required[CStylePiece::kSlots], placed[CStylePiece::kSlots];
        stylePiece->GetLayerQuotas(layerNumber, required);
        stylePiece->GetLayerPlacedCounts(layerNumber, placed);
        for (int setKind = 0; setKind < 2; ++setKind) {
          for (int side = 1; side <= 2; ++side) {
            const int slot = CopySlot(side, setKind);
            if (required[slot] <= 0) continue;
            CPlacedPieceList found;
            if (queries.FindPiecesOfSet(stylePiece, side, setKind, found, 2) <= 0) continue;
            // The first piece found only lends its outline and transform. It is read through a
            // const pointer and stays as it is in the layer.
            const CPlacedPiece* first = found.GetAt(0);
            auto item = std::make_unique<CWaitItem>();
            item->size = size.sizeNumber;
            item->piece = number;
            item->side = side;
            item->setKind = setKind;
            item->required = required[slot];
            item->placed = placed[slot];
            std::vector<FPoint> outline(static_cast<size_t>(std::max(first->GetOutlineCount(), 0)));
            // An item without points would have no bounds to lay out, so it is left out before the
            // box is computed.
            if (outline.empty()) continue;
            first->GetOutline(outline.data());
            // Turned back to its unplaced orientation about the grain line's centre.
            FPoint centre{0, 0};
            first->GetGrainLineCenter(&centre);
            CPieceTransform back = first->GetTransform();
            back.Invert();
            // The offset is cleared after the inversion, as inverting yields an offset of its own.
            // Where the outline ends up does not matter: the Move below sets its x and Layout its
            // y.
            back.SetOffset(FPoint{0, 0});
            back.Apply(outline.data(), static_cast<int>(outline.size()), centre);
            CBoundBox box;
            UpdatePointBounds(2, outline.data(), static_cast<int>(outline.size()), &box);
            item->points.SetData(static_cast<int>(outline.size()), outline.data());
            item->minX = box.xmin;
            item->minY = box.ymin;
            item->maxX = box.xmax;
            item->maxY = box.ymax;
            // Side by side with no gap, from the row's start.
            item->Move(cursor[setKind] - box.xmin, 0);
            cursor[setKind] = item->maxX;
            m_items.push_back(std::move(item));
          }
        }
      }
    }
    Layout();
  }
  Invalidate(TRUE);
}

// Can run any number of times on the same items: y is set from each item's current top edge, so
// nothing accumulates, and x is left alone. The hover is dropped because the hovered item may move
// or be hidden.
void CPexaWaitView::Layout() {
  m_shownItems.clear();
  m_maxItemWidth = m_pitch = m_maxX = m_minY = 0;
  m_hovered = nullptr;
  // Gives the 0-based index of the first shown row with the item's size and a count for its set
  // kind, or -1 when that row is hidden.
  const auto rowOf = [&](const CWaitItem& item) {
    for (INT_PTR j = 0; j < m_shownRows.GetSize(); ++j) {
      const SizeCountRecord& row = m_shownRows.ElementAt(j);
      if (row.sizeNumber == item.size && SetKindCount(row, item.setKind) > 0) return static_cast<int>(j);
    }
    return -1;
  };
  // One pitch for every row, from the tallest shown item: a pitch that grew while the
  // rows were laid would put later items of a row lower than earlier ones.
  for (const auto& item : m_items)
    if (rowOf(*item) >= 0) m_pitch = std::max(m_pitch, item->maxY - item->minY);
  for (const auto& owned : m_items) {
    CWaitItem& item = *owned;
    const int j = rowOf(item);
    if (j < 0) continue;
    // The cover rate is the share of the pitch by which rows overlap. With a pitch of 50 and a
    // rate of 0.2 the row tops lie at 0, -40 and -80, so the tallest item of the first row reaches
    // down to -90, 10 into the second.
    const float top = -static_cast<float>(j) * (1 - m_cover) * m_pitch;
    // Aligns the item's top edge with the row's top, so items of one row hang from a common line
    // whatever their height.
    item.Move(0, top - item.maxY);
    item.row = j + 1;
    m_shownItems.push_back(&item);
    m_maxItemWidth = std::max(m_maxItemWidth, item.maxX - item.minX);
    m_maxX = std::max(m_maxX, item.maxX);
    m_minY = std::min(m_minY, item.minY);
  }
}

// Relies on the extents left by the last Layout. The first row's top is y = 0, so the upper edge
// is just the margin: m_maxX = 50 and m_minY = -80 give a box from (-1.5, -81.5) to (51.5, 1.5).
// With no items it is a 3 by 3 square around the origin, never an empty box.
void CPexaWaitView::FitItems() {
  m_box = CBoundBox(-kMargin, m_minY - kMargin, m_maxX + kMargin, kMargin);
  FitToWindow();
}

void CPexaWaitView::SetCoverRate(float rate) {
  m_cover = ClampCoverRate(rate);
  // The clamped rate is written, not the argument, so the file and the current layout agree.
  WriteCoverRate(m_cover);
  Layout();
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

int CPexaWaitView::EditCoverRate() {
  CPieceCoverDlg dlg(this);
  dlg.m_rate = m_cover;
  const INT_PTR answer = dlg.DoModal();
  if (answer == IDOK) SetCoverRate(dlg.m_rate);
  return static_cast<int>(answer);
}

// The dialog's texts and states run parallel to m_allRows, and index i must mean the same row
// before and after DoModal. Accepting with nothing chosen shows no rows, but m_allRows is
// untouched, so a later call can bring them back.
int CPexaWaitView::ChooseRows() {
  if (m_allRows.GetSize() == 0) return 0;
  CSizeChoiceDlg dlg(this);
  for (INT_PTR i = 0; i < m_allRows.GetSize(); ++i) {
    const SizeCountRecord& row = m_allRows.ElementAt(i);
    const int kind = RowSetKind(row);
    dlg.m_texts.push_back(std::string(row.name) + " " +
                          MarkerText(kind == 0 ? kTextNormalRow : kTextReversedRow).GetString());
    int shown = 0;
    for (INT_PTR j = 0; j < m_shownRows.GetSize(); ++j) {
      const SizeCountRecord& s = m_shownRows.ElementAt(j);
      if (s.sizeNumber == row.sizeNumber && SetKindCount(s, kind) > 0) shown = 1;
    }
    dlg.m_states.push_back(shown);
  }
  const INT_PTR answer = dlg.DoModal();
  if (answer == IDOK) {
    m_shownRows.RemoveAll();
    for (INT_PTR i = 0; i < m_allRows.GetSize(); ++i)
      if (dlg.m_states[static_cast<size_t>(i)] == 1) m_shownRows.Add(m_allRows.GetAt(i));
    Layout();
    if (m_hWnd != nullptr) {
      Invalidate(TRUE);
      // The parent bar paints the size names from the shown rows, so it must be redrawn along with
      // the view.
      if (CWnd* bar = GetParent()) bar->Invalidate(TRUE);
    }
  }
  return static_cast<int>(answer);
}

// Asks the style piece for the current state instead of using the item's required and placed,
// which date from the last Rebuild. A piece no longer in the list counts as 0.
int32_t CPexaWaitView::RemainingOf(const CWaitItem& item) const {
  const CStylePiece* stylePiece = m_allPieces.FindBySizeAndPiece(item.size, item.piece);
  if (stylePiece == nullptr) return 0;
  return RemainingCopies(stylePiece, GetMarkerFile()->GetCurrentLayerNumber(), item.side, item.setKind);
}

// Walks backwards because OnPaint draws forwards: where rows overlap, the item painted last lies
// on top and is found first. Items with no copies left are passed over just as in painting, so the
// visible one beneath them can be hit. The box test comes first to spare most items the outline
// test.
CWaitItem* CPexaWaitView::HitTest(float x, float y) const {
  for (auto it = m_shownItems.rbegin(); it != m_shownItems.rend(); ++it) {
    CWaitItem* item = *it;
    if (x < item->minX || x > item->maxX || y < item->minY || y > item->maxY) continue;
    if (m_allPieces.FindBySizeAndPiece(item->size, item->piece) == nullptr || RemainingOf(*item) <= 0) continue;
    if (PointInOutline(FPoint{x, y}, item->points.GetData(), item->points.GetSize()) > 0) return item;
  }
  return nullptr;
}

void CPexaWaitView::ReadColours(uint32_t colours[16]) const {
  int32_t values[50] = {};
  if (ReadWriteParFile(1, ParPath(CMarkerWorkspace::kPartColorFile).c_str(), values, 50, nullptr, 0, 0, nullptr, 0) == 1) {
    for (int i = 0; i < 16; ++i) colours[i] = ReadViewBackground();
    return;
  }
  for (int i = 0; i < 16; ++i) colours[i] = static_cast<uint32_t>(values[i]);
}

uint32_t CPexaWaitView::SizeColour(int size) const {
  uint32_t colours[16];
  ReadColours(colours);
  // The added 16 keeps the index in 0 to 15 even for sizes below 1: sizes 1 and 17 give 0, while
  // size 0 gives -1, then 15. OnPaint uses the same formula, so a hover drawn directly matches the
  // painted colour.
  return colours[((size - 1) % 16 + 16) % 16];
}

bool CPexaWaitView::TakeItem(const CWaitItem& item) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CStylePiece* stylePiece = m_allPieces.FindBySizeAndPiece(item.size, item.piece);
  if (layer == nullptr || stylePiece == nullptr) return false;
  CPlacedPieceList unplaced;
  if (CLayerQueries(*layer).FindPiecesOfSet(stylePiece, item.side, item.setKind, unplaced, 0) <= 0) return false;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Recorded before the main view is looked up, so it stands even when the take then returns
  // false.
  ws->RememberNextPiece(GetMarkerFile()->GetCurrentLayerNumber(), stylePiece->GetStyleNumber(), item.piece, item.size,
                        item.side, item.setKind);
  CPexaView* view = MainView();
  return view != nullptr && view->TakePiece(unplaced.GetAt(0));
}

// ---- painting

std::vector<POINT> CPexaWaitView::DevicePoints(const CWaitItem& item) const {
  std::vector<POINT> out(static_cast<size_t>(item.points.GetSize()));
  for (size_t i = 0; i < out.size(); ++i) {
    const CPoint p = ToDevice(item.points[static_cast<int>(i)].x, item.points[static_cast<int>(i)].y);
    out[i] = POINT{p.x, p.y};
  }
  return out;
}

// Draws either the hover hatch, laid transparently over what is there, or the solid fill with its
// contour. The brushes and pen are local, so the old objects must be selected back before they go
// out of scope; GDI does not delete an object still selected into a DC.
void CPexaWaitView::DrawItem(CDC& dc, const CWaitItem& item, uint32_t fill, uint32_t pen, bool hatched) {
  const std::vector<POINT> points = DevicePoints(item);
  if (points.size() < 2) return;
  dc.SetPolyFillMode(WINDING);
  if (hatched) {
    CBrush hatch(HS_DIAGCROSS, fill);
    CBrush* oldBrush = dc.SelectObject(&hatch);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.SetBkMode(TRANSPARENT);
    dc.Polygon(points.data(), static_cast<int>(points.size()));
    dc.SelectObject(oldBrush);
    if (oldPen != nullptr) dc.SelectObject(oldPen);
    return;
  }
  CBrush brush(fill);
  CPen outline(PS_SOLID, 1, pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  // This return value is the DC's original pen. The later selection of the contour pen returns the
  // stock pen instead, so the one saved here is the one to restore.
  CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
  dc.Polygon(points.data(), static_cast<int>(points.size()));
  dc.SelectObject(&outline);
  dc.SetBkColor(0xFFFFFF);
  dc.Polyline(points.data(), static_cast<int>(points.size()));
  dc.SelectObject(oldBrush);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
}

void CPexaWaitView::OnPaint() {
  CPaintDC dc(this);
  ReadBackColor();
  // The painter borrows the paint DC for this call only. Its former DC is attached again at the
  // end, before the paint DC is destroyed on return.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  uint32_t colours[16];
  ReadColours(colours);
  const uint32_t pen = GetContrastColor();
  for (const CWaitItem* item : m_shownItems) {
    if (m_allPieces.FindBySizeAndPiece(item->size, item->piece) == nullptr || RemainingOf(*item) <= 0) continue;
    DrawItem(dc, *item, colours[((item->size - 1) % 16 + 16) % 16], pen, false);
  }
  // Drawn after all fills so that a neighbouring item cannot cover the hatch.
  if (m_hovered != nullptr) DrawItem(dc, *m_hovered, colours[((m_hovered->size - 1) % 16 + 16) % 16], pen, true);
  m_painter.AttachDC(held);
}

void CPexaWaitView::InvalidateItem(const CWaitItem* item) {
  if (item != nullptr) InvalidateBox(CBoundBox(item->minX, item->minY, item->maxX, item->maxY));
}

// ---- input

void CPexaWaitView::OnMouseMove(UINT flags, CPoint point) {
  // Windows normally sends wheel messages to the window with the focus, so taking it as the
  // pointer moves over the view lets the wheel zoom here.
  SetFocus();
  if (OfferToOwnTool(kOwnMove, flags, point)) return;
  float x = 0, y = 0;
  ToWorld(point.x, point.y, &x, &y);
  CWaitItem* hit = HitTest(x, y);
  if (hit == nullptr) {
    if (m_hovered != nullptr) {
      InvalidateItem(m_hovered);
      m_hovered = nullptr;
    }
  } else if (hit != m_hovered) {
    // The old item is merely invalidated and loses its hatch at the next paint, while the new one
    // is hatched at once. InvalidateItem accepts null, which is the case when nothing was hovered
    // before.
    InvalidateItem(m_hovered);
    m_hovered = hit;
    if (m_hWnd != nullptr) {
      CClientDC dc(this);
      DrawItem(dc, *hit, SizeColour(hit->size), GetContrastColor(), true);
    }
  }
  Default();
}

void CPexaWaitView::OnLButtonDown(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnDown, flags, point)) return;
  Default();
}

void CPexaWaitView::OnLButtonUp(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnUp, flags, point)) return;
  float x = 0, y = 0;
  ToWorld(point.x, point.y, &x, &y);
  // A piece is taken on release, at the release point; the press only goes to an installed tool.
  // If that tool handles the release, nothing is taken.
  if (const CWaitItem* hit = HitTest(x, y)) TakeItem(*hit);
  Default();
}

void CPexaWaitView::OnLButtonDblClk(UINT, CPoint point) {
  if (GetOwnTool() != nullptr) return;
  float x = 0, y = 0;
  ToWorld(point.x, point.y, &x, &y);
  const CWaitItem* hit = HitTest(x, y);
  if (hit != nullptr && TakeItem(*hit)) {
    if (CMarkerFramePort* frame = GetMarkerWorkspace()->GetFramePort()) frame->RefreshPartTable();
    Invalidate(TRUE);
    RefreshBedEndMarks();
  }
  Default();
}

void CPexaWaitView::OnRButtonDown(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnRightDown, flags, point)) return;
  // The hatch is removed before the popup opens, as TrackPopupMenu holds this handler until the
  // menu closes.
  InvalidateItem(m_hovered);
  m_hovered = nullptr;
  CMenu menu;
  menu.CreatePopupMenu();
  const struct {
    int text;
    UINT command;
  } items[] = {{kTextCover, kCommandCover},
               {kTextRows, kCommandRows},
               {kTextZoomWindow, kCommandZoomWindow},
               {kTextZoomOut, kCommandZoomOut},
               {kTextShowAll, kCommandShowAll}};
  for (const auto& item : items) menu.AppendMenu(MF_STRING, item.command, MarkerText(item.text));
  CPoint screen = point;
  ClientToScreen(&screen);
  // The bar owns the menu: its commands reach it alone (the part table's row menu
  // uses numbers that overlap the auxiliary view's).
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, GetParent() != nullptr ? GetParent() : this);
}

BOOL CPexaWaitView::OnMouseWheel(UINT, short delta, CPoint point) {
  CPoint client = point;
  // The wheel message carries screen coordinates, unlike the other mouse messages here, and
  // WheelZoom expects client ones.
  ScreenToClient(&client);
  if (!WheelZoom(delta, client.x, client.y)) return FALSE;
  return static_cast<BOOL>(Default());
}

void CPexaWaitView::OnMenuCommand(UINT id) {
  switch (id) {
    case kCommandCover: EditCoverRate(); break;
    case kCommandRows: ChooseRows(); break;
    case kCommandZoomWindow: InstallPaneTool(this, kPaneZoomWindow); break;
    case kCommandZoomOut: InstallPaneTool(this, kPaneZoomOut); break;
    case kCommandShowAll: InstallPaneTool(this, kPaneZoomAll); break;
    default: break;
  }
}

// ---- the bar

BEGIN_MESSAGE_MAP(CPexaWaitBar, CSizingControlBar)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPexaWaitBar::OnCreateView() {
  CreateSystemFontCopy(m_font, -12);
  // The size is a placeholder; OnSize gives the view its place beside the name column.
  m_view.Create(CRect(0, 0, 10, 10), this, kViewId);
  if (m_font.GetSafeHandle() != nullptr) SetFont(&m_font);
}

void CPexaWaitBar::RebuildView() {
  m_view.ReadBackColor();
  m_view.Rebuild();
  // Repeated here because Rebuild returns before its own Invalidate when there is no current
  // layer, and the emptied view must still be redrawn. The bar follows for its row names.
  m_view.Invalidate(TRUE);
  Invalidate(TRUE);
}

void CPexaWaitBar::InvalidateView() {
  if (m_view.GetSafeHwnd() != nullptr) m_view.Invalidate(TRUE);
}

void CPexaWaitBar::OnSize(UINT, int cx, int cy) {
  // Counts whole cells only: a height of 100 gives 6 rows of 16 pixels and leaves 4 pixels of
  // plain column.
  m_rowCount = cy / kRowHeight;
  // The size message can arrive before OnCreateView has made the view, hence the handle test. A
  // bar narrower than the name column gives the view width 0, not a negative one.
  if (m_view.GetSafeHwnd() != nullptr) m_view.MoveWindow(kNameColumn, 0, std::max(cx - kNameColumn, 0), cy);
  Invalidate(TRUE);
}

void CPexaWaitBar::OnPaint() {
  CPaintDC dc(this);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                 light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  CRect client;
  GetClientRect(&client);
  CRect column(0, 0, kNameColumn, client.Height());
  dc.FillSolidRect(&column, face);
  dc.Draw3dRect(&column, shadow, light);
  CFont* oldFont = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  const CSizeCountArray& rows = m_view.GetShownRows();
  // Runs over the cells that fit, not over the rows: spare cells are drawn blank, and rows beyond
  // the last cell get no name.
  for (int r = 0; r < m_rowCount; ++r) {
    CRect cell(0, r * kRowHeight, kNameColumn, (r + 1) * kRowHeight);
    const bool named = r < rows.GetSize();
    dc.FillSolidRect(&cell, named && IsReversedRow(rows.GetAt(r)) ? shadow : face);
    dc.Draw3dRect(&cell, shadow, light);
    if (named) dc.DrawText(rows.GetAt(r).name, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CPexaWaitBar::OnShowWindow(BOOL show, UINT) {
  if (show) m_view.ReadBackColor();
  Default();
}

// Reports the background as done so that Windows does not erase it before OnPaint fills the
// column, which would flicker.
BOOL CPexaWaitBar::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CPexaWaitBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The range test depends on the five menu ids being consecutive, with the cover command lowest
  // and show-all highest. An id added outside that range would go to the base class instead.
  if (id >= CPexaWaitView::kCommandCover && id <= CPexaWaitView::kCommandShowAll) {
    m_view.OnMenuCommand(id);
    return TRUE;
  }
  return CSizingControlBar::OnCommand(wParam, lParam);
}
