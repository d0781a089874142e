// What the file dialog tests share: the headless display on a private program folder
// with the default texts and templates, and small helpers over the dialogs' controls.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace filestest {

inline bool TableText(int number, CString* out) {
  char text[128];
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  void TearDown() override { MessageBoxHook::Reset(); }
  std::string Ini(const char* file, const char* section, const char* key) const {
    char value[300] = {};
    GetPrivateProfileString(section, key, "<none>", value, sizeof value, (folder / file).c_str());
    return value;
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

inline void TypeInto(HWND dlg, int id, const char* text) {
  HWND edit = GetDlgItem(dlg, id);
  SetWindowText(edit, "");
  uitest::Click(edit);
  uitest::Type(text);
}

}  // namespace filestest
