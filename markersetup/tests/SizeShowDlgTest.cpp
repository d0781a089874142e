// The size chooser of the matching: rows without a size, paging by nine, the two
// columns of flags, select all and clear all, and Cancel.
#include "markersetup/SizeShowDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markerviews/MarkerText.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

// The helpers fill a dialog before it opens and drive it while it is open. DoModal blocks, so each
// script is set up first and its step must end with OK or Cancel to let the call return.
class SizeShowDlgTest : public FabricDialogTest {
 protected:
  // Sizes named 1 to n, the odd ones shown.
  static void Sizes(CSizeShowDlg& dlg, int n) {
    for (int i = 1; i <= n; ++i) {
      dlg.m_names.push_back(CString(std::to_string(i).c_str()));
      // Size i sits at index i - 1. The first flag is the show column, the second the control
      // column, which starts all clear.
      dlg.m_flags.push_back({i % 2, 0});
    }
  }
  static std::vector<std::string> Labels(HWND h) {
    std::vector<std::string> out;
    // Relies on the row labels having consecutive control ids from `kFirstLabel` on.
    for (int r = 0; r < CSizeShowDlg::kRows; ++r) out.push_back(uitest::Text(h, CSizeShowDlg::kFirstLabel + r).GetString());
    return out;
  }
  static void Scroll(HWND h, UINT code) {
    // SendMessage returns only after the dialog has handled the scroll, so labels can be read
    // right away.
    SendMessage(h, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(GetDlgItem(h, CSizeShowDlg::kScrollBar)));
  }
};

TEST_F(SizeShowDlgTest, RowsWithoutASizeAreEmptiedAndDisabled) {
  CSizeShowDlg dlg;
  Sizes(dlg, 4);
  const std::string none = MarkerText(CSizeShowDlg::kTextNoSize).GetString();
  // An empty placeholder would let blank labels pass the comparison below.
  ASSERT_FALSE(none.empty());
  DialogScript script;
  script.Then([&](HWND h) {
    // Four sizes fit into the ten rows, so there is nothing to scroll.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CSizeShowDlg::kScrollBar)));
    const std::vector<std::string> labels = Labels(h);
    for (int r = 0; r < CSizeShowDlg::kRows; ++r) {
      const bool listed = r < 4;
      EXPECT_EQ(labels[size_t(r)], listed ? std::to_string(r + 1) : none) << r;
      for (int box : {CSizeShowDlg::kShowBoxes[r], CSizeShowDlg::kControlBoxes[r]}) {
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(h, box)) != 0, listed) << r;
        if (!listed) EXPECT_EQ(IsDlgButtonChecked(h, box), BST_UNCHECKED) << r;
      }
    }
    EXPECT_EQ(IsDlgButtonChecked(h, CSizeShowDlg::kShowBoxes[0]), BST_CHECKED);  // size 1: shown
    EXPECT_EQ(IsDlgButtonChecked(h, CSizeShowDlg::kShowBoxes[1]), BST_UNCHECKED);
    uitest::Click(GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(SizeShowDlgTest, PagesMoveByNineAndStopAtTheLastTen) {
  CSizeShowDlg dlg;
  Sizes(dlg, 25);
  // Each step starts where the previous one ended. With 25 sizes in ten rows the first row stops
  // at size 16: from 10, a page of nine would reach 19 but is held at 16. In the same way a line
  // up from size 1 stays at 1, and a page up from 16 gives 7.
  const struct {
    UINT code;
    int first;  // the size in the first row, from 1
  } steps[] = {{SB_PAGEDOWN, 10}, {SB_PAGEDOWN, 16}, {SB_PAGEDOWN, 16}, {SB_LINEUP, 15},
               {SB_TOP, 1},       {SB_LINEUP, 1},    {SB_BOTTOM, 16},   {SB_PAGEUP, 7}};
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, CSizeShowDlg::kScrollBar)));
    for (const auto& s : steps) {
      Scroll(h, s.code);
      const std::vector<std::string> labels = Labels(h);
      EXPECT_EQ(labels.front(), std::to_string(s.first)) << s.code;
      EXPECT_EQ(labels.back(), std::to_string(s.first + 9)) << s.code;
      // The bar's position counts from 0, the sizes from 1.
      EXPECT_EQ(static_cast<int>(SendMessage(GetDlgItem(h, CSizeShowDlg::kScrollBar), SBM_GETPOS, 0, 0)), s.first - 1);
    }
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(SizeShowDlgTest, BoxesSetTheFlagsOfTheirRowsSize) {
  CSizeShowDlg dlg;
  Sizes(dlg, 12);
  DialogScript script;
  script.Then([&](HWND h) {
    // Twelve sizes leave room to scroll, so a row's number and its size's index differ: row 0 is
    // index 1 and row 9 is index 10. Clicks that ignored the scroll position would change the
    // wrong flags.
    Scroll(h, SB_LINEDOWN);  // row 0 is size 2
    uitest::Click(GetDlgItem(h, CSizeShowDlg::kShowBoxes[0]));
    uitest::Click(GetDlgItem(h, CSizeShowDlg::kControlBoxes[9]));  // size 11
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_flags[1][0], 1);
  EXPECT_EQ(dlg.m_flags[10][1], 1);
  // Size 1 started as shown; a click on row 0 taken as index 0 would have cleared it.
  EXPECT_EQ(dlg.m_flags[0][0], 1);  // untouched
  EXPECT_EQ(dlg.m_flags[10][0], 1);

  for (const auto& choice : {std::pair{CSizeShowDlg::kSelectAll, 1}, std::pair{CSizeShowDlg::kClearAll, 0}}) {
    const int button = choice.first, value = choice.second;
    CSizeShowDlg all;
    // Two of the twelve sizes have no row on screen, so the buttons must reach beyond the visible
    // boxes.
    Sizes(all, 12);
    DialogScript again;
    again.Then([&](HWND h) {
      uitest::Click(GetDlgItem(h, button));
      // The boxes must follow at once, before OK is pressed.
      EXPECT_EQ(IsDlgButtonChecked(h, CSizeShowDlg::kControlBoxes[3]), value ? BST_CHECKED : BST_UNCHECKED);
      uitest::Click(GetDlgItem(h, IDOK));
    });
    ASSERT_EQ(all.DoModal(), IDOK);
    // Both columns of every size take the value, whatever mix of odd and even they started with.
    for (const auto& pair : all.m_flags) EXPECT_EQ(pair, (std::array<int32_t, 2>{value, value}));
  }
}

// The caller's flags are its own: a cancelled dialog hands nothing back.
TEST_F(SizeShowDlgTest, CancelLeavesTheCallersFlags) {
  std::vector<std::array<int32_t, 2>> callers = {{1, 1}, {0, 1}};
  CSizeShowDlg dlg;
  dlg.m_names = {CString("S"), CString("M")};
  dlg.m_flags = callers;
  DialogScript script;
  script.Then([&](HWND h) {
    // Clearing first gives Cancel a change to discard; the starting flags hold ones, so a leak
    // would be visible.
    uitest::Click(GetDlgItem(h, CSizeShowDlg::kClearAll));
    uitest::Click(GetDlgItem(h, IDCANCEL));
  });
  ASSERT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(callers, (std::vector<std::array<int32_t, 2>>{{1, 1}, {0, 1}}));
}

}  // namespace
