// The settings sheets opened from the studio's menus on a private Xvfb with the mouse,
// as a person would: the pattern design options from its module's menu and the
// grading options from the grading module's, each pictured on the screen
// (pictures/studio_*_options.png) and confirmed; OK writes the module's words.
#include <gtest/gtest.h>

#include <string>

#include "base/SysAttr.h"
#include "dialogs/settings/OptionSheet.h"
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
  int tabs = 0;
};

// The sheet pictured, its first switch turned on, then OK.
void TakeAndConfirm(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  if (auto* sheet = dynamic_cast<COptionSheet*>(CWnd::FromHandlePermanent(dlg))) {
    shot->tabs = sheet->GetTabControl()->GetItemCount();
    if (CPropertyPage* page = sheet->GetPage(0); page != nullptr && page->m_hWnd != nullptr)
      page->CheckDlgButton(COptionShow::kFirstSwitch, BST_CHECKED);
  }
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class SettingsSheetsX11Test : public ViewCommandsX11 {
 protected:
  Shot FromItsMenu(UINT command, const std::string& picture) {
    Shot shot{m_server, m_pictures + "/" + picture};
    SetModalDialogHook(&TakeAndConfirm, &shot);
    const int menu = MenuOf(command);
    EXPECT_GE(menu, 0) << "no menu holds " << command;
    if (menu >= 0) EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    uitest::PumpFor(500);
    SetModalDialogHook(nullptr, nullptr);
    return shot;
  }
  void End() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }
};

TEST_F(SettingsSheetsX11Test, OptionSheetsFromThePatternAndGradingMenus) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  g_sysAttr.m_words[25] = 0;
  g_sysAttr.m_words[525] = 0;
  const Shot pattern = FromItsMenu(12604, "studio_pattern_options.png");
  EXPECT_EQ(pattern.opened, 1);
  EXPECT_TRUE(pattern.written);
  EXPECT_EQ(pattern.tabs, 3);
  EXPECT_EQ(g_sysAttr.m_words[25], 1);
  EXPECT_EQ(g_sysAttr.m_words[525], 0);

  Frame()->SendMessage(WM_COMMAND, 16087, 0);  // to the grading module
  uitest::PumpFor(1000);
  const Shot grading = FromItsMenu(14401, "studio_grading_options.png");
  EXPECT_EQ(grading.opened, 1);
  EXPECT_TRUE(grading.written);
  EXPECT_EQ(grading.tabs, 2);
  EXPECT_EQ(g_sysAttr.m_words[525], 1);
  End();
}

}  // namespace
