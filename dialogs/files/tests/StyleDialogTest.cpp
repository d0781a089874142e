// The style folder dialog: it starts in the parent of the remembered folder, the style
// name follows the name typed or the folder picked, Enter in the name box saves into a
// new folder (a file of that name is refused, an existing folder is asked about), and
// the path bar's message only lists its folder.
#include "dialogs/files/StyleDialog.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "platform/sys/Files.h"
#include "shell/FileDialogLayout.h"
#include "shell/InfoDB.h"
#include "shell/StyleInfoFields.h"

using filestest::TypeInto;
using uitest::DialogScript;

namespace {

class StyleDialogTest : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    data = folder / "Data";
    ASSERT_TRUE(folder.Write("Data/Coats/keep", ""));
    WritePrivateProfileString("LastOpened", "PacFile", (data + "/Coats").c_str(), (folder / "Main.ini").c_str());
  }
  std::string data;
};

TEST_F(StyleDialogTest, EnterInTheNameBoxMakesTheStyleFolderAndKeepsTheRecord) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, kIdFileFolder), CString(data.c_str()));  // the parent of Data/Coats
    TypeInto(dlg, CStyleDialog::kIdNameBox, "Shirt01");
    EXPECT_EQ(uitest::Text(dlg, kIdInfoStyle), "Shirt01");  // the style follows the name
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    ::SetFocus(GetDlgItem(dlg, CStyleDialog::kIdNameBox));
    uitest::Press(VK_RETURN);
  });
  CStyleDialog d;
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(d.GetStylePath(), CString((data + "/Shirt01").c_str()));
  EXPECT_TRUE(FolderExists((data + "/Shirt01").c_str()));
  EXPECT_EQ(std::string(d.GetStyleInfo()->path), data + "/Shirt01/Shirt01.pac");
  EXPECT_STREQ(d.GetStyleInfo()->style, "Shirt01");
  EXPECT_EQ(Ini("Main.ini", "LastOpened", "PacFile"), data);
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Author"), "Ann");
  EXPECT_FALSE(folder.Has("InfoDB.dat"));  // the pattern file is not written yet
  ASSERT_TRUE(d.AddToIndex());
  CInfoDB db;
  ASSERT_TRUE(db.LoadFrom((folder / "InfoDB.dat").c_str()));
  ASSERT_EQ(db.GetCount(), 1);
  EXPECT_EQ(std::string(db.GetAt(0)->path), data + "/Shirt01/Shirt01.pac");
}

TEST_F(StyleDialogTest, AFileOfTheNameIsRefusedAndAnExistingFolderIsAskedAbout) {
  ASSERT_TRUE(folder.Write("Data/Plain", "not a folder"));
  DialogScript script;
  script.Then([&](HWND dlg) {
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    TypeInto(dlg, CStyleDialog::kIdNameBox, "Plain");
    MessageBoxHook::PushAnswer(IDOK);
    SendMessage(dlg, WM_COMMAND, CStyleDialog::kIdSave, 0);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(MessageBoxHook::LastText(), CString((data + "/Plain").c_str()) + AfxLoadText(32303).Mid(2));
    TypeInto(dlg, CStyleDialog::kIdNameBox, "Coats");
    MessageBoxHook::PushAnswer(IDNO);
    SendMessage(dlg, WM_COMMAND, CStyleDialog::kIdSave, 0);
    EXPECT_TRUE(IsWindow(dlg));  // No: it stays open
    EXPECT_EQ(MessageBoxHook::LastText(), "Coats" + AfxLoadText(20064));
    MessageBoxHook::PushAnswer(IDYES);
    SendMessage(dlg, WM_COMMAND, CStyleDialog::kIdSave, 0);
  });
  CStyleDialog d;
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.GetStylePath(), CString((data + "/Coats").c_str()));
  EXPECT_EQ(folder.Read("Data/Plain"), "not a folder");
}

TEST_F(StyleDialogTest, APickedFolderIsTheProposedNameAndThePathBarOnlyListsItsFolder) {
  ASSERT_TRUE(folder.Write("Other/keep", ""));
  const std::string other = folder / "Other";
  DialogScript script;
  script.Then([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, kIdFileList);
    const int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("[Coats]")));
    ASSERT_GE(at, 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(uitest::Text(dlg, CStyleDialog::kIdNameBox), "Coats");
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    // With a name in the box, the bar's message must not save.
    SendMessage(dlg, kMsgPathBarOpen, 1, reinterpret_cast<LPARAM>(other.c_str()));
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(uitest::Text(dlg, kIdFileFolder), CString(other.c_str()));
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  CStyleDialog d;
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(d.HasStyleInfo());
  EXPECT_FALSE(FolderExists((other + "/Coats").c_str()));
}

}  // namespace
