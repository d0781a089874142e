// The grading rule table and the reference window over the sample bodice in the
// studio on a private Xvfb: the table opened from the grading menu with the mouse and
// pictured on the screen (pictures/studio_rule_table.png), then cancelled; the
// reference window shown by its grading command beside the pattern window
// (pictures/studio_reference_window.png).
#include <gtest/gtest.h>

#include <string>

#include "dialogs/grading/ReferenceWnd.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

struct Shot {
  std::string server, path;
  bool written = false;
  int opened = 0;
  std::string firstSize{};
};

void TakeAndCancel(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  if (auto* table = dynamic_cast<CRuleTableDlg*>(CWnd::FromHandlePermanent(dlg))) shot->firstSize = table->SizeNameText(0);
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

class GradingDialogsX11Test : public ViewCommandsX11 {};

TEST_F(GradingDialogsX11Test, TheRuleTableFromTheGradingMenuAndTheReferenceWindow) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Frame()->SendMessage(WM_COMMAND, 16087, 0);  // to the grading module
  uitest::PumpFor(1000);
  Shot shot{m_server, m_pictures + "/studio_rule_table.png"};
  SetModalDialogHook(&TakeAndCancel, &shot);
  const int menu = MenuOf(16071);
  ASSERT_GE(menu, 0) << "no menu holds 16071";
  EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), 16071));
  uitest::PumpFor(500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);
  EXPECT_TRUE(shot.written);
  EXPECT_FALSE(shot.firstSize.empty());

  CReferenceWnd* reference = Frame()->GetReferenceWnd();
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->OpenReferencePattern(m_folder / "Data/Skirt"), 0);
  Frame()->SendMessage(WM_COMMAND, 14801, 0);
  uitest::PumpFor(800);
  EXPECT_TRUE(::IsWindowVisible(reference->m_hWnd));
  EXPECT_TRUE(uitest::WriteScreenPng(m_server, m_pictures + "/studio_reference_window.png"));
  reference->OnCancel();
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
