// The calculators from the frame on the sample marker: each opens on the current
// layer's width and used length.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/UnitSetting.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/CalculatorDlgs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

// Sends each calculator command to the frame and compares one edit field of the dialog that opens
// with a text worked out from the current layer. The script reads the field and then presses OK,
// which lets the sent command return, so the text is there to compare afterwards.
class PexaCalculatorCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    LaySampleMarker();
  }
};

// The padding is part of the comparison: with "%7.2f", 12.5 becomes two blanks and "12.50".
std::string Format(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST_F(PexaCalculatorCommandsTest, EachCalculatorOpensOnTheLayersFigures) {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_GT(layer->GetWidth(), 0.01f);
  ASSERT_GT(layer->Beds().GetUsedLength(), 0.01f);
  float width = layer->GetWidth();
  // Convert changes its argument in place, so it works on a copy. Only the rows for 21076 and
  // 21077 follow the unit setting; those for 21075 use fixed factors, by which a width of 100
  // shows as 39.37 in any setting.
  g_unitSetting.Convert(2, &width);
  const struct {
    unsigned command;
    int edit;
    std::string shown;
  } rows[] = {
      {21075, CFabricCalcDlg::kWidth, Format("%7.2f", layer->GetWidth() * 0.39370078f)},
      {21075, CFabricCalcDlg::kLength, Format("%7.2f", layer->Beds().GetUsedLength() * 0.010936134f)},
      {21076, CDozenLengthCalcDlg::kLengthEdit, Format("%4.2f", width)},
      {21077, CYardsPerDozenCalcDlg::kWidth, Format("%4.2f", width)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    ASSERT_TRUE(pexa::HasCommandBody(row.command));
    std::string shown;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      shown = uitest::Text(dlg, row.edit).GetString();
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    Frame()->SendMessage(WM_COMMAND, row.command, 0);
    // Without this check a command that opened no dialog would show up only as an empty text.
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(shown, row.shown);
  }
}

}  // namespace
