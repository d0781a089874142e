// The line-type library dialog: pages of twelve (exactly twelve files are one page),
// the choice kept while paging and returned by OK, the record's layout after OK and
// Cancel (golden bytes), the user library's line types, a tree click on one file, and
// a picture of the dialog with its previews.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "base/Folders.h"
#include "dialogs/library/LineTypeLibDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/LineStyleSet.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

namespace R = LineTypeLibRecord;

class LineTypeLibDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    g_lineStyles.LoadSystemLineStyles();  // as at start-up: own dash patterns draw through it
    line = g_folders.Path(CDataFolders::kLine);
  }
  void TearDown() override { g_lineStyles.Unload(); }
  // n system line styles L00.ldf, L01.ldf, ... (and none beyond them).
  void MakeStyles(int n) {
    for (int i = 0; i < 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Line/SysDef/L%02d.ldf", i);
      if (i < n) ASSERT_TRUE(folder.Write(name, libtest::LineStyleFile(0.15f + 0.05f * static_cast<float>(i % 6))));
      else std::remove((folder / name).c_str());
    }
  }
  int Run(int button, const std::function<void(CLineTypeLibDlg&)>& step, int32_t mode = CLineTypeLibDlg::kModeCommand) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      step(*static_cast<CLineTypeLibDlg*>(CWnd::FromHandlePermanent(dlg)));
      if (button) uitest::Click(GetDlgItem(dlg, button));
    });
    CLineTypeLibDlg d;
    d.m_mode = mode;
    int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  static void Scroll(CLineTypeLibDlg& d, UINT code) {
    d.SendMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(d.GetDlgItem(CLineTypeLibDlg::kScroll)->m_hWnd));
  }
  // The record as the file holds it: the size as a float, then the 260 bytes.
  static std::vector<uint8_t> Golden(int16_t library, int16_t result, const std::string& path) {
    std::vector<uint8_t> g(4 + R::kSize, 0);
    const float size = 260.0f;
    std::memcpy(g.data(), &size, 4);
    std::memcpy(g.data() + 4 + R::kLibrary, &library, 2);
    std::memcpy(g.data() + 4 + R::kResult, &result, 2);
    std::memcpy(g.data() + 4 + R::kPath, path.data(), path.size());
    return g;
  }
  static int LitPixels(HWND pane) {
    int w = 0, h = 0;
    std::vector<DWORD> px = GetWindowPixels(pane, &w, &h);
    int lit = 0;
    for (int y = 12; y < h - 12; ++y)
      for (int x = 12; x < w - 12; ++x) lit += px[static_cast<size_t>(y * w + x)] != 0 ? 1 : 0;
    return lit;
  }
  std::string line;
};

TEST_F(LineTypeLibDlgTest, PagesHoldTwelveAndTheLastPageIsNeverEmpty) {
  struct Row {
    const char* name;
    int files, lastPage;
  };
  const Row rows[] = {{"none", 0, 0}, {"one", 1, 0}, {"exactly twelve", 12, 0}, {"thirteen", 13, 1},
                      {"twenty-five", 25, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MakeStyles(r.files);
    std::remove(ToolRecordPath("11108").c_str());
    Run(IDCANCEL, [&](CLineTypeLibDlg& d) {
      EXPECT_EQ(d.GetLastPage(), r.lastPage);
      for (int i = 0; i < 4; ++i) Scroll(d, SB_LINERIGHT);
      EXPECT_EQ(d.GetPage(), r.lastPage);  // not past the last page
      EXPECT_EQ(d.GetPane(0).GetPath().IsEmpty(), r.files == 0);
      // Empty slots of the last page have no caption and take no click.
      const int shown = r.files - 12 * r.lastPage;
      if (shown < CLineTypeLibDlg::kPanes) {
        CString caption;
        d.GetDlgItemText(CLineTypeLibDlg::kFirstCaption + CLineTypeLibDlg::kPanes - 1, caption);
        EXPECT_TRUE(caption.IsEmpty());
        const std::string before = d.GetChosenPath();
        uitest::Click(d.GetPane(CLineTypeLibDlg::kPanes - 1).m_hWnd);
        EXPECT_EQ(d.GetChosenPath(), before);
      }
      Scroll(d, SB_PAGELEFT);
      EXPECT_EQ(d.GetPage(), std::max(0, r.lastPage - 1));
    });
  }
}

TEST_F(LineTypeLibDlgTest, TheChoiceStaysWhilePagingAndOkReturnsIt) {
  MakeStyles(15);
  const std::string fourth = line + "/SysDef/L03.ldf";
  Run(IDOK, [&](CLineTypeLibDlg& d) {
    EXPECT_EQ(d.GetChosenPath(), line + "/SysDef/L00.ldf");  // nothing stored: the first file
    uitest::Click(d.GetPane(3).m_hWnd);
    EXPECT_EQ(d.GetChosenPath(), fourth);
    for (int i = 0; i < CLineTypeLibDlg::kPanes; ++i) EXPECT_EQ(d.GetPane(i).IsSelected(), i == 3 ? 1 : 0) << i;
    Scroll(d, SB_LINERIGHT);
    EXPECT_EQ(d.GetPage(), 1);
    EXPECT_EQ(d.GetChosenPath(), fourth);
    for (int i = 0; i < CLineTypeLibDlg::kPanes; ++i) EXPECT_EQ(d.GetPane(i).IsSelected(), 0) << i;
    Scroll(d, SB_LINELEFT);
    EXPECT_EQ(d.GetPane(3).IsSelected(), 1);
    Scroll(d, SB_LINERIGHT);
  });
  EXPECT_EQ(Bytes(ToolRecordPath("11108")), Golden(0, 7, fourth));
  // The next opening starts on page 0 with the stored choice framed and selected in the tree.
  Run(IDCANCEL, [&](CLineTypeLibDlg& d) {
    EXPECT_EQ(d.GetPage(), 0);
    EXPECT_EQ(d.GetChosenPath(), fourth);
    EXPECT_EQ(d.GetPane(3).IsSelected(), 1);
    CString selected;
    d.GetTree().GetItemPath(d.GetTree().GetSelectedItem(), selected);
    EXPECT_EQ(std::string(selected.GetString()), fourth);
  });
  // Cancel keeps the record and writes 8.
  EXPECT_EQ(Bytes(ToolRecordPath("11108")), Golden(0, 8, fourth));
}

TEST_F(LineTypeLibDlgTest, OnlyTheCommandsModeKeepsTheRecord) {
  MakeStyles(2);
  std::remove(ToolRecordPath("11108").c_str());
  EXPECT_EQ(Run(IDOK, [](CLineTypeLibDlg&) {}, 1), IDOK);
  EXPECT_TRUE(Bytes(ToolRecordPath("11108")).empty());
  std::ofstream(ToolRecordPath("11108"), std::ios::binary) << "\x01\x02";  // too short: the zero record
  EXPECT_EQ(Run(IDCANCEL, [](CLineTypeLibDlg& d) { EXPECT_TRUE(d.IsDlgButtonChecked(CLineTypeLibDlg::kSystem)); }),
            IDCANCEL);
  EXPECT_EQ(Bytes(ToolRecordPath("11108")), Golden(0, 8, ""));
}

TEST_F(LineTypeLibDlgTest, TheUserLibraryListsLineTypesAndATreeClickShowsOneFile) {
  MakeStyles(3);
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(folder.Write("Line/UserDef/U" + std::to_string(i) + ".lin", libtest::ZigLineTypeFile(1.0f + i)));
  ASSERT_TRUE(folder.Write("Line/UserDef/Broken.lin", "not a line type"));
  const std::string second = line + "/UserDef/U1.lin";
  Run(IDOK, [&](CLineTypeLibDlg& d) {
    uitest::Click(d.GetDlgItem(CLineTypeLibDlg::kUser)->m_hWnd);
    EXPECT_EQ(d.GetPane(0).GetKind(), CLibraryPreviewPane::kUserLineType);
    EXPECT_EQ(d.GetChosenPath(), line + "/UserDef/Broken.lin");  // the first in name order
    uitest::PumpDialogs();
    EXPECT_EQ(LitPixels(d.GetPane(0).m_hWnd), 0);  // a file that cannot be read: an empty pane
    for (int i = 1; i < 6; ++i) EXPECT_GT(LitPixels(d.GetPane(i).m_hWnd), 0) << i;
    HTREEITEM item = libtest::TreeFile(d.GetTree(), "U1.lin");
    ASSERT_NE(item, nullptr);
    libtest::ClickTreeLabel(d.GetTree(), item);
    EXPECT_EQ(d.GetChosenPath(), second);
    EXPECT_EQ(std::string(d.GetPane(0).GetPath().GetString()), second);
    EXPECT_EQ(d.GetPane(0).IsSelected(), 1);
    for (int i = 1; i < CLineTypeLibDlg::kPanes; ++i) EXPECT_TRUE(d.GetPane(i).GetPath().IsEmpty()) << i;
    EXPECT_EQ(d.GetLastPage(), 0);
  });
  EXPECT_EQ(Bytes(ToolRecordPath("11108")), Golden(1, 7, second));
  // Back to the system library: its first file, the user choice not carried over.
  Run(IDCANCEL, [&](CLineTypeLibDlg& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(CLineTypeLibDlg::kUser));
    uitest::Click(d.GetDlgItem(CLineTypeLibDlg::kSystem)->m_hWnd);
    EXPECT_EQ(d.GetChosenPath(), line + "/SysDef/L00.ldf");
  });
}

TEST_F(LineTypeLibDlgTest, TheDialogShowsItsLineStylesInThePanes) {
  MakeStyles(10);
  Run(IDCANCEL, [&](CLineTypeLibDlg& d) {
    uitest::Click(d.GetPane(4).m_hWnd);
    uitest::PumpDialogs();
    for (int i = 0; i < CLineTypeLibDlg::kPanes; ++i) {
      SCOPED_TRACE(i);
      // A pane that draws nothing for a file is a fault.
      if (i < 10) EXPECT_GT(LitPixels(d.GetPane(i).m_hWnd), 0);
      else EXPECT_EQ(LitPixels(d.GetPane(i).m_hWnd), 0);
    }
    CString caption;
    d.GetDlgItemText(CLineTypeLibDlg::kFirstCaption + 9, caption);
    EXPECT_EQ(caption, CString("L09"));
    std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_line_type_dialog.png";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, png.c_str()));
  });
}

}  // namespace
