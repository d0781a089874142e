// The size choice of save by size, headless: which boxes show which sizes, the pages
// of a long size list, and a choice kept over the pages until OK.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Controls.h"
#include "studio/SaveSizeDlg.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

// Drives the size dialog through its members and handlers, with no user and no modal loop. Make
// fills three vectors that share one index before Create shows them, and box k then shows entry
// m_first + k. Scroll calls the scroll handler directly, so a test can tick a box, move the list
// and read the boxes back. OnOK comes last, after which m_checked holds the choice over the whole
// list.
class SaveSizeDlgTest : public StudioWindowTest {
 protected:
  // A dialog over n sizes "S1", "S2", ..., made without a modal loop.
  void Make(CSaveSizeDlg& dlg, int n) {
    for (int i = 0; i < n; ++i) {
      dlg.m_names.push_back(CString(("S" + std::to_string(i + 1)).c_str()));
      dlg.m_checked.push_back(0);
      dlg.m_enabled.push_back(1);
    }
  }
  static std::string BoxText(CSaveSizeDlg& dlg, int k) {
    CString text;
    dlg.GetDlgItem(CSaveSizeDlg::kBoxIds[k])->GetWindowText(text);
    return static_cast<const char*>(text);
  }
  static void Scroll(CSaveSizeDlg& dlg, UINT code, int position = 0) {
    dlg.OnVScroll(code, static_cast<UINT>(position), nullptr);
  }
};

TEST_F(SaveSizeDlgTest, FourSizesFillTheFirstBoxesAndLeaveTheRestEmptyAndDisabled) {
  CSaveSizeDlg dlg;
  Make(dlg, 4);
  dlg.m_checked[1] = 1;
  dlg.m_enabled[3] = 0;  // a size without content
  ASSERT_TRUE(dlg.Create(CSaveSizeDlg::IDD));
  for (int k = 0; k < CSaveSizeDlg::kBoxes; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(BoxText(dlg, k), k < 4 ? "S" + std::to_string(k + 1) : "");
    EXPECT_EQ(dlg.IsDlgButtonChecked(static_cast<int>(CSaveSizeDlg::kBoxIds[k])), k == 1 ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(dlg.GetDlgItem(CSaveSizeDlg::kBoxIds[k])->IsWindowEnabled() != FALSE, k < 3);
  }
  // Both start at -1 so that a message which wrote nothing could not pass for the range 0 to 0.
  int lo = -1, hi = -1;
  dlg.GetDlgItem(CSaveSizeDlg::kScrollBar)
      ->SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  dlg.DestroyWindow();
}

TEST(SaveSizeScroll, TheListMovesByLineAndPageWithinItsRange) {
  struct Row {
    int first;
    UINT code;
    int position;
    int expected;
  };
  // 23 sizes: the largest first entry is 13.
  const Row rows[] = {
      {10, SB_PAGEDOWN, 0, 13}, {0, SB_PAGEDOWN, 0, 5}, {3, SB_PAGEUP, 0, 0}, {0, SB_LINEUP, 0, 0},
      {12, SB_LINEDOWN, 0, 13}, {13, SB_LINEDOWN, 0, 13}, {7, SB_TOP, 0, 0}, {2, SB_BOTTOM, 0, 13},
      {0, SB_THUMBTRACK, 9, 9}, {0, SB_THUMBPOSITION, 40, 13}, {5, SB_ENDSCROLL, 0, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.first << " code " << row.code);
    // The last argument is the largest first entry, 23 sizes less 10 boxes. A page moves by 5, so
    // 10 goes to 15 and is cut to 13, and a thumb at 40 is cut to 13 too.
    EXPECT_EQ(CSaveSizeDlg::ScrolledFirst(row.first, row.code, row.position, 13), row.expected);
  }
}

TEST_F(SaveSizeDlgTest, AChoiceOnTheFirstPageSurvivesScrollingAndReachesTheCaller) {
  CSaveSizeDlg dlg;
  Make(dlg, 23);
  ASSERT_TRUE(dlg.Create(CSaveSizeDlg::IDD));
  dlg.CheckDlgButton(static_cast<int>(CSaveSizeDlg::kBoxIds[2]), BST_CHECKED);
  Scroll(dlg, SB_PAGEDOWN);
  Scroll(dlg, SB_PAGEDOWN);
  Scroll(dlg, SB_PAGEDOWN);
  EXPECT_EQ(dlg.m_first, 13);
  // Three pages go 0, 5, 10 and then 13 instead of 15, so box 9 shows entry 13 + 9 = 22, which is
  // "S23".
  EXPECT_EQ(BoxText(dlg, 9), "S23");
  dlg.CheckDlgButton(static_cast<int>(CSaveSizeDlg::kBoxIds[9]), BST_CHECKED);
  Scroll(dlg, SB_TOP);
  EXPECT_EQ(BoxText(dlg, 2), "S3");
  EXPECT_EQ(dlg.IsDlgButtonChecked(static_cast<int>(CSaveSizeDlg::kBoxIds[2])), BST_CHECKED);
  // The first page is showing now, so the tick on entry 22 must have been stored when the list
  // scrolled away from it.
  dlg.OnOK();
  for (int i = 0; i < 23; ++i) EXPECT_EQ(dlg.m_checked[static_cast<size_t>(i)], i == 2 || i == 22 ? 1 : 0) << i;
}

}  // namespace
