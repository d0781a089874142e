// The output settings from the frame on the sample marker: after OK the workspace's
// output flags follow the switches written, after Cancel nothing changes.
#include <gtest/gtest.h>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/OutputSettingsDlg.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

class PexaOutputSettingsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    LaySampleMarker();
  }
  void Run(int end, int box) {
    uitest::DialogScript script;
    script.Then([=](HWND dlg) {
      uitest::Click(::GetDlgItem(dlg, box));
      ::SendMessage(dlg, WM_COMMAND, end, 0);
    });
    Frame()->SendMessage(WM_COMMAND, 21059, 0);
    EXPECT_EQ(script.Opened(), 1);
  }
};

TEST_F(PexaOutputSettingsTest, OkHandsTheSwitchesToTheWorkspace) {
  ASSERT_TRUE(pexa::HasCommandBody(21059));
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Mark lines (word 20) is the workspace's flag 16.
  const int16_t before = ws->GetOutputFlags()[16];
  Run(IDCANCEL, 1021);
  EXPECT_EQ(ws->GetOutputFlags()[16], before);
  Run(IDOK, 1021);
  EXPECT_EQ(ws->GetOutputFlags()[16], before ? 0 : 1);
  Run(IDOK, 1018);  // the information block off
  EXPECT_EQ(ws->GetInfoBlockPosition(), 0);
}

}  // namespace
