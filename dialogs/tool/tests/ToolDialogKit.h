// What the tool dialog tests share: a private program folder with the default files,
// the program's text table, the headless display, the dialogs registered.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "dialogs/tool/PleatDlg.h"
#include "formula/Formula.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace tooltest {

inline bool TableText(int number, CString* out) {
  char text[128];
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

// The bytes of a record file, empty when it is missing.
inline std::vector<uint8_t> FileBytes(const char* name) {
  std::ifstream in(ToolRecordPath(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tooltest

class ToolDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&tooltest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    RegisterToolDialogs();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  int16_t m_unit = kUnitCM;
};
