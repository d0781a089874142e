// The studio's save dialogs after save by size: the style information the save dialog
// kept joins InfoDB.dat once for each size's file written, under that file's path,
// and nothing after the save has ended.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/files/SaveFileDlg.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "pattern/DesignInfo.h"
#include "programs/vekmain/SaveDialogs.h"
#include "shell/InfoDB.h"
#include "shell/StyleInfoFields.h"
#include "studio/ShellPorts.h"

namespace {

using filestest::TypeInto;

class SaveDialogsTest : public filestest::FilesTest {
 protected:
  // The style information the dialog needs and a file name, then OK.
  static void ConfirmAs(HWND dlg, const char* name) {
    TypeInto(dlg, kIdInfoStyle, "Coat 7");
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    TypeInto(dlg, kIdFileName, name);
    uitest::Click(GetDlgItem(dlg, IDOK));
  }
};

TEST_F(SaveDialogsTest, EachSizeFileWrittenGetsOneRecordOfTheKeptInformation) {
  uitest::DialogScript script;
  script.Then([](HWND dlg) { ConfirmAs(dlg, "coat"); });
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

// Save As offers the pattern file and the three exports, by the save types' order;
// a name typed without an extension takes the chosen type's. Save by size, which
// takes no type, is offered the pattern file alone.
TEST_F(SaveDialogsTest, SaveAsOffersTheExportsAndTheChosenTypesExtension) {
  const struct Row {
    int type;
    const char* ending;
  } rows[] = {{kSaveTypePattern, "/coat.pac"}, {kSaveTypeAama, "/coat.dxf"}, {kSaveTypeTiip, "/coat.dxf"},
              {kSaveTypeDxf, "/coat.dxf"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    std::vector<std::string> types;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      HWND list = GetDlgItem(dlg, kIdFileType);
      const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        types.push_back(text);
      }
      ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(row.type - 1), 0);
      ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      ConfirmAs(dlg, "coat");
    });
    CStudioSaveDialogs dialogs;
    CString path;
    int type = 0;
    PatternDesignInfo info{};
    ASSERT_TRUE(dialogs.ChooseSaveFile("", &path, &type, &info));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(types, (std::vector<std::string>{"PAC Files(*.pac)", "AAMA Files(*.dxf)", "TIIP Files(*.dxf)",
                                               "DXF Files(*.dxf)"}));
    EXPECT_EQ(type, row.type);
    const std::string chosen = path.GetString();
    ASSERT_GE(chosen.size(), std::strlen(row.ending));
    EXPECT_EQ(chosen.substr(chosen.size() - std::strlen(row.ending)), row.ending);
  }

  int offered = -1;
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    offered = static_cast<int>(::SendMessage(GetDlgItem(dlg, kIdFileType), CB_GETCOUNT, 0, 0));
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CStudioSaveDialogs dialogs;
  CString path;
  PatternDesignInfo info{};
  EXPECT_FALSE(dialogs.ChooseSaveFile("", &path, nullptr, &info));
  EXPECT_EQ(offered, 1);
}

}  // namespace
