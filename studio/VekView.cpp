/*
 * Passes mouse input to one input controller shared by all views and carries out what it answers.
 * A handler binds the controller to its view with AttachController, sends the message and unbinds
 * with DetachController. Answers come back through the single reply target as posted kInputReply
 * messages, which OnInputReply feeds to the controller again or hands to the main window. While a
 * command has a rubber band, the view also holds the mouse capture.
 */
#include "studio/VekView.h"

#include "base/FPoint.h"
#include "base/StatusText.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "formula/CommandScript.h"
#include "platform/ui/App.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "shell/ViewTool.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"

IMPLEMENT_DYNCREATE(CVekView, CShellView)

BEGIN_MESSAGE_MAP(CVekView, CShellView)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(kInputReply, OnInputReply)
END_MESSAGE_MAP()

namespace {

CInputController* g_viewController = nullptr;

void FocusFrameInput() {
  if (CMainFramePort* frame = GetMainFramePort()) frame->FocusInput();
}

// Steps whose input comes from the keyboard: the focus goes to the frame's input.
bool TypedStep(int16_t code) { return code >= kKindO && code <= kKindT; }

}  // namespace

void CViewReplyTarget::PostReply(int32_t message, intptr_t parameter) {
  HWND window = m_view != nullptr ? m_view->GetSafeHwnd() : nullptr;
  // Posted, not sent: the controller finishes its present message before the view handles the
  // reply. The reply code travels in wParam, its parameter in lParam.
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

CVekView::CVekView() = default;

CVekView::~CVekView() {
  // Dropped while this part of the object still exists; the base destructor would do it only after
  // m_painter is gone.
  m_viewTool.reset();
  // The controller outlives its views: it must not keep this one's painter or port.
  CInputController& c = Controller();
  // Another view may have bound itself since, so the painter and the reply target are cleared only
  // if they are still this view's.
  if (c.GetPainter() == &m_painter) c.SetPainter(nullptr);
  if (ReplyTarget().GetView() == this) ReplyTarget().SetView(nullptr);
}

void CVekView::SetController(CInputController* controller) { g_viewController = controller; }

CInputController& CVekView::Controller() {
  return g_viewController != nullptr ? *g_viewController : g_designController;
}

CStyleFile* CVekView::GetStyle() const {
  CVekDoc* doc = GetVekDoc();
  return doc != nullptr ? doc->GetStyle() : nullptr;
}

CVekDoc* CVekView::GetVekDoc() const { return dynamic_cast<CVekDoc*>(GetDocument()); }

CVekFrame* CVekView::GetVekFrame() const { return dynamic_cast<CVekFrame*>(GetParentFrame()); }

// ---- the controller

void CVekView::AttachController(bool givePainter) {
  CInputController& c = Controller();
  // DetachController leaves this set, so replies go to the view attached last, even after its
  // handler has returned.
  ReplyTarget().SetView(this);
  c.SetReplyPort(&ReplyTarget());
  c.AttachPatternData(GetStyle());
  m_painter.AttachWindow(this);
  // Without givePainter the controller keeps the painter it already had.
  if (givePainter) c.SetPainter(&m_painter);
}

bool CVekView::IsCommandRunning() const { return Controller().GetCurrentScript() != nullptr; }

bool CVekView::BeginMappingChange(int x, int y) {
  CInputController& c = Controller();
  AttachController(true);
  CCommandScript* script = c.GetCurrentScript();
  const bool band = script != nullptr && script->m_feedbackMode >= 1;
  if (band) {
    // The negated mode takes the band off the screen: mode 2 is drawn away with -2. This must come
    // before the mapping changes, or the old band would not be met at its pixels.
    script->DrawFeedback(&c, static_cast<int16_t>(-script->m_feedbackMode), x, y);
    c.SaveFeedbackPoints();
  }
  // The caller hands this back as `held`, so only a band put away here is restored. The view stays
  // attached until EndMappingChange.
  return band;
}

void CVekView::MoveHeldPoint(float x, float y) {
  if (CCommandScript* script = Controller().GetCurrentScript()) script->m_savedLast = FPoint{x, y};
}

void CVekView::EndMappingChange(bool held) {
  // Restored before the detach, while the painter still has its window.
  if (held) Controller().RestoreFeedbackPoints();
  DetachController();
}

void CVekView::DetachController() {
  m_painter.DetachWindow(this);
  // The pointer is held only while a rubber band follows it. A command that ended,
  // or dropped its band, at a click or a reply lets go here, not at the next move.
  const CCommandScript* script = Controller().GetCurrentScript();
  // Only a capture this window owns is released, never another window's.
  if (m_hWnd != nullptr && ::GetCapture() == m_hWnd && (script == nullptr || script->m_feedbackMode < 1))
    ::ReleaseCapture();
}

void CVekView::OnLButtonDown(UINT flags, CPoint p) {
  AttachController(false);
  Controller().OnViewMessage(kInputLButton, static_cast<intptr_t>(flags), PackPoint(p.x, p.y));
  DetachController();
  FocusFrameInput();
  CShellView::OnLButtonDown(flags, p);
}

void CVekView::OnRButtonDown(UINT flags, CPoint p) {
  AttachController(false);
  Controller().OnViewMessage(kInputRButton, 0, PackPoint(p.x, p.y));
  DetachController();
  CShellView::OnRButtonDown(flags, p);
}

void CVekView::OnMouseMove(UINT flags, CPoint p) {
  CInputController& c = Controller();
  AttachController(true);
  CCommandScript* script = c.GetCurrentScript();
  CRect client;
  GetClientRect(&client);
  // Right and bottom are exclusive: a client 200 wide takes x from 0 to 199. Under capture, moves
  // arrive from outside these bounds as well.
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
    // The first move back inside only restores the band; the controller gets the next one.
    m_pointerOutside = false;
    c.RestoreFeedbackPoints();
  } else {
    // Without the capture, moves beyond the client edge would not arrive and the leaving branch
    // above could not put the band away.
    if (script->m_feedbackMode >= 1) SetCapture();
    c.OnViewMessage(kInputMove, 0, PackPoint(p.x, p.y));
  }
  DetachController();
  FocusFrameInput();
  CShellView::OnMouseMove(flags, p);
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
      // Fetched after the advance, so the focus follows the step now current; there may be no
      // script or step left.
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
