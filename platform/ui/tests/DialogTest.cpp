// Dialogs as a user drives them: typing into edits, Tab and the arrow keys, Enter
// and Escape, the default button, data exchange with validation, modeless dialogs
// and the dialog item calls.
#include <gtest/gtest.h>

#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

// Drives dialogs built from text templates on a headless display and checks what keys, data
// exchange and item calls do to them. The modal tests prepare COrderDialog with InitModalIndirect,
// queue steps in a DialogScript and then call DoModal, so a step's checks run while the dialog is
// open and the later ones see the members the exchange left. The modeless tests use CreateIndirect
// and destroy the window themselves. The template's ids and control order are shared by the
// exchange, the message map and the expected Tab stops, so they have to change together.
const char kOrderForm[] = R"(dialog 900
caption "Order"
size 200 120
control ltext -1 5 5 40 10 "Name"
control edit 101 50 5 100 12 -
control ltext -1 5 22 40 10 "Count"
control edit 102 50 22 40 12 - number
control autocheckbox 103 5 40 80 10 "Urgent"
control autoradiobutton 104 5 55 40 10 "Small" group tabstop
control autoradiobutton 105 50 55 40 10 "Medium"
control autoradiobutton 106 95 55 40 10 "Large"
control pushbutton 107 5 70 40 14 "Extra" group
control pushbutton 108 50 70 40 14 "Off" disabled
control defpushbutton 1 100 100 45 14 "OK"
control pushbutton 2 150 100 45 14 "Cancel"
)";

// The members are both input and output: they fill the controls when the dialog opens, and OK
// writes the controls back into them.
class COrderDialog : public CDialog {
 public:
  CString name = "Ann";
  int count = 3;
  int urgent = 0;
  // Index within the radio group that starts at 104, counted from 0, so 1 means 105, "Medium".
  int size = 1;
  int extraPressed = 0;
  // Runs in both directions, loading and saving. Each DDV call directly follows the DDX call of
  // its own value, because a refusal returns the focus to the control exchanged last.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 101, name);
    DDV_MaxChars(dx, name, 8);
    DDX_Text(dx, 102, count);
    DDV_MinMaxInt(dx, count, 1, 99);
    DDX_Check(dx, 103, urgent);
    DDX_Radio(dx, 104, size);
  }
  void OnExtra() { ++extraPressed; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COrderDialog, CDialog)
  ON_BN_CLICKED(107, OnExtra)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  // Resets the text table and the message box hook, so that no text or queued answer carries over
  // between tests.
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    UseTexts({});
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override { MessageBoxHook::Reset(); }
};

TEST_F(DialogTest, TypingTabSpaceArrowsAndEnterGiveOkWithTheValues) {
  COrderDialog dlg;
  dlg.InitModalIndirect(Template(kOrderForm));
  DialogScript script;
  // Queued before DoModal, which does not return until the dialog ends; the controls exist only
  // while the step runs.
  script.Then([&](HWND h) {
    EXPECT_EQ(FocusId(), 101);              // the first tab stop
    EXPECT_EQ(Text(h, 101), "Ann");         // loaded by UpdateData(FALSE)
    Type("Bo");                             // the loaded text is selected: typing replaces it
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), 102);
    Type("4x2");                            // the number edit refuses the letter
    EXPECT_EQ(Text(h, 102), "42");
    Press(VK_TAB);
    Press(VK_SPACE);                        // the check box
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), 105);              // the checked radio button is its group's tab stop
    // From 105 to 106 the group index goes from 1 to 2, the size expected after OK.
    Press(VK_DOWN);                         // moves in the group and checks
    EXPECT_EQ(FocusId(), 106);
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), 107);
    Press(VK_TAB);                          // 108 is disabled: skipped
    EXPECT_EQ(FocusId(), 1);
    Press(VK_TAB);
    Press(VK_TAB);                          // wraps to the start
    EXPECT_EQ(FocusId(), 101);
    Press(VK_TAB, true);                    // Shift+Tab goes back
    EXPECT_EQ(FocusId(), 2);
    // Leaves Cancel for the edit 101 first: Enter on a focused push button would press that
    // button, here Cancel.
    Press(VK_TAB);
    Press(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Without this check, a step that never ran would leave its expectations untested.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.name, "Bo");
  EXPECT_EQ(dlg.count, 42);
  EXPECT_EQ(dlg.urgent, 1);
  EXPECT_EQ(dlg.size, 2);
  EXPECT_EQ(dlg.m_hWnd, nullptr);  // destroyed after the loop
}

// Cancel does no exchange back, so "Zed" stays in the control and the member keeps "Ann".
TEST_F(DialogTest, EscapeCancelsAndKeepsTheMembers) {
  COrderDialog dlg;
  dlg.InitModalIndirect(Template(kOrderForm));
  DialogScript script;
  script.Then([&](HWND) {
    Type("Zed");
    Press(VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.name, "Ann");
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonPressesThatButtonNotTheDefault) {
  COrderDialog dlg;
  dlg.InitModalIndirect(Template(kOrderForm));
  DialogScript script;
  script.Then([&](HWND h) {
    ::GotoDlgCtrl(h, GetDlgItem(h, 107));
    // The focused push button takes the default look from OK.
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(h, 107), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(h, 1), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    Press(VK_RETURN);
    EXPECT_EQ(dlg.extraPressed, 1);
    EXPECT_TRUE(IsWindow(h));                 // still open
    ::GotoDlgCtrl(h, GetDlgItem(h, 101));     // back in an edit: OK is the default again
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(h, 1), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // The focus is in edit 101, so Enter goes to whichever button is the default, now 107.
    dlg.SetDefID(107);                        // a new default button
    Press(VK_RETURN);
    EXPECT_EQ(dlg.extraPressed, 2);
    dlg.SetDefID(108);                        // a disabled default does nothing
    Press(VK_RETURN);
    EXPECT_TRUE(IsWindow(h));
    dlg.SetDefID(1);
    // Ends the modal loop; the Enter presses before it leave the dialog open.
    Press(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, RefusedValueKeepsTheDialogOpenWithTheEditSelected) {
  COrderDialog dlg;
  dlg.InitModalIndirect(Template(kOrderForm));
  // SetUp emptied the text table, so the formats for both refusals are supplied here; the expected
  // texts are these with 1, 99 and 8 filled in.
  UseTexts({{kTextParseIntRange, "Please enter a whole number from %s to %s."},
            {kTextParseStringSize, "Please enter no more than %d characters."}});
  std::vector<CString> boxTexts;
  // Handles one message box. It is queued twice after the main step, once for each refusal, and
  // each runs while that step is still inside its Enter press.
  auto answerBox = [&](HWND box) {
    boxTexts.push_back(Text(box, 21));  // the box's text
    Press(VK_RETURN);                   // its OK
  };
  DialogScript script;
  script.Then([&](HWND h) {
    // Tab selects the loaded "3", so "500" replaces it.
    Press(VK_TAB);
    Type("500");
    Press(VK_RETURN);                         // 500 is above 99: a box, then back here
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(FocusId(), 102);
    DWORD a = 0, b = 0;
    SendMessage(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);                         // the whole text selected for retyping
    Type("7");
    Press(VK_TAB, true);
    Type("Bartholomew");                      // the edit takes 8 (DDV_MaxChars limits it)
    EXPECT_EQ(Text(h, 101), "Bartholo");
    SetDlgItemText(h, 101, "Bartholomew");    // code is not limited; the exchange refuses it
    Press(VK_RETURN);
    EXPECT_EQ(FocusId(), 101);
    Type("Bart");
    Press(VK_RETURN);
  }).Then(answerBox).Then(answerBox);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(boxTexts.size(), 2u);
  EXPECT_EQ(boxTexts[0], "Please enter a whole number from 1 to 99.");
  EXPECT_EQ(boxTexts[1], "Please enter no more than 8 characters.");
  EXPECT_EQ(dlg.count, 7);
  EXPECT_EQ(dlg.name, "Bart");
}

// -1 means the dialog could not be created, which keeps it apart from IDOK and IDCANCEL.
TEST_F(DialogTest, MissingTemplateFailsDoModal) {
  CDialog dlg(64999);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, ModelessDialogTakesKeysThroughTheLoopAndEndsWithDestroy) {
  COrderDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Template(kOrderForm)));
  EXPECT_TRUE(dlg.IsWindowVisible());
  // There is no DoModal here, so the test makes the dialog active before it sends keys.
  SetActiveWindow(dlg.m_hWnd);
  ::GotoDlgCtrl(dlg.m_hWnd, GetDlgItem(dlg.m_hWnd, 102));
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), 103);
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, DialogItemCallsReadAndWriteTheControls) {
  COrderDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Template(kOrderForm)));
  HWND h = dlg.m_hWnd;
  struct Row {
    const char* name;
    const char* text;
    bool isSigned;
    bool ok;
    UINT value;
  };
  static const Row kRows[] = {
      {"plain", "12", true, true, 12},
      {"blanks and sign", " -5 ", true, true, static_cast<UINT>(-5)},
      {"sign when unsigned", "-5", false, false, 0},
      {"trailing letter", "12a", true, false, 0},
      {"empty", "", true, false, 0},
      {"largest unsigned", "4294967295", false, true, 4294967295u},
      {"past the largest signed", "2147483648", true, false, 0},
      {"smallest signed", "-2147483648", true, true, 0x80000000u},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SetDlgItemText(h, 101, row.text);
    // Starts as neither TRUE nor FALSE. Since -1 counts as true below, a refused row passes only
    // if the call really stores 0.
    BOOL ok = -1;
    UINT v = GetDlgItemInt(h, 101, &ok, row.isSigned);
    EXPECT_EQ(ok != 0, row.ok);
    if (row.ok) {
      EXPECT_EQ(v, row.value);
    }
  }
  // TRUE asks for signed output; read as unsigned, the same bits would be 4294967279.
  dlg.SetDlgItemInt(101, static_cast<UINT>(-17), TRUE);
  EXPECT_EQ(Text(h, 101), "-17");
  dlg.CheckRadioButton(104, 106, 104);
  EXPECT_EQ(dlg.GetCheckedRadioButton(104, 106), 104);
  EXPECT_EQ(dlg.IsDlgButtonChecked(105), 0u);
  dlg.CheckDlgButton(103, BST_CHECKED);
  EXPECT_EQ(dlg.IsDlgButtonChecked(103), 1u);
  CString text;
  // The result is the length of the text: 5 for "Extra".
  EXPECT_EQ(dlg.GetDlgItemText(107, text), 5);
  EXPECT_EQ(text, "Extra");
  dlg.DestroyWindow();
}

TEST_F(DialogTest, WindowCloseAsksForCancel) {
  COrderDialog dlg;
  dlg.InitModalIndirect(Template(kOrderForm));
  DialogScript script;
  // Posted, not sent, so the step returns before the close is handled by the modal loop.
  script.Then([&](HWND h) { PostMessage(h, WM_CLOSE, 0, 0); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
