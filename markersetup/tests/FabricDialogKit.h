// What the fabric and matching dialogs' tests share: a headless display, a private
// program folder, the laid-out resource folder with its templates, the program's
// texts (the tests check what a user is shown, not only text numbers), quiet
// message boxes and centimetres.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

class FabricDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    m_savedResources = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
    std::ifstream in(std::string(VK_PEXA_RESOURCES) + "/../vekstr.edt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    g_textTable.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
    g_unitSetting.SetUnit(kUnitCM);
  }
  void TearDown() override {
    AfxSetResourceFolder(m_savedResources.GetString());
    FreeMarkerTextTable();
    g_textTable.Parse(nullptr, 0);
    MessageBoxHook::Reset();
    CommonDialogHook::Reset();
    g_unitSetting.SetUnit(kUnitCM);
  }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};

 private:
  CString m_savedResources;
};
