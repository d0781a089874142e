// The editable list with the shared cell editors: a click on a cell opens the right
// editor, the character filter for typing and pasting, Enter, Esc and scrolling
// ending an edit, read-only and choice columns, where the drop-down opens, and the
// shared editors made again after a list is gone.
#include <gtest/gtest.h>

#include "dialogs/library/CellEditors.h"
#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Input.h"

using libtest::ControlTest;
using uitest::Press;
using uitest::PumpDialogs;
using uitest::Type;

namespace {

// The list's control id, which the owner gets back as wParam of WM_EDITLIST_STORED.
constexpr UINT kListId = 1234;

// Fixture with a list of four rows and three columns under the recording `owner`. The text and
// choice editors are shared objects outside the list, reached through GetCellTextEditor and
// GetCellComboEditor. A click opens one over a cell, and ending the edit writes the text back to
// the list and tells the owner.
class EditableListTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    list = std::make_unique<CEditableListCtrl>();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS_STYLE, CRect(10, 10, 310, 210), &owner,
                             kListId));
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "Value", LVCFMT_LEFT, 60);
    list->InsertColumn(2, "Kind", LVCFMT_LEFT, 70);
    for (int i = 0; i < 4; ++i) {
      CString name;
      name.Format("row %d", i);
      list->InsertItem(i, name);
      list->SetItemText(i, 1, "7");
      list->SetItemText(i, 2, "solid");
    }
    PumpDialogs();
  }
  void TearDown() override {
    // The list is destroyed while its owner still stands, and the pump then handles the messages
    // left over from that.
    list.reset();
    PumpDialogs();
  }
  CPoint CellCentre(int row, int column) {
    CRect r;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. GetCellRect takes the column first, the reverse of this helper's order.
    EXPECT_TRUE(list->GetCellRect(column, row, &r));
    return r.CenterPoint();
  }
  void ClickCell(int row, int column, bool shift = false) {
    CPoint c = CellCentre(row, column);
    if (shift) UiInput::Key(VK_SHIFT, true);
    uitest::ClickAt(list->m_hWnd, c.x, c.y);
    // The key state outlives the click, so Shift is released here; otherwise later clicks would
    // count as shifted and open no editor.
    if (shift) UiInput::Key(VK_SHIFT, false);
  }
  std::unique_ptr<CEditableListCtrl> list;
};

// Typing is filtered by character: "12a5" loses the "a", counts one refusal and stores "125". A
// paste goes in whole or not at all: "12a" leaves "7" and counts no refusal. An empty filter lets
// everything through.
TEST_F(EditableListTest, TheTextEditorFiltersTypingAndPastingAndStoresWhatEnds) {
  struct Row {
    const char* name;
    const char* allowed;
    const char* typed;  // typed after the cell text is selected
    const char* pasted;
    UINT endKey;
    const char* stored;
    int refused;
  };
  const Row rows[] = {
      {"a letter among digits is refused", "0123456789.", "12a5", nullptr, VK_RETURN, "125", 1},
      {"a paste with a letter inserts nothing", "0123456789.", nullptr, "12a", VK_RETURN, "7", 0},
      {"a paste of digits with a point goes in", "0123456789.", nullptr, "12.5", VK_RETURN, "12.5", 0},
      {"Esc reports the text the edit began with", "0123456789.", "33", nullptr, VK_ESCAPE, "7", 0},
      {"no filter takes any typing", "", "ab c", nullptr, VK_RETURN, "ab c", 0},
      {"no filter takes a paste", "", nullptr, "x-y", VK_RETURN, "x-y", 0},
  };
  int at = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row edits another cell: two clicks on one spot would make a double click.
    int row = at++ % 4;
    // Six cases share four list rows, so the fifth comes back to row 0, where the first one stored
    // "125". Each case therefore starts from "7" again.
    list->SetItemText(row, 1, "7");
    list->SetEditText(r.allowed);
    owner.sent.clear();
    ClickCell(row, 1);
    CCellTextEditor* editor = list->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(GetFocus(), editor->m_hWnd);
    EXPECT_EQ(editor->GetRow(), row);
    EXPECT_EQ(editor->GetColumn(), 1);
    // The editor object lives on between edits, so only the difference in its refusal count is
    // checked.
    int refusedBefore = editor->GetRefusedCount();
    if (r.typed) Type(r.typed);
    if (r.pasted) {
      SetClipboardText(r.pasted);
      Press('V', false, true);
    }
    EXPECT_EQ(editor->GetRefusedCount() - refusedBefore, r.refused);
    Press(r.endKey);
    EXPECT_EQ(list->GetItemText(row, 1), CString(r.stored));
    EXPECT_EQ(list->GetActiveEditor(), nullptr);
    EXPECT_FALSE(editor->m_hWnd && IsWindow(editor->m_hWnd));  // the window closes, the object stays
    auto stored = owner.Of(WM_EDITLIST_STORED);
    // One message for each edit, also after Esc, which reports the text from the start of the
    // edit.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].wParam, kListId);
  }
}

TEST_F(EditableListTest, ClicksThatOpenNoEditor) {
  {
    SCOPED_TRACE("a read-only column selects the row and opens nothing");
    list->SetReadOnlyColumn(0, TRUE);
    ClickCell(2, 0);
    EXPECT_EQ(list->GetActiveEditor(), nullptr);
    EXPECT_TRUE(list->GetItemState(2, LVIS_SELECTED));
    NMLVDISPINFO info{};
    info.hdr = {list->m_hWnd, kListId, LVN_BEGINLABELEDIT_A};
    info.item.iSubItem = 0;
    // The list's answer to the label edit notification comes back through the owner: 1 refuses the
    // edit in read-only column 0, 0 allows it in column 1.
    EXPECT_EQ(owner.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info)), 1);  // refused
    info.item.iSubItem = 1;
    EXPECT_EQ(owner.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info)), 0);
  }
  {
    SCOPED_TRACE("below the last row the click is swallowed and the selection stays");
    CRect client;
    list->GetClientRect(&client);
    uitest::ClickAt(list->m_hWnd, 20, client.bottom - 5);
    // Row 2 was selected by the block before, so the order of these blocks matters.
    EXPECT_TRUE(list->GetItemState(2, LVIS_SELECTED));
    EXPECT_EQ(list->GetActiveEditor(), nullptr);
  }
  {
    SCOPED_TRACE("Shift held selects without editing");
    ClickCell(3, 1, true);
    EXPECT_EQ(list->GetActiveEditor(), nullptr);
  }
}

// Scrolling would leave the editor standing over the wrong cell, so it ends the edit. This counts
// as a store, not as a cancel.
TEST_F(EditableListTest, ScrollingTheListEndsTheEditAndKeepsTheText) {
  list->SetEditText("");
  ClickCell(0, 1);
  ASSERT_NE(list->GetActiveEditor(), nullptr);
  // The cell text is selected when the editor opens, so typing replaces "7" and does not add to
  // it.
  Type("42");
  list->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  PumpDialogs();
  EXPECT_EQ(list->GetItemText(0, 1), CString("42"));
  EXPECT_EQ(list->GetActiveEditor(), nullptr);
}

// The drop-down shows at most ten choices and adds one cell height more: 3 choices give 4 heights
// below the cell, 25 give 10 + 1 = 11. With the cell itself the whole is 5 or 12 cell heights.
TEST_F(EditableListTest, AChoiceColumnOpensTheDropDownSizedToItsChoices) {
  list->SetComboColumn(2, TRUE);
  EXPECT_TRUE(list->IsComboColumn(2));
  struct Row {
    const char* name;
    int choices;
    int below;  // cell heights added below the cell
  };
  const Row rows[] = {{"three choices", 3, 4}, {"twenty-five choices show ten", 25, 11}};
  int row = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ++row;
    // The list asks its owner for the choices when the editor opens: wParam is the column, lParam
    // the string array to fill.
    owner.answer = [&](UINT msg, WPARAM column, LPARAM lp) -> LRESULT {
      if (msg != WM_EDITLIST_CHOICES) return 0;
      EXPECT_EQ(column, 2u);
      auto* out = reinterpret_cast<CStringArray*>(lp);
      out->Add("solid");
      out->Add("dashed");
      for (int i = 2; i < r.choices; ++i) out->Add(i == 2 ? "dotted" : "more");
      return 0;
    };
    list->SetItemText(row, 2, "solid");
    CRect cell;
    list->GetCellRect(2, row, &cell);
    ClickCell(row, 2);
    CCellComboEditor* combo = GetCellComboEditor();
    ASSERT_TRUE(combo->m_hWnd && IsWindow(combo->m_hWnd));
    EXPECT_EQ(combo->GetCount(), r.choices);
    EXPECT_EQ(combo->GetCurSel(), 0);  // the entry equal to the cell text
    HWND choices = ::GetDlgItem(combo->m_hWnd, 1000);
    ASSERT_NE(choices, nullptr);
    combo->ShowDropDown(TRUE);  // dropped, the box and its list stand at the full height
    CRect box, shown, made;
    combo->GetWindowRect(&box);
    ::GetWindowRect(choices, &shown);
    // The box and its list are separate windows, so their screen rectangles are joined and then
    // converted to the list's client coordinates, in which GetCellRect answers.
    made.UnionRect(&box, &shown);
    list->ScreenToClient(&made);
    EXPECT_EQ(made.left, cell.left);
    EXPECT_EQ(made.top, cell.top);
    EXPECT_EQ(made.Height(), cell.Height() + r.below * cell.Height());
    // The new choice must be set before the list closes, because closing ends the edit and stores
    // the current entry.
    combo->SetCurSel(1);
    combo->ShowDropDown(FALSE);  // closing the list ends the edit
    PumpDialogs();
    EXPECT_EQ(list->GetItemText(row, 2), CString("dashed"));
    EXPECT_FALSE(combo->IsCancelled());
  }
  // The handler refers to the loop's row, which is gone by now, so it must not be called by later
  // messages.
  owner.answer = nullptr;
}

// Destroying a list frees the shared editors even if other code still holds pointers to them. The
// next list gets new ones on its first edit, so editor pointers must not be kept beyond a list's
// life.
TEST_F(EditableListTest, TheSharedEditorsAreMadeAgainAfterAListIsGone) {
  ClickCell(0, 1);
  ASSERT_NE(list->GetActiveEditor(), nullptr);
  Press(VK_RETURN);
  list.reset();  // frees both shared editors
  PumpDialogs();
  CEditableListCtrl other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS_STYLE, CRect(10, 10, 310, 210), &owner,
                           kListId + 1));
  other.InsertColumn(0, "A", LVCFMT_LEFT, 100);
  other.InsertItem(0, "old");
  CRect r;
  other.GetCellRect(0, 0, &r);
  uitest::ClickAt(other.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  ASSERT_NE(other.GetActiveEditor(), nullptr);
  Type("new");
  Press(VK_RETURN);
  EXPECT_EQ(other.GetItemText(0, 0), CString("new"));
}

TEST_F(EditableListTest, BeginWhileTheLastWindowStandsOnlyTakesTheNewCell) {
  CCellTextEditor* editor = GetCellTextEditor();
  CRect r(0, 20, 60, 40);
  ASSERT_TRUE(editor->Begin(0x1C0, r, list.get(), 0, 0, 1, "", "first"));
  // A second Begin while the window is open makes no new one: it returns 1, moves the target from
  // cell (0, 1) to (3, 2) and ignores the text "second".
  EXPECT_EQ(editor->Begin(0x1C0, r, list.get(), 0, 3, 2, "", "second"), 1);
  EXPECT_EQ(editor->GetRow(), 3);
  EXPECT_EQ(editor->GetColumn(), 2);
  CString shown;
  editor->GetWindowText(shown);
  EXPECT_EQ(shown, CString("first"));  // the earlier text stays shown
  // Losing the focus ends the edit and stores the shown text in the new target cell.
  list->SetFocus();
  PumpDialogs();
  EXPECT_EQ(list->GetItemText(3, 2), CString("first"));
}

}  // namespace
