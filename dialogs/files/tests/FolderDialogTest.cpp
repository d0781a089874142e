// The folder picker: the names of the picked folders go into the name box (several
// in quotes, each followed by a space) and OK or Enter alike give back the folder
// shown and the names.
#include "dialogs/files/tests/FilesTestKit.h"
#include "shell/FolderDialog.h"

using uitest::DialogScript;

namespace {

class FolderDialogTest : public filestest::FilesTest {};

void Pick(HWND dlg, const std::vector<const char*>& names) {
  HWND list = GetDlgItem(dlg, kIdFileList);
  SendMessage(list, LB_SETSEL, FALSE, -1);
  for (const char* n : names) {
    const std::string shown = std::string("[") + n + "]";
    const int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(shown.c_str())));
    ASSERT_GE(at, 0) << n;
    SendMessage(list, LB_SETSEL, TRUE, at);
  }
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST_F(FolderDialogTest, PickedFoldersComeBackByOkAndByEnterAlike) {
  for (const char* f : {"Src/A/keep", "Src/B/keep", "Src/C/keep"}) ASSERT_TRUE(folder.Write(f, ""));
  const std::string src = folder / "Src";
  struct Row {
    const char* name;
    std::vector<const char*> picked;
    CString box;
    bool enter;
  };
  const Row rows[] = {
      {"two by OK", {"A", "B"}, "\"A\" \"B\" ", false},
      {"two by Enter", {"A", "C"}, "\"A\" \"C\" ", true},
      {"one without quotes", {"B"}, "B", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DialogScript script;
    script.Then([&](HWND dlg) {
      Pick(dlg, row.picked);
      EXPECT_EQ(uitest::Text(dlg, kIdFileName), row.box);
      if (row.enter) {
        ::SetFocus(GetDlgItem(dlg, kIdFileName));
        uitest::Press(VK_RETURN);
      } else {
        uitest::Click(GetDlgItem(dlg, IDOK));
      }
    });
    CFolderDialog d;
    d.m_ofn.Flags |= OFN_ALLOWMULTISELECT;
    d.m_ofn.lpstrInitialDir = src.c_str();
    d.m_okText = "Import";
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_folderPath, CString(src.c_str()));
    std::vector<CString> expected(row.picked.begin(), row.picked.end());
    EXPECT_EQ(d.m_folderNames, expected);
  }
}

TEST_F(FolderDialogTest, NamesAreSplitAtQuotes) {
  using V = std::vector<CString>;
  EXPECT_EQ(CFolderDialog::SplitNames("\"A\" \"B\" "), (V{"A", "B"}));
  EXPECT_EQ(CFolderDialog::SplitNames("Coats"), (V{"Coats"}));
  EXPECT_EQ(CFolderDialog::SplitNames("\"\" \" \""), (V{}));
  EXPECT_EQ(CFolderDialog::SplitNames(""), (V{}));
}

}  // namespace
