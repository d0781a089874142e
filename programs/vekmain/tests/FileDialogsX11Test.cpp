// The studio's file dialogs from its File menu on a private Xvfb: Open on the samples
// folder with a sample's preview, and Save As with the style information fields, each
// pictured on the screen (pictures/studio_files_*.png). Open opens the picked sample;
// Save As writes the file, then its record joins InfoDB.dat.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/files/PatternOpenDlg.h"
#include "dialogs/files/SaveFileDlg.h"
#include "platform/sys/Files.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "shell/InfoDB.h"
#include "shell/StyleInfoFields.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

struct Shot {
  std::string server, path;
  bool written = false;
  int opened = 0;
  bool filled = false;
};

void Pick(HWND dlg, const char* name) {
  HWND list = ::GetDlgItem(dlg, kIdFileList);
  const int at = static_cast<int>(::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
  if (at < 0) return;
  ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The open dialog: the skirt picked and pictured with its preview, then OK.
void PickSkirt(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(500);
  Pick(dlg, "Skirt.pac");
  uitest::PumpFor(800);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SetDlgItemText(dlg, kIdFileName, "Skirt.pac");
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

// The save dialog: the style information typed, pictured, then OK.
void FillAndSave(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(500);
  ::SetDlgItemText(dlg, kIdInfoStyle, "Bodice 01");
  ::SetDlgItemText(dlg, kIdInfoAuthor, "Ann");
  ::SetDlgItemText(dlg, kIdInfoSort, "Tops");
  ::SetDlgItemText(dlg, kIdInfoNote, "lined");
  ::SendDlgItemMessage(dlg, kIdInfoSeason, CB_SETCURSEL, 1, 0);
  ::SetDlgItemText(dlg, kIdFileName, "Saved01");
  shot->filled = true;
  uitest::PumpFor(800);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class FileDialogsX11Test : public ViewCommandsX11 {
 protected:
  Shot FromFileMenu(UINT command, ModalDialogHook hook, const std::string& picture) {
    Shot shot{m_server, m_pictures + "/" + picture};
    SetModalDialogHook(hook, &shot);
    const int menu = MenuOf(command);
    EXPECT_GE(menu, 0) << "no menu holds " << command;
    if (menu >= 0) {
      EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    }
    uitest::PumpFor(1500);
    SetModalDialogHook(nullptr, nullptr);
    return shot;
  }
  void End() {
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }
};

TEST_F(FileDialogsX11Test, OpenWithAPreviewAndSaveAsWithStyleInformation) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  const Shot open = FromFileMenu(57601, &PickSkirt, "studio_files_open_preview.png");
  EXPECT_EQ(open.opened, 1);
  EXPECT_TRUE(open.written);
  ASSERT_NE(ActiveDoc(), nullptr);
  EXPECT_NE(ActiveDoc()->GetPathName().Find("Skirt.pac"), -1);

  const Shot save = FromFileMenu(57604, &FillAndSave, "studio_files_save_as.png");
  EXPECT_EQ(save.opened, 1);
  EXPECT_TRUE(save.written);
  const std::string saved = m_folder / "Data/Saved01.pac";
  EXPECT_TRUE(FileExists(saved.c_str()));
  // The record joined the index after the file was written.
  CInfoDB db;
  ASSERT_TRUE(db.LoadFrom((m_folder / "InfoDB.dat").c_str()));
  ASSERT_EQ(db.GetCount(), 1);
  EXPECT_EQ(std::string(db.GetAt(0)->path), saved);
  EXPECT_STREQ(db.GetAt(0)->style, "Bodice 01");
  EXPECT_EQ(db.GetAt(0)->season, 1);
  End();
}

}  // namespace
