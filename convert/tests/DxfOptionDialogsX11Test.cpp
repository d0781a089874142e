// The import program's option dialogs as real windows under a private Xvfb, their
// labels from the import program's own text table before the shared one, leaving
// their pictures under the build folder (dialogs/pictures/<name>.png).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "convert/DxfOptionDialogs.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "convert/tests/ImportTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

template <class Dialog>
void Picture(const char* name) {
  SCOPED_TRACE(name);
  Dialog d;
  ASSERT_TRUE(d.Create(Dialog::IDD));
  d.ShowWindow(SW_SHOW);
  PumpFor(400);
  EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot(name).c_str()));
  d.DestroyWindow();
}

}  // namespace

TEST(DxfOptionDialogsX11Test, TheDialogsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  MessageBoxHook::SetEcho(false);
  AfxSetTextSource(&ImportText);
  AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
  Picture<CDxfFileOptionDlg>("import_dxf_file_options");
  Picture<CDxfLayerSetDlg>("import_dxf_layers");
  Picture<CFileOptionDlg>("import_file_options");
  AfxSetResourceFolder(nullptr);
}
