#include "studio/VekView.h"

#include <algorithm>

#include "base/FPoint.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "formula/CommandScript.h"
#include "pattern/PatternBounds.h"
#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"
#include "studio/ViewTool.h"

IMPLEMENT_DYNCREATE(CVekView, CView)

BEGIN_MESSAGE_MAP(CVekView, CView)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_MESSAGE(kInputReply, OnInputReply)
END_MESSAGE_MAP()

namespace {

CInputController* g_viewController = nullptr;

constexpr uint32_t kWhite = 0xFFFFFF;

void FocusFrameInput() {
  if (CMainFramePort* frame = GetMainFramePort()) frame->FocusInput();
}

// Steps whose input comes from the keyboard: the focus goes to the frame's input.
bool TypedStep(int16_t code) { return code >= kKindO && code <= kKindT; }

}  // namespace

void CViewReplyTarget::PostReply(int32_t message, intptr_t parameter) {
  HWND window = m_view != nullptr ? m_view->GetSafeHwnd() : nullptr;
  if (window != nullptr) ::PostMessage(window, kInputReply, static_cast<WPARAM>(message), parameter);
}

void CViewReplyTarget::Redraw() {
  HWND window = m_view != nullptr ? m_view->GetSafeHwnd() : nullptr;
  if (window != nullptr) ::InvalidateRect(window, nullptr, true);
}

CViewReplyTarget& CVekView::ReplyTarget() {
  static CViewReplyTarget target;
  return target;
}

CVekView::CVekView() {
  m_darkBackground = g_elementFilter.GetBackColor() != kWhite ? 1 : 0;
  m_painter.m_window = nullptr;
}

CVekView::~CVekView() {
  m_viewTool.reset();
  // The controller outlives its views: it must not keep this one's painter or port.
  CInputController& c = Controller();
  if (c.GetPainter() == &m_painter) c.SetPainter(nullptr);
  if (ReplyTarget().GetView() == this) ReplyTarget().SetView(nullptr);
}

void CVekView::SetController(CInputController* controller) { g_viewController = controller; }

CInputController& CVekView::Controller() {
  return g_viewController != nullptr ? *g_viewController : g_designController;
}

BOOL CVekView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  cs.style = WS_CHILD | WS_VISIBLE;
  return TRUE;
}

BOOL CVekView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT nID, CCreateContext* context) {
  (void)className;
  // Black behind a dark view, white otherwise: what erasing shows before drawing.
  const DWORD background = m_darkBackground != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  const char* own = AfxRegisterWndClass(CS_DBLCLKS | CS_OWNDC, ::LoadCursor(nullptr, IDC_ARROW), background);
  return CView::Create(own, windowName, style, rect, parent, nID, context);
}

CStyleFile* CVekView::GetStyle() const {
  CVekDoc* doc = GetVekDoc();
  return doc != nullptr ? doc->GetStyle() : nullptr;
}

CVekDoc* CVekView::GetVekDoc() const { return dynamic_cast<CVekDoc*>(GetDocument()); }

CVekFrame* CVekView::GetVekFrame() const { return dynamic_cast<CVekFrame*>(GetParentFrame()); }

void CVekView::OnDraw(CDC* dc) {
  CStyleFile* style = GetStyle();
  if (style == nullptr || dc == nullptr) return;
  // A paint may come while a handler holds the painter on the window's context:
  // that context is given back afterwards.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(dc);
  m_painter.SetPattern(style, nullptr);
  style->DrawPieces(&m_painter, nullptr, 0, 0);
  m_painter.AttachDC(held);
}

bool CVekView::WritePicture(const char* path) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return false;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  return WriteWindowPng(m_hWnd, path);
}

// ---- the view's state

ViewState CVekView::CaptureState() const {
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
  if (CVekFrame* frame = GetVekFrame()) {
    if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().GetScrollInfo(&state.horizontal);
    if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().GetScrollInfo(&state.vertical);
  }
  return state;
}

void CVekView::RestoreState(const ViewState& state) {
  const DeviceRect d{state.device[0], state.device[1], state.device[2], state.device[3]};
  const WorldRect w{state.window[0], state.window[1], state.window[2], state.window[3]};
  m_painter.RestoreMapping(d, w);
  if (CVekFrame* frame = GetVekFrame()) {
    SCROLLINFO h = state.horizontal, v = state.vertical;
    h.fMask = v.fMask = SIF_ALL;
    if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().SetScrollInfo(&h);
    if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().SetScrollInfo(&v);
  }
  if (m_hWnd != nullptr) Invalidate();
}

void CVekView::SavePreviousView() {
  m_previous = CaptureState();
  m_previousSaved = 1;
}

void CVekView::SwapPreviousView() {
  const ViewState aside = m_previous;
  m_previous = CaptureState();
  RestoreState(aside);
  if (CVekFrame* frame = GetVekFrame()) {
    if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().Invalidate();
    if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().Invalidate();
  }
}

void CVekView::UpdateScrollBars() {
  CVekFrame* frame = GetVekFrame();
  if (frame == nullptr) return;
  const DeviceRect& d = m_painter.GetDeviceRect();
  const WorldRect& w = m_painter.GetWorldWindow();
  const int width = d.right - d.left;
  const int height = d.bottom - d.top;
  // One bar: its maximum is the extent in pixels at the current scale, its position
  // the window's offset into the extent; a window wider than the extent scrolls not.
  auto one = [width](CScrollBar& bar, float extentLow, float extentHigh, float low, float high, int pixels,
                     bool upward) {
    if (bar.GetSafeHwnd() == nullptr) return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    const float size = high - low;
    const float extent = extentHigh - extentLow;
    int max = size != 0 ? static_cast<int>(extent * static_cast<float>(pixels) / size) : pixels;
    int pos = 0;
    if (max > pixels) {
      const float offset = upward ? extentHigh - high : low - extentLow;
      pos = extent != 0 ? static_cast<int>(offset / extent * static_cast<float>(max)) : 0;
    } else {
      max = pixels;
    }
    info.nMin = 0;
    info.nMax = max;
    info.nPage = static_cast<UINT>(width);
    info.nPos = pos;
    bar.SetScrollInfo(&info);
  };
  one(frame->GetHorzBar(), m_extent.xmin, m_extent.xmax, w.x0, w.x1, width, false);
  one(frame->GetVertBar(), m_extent.ymin, m_extent.ymax, w.y0, w.y1, height, true);
}

// ---- view tools

void CVekView::SetViewTool(std::unique_ptr<CViewTool> tool) {
  if (m_viewTool != nullptr) m_viewTool->Finish();
  m_viewTool.reset();
  m_viewTool = std::move(tool);
}

void CVekView::ReleaseViewTool() { m_viewTool.reset(); }

void CVekView::FitToClient() {
  if (m_hWnd == nullptr || m_sizeLocked != 0) return;
  CRect client;
  GetClientRect(&client);
  FitPattern(client.Width(), client.Height());
  Invalidate();
}

void CVekView::ZoomToPattern() {
  SetViewTool(nullptr);
  // The tool acts as it is made; it never stays on the view.
  CZoomPatternTool tool(this);
}

// ---- the controller

void CVekView::AttachController(bool givePainter) {
  CInputController& c = Controller();
  ReplyTarget().SetView(this);
  c.SetReplyPort(&ReplyTarget());
  c.AttachPatternData(GetStyle());
  m_painter.AttachWindow(this);
  if (givePainter) c.SetPainter(&m_painter);
}

void CVekView::DetachController() {
  m_painter.DetachWindow(this);
  // The pointer is held only while a rubber band follows it. A command that ended,
  // or dropped its band, at a click or a reply lets go here, not at the next move.
  const CCommandScript* script = Controller().GetCurrentScript();
  if (m_hWnd != nullptr && ::GetCapture() == m_hWnd && (script == nullptr || script->m_feedbackMode < 1))
    ::ReleaseCapture();
}

void CVekView::OnLButtonDown(UINT flags, CPoint p) {
  AttachController(false);
  Controller().OnViewMessage(kInputLButton, static_cast<intptr_t>(flags), PackPoint(p.x, p.y));
  DetachController();
  FocusFrameInput();
  CView::OnLButtonDown(flags, p);
}

void CVekView::OnRButtonDown(UINT flags, CPoint p) {
  AttachController(false);
  Controller().OnViewMessage(kInputRButton, 0, PackPoint(p.x, p.y));
  DetachController();
  CView::OnRButtonDown(flags, p);
}

void CVekView::OnMouseMove(UINT flags, CPoint p) {
  CInputController& c = Controller();
  AttachController(true);
  CCommandScript* script = c.GetCurrentScript();
  CRect client;
  GetClientRect(&client);
  const bool inside = p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
  if (script == nullptr) {
    // The pointer's world point in the status line's position part.
    FPoint world;
    m_painter.ViewToWorld(p.x, p.y, &world.x, &world.y);
    g_statusText.Compose(3, 1, 0, nullptr, nullptr, nullptr);
    g_statusText.Compose(3, 2, 0, nullptr, &world, nullptr);
  } else if (script->m_feedbackMode >= 1 && !inside) {
    // Leaving: the rubber band goes and waits in world units for the way back.
    m_pointerOutside = true;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    script->DrawFeedback(&c, static_cast<int16_t>(-script->m_feedbackMode), p.x, p.y);
    c.SaveFeedbackPoints();
  } else if (m_pointerOutside) {
    m_pointerOutside = false;
    c.RestoreFeedbackPoints();
  } else {
    if (script->m_feedbackMode >= 1) SetCapture();
    c.OnViewMessage(kInputMove, 0, PackPoint(p.x, p.y));
  }
  DetachController();
  FocusFrameInput();
  CView::OnMouseMove(flags, p);
}

LRESULT CVekView::OnInputReply(WPARAM wp, LPARAM lp) {
  CInputController& c = Controller();
  const auto message = static_cast<int32_t>(wp);
  AttachController(false);
  switch (message) {
    case kInputBegin:
      c.OnViewMessage(kInputBegin, lp, 0);
      break;
    case kInputAdvance: {
      c.OnViewMessage(kInputAdvance, 0, lp);
      CCommandScript* script = c.GetCurrentScript();
      const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
      if (step != nullptr && TypedStep(step->code)) FocusFrameInput();
      break;
    }
    case kInputRedraw:
    case kInputTakeElement:
    case kInputFeedback:
    case kInputWait:
    case kInputAuto:
      c.OnViewMessage(message, 0, 0);
      break;
    case kInputDialog:
    case kInputExecute:
      c.OnViewMessage(message, lp, 0);
      break;
    case kInputComplete:
    case kInputEnd:
      // The main frame finishes the command (bars and key-in bar put back).
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kInputReply, static_cast<WPARAM>(message), 0);
      break;
    default:
      break;
  }
  DetachController();
  return 0;
}

void CVekView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A refit under a running command would pull its points from under the pointer;
  // after that once, the user's view stays as it is.
  if (Controller().GetCurrentScript() != nullptr || m_sizeLocked != 0) {
    m_sizeLocked = 1;
  } else {
    FitPattern(cx, cy);
  }
  // What was drawn at the old size no longer matches the mapping: paint it all again.
  if (m_hWnd != nullptr) Invalidate();
}

void CVekView::FitPattern(int cx, int cy) {
  CStyleFile* style = GetStyle();
  if (style == nullptr) return;
  CBoundBox box;
  GetPatternBounds(&box, style, 0, nullptr);
  const DeviceRect device{0, 0, cx, cy};
  const WorldRect window{box.xmin - kFitMargin, box.ymin - kFitMargin, box.xmax + kFitMargin, box.ymax + kFitMargin};
  m_painter.SetMapping(0, &device, &window);
  const WorldRect& settled = m_painter.GetWorldWindow();
  m_extent = CBoundBox(settled.x0, settled.y0, settled.x1, settled.y1);
  CVekFrame* frame = GetVekFrame();
  if (frame == nullptr) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nPos = 0;
  // Both bars take the width as their page, the vertical one too.
  info.nPage = static_cast<UINT>(cx);
  info.nMax = cx;
  if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().SetScrollInfo(&info);
  info.nMax = cy;
  if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().SetScrollInfo(&info);
}
