// What the marker dialogs' tests share: a headless display, a private program folder
// (its Par folder holds the dialogs' files), the templates of the marker program's
// resource folder and message boxes answered by the test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/String.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

class MarkerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  static void SetText(HWND dlg, int id, const char* text) { SetWindowText(GetDlgItem(dlg, id), text); }
  static bool IsChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  static bool IsEnabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)); }
  static bool IsShown(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)); }
  static void Click(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
  std::string ParFile(const char* name) const { return folder.Read(std::string("Par/") + name + ".par"); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
};
