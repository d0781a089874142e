// The plot file name dialog as a real window under a private Xvfb, with a name typed,
// leaving its picture under the build folder (dialogs/pictures/plot_file_name.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/plot/PlotFileNameDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

TEST(PlotDialogsX11Test, ThePlotFileNameDialogOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  uitest::Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  if (!uitest::UseX11Display(server)) GTEST_SKIP() << "built without the X11 display";
  g_textTable.Reload();
  AfxSetTextSource(&tooltest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  std::filesystem::create_directories(dir);
  CPlotFileNameDlg dialog;
  ASSERT_TRUE(dialog.Create(CPlotFileNameDlg::IDD));
  dialog.ShowWindow(SW_SHOW);
  uitest::PumpFor(300);
  ::SetWindowText(::GetDlgItem(dialog.m_hWnd, CPlotFileNameDlg::kName), "Coat_front");
  uitest::PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dialog.m_hWnd, (dir + "/plot_file_name.png").c_str()));
  dialog.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
