// The symbol library dialog: pages of eight panes (exactly eight files are one page),
// the chosen symbol kept while paging, the record OK and Cancel write (golden bytes
// from its layout), the options in mode 2, a user symbol sized by its height, and a
// picture of the dialog with its previews.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "dialogs/library/SymbolLibDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"

using libtest::Bytes;
using libtest::StrokeSymbolFile;
using uitest::DialogScript;

namespace {

namespace R = SymbolLibRecord;

class SymbolLibDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    sysDef = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/SysDef";
  }
  void TearDown() override { g_unitSetting.SetUnit(m_unit); }
  void MakeSymbols(int n) {
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Symbol/SysDef/S%02d.sdf", i);
      ASSERT_TRUE(folder.Write(name, StrokeSymbolFile(0.6f + 0.1f * static_cast<float>(i % 8), 2 + i % 3)));
    }
  }
  int Run(int mode, int button, const std::function<void(CSymbolLibDlg&)>& step) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      step(*static_cast<CSymbolLibDlg*>(CWnd::FromHandlePermanent(dlg)));
      if (button) uitest::Click(GetDlgItem(dlg, button));
    });
    CSymbolLibDlg d;
    d.m_mode = mode;
    int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  static void Scroll(CSymbolLibDlg& d, UINT code) {
    d.SendMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(d.GetDlgItem(CSymbolLibDlg::kScroll)->m_hWnd));
  }
  std::string sysDef;
  int16_t m_unit = kUnitCM;
};

TEST_F(SymbolLibDlgTest, PagesHoldEightAndTheLastPageIsNeverEmpty) {
  struct Row {
    const char* name;
    int files, lastPage;
  };
  const Row rows[] = {{"none", 0, 0}, {"one", 1, 0}, {"exactly eight", 8, 0}, {"nine", 9, 1}, {"thirteen", 13, 1},
                      {"sixteen", 16, 1}};
  int made = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MakeSymbols(r.files);
    made = std::max(made, r.files);
    for (int i = r.files; i < made; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/S%02d.sdf", i);
      std::remove((sysDef + name).c_str());
    }
    std::remove(ToolRecordPath("11109").c_str());
    Run(1, IDCANCEL, [&](CSymbolLibDlg& d) {
      EXPECT_EQ(d.GetLastPage(), r.lastPage);
      Scroll(d, SB_LINERIGHT);
      Scroll(d, SB_LINERIGHT);
      EXPECT_EQ(d.GetPage(), r.lastPage);
      // The last page shows a file in its first pane.
      EXPECT_EQ(d.GetPane(0).GetPath().IsEmpty(), r.files == 0);
    });
  }
}

TEST_F(SymbolLibDlgTest, TheChosenSymbolStaysChosenWhilePaging) {
  MakeSymbols(13);
  const std::string third = sysDef + "/S03.sdf";
  Run(1, IDOK, [&](CSymbolLibDlg& d) {
    uitest::Click(d.GetPane(3).m_hWnd);
    EXPECT_EQ(d.GetChosenPath(), third);
    EXPECT_EQ(d.GetPane(3).IsSelected(), 1);
    Scroll(d, SB_PAGERIGHT);
    EXPECT_EQ(d.GetPage(), 1);
    // Caught: the first pane of the new page taking the choice.
    EXPECT_EQ(d.GetChosenPath(), third);
    for (int i = 0; i < CSymbolLibDlg::kPanes; ++i) EXPECT_EQ(d.GetPane(i).IsSelected(), 0) << i;
    EXPECT_EQ(d.GetPane(5).GetPath(), CString(""));  // 13 files: the second page holds five
    Scroll(d, SB_LINELEFT);
    EXPECT_EQ(d.GetPane(3).IsSelected(), 1);
  });
  std::vector<uint8_t> record = Bytes(ToolRecordPath("11109"));
  ASSERT_EQ(record.size(), 4u + R::kSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4 + R::kPath)), third);
  // The next opening shows the chosen symbol's page again.
  Run(1, IDCANCEL, [&](CSymbolLibDlg& d) {
    EXPECT_EQ(d.GetPage(), 0);
    EXPECT_EQ(d.GetPane(3).IsSelected(), 1);
  });
}

TEST_F(SymbolLibDlgTest, OkAndCancelWriteTheRecordOfItsLayout) {
  MakeSymbols(3);
  struct Row {
    const char* name;
    int mode;
    int button;
    const char* file;
    int16_t result;
  };
  const Row rows[] = {{"input mark, OK", 1, IDOK, "11109", 7}, {"symbol choice, Cancel", 2, IDCANCEL, "11107", 8}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Run(r.mode, r.button, [](CSymbolLibDlg&) {});
    // Golden: the size as a float; library, placement and list kind 0; sizes 1.0;
    // no marks; the first symbol of the folder chosen; the result word.
    std::vector<uint8_t> golden(4 + R::kSize, 0);
    const float size = 458.0f, one = 1.0f;
    std::memcpy(golden.data(), &size, 4);
    for (int i = 0; i < R::kRows; ++i) std::memcpy(golden.data() + 4 + R::kSizes + 4 * i, &one, 4);
    const std::string first = r.button == IDOK ? sysDef + "/S00.sdf" : "";
    std::memcpy(golden.data() + 4 + R::kPath, first.data(), first.size());
    golden[4 + R::kResult] = static_cast<uint8_t>(r.result);
    EXPECT_EQ(Bytes(ToolRecordPath(r.file)), golden);
  }
}

TEST_F(SymbolLibDlgTest, OptionsFollowThePlacementAndStayOffInModeTwo) {
  MakeSymbols(2);
  Run(1, IDOK, [](CSymbolLibDlg& d) {
    EXPECT_EQ(d.GetList().GetItemCount(), R::kRows);
    EXPECT_FALSE(d.GetDlgItem(CSymbolLibDlg::kList1)->IsWindowEnabled());  // placement 0: no list kind
    uitest::Click(d.GetDlgItem(1035)->m_hWnd);
    EXPECT_TRUE(d.GetDlgItem(CSymbolLibDlg::kList1)->IsWindowEnabled());
    uitest::Click(d.GetDlgItem(CSymbolLibDlg::kList1)->m_hWnd);
    EXPECT_EQ(d.GetList().GetItemCount(), 1);  // count and size in one row
    // The rows are cells to edit, not a choice: none shows selected.
    EXPECT_FALSE(d.GetList().GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
  });
  std::vector<uint8_t> record = Bytes(ToolRecordPath("11109"));
  ASSERT_EQ(record.size(), 4u + R::kSize);
  EXPECT_EQ(record[4 + R::kPlacement], 1);
  EXPECT_EQ(record[4 + R::kListKind], 1);
  Run(2, IDOK, [](CSymbolLibDlg& d) {
    for (int id : {1034, 1035, 1036, 1037, 1038}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    Scroll(d, SB_LINERIGHT);
    uitest::Click(d.GetDlgItem(CSymbolLibDlg::kUser)->m_hWnd);
    for (int id : {1034, 1035, 1036, 1037, 1038}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  });
}

TEST_F(SymbolLibDlgTest, TheDialogShowsItsSymbolsInThePanes) {
  MakeSymbols(11);
  Run(1, IDCANCEL, [&](CSymbolLibDlg& d) {
    uitest::Click(d.GetPane(2).m_hWnd);
    uitest::PumpDialogs();
    for (int i = 0; i < CSymbolLibDlg::kPanes; ++i) {
      SCOPED_TRACE(i);
      int w = 0, h = 0;
      std::vector<DWORD> px = GetWindowPixels(d.GetPane(i).m_hWnd, &w, &h);
      int lit = 0;
      for (int y = 12; y < h - 12; ++y)
        for (int x = 12; x < w - 12; ++x) lit += px[static_cast<size_t>(y * w + x)] != 0 ? 1 : 0;
      EXPECT_GT(lit, 0);  // a pane that draws nothing is a fault
      CString caption;
      d.GetDlgItemText(CSymbolLibDlg::kFirstCaption + i, caption);
      EXPECT_EQ(caption, CString(("S0" + std::to_string(i)).c_str()));
    }
    std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_symbol_dialog.png";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, png.c_str()));
  });
}

}  // namespace
