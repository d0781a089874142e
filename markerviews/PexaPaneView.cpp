/*
 * Keeps a side pane's mapping between world units and client pixels, changes it by box, window or
 * wheel, and offers mouse input to the pane's own tool. m_box is the content the zoom limits are
 * measured against, while the painter's world window is the part now visible: SetBox sets both,
 * ShowWindowBox and WheelZoom only the window. A DC taken with GetPainter stays held until
 * ReleasePainterDC.
 */
#include "markerviews/PexaPaneView.h"

#include <cmath>

#include "markerviews/PaneViewTools.h"
#include "markerviews/PexaView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CPexaPaneView, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The wheel may let the box span at most this many pixels, and never shows a window
// narrower than 0.001.
constexpr double kMaxBoxPixels = 2147482647.0;
constexpr double kMinWindowWidth = 0.001;

WorldRect ToWorldRect(const CBoundBox& b) { return WorldRect{b.xmin, b.ymin, b.xmax, b.ymax}; }

}  // namespace

CPexaPaneView::CPexaPaneView(int minZoomPixels)
    : m_box(kInitialBox[0], kInitialBox[1], kInitialBox[2], kInitialBox[3]), m_minZoomPixels(minZoomPixels) {
  m_backColor = ReadViewBackground();
}

CPexaPaneView::~CPexaPaneView() {
  // The tool's Finish would reach back into a half-destroyed view: delete it first.
  m_ownTool.reset();
  ReleasePainterDC();
}

// May be called again for the same name. The second GetClassInfo accepts a class that turns out to
// exist although registering failed. CS_DBLCLKS is needed, as without it Windows sends no
// double-click messages.
bool RegisterMarkerWindowClass(const char* className) {
  WNDCLASS known{};
  if (::GetClassInfo(className, &known)) return true;
  WNDCLASS wc{CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::DefWindowProc, ::LoadCursor(nullptr, IDC_ARROW),
              ::GetSysColor(COLOR_BTNFACE), className};
  return ::RegisterClass(&wc) != 0 || ::GetClassInfo(className, &known);
}

BOOL CPexaPaneView::CreatePane(const char* className, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterMarkerWindowClass(className)) return FALSE;
  if (!CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  // The view sets its cursor itself; kind 0 is the class cursor as it was.
  m_classCursor = ::LoadCursor(nullptr, IDC_ARROW);
  m_painter.m_window = this;
  SetCursorKind(0);
  return TRUE;
}

// ---- painter

CDevicePainter* CPexaPaneView::GetPainter() { return AttachWindowPainter(m_painter, this, m_holdsDC); }

int CPexaPaneView::ReleasePainterDC() { return DetachWindowPainter(m_painter, this, m_holdsDC); }

// ---- box and mapping

void CPexaPaneView::SetBox(const CBoundBox& box) {
  m_box = box;
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  // The mapping keeps the box's left edge and height and takes its width from the client's aspect:
  // a box 100 high in a client of 600 by 300 shows 200 across. m_box keeps the width it was given.
  CBoundBox window = box;
  if (client.Height() > 0)
    window.xmax = box.xmin + box.GetHeight() * static_cast<float>(client.Width()) / static_cast<float>(client.Height());
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(window);
  m_painter.SetMapping(0, &device, &world);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Widens but never narrows: in a client of 600 by 300 a box of 100 by 100 shows 200 across, while
// one of 300 by 100 keeps its 300. Unlike SetBox it does not invalidate.
void CPexaPaneView::FitToWindow() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  CBoundBox window = m_box;
  if (client.Height() > 0 && m_box.GetHeight() > 0) {
    const float aspect = static_cast<float>(client.Width()) / static_cast<float>(client.Height());
    if (m_box.GetWidth() / m_box.GetHeight() < aspect) window.xmax = m_box.xmin + m_box.GetHeight() * aspect;
  }
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(window);
  m_painter.SetMapping(0, &device, &world);
}

// Leaves m_box alone, so a later FitToWindow returns to the whole box.
void CPexaPaneView::ShowWindowBox(const CBoundBox& window) {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world = ToWorldRect(window);
  m_painter.SetMapping(0, &device, &world);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

CPoint CPexaPaneView::ToDevice(float x, float y) const {
  int dx = 0, dy = 0;
  m_painter.WorldToView(x, y, &dx, &dy);
  return CPoint(dx, dy);
}

void CPexaPaneView::InvalidateBox(const CBoundBox& box) {
  if (m_hWnd == nullptr) return;
  const CPoint a = ToDevice(box.xmin, box.ymin), b = ToDevice(box.xmax, box.ymax);
  // World y runs up and device y down, so the corners can swap and are sorted here. The margin is
  // 2 pixels; the 3 allows for the exclusive right and bottom.
  CRect r(std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3);
  InvalidateRect(&r, TRUE);
}

// ---- colours and cursors

void CPexaPaneView::ReadBackColor() { m_backColor = ReadViewBackground(); }

void CPexaPaneView::RedrawPort() {
  ReadBackColor();
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

uint32_t CPexaPaneView::GetContrastColor() const { return ContrastColour(m_backColor); }

void CPexaPaneView::SetCursorKind(int kind) { ShowMarkerCursor(kind, m_classCursor); }

void CPexaPaneView::ReleaseMouse() {
  if (m_hWnd != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// ---- own tool

void CPexaPaneView::SetOwnTool(std::unique_ptr<CViewTool> tool) {
  // The old tool goes before the new one takes the slot (its Finish clears the slot).
  if (m_ownTool) m_ownTool.reset();
  m_ownTool = std::move(tool);
}

void CPexaPaneView::ReleaseOwnTool() { m_ownTool.reset(); }

bool CPexaPaneView::OfferToOwnTool(int kind, UINT flags, CPoint point) {
  // The call may end with the tool deleted, since finishing frees the slot, so the pointer is not
  // used after it. The answer is true whenever a tool was there, whatever it did with the input.
  CViewTool* tool = m_ownTool.get();
  if (tool == nullptr) return false;
  const int32_t p[2] = {point.x, point.y};
  switch (kind) {
    case kOwnDown: tool->OnLButtonDown(flags, p); break;
    case kOwnUp: tool->OnLButtonUp(flags, p); break;
    case kOwnMove: tool->OnMouseMove(flags, p); break;
    case kOwnRightDown: tool->OnRButtonDown(flags, p); break;
    default: break;
  }
  return true;
}

// ---- wheel

bool CPexaPaneView::WheelZoom(short delta, int clientX, int clientY) {
  // Integer division: a delta of 1 or -1 gives 0 and is refused below.
  const int d = delta / 2;
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  if (cw <= 0 || d == 0) return false;
  float px = 0, py = 0;
  m_painter.ViewToWorld(clientX, clientY, &px, &py);
  const WorldRect& w = m_painter.GetWorldWindow();
  // In double and compared before converting: a deep zoom must not overflow.
  const double dx = static_cast<double>(w.x1) - w.x0;
  const double dy = static_cast<double>(w.y1) - w.y0;
  const double fx = dx != 0 ? (px - w.x0) / dx : 0.5;
  const double fy = dy != 0 ? (py - w.y0) / dy : 0.5;
  // The window changes by delta pixels' worth of its width: at 600 pixels a delta of 120 turns a
  // width of 100 into 80. With the pointer at 25 in a window from 0, fx is 0.25 and x0 becomes 5,
  // so the point under the pointer stays put.
  const double nw = dx - 2.0 * d * std::fabs(dx) / cw;
  const double nh = nw * ch / cw;
  const double x0 = px - fx * nw, y0 = py - fy * nh;
  const DeviceRect& device = m_painter.GetDeviceRect();
  const double deviceWidth = device.right - device.left;
  const double span = std::fabs(nw);
  // The width in pixels the whole box would have at the new scale: a box of 300 in a window of 100
  // on 600 pixels gives 1800.
  const double c = span > 0 ? std::trunc(std::fabs(static_cast<double>(m_box.xmax) - m_box.xmin) * deviceWidth / span)
                            : kMaxBoxPixels + 1;
  // Each limit blocks one direction only, so a view at or past a limit can still be zoomed back.
  if (d > 0 && (c > kMaxBoxPixels || span < kMinWindowWidth)) return false;
  if (d < 0 && c < m_minZoomPixels) return false;
  const WorldRect world{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + nw),
                        static_cast<float>(y0 + nh)};
  m_painter.SetMapping(0, &device, &world);
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return true;
}

// ---- shared handlers

BOOL CPexaPaneView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CBrush brush;
  brush.CreateSolidBrush(m_backColor);
  dc->FillRect(&client, &brush);
  return TRUE;
}

BOOL CPexaPaneView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (CViewTool* tool = m_ownTool.get()) {
    // The tool's answer is ignored and TRUE returned, so default handling cannot put the class
    // cursor back over the tool's.
    tool->OnSetCursor(window, hitTest, message);
    return TRUE;
  }
  return CWnd::OnSetCursor(window, hitTest, message);
}

void CPexaPaneView::OnMButtonDown(UINT flags, CPoint point) {
  // The pan replaces whatever tool was in the slot, such as an unfinished zoom window. It is
  // driven through the left-button calls, and the middle release finishes it the same way.
  SetOwnTool(std::make_unique<CPanePanTool>(this));
  const int32_t p[2] = {point.x, point.y};
  m_ownTool->OnLButtonDown(flags, p);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursorPan)));
}

void CPexaPaneView::OnMButtonUp(UINT flags, CPoint point) {
  if (CViewTool* tool = m_ownTool.get()) {
    const int32_t p[2] = {point.x, point.y};
    tool->OnLButtonUp(flags, p);
  }
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursorAfterPan)));
}
