// The import program's file dialogs as windows on a private Xvfb, pictured: the open
// dialog previewing a sample pattern, the save dialog with style information typed
// in, and the favourite-folder dialog (dialogs/pictures/import_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/ui/tests/X11Session.h"
#include "programs/vekconv/FavoritePathDlg.h"
#include "programs/vekconv/PreviewOpenDlg.h"
#include "programs/vekconv/SaveFileDlg.h"
#include "shell/StyleInfoFields.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

using namespace uitest;

// The three dialogs run one after another against the same session and texts. Each script is
// queued before its DoModal, because that call does not return until the script has closed the
// dialog; Done afterwards tells that the script really ran.
TEST(ImportDialogsX11Test, TheDialogsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server("1024x768x24");
  // A plain return adds no failure where no X server is ready. It comes before the text source and
  // resource folder are set, so neither has to be put back on this path.
  if (!server.Ready()) return;
  g_textTable.Reload();
  MessageBoxHook::SetEcho(false);
  AfxSetTextSource(&ImportProgramText);
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
  const std::string data = g_folders.Path(CDataFolders::kData);
  // With overwrite_existing a Bodice.pac already in the data folder is replaced; without it
  // copy_file would throw.
  std::filesystem::copy_file(std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac", data + "/Bodice.pac",
                             std::filesystem::copy_options::overwrite_existing);

  DialogScript openScript;
  openScript.Then([&](HWND dlg) {
    PumpFor(300);
    HWND list = GetDlgItem(dlg, kIdFileList);
    // A start index of -1 searches the list from its first entry, and a name that is not found
    // gives a negative result, which the assertion below stops.
    const int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("Bodice.pac")));
    ASSERT_GE(at, 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // LB_SETCURSEL does not notify the parent window, so the selection change is sent by hand; the
    // dialog would otherwise not learn of it and have nothing to preview.
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PumpFor(500);
    EXPECT_TRUE(WriteWindowPng(dlg, Shot("import_open_preview").c_str()));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CPreviewOpenDlg open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac|All Files(*.*)|*.*||");
  open.DoModal();
  EXPECT_TRUE(openScript.Done());
  // The preview outlives the window: it is held by the dialog object and can still be asked for
  // after Cancel.
  EXPECT_TRUE(open.HasPreview());

  DialogScript saveScript;
  saveScript.Then([&](HWND dlg) {
    PumpFor(300);
    SetDlgItemText(dlg, kIdInfoStyle, "Bodice 2027");
    SetDlgItemText(dlg, kIdInfoAuthor, "Ann");
    SetDlgItemText(dlg, kIdInfoSort, "Dress");
    SendDlgItemMessage(dlg, kIdInfoSeason, CB_SETCURSEL, 1, 0);
    SetDlgItemText(dlg, kIdFileName, "Bodice2027.pac");
    PumpFor(400);
    EXPECT_TRUE(WriteWindowPng(dlg, Shot("import_save_style").c_str()));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  vekconv::CSaveFileDlg save(FALSE, "pac", nullptr, OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac||");
  save.DoModal();
  EXPECT_TRUE(saveScript.Done());

  DialogScript favoriteScript;
  favoriteScript.Then([&](HWND dlg) {
    PumpFor(300);
    SetDlgItemText(dlg, CFavoriteDlg::kIdName, "Coats");
    SetDlgItemText(dlg, CFavoriteDlg::kIdPath, data.c_str());
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg, Shot("import_favorite").c_str()));
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CFavoritePathDlg favorite;
  favorite.m_mode = 0;
  EXPECT_EQ(favorite.DoModal(), IDCANCEL);
  EXPECT_TRUE(favoriteScript.Done());
  // Both settings are global to the process, so they are cleared for later tests, and only after
  // the last dialog has looked up its texts.
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
