// The edit control as a user types into it: GBK characters are never split by the
// caret, Backspace, Delete or a selection; password, read-only, number, case and limit
// styles; multi-line text; the clipboard.
#include <gtest/gtest.h>

#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

class EditControlTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDisplay(DisplayKind::kHeadless); }
  void TearDown() override {
    if (m_dlg) DestroyWindow(m_dlg);
  }
  // A dialog with one edit of the given style words, focused.
  HWND Edit(const std::string& words) {
    if (m_dlg) DestroyWindow(m_dlg);
    m_dlg = CreateDialogIndirectParam(
        Template("dialog 940\nsize 160 80\ncontrol edit 5 5 5 150 60 - " + words + "\n"), nullptr, nullptr, 0);
    ShowWindow(m_dlg, SW_SHOW);
    HWND e = GetDlgItem(m_dlg, 5);
    ::GotoDlgCtrl(m_dlg, e);
    return e;
  }
  static std::pair<DWORD, DWORD> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  HWND m_dlg = nullptr;
};

// "中文" in GBK: two double-byte characters.
const char kZhong[] = "\xD6\xD0";
const char kWen[] = "\xCE\xC4";

TEST_F(EditControlTest, GbkCharactersMoveAndDeleteWhole) {
  HWND e = Edit("");
  Type((std::string("a") + kZhong + kWen + "b").c_str());
  EXPECT_EQ(GetWindowTextString(e), CString((std::string("a") + kZhong + kWen + "b").c_str()));
  EXPECT_EQ(Sel(e), std::make_pair(6u, 6u));
  Press(VK_LEFT);
  Press(VK_LEFT);                       // over "b", then over 文 (two bytes)
  EXPECT_EQ(Sel(e), std::make_pair(3u, 3u));
  Press(VK_BACK);                       // removes 中 whole
  EXPECT_EQ(GetWindowTextString(e), CString((std::string("a") + kWen + "b").c_str()));
  Press(VK_DELETE);                     // removes 文 whole
  EXPECT_EQ(GetWindowTextString(e), "ab");
  SetWindowText(e, (std::string(kZhong) + kWen).c_str());
  SendMessage(e, EM_SETSEL, 1, 3);      // a selection inside characters snaps to their starts
  EXPECT_EQ(Sel(e), std::make_pair(0u, 2u));
  Press(VK_RIGHT, true);                // Shift+Right grows it by one whole character
  EXPECT_EQ(Sel(e), std::make_pair(0u, 4u));
}

TEST_F(EditControlTest, StylesFilterAndShowWhatIsTyped) {
  struct Row {
    const char* name;
    const char* words;
    const char* typed;
    const char* text;
  };
  static const Row kRows[] = {
      {"number only", "number", "1a2-3", "123"},
      {"upper case", "uppercase", "abC", "ABC"},
      {"read-only takes nothing", "readonly", "xyz", ""},
      {"single line ignores Tab characters", "", "a\tb", "ab"},
      {"password keeps the real text", "password", "pw1", "pw1"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    HWND e = Edit(row.words);
    for (const char* c = row.typed; *c; ++c) {
      char one[2] = {*c, 0};
      if (*c == '\t') SendMessage(e, WM_CHAR, '\t', 0);  // a Tab key would move the focus
      else Type(one);
    }
    EXPECT_EQ(GetWindowTextString(e), row.text);
  }
}

TEST_F(EditControlTest, MultiLineEnterArrowsAndLineQueries) {
  HWND e = Edit("multiline wantreturn");
  Type("ab");
  Press(VK_RETURN);  // the edit wants Enter: a line break, not the default button
  Type("cde");
  EXPECT_EQ(GetWindowTextString(e), "ab\r\ncde");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 4, 0), 3);
  Press(VK_UP);      // from column 3 of "cde" to the end of "ab"
  EXPECT_EQ(Sel(e), std::make_pair(2u, 2u));
  Press(VK_HOME);
  Press(VK_END, true);
  EXPECT_EQ(Sel(e), std::make_pair(0u, 2u));
}

TEST_F(EditControlTest, ClipboardCutCopyPasteAndSelectAll) {
  HWND e = Edit("");
  Type("hello");
  Press('A', false, true);   // Ctrl+A
  EXPECT_EQ(Sel(e), std::make_pair(0u, 5u));
  Press('C', false, true);   // Ctrl+C
  EXPECT_EQ(GetClipboardText(), "hello");
  Press(VK_END);
  Press('V', false, true);   // Ctrl+V
  EXPECT_EQ(GetWindowTextString(e), "hellohello");
  Press(VK_HOME);
  Press(VK_RIGHT, true);
  Press('X', false, true);   // Ctrl+X
  EXPECT_EQ(GetWindowTextString(e), "ellohello");
  EXPECT_EQ(GetClipboardText(), "h");
  HWND pw = Edit("password");
  Type("secret");
  Press('A', false, true);
  SetClipboardText("kept");
  Press('C', false, true);   // a password is not copied
  EXPECT_EQ(GetClipboardText(), "kept");
  (void)pw;
}

TEST_F(EditControlTest, LimitTakesOnlyWholeCharacters) {
  HWND e = Edit("");
  SendMessage(e, EM_LIMITTEXT, 3, 0);
  Type((std::string("ab") + kZhong).c_str());  // 中 needs two bytes, one is left
  EXPECT_EQ(GetWindowTextString(e), "ab");
  Type("c");
  EXPECT_EQ(GetWindowTextString(e), "abc");
}

}  // namespace
