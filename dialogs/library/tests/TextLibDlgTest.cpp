// The text library dialog: the record OK writes (golden bytes from its layout), the
// ".czl" it stores from the list, libraries that cannot be read, long rows, more
// rows than the list's hundred, and the picker putting a text into its target.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/Folders.h"
#include "dialogs/library/TextLibDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Input.h"

using uitest::DialogScript;
using uitest::Press;
using uitest::PumpDialogs;

namespace {

using libtest::Bytes;
using libtest::ClickTreeLabel;
using libtest::TableText;
using libtest::TreeFile;

class TextLibDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    textFolder = g_folders.Path(CDataFolders::kText);
  }
  // A library file of the texts, through the library's own writer.
  void MakeLibrary(const char* name, const std::vector<std::string>& texts) {
    CTextLibrary lib;
    for (const std::string& t : texts) ASSERT_EQ(lib.AddText(t.c_str()), 0);
    ASSERT_EQ(lib.Save(name), 0);
  }
  std::vector<std::string> Stored(const char* name) {
    CTextLibrary lib;
    EXPECT_EQ(lib.Load(name), 0);
    std::vector<std::string> out;
    for (int i = 0; i < lib.GetTextCount(); ++i) {
      char text[CTextLibrary::kBlockSize] = {};
      lib.GetText(i, text);
      out.emplace_back(text);
    }
    return out;
  }
  // Types into a list cell as a user does: a click on it, the text, Enter.
  static void EditCell(CEditableListCtrl& list, int row, const char* text) {
    CRect cell;
    ASSERT_TRUE(list.GetCellRect(0, row, &cell));
    uitest::ClickAt(list.m_hWnd, cell.left + 10 + row % 7, cell.CenterPoint().y);
    ASSERT_NE(list.GetActiveEditor(), nullptr);
    uitest::Type(text);
    Press(VK_RETURN);
  }
  std::string textFolder;
};

TEST_F(TextLibDlgTest, OkStoresTheLibraryAndWritesTheRecordOfItsLayout) {
  MakeLibrary("a", {"FRONT", "BACK", "SLEEVE"});
  const std::string path = textFolder + "/a.czl";
  ASSERT_EQ(Bytes(path).size(), 194u);  // a 16-bit count and three 64-byte entries
  int rows = 0;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* d = static_cast<CTextLibDlg*>(CWnd::FromHandlePermanent(dlg));
    rows = d->GetList().GetItemCount();
    EXPECT_EQ(d->GetList().GetItemText(2, 0), CString("SLEEVE"));
    EXPECT_EQ(d->GetList().GetItemText(3, 0), CString(""));
    // The rows are cells to edit, not a choice: none shows selected.
    for (int i = 0; i < rows; ++i) EXPECT_FALSE(d->GetList().GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) << i;
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CTextLibDlg d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(rows, CTextLibDlg::kRows);
  // Golden: the size as a float, the 256-byte path, the exit word 7.
  std::vector<uint8_t> golden(4 + CTextLibDlg::kRecordSize, 0);
  const float size = 258.0f;
  std::memcpy(golden.data(), &size, 4);
  std::memcpy(golden.data() + 4, path.data(), path.size());
  golden[4 + 256] = 7;
  EXPECT_EQ(Bytes(ToolRecordPath("11009")), golden);
  // Stored again unchanged: the same bytes, which read back as the same texts.
  EXPECT_EQ(Bytes(path).size(), 194u);
  EXPECT_EQ(Stored("a"), (std::vector<std::string>{"FRONT", "BACK", "SLEEVE"}));
}

TEST_F(TextLibDlgTest, EditedRowsAreStoredWithTextsAfterAnEmptyRowAndLongRowsCut) {
  MakeLibrary("a", {"FRONT", "BACK", "SLEEVE"});
  const std::string longText(70, 'L');
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* d = static_cast<CTextLibDlg*>(CWnd::FromHandlePermanent(dlg));
    EditCell(d->GetList(), 1, "YOKE");
    EditCell(d->GetList(), 4, "after a gap");  // row 3 stays empty
    EditCell(d->GetList(), 5, longText.c_str());
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CTextLibDlg d;
  d.DoModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Stored("a"), (std::vector<std::string>{"FRONT", "YOKE", "SLEEVE", "", "after a gap", longText.substr(0, 63)}));
}

TEST_F(TextLibDlgTest, ALibraryThatCannotBeReadShowsEmptyAndIsNotWrittenOver) {
  MakeLibrary("a", {"FRONT", "BACK", "SLEEVE"});
  // Damaged: it claims five texts and holds the bytes of none.
  const std::string damaged("\x05\x00" "abc", 5);
  std::ofstream(textFolder + "/bad.czl", std::ios::binary) << damaged;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* d = static_cast<CTextLibDlg*>(CWnd::FromHandlePermanent(dlg));
    ASSERT_EQ(d->GetList().GetItemText(0, 0), CString("FRONT"));
    HTREEITEM bad = TreeFile(d->GetTree(), "bad.czl");
    ASSERT_NE(bad, nullptr);
    ClickTreeLabel(d->GetTree(), bad);
    EXPECT_EQ(d->GetCurrentPath(), textFolder + "/bad.czl");
    // Caught: the last library's texts shown, then stored into this file.
    EXPECT_EQ(d->GetLibrary().GetTextCount(), 0);
    for (int i = 0; i < d->GetList().GetItemCount(); ++i) EXPECT_TRUE(d->GetList().GetItemText(i, 0).IsEmpty()) << i;
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CTextLibDlg d;
  d.DoModal();
  EXPECT_TRUE(script.Done());
  std::vector<uint8_t> now = Bytes(textFolder + "/bad.czl");
  EXPECT_EQ(std::string(now.begin(), now.end()), damaged);
  EXPECT_EQ(Stored("a"), (std::vector<std::string>{"FRONT", "BACK", "SLEEVE"}));
}

TEST_F(TextLibDlgTest, MoreTextsThanTheHundredRowsAreShownAndKept) {
  std::vector<std::string> many;
  for (int i = 0; i < 130; ++i) many.push_back("T" + std::to_string(i));
  MakeLibrary("big", many);
  int rows = 0;
  DialogScript script;
  script.Then([&](HWND dlg) {
    rows = static_cast<CTextLibDlg*>(CWnd::FromHandlePermanent(dlg))->GetList().GetItemCount();
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CTextLibDlg d;
  d.DoModal();
  EXPECT_EQ(rows, 130);
  EXPECT_EQ(Stored("big"), many);
}

TEST_F(TextLibDlgTest, ThePickerPutsTheDoubleClickedTextIntoItsTarget) {
  MakeLibrary("a", {"FRONT", "BACK"});
  CEdit target;
  ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &owner, 300));
  struct Row {
    const char* name;
    int selStart, selEnd;
    const char* result;
  };
  const Row rows[] = {{"the caret after the second character", 2, 2, "abBACKcd"},
                      {"a selection is replaced", 1, 3, "aBACKd"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    target.SetWindowText("abcd");
    target.SetSel(r.selStart, r.selEnd);
    DialogScript script;
    script.Then([&](HWND dlg) {
      auto* d = static_cast<CTextLibDlg*>(CWnd::FromHandlePermanent(dlg));
      EXPECT_FALSE(::IsWindowVisible(GetDlgItem(dlg, CTextLibDlg::kNew)));
      CRect cell;
      d->GetList().GetCellRect(0, 1, &cell);
      uitest::DoubleClickAt(d->GetList().m_hWnd, cell.left + 10, cell.CenterPoint().y);
      EXPECT_EQ(d->GetList().GetActiveEditor(), nullptr);  // read-only in the picker
    });
    CTextLibDlg d(&owner);
    d.m_mode = CTextLibDlg::kModePicker;
    d.m_target = &target;
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());
    CString text;
    target.GetWindowText(text);
    EXPECT_EQ(text, CString(r.result));
    int a = 0, b = 0;
    target.GetSel(a, b);
    EXPECT_EQ(a, r.selStart + 4);  // the caret just after the inserted text
    EXPECT_EQ(b, a);
  }
}

}  // namespace
