// What each control kind tells its parent, in order, when a user works it: one table
// of rows (control kind, what the user does, the messages the dialog receives), and
// the control state the action leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Thread.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

// Holds the controls the table and scroll bar tests work on, in one dialog whose procedure,
// ParentLog::DlgProc, records the messages its children send. A test acts on a control through
// simulated input or a message, then compares the log's text lines with what it expects and reads
// the control's state. The log is shared by all tests here, so it must be emptied before the
// action under test. Order in the template matters too: the up-down with "autobuddy" takes the
// control just before it, edit 25, as its buddy.
const char kAllControls[] = R"(dialog 901
caption "Controls"
size 300 220
control pushbutton 10 5 5 50 14 "Push"
control autocheckbox 11 60 5 50 10 "Check"
control autoradiobutton 12 115 5 40 10 "One" group tabstop
control autoradiobutton 13 160 5 40 10 "Two"
control ltext 14 205 5 40 10 "Label" notify
control edit 15 5 25 80 12 -
control listbox 16 5 42 80 40 -
control combobox 17 90 25 80 60 - droplist
control combobox 18 175 25 80 60 - dropdown sort
control scrollbar 19 90 45 10 40 - vert
control edit 25 110 45 30 12 - number
control updown 20 140 45 10 12 - autobuddy setbuddyint arrowkeys
control slider 21 160 45 80 15 -
control tab 22 5 90 140 40 -
control listview 23 150 90 140 50 -
control treeview 24 5 135 140 60 -
control progress 26 150 145 140 10 -
control autostate3 27 150 160 60 10 "Three"
control defpushbutton 1 190 200 50 14 "OK" group
control pushbutton 2 245 200 50 14 "Cancel"
)";

// Builds and fills the dialog for each test. Its members are public because the table's lambdas
// get the fixture as a plain ControlNotifyTest reference, through which a derived test class could
// not reach protected ones.
class ControlNotifyTest : public ::testing::Test {
 public:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    UseTexts({});
    ParentLog::Get().entries.clear();
    // Refusals set by one row must not last into the next, where they would block a step or a tab
    // change.
    ParentLog::Get().notifyAnswers.clear();
    m_dlg = CreateDialogIndirectParam(Template(kAllControls), nullptr, &ParentLog::DlgProc, 0);
    ASSERT_NE(m_dlg, nullptr);
    ShowWindow(m_dlg, SW_SHOW);
    SetActiveWindow(m_dlg);
    // The order is unsorted on purpose. List 16 and combo 17 keep it, so index 0 is "Beta"; combo
    // 18 sorts, so "Gamma" is index 2 after "Alpha" and "Beta".
    for (const char* s : {"Beta", "Alpha", "Gamma"}) {
      SendDlgItemMessage(m_dlg, 16, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      SendDlgItemMessage(m_dlg, 17, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      SendDlgItemMessage(m_dlg, 18, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendDlgItemMessage(m_dlg, 19, SBM_SETRANGE, 0, 10);
    SendDlgItemMessage(m_dlg, 20, UDM_SETRANGE32, 0, 5);
    SendDlgItemMessage(m_dlg, 21, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    CTabCtrl tab;
    // The wrapper only borrows the control. Detach must come before it goes out of scope, since an
    // MFC window object destroys the window it still holds.
    tab.Attach(GetDlgItem(m_dlg, 22));
    tab.InsertItem(0, "First");
    tab.InsertItem(1, "Second");
    tab.Detach();
    CListCtrl list;
    list.Attach(GetDlgItem(m_dlg, 23));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Size", LVCFMT_LEFT, 50);
    list.InsertItem(0, "Shirt");
    list.SetItemText(0, 1, "M");
    list.InsertItem(1, "Skirt");
    list.Detach();
    CTreeCtrl tree;
    tree.Attach(GetDlgItem(m_dlg, 24));
    HTREEITEM root = tree.InsertItem("Pattern");
    tree.InsertItem("Front", root);
    tree.InsertItem("Back", root);
    // The children need to be on show: one row clicks "Front" at its rectangle, and another
    // collapses the root with the Left key.
    tree.Expand(root, TVE_EXPAND);
    tree.Detach();
    // Filling the controls may itself tell the parent things. Pending messages are handled first
    // and the log is emptied after, so a test's entries begin with its own action.
    PumpDialogs();
    ParentLog::Get().entries.clear();
  }
  void TearDown() override {
    // The dialog may be gone already or may never have been made, so the handle is checked before
    // it is destroyed.
    if (IsWindow(m_dlg)) DestroyWindow(m_dlg);
    PumpDialogs();
  }
  HWND Item(int id) const { return GetDlgItem(m_dlg, id); }
  // Moves the focus and then forgets what that caused, so a row's expected list leaves out the
  // focus messages of its set-up. The row that is about focus messages calls GotoDlgCtrl directly
  // for its edit.
  void Focus(int id) {
    ::GotoDlgCtrl(m_dlg, Item(id));
    PumpDialogs();
    ParentLog::Get().entries.clear();
  }
  // Clicks the middle of an item, using the rectangle the list gives in its own client
  // coordinates. It serves list boxes and the list inside a combo box alike. A failed ASSERT
  // leaves only this helper, and the row goes on without the click.
  void ClickListItem(HWND list, int index) {
    RECT r;
    ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), 0);
    ClickAt(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HWND m_dlg = nullptr;
};

// Notify codes are negative numbers held in an unsigned type. The cast brings the sign back, so
// NM_CLICK on control 23 reads "notify 23 -2" and not 4294967294.
std::string N(int id, UINT code) { return "notify " + std::to_string(id) + " " + std::to_string(static_cast<int>(code)); }
std::string C(int id, int code) { return "cmd " + std::to_string(id) + " " + std::to_string(code); }

TEST_F(ControlNotifyTest, EachKindTellsItsParentInOrder) {
  // One case of the table. The expected entries must match the log exactly, in order and in
  // number, so an extra message fails the row too. The check is null where the log alone settles
  // the case.
  struct Row {
    const char* name;
    // Takes the fixture as an argument and looks controls up when it runs. The dialog is rebuilt
    // for each row, so a window handle captured while the table is built would be stale.
    std::function<void(ControlNotifyTest&)> act;
    std::vector<std::string> expected;
    std::function<void(ControlNotifyTest&)> check;
  };
  const std::vector<Row> rows = {
      {"push button clicked", [](ControlNotifyTest& t) { Click(t.Item(10)); }, {C(10, BN_CLICKED)}, nullptr},
      {"push button by space", [](ControlNotifyTest& t) { t.Focus(10); Press(VK_SPACE); }, {C(10, BN_CLICKED)}, nullptr},
      {"check box toggles before it tells",
       [](ControlNotifyTest& t) { Click(t.Item(11)); }, {C(11, BN_CLICKED)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(11), BM_GETCHECK, 0, 0), BST_CHECKED); }},
      {"three-state box cycles", [](ControlNotifyTest& t) { Click(t.Item(27)); Click(t.Item(27)); },
       {C(27, BN_CLICKED), C(27, BN_CLICKED)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(27), BM_GETCHECK, 0, 0), BST_INDETERMINATE); }},
      {"radio arrow moves and checks", [](ControlNotifyTest& t) { t.Focus(12); Press(VK_RIGHT); }, {C(13, BN_CLICKED)},
       [](ControlNotifyTest& t) {
         // The arrow key checks "Two" and clears "One", yet only the newly checked button sends
         // BN_CLICKED.
         EXPECT_EQ(SendMessage(t.Item(13), BM_GETCHECK, 0, 0), BST_CHECKED);
         EXPECT_EQ(SendMessage(t.Item(12), BM_GETCHECK, 0, 0), BST_UNCHECKED);
       }},
      {"notifying static clicked", [](ControlNotifyTest& t) { Click(t.Item(14)); }, {C(14, STN_CLICKED)}, nullptr},
      {"edit typed into", [](ControlNotifyTest& t) { t.Focus(15); Type("a"); }, {C(15, EN_UPDATE), C(15, EN_CHANGE)},
       nullptr},
      {"edit at its limit",
       [](ControlNotifyTest& t) {
         t.Focus(15);
         // With room for one character, "a" goes in and gives the update and change pair. "b" is
         // refused and gives EN_MAXTEXT alone.
         SendMessage(t.Item(15), EM_LIMITTEXT, 1, 0);
         Type("ab");
       },
       {C(15, EN_UPDATE), C(15, EN_CHANGE), C(15, EN_MAXTEXT)},
       [](ControlNotifyTest& t) { EXPECT_EQ(Text(t.m_dlg, 15), "a"); }},
      {"edit set from code", [](ControlNotifyTest& t) { SetDlgItemText(t.m_dlg, 15, "x"); },
       {C(15, EN_UPDATE), C(15, EN_CHANGE)}, nullptr},
      {"edit focus comes and goes", [](ControlNotifyTest& t) { t.Focus(10); ::GotoDlgCtrl(t.m_dlg, t.Item(15)); Press(VK_TAB); },
       {C(15, EN_SETFOCUS), C(15, EN_KILLFOCUS), C(16, LBN_SETFOCUS)}, nullptr},
      {"list box clicked (sorted? no: insertion order)", [](ControlNotifyTest& t) { t.ClickListItem(t.Item(16), 1); },
       {C(16, LBN_SETFOCUS), C(16, LBN_SELCHANGE)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(16), LB_GETCURSEL, 0, 0), 1); }},
      {"list box by arrow key", [](ControlNotifyTest& t) { t.Focus(16); Press(VK_DOWN); Press(VK_DOWN); },
       {C(16, LBN_SELCHANGE), C(16, LBN_SELCHANGE)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(16), LB_GETCURSEL, 0, 0), 1); }},
      {"list box double click", [](ControlNotifyTest& t) {
         // Focus is set beforehand, so LBN_SETFOCUS is missing here, unlike in the row with the
         // single click. The first click selects item 2, and the second one sends LBN_DBLCLK.
         t.Focus(16);
         RECT r;
         SendMessage(t.Item(16), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
         DoubleClickAt(t.Item(16), 10, (r.top + r.bottom) / 2);
       },
       {C(16, LBN_SELCHANGE), C(16, LBN_DBLCLK)}, nullptr},
      {"drop list by arrow key", [](ControlNotifyTest& t) { t.Focus(17); Press(VK_DOWN); }, {C(17, CBN_SELCHANGE)},
       [](ControlNotifyTest& t) { EXPECT_EQ(Text(t.m_dlg, 17), "Beta"); }},
      {"drop list opened and an item clicked",
       [](ControlNotifyTest& t) {
         t.Focus(17);
         Press(VK_F4);
         // The drop-down list is child 1000 of the combo box. Its items are in the order added, so
         // index 2 is "Gamma".
         t.ClickListItem(GetDlgItem(t.Item(17), 1000), 2);
       },
       {C(17, CBN_DROPDOWN), C(17, CBN_SELCHANGE), C(17, CBN_SELENDOK), C(17, CBN_CLOSEUP)},
       [](ControlNotifyTest& t) {
         EXPECT_EQ(Text(t.m_dlg, 17), "Gamma");
         EXPECT_EQ(SendMessage(t.Item(17), CB_GETDROPPEDSTATE, 0, 0), 0);
       }},
      {"drop list open, Escape closes without a choice",
       [](ControlNotifyTest& t) {
         t.Focus(17);
         Press(VK_F4);
         Press(VK_ESCAPE);
       },
       {C(17, CBN_DROPDOWN), C(17, CBN_CLOSEUP)},
       [](ControlNotifyTest& t) { EXPECT_TRUE(IsWindow(t.m_dlg)); }},  // Escape did not cancel the dialog
      {"editable combo typed into", [](ControlNotifyTest& t) { t.Focus(18); Type("g"); },
       {C(18, CBN_EDITUPDATE), C(18, CBN_EDITCHANGE)}, nullptr},
      {"editable combo: typing an item's text selects it (sorted list)",
       [](ControlNotifyTest& t) { t.Focus(18); Type("ga"); },
       {C(18, CBN_EDITUPDATE), C(18, CBN_EDITCHANGE), C(18, CBN_EDITUPDATE), C(18, CBN_EDITCHANGE)},
       [](ControlNotifyTest& t) {
         // "ga" is only the start of an item, so nothing is selected yet; the whole text is
         // needed. The log has been compared by the time this runs, so the extra typing does not
         // disturb the row.
         EXPECT_EQ(SendMessage(t.Item(18), CB_GETCURSEL, 0, 0), -1);
         Type("mma");  // now the text is an item's ("Gamma", case aside)
         EXPECT_EQ(SendMessage(t.Item(18), CB_GETCURSEL, 0, 0), 2);
       }},
      {"scroll bar arrow clicked", [](ControlNotifyTest& t) {
         RECT r;
         GetClientRect(t.Item(19), &r);
         // Two pixels above the bottom edge lies the down arrow. The codes expected are
         // SB_LINEDOWN (1) and then SB_ENDSCROLL (8) when the button is let go.
         ClickAt(t.Item(19), r.right / 2, r.bottom - 2);
       },
       {"vscroll 1 0", "vscroll 8 0"}, nullptr},
      {"up-down upper half clicked", [](ControlNotifyTest& t) { ClickAt(t.Item(20), 3, 1); },
       // the buddy's new text tells its own story first
       {N(20, UDN_DELTAPOS), C(25, EN_UPDATE), C(25, EN_CHANGE), "vscroll 4 1", "vscroll 8 1"},
       [](ControlNotifyTest& t) { EXPECT_EQ(Text(t.m_dlg, 25), "1"); }},
      {"up-down by arrow key in its buddy", [](ControlNotifyTest& t) { t.Focus(25); Press(VK_UP); Press(VK_UP); },
       {N(20, UDN_DELTAPOS), C(25, EN_UPDATE), C(25, EN_CHANGE), "vscroll 4 1", N(20, UDN_DELTAPOS), C(25, EN_UPDATE),
        C(25, EN_CHANGE), "vscroll 4 2"},
       [](ControlNotifyTest& t) { EXPECT_EQ(Text(t.m_dlg, 25), "2"); }},
      {"up-down step refused by the parent",
       [](ControlNotifyTest& t) {
         // A non-zero answer to UDN_DELTAPOS forbids the step. The buddy's text and the position
         // then stay as they were, and only the closing SB_ENDSCROLL (8) is sent. It has to be set
         // here, since SetUp clears the answers.
         ParentLog::Get().notifyAnswers[UDN_DELTAPOS] = 1;
         ClickAt(t.Item(20), 3, 1);
       },
       {N(20, UDN_DELTAPOS), "vscroll 8 0"},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(20), UDM_GETPOS32, 0, 0), 0); }},
      {"slider by arrow key", [](ControlNotifyTest& t) { t.Focus(21); Press(VK_RIGHT); },
       {"hscroll 1 1", "hscroll 8 1"}, nullptr},
      {"tab clicked", [](ControlNotifyTest& t) {
         RECT r;
         SendMessage(t.Item(22), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
         ClickAt(t.Item(22), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
       },
       {N(22, TCN_SELCHANGING), N(22, TCN_SELCHANGE)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(22), TCM_GETCURSEL, 0, 0), 1); }},
      {"tab change refused", [](ControlNotifyTest& t) {
         // Focus empties the log's entries but not these answers, so the refusal is still in force
         // when the key is pressed. TCN_SELCHANGE is then never sent.
         ParentLog::Get().notifyAnswers[TCN_SELCHANGING] = 1;
         t.Focus(22);
         Press(VK_RIGHT);
       },
       {N(22, TCN_SELCHANGING)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(22), TCM_GETCURSEL, 0, 0), 0); }},
      {"list view row clicked", [](ControlNotifyTest& t) {
         RECT r;
         SendMessage(t.Item(23), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
         // The height comes from the row and 10 lies within the first column, which is 80 wide.
         // Nothing was selected before, so a single LVN_ITEMCHANGED is expected.
         ClickAt(t.Item(23), 10, (r.top + r.bottom) / 2);
       },
       {N(23, LVN_ITEMCHANGED), N(23, NM_CLICK)},
       [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(23), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1); }},
      {"list view by arrow key moves the selection", [](ControlNotifyTest& t) {
         CListCtrl l;
         l.Attach(t.Item(23));
         // Row 0 is selected before Focus, which wipes the messages this causes. Down then changes
         // two rows, 0 losing the selection and 1 gaining it, hence two LVN_ITEMCHANGED after the
         // key's own message.
         l.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
         l.Detach();
         t.Focus(23);
         Press(VK_DOWN);
       },
       {N(23, LVN_KEYDOWN), N(23, LVN_ITEMCHANGED), N(23, LVN_ITEMCHANGED)}, nullptr},
      {"tree item clicked", [](ControlNotifyTest& t) {
         HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(t.Item(24), TVM_GETNEXTITEM, TVGN_ROOT, 0));
         HTREEITEM front = reinterpret_cast<HTREEITEM>(SendMessage(t.Item(24), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
         // TVM_GETITEMRECT reads the item's handle from the start of the same RECT it then fills,
         // so the handle is stored there first.
         RECT r;
         *reinterpret_cast<HTREEITEM*>(&r) = front;
         // TRUE asks for the rectangle of the text alone, so a click 4 pixels in from its left
         // hits the label and not the expand button.
         SendMessage(t.Item(24), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
         ClickAt(t.Item(24), r.left + 4, (r.top + r.bottom) / 2);
       },
       {N(24, TVN_SELCHANGING), N(24, TVN_SELCHANGED), N(24, NM_CLICK)}, nullptr},
      {"tree collapsed by Left", [](ControlNotifyTest& t) {
         HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(t.Item(24), TVM_GETNEXTITEM, TVGN_ROOT, 0));
         // Selecting the root sends notifications of its own, so it comes before Focus, which
         // removes them from the log. SetUp left the root expanded, so Left has something to
         // close.
         SendMessage(t.Item(24), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
         t.Focus(24);
         Press(VK_LEFT);
       },
       {N(24, TVN_ITEMEXPANDING), N(24, TVN_ITEMEXPANDED)}, nullptr},
      {"progress bar steps silently", [](ControlNotifyTest& t) {
         // Two steps of 60 from 0 reach 60 and then 120; past the end of 100 the bar wraps and
         // keeps the remainder, 20.
         SendMessage(t.Item(26), PBM_SETSTEP, 60, 0);
         SendMessage(t.Item(26), PBM_STEPIT, 0, 0);
         SendMessage(t.Item(26), PBM_STEPIT, 0, 0);
       },
       {}, [](ControlNotifyTest& t) { EXPECT_EQ(SendMessage(t.Item(26), PBM_GETPOS, 0, 0), 20); }},  // past 100 it starts again
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The test framework has already built a dialog before the first row, and each row leaves one
    // behind. Closing it and building a new one gives every row fresh controls; the last one goes
    // with the framework's own TearDown.
    TearDown();
    SetUp();
    row.act(*this);
    EXPECT_EQ(ParentLog::Get().entries, row.expected);
    // Runs after the log is compared, because a check may type or send messages that add entries.
    if (row.check) row.check(*this);
  }
}

}  // namespace

namespace {

// A tool tip shows over its control after the pointer rests there, tells the control's
// parent TTN_SHOW, and goes with a click (TTN_POP).
// A scroll bar's range, page and position set and read together; the position stays
// where a whole page still fits (max - page + 1), as views that page their bars need.
TEST_F(ControlNotifyTest, ScrollBarKeepsItsPage) {
  // One write to the bar and what must be read back. The highest position is max - page + 1: 5000
  // - 800 + 1 = 4201, so 4800 is pulled back to that.
  struct Row {
    const char* name;
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    int expectedPos;
    UINT expectedPage;
  };
  // The order of the rows matters. The one with SIF_POS alone works on the range 10 to 100 and the
  // page of 20 left by the row before it, so 90 becomes 100 - 20 + 1 = 81. In the last row 0 to
  // 800 is 801 units, one more than the page, so position 1 can still be reached.
  const Row rows[] = {
      {"all parts", SIF_ALL, 0, 5000, 800, 1000, 1000, 800},
      {"a position past the last page", SIF_ALL, 0, 5000, 800, 4800, 4201, 800},
      {"a position below the range", SIF_ALL, 10, 100, 20, -5, 10, 20},
      {"the position alone keeps range and page", SIF_POS, 0, 0, 0, 90, 81, 20},
      {"a page as large as the range", SIF_ALL, 0, 800, 800, 50, 1, 800},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SCROLLINFO in;
    in.fMask = row.mask;
    in.nMin = row.min;
    in.nMax = row.max;
    in.nPage = row.page;
    in.nPos = row.pos;
    // The message answers the position actually taken, after it has been limited, not the one
    // asked for.
    EXPECT_EQ(SendDlgItemMessage(m_dlg, 19, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&in)), row.expectedPos);
    SCROLLINFO out;
    // The mask is input here: it tells the bar which fields to fill in.
    out.fMask = SIF_ALL;
    EXPECT_EQ(SendDlgItemMessage(m_dlg, 19, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&out)), TRUE);
    EXPECT_EQ(out.nPos, row.expectedPos);
    EXPECT_EQ(out.nPage, row.expectedPage);
    EXPECT_EQ(SendDlgItemMessage(m_dlg, 19, SBM_GETPOS, 0, 0), row.expectedPos);
  }
}

TEST_F(ControlNotifyTest, ToolTipShowsAfterARestAndGoesWithAClick) {
  CToolTipCtrl tip;
  CWnd parent;
  parent.Attach(m_dlg);
  ASSERT_TRUE(tip.Create(&parent));
  CWnd button;
  button.Attach(Item(10));
  ASSERT_TRUE(tip.AddTool(&button, "Presses the push button"));
  EXPECT_EQ(tip.GetToolCount(), 1);
  // The point is inside the button in its own coordinates, while simulated pointer moves are given
  // in screen coordinates.
  POINT p{5, 5};
  ClientToScreen(Item(10), &p);
  UiInput::MouseMove(p.x, p.y);
  // The tip appears after a delay, so messages are pumped until it shows. Each turn waits at most
  // 20 ms, which bounds the whole wait at about two seconds if it never does.
  for (int i = 0; i < 100 && !tip.IsWindowVisible(); ++i) {
    PumpDialogs();
    MsgWaitForMultipleObjects(0, nullptr, false, 20, QS_ALLINPUT);
  }
  EXPECT_TRUE(tip.IsWindowVisible());
  CString text;
  tip.GetWindowText(text);
  EXPECT_EQ(text, "Presses the push button");
  Click(Item(10));
  EXPECT_FALSE(tip.IsWindowVisible());
  const auto& log = ParentLog::Get().entries;
  // The tool was added by its window and not by a number, so the notification carries the window
  // handle as its id. The handle is narrowed to int to match the log's text. The entry is searched
  // for, as the log also holds other messages, such as those of the click.
  EXPECT_NE(std::find(log.begin(), log.end(), N(static_cast<int>(reinterpret_cast<UINT_PTR>(Item(10))), TTN_SHOW)), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), N(static_cast<int>(reinterpret_cast<UINT_PTR>(Item(10))), TTN_POP)), log.end());
  // The tip's own window is destroyed here, but the button and the dialog belong to the fixture.
  // They are detached so that these local wrappers do not take them down.
  tip.DestroyWindow();
  button.Detach();
  parent.Detach();
}

}  // namespace

namespace {

// Extended selection works as Windows' does (a click replaces, Ctrl toggles, Shift
// takes the range from the anchor, arrows move the selection); multiple selection
// keeps toggling on every click.
TEST(ListBoxSelection, ExtendedAndMultipleSelectionFollowTheKeysHeld) {
  InitDisplay(DisplayKind::kHeadless);
  UseTexts({});
  const char kLists[] = R"(dialog 902
caption "Lists"
size 200 120
control listbox 40 5 5 80 100 - extendedsel
control listbox 41 100 5 80 100 - multiplesel
)";
  struct Step {
    char kind;  // 'c' a click on item `at`, 'k' a press of key `at`
    int at;
    bool shift = false;
    bool ctrl = false;
  };
  // The expected selection is listed in ascending order, as LB_GETSELITEMS reports it. The caret
  // is the item acted on last, which need not be selected.
  struct Row {
    const char* name;
    int list;
    std::vector<Step> steps;
    std::vector<int> selected;
    int caret;
  };
  // Three things interact: selection, anchor and caret. In the Ctrl+Shift row the click on 0 gives
  // {0}, Ctrl+click on 3 gives {0, 3} and moves the anchor to 3, and Ctrl+Shift+click on 5 adds 3
  // to 5, giving {0, 3, 4, 5}. With Shift alone the old selection is dropped: after 0 and Ctrl+4,
  // Shift+click on 2 leaves {2, 3, 4}. A Ctrl+click that clears item 3 still puts the caret on it.
  const std::vector<Row> rows = {
      {"extended: a click replaces the selection", 40, {{'c', 1}, {'c', 3}}, {3}, 3},
      {"extended: Ctrl+click toggles and keeps the rest", 40,
       {{'c', 1}, {'c', 3, false, true}, {'c', 4, false, true}, {'c', 3, false, true}}, {1, 4}, 3},
      {"extended: Shift+click selects the range from the anchor", 40, {{'c', 1}, {'c', 4, true}}, {1, 2, 3, 4}, 4},
      {"extended: a second Shift+click replaces the range, the anchor stays", 40,
       {{'c', 3}, {'c', 5, true}, {'c', 0, true}}, {0, 1, 2, 3}, 0},
      {"extended: Ctrl+click moves the anchor", 40, {{'c', 0}, {'c', 4, false, true}, {'c', 2, true}}, {2, 3, 4}, 2},
      {"extended: Ctrl+Shift+click adds the range and keeps the rest", 40,
       {{'c', 0}, {'c', 3, false, true}, {'c', 5, true, true}}, {0, 3, 4, 5}, 5},
      {"extended: an arrow moves the selection", 40, {{'c', 1}, {'k', VK_DOWN}}, {2}, 2},
      {"extended: Shift+arrow extends from the anchor", 40,
       {{'c', 1}, {'k', VK_DOWN, true}, {'k', VK_DOWN, true}}, {1, 2, 3}, 3},
      {"extended: Ctrl+arrow moves the caret only, Ctrl+Space toggles", 40,
       {{'c', 1}, {'k', VK_DOWN, false, true}, {'k', VK_DOWN, false, true}, {'k', VK_SPACE, false, true}}, {1, 3}, 3},
      {"multiple: a click toggles and keeps the rest", 41, {{'c', 1}, {'c', 3}, {'c', 1}}, {3}, 1},
      {"multiple: Shift+click toggles the one item", 41, {{'c', 1}, {'c', 4, true}}, {1, 4}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The log outlives the dialog, so without this the search for LBN_SELCHANGE at the end of a
    // row could find an entry from an earlier one.
    ParentLog::Get().entries.clear();
    HWND dlg = CreateDialogIndirectParam(Template(kLists), nullptr, &ParentLog::DlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    SetActiveWindow(dlg);
    HWND list = GetDlgItem(dlg, row.list);
    for (const char* s : {"A", "B", "C", "D", "E", "F"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    PumpDialogs();
    for (const Step& s : row.steps) {
      if (s.kind == 'k') {
        Press(static_cast<UINT>(s.at), s.shift, s.ctrl);
        continue;
      }
      // The list judges a click by the keys held at that moment, so they go down before it and up
      // after it. One left down would alter the steps that follow.
      if (s.shift) UiInput::Key(VK_SHIFT, true);
      if (s.ctrl) UiInput::Key(VK_CONTROL, true);
      RECT r;
      ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(s.at), reinterpret_cast<LPARAM>(&r)), 0);
      ClickAt(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      if (s.ctrl) UiInput::Key(VK_CONTROL, false);
      if (s.shift) UiInput::Key(VK_SHIFT, false);
      PumpDialogs();
    }
    // Room for all six items, the most that can be selected. The message answers how many it
    // wrote, and the vector is cut to that: with items 1 and 4 selected it ends as {1, 4}.
    std::vector<int> selected(6);
    selected.resize(static_cast<size_t>(
        SendMessage(list, LB_GETSELITEMS, 6, reinterpret_cast<LPARAM>(selected.data()))));
    EXPECT_EQ(selected, row.selected);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), row.caret);  // a multiple-selection list answers its caret
    // Every click or key that changed the selection told the parent.
    const auto& log = ParentLog::Get().entries;
    EXPECT_NE(std::find(log.begin(), log.end(), C(row.list, LBN_SELCHANGE)), log.end());
    DestroyWindow(dlg);
    PumpDialogs();
  }
}

}  // namespace

namespace {

// A rectangle of a child in its dialog's client coordinates.
CRect RectInDialog(HWND dlg, HWND h) {
  // The window rectangle is in screen coordinates. Only its top left corner is converted; the
  // width and height are the same in both systems and are added back.
  CRect r;
  GetWindowRect(h, &r);
  POINT tl{r.left, r.top};
  ScreenToClient(dlg, &tl);
  return CRect(tl.x, tl.y, tl.x + r.Width(), tl.y + r.Height());
}

}  // namespace

// Opens a combo box in three positions and checks where its list lands, that an item in it can be
// clicked, and that the box returns to its closed rectangle. The box's own window grows to take in
// the list where the dialog has room for it; where it has none, the box keeps its size and the
// list reaches out past the dialog.
TEST(ComboDropDown, TheListOpensWhereTheDialogHasRoomAndItsItemsCanBeClicked) {
  InitDisplay(DisplayKind::kHeadless);
  UseTexts({});
  // A tall list near the top, the same list near the bottom edge, and one in the middle
  // of a dialog too short for it on either side (it opens below as asked).
  const char kCombos[] = R"(dialog 903
caption "Combos"
size 200 120
control combobox 50 5 5 80 80 - droplist
control combobox 51 5 100 80 80 - droplist
control combobox 52 100 50 80 200 - droplist
)";
  struct Row {
    const char* name;
    int id;
    enum { kBelow, kAbove, kNeither } where;
  };
  // In the template's units the dialog is 120 high. Box 50 starts at 5 and asks for 80, ending at
  // 85, so it fits below. Box 51 would end at 180 but has 100 above it. Box 52 asks for 200 at 50,
  // which neither side can hold.
  const Row rows[] = {
      {"room below: the list opens under the box", 50, Row::kBelow},
      {"no room below: the list opens above the box", 51, Row::kAbove},
      {"room on neither side: below, at the height asked, over the dialog's edge", 52, Row::kNeither},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND dlg = CreateDialogIndirectParam(Template(kCombos), nullptr, &ParentLog::DlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    SetActiveWindow(dlg);
    HWND combo = GetDlgItem(dlg, row.id);
    for (const char* s : {"PAC", "AAMA", "TIIP", "DXF"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    PumpDialogs();
    CRect area;
    GetClientRect(dlg, &area);
    // Taken before the list opens, as the reference for the edge that must stay put and for the
    // rectangle after closing.
    const CRect closed = RectInDialog(dlg, combo);
    HWND list = GetDlgItem(combo, 1000);
    ASSERT_NE(list, nullptr);
    // Opens the list by message, so the test of its place does not depend on hitting the arrow
    // button.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PumpDialogs();
    ASSERT_TRUE(IsWindowVisible(list));
    const CRect open = RectInDialog(dlg, combo), shown = RectInDialog(dlg, list);
    if (row.where == Row::kNeither) {
      // The box stays as it was; the list lies under it at the height asked, past the
      // dialog's bottom, and is what the pointer finds there.
      EXPECT_EQ(open, closed);
      EXPECT_EQ(shown.top, closed.bottom);
      EXPECT_EQ(shown.left, closed.left);
      EXPECT_GT(shown.bottom, area.bottom);
      // A point 5 pixels below the dialog's client area, midway across the list. The pointer must
      // find the list even there, or the items past the edge could not be clicked.
      POINT past{(shown.left + shown.right) / 2, area.bottom + 5};
      ClientToScreen(dlg, &past);
      EXPECT_EQ(WindowFromPoint(past), list);
    } else {
      // Whole inside the dialog, the box where it was.
      EXPECT_TRUE(open.left >= area.left && open.top >= area.top && open.right <= area.right && open.bottom <= area.bottom)
          << open.left << "," << open.top << "," << open.right << "," << open.bottom;
      // The list is a child of the combo box, so the grown box must enclose it from top to bottom
      // for all its rows to show.
      EXPECT_TRUE(shown.top >= open.top && shown.bottom <= open.bottom);
      if (row.where == Row::kAbove) {
        // Opening upwards keeps the bottom edge and moves the top one, and the list ends exactly
        // where the closed box began.
        EXPECT_EQ(open.bottom, closed.bottom);
        EXPECT_EQ(shown.bottom, closed.top);
      } else {
        EXPECT_EQ(open.top, closed.top);
        EXPECT_EQ(shown.top, closed.bottom);
      }
    }
    // An item clicked in the open list is chosen, and the box closes where it was.
    RECT item;
    // Index 3 is "DXF", the last item added; these lists are not sorted. In the row with no room,
    // this click goes to a list that hangs over the dialog's edge.
    ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), 0);
    ClickAt(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PumpDialogs();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_FALSE(IsWindowVisible(list));
    // The window that grew for the list must shrink back exactly, whichever way it opened;
    // otherwise it would go on covering its neighbours.
    EXPECT_EQ(RectInDialog(dlg, combo), closed);
    // There is no fixture to clean up here, so each row closes its own dialog before the next one
    // opens.
    DestroyWindow(dlg);
  }
}
