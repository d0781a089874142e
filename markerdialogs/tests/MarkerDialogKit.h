// What the marker dialogs' tests share: the headless display on a private program
// folder with the marker program's laid-out resources (templates, pictures, texts),
// message boxes answered without showing, and the display unit and marker put back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace markerdialogs_test {

class MarkerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    unit = g_unitSetting.GetUnit();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(unit);
    g_markerFile.Reset();
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  static std::vector<std::string> Entries(CComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      out.emplace_back(text.GetString());
    }
    return out;
  }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
  int unit = kUnitCM;
};

}  // namespace markerdialogs_test
