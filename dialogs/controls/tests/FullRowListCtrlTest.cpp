// The full-row list: how far the highlight of a selected row reaches in each mode,
// the highlight going with the focus unless the list shows its selection always,
// column texts aligned by the column's format, and the mode setter's answers.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/controls/FullRowListCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

const char kFiles[] = R"(dialog 931
caption "Files"
size 200 120
control listview 50 5 5 180 60 - ownerdrawfixed singlesel
control pushbutton 51 5 80 50 14 "Other"
)";

class CFilesDialog : public CDialog {
 public:
  CFullRowListCtrl list;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    list.SubclassDlgItem(50, this);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
    list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
    list.InsertColumn(2, "Kind", LVCFMT_CENTER, 40);
    list.InsertItem(0, "ab");
    list.SetItemText(0, 1, "12");
    list.InsertItem(1, "Back bodice");
    list.SetItemText(1, 2, "k");
    return TRUE;
  }
};

class FullRowListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    UseTexts({});
    ASSERT_TRUE(dlg.CreateIndirect(Template(kFiles)));
    dlg.ShowWindow(SW_SHOW);
    SetActiveWindow(dlg.m_hWnd);
    PumpDialogs();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    PumpDialogs();
  }
  CFullRowListCtrl& List() { return dlg.list; }
  void Repaint() {
    List().Invalidate();
    List().UpdateWindow();
  }
  // The pixel in row `row`, one below its top (clear of the text), at x.
  DWORD At(int row, int x) {
    CRect r;
    EXPECT_TRUE(List().GetItemRect(row, &r, LVIR_BOUNDS));
    return GetWindowPixel(List().m_hWnd, x, r.top + 1);
  }
  // The first x from the left in row `row` (one below its top) that is no longer the
  // highlight colour.
  int HighlightEnd(int row) {
    CRect client;
    List().GetClientRect(&client);
    const DWORD h = GetSysColor(COLOR_HIGHLIGHT);
    int x = 3;  // inside the list's sunken frame
    while (x < client.right && At(row, x) == h) ++x;
    return x;
  }
  CFilesDialog dlg;
};

TEST_F(FullRowListCtrlTest, TheHighlightReachesAsFarAsTheModeSays) {
  CFullRowListCtrl& l = List();
  EXPECT_EQ(l.GetHighlightMode(), CFullRowListCtrl::kHighlightRow);
  l.SetFocus();
  l.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  CRect client, bounds, label;
  l.GetClientRect(&client);
  ASSERT_TRUE(l.GetItemRect(0, &bounds, LVIR_BOUNDS));
  ASSERT_TRUE(l.GetItemRect(0, &label, LVIR_LABEL));
  ASSERT_LT(bounds.right, client.right - 20);  // the columns end before the window does
  CDC* dc = l.GetDC();
  CFont* old = dc->SelectObject(l.GetFont());
  const int textEnd = label.left + dc->GetTextExtent("ab", 2).cx + 2 * dc->GetTextExtent(" ", 1).cx;
  dc->SelectObject(old);
  l.ReleaseDC(dc);
  struct Case {
    int mode;
    int end;  // where the highlight of row 0 stops
  };
  // The focus rectangle's dots and the list's frame may take the last pixels.
  const Case cases[] = {{0, textEnd}, {1, bounds.right}, {2, client.right}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    l.SetHighlightMode(c.mode);
    Repaint();
    EXPECT_EQ(At(0, 3), GetSysColor(COLOR_HIGHLIGHT));
    const int end = HighlightEnd(0);
    EXPECT_GE(end, c.end - 2);
    EXPECT_LE(end, c.end);
    // The unselected row is not highlighted anywhere.
    EXPECT_EQ(At(1, 3), GetSysColor(COLOR_WINDOW));
  }
}

TEST_F(FullRowListCtrlTest, LosingTheFocusTakesTheHighlightUnlessTheSelectionShowsAlways) {
  CFullRowListCtrl& l = List();
  l.SetFocus();
  l.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  PumpDialogs();
  EXPECT_EQ(At(1, 3), GetSysColor(COLOR_HIGHLIGHT));
  ::SetFocus(GetDlgItem(dlg.m_hWnd, 51));
  PumpDialogs();
  EXPECT_EQ(At(1, 3), GetSysColor(COLOR_WINDOW));
  l.ModifyStyle(0, LVS_SHOWSELALWAYS);
  Repaint();
  EXPECT_EQ(At(1, 3), GetSysColor(COLOR_HIGHLIGHT));
  // Drop-highlighted rows show whatever has the focus.
  l.ModifyStyle(LVS_SHOWSELALWAYS, 0);
  l.SetItemState(0, LVIS_DROPHILITED, LVIS_DROPHILITED);
  Repaint();
  EXPECT_EQ(At(0, 3), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(At(1, 3), GetSysColor(COLOR_WINDOW));
}

TEST_F(FullRowListCtrlTest, ColumnTextsFollowTheirFormatAndEmptyCellsStayBlank) {
  CFullRowListCtrl& l = List();
  l.SetHighlightMode(CFullRowListCtrl::kHighlightLabel);
  Repaint();
  // Right-aligned "12" in the size column (90..150): ink near its right end only.
  auto inkIn = [&](int row, int from, int to) {
    CRect r;
    l.GetItemRect(row, &r, LVIR_BOUNDS);
    for (int x = from; x < to; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (GetWindowPixel(l.m_hWnd, x, y) != GetSysColor(COLOR_WINDOW)) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(0, 120, 150));
  EXPECT_FALSE(inkIn(0, 90, 115));
  // Centred "k" in the kind column (150..190), nothing in row 1's empty size cell.
  EXPECT_TRUE(inkIn(1, 162, 178));
  EXPECT_FALSE(inkIn(1, 151, 160));
  EXPECT_FALSE(inkIn(1, 90, 150));
}

TEST_F(FullRowListCtrlTest, SetHighlightModeAnswersTheModeBeforeAndIgnoresLargerValues) {
  CFullRowListCtrl& l = List();
  struct Case {
    int set, answer, after;
  };
  const Case cases[] = {{1, 2, 1}, {3, 1, 1}, {0, 1, 0}, {7, 0, 0}, {2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    EXPECT_EQ(l.SetHighlightMode(c.set), c.answer);
    EXPECT_EQ(l.GetHighlightMode(), c.after);
  }
}

}  // namespace
