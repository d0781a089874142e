// The save dialog: it starts in the remembered folder with the last save's style
// information, refuses an empty style name or author, and on OK keeps one record
// (texts cut at character boundaries), the defaults and the folder; the record joins
// InfoDB.dat only once the caller has written the file.
#include <cstring>

#include "dialogs/files/SaveFileDlg.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "shell/InfoDB.h"
#include "shell/StyleInfoFields.h"

using filestest::TypeInto;
using uitest::Click;
using uitest::DialogScript;

namespace {

class SaveFileDlgTest : public filestest::FilesTest {};

int IndexCount(const std::string& path) {
  CInfoDB db;
  return db.LoadFrom(path.c_str()) ? db.GetCount() : -1;
}

TEST_F(SaveFileDlgTest, OkKeepsOneRecordCutAtACharacterAndTheDefaultsAndTheFolder) {
  const std::string coats = folder / "Data/Coats";
  ASSERT_TRUE(folder.Write("Data/Coats/keep", ""));
  WritePrivateProfileString("LastOpened", "PacFile", coats.c_str(), (folder / "Main.ini").c_str());
  StyleInfoRecord earlier;
  ASSERT_TRUE(SetRecordPath(&earlier, (coats + "/Old.pac").c_str()));
  {
    CInfoDB db;
    db.AddRecord(earlier);
    ASSERT_TRUE(db.SaveTo((folder / "InfoDB.dat").c_str()));
  }
  // 29 letters and a double-byte character: a plain 30-byte cut would keep half of it.
  const std::string style = std::string(29, 'S') + "\xC4\xE3" "X";
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, kIdFileFolder), CString(coats.c_str()));
    EXPECT_EQ(uitest::Text(dlg, kIdInfoStyle), "");  // a first save: no defaults yet
    EXPECT_EQ(SendDlgItemMessage(dlg, kIdInfoSeason, CB_GETCURSEL, 0, 0), 0);  // Season defaults to 0
    TypeInto(dlg, kIdInfoStyle, style.c_str());
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    TypeInto(dlg, kIdInfoNote, "A note of more than eighteen bytes");
    SendDlgItemMessage(dlg, kIdInfoSeason, CB_SETCURSEL, 2, 0);
    TypeInto(dlg, kIdFileName, "Shirt01");
    Click(GetDlgItem(dlg, IDOK));
  });
  CSaveFileDlg d(FALSE, "pac", nullptr, 6, "PAC Files(*.pac)|*.pac||");
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(d.GetPathName(), CString((coats + "/Shirt01.pac").c_str()));
  ASSERT_TRUE(d.HasStyleInfo());
  const StyleInfoRecord& r = *d.GetStyleInfo();
  EXPECT_EQ(std::string(r.style), std::string(29, 'S'));
  EXPECT_STREQ(r.author, "Ann");
  EXPECT_EQ(std::string(r.note), std::string("A note of more tha"));
  EXPECT_EQ(r.season, 2);
  EXPECT_EQ(std::string(r.path), coats + "/Shirt01.pac");
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Style"), std::string(29, 'S'));
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Author"), "Ann");
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Season"), "2");
  EXPECT_EQ(Ini("Main.ini", "LastOpened", "PacFile"), coats);
  // Nothing is in the index before the file is written.
  EXPECT_EQ(IndexCount(folder / "InfoDB.dat"), 1);
  ASSERT_TRUE(d.AddToIndex());
  CInfoDB db;
  ASSERT_TRUE(db.LoadFrom((folder / "InfoDB.dat").c_str()));
  ASSERT_EQ(db.GetCount(), 2);
  uint8_t a[StyleInfoRecord::kBytes], b[StyleInfoRecord::kBytes];
  PackStyleInfoRecord(*db.GetAt(1), a);
  PackStyleInfoRecord(r, b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);

  // The next save starts from these defaults.
  DialogScript again;
  again.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, kIdInfoStyle), CString(std::string(29, 'S').c_str()));
    EXPECT_EQ(SendDlgItemMessage(dlg, kIdInfoSeason, CB_GETCURSEL, 0, 0), 2);
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  CSaveFileDlg second(FALSE, "pac", nullptr, 6, "PAC Files(*.pac)|*.pac||");
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_FALSE(second.HasStyleInfo());
}

TEST_F(SaveFileDlgTest, AnEmptyStyleOrAuthorIsRefusedAndNothingIsWritten) {
  struct Row {
    const char* style;
    const char* author;
    int text;
  };
  const Row rows[] = {{"", "Ann", 20061}, {"", "", 20061}, {"Coat", "", 20062}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    MessageBoxHook::Reset();
    DialogScript script;
    script.Then([&](HWND dlg) {
      TypeInto(dlg, kIdInfoStyle, row.style);
      TypeInto(dlg, kIdInfoAuthor, row.author);
      TypeInto(dlg, kIdFileName, "Shirt01");
      MessageBoxHook::PushAnswer(IDOK);
      Click(GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(IsWindow(dlg));  // still open with the user's entries
      EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(row.text));
      Click(GetDlgItem(dlg, IDCANCEL));
    });
    CSaveFileDlg d(FALSE, "pac", nullptr, 6, "PAC Files(*.pac)|*.pac||");
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_FALSE(d.HasStyleInfo());
    EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Style"), "<none>");
    EXPECT_FALSE(folder.Has("InfoDB.dat"));
  }
}

}  // namespace
