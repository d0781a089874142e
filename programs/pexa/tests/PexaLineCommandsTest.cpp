// The alignment lines' settings (21081) and a new length mark (21082) through the
// frame on the sample marker: the mark on the main view's bed with its two texts as
// one undo step, and the three lines kept in the workspace and its file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/AlignLinesDlg.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

// Each test starts with the sample marker open, so a current layer and a main view bed exist
// before a command is sent. The fatal assertion in the set-up keeps a test body from running on a
// marker that did not start.
class PexaLineCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
  }
};

TEST_F(PexaLineCommandsTest, ANewMarkLiesOnTheShownBedAndOneUndoTakesItOut) {
  ASSERT_TRUE(pexa::HasCommandBody(21082));
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Counted rather than assumed, so the test holds whatever marks the sample has. Marks are
  // numbered from 1: with 2 before, the new one is number 3.
  const int before = layer->GetLengthMarkCount();
  const int bed = GetMarkerWorkspace()->GetMainBed();
  // The answers must be queued before the command is sent, because SendMessage returns only once
  // the dialog has closed.
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    ::CheckRadioButton(dlg, CLengthMarkAddDlg::kAtUsedLength, CLengthMarkAddDlg::kAtPosition,
                       CLengthMarkAddDlg::kAtPosition);
    ::SetDlgItemText(dlg, CLengthMarkAddDlg::kPosition, "42");
    ::SetDlgItemText(dlg, CLengthMarkAddDlg::kBefore, "before");
    ::SetDlgItemText(dlg, CLengthMarkAddDlg::kAfter, "after");
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21082, 0);
  EXPECT_EQ(script.Opened(), 1);
  ASSERT_EQ(layer->GetLengthMarkCount(), before + 1);
  int32_t kind = 0;
  float position = 0;
  CString first, second;
  layer->GetLengthMark(before + 1, &kind, &position, &first, &second);
  // The mark's kind carries the number of the bed it lies on.
  EXPECT_EQ(kind, bed);
  EXPECT_FLOAT_EQ(position, 42.0f);
  // The texts come back in the opposite order to the dialog's fields: the "after" text first, then
  // "before".
  EXPECT_EQ(first, "after");
  EXPECT_EQ(second, "before");
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  EXPECT_EQ(layer->GetLengthMarkCount(), before);

  // Cancel must open the dialog yet add nothing, so the count stays where undo left it.
  uitest::DialogScript cancel;
  cancel.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  Frame()->SendMessage(WM_COMMAND, 21082, 0);
  EXPECT_EQ(cancel.Opened(), 1);
  EXPECT_EQ(layer->GetLengthMarkCount(), before);
}

TEST_F(PexaLineCommandsTest, TheAlignmentLinesTakeThreePositionsIntoTheWorkspaceAndFile) {
  ASSERT_TRUE(pexa::HasCommandBody(21081));
  uitest::DialogScript script;
  // Four horizontal positions are typed on purpose: 10, 20 and 30 fill the three lines and 40 has
  // no line to go to.
  script.Then([](HWND dlg) {
    ::SetDlgItemText(dlg, CAlignLinesDlg::kHorizontal, "10,20,30,40");
    ::SetDlgItemText(dlg, CAlignLinesDlg::kVertical, "75");
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21081, 0);
  EXPECT_EQ(script.Opened(), 1);
  const float* h = GetMarkerWorkspace()->GetHorizontalLinePositions();
  EXPECT_EQ(h[0], 10.0f);
  EXPECT_EQ(h[1], 20.0f);
  EXPECT_EQ(h[2], 30.0f);
  EXPECT_EQ(GetMarkerWorkspace()->GetVerticalLinePosition(), 75.0f);
  // A second workspace shares no memory with the running one, so it can show 30 and 75 only if OK
  // also stored them.
  CMarkerWorkspace restarted;
  restarted.LoadOptions();
  EXPECT_EQ(restarted.GetHorizontalLinePositions()[2], 30.0f);
  EXPECT_EQ(restarted.GetVerticalLinePosition(), 75.0f);
}

}  // namespace
