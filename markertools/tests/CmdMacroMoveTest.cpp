// The nudge tool: the step from the settings file or its default, the direction of each
// arrow, one undo for every step of a selection, and a beep per colliding piece.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markertools/tests/BoxPieces.h"
#include "markertools/CmdMacroMove.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markertools::CCmdMacroMove;

// Every test builds its own tool and drives it through these helpers, with the layer and raster
// coming from the base fixture.
class NudgeTest : public BoxMarkerTest {
 protected:
  void SetUp() override {
    BoxMarkerTest::SetUp();
    // Drops beeps left from earlier work, so a later count holds only the test's own.
    UiBeep::TakeBeeps();
  }
  // The tool with the pieces selected, as the selection sub-tool hands them over.
  void Select(CCmdMacroMove& tool, const std::vector<CPlacedPiece*>& pieces) {
    for (CPlacedPiece* p : pieces) tool.Selection().Add(p);
    tool.SetState(2);
  }
  void Key(CCmdMacroMove& tool, int key) { tool.HandleEvent(&raster.painter, EV_KEY, key, 0, 0); }
  // Only the third value varies, and it is the one the tests expect as the nudge distance.
  void WriteSteps(float third) {
    char path[kPathBufferSize];
    BuildFilePath(markertools::kMoveParameterFile, g_folders.Path(CDataFolders::kPar), "", path);
    const float values[3] = {1.0f, 45.0f, third};
    int32_t ints[3];
    // The parameter file call takes 32-bit integers, so the floats' bit patterns are copied
    // unchanged; a numeric conversion would cut 2.5 to 2.
    std::memcpy(ints, values, sizeof ints);
    // A fatal failure here leaves only this helper, and the calling test runs on.
    ASSERT_EQ(ReadWriteParFile(2, path, ints, 3, nullptr, 0, 0, nullptr, 0), 0);
  }

};

TEST_F(NudgeTest, EachArrowMovesBySteps) {
  struct Row {
    int key;
    float dx, dy;
  };
  const Row rows[] = {
      {CCmdMacroMove::kLeft, -0.1f, 0},
      {CCmdMacroMove::kUp, 0, 0.1f},  // y grows upwards
      {CCmdMacroMove::kRight, 0.1f, 0},
      {CCmdMacroMove::kDown, 0, -0.1f},
      {65, 0, 0},  // another key records nothing
  };
  CPlacedPiece* piece = Place(1, 50, 40, 70, 60);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // The piece is shared by all rows and keeps its moves, so each row measures from where the
    // last one left it.
    const CBoundBox before = piece->GetBoundingBox();
    CCmdMacroMove tool;  // no settings file: the 0.1 default
    Select(tool, {piece});
    Key(tool, row.key);
    const CBoundBox after = piece->GetBoundingBox();
    EXPECT_NEAR(after.xmin - before.xmin, row.dx, 1e-4);
    EXPECT_NEAR(after.ymin - before.ymin, row.dy, 1e-4);
    tool.Finish(&raster.painter);
  }
  // Written before the next tool is constructed, so that tool has a settings file to find.
  WriteSteps(2.5f);
  const CBoundBox before = piece->GetBoundingBox();
  CCmdMacroMove tool;
  Select(tool, {piece});
  Key(tool, CCmdMacroMove::kRight);
  EXPECT_NEAR(piece->GetBoundingBox().xmin - before.xmin, 2.5f, 1e-4);
}

TEST_F(NudgeTest, FiveStepsOfOneSelectionAreOneUndo) {
  CPlacedPiece* a = Place(1, 50, 40, 70, 60);
  CPlacedPiece* b = Place(2, 100, 40, 120, 60);
  // Counted after both placements, so only the nudging can raise it.
  const int32_t steps = layer->GetStepCount();
  CCmdMacroMove tool;
  Select(tool, {a, b});
  for (int i = 0; i < 5; ++i) Key(tool, CCmdMacroMove::kLeft);
  // Five steps of 0.1 add up to 0.5: 50 becomes 49.5, and 100 becomes 99.5.
  EXPECT_NEAR(a->GetBoundingBox().xmin, 49.5f, 1e-3);
  EXPECT_NEAR(b->GetBoundingBox().xmin, 99.5f, 1e-3);
  tool.Finish(&raster.painter);
  EXPECT_EQ(layer->GetStepCount(), steps + 1);
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_NEAR(a->GetBoundingBox().xmin, 50, 1e-3);
  EXPECT_NEAR(b->GetBoundingBox().xmin, 100, 1e-3);
}

TEST_F(NudgeTest, CollidingPiecesBeepAndShowRed) {
  CPlacedPiece* a = Place(1, 50, 40, 70, 60);
  CPlacedPiece* b = Place(2, 80, 40, 100, 60);
  // The gap is 0.05, so a step of 0.1 already crosses it, and x from 60 to 90 overlaps both
  // selected pieces.
  Place(3, 60, 60.05f, 90, 80);  // just above both: one step up meets it
  CCmdMacroMove tool;
  Select(tool, {a, b});
  Key(tool, CCmdMacroMove::kRight);  // clear of everything
  // Taking the beeps here also keeps them out of the count after the upward step.
  EXPECT_TRUE(UiBeep::TakeBeeps().empty());
  // Wiped so that red found below was painted by the next key.
  raster.Clear(RGB(0, 0, 0));
  WriteSteps(1.0f);
  Key(tool, CCmdMacroMove::kUp);
  EXPECT_EQ(UiBeep::TakeBeeps().size(), 2u);
  // The boxes are read after the move, and y = 50 still runs through both pieces' side edges.
  EXPECT_EQ(raster.At(a->GetBoundingBox().xmin, 50), RGB(255, 0, 0));
  EXPECT_EQ(raster.At(b->GetBoundingBox().xmax, 50), RGB(255, 0, 0));
}

}  // namespace
