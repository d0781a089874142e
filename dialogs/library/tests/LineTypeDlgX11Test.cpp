// The line type dialogs as real windows under a private Xvfb, leaving their pictures
// under the build folder (dialogs/pictures/<name>.png): the change dialog listing the
// built-in kinds, two system styles and a user line type with the user type chosen,
// and the registration dialog showing a zigzag line type built for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TextTable.h"
#include "dialogs/library/LineTypeDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "draw/LineStyleSet.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

std::string Shot(const std::string& name) {
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  std::filesystem::create_directories(dir);
  return dir + "/" + name + ".png";
}

}  // namespace

TEST(LineTypeDlgX11Test, TheDialogsOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  if (!UseX11Display(server)) GTEST_SKIP() << "built without the X11 display";
  g_textTable.Reload();
  AfxSetTextSource(&libtest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const std::string line = g_folders.Path(CDataFolders::kLine);
  std::filesystem::remove_all(line + "/SysDef");
  std::filesystem::remove_all(line + "/UserDef");
  ASSERT_TRUE(folder.Write("Line/SysDef/Zigzag.ldf", libtest::LineStyleFile(0.2f)));
  ASSERT_TRUE(folder.Write("Line/SysDef/Fine.ldf", libtest::LineStyleFile(0.1f)));
  ASSERT_TRUE(folder.Write("Line/UserDef/Wave.lin", libtest::ZigLineTypeFile(1.0f)));
  g_lineStyles.LoadSystemLineStyles();

  CLineTypeChangeDlg change;
  ASSERT_TRUE(change.Create(CLineTypeChangeDlg::IDD));
  change.ShowWindow(SW_SHOW);
  PumpFor(300);
  ClickAt(change.GetList().m_hWnd, 40, CLineTypeListCtrl::kRowHeight * 6 + 5);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(change.m_hWnd, Shot("line_type_change").c_str()));
  change.DestroyWindow();

  CLineTypeRegisterDlg reg;
  ASSERT_TRUE(reg.Create(CLineTypeRegisterDlg::IDD));
  CLineTypeItem zig;
  ASSERT_EQ(zig.ReadBytes(libtest::Bytes(line + "/UserDef/Wave.lin"), nullptr), 0);
  reg.GetPreview().m_lineType.SetMotif({zig.GetPrimitive(0)}, FPoint{0, 0}, FPoint{1, 0});
  reg.SetDlgItemText(CLineTypeRegisterDlg::kName, "Zigzag hem");
  reg.ShowWindow(SW_SHOW);
  PumpFor(300);
  reg.GetPreview().Invalidate();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(reg.m_hWnd, Shot("line_type_register").c_str()));
  reg.DestroyWindow();
  g_lineStyles.Unload();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
