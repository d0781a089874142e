// The grid's edits and combos: each key, click and choice posts its message to the
// parent with the right parameters, and the keys the dialog acts on never move the
// caret or reach the edit's own handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/controls/GridEditControls.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

// One message as the parent received it. Equality takes in both parameters, so comparing two
// vectors of these checks the number, the order and the content of the posts at once.
struct Post {
  UINT message;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Post& o) const { return message == o.message && wp == o.wp && lp == o.lp; }
};
// gtest prints the posts of a failed comparison through this, so a left arrow reads as
// WM_USER+97(1, 0).
std::ostream& operator<<(std::ostream& os, const Post& p) {
  return os << "WM_USER+" << (p.message - WM_USER) << "(" << p.wp << ", " << p.lp << ")";
}

// Stands in for the grid dialog: it keeps what the controls send, so that a test can compare it
// afterwards.
class GridParent : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    // The range runs from WM_COMBO_CHANGED (90) to WM_CELL_ENTER (99), which takes in every
    // message the controls post. These stop here and never reach the frame.
    if (message >= WM_USER + 90 && message <= WM_USER + 99) {
      posts.push_back({message, wp, lp});
      return 0;
    }
    // The casts to short keep the sign: LOWORD alone would turn an x of -5 into 65531.
    if (message == WM_LBUTTONDOWN) grabs.push_back(CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))));
    if (message == WM_COMMAND) commands.push_back(HIWORD(wp));
    // WM_COMMAND has to go on to the base class, which reflects the notice back to the combo;
    // without that, OnSelChange would not run and nothing would be posted.
    return CFrameWnd::WindowProc(message, wp, lp);
  }
  std::vector<Post> posts;
  std::vector<CPoint> grabs;
  std::vector<int> commands;
};

class GridEditControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A frame window deletes itself once its window is destroyed, so it is made with new and
    // TearDown only destroys the window.
    m_parent = new GridParent;
    ASSERT_TRUE(m_parent->Create(nullptr, "Grid", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400), nullptr, 0, nullptr));
    m_parent->ShowWindow(SW_SHOW);
  }
  void TearDown() override { m_parent->DestroyWindow(); }
  // One key press to the focused edit; the posts it made.
  std::vector<Post> PressIn(CEdit& edit, UINT vk, bool ctrl) {
    edit.SetFocus();
    // Whatever the focus change or an earlier case left in the queue is delivered first and then
    // cleared, so the result holds this key's posts alone.
    uitest::PumpDialogs();
    m_parent->posts.clear();
    uitest::Press(vk, false, ctrl);
    return m_parent->posts;
  }

  CWinApp m_app{"grid controls test"};
  GridParent* m_parent = nullptr;
};

TEST_F(GridEditControlsTest, TheCellEditPostsItsKeys) {
  CCellNavEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), m_parent, 1205));
  // This is WM_CELL_MOVE, the one message of all four arrows; the direction is in wParam, 1 left,
  // 2 up, 3 right and 4 down.
  const UINT up = WM_USER + 97;
  struct Case {
    const char* name;
    UINT vk;
    bool ctrl;
    std::vector<Post> posts;
  } cases[] = {
      {"enter", VK_RETURN, false, {{WM_USER + 99, 0, 0}}},
      {"page up", VK_PRIOR, false, {{WM_USER + 96, 1, 0}}},
      {"ctrl page down", VK_NEXT, true, {{WM_USER + 96, 2, 1}}},
      {"left", VK_LEFT, false, {{up, 1, 0}}},
      {"ctrl left", VK_LEFT, true, {{up, 1, 1}}},
      {"ctrl up carries no ctrl", VK_UP, true, {{up, 2, 0}}},
      {"ctrl right", VK_RIGHT, true, {{up, 3, 1}}},
      {"ctrl down carries no ctrl", VK_DOWN, true, {{up, 4, 0}}},
      {"ctrl 5", '5', true, {{WM_USER + 95, 5, 0}}},
      {"5 alone only types", '5', false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.SetWindowText("123");
    // The caret stands between the 1 and the 2, so a typed 5 gives "1523", and an arrow or page
    // key that reached the edit's own handling could show as a moved caret.
    edit.SetSel(1, 1);
    EXPECT_EQ(PressIn(edit, c.vk, c.ctrl), c.posts);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    CString text;
    edit.GetWindowText(text);
    if (c.vk == '5' && !c.ctrl) {
      EXPECT_EQ(std::string(text), "1523");  // typed
    } else if (c.vk == '5') {
      // Ctrl+digit is posted and then still passed to CEdit, unlike the keys below, so only the
      // text is checked here and not the caret.
      EXPECT_NE(std::string(text), "1523") << "Ctrl+5 is the edit's own key, not typed text";
    } else {
      EXPECT_EQ(std::string(text), "123");
      EXPECT_EQ(start, 1) << "the caret stays";
      EXPECT_EQ(end, 1);
    }
  }
}

TEST_F(GridEditControlsTest, TheCellEditPostsItsClicksAndHandsALeavingDragToTheGrid) {
  CCellNavEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(40, 20, 140, 40), m_parent, 1205));
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 3));
  // The clicks were sent and so handled at once, but the handlers post to the parent; the posts
  // arrive only when the queue is pumped.
  uitest::PumpDialogs();
  CPoint screen(7, 3);
  edit.ClientToScreen(&screen);
  const std::vector<Post> expected = {
      {WM_USER + 94, 1205, 0}, {WM_USER + 93, 1205, 0}, {WM_USER + 98, MK_RBUTTON, MAKELPARAM(screen.x, screen.y)}};
  EXPECT_EQ(m_parent->posts, expected);
  ASSERT_NE(screen, CPoint(7, 3)) << "the window is placed away from the screen's corner";
  // A move inside does nothing; one outside starts the grid's selection at the
  // middle of the edit, in the grid's coordinates.
  edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 10));
  EXPECT_TRUE(m_parent->grabs.empty());
  // The edit is 100 wide, so x = 150 lies outside it. Its middle (50, 10) plus its corner (40, 20)
  // in the parent gives the (90, 30) expected below. No pump is needed, since the edit sends this
  // message instead of posting it.
  edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 10));
  ASSERT_EQ(m_parent->grabs.size(), 1u);
  EXPECT_EQ(m_parent->grabs[0], CPoint(90, 30));
}

TEST_F(GridEditControlsTest, TheArrowKeyEditPostsItsIdWithTheArrows) {
  CArrowKeyEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), m_parent, 1317));
  struct Case {
    UINT vk;
    std::vector<Post> posts;
  } cases[] = {
      {VK_RETURN, {{WM_USER + 99, 0, 0}}},
      {VK_LEFT, {{WM_USER + 97, 1, 1317}}},
      {VK_UP, {{WM_USER + 97, 2, 1317}}},
      {VK_RIGHT, {{WM_USER + 97, 3, 1317}}},
      {VK_DOWN, {{WM_USER + 97, 4, 1317}}},
      {VK_PRIOR, {}},
  };
  // Here lParam carries the control's id where the cell edit puts the Ctrl state. Page Up is not
  // taken by this edit: it posts nothing and goes to CEdit, which may move the caret, hence the
  // exception below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    edit.SetWindowText("12");
    edit.SetSel(1, 1);
    EXPECT_EQ(PressIn(edit, c.vk, false), c.posts);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    if (c.vk != VK_PRIOR) {
      EXPECT_EQ(start, 1);
    }
  }
}

TEST_F(GridEditControlsTest, TheCombosPostANewChoiceInsteadOfTheCommand) {
  CSelectNotifyCombo select;
  CChangeNotifyCombo change;
  ASSERT_TRUE(select.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 90), m_parent, 1040));
  ASSERT_TRUE(change.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 100, 110, 180), m_parent, 1201));
  for (CComboBox* combo : {static_cast<CComboBox*>(&select), static_cast<CComboBox*>(&change)}) {
    combo->AddString("one");
    combo->AddString("two");
  }
  // The notice as the combo sends it to its parent.
  for (CComboBox* combo : {static_cast<CComboBox*>(&select), static_cast<CComboBox*>(&change)})
    m_parent->SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
  uitest::PumpDialogs();
  // The handlers never look at the selection, so the notice alone is enough and no item has to be
  // chosen. WM_USER + 96 is also the number of WM_CELL_PAGE, whose wParam is 1 or 2, while a
  // combo's is 0.
  const std::vector<Post> expected = {{WM_USER + 96, 0, 1040}, {WM_USER + 90, 0, 0}};
  EXPECT_EQ(m_parent->posts, expected);
}

}  // namespace
