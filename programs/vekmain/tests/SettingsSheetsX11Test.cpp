// The settings sheets opened from the studio's menus on a private Xvfb with the mouse,
// as a person would: the pattern design options from its module's menu and the
// grading options from the grading module's, each pictured on the screen
// (pictures/studio_*_options.png) and confirmed; OK writes the module's words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "dialogs/settings/OptionSheet.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "shell/CustomizeSheet.h"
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
    if (menu >= 0) {
      EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    }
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

std::vector<UINT> BarCommands(CToolBar* bar) {
  std::vector<UINT> out;
  for (int i = 0; i < bar->GetCount(); ++i) out.push_back(bar->GetItemID(i));
  return out;
}

// The middle of a button, or a point in its left half (a drop there goes before it).
std::string ScreenAt(CToolBar* bar, int index, bool leftHalf = false) {
  CRect r;
  bar->GetItemRect(index, &r);
  return uitest::At(bar->m_hWnd, leftHalf ? r.left + r.Width() / 4 : r.CenterPoint().x, r.CenterPoint().y);
}

struct Drag {
  std::string server, pictures;
  CFrameToolBar* from = nullptr;
  CFrameToolBar* to = nullptr;
  UINT command = 0;
  bool dragged = false;
  int shots = 0;
};

// The tool-bar page pictured; a button of one bar dragged onto another with the
// mouse; each page pictured in turn; then OK, which writes the layout.
void DragAndConfirm(HWND dlg, void* context) {
  auto* drag = static_cast<Drag*>(context);
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
  uitest::PumpFor(600);
  if (uitest::WriteScreenPng(drag->server, drag->pictures + "/studio_customize_toolbars.png")) ++drag->shots;
  drag->command = drag->from->GetItemID(0);
  uitest::RunTool(drag->server, "mousemove " + ScreenAt(drag->from, 0) + " mousedown 1");
  uitest::PumpFor(400);
  uitest::RunTool(drag->server, "mousemove " + ScreenAt(drag->to, 1));
  uitest::PumpFor(400);
  uitest::RunTool(drag->server, "mousemove " + ScreenAt(drag->to, 0, true));
  uitest::PumpFor(400);
  if (uitest::WriteScreenPng(drag->server, drag->pictures + "/studio_customize_dragging.png")) ++drag->shots;
  uitest::RunTool(drag->server, "mouseup 1");
  uitest::PumpFor(600);
  const std::vector<UINT> to = BarCommands(drag->to);
  drag->dragged = !to.empty() && to[0] == drag->command;
  if (uitest::WriteScreenPng(drag->server, drag->pictures + "/studio_customize_dropped.png")) ++drag->shots;
  static const char* const kPages[] = {"studio_customize_context.png", "studio_customize_dxf.png",
                                       "studio_customize_plt.png"};
  for (int i = 1; sheet != nullptr && i <= 3 && i < sheet->GetPageCount(); ++i) {
    sheet->SetActivePage(i);
    uitest::PumpFor(500);
    if (uitest::WriteScreenPng(drag->server, drag->pictures + "/" + kPages[i - 1])) ++drag->shots;
  }
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(SettingsSheetsX11Test, AButtonDraggedBetweenTwoBarsIsSavedAndRestored) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Frame()->OnIdleBars();
  uitest::PumpFor(500);
  std::vector<CFrameToolBar*> bars;
  for (CFrameToolBar* bar : Frame()->GetToolBarList())
    if (bar->GetMode() == kToolBarPattern && bar->IsWindowVisible()) bars.push_back(bar);
  ASSERT_GE(bars.size(), 2u);
  Drag drag{m_server, m_pictures, bars[0], bars[1]};
  const std::vector<UINT> fromBefore = BarCommands(bars[0]);
  SetModalDialogHook(&DragAndConfirm, &drag);
  const int menu = MenuOf(16093);
  ASSERT_GE(menu, 0);
  EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), 16093));
  uitest::PumpFor(500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_TRUE(drag.dragged);
  EXPECT_EQ(drag.shots, 6);
  std::vector<UINT> fromAfter(fromBefore.begin() + 1, fromBefore.end());
  EXPECT_EQ(BarCommands(bars[0]), fromAfter);
  const std::vector<UINT> toAfter = BarCommands(bars[1]);
  // The next start builds the bars from Main.ini as OK left them.
  std::vector<std::vector<UINT>> stored;
  for (CFrameToolBar* bar : Frame()->GetToolBarList())
    if (bar->GetMode() == kToolBarPattern || bar->GetMode() == kToolBarGrading) stored.push_back(BarCommands(bar));
  End();
  ASSERT_TRUE(StartStudio());
  std::vector<std::vector<UINT>> restored;
  for (CFrameToolBar* bar : Frame()->GetToolBarList())
    if (bar->GetMode() == kToolBarPattern || bar->GetMode() == kToolBarGrading) restored.push_back(BarCommands(bar));
  EXPECT_EQ(restored, stored);
  ASSERT_GE(restored.size(), 2u);
  EXPECT_EQ(restored[1], toAfter);
  EndStudio();
}

// The language dialog pictured, then Cancel.
void TakeAndCancel(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(SettingsSheetsX11Test, TheLanguageDialogFromItsMenu) {
  // On the main screen, whose settings menu holds the command.
  VK_STUDIO_XVFB(server);
  ASSERT_TRUE(StartStudio());
  uitest::PumpFor(1500);
  Shot shot{m_server, m_pictures + "/studio_language.png"};
  SetModalDialogHook(&TakeAndCancel, &shot);
  const int menu = MenuOf(16099);
  ASSERT_GE(menu, 0);
  EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), 16099));
  uitest::PumpFor(500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);
  EXPECT_TRUE(shot.written);
  End();
}

}  // namespace
