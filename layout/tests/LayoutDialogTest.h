// What the layout's dialog tests share: a program folder of their own with the
// default files, the text table as the dialogs' text source, the templates of the
// program folder, and message boxes answered quietly.
#pragma once
#include <gtest/gtest.h>

#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace layouttest {

inline bool TableText(int number, CString* out) {
  char text[128];
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

inline CString TextOf(int number) {
  CString text;
  TableText(number, &text);
  return text;
}

class LayoutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    AfxSetResourceFolder(nullptr);
  }
  ScopedProgramFolder folder{ScopedProgramFolder::kDefaultFiles};
};

}  // namespace layouttest
