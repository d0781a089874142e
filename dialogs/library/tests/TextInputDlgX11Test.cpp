// The text dialog as a real window under a private Xvfb in its input and replace
// modes, leaving the pictures under the build folder (dialogs/pictures/<name>.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TextTable.h"
#include "dialogs/library/TextInputDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

// Runs one modeless dialog per mode against a private X server and saves what it shows; the
// pictures are for looking at, as only the writing of each file is checked. A missing Xvfb or a
// build without the X11 display skips the test. Both exits come before the text source and
// resource folder are set, so a skip leaves neither behind.
TEST(TextInputDlgX11Test, TheDialogOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  uitest::Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  if (!uitest::UseX11Display(server)) GTEST_SKIP() << "built without the X11 display";
  g_textTable.Reload();
  AfxSetTextSource(&libtest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  std::filesystem::create_directories(dir);
  for (int mode : {CTextInputDlg::kModeInput, CTextInputDlg::kModeReplace}) {
    CTextInputDlg d;
    d.m_mode = mode;
    ASSERT_TRUE(d.Create(CTextInputDlg::IDD));
    d.SetDlgItemText(2307, mode == CTextInputDlg::kModeInput ? "FRONT - cut 2" : "Front");
    d.ShowWindow(SW_SHOW);
    // The window is drawn by messages, so they are pumped before the picture is taken.
    uitest::PumpFor(400);
    const std::string name = mode == CTextInputDlg::kModeInput ? "text_input" : "text_replace";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, (dir + "/" + name + ".png").c_str()));
    d.DestroyWindow();
  }
  // Both settings outlive the dialogs and are cleared for the tests that follow.
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
