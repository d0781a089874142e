/*
 * Shows a document's pattern through a painter whose mapping, a device rectangle and a world
 * window, is the state nearly everything here works on. FitPattern sets that mapping from the
 * pattern's bounds and keeps the result as the extent, against which UpdateScrollBars places later
 * windows. CaptureState and RestoreState carry the mapping together with the frame's bars, which
 * is how the previous view comes back. Mouse events are offered to the current view tool first,
 * and the returned bool tells the caller whether one took them.
 */
#include "shell/ShellView.h"

#include <algorithm>

#include "base/SysAttr.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "shell/ShellFrame.h"
#include "shell/ViewDocument.h"
#include "shell/ViewTool.h"

IMPLEMENT_DYNCREATE(CShellView, CView)

BEGIN_MESSAGE_MAP(CShellView, CView)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

CShellView::CShellView() {
  // Any background other than white counts as dark. This is settled before the window exists
  // because Create picks the erasing colour by it.
  m_darkBackground = g_elementFilter.GetBackColor() != kWhite ? 1 : 0;
  m_painter.m_window = nullptr;
}

// The tool was made with a pointer to this view, so it goes while the view's members still exist.
// Its Finish is not called here.
CShellView::~CShellView() { m_viewTool.reset(); }

BOOL CShellView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  // Replaces the style after the base has had its say, so no border or other style asked for by
  // the caller remains.
  cs.style = WS_CHILD | WS_VISIBLE;
  return TRUE;
}

BOOL CShellView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT nID, CCreateContext* context) {
  (void)className;
  // Black behind a dark view, white otherwise: what erasing shows before drawing.
  const DWORD background = m_darkBackground != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  // The class name passed in is ignored for one that reports double clicks and gives the window a
  // device context of its own.
  const char* own = AfxRegisterWndClass(CS_DBLCLKS | CS_OWNDC, ::LoadCursor(nullptr, IDC_ARROW), background);
  return CView::Create(own, windowName, style, rect, parent, nID, context);
}

CViewDocument* CShellView::GetViewDocument() const { return dynamic_cast<CViewDocument*>(GetDocument()); }

CPatternData* CShellView::GetPattern() const {
  CViewDocument* doc = GetViewDocument();
  return doc != nullptr ? doc->GetViewPattern() : nullptr;
}

CShellFrame* CShellView::GetShellFrame() const { return dynamic_cast<CShellFrame*>(GetParentFrame()); }

// Null when the view does not stand in a shell frame. A bar that is returned may not have its
// window yet, so callers test that as well.
CScrollBar* CShellView::GetFrameBar(int direction) const {
  CShellFrame* frame = GetShellFrame();
  if (frame == nullptr) return nullptr;
  return direction == 0 ? &frame->GetHorzBar() : &frame->GetVertBar();
}

void CShellView::OnDraw(CDC* dc) {
  CPatternData* pattern = GetPattern();
  if (pattern == nullptr || dc == nullptr) return;
  // A paint may come while a handler holds the painter on the window's context:
  // that context is given back afterwards.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(dc);
  m_painter.SetPattern(pattern, nullptr);
  pattern->DrawPieces(&m_painter, nullptr, 0, 0);
  m_painter.AttachDC(held);
}

bool CShellView::WritePicture(const char* path) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return false;
  // Paints at once instead of waiting for the next paint message, so the picture shows the current
  // state.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return WriteWindowPng(m_hWnd, path);
}

// ---- the view's state

ViewState CShellView::CaptureState() const {
  ViewState state;
  const DeviceRect& d = m_painter.GetDeviceRect();
  const WorldRect& w = m_painter.GetWorldWindow();
  state.device[0] = d.left;
  state.device[1] = d.top;
  state.device[2] = d.right;
  state.device[3] = d.bottom;
  state.window[0] = w.x0;
  state.window[1] = w.y0;
  state.window[2] = w.x1;
  state.window[3] = w.y1;
  CScrollBar* h = GetFrameBar(0);
  CScrollBar* v = GetFrameBar(1);
  // A bar that is missing leaves its part of the state as constructed.
  if (h != nullptr && h->GetSafeHwnd() != nullptr) h->GetScrollInfo(&state.horizontal);
  if (v != nullptr && v->GetSafeHwnd() != nullptr) v->GetScrollInfo(&state.vertical);
  return state;
}

void CShellView::RestoreState(const ViewState& state) {
  const DeviceRect d{state.device[0], state.device[1], state.device[2], state.device[3]};
  const WorldRect w{state.window[0], state.window[1], state.window[2], state.window[3]};
  m_painter.RestoreMapping(d, w);
  SCROLLINFO h = state.horizontal, v = state.vertical;
  // SetScrollInfo takes only the parts named in fMask, so range, page and position are all asked
  // for, whatever mask the captured state holds.
  h.fMask = v.fMask = SIF_ALL;
  CScrollBar* hb = GetFrameBar(0);
  CScrollBar* vb = GetFrameBar(1);
  if (hb != nullptr && hb->GetSafeHwnd() != nullptr) hb->SetScrollInfo(&h);
  if (vb != nullptr && vb->GetSafeHwnd() != nullptr) vb->SetScrollInfo(&v);
  if (m_hWnd != nullptr) Invalidate();
}

void CShellView::SavePreviousView() {
  m_previous = CaptureState();
  m_previousSaved = 1;
}

void CShellView::SwapPreviousView() {
  // The copy is needed because the next line overwrites m_previous with the current view. Calling
  // this twice returns to where it started; it relies on SavePreviousView having filled the state
  // before.
  const ViewState aside = m_previous;
  m_previous = CaptureState();
  RestoreState(aside);
  for (int direction = 0; direction < 2; ++direction) {
    CScrollBar* bar = GetFrameBar(direction);
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->Invalidate();
  }
}

void CShellView::UpdateScrollBars() {
  CScrollBar* horizontal = GetFrameBar(0);
  CScrollBar* vertical = GetFrameBar(1);
  if (horizontal == nullptr && vertical == nullptr) return;
  const DeviceRect& d = m_painter.GetDeviceRect();
  const WorldRect& w = m_painter.GetWorldWindow();
  const int width = d.right - d.left;
  const int height = d.bottom - d.top;
  // One bar: its maximum is the extent in pixels at the current scale, its position
  // the window's offset into the extent; a window wider than the extent scrolls not.
  auto one = [width](CScrollBar* bar, float extentLow, float extentHigh, float low, float high, int pixels,
                     bool upward) {
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    const float size = high - low;
    const float extent = extentHigh - extentLow;
    // With an extent of 1000 units, a window from 250 to 750 and 800 pixels, the maximum is 1600
    // and the position 400. An empty window falls back to the pixel count, which means nothing to
    // scroll.
    int max = size != 0 ? static_cast<int>(extent * static_cast<float>(pixels) / size) : pixels;
    int pos = 0;
    if (max > pixels) {
      // The vertical position is measured from the top of the extent, since world y grows upward
      // and the bar counts downward.
      const float offset = upward ? extentHigh - high : low - extentLow;
      pos = extent != 0 ? static_cast<int>(offset / extent * static_cast<float>(max)) : 0;
    } else {
      max = pixels;
    }
    info.nMin = 0;
    info.nMax = max;
    // The width is the page of both bars, as in FitPattern.
    info.nPage = static_cast<UINT>(width);
    info.nPos = pos;
    bar->SetScrollInfo(&info);
  };
  one(horizontal, m_extent.xmin, m_extent.xmax, w.x0, w.x1, width, false);
  one(vertical, m_extent.ymin, m_extent.ymax, w.y0, w.y1, height, true);
}

// ---- view tools

void CShellView::SetViewTool(std::unique_ptr<CViewTool> tool) {
  // The old tool finishes while it is still the view's tool. The new one has already been
  // constructed by then, so its constructor runs before this Finish. A null tool just ends the
  // current one.
  if (m_viewTool != nullptr) m_viewTool->Finish();
  m_viewTool.reset();
  m_viewTool = std::move(tool);
}

// Drops the tool without calling Finish, unlike SetViewTool. A tool that calls this on its own
// view is destroyed by it and must not touch its members afterwards.
void CShellView::ReleaseViewTool() { m_viewTool.reset(); }

void CShellView::FitToClient() {
  // Once the size is locked, this request is ignored just like a resize.
  if (m_hWnd == nullptr || m_sizeLocked != 0) return;
  CRect client;
  GetClientRect(&client);
  FitPattern(client.Width(), client.Height());
  Invalidate();
}

void CShellView::ZoomToPattern() {
  SetViewTool(nullptr);
  // The tool acts as it is made; it never stays on the view.
  CZoomPatternTool tool(this);
}

// ---- the tool's share of the mouse

bool CShellView::ToolButtonDown(UINT flags, CPoint p) {
  if (m_viewTool == nullptr) return false;
  // The tools take the point as a pair of ints, x first. The same form is used by all the
  // forwarding methods below.
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnLButtonDown(flags, point);
  return true;
}

bool CShellView::ToolButtonUp(UINT flags, CPoint p) {
  if (m_viewTool == nullptr) return false;
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnLButtonUp(flags, point);
  return true;
}

bool CShellView::ToolMouseMove(UINT flags, CPoint p) {
  if (m_viewTool == nullptr) return false;
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnMouseMove(flags, point);
  return true;
}

bool CShellView::ToolRightButton(UINT flags, CPoint p) {
  if (m_viewTool == nullptr) return false;
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnRButtonDown(flags, point);
  return true;
}

bool CShellView::ToolSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_viewTool == nullptr) return false;
  m_viewTool->OnSetCursor(window, hitTest, message);
  return true;
}

void CShellView::BeginMiddlePan(UINT flags, CPoint p, bool stays) {
  // The pan tool has to be in place before the button press is forwarded, or the press would go to
  // the tool it replaces.
  SetViewTool(std::make_unique<CPanTool>(this, stays));
  ToolButtonDown(flags, p);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                           MAKEINTRESOURCE(m_darkBackground != 0 ? kCursorPanDark : kCursorPanLight)));
}

bool CShellView::EndMiddlePan(UINT flags, CPoint p) {
  // The release goes to whichever tool is set; without one the cursor stays as it is and the
  // caller learns that nothing was taken.
  const bool taken = ToolButtonUp(flags, p);
  if (taken) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return taken;
}

// ---- what a subclass adds

bool CShellView::BeginMappingChange(int x, int y) {
  (void)x;
  (void)y;
  // The painter needs the window to convert points. False says that no point is held, so WheelZoom
  // leaves out MoveHeldPoint.
  m_painter.AttachWindow(this);
  return false;
}

void CShellView::EndMappingChange(bool held) {
  (void)held;
  // Undoes the attachment made by BeginMappingChange, so each call there needs one here.
  m_painter.DetachWindow(this);
}

void CShellView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A refit under a running command would pull its points from under the pointer;
  // after that once, the user's view stays as it is.
  if (IsCommandRunning() || m_sizeLocked != 0) {
    // From here on both OnSize and FitToClient leave the mapping alone, even after the command has
    // ended.
    m_sizeLocked = 1;
  } else {
    FitPattern(cx, cy);
  }
  // What was drawn at the old size no longer matches the mapping: paint it all again.
  if (m_hWnd != nullptr) Invalidate();
}

void CShellView::FitPattern(int cx, int cy) {
  CPatternData* pattern = GetPattern();
  // Without a pattern the mapping, the extent and the bars all stay as they were.
  if (pattern == nullptr) return;
  CBoundBox box;
  GetPatternBounds(&box, pattern, 0, nullptr);
  const DeviceRect device{0, 0, cx, cy};
  // The margin keeps the outermost lines off the edge of the view, and gives the window some size
  // even when the bounds are a single point.
  const WorldRect window{box.xmin - kFitMargin, box.ymin - kFitMargin, box.xmax + kFitMargin, box.ymax + kFitMargin};
  m_painter.SetMapping(0, &device, &window);
  // Read back from the painter instead of reusing `window`, so the extent is what the painter
  // really shows.
  const WorldRect& settled = m_painter.GetWorldWindow();
  m_extent = CBoundBox(settled.x0, settled.y0, settled.x1, settled.y1);
  CShellFrame* frame = GetShellFrame();
  if (frame == nullptr) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // The whole extent is in view, so the position is 0 and each maximum is the client's own size,
  // the same as UpdateScrollBars gives for a window as large as the extent.
  info.nPos = 0;
  // Both bars take the width as their page, the vertical one too.
  info.nPage = static_cast<UINT>(cx);
  info.nMax = cx;
  if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().SetScrollInfo(&info);
  info.nMax = cy;
  if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().SetScrollInfo(&info);
}
