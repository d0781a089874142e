// The studio's save dialogs after save by size: the style information the save dialog
// kept joins InfoDB.dat once for each size's file written, under that file's path,
// and nothing after the save has ended.
#include <string>

#include "dialogs/files/SaveFileDlg.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "pattern/DesignInfo.h"
#include "programs/vekmain/SaveDialogs.h"
#include "shell/InfoDB.h"
#include "shell/StyleInfoFields.h"

namespace {

using filestest::TypeInto;

class SaveDialogsTest : public filestest::FilesTest {};

TEST_F(SaveDialogsTest, EachSizeFileWrittenGetsOneRecordOfTheKeptInformation) {
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    TypeInto(dlg, kIdInfoStyle, "Coat 7");
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    TypeInto(dlg, kIdFileName, "coat");
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CStudioSaveDialogs dialogs;
  CString base;
  int type = 0;
  PatternDesignInfo info{};
  ASSERT_TRUE(dialogs.ChooseSaveFile("", &base, &type, &info));
  EXPECT_TRUE(script.Done());
  std::string stem = base.GetString();
  stem = stem.substr(0, stem.size() - 4);  // without ".pac"
  const std::string first = stem + "_1.pac", third = stem + "_3.pac";
  dialogs.SizeFileWritten(first.c_str());
  dialogs.SizeFileWritten(third.c_str());
  dialogs.StyleWritten(nullptr);  // the save by size has ended
  dialogs.SizeFileWritten((stem + "_4.pac").c_str());
  CInfoDB db;
  ASSERT_TRUE(db.LoadFrom((folder / "InfoDB.dat").c_str()));
  ASSERT_EQ(db.GetCount(), 2);
  EXPECT_EQ(std::string(db.GetAt(0)->path), first);
  EXPECT_EQ(std::string(db.GetAt(1)->path), third);
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(db.GetAt(i)->style, "Coat 7");
    EXPECT_STREQ(db.GetAt(i)->author, "Ann");
  }
}

}  // namespace
