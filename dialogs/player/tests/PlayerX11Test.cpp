// The step player replaying a sample pattern, and the piece information table, size
// selection and order dialogs, as windows under a private Xvfb, each leaving its
// picture under the build folder (dialogs/pictures/<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "dialogs/player/PieceInfoDlg.h"
#include "dialogs/player/StepPlayerDlg.h"
#include "dialogs/tool/OrderDlg.h"
#include "dialogs/tool/SizeSelectDlg.h"
#include "formula/PatternModel.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "studio/StyleFile.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

std::string Shot(const std::string& name) {
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  std::filesystem::create_directories(dir);
  return dir + "/" + name + ".png";
}

void Picture(CDialog& d, const char* name) {
  d.ShowWindow(SW_SHOW);
  PumpFor(400);
  EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot(name).c_str()));
}

}  // namespace

TEST(PlayerX11Test, ThePlayerAndTheOtherDialogsOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  if (!UseX11Display(server)) GTEST_SKIP() << "built without the X11 display";
  g_textTable.Reload();
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);
  g_commandTable.Load();

  // A sample pattern with its history, replayed half way and to the end.
  std::string sample;
  for (const auto& e : std::filesystem::directory_iterator(std::string(VK_TEST_PROGRAM_DIR) + "/Data")) {
    if (e.path().extension() == ".pac") {
      sample = e.path().string();
      break;
    }
  }
  ASSERT_FALSE(sample.empty()) << "no sample pattern in the program folder";
  {
    CStepPlayerDlg player;
    ASSERT_TRUE(player.Create(CStepPlayerDlg::IDD));
    ASSERT_TRUE(player.OpenPattern(sample.c_str()));
    // The built samples may carry no history: the player then shows the copy as
    // loaded and refuses to step.
    if (player.StepCount() > 1) {
      player.GoTo(player.StepCount() / 2);
      Picture(player, "player_half");
      player.RunCommand(CStepPlayerDlg::kForwardToEnd);
    }
    Picture(player, "player_end");
    player.DestroyWindow();
  }

  CStyleFile style;
  ASSERT_EQ(style.Load(g_designController, sample.c_str()), 1);
  g_designController.AttachPatternData(&style);
  {
    CPieceInfoDlg info;
    ASSERT_TRUE(info.Create(CPieceInfoDlg::IDD));
    Picture(info, "piece_info");
    info.DestroyWindow();
  }
  {
    CSizeSelectDlg sizes;
    sizes.m_mode = 2;
    sizes.m_pattern = &style;
    ASSERT_TRUE(sizes.Create(CSizeSelectDlg::IDD));
    Picture(sizes, "size_select");
    sizes.DestroyWindow();
  }
  {
    COrderDlg order;
    for (const char* n : {"Front", "Back", "Sleeve", "Collar"}) order.m_names.Add(n);
    ASSERT_TRUE(order.Create(COrderDlg::IDD));
    order.SetDlgItemText(COrderDlg::kNumberIds[0], "3");
    Picture(order, "order");
    order.DestroyWindow();
  }
  g_designController.AttachPatternData(nullptr);
  g_commandTable.Free();
  AfxSetResourceFolder(nullptr);
}
