// The curve library, the line type and the text dialogs as real windows under one
// private Xvfb (one X display per process), leaving their pictures under the build
// folder (dialogs/pictures/<name>.png): thirteen curve families on the library's page
// 0 with the third chosen; the line type change dialog listing the built-in kinds,
// two system styles and a user line type, the user type chosen; the registration
// dialog showing a zigzag line type; the text dialog in its input and replace modes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/ByteSpan.h"
#include "base/Folders.h"
#include "base/TextTable.h"
#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/LineTypeDlg.h"
#include "dialogs/library/TextInputDlg.h"
#include "dialogs/library/TextTableDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "draw/LineStyleSet.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/CurveFamilies.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// Families of two to four curves, deeper or flatter, one file each.
std::string Family(int i) {
  CCurveFamily f;
  f.count = static_cast<int16_t>(2 + i % 3);
  f.points = 4;
  f.end = {10, 0};
  f.reference = {5, 1};
  for (int k = 0; k < f.count; ++k) {
    const float d = (1.0f + static_cast<float>(k)) * (0.6f + 0.2f * static_cast<float>(i % 4));
    f.curves.push_back({{0, 0}, {3, d}, {7, d * 0.8f}, {10, 0}, {0, 0}});
  }
  return CurveFileBytes(f, kCurveFileCrv);
}

}  // namespace

TEST(LibraryToolDialogsX11Test, TheDialogsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&libtest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  {  // the curve library
    const char* names[] = {"Armhole", "Neck", "Collar", "Hip", "Sleeve", "Lapel", "Pocket",
                           "Waist", "Hem", "Yoke", "Cuff", "Back", "Front"};
    for (int i = 0; i < 13; ++i) ASSERT_TRUE(folder.Write(std::string("Curve/") + names[i] + ".crv", Family(i)));
    CCurveLibraryDlg d;
    d.m_command = 10603;
    ASSERT_TRUE(d.Create(CCurveLibraryDlg::IDD));
    d.ShowWindow(SW_SHOW);
    PumpFor(300);
    ClickAt(d.GetCell(2).m_hWnd, 10, 10);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot("curve_library").c_str()));
    d.DestroyWindow();
  }
  {  // the line type dialogs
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
    CRect row;
    ASSERT_TRUE(change.GetList().GetItemRect(4, &row, LVIR_BOUNDS));
    ClickAt(change.GetList().m_hWnd, 40, row.CenterPoint().y);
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
  }
  {  // the text dialog
    for (int mode : {CTextInputDlg::kModeInput, CTextInputDlg::kModeReplace}) {
      CTextInputDlg d;
      d.m_mode = mode;
      ASSERT_TRUE(d.Create(CTextInputDlg::IDD));
      d.SetDlgItemText(2307, mode == CTextInputDlg::kModeInput ? "FRONT - cut 2" : "Front");
      d.ShowWindow(SW_SHOW);
      PumpFor(400);
      const std::string name = mode == CTextInputDlg::kModeInput ? "text_input" : "text_replace";
      EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot(name).c_str()));
      d.DestroyWindow();
  }
  }
  {  // the text table: rows to edit, none of them shown selected
    std::string table(TextTableFile::kSize, '\0');
    const char* rows[2] = {"SIZE &", "STYLE"};
    for (int i = 0; i < 2; ++i) {
      std::memcpy(&table[TextTableFile::kText + i * TextTableFile::kRowRoom], rows[i], std::strlen(rows[i]));
      const float height = 1.5f;
      std::memcpy(&table[TextTableFile::kHeight + i * 4], &height, 4);
      table[TextTableFile::kInUse + i] = 1;
    }
    ASSERT_TRUE(folder.Write("Text/Label.wzf", table));
    CTextTableDlg d;
    ASSERT_TRUE(d.Create(CTextTableDlg::IDD));
    d.ShowWindow(SW_SHOW);
    PumpFor(400);
    EXPECT_EQ(d.GetList().GetItemCount(), 16);
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot("text_table").c_str()));
    d.DestroyWindow();
  }
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
