/*
 * Turns mouse gestures and single requests into view commands run through the document's history.
 * The refresh, zoom out and fit tools do their work in the constructor, while the zoom window and
 * pan tools hold a state between mouse events and run a command when the gesture ends. Points are
 * converted with the painter's current mapping, so each conversion has to come before the mapping
 * it relies on is changed. Finish may delete the tool, so its callers touch no member afterwards.
 */
#include "shell/ViewTool.h"

#include <algorithm>

#include "pattern/PatternBounds.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "shell/ShellView.h"
#include "shell/ViewDocument.h"

IMPLEMENT_DYNAMIC(CViewTool, CObject)

void CViewTool::Finish() {
  // The view owns the tool: letting go deletes it, so nothing may follow here.
  if (m_view != nullptr && m_view->GetViewTool() == this) m_view->ReleaseViewTool();
}

void CViewTool::RunZoom(int16_t kind, const char* name, const int32_t device[4], const CBoundBox& window) {
  CViewDocument* doc = m_view->GetViewDocument();
  // Without a document there is no history to run the command, and the view stays as it is.
  if (doc == nullptr) return;
  // The command captures the view's state as it is constructed, before the history executes it.
  // The view decides whether a zoom is recorded; a pan passes 1 instead.
  doc->GetCommandHistory().Execute(new CViewZoomCommand(kind, name, m_view, device, window),
                                   m_view->RecordsZoomCommands());
}

void CViewTool::ClientRect(int32_t out[4]) const {
  // Stays empty for a view without a window.
  CRect client(0, 0, 0, 0);
  if (m_view->GetSafeHwnd() != nullptr) m_view->GetClientRect(&client);
  out[0] = client.left;
  out[1] = client.top;
  out[2] = client.right;
  out[3] = client.bottom;
}

void CViewTool::ToWorld(int32_t x, int32_t y, float* wx, float* wy) const {
  m_view->GetPainter().ViewToWorld(x, y, wx, wy);
}

void CViewTool::ShowCursor(int light, int dark) const {
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_view->m_darkBackground != 0 ? dark : light)));
}

// ---- refresh

CRefreshViewTool::CRefreshViewTool(CShellView* view) : CViewTool(view, kToolRefresh) {
  ClientRect(m_rect);
  CBoundBox window;
  // Device y grows downward and world y upward, so the bottom left corner gives the minima and the
  // top right the maxima. The result is the world window the client area already covers.
  ToWorld(m_rect[0], m_rect[3], &window.xmin, &window.ymin);
  ToWorld(m_rect[2], m_rect[1], &window.xmax, &window.ymax);
  RunZoom(kViewCommandRefresh, "Zoom All", m_rect, window);
}

BOOL CRefreshViewTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowCursor(kCursorZoomLight, kCursorZoomDark);
  return TRUE;
}

// ---- zoom window

void DrawRubberRectangle(CWnd* window, const int32_t rect[4]) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  CClientDC dc(window);
  // R2_NOT inverts the pixels, so drawing the same rectangle twice restores the screen. The null
  // brush leaves the inside alone.
  const int old = dc.SetROP2(R2_NOT);
  CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(rect[0], rect[1], rect[2], rect[3]);
  if (brush != nullptr) dc.SelectObject(brush);
  dc.SetROP2(old);
}

CWnd* CZoomWindowTool::RubberWindow() const { return m_view; }

void CZoomWindowTool::DrawRubber() const { DrawRubberRectangle(RubberWindow(), m_rect); }

// Expects sorted corners, left to right and top to bottom; swapped ones would give a window with
// its minima above its maxima.
void CZoomWindowTool::ZoomTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t client[4];
  ClientRect(client);
  CBoundBox window;
  ToWorld(left, bottom, &window.xmin, &window.ymin);
  ToWorld(right, top, &window.xmax, &window.ymax);
  RunZoom(kViewCommandZoomIn, "Zoom In", client, window);
}

void CZoomWindowTool::OnLButtonDown(UINT, const int32_t* point) {
  // Two clicks make the rectangle: the first fixes a corner and the second closes it. State 1
  // means a corner is set.
  if (m_state == 0) {
    m_state = 1;
    m_rect[0] = m_rect[2] = point[0];
    m_rect[1] = m_rect[3] = point[1];
    return;
  }
  // What is on the screen goes before the corner moves.
  DrawRubber();
  m_rect[2] = point[0];
  m_rect[3] = point[1];
  // The corners may be clicked in either order: (300, 200) and then (100, 50) become 100, 50, 300,
  // 200.
  const int32_t left = std::min(m_rect[0], m_rect[2]), right = std::max(m_rect[0], m_rect[2]);
  const int32_t top = std::min(m_rect[1], m_rect[3]), bottom = std::max(m_rect[1], m_rect[3]);
  m_rect[0] = left;
  m_rect[1] = top;
  m_rect[2] = right;
  m_rect[3] = bottom;
  // Reset before the size test, so after a slip the next click starts a new rectangle.
  m_state = 0;
  // In a client area of 1000 by 800 the limits are 20 and 16 pixels: 10 by 10 is dropped, but 300
  // by 5 still zooms. Without a window both limits are 0 and nothing is dropped.
  CRect client(0, 0, 0, 0);
  if (CWnd* w = RubberWindow(); w != nullptr && w->GetSafeHwnd() != nullptr) w->GetClientRect(&client);
  // A slip of the hand, small both ways, zooms nothing.
  if (right - left < client.Width() / 50 && bottom - top < client.Height() / 50) return;
  ZoomTo(left, top, right, bottom);
}

void CZoomWindowTool::OnMouseMove(UINT, const int32_t* point) {
  if (m_state != 1) return;
  // Erases by inverting again, so it needs the old corner; the second call draws with the new one.
  DrawRubber();
  m_rect[2] = point[0];
  m_rect[3] = point[1];
  DrawRubber();
}

void CZoomWindowTool::OnRButtonDown(UINT, const int32_t*) {
  // The first right click drops an open rectangle and keeps the tool; with none open it lets the
  // tool go.
  if (m_state == 1) {
    DrawRubber();
    m_state = 0;
    return;
  }
  Finish();
}

BOOL CZoomWindowTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowCursor(kCursorZoomLight, kCursorZoomDark);
  return TRUE;
}

// ---- zoom out, zoom to the pattern

CZoomOutTool::CZoomOutTool(CShellView* view, float extentLimit) : CViewTool(view, kToolZoomOut) {
  const WorldRect& w = view->GetPainter().GetWorldWindow();
  // A limit of zero or less means no limit. With a limit of 4 and an extent 100 units wide, a
  // window wider than 400 is not zoomed out further; exceeding it in one direction is enough.
  if (extentLimit > 0) {
    const CBoundBox& e = view->GetExtent();
    if (e.GetWidth() * extentLimit < w.x1 - w.x0 || e.GetHeight() * extentLimit < w.y1 - w.y0) return;
  }
  // Half the size is added on each side, doubling the window about its centre: 0 to 100 becomes
  // -50 to 150.
  const float halfWidth = (w.x1 - w.x0) / 2, halfHeight = (w.y1 - w.y0) / 2;
  const CBoundBox window(w.x0 - halfWidth, w.y0 - halfHeight, w.x1 + halfWidth, w.y1 + halfHeight);
  const DeviceRect& d = view->GetPainter().GetDeviceRect();
  const int32_t device[4] = {d.left, d.top, d.right, d.bottom};
  RunZoom(kViewCommandZoomOut, "Zoom Out", device, window);
}

CZoomPatternTool::CZoomPatternTool(CShellView* view, int mode, const CIntArray* layers)
    : CViewTool(view, kToolZoomPattern) {
  CPatternData* pattern = view->GetPattern();
  if (pattern == nullptr || view->GetSafeHwnd() == nullptr) return;
  CBoundBox box;
  GetPatternBounds(&box, pattern, mode, layers);
  const float m = CShellView::kFitMargin;
  box = CBoundBox(box.xmin - m, box.ymin - m, box.xmax + m, box.ymax + m);
  // Set outside the command: ViewState has no field for the extent, so undoing the zoom does not
  // bring the old one back.
  view->m_extent = box;
  int32_t client[4];
  ClientRect(client);
  RunZoom(kViewCommandZoomAll, "Zoom All", client, box);
}

// ---- the layout views' fits

CFitExtentTool::CFitExtentTool(CShellView* view, int32_t margin) : CViewTool(view, kToolFitExtent) {
  int32_t client[4];
  ClientRect(client);
  const DeviceRect inner{client[0] + margin, client[1] + margin, client[2] - margin, client[3] - margin};
  const CBoundBox& e = view->GetExtent();
  const WorldRect extent{e.xmin, e.ymin, e.xmax, e.ymax};
  // A mapping used for measuring: with the extent on the inner rectangle, the client corners read
  // back as the extent plus its margin. An extent of 0 to 200 on 200 inner pixels with a margin of
  // 10 reads as -10 to 210.
  view->GetPainter().SetMapping(0, &inner, &extent);
  CBoundBox window;
  ToWorld(client[0], client[3], &window.xmin, &window.ymin);
  ToWorld(client[2], client[1], &window.xmax, &window.ymax);
  RunZoom(kViewCommandZoomAll, "Zoom All", client, window);
}

CZoomNormalTool::CZoomNormalTool(CShellView* view, int32_t margin) : CViewTool(view, kToolZoomNormal) {
  int32_t client[4];
  ClientRect(client);
  const int32_t inner[4] = {client[0] + margin, client[1] + margin, client[2] - margin, client[3] - margin};
  const int32_t innerWidth = inner[2] - inner[0], innerHeight = inner[3] - inner[1];
  // Leaves before the division below when the margins use up the client area.
  if (innerWidth <= 0 || innerHeight <= 0) return;
  CBoundBox box = view->GetExtent();
  // The width follows from the height, giving both directions one scale; the extent's own right
  // edge is not used. A height of 100 on 600 by 300 pixels gives a width of 200.
  box.xmax = box.xmin + (box.ymax - box.ymin) * static_cast<float>(innerWidth) / static_cast<float>(innerHeight);
  RunZoom(kViewCommandZoomAll, "Zoom Normal", inner, box);
  // The margin shown around it, outside the command.
  const DeviceRect& d = view->GetPainter().GetDeviceRect();
  const WorldRect& w = view->GetPainter().GetWorldWindow();
  const int deviceWidth = d.right - d.left;
  const float perPixel = deviceWidth != 0 ? (w.x1 - w.x0) / static_cast<float>(deviceWidth) : 0.0f;
  // The margin in world units: 200 units on 600 pixels with a margin of 15 grow the box by 5 on
  // each side.
  const float grow = static_cast<float>(margin) * perPixel;
  const WorldRect grown{box.xmin - grow, box.ymin - grow, box.xmax + grow, box.ymax + grow};
  const DeviceRect full{client[0], client[1], client[2], client[3]};
  view->GetPainter().SetMapping(0, &full, &grown);
}

// ---- pan

void CPanTool::OnLButtonDown(UINT, const int32_t* point) {
  if (m_state != 0) return;
  m_state = 1;
  m_lastPoint[0] = m_startPoint[0] = point[0];
  m_lastPoint[1] = m_startPoint[1] = point[1];
  const WorldRect& w = m_view->GetPainter().GetWorldWindow();
  m_startWindow = CBoundBox(w.x0, w.y0, w.x1, w.y1);
  // The drag changes the mapping with each move, so the state to return to is taken now.
  m_startState = m_view->CaptureState();
}

void CPanTool::OnMouseMove(UINT, const int32_t* point) {
  if (m_state != 1) return;
  CDevicePainter& painter = m_view->GetPainter();
  // The result is handed to EndMappingChange below, which keeps the two calls a pair around the
  // change.
  const bool held = m_view->BeginMappingChange(point[0], point[1]);
  if (m_view->GetSafeHwnd() != nullptr)
    ::ScrollWindow(m_view->GetSafeHwnd(), point[0] - m_lastPoint[0], point[1] - m_lastPoint[1], nullptr, nullptr);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Both points are read with the old mapping, so their difference is the move in world units. At
  // 0.5 units a pixel, 10 pixels to the right are 5 units, and a window of 0 to 400 becomes -5 to
  // 395: the contents follow the mouse.
  ToWorld(m_lastPoint[0], m_lastPoint[1], &x0, &y0);
  ToWorld(point[0], point[1], &x1, &y1);
  const WorldRect& w = painter.GetWorldWindow();
  const WorldRect moved{w.x0 - (x1 - x0), w.y0 - (y1 - y0), w.x1 - (x1 - x0), w.y1 - (y1 - y0)};
  const DeviceRect device = painter.GetDeviceRect();
  painter.SetMapping(0, &device, &moved);
  // Updated last, since the scroll and the conversion above both start from the previous point.
  m_lastPoint[0] = point[0];
  m_lastPoint[1] = point[1];
  m_view->EndMappingChange(held);
  m_view->UpdateScrollBars();
}

void CPanTool::OnLButtonUp(UINT, const int32_t* point) {
  if (m_state != 1) return;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Covers the stretch between the last move shown and the release. It must be worked out before
  // RestoreState, which puts back the mapping these points do not belong to.
  ToWorld(m_lastPoint[0], m_lastPoint[1], &x0, &y0);
  ToWorld(point[0], point[1], &x1, &y1);
  const WorldRect& w = m_view->GetPainter().GetWorldWindow();
  const CBoundBox final(w.x0 - (x1 - x0), w.y0 - (y1 - y0), w.x1 - (x1 - x0), w.y1 - (y1 - y0));
  // Back to where the drag began, bars included, so that the command keeps the
  // start as its undo and as the view's previous view.
  m_view->RestoreState(m_startState);
  auto* pan = new CViewPanCommand(kViewCommandPan, "Pan", m_view, final);
  // The last shown point lets the first run scroll just the remainder.
  pan->SetPoints(m_startPoint, point, m_lastPoint);
  m_state = 0;
  // Without a document the command is deleted, and the view stays at the drag's start.
  if (CViewDocument* doc = m_view->GetViewDocument()) doc->GetCommandHistory().Execute(pan, 1);
  else delete pan;
  if (m_stays) return;
  // Copied because Finish can delete this tool, and m_view with it, while the cursor choice still
  // needs the view.
  CShellView* view = m_view;
  Finish();
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                           MAKEINTRESOURCE(view->m_darkBackground != 0 ? kCursorArrowDark : kCursorArrowLight)));
}

void CPanTool::OnRButtonDown(UINT, const int32_t*) {
  // Ignored during a drag, which has to end with the left button.
  if (m_state == 0) Finish();
}

BOOL CPanTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowCursor(kCursorPanLight, kCursorPanDark);
  return TRUE;
}
