/*
 * Serves the grading routines' requests for questions, messages, redraws and dialogs by passing
 * them to the main window or to the view the controller last used. Each call looks its window up
 * afresh, and most do nothing when it is missing.
 */
#include "programs/vekmain/GradingHost.h"

#include "dialogs/partinfo/PartInfoCommand.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/SizeTableCommand.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"

namespace {

// The view the controller was last bound to: the one whose painter the routine used.
CVekView* ControllerView() {
  CVekView* view = CVekView::ReplyTarget().GetView();
  // A view whose window is gone counts as none, so callers test only for null.
  return view != nullptr && view->GetSafeHwnd() != nullptr ? view : nullptr;
}

}  // namespace

bool CStudioGradingHost::AskYesNo(const char* text) {
  CWnd* main = AfxGetMainWnd();
  // Without a main window the answer is no, so nothing goes ahead unconfirmed.
  return main != nullptr && main->MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CStudioGradingHost::ShowMessage(const char* text) {
  if (CWnd* main = AfxGetMainWnd()) main->MessageBox(text, nullptr, MB_OK);
}

void CStudioGradingHost::RedrawView() {
  if (CVekView* view = ControllerView()) view->InvalidateRect(nullptr, TRUE);
}

void CStudioGradingHost::PostRefresh() {
  // Posted rather than sent, so the view handles it after the running code returns to the message
  // loop.
  if (CVekView* view = ControllerView()) view->PostMessage(kRefreshAfterGrading, 0, 0);
}

void CStudioGradingHost::RedrawLayerList() {
  if (auto* frame = dynamic_cast<CMainFramePort*>(AfxGetMainWnd())) frame->RefreshKeyInBar();
}

void CStudioGradingHost::FocusMainWindow() {
  if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
}

int CStudioGradingHost::KeepPartInformation(const SplitRecord& record, bool askMerge) {
  return RunPartInfoCommand(AfxGetMainWnd(), record, askMerge, m_partInfoSheet,
                            [this](const char* text) { return AskYesNo(text); });
}

void CStudioGradingHost::RunSizeTableWithColumns(CPatternData& data,
                                                 const std::vector<std::vector<float>>& columns) {
  CVekView* view = ControllerView();
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // The columns belong to this pattern, so the table opens only if the controller's view shows the
  // same one.
  if (view == nullptr || frame == nullptr || static_cast<CPatternData*>(view->GetStyle()) != &data) return;
  RunSizeTableCommand(*frame, *view, &columns);
}

void CStudioGradingHost::RunPointRuleTable(CPatternData& data, const float* places) {
  RunRuleTableDialog(data, places, AfxGetMainWnd());
}
