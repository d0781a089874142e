// The construction-step player command; see StepPlayerCommand.h.
#include "programs/vekmain/StepPlayerCommand.h"

#include "dialogs/player/StepPlayerDlg.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "shell/HandOver.h"

void RunStepPlayer(CMainFrame& frame) {
  CStepPlayerDlg player(&frame);
  player.DoModal();
  if (player.m_handOver != 1) return;
  CVekApp* app = GetVekApp();
  if (app == nullptr) return;
  // Set before the hand-over, because the callback below opens the copy through OpenStyleFile and
  // the pattern design template should be the current one by then.
  app->m_pCurrentTemplate = app->m_pPatternTemplate;
  HandOverReplayed(player.m_handOverPath.GetString(), [app](const char* path) { return app->OpenStyleFile(path, 0); });
}
