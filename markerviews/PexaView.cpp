/*
 * Shows a marker on screen and turns mouse, wheel and key input into tool events, zooms and piece
 * placements. Input goes first to an installed view tool in most handlers, otherwise to the tool
 * stack, with a painter that holds a window DC just for the length of the handler. Zooming
 * computes a world box, passes it through the scroll port, and ends in SetWorldWindow, which
 * updates the painter's mapping. Taking pieces records moves and bed changes as pending actions on
 * the layer, then either places them half-automatically and commits, or hands them to a drag tool.
 * Workspace, marker file and current layer are shared through global accessors, so a layer can be
 * absent and is checked for at the entry points.
 */
#include "markerviews/PexaView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "devices/MarkerDrawing.h"
#include "nesting/HalfAuto.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaDoc.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "shell/ContextMenuFile.h"
#include "shell/ViewCommands.h"
#include "shell/ViewTool.h"

// Lets the framework create the view from its runtime class, which is why a constructor without
// arguments must stay.
IMPLEMENT_DYNCREATE(CPexaView, CShellView)

BEGIN_MESSAGE_MAP(CPexaView, CShellView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The wheel's limits: the extent may span at most this many pixels, at least 50,
// and a window is never less than 0.1 high.
constexpr double kMaxExtentPixels = 2147482647.0;
constexpr double kMinExtentPixels = 50.0;
constexpr float kMinWindowHeight = 0.1f;
// One third as the zoom out around the window takes it.
constexpr float kThird = 0.33333334f;

// The default right-button menu: text number and command, 0 a separator.
struct DefaultMenuRow {
  // Number of the caption, looked up through MarkerText when the menu is built, so the table
  // itself holds no strings.
  int text;
  UINT command;
};
constexpr DefaultMenuRow kDefaultMenu[] = {
    {41042, 21008}, {41043, 21009}, {0, 0},         {41067, 21020}, {41062, 21015},
    {41063, 21016}, {41064, 21017}, {41065, 21018}, {0, 0},         {41022, 21006},
    {41023, 21007}, {0, 0},         {41082, 21022}, {41044, 21010},
};

WorldRect ToWorldRect(const CBoundBox& b) { return WorldRect{b.xmin, b.ymin, b.xmax, b.ymax}; }

}  // namespace

// The setting works as a switch, not as a colour: any nonzero number gives black, while 0 or text
// that does not begin with a number gives white. A missing key takes the nonzero default and so
// also gives black.
uint32_t ReadViewBackground() {
  char path[kPathBufferSize];
  std::snprintf(path, sizeof path, "%s/Attribute.ini", g_folders.Path(CDataFolders::kProgram));
  char value[100] = {};
  GetPrivateProfileString("Line", "BackColor", "16777215", value, sizeof value, path);
  return std::atoi(value) != 0 ? 0u : kWhite;
}

CPexaView::CPexaView()
    : m_window(kInitialWindow[0], kInitialWindow[1], kInitialWindow[2], kInitialWindow[3]),
      m_previousWindow(m_window) {
  // The colour is read first because the dark flag and the brush are both derived from it.
  m_backColor = ReadViewBackground();
  m_darkBackground = m_backColor != kWhite ? 1 : 0;
  m_backBrush.CreateSolidBrush(m_backColor);
  m_extent = GetScrollExtent();
}

CPexaView::~CPexaView() {
  // The workspace holds plain pointers to its views. Each is cleared only if it still points here,
  // so another view that has registered since is not knocked out.
  if (GetMarkerWorkspace()->GetMainView() == this) GetMarkerWorkspace()->SetMainView(nullptr);
  if (GetMarkerWorkspace()->GetActiveView() == this) GetMarkerWorkspace()->SetActiveView(nullptr);
}

// Gives null when the attached document is of another type or there is none, so callers have to
// test the result.
CPexaDoc* CPexaView::GetPexaDoc() const { return dynamic_cast<CPexaDoc*>(GetDocument()); }

BOOL CPexaView::PreCreateWindow(CREATESTRUCT& cs) { return CShellView::PreCreateWindow(cs); }

CScrollBar* CPexaView::GetFrameBar(int direction) const {
  return m_scrollPort != nullptr ? m_scrollPort->GetScrollBar(direction) : nullptr;
}

// ---- painter and colours

CDevicePainter* AttachWindowPainter(CDevicePainter& painter, CWnd* window, bool& holds) {
  // Letting go first means a second attach without a release in between does not take a second DC.
  // With no window handle the painter is still returned, but holds stays false and no DC is
  // attached.
  DetachWindowPainter(painter, window, holds);
  if (window->GetSafeHwnd() != nullptr) {
    painter.AttachWindow(window);
    holds = true;
  }
  painter.EnableClipBox(0);
  return &painter;
}

int DetachWindowPainter(CDevicePainter& painter, CWnd* window, bool& holds) {
  // The holds flag makes releasing repeatable: a second call does nothing and returns 0. Handlers
  // rely on this when a helper they called has already released the painter.
  if (!holds) return 0;
  painter.DetachWindow(window);
  holds = false;
  return 1;
}

CDevicePainter* CPexaView::GetPainter() { return AttachWindowPainter(m_painter, this, m_holdsDC); }

int CPexaView::ReleasePainterDC() { return DetachWindowPainter(m_painter, this, m_holdsDC); }

uint32_t ContrastColour(uint32_t background) {
  // Inverts each channel by itself; the low byte is red, as in a COLORREF. For example 0x0000FF
  // (red) gives r = 0, g = 255, b = 255, which is 0xFFFF00 (cyan).
  const uint32_t r = 255 - (background & 0xFF), g = 255 - ((background >> 8) & 0xFF),
                 b = 255 - ((background >> 16) & 0xFF);
  return r | (g << 8) | (b << 16);
}

uint32_t CPexaView::GetContrastColor() const { return ContrastColour(m_backColor); }

void CPexaView::RedrawPort() {
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Without a tool stack there is nothing to object, so every command may start.
bool CPexaView::CanStartCommand(int flags) { return m_toolStack == nullptr || m_toolStack->CheckFlags(flags); }

// ---- bed and windows

void CPexaView::SetBed(int32_t bed) {
  m_bed = bed;
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// The extent is never shorter than the layer is wide: with width 100 and used length 60 it runs to
// 100 plus the margin, and with used length 250 to 250 plus the margin. Without a layer a fixed
// square stands in, so callers get a box with a real size in either case.
CBoundBox CPexaView::GetScrollExtent() const {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return CBoundBox(-kMargin, -kMargin, 121.5f, 121.5f);
  const float width = layer->GetWidth();
  const float used = layer->Beds().GetUsedLength();
  return CBoundBox(-kMargin, -kMargin, std::max(used + kMargin, width + kMargin), width + kMargin);
}

void CPexaView::SetWorldWindow(const CBoundBox& box) {
  m_previousWindow = m_window;
  m_window = box;
  // Before the window exists the client rectangle stays all zero; the mapping is still set, but
  // nothing is invalidated.
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(box);
  m_painter.SetMapping(0, &device, &world);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CPexaView::ShowWindowBox(const CBoundBox& box) {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const float w = layer->GetWidth();
  // The scroll range leaves a full marker width free below and above the marker: for width 60 it
  // spans y from -60 to 120.
  CBoundBox range(-kMargin, -w, layer->GetLength(), 2 * w);
  // FitScrollBars works on this copy, and whatever it holds afterwards becomes the window, so the
  // box asked for and the box shown may differ.
  CBoundBox fitted = box;
  if (m_scrollPort != nullptr) m_scrollPort->FitScrollBars(range, fitted);
  SetWorldWindow(fitted);
}

void CPexaView::ZoomToBox(const CBoundBox& box) {
  // A box that is empty or too thin in either direction leaves the view as it is, so a click
  // without a real drag does not zoom.
  if (box.IsEmpty() || box.xmax - box.xmin < kMinZoomSpan || box.ymax - box.ymin < kMinZoomSpan) return;
  ShowWindowBox(box);
}

void CPexaView::ShowPreviousWindow() {
  if (m_scrollPort != nullptr) m_scrollPort->SwapScrollStates();
  SetWorldWindow(m_previousWindow);
}

void CPexaView::CenterOn(float x, float y) {
  CBoundBox box = m_window;
  // The window is shifted, not resized. With x from 0 to 100 its centre is 50, so centring on 70
  // gives dx = 20 and a window from 20 to 120.
  const float dx = x - (box.xmin + box.xmax) / 2, dy = y - (box.ymin + box.ymax) / 2;
  box = CBoundBox(box.xmin + dx, box.ymin + dy, box.xmax + dx, box.ymax + dy);
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(box);
  m_painter.SetMapping(0, &device, &world);
  ShowWindowBox(box);
}

// Keeps the scale and the (x0, y0) corner when the client area changes size, so more or less of
// the marker is shown rather than a stretched one.
void CPexaView::ResizeWorldWindow() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const WorldRect& w = m_painter.GetWorldWindow();
  const DeviceRect& d = m_painter.GetDeviceRect();
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  // Without an earlier mapping there is no scale to keep, and a minimised window has no area; both
  // would lead to a division by zero or an empty window.
  if (dw <= 0 || dh <= 0 || client.Width() <= 0 || client.Height() <= 0) return;
  // World units per old pixel times the new pixel count: if 800 pixels showed 0 to 100, a client
  // 1200 pixels wide shows 0 to 150.
  const float x1 = w.x0 + (w.x1 - w.x0) / static_cast<float>(dw) * static_cast<float>(client.Width());
  const float y1 = w.y0 + (w.y1 - w.y0) / static_cast<float>(dh) * static_cast<float>(client.Height());
  m_window = CBoundBox(w.x0, w.y0, x1, y1);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(m_window);
  m_painter.SetMapping(0, &device, &world);
  Invalidate(TRUE);
}

void CPexaView::FitToExtent() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  CBoundBox box = GetScrollExtent();
  m_extent = box;
  // An extent narrower in proportion than the client is widened to the right until the proportions
  // match. An extent of 100 by 100 in a client of 800 by 400 has ratio 1 against 2, so its width
  // becomes 200. An extent that is already wider in proportion is left alone.
  if (cw > 0 && ch > 0 && box.GetHeight() > 0 &&
      box.GetWidth() / box.GetHeight() < static_cast<float>(cw) / static_cast<float>(ch))
    box.xmax = box.xmin + box.GetHeight() * static_cast<float>(cw) / static_cast<float>(ch);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(box);
  m_painter.SetMapping(0, &device, &world);
  if (m_scrollPort != nullptr) m_scrollPort->ResetScrollBars(cw, ch);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Only computes the box and changes no view state. Mode 2 covers the used length, mode 1 the
// pieces near the start of the marker, and any other value zooms out from the current window.
// Returns false and leaves out untouched when there is no layer.
bool CPexaView::ComputeFitBox(int mode, CBoundBox* out) const {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return false;
  const float w = layer->GetWidth();
  CBoundBox box;
  if (mode == 2) {
    const float used = layer->Beds().GetUsedLength();
    box = CBoundBox(-kMargin, -kMargin, used, w + kMargin);
    if (GetMarkerWorkspace()->IsPreviewMode()) box.xmax = used + 3.0f;
  } else if (mode == 1) {
    // The right edge of 0 is just a placeholder, replaced after the loop. Because the box starts
    // with the marker's own height, pieces can only enlarge it, and a marker without pieces still
    // gives a usable box.
    box = CBoundBox(-kMargin, -kMargin, 0, w + kMargin);
    CPlacedPieceList inside, outside;
    CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, m_bed);
    for (const CPlacedPieceList* list : {&inside, &outside}) {
      for (int i = 0; i < list->GetCount(); ++i) {
        CPlacedPiece* piece = list->GetAt(i);
        if (piece == nullptr) continue;
        const CBoundBox b = piece->GetBoundingBox();
        box.xmin = std::min(box.xmin, b.xmin);
        box.ymin = std::min(box.ymin, b.ymin);
        box.ymax = std::max(box.ymax, b.ymax);
      }
    }
    // The length shown follows from the height, not from the right edges of the pieces: a top at
    // 80 gives a right edge at 40.
    box.xmax = box.ymax * 0.5f;
  } else {
    const CBoundBox& s = m_window;
    // Absolute spans and the min and max below make this work for a window whose corners are
    // swapped too.
    const float ww = std::fabs(s.xmax - s.xmin), wh = std::fabs(s.ymax - s.ymin);
    // A third of the span is added on either side, so a window from 0 to 90 becomes -30 to 120,
    // which is 150 wide.
    box.xmin = std::min(s.xmin, s.xmax) - ww * kThird;
    box.xmax = std::max(s.xmin, s.xmax) + ww * kThird;
    box.ymin = std::min(s.ymin, s.ymax) - wh * kThird;
    box.ymax = std::max(s.ymin, s.ymax) + wh * kThird;
    if (box.xmin < -kMargin) {
      // Slides the box right until it starts at the margin, keeping its width. xmax has to be
      // changed first, since the shift is taken from the old xmin.
      box.xmax -= box.xmin + kMargin;
      box.xmin = -kMargin;
    }
    if (box.ymax - box.ymin > w + 3.0f) {
      // A box taller than the marker plus 3 is centred on the marker's width, with half the excess
      // on each side. For width 60 and height 103, e is 20, so the box reaches 20 past the margin
      // at both ends.
      const float e = (box.ymax - box.ymin - w - 3.0f) / 2;
      box.ymin = -kMargin - e;
      box.ymax = w + kMargin + e;
    }
  }
  *out = box;
  return true;
}

void CPexaView::ZoomToFit(int mode) {
  CBoundBox box;
  if (ComputeFitBox(mode, &box)) ShowWindowBox(box);
}

void CPexaView::InvalidateBox(const CBoundBox& box) {
  if (m_hWnd == nullptr) return;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  m_painter.WorldToView(box.xmin, box.ymin, &x0, &y0);
  m_painter.WorldToView(box.xmax, box.ymax, &x1, &y1);
  // The view's y axis may run against the world's, so the mapped corners are sorted first. The two
  // extra pixels cover outlines that are drawn just over the edge of the box.
  CRect r(std::min(x0, x1) - 2, std::min(y0, y1) - 2, std::max(x0, x1) + 2, std::max(y0, y1) + 2);
  InvalidateRect(&r, TRUE);
}

void CPexaView::InvalidateSegment(float ax, float ay, float bx, float by) {
  if (m_hWnd == nullptr) return;
  // The band 5 world units around the segment; the window layer invalidates
  // rectangles, so the band's bounding rectangle goes.
  const float corners[4][2] = {{ax + 5, ay - 5}, {ax - 5, ay - 5}, {bx - 5, by + 5}, {bx + 5, by + 5}};
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < 4; ++i) {
    int x = 0, y = 0;
    m_painter.WorldToView(corners[i][0], corners[i][1], &x, &y);
    if (i == 0 || x < left) left = x;
    if (i == 0 || x > right) right = x;
    if (i == 0 || y < top) top = y;
    if (i == 0 || y > bottom) bottom = y;
  }
  // The right and bottom edges of a rectangle are exclusive, so one is added to include the
  // outermost pixels.
  CRect r(left, top, right + 1, bottom + 1);
  InvalidateRect(&r, TRUE);
}

void ShowMarkerCursor(int kind, HCURSOR classCursor) {
  HCURSOR cursor = nullptr;
  if (kind == 1) cursor = ::LoadCursor(nullptr, IDC_SIZEALL);
  else if (kind >= 2 && kind <= 8)
    cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(CPexaView::kCursorResources[kind - 2]));
  else if (kind == 9) cursor = ::LoadCursor(nullptr, IDC_ARROW);
  // Also reached when a cursor resource fails to load, so a missing resource ends in the class
  // cursor or the arrow, not in an invisible pointer.
  if (cursor == nullptr) {
    // Kind 0 (and any other value): the window class's own cursor again.
    ::SetCursor(classCursor != nullptr ? classCursor : ::LoadCursor(nullptr, IDC_ARROW));
    return;
  }
  // Setting the cursor only on a change spares repeated calls while the pointer moves.
  if (::GetCursor() != cursor) ::SetCursor(cursor);
}

void CPexaView::SetViewCursor(int kind) { ShowMarkerCursor(kind, m_classCursor); }

// ---- taking pieces

bool CPexaView::PrepareTaking() const {
  if (GetCurrentMarkerLayer() == nullptr) return false;
  // An empty tool slot does not refuse here, because half-automatic placement can do without a
  // tool. TakePiece and TakePieces test the slot again before they start a drag.
  if (m_toolStack == nullptr) return true;
  return m_toolStack->CheckLayer() && m_toolStack->CheckFlags(152);
}

// Records into the pending step and does not commit it, so CancelPending can take back both the
// bed change and the count. Callers cancel older pending actions before their first record.
void CPexaView::PutOnBed(CMarkerLayer* layer, CPlacedPiece* piece) {
  const int bed = GetMarkerWorkspace()->GetPainterBed(&m_painter);
  layer->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(bed));
  // The style piece counts the copy as placed, in the same step.
  CStylePiece* stylePiece = piece->GetStylePiece();
  const CMarkerStyle* style = GetMarkerFile()->FindStyle(piece->GetStyleNumber());
  // A piece without a style piece or style is still put on the bed; just the count is left out.
  if (stylePiece == nullptr || style == nullptr) return;
  const int32_t layerNumber = GetMarkerFile()->GetCurrentLayerNumber();
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layerNumber, style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()),
                   piece->GetSide(), 1);
  layer->RecordStylePieceAction(stylePiece, std::move(count));
}

// Returns true with the step committed and the painter's DC released. On false the records are
// taken back but the DC is still held, so the caller can go on by hand and must release it.
bool CPexaView::PlaceTakenHalfAutomatic(CMarkerLayer* layer, CPlacedPiece* piece) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  const int32_t layerNumber = file->GetCurrentLayerNumber();
  const CMarkerStyle* style = file->FindStyle(piece->GetStyleNumber());
  ws->RememberNextPiece(layerNumber, piece->GetStyleNumber(), piece->GetPieceNumber(), piece->GetSizeNumber(),
                        piece->GetSide(),
                        style != nullptr ? style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()) : 0);
  // Clears what an earlier, unfinished action left behind, so that the commit further down covers
  // this placement alone.
  file->CancelPending();
  PutOnBed(layer, piece);
  CPlacedPieceList one;
  one.Add(piece);
  // Has to outlive the placement call, because the options keep only its address.
  const PieceDrawParams draw = MarkerPieceDrawParams(&m_painter);
  // The whole marker first, for looking into a placement afterwards; a failed write
  // is said and placement goes on.
  const std::string snapshot = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kHalfAutoSnapshot;
  if (file->SaveFile(snapshot.c_str()) != 0) AfxMessageBox("bFile f", MB_OK);
  nesting::HalfAutoOptions options;
  // Drawing during placement needs a DC; without one the placement runs unseen.
  options.draw = m_holdsDC ? &draw : nullptr;
  options.workers = 0;
  if (nesting::PlaceHalfAutomatic(*file, GetMarkerWorkspace()->GetPainterBed(&m_painter), one, options) != 0) {
    // By hand instead: the placements are taken back and the piece starts again.
    file->CancelPending();
    return false;
  }
  // The main painter is given back before the auxiliary one is asked for, so the piece is then
  // drawn there with a DC of its own.
  ws->ReleasePainter(&m_painter);
  ReleasePainterDC();
  if (CDevicePainter* aux = ws->GetAuxPainter()) {
    CPlacedPieceList placed;
    placed.Add(piece);
    DrawPlacedPieces(MarkerPieceDrawParams(aux), file, placed);
    ws->ReleasePainter(aux);
  }
  // The commit comes before the refreshes, so that the part table and the bed statistics are
  // rebuilt from the finished step.
  file->CommitStep();
  AfterTaking();
  RefreshBedEndMarks();
  return true;
}

void CPexaView::AfterTaking() {
  CMarkerFramePort* frame = GetMarkerWorkspace()->GetFramePort();
  if (frame == nullptr) return;
  frame->RefreshPartTable();
  if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
}

void RefreshBedEndMarks() {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  // The statistics are recalculated before any view is told to redraw, so the new marks are based
  // on current figures.
  layer->Beds().RecalcStatistics();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (CMarkerViewPort* main = ws->GetMainView()) main->RedrawPort();
  if (CMarkerFramePort* frame = ws->GetFramePort()) {
    // The auxiliary view is redrawn only when it shows the marker and its bar is visible.
    if (frame->AuxShowsMarker() && frame->IsAuxBarVisible()) {
      if (CMarkerViewPort* aux = frame->GetAuxView()) aux->RedrawPort();
    }
  }
}

void CPexaView::MoveToCentre(CMarkerLayer* layer, CPlacedPiece* piece) {
  FPoint grain{0, 0};
  piece->GetGrainLineCenter(&grain);
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  float cx = 0, cy = 0;
  m_painter.ViewToWorld(client.Width() / 2, client.Height() / 2, &cx, &cy);
  // The shift is the difference between the view's centre and the centre of the grain line: with
  // the view centred at (50, 30) and the grain line at (10, 5) the piece moves by (40, 25).
  layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(cx - grain.x, cy - grain.y));
}

// Needs a tool stack, which the callers check, and pieces already recorded at the view's centre.
// The drag starts at that same centre, and the pointer is moved there, so it sits on the grain
// line of the piece it carries.
void CPexaView::StartDrag() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const int x = client.Width() / 2, y = client.Height() / 2;
  if (!m_toolStack->BeginDrag(&m_painter, m_takingList, x, y)) {
    // No tool carries them: the pieces go back to waiting, their move taken back.
    GetMarkerFile()->CancelPending();
    m_takingList.RemoveAll();
    m_takingQueue.RemoveAll();
    return;
  }
  // Only the list of pieces now being dragged is emptied. The queue keeps the pieces that have not
  // come in yet.
  m_takingList.RemoveAll();
  CPoint screen(x, y);
  if (m_hWnd != nullptr) {
    ClientToScreen(&screen);
    // A display that refuses to move the pointer leaves the drag where it is.
    ::SetCursorPos(screen.x, screen.y);
  }
}

bool CPexaView::HalfAutoTaking() const {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Matching to fabric rules out automatic placement even when the half-automatic mode is switched
  // on.
  return ws->IsHalfAutoPlacement() && !ws->IsMatchToFabric();
}

// Does not consult the tool stack. The DC is released on either outcome: by the placement itself
// on success, here on failure.
bool CPexaView::PlaceHalfAutomatic(CPlacedPiece* piece) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (piece == nullptr || layer == nullptr) return false;
  GetPainter();
  m_takingList.RemoveAll();
  if (PlaceTakenHalfAutomatic(layer, piece)) return true;
  ReleasePainterDC();
  return false;
}

bool CPexaView::TakePiece(CPlacedPiece* piece) {
  if (piece == nullptr || !PrepareTaking()) return false;
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Taking a single piece drops any that were still waiting from an earlier TakePieces.
  m_takingQueue.RemoveAll();
  GetPainter();
  m_takingList.RemoveAll();
  if (HalfAutoTaking() && PlaceTakenHalfAutomatic(layer, piece)) return true;
  // No tool can carry the piece until the tools come: nothing is recorded.
  if (m_toolStack == nullptr) {
    ReleasePainterDC();
    return false;
  }
  m_takingList.Add(piece);
  // The order matters: cancelling after the move or the bed change would take back the records the
  // drag depends on.
  GetMarkerFile()->CancelPending();
  MoveToCentre(layer, piece);
  PutOnBed(layer, piece);
  StartDrag();
  ReleasePainterDC();
  AfterTaking();
  return true;
}

// The caller's list is emptied once the pieces are taken over. When false is returned it is left
// as it was.
bool CPexaView::TakePieces(CPlacedPieceList& pieces) {
  if (!PrepareTaking()) return false;
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  GetPainter();
  m_takingList.RemoveAll();
  if (HalfAutoTaking() && pieces.GetCount() == 1 && PlaceTakenHalfAutomatic(layer, pieces.GetAt(0))) {
    pieces.RemoveAll();
    return true;
  }
  if (m_toolStack == nullptr) {
    ReleasePainterDC();
    return false;
  }
  // A single piece that half-automatic placement could not place goes by hand alone.
  const bool single = pieces.GetCount() == 1 && !GetMarkerWorkspace()->IsMatchToFabric();
  const bool together = GetMarkerWorkspace()->IsHalfAutoPlacement() && !single;
  for (int i = 0; i < pieces.GetCount(); ++i) m_takingQueue.Add(pieces.GetAt(i));
  m_takingQueue.Sort(CPlacedPieceList::kSortArea, 1);
  pieces.RemoveAll();
  if (together) {
    // Several pieces with half-automatic placement on come in together, all dragged.
    GetMarkerFile()->CancelPending();
    while (m_takingQueue.GetCount() > 0) {
      // Pieces are taken from the back of the queue, so the dragged list runs in the reverse of
      // the sorted order.
      CPlacedPiece* p = m_takingQueue.GetAt(m_takingQueue.GetCount() - 1);
      m_takingQueue.RemoveAt(m_takingQueue.GetCount() - 1);
      m_takingList.Add(p);
      MoveToCentre(layer, p);
      PutOnBed(layer, p);
    }
    if (m_takingList.GetCount() > 0) StartDrag();
  } else if (m_takingQueue.GetCount() > 0) {
    CPlacedPiece* first = m_takingQueue.GetAt(0);
    m_takingQueue.RemoveAt(0);
    m_takingList.Add(first);
    GetMarkerFile()->CancelPending();
    MoveToCentre(layer, first);
    PutOnBed(layer, first);
    StartDrag();
  }
  ReleasePainterDC();
  AfterTaking();
  return true;
}

// ---- right-button menu

bool CPexaView::BuildContextMenu(CMenu* menu) const {
  std::vector<ContextMenuEntry> entries;
  bool damaged = false;
  const int read = ReadContextMenuFile(ContextMenuFilePath("$$14508"), &entries, &damaged, kMaxMenuRecords);
  menu->CreatePopupMenu();
  if (read < 0 || damaged) {
    for (const DefaultMenuRow& row : kDefaultMenu) {
      if (row.command == 0) menu->AppendMenu(MF_SEPARATOR);
      else menu->AppendMenu(MF_STRING, row.command, MarkerText(row.text));
    }
  } else {
    if (entries.empty()) return false;
    for (const ContextMenuEntry& e : entries) {
      // The file marks a separator with id -1, whereas the built-in table uses command 0.
      if (e.id == -1) menu->AppendMenu(MF_SEPARATOR);
      else menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(e.id), e.text);
    }
  }
  // TRUE means by position, so the first row is the default item whatever its command is.
  menu->SetDefaultItem(0, TRUE);
  return true;
}

void CPexaView::ShowContextMenu(CPoint point) {
  CMenu menu;
  if (!BuildContextMenu(&menu)) return;
  ClientToScreen(&point);
  // The main window owns the menu, so the chosen command is sent there and not directly to this
  // view.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}

// ---- drawing and creation

void CPexaView::OnDraw(CDC* dc) {
  // With an empty tool slot nothing is drawn, and the view shows just its erased background.
  if (dc == nullptr || m_toolStack == nullptr) return;
  // The painter is lent the paint DC for this one call and then gets back what it had. The DC
  // passed in belongs to the framework and must not stay attached after the return.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(dc);
  m_toolStack->Draw(&m_painter);
  m_painter.AttachDC(held);
}

int CPexaView::OnCreate(LPCREATESTRUCT cs) {
  if (CShellView::OnCreate(cs) == -1) return -1;
  m_classCursor = ::LoadCursor(nullptr, IDC_ARROW);
  // A stack that was set before creation is kept. Otherwise the view owns the one built here, and
  // m_toolStack merely points at it, so m_ownStack must live as long as that pointer is used.
  if (m_toolStack == nullptr) {
    if (CMarkerToolMaker* maker = GetMarkerToolMaker()) {
      m_ownStack = std::make_unique<CMarkCmdStack>(*maker);
      m_toolStack = m_ownStack.get();
    }
  }
  // The frame around the view keeps its own scroll bars and lays the view out.
  if (m_scrollPort == nullptr) m_scrollPort = dynamic_cast<CViewScrollPort*>(GetParentFrame());
  return 0;
}

void CPexaView::OnInitialUpdate() {
  CShellView::OnInitialUpdate();
  // The painter's window and the main view are set before the tools start, so a tool can already
  // reach both from Start.
  m_painter.m_window = this;
  GetMarkerWorkspace()->SetMainView(this);
  if (m_toolStack != nullptr) m_toolStack->Start(this);
}

void CPexaView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // With a scroll port the frame does the layout; without one the view adjusts its own mapping.
  if (m_scrollPort != nullptr) m_scrollPort->ArrangeClientArea();
  else ResizeWorldWindow();
}

BOOL CPexaView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, &m_backBrush);
  // TRUE tells the system that the background is done, so it is not erased a second time.
  return TRUE;
}

BOOL CPexaView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (CViewTool* tool = GetViewTool()) {
    tool->OnSetCursor(window, hitTest, message);
    return TRUE;
  }
  return CShellView::OnSetCursor(window, hitTest, message);
}

// ---- input

void CPexaView::ReleaseDCs() {
  ReleasePainterDC();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // When the auxiliary view follows the main bed, a tool event may have drawn there too, so its
  // painter is released along with this one.
  if (ws->AuxViewFollowsMainBed()) {
    if (CMarkerFramePort* frame = ws->GetFramePort()) {
      if (CMarkerViewPort* aux = frame->GetAuxView()) aux->ReleasePortPainter();
    }
  }
}

CString CPexaView::FormatPointerStatus(int x, int y) const {
  float wx = 0, wy = 0;
  m_painter.ViewToWorld(x, y, &wx, &wy);
  char text[256];
  // Each coordinate takes at least nine places with two decimals, so the text keeps its width as
  // the pointer moves: 12.5 is shown with four leading blanks.
  std::snprintf(text, sizeof text, "%s:x:%9.2f;y:%9.2f", static_cast<const char*>(MarkerText(kTextCoordinates)),
                static_cast<double>(wx), static_cast<double>(wy));
  return CString(text);
}

void CPexaView::OnMouseMove(UINT flags, CPoint point) {
  // Stored before any branch because key events carry no position; they and the right double click
  // use this point.
  m_lastPoint[0] = point.x;
  m_lastPoint[1] = point.y;
  if (CViewTool* tool = GetViewTool()) {
    SetFocus();
    const int32_t p[2] = {point.x, point.y};
    tool->OnMouseMove(flags, p);
    return;
  }
  SetFocus();
  CDevicePainter* painter = GetPainter();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->SetStatusText(FormatPointerStatus(point.x, point.y), 2, 0);
  auto event = [&](int kind) {
    if (m_toolStack != nullptr) m_toolStack->OnEvent(painter, kind, static_cast<int>(flags), point.x, point.y);
  };
  // The view holds the capture while the pointer is over it, so it also hears of moves that leave
  // it. This branch decides whether the pointer is now over a bar or panel, still inside the
  // client, or outside.
  if (::GetCapture() == m_hWnd) {
    CPoint screen = point;
    ClientToScreen(&screen);
    const int32_t* metrics = ws->GetFrameMetrics();
    CWnd* bars[3] = {ws->GetPartTableBar(), ws->GetAuxBar(), ws->GetWaitingBar()};
    auto handOver = [&](CWnd* window, bool grow) {
      if (window == nullptr || window->GetSafeHwnd() == nullptr || !window->IsWindowVisible()) return false;
      CRect r;
      window->GetWindowRect(&r);
      if (grow) {
        // The window's rectangle is enlarged to take in its border and caption. With metrics {20,
        // 4, 4} a window from 100 to 300 across and 100 to 200 down becomes 96 to 304 and 76 to
        // 204.
        r.left -= metrics[1];
        r.right += metrics[1];
        r.top -= metrics[2] + metrics[0];
        r.bottom += metrics[2];
      }
      if (!r.PtInRect(screen)) return false;
      // The leave event is sent while the painter still has its DC, so a tool can wipe what it
      // drew. Only then are the capture and the DC given up.
      event(kToolEventLeave);
      ::ReleaseCapture();
      window->SetActiveWindow();
      ReleasePainterDC();
      return true;
    };
    for (CWnd* bar : bars) {
      // A docked bar shares this view's parent and is tested as it is; a bar with another parent
      // floats in a frame of its own, which is added to the test.
      const bool floating = bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->GetParent() != GetParent();
      if (handOver(bar, floating)) return;
    }
    for (int i = 0; i < ws->GetPanelCount(); ++i) {
      if (handOver(ws->GetPanel(i), true)) return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
      event(kToolEventMove);
    } else {
      event(kToolEventLeave);
      ::ReleaseCapture();
    }
  } else if (::GetCapture() != nullptr) {
    // Another window has the mouse, so no tool event is sent, and the DC taken above is given
    // back.
    ReleasePainterDC();
    return;
  } else {
    // The first move into the view takes the capture and makes this the active view, which also
    // decides where key events are drawn.
    SetCapture();
    ws->SetActiveView(this);
    event(kToolEventEnter);
  }
  ReleasePainterDC();
  CShellView::OnMouseMove(flags, point);
}

void CPexaView::OnLButtonDown(UINT flags, CPoint point) {
  if (CViewTool* tool = GetViewTool()) {
    const int32_t p[2] = {point.x, point.y};
    tool->OnLButtonDown(flags, p);
    return;
  }
  CDevicePainter* painter = GetPainter();
  if (m_toolStack != nullptr) m_toolStack->OnEvent(painter, kToolEventLeftDown, static_cast<int>(flags), point.x, point.y);
  ReleaseDCs();
}

void CPexaView::OnLButtonUp(UINT flags, CPoint point) {
  if (CViewTool* tool = GetViewTool()) {
    const int32_t p[2] = {point.x, point.y};
    tool->OnLButtonUp(flags, p);
    return;
  }
  CDevicePainter* painter = GetPainter();
  if (m_toolStack != nullptr) m_toolStack->OnEvent(painter, kToolEventLeftUp, static_cast<int>(flags), point.x, point.y);
  ReleaseDCs();
}

void CPexaView::OnRButtonDown(UINT flags, CPoint point) {
  if (CViewTool* tool = GetViewTool()) {
    const int32_t p[2] = {point.x, point.y};
    tool->OnRButtonDown(flags, p);
    return;
  }
  // The menu is shown over the idle marking tool; until the tools come the slot is
  // empty and the view offers no menu.
  if (m_toolStack == nullptr) return;
  if (m_toolStack->IsIdleMarkTool()) {
    ShowContextMenu(point);
    return;
  }
  CDevicePainter* painter = GetPainter();
  m_toolStack->OnEvent(painter, kToolEventRightDown, static_cast<int>(flags), point.x, point.y);
  ReleasePainterDC();
}

void CPexaView::OnRButtonDblClk(UINT, CPoint) {
  CDevicePainter* painter = GetPainter();
  // A double click with the right button acts as the Delete key, sent at the last pointer position
  // seen by OnMouseMove.
  if (m_toolStack != nullptr) m_toolStack->OnEvent(painter, kToolEventKeyDown, kKeyDelete, m_lastPoint[0], m_lastPoint[1]);
  ReleasePainterDC();
}

void CPexaView::OnMButtonDown(UINT flags, CPoint point) {
  // The pan takes over from whatever navigation tool was installed.
  SetViewTool(std::make_unique<CPanTool>(this));
  const int32_t p[2] = {point.x, point.y};
  // The pan tool works on left-button calls, so the middle button is passed on as a left press
  // here and as a left release in OnMButtonUp.
  GetViewTool()->OnLButtonDown(flags, p);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                           MAKEINTRESOURCE(m_backColor == kWhite ? kCursorPanWhite : kCursorPanBlack)));
}

void CPexaView::OnMButtonUp(UINT flags, CPoint point) {
  CViewTool* tool = GetViewTool();
  if (tool == nullptr) return;
  const int32_t p[2] = {point.x, point.y};
  tool->OnLButtonUp(flags, p);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursorAfterPan)));
}

// Zooms around the pointer and returns false if the zoom is refused, in which case the window is
// unchanged. The arguments are client coordinates.
bool CPexaView::WheelZoom(UINT flags, short delta, int clientX, int clientY) {
  if (flags == MK_MBUTTON) return false;
  const int d = delta / 2;
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  if (cw <= 0) return false;
  float px = 0, py = 0;
  m_painter.ViewToWorld(clientX, clientY, &px, &py);
  const WorldRect& w = m_painter.GetWorldWindow();
  // Products in double: a deep zoom must not overflow a 32-bit conversion.
  const double fx = (w.x1 != w.x0) ? (px - w.x0) / static_cast<double>(w.x1 - w.x0) : 0.5;
  const double fy = (w.y1 != w.y0) ? (py - w.y0) / static_cast<double>(w.y1 - w.y0) : 0.5;
  const double ww = static_cast<double>(w.x1) - w.x0;
  // One notch of 120 gives d = 60. With a client 800 wide and a window 100 wide, the new width is
  // 100 - 2 * 100 * 60 / 800 = 85; a notch the other way gives 115. With the pointer at x = 25 the
  // new window runs from 3.75 to 88.75.
  const double nw = ww - 2.0 * std::fabs(ww) * d / cw;
  // The height follows from the new width and the client's proportions, so both axes have the same
  // scale.
  const double nh = nw * ch / cw;
  const double x0 = px - fx * nw, y0 = py - fy * nh;
  const CBoundBox window(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + nw),
                         static_cast<float>(y0 + nh));
  const CBoundBox e = GetScrollExtent();
  const DeviceRect& dr = m_painter.GetDeviceRect();
  const double dw = dr.right - dr.left;
  const double span = std::fabs(static_cast<double>(window.xmax) - window.xmin);
  // Width of the whole extent in pixels at the new zoom: 120 units with 800 pixels for 85 units
  // gives 1129. A window without width gets a value above the upper limit, so zooming in is
  // refused.
  const double r = span > 0 ? std::trunc(std::fabs(static_cast<double>(e.xmax) - e.xmin) * dw / span) : kMaxExtentPixels + 1;
  // Each limit blocks one direction only, so a view that is already past a limit can still be
  // zoomed back.
  if (d > 0 && (r > kMaxExtentPixels || std::fabs(window.ymax - window.ymin) < kMinWindowHeight)) return false;
  if (d < 0 && r < kMinExtentPixels) return false;
  m_extent = e;
  auto* command = new CViewWheelCommand(kViewCommandWheel, "Wheel", this, window);
  command->SetZoomIn(d > 0 ? 1 : 0);
  // The zoom goes through the document's command history. Without a document no one takes the
  // command over, so it is deleted here unexecuted.
  if (CPexaDoc* doc = GetPexaDoc()) doc->GetCommandHistory().Execute(command, 1);
  else delete command;
  // The command sets the window itself, so m_window is read back from the painter instead of being
  // copied from the box computed above.
  const WorldRect& now = m_painter.GetWorldWindow();
  m_window = CBoundBox(now.x0, now.y0, now.x1, now.y1);
  return true;
}

BOOL CPexaView::OnMouseWheel(UINT flags, short delta, CPoint point) {
  CPoint client = point;
  // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are
  // converted first.
  ScreenToClient(&client);
  if (!WheelZoom(flags, delta, client.x, client.y)) return FALSE;
  return CShellView::OnMouseWheel(flags, delta, point);
}

void CPexaView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (CViewTool* tool = GetViewTool()) {
    (void)tool;  // the view tools take no keys
    return;
  }
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Keys reach this window by focus, even when the pointer was last in another view. In that case
  // the same tool stack gets the event with the auxiliary painter, or no event if there is none.
  if (ws->GetActiveView() == this) {
    CDevicePainter* painter = GetPainter();
    if (m_toolStack != nullptr) m_toolStack->OnEvent(painter, kToolEventKeyDown, static_cast<int>(key), m_lastPoint[0], m_lastPoint[1]);
    ReleaseDCs();
  } else if (CDevicePainter* aux = ws->GetAuxPainter()) {
    if (m_toolStack != nullptr) m_toolStack->OnEvent(aux, kToolEventKeyDown, static_cast<int>(key), m_lastPoint[0], m_lastPoint[1]);
    ws->ReleasePainter(aux);
    ReleasePainterDC();
  }
  CShellView::OnKeyDown(key, repeat, flags);
}

void CPexaView::OnChar(UINT character, UINT, UINT flags) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Chooses the painter as OnKeyDown does, but an installed view tool does not hold characters
  // back.
  if (ws->GetActiveView() == this) {
    CDevicePainter* painter = GetPainter();
    if (m_toolStack != nullptr) m_toolStack->OnChar(painter, character, flags);
    ReleasePainterDC();
  } else if (CDevicePainter* aux = ws->GetAuxPainter()) {
    if (m_toolStack != nullptr) m_toolStack->OnChar(aux, character, flags);
    ws->ReleasePainter(aux);
  }
}
