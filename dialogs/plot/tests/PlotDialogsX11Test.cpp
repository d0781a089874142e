// The plot file name dialog as a real window under a private Xvfb, with a name typed,
// leaving its picture under the build folder (dialogs/pictures/plot_file_name.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/plot/PlotFileNameDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"

TEST(PlotDialogsX11Test, ThePlotFileNameDialogOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  uitest::X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&tooltest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  CPlotFileNameDlg dialog;
  ASSERT_TRUE(dialog.Create(CPlotFileNameDlg::IDD));
  dialog.ShowWindow(SW_SHOW);
  uitest::PumpFor(300);
  ::SetWindowText(::GetDlgItem(dialog.m_hWnd, CPlotFileNameDlg::kName), "Coat_front");
  uitest::PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dialog.m_hWnd, uitest::Shot("plot_file_name").c_str()));
  dialog.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
