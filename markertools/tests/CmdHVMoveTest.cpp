// Arrow-key slides to contact: each press one undo step, shown alignment lines stop
// the slide and hidden ones do not.
#include <gtest/gtest.h>

#include <memory>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markertools/tests/BoxPieces.h"
#include "markertools/CmdHVMove.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markertools::CCmdHVMove;

class HVMoveTest : public BoxMarkerTest {
 protected:
  void SetUp() override {
    BoxMarkerTest::SetUp();
    piece = Place(1, 50, 40, 70, 60);
    Place(2, 100, 40, 120, 60);  // the obstacle to the right
  }
  void TearDown() override {
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
    BoxMarkerTest::TearDown();
  }
  void Key(CCmdHVMove& tool, int key) { tool.HandleEvent(&raster.painter, EV_KEY, key, 0, 0); }
  float Right() const { return piece->GetBoundingBox().xmax; }

  CPlacedPiece* piece = nullptr;
};

TEST_F(HVMoveTest, PressesSlideToContactOneUndoStepEach) {
  CCmdHVMove tool;
  tool.Selection().Add(piece);
  tool.SetState(2);
  Key(tool, CCmdHVMove::kDown);  // to the lower selvedge, clear of the obstacle
  EXPECT_NEAR(piece->GetBoundingBox().ymin, 0, 0.06f);
  Place(3, 100, 0, 120, 20);  // a new obstacle to the right
  for (int i = 0; i < 3; ++i) Key(tool, CCmdHVMove::kRight);
  EXPECT_NEAR(Right(), 100, 0.06f);  // at the obstacle, and no further
  const int32_t steps = layer->GetStepCount();
  tool.Finish(&raster.painter);  // nothing pending: no empty step
  EXPECT_EQ(layer->GetStepCount(), steps);
  ASSERT_EQ(layer->Undo(), 0);  // the last press only: it moved nothing
  EXPECT_NEAR(Right(), 100, 0.06f);
  ASSERT_EQ(layer->Undo(), 0);
  ASSERT_EQ(layer->Undo(), 0);  // the first press to the right
  EXPECT_FLOAT_EQ(Right(), 70);
  EXPECT_NEAR(piece->GetBoundingBox().ymin, 0, 0.06f);
}

TEST_F(HVMoveTest, OnlyAShownAlignmentLineStopsTheSlide) {
  g_markerWorkspace.SetVerticalLinePosition(85);
  struct Row {
    int16_t shown;
    float stop;
  };
  for (const Row& row : {Row{1, 85}, Row{0, 100}}) {
    SCOPED_TRACE(row.shown);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, row.shown);
    CCmdHVMove tool;
    tool.Selection().Add(piece);
    tool.SetState(2);
    Key(tool, CCmdHVMove::kRight);
    EXPECT_NEAR(Right(), row.stop, 0.06f);
    tool.Finish(&raster.painter);
    ASSERT_EQ(layer->Undo(), 0);
    EXPECT_FLOAT_EQ(Right(), 70);
  }
}

}  // namespace
