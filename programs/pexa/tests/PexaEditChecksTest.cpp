// The placed pieces put to the waiting side (21014) through the frame on the sample
// marker: every piece on the fabric leaves the used rectangle past those already
// beyond it, and one undo gives the marker's bytes back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/EditChecks.h"
#include "markerviews/MarkerGlobals.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

class PexaEditChecksTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->ClearAllHistory();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    Layer().Beds().RecalcStatistics();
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

}  // namespace
