// The system dialogs as windows under a private Xvfb with their pictures
// (dialogs/pictures/system_*.png): the backup after a run, the
// command keys and the key-in text dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/TextTable.h"
#include "dialogs/system/CommandKeyDlg.h"
#include "dialogs/system/KeyInTextDlg.h"
#include "dialogs/system/SymbolDefDlg.h"
#include "dialogs/system/SystemBackupDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

template <typename Dialog>
void Picture(Dialog& dlg, const char* name) {
  ASSERT_TRUE(dlg.Create(Dialog::IDD));
  dlg.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot(name).c_str()));
}

}  // namespace

TEST(SystemDialogsX11Test, EachDialogAsAWindow) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  MessageBoxHook::SetEcho(false);

  // The backup dialog after a run into a fresh folder.
  const std::string target = std::string(g_folders.Path(CDataFolders::kProgram)) + "/../backups";
  std::filesystem::create_directories(target);
  CSystemBackupDlg backup;
  backup.m_target = target.c_str();
  backup.m_settings = FALSE;
  backup.m_libraries = FALSE;
  Picture(backup, "system_backup_question");
  backup.SendMessage(WM_COMMAND, IDOK, 0);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(backup.m_hWnd, Shot("system_backup_done").c_str()));
  backup.DestroyWindow();

  // The command keys of the studio's own key file.
  g_commandTable.Load();
  CCommandKeyDlg keys;
  keys.m_table = &g_commandTable;
  Picture(keys, "system_command_keys");
  keys.DestroyWindow();

  // The symbol definition with two parts, the second current, then the whole symbol.
  CSymbolDefDlg symbol;
  ASSERT_TRUE(symbol.Create(CSymbolDefDlg::IDD));
  symbol.ShowWindow(SW_SHOW);
  symbol.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolDefDlg::kFirstKind + 4, BN_CLICKED), 0);
  symbol.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolDefDlg::kAdd, BN_CLICKED), 0);
  symbol.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolDefDlg::kFirstKind + 10, BN_CLICKED), 0);
  symbol.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolDefDlg::kAdd, BN_CLICKED), 0);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(symbol.m_hWnd, Shot("system_symbol_definition").c_str()));
  symbol.SendMessage(WM_COMMAND, CSymbolPartBar::kFirstId, 0);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(symbol.m_hWnd, Shot("system_symbol_definition_whole").c_str()));
  symbol.DestroyWindow();

  CKeyInTextDlg text;
  text.SetMode(1);
  Picture(text, "system_key_in_text");
  text.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
