// The placed pieces put to the waiting side (21014) and the fabric start cut (21035)
// through the frame on the sample marker, each undone in one step to the marker's
// bytes; the layer slots of an earlier run deleted at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/EditChecks.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

class PexaEditChecksTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
  }
  CMarkerLayer& Layer() { return *GetCurrentMarkerLayer(); }
  std::string Bytes() {
    const std::string path = m_private / "marker.pxm";
    EXPECT_EQ(GetMarkerFile()->SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
};

TEST_F(PexaEditChecksTest, PiecesOnTheFabricGoToTheWaitingSideAndComeBackWithOneUndo) {
  ASSERT_TRUE(pexa::HasCommandBody(21014));
  CPlacedPieceList onFabric, beside;
  CLayerQueries(Layer()).SplitPiecesByWidth(onFabric, beside, -1);
  ASSERT_GT(onFabric.GetCount(), 0);
  const float right = GetOutsideRightEnd(Layer());
  std::vector<std::array<float, 4>> boxes;
  for (int i = 0; i < onFabric.GetCount(); ++i) {
    std::array<float, 4> box;
    onFabric.GetAt(i)->GetBoundingBox(box.data());
    boxes.push_back(box);
  }
  const std::string before = Bytes();

  Frame()->SendMessage(WM_COMMAND, 21014, 0);
  const float width = Layer().GetWidth();
  for (int i = 0; i < onFabric.GetCount(); ++i) {
    float box[4];
    onFabric.GetAt(i)->GetBoundingBox(box);
    EXPECT_NEAR(box[0], boxes[i][0] + right, 1e-3) << i;
    EXPECT_NEAR(box[1], boxes[i][1] + width, 1e-3) << i;
  }
  // Each lies at or above the upper selvedge now, right of the pieces beyond the used
  // rectangle (a piece that started on the lower selvedge touches the upper one).
  for (int i = 0; i < onFabric.GetCount(); ++i) {
    float box[4];
    onFabric.GetAt(i)->GetBoundingBox(box);
    EXPECT_GE(box[1], width - 1e-3f) << i;
  }
  EXPECT_EQ(Layer().GetStepCount(), 1);
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  Layer().Beds().RecalcStatistics();
  EXPECT_TRUE(Bytes() == before) << "one undo gives the marker back";

}

TEST_F(PexaEditChecksTest, CuttingTheFabricStartMovesTheBedsPiecesToItAndOneUndoTakesItBack) {
  ASSERT_TRUE(pexa::HasCommandBody(21035));
  CMarkerLayer& layer = Layer();
  layer.SetSkewAngle(90);
  const int bed = GetMarkerWorkspace()->GetMainBed();
  CPlacedPieceList onFabric, beside;
  CLayerQueries(layer).SplitPiecesByWidth(onFabric, beside, bed);
  ASSERT_GT(onFabric.GetCount(), 0);
  // Room before the pieces, so that there is a start to cut.
  for (int i = 0; i < onFabric.GetCount(); ++i)
    layer.RecordPieceAction(onFabric.GetAt(i), std::make_unique<CPieceTransformAction>(17.5f, 0.0f));
  layer.CommitStep();
  layer.ClearHistory();
  layer.Beds().RecalcStatistics();
  float shift = 0;
  ASSERT_TRUE(GetStartCutShift(layer, bed, &shift));
  ASSERT_GE(shift, 17.5f);
  const std::string before = Bytes();

  Frame()->SendMessage(WM_COMMAND, 21035, 0);
  float least = 1e9f;
  for (int i = 0; i < onFabric.GetCount(); ++i) {
    float box[4];
    onFabric.GetAt(i)->GetBoundingBox(box);
    least = std::min(least, box[0]);
  }
  EXPECT_NEAR(least, 0, 1e-3);
  EXPECT_EQ(layer.GetStepCount(), 1);
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  layer.Beds().RecalcStatistics();
  EXPECT_TRUE(Bytes() == before) << "one undo gives the marker back";

  // A piece lying before the start: nothing changes, no step.
  layer.RecordPieceAction(onFabric.GetAt(0), std::make_unique<CPieceTransformAction>(-shift - 0.5f, 0.0f));
  layer.CommitStep();
  layer.ClearHistory();
  layer.Beds().RecalcStatistics();
  const std::string stuck = Bytes();
  Frame()->SendMessage(WM_COMMAND, 21035, 0);
  EXPECT_EQ(layer.GetStepCount(), 0);
  EXPECT_TRUE(Bytes() == stuck);
}

class PexaSlotStartTest : public PexaTest {};

TEST_F(PexaSlotStartTest, StartingDeletesTheLayerSlotsOfAnEarlierRun) {
  ASSERT_TRUE(m_folder.Write("Par/TempLayer3.lts", "old"));
  ASSERT_TRUE(m_folder.Write("Par/TempLayer20.lts", "old"));
  ASSERT_TRUE(m_folder.Write("Par/TempLayer21.lts", "kept"));
  ASSERT_TRUE(StartPexa());
  EXPECT_FALSE(m_folder.Has("Par/TempLayer3.lts"));
  EXPECT_FALSE(m_folder.Has("Par/TempLayer20.lts"));
  EXPECT_TRUE(m_folder.Has("Par/TempLayer21.lts"));
}

TEST_F(PexaEditChecksTest, TheOverlapAndLimitDisplaysChangeNothing) {
  ASSERT_TRUE(pexa::HasCommandBody(21055));
  ASSERT_TRUE(pexa::HasCommandBody(21056));
  const std::string before = Bytes();
  Frame()->SendMessage(WM_COMMAND, 21055, 0);
  Frame()->SendMessage(WM_COMMAND, 21056, 0);
  EXPECT_TRUE(Bytes() == before);
  EXPECT_FALSE(Layer().CanUndo());
}

}  // namespace
