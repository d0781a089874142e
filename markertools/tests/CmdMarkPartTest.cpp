// The default marking tool's painting of the marker on the main view's raster: the
// alignment lines where the options put them, and the carried pieces left to the
// running tool.
#include <gtest/gtest.h>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdMarkPart.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Display.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class CmdMarkPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{-20, -20, 220, 140}));
  }
  void TearDown() override {
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 0);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
    g_markerFile.Reset();
  }
  void Paint(markertools::CCmdMarkPart& tool) {
    raster.Clear(RGB(0, 0, 0));
    tool.Draw(&raster.painter);
  }
  COLORREF At(float x, float y) { return raster.At(x, y); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
};

TEST_F(CmdMarkPartTest, AlignmentLines) {
  g_markerFile.CreateLayers(1, 100, 200);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
  // A line up to one unit above the width is drawn, one further up is not.
  g_markerWorkspace.SetHorizontalLinePositions(50, 101, 101.5f);
  g_markerWorkspace.SetVerticalLinePosition(30);
  markertools::CCmdMarkPart tool;
  Paint(tool);
  EXPECT_EQ(At(150, 50), kRed);
  EXPECT_EQ(At(150, 101), kRed);
  EXPECT_NE(At(150, 101.5f), kRed);
  EXPECT_EQ(At(30, 25), kRed);
  // On a parallelogram the vertical line leans with the fabric's start side.
  layer->SetFabricShape(1);
  layer->SetSkewAngle(45);
  Paint(tool);
  EXPECT_EQ(At(55, 25), kRed);
  EXPECT_NE(At(30, 25), kRed);
  // Switched off, neither is drawn.
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 0);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
  Paint(tool);
  EXPECT_NE(At(150, 50), kRed);
  EXPECT_NE(At(55, 25), kRed);
}

TEST_F(CmdMarkPartTest, CarriedPiecesAreLeftToTheRunningTool) {
  BuildSampleMarker(g_markerFile);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  const DeviceRect device{0, 0, raster.Width(), raster.Height()};
  const WorldRect world{0, 0, layer->GetLength(), layer->GetWidth()};
  raster.painter.SetMapping(0, &device, &world);
  CPlacedPiece* piece = layer->GetPieces().GetAt(0);
  ASSERT_NE(piece, nullptr);
  FPoint centre{};
  piece->GetBoxCenter(&centre);
  auto count = [&] {
    // The pixels inside the piece's box that are not background.
    CBoundBox box = piece->GetBoundingBox();
    int n = 0;
    for (float x = box.xmin; x <= box.xmax; x += (box.xmax - box.xmin) / 40)
      for (float y = box.ymin; y <= box.ymax; y += (box.ymax - box.ymin) / 40)
        if (At(x, y) != RGB(0, 0, 0)) ++n;
    return n;
  };
  markertools::CCmdMarkPart tool;
  Paint(tool);
  const int shown = count();
  EXPECT_GT(shown, 0);
  tool.Selection().Add(piece);
  Paint(tool);
  EXPECT_LT(count(), shown);
}

}  // namespace
