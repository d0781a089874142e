// The main frame's reference window: made hidden with the frame, a third of the
// screen wide and half of it high, and shown for the reference commands.
#include "dialogs/grading/ReferenceWnd.h"
#include "platform/gdi/DC.h"
#include "programs/vekmain/GradingHost.h"
#include "programs/vekmain/MainFrame.h"
#include "platform/ui/App.h"
#include "studio/StyleFile.h"

void CMainFrame::CreateReferenceWindow() {
  if (m_referenceWnd != nullptr) return;
  CClientDC dc(this);
  const CRect rect(0, 0, dc.GetDeviceCaps(HORZRES) / 3, dc.GetDeviceCaps(VERTRES) / 2);
  auto window = std::make_unique<CReferenceWnd>();
  if (window->Create(rect, this) == 1) m_referenceWnd = std::move(window);
}

namespace {
CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
}  // namespace

const CPatternData* CStudioGradingHost::GetReferencePattern() {
  CMainFrame* frame = Frame();
  if (frame == nullptr || frame->GetReferenceWnd() == nullptr) return nullptr;
  CReferenceWnd* window = frame->GetReferenceWnd();
  return window->HasPattern() ? &window->GetReferencePattern() : nullptr;
}

void CStudioGradingHost::ShowReferenceWindow() {
  if (CMainFrame* frame = Frame())
    if (frame->GetReferenceWnd() != nullptr) frame->GetReferenceWnd()->ShowWindow(SW_SHOWNORMAL);
}
