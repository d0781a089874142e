// The command key dialog over a command table of its own: the list of one menu's
// commands, keys taken back, the rebuild from the menus, export and import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/TextTable.h"
#include "dialogs/system/CommandKeyDlg.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandKeyDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    uitest::UseTexts({{1012, "Pattern design"},
                      {1013, "Grading"},
                      {1052, "Undo(U)\\tCtrl+Z"},
                      {1053, "Redo"},
                      {1054, "Grade by\\rules"},
                      {1055, "Zoom"}});
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    CommonDialogHook::Reset();
    keyFile = fs::path(g_folders.Path(CDataFolders::kProgram)) / "VekCom.edt";
    // Undo and Zoom of the design menu with keys, a grading command no menu has now.
    std::ofstream(keyFile, std::ios::binary) << "3\n0,10401,1052,U\n0,12101,1055,Z\n1,14999,1054,G\n";
    table.Load();
    ASSERT_EQ(table.GetKeyTable()->count, 3);
  }
  void TearDown() override {
    CommonDialogHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  void Menus(CCommandKeyDlg& dlg) {
    dlg.m_table = &table;
    dlg.m_menus[0] = {{10401, 1052}, {10402, 1053}, {12101, 1055}, {10401, 1052}};
    dlg.m_menus[1] = {{12101, 1055}};
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  CCommandTable table;
  fs::path keyFile;
};

}  // namespace

TEST_F(CommandKeyDlgTest, KeysTypedInTheListAreSavedAndTheMenusRebuildTheList) {
  CCommandKeyDlg dlg;
  Menus(dlg);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    CCommandKeyDlg& d = *static_cast<CCommandKeyDlg*>(CWnd::FromHandle(h));
    ASSERT_EQ(d.GetList().GetItemCount(), 2);
    EXPECT_EQ(d.GetList().GetItemText(0, 0), "Undo");  // cut at "("
    EXPECT_EQ(d.GetList().GetItemText(1, 1), "Z");
    d.GetList().SetItemText(1, 1, "ZZ");
    // The grading menu: the edit of the design list is kept across the change.
    ::CheckDlgButton(h, 1033, BST_CHECKED);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1033, BN_CLICKED), 0);
    ASSERT_EQ(d.GetList().GetItemCount(), 1);
    EXPECT_EQ(d.GetList().GetItemText(0, 0), "Grade by");  // cut at the backslash
    // From the menus: Redo comes in without a key, the grading command no menu has goes,
    // the item listed twice keeps its key both times.
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1106, BN_CLICKED), 0);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Read(keyFile), "5\n0,10401,1052,U\n0,10402,1053,\n0,12101,1055,ZZ\n0,10401,1052,U\n1,12101,1055,\n");
}

TEST_F(CommandKeyDlgTest, ExportCopiesTheKeyFileAndACancelledImportKeepsTheEdits) {
  const std::string exported = (fs::path(g_folders.Path(CDataFolders::kProgram)) / "mine").string();
  CCommandKeyDlg dlg;
  Menus(dlg);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    CCommandKeyDlg& d = *static_cast<CCommandKeyDlg*>(CWnd::FromHandle(h));
    d.GetList().SetItemText(0, 1, "UU");
    CommonDialogHook::PushFiles({exported.c_str()});
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1225, BN_CLICKED), 0);
    // A key typed after the export, then an import given up: the key used to be lost
    // to a reload of the file.
    d.GetList().SetItemText(1, 1, "ZOOM");
    CommonDialogHook::PushCancel();
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1226, BN_CLICKED), 0);
    EXPECT_EQ(d.GetList().GetItemText(1, 1), "ZOOM");
    // The exported file imported: its keys come back, the menus' commands added.
    CommonDialogHook::PushFiles({(exported + ".cmm").c_str()});
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1226, BN_CLICKED), 0);
    EXPECT_EQ(d.GetList().GetItemText(0, 1), "UU");
    EXPECT_EQ(d.GetList().GetItemText(2, 1), "Z");
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  EXPECT_EQ(Read(exported + ".cmm"), "3\n0,10401,1052,UU\n0,12101,1055,Z\n1,14999,1054,G\n");
}
