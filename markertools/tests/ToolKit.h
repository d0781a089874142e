// What the marker tools' tests share: the marker file's current layer made of small
// rectangles with grain lines through their centres, on a raster that the workspace
// takes for the main view, so the tools draw, convert points and find their bed as
// in the running view. One marker unit is two pixels; y grows upwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "nesting/tests/NestingKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace tooltest {

class ToolTest : public ::testing::Test {
 protected:
  static constexpr float kWidth = 100, kLength = 300;

  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    // 300 x 150 marker units shown on 600 x 300 pixels.
    ASSERT_TRUE(raster.Open(600, 300, WorldRect{0, -25, 300, 125}));
    g_markerFile.CreateLayers(1, kWidth, kLength);
    g_markerFile.SetCurrentLayerNumber(1);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    for (int option = 0; option < CMarkerWorkspace::kColourMode; ++option)
      g_markerWorkspace.SetDisplayOption(option, 0);
    g_markerWorkspace.SetMatchToFabric(false);
    g_markerWorkspace.SetMatchToPiece(false);
    g_markerWorkspace.SetHalfAutoPlacement(false);
    g_markerWorkspace.SetMoveParameters(1.0f, 45.0f, 0.1f);
    g_markerFile.Reset();
    MessageBoxHook::Reset();
  }

  CMarkerLayer* Layer() { return GetCurrentMarkerLayer(); }
  CDevicePainter* Ctx() { return &raster.painter; }

  // A placed rectangle on `bed` with a horizontal grain line through its centre.
  CPlacedPiece* AddBox(float x0, float y0, float x1, float y1, int bed = 1) {
    CPlacedPiece* piece = AddPlacedPiece(*Layer(), Box(x0, y0, x1, y1), bed, ++m_serial);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, half = (x1 - x0) / 4;
    const FPoint grain[2] = {{cx - half, cy}, {cx + half, cy}};
    piece->SetGrainLine(2, grain);
    return piece;
  }

  // Horizontal and vertical placement lines 10 apart, a 4 x 4 piece at (x0, y0) on
  // `bed` whose matching point at its centre asks for the phases 2 and 3, and a frame
  // of pieces round the hole (99.5, 36.5)-(104.5, 46), which holds no line crossing
  // that the piece could take.
  CPlacedPiece* AddPlaidFrame(float x0, float y0, int bed) {
    CPlacementRules& rules = Layer()->GetRules();
    const float ten = 10;
    rules.SetRotations(1, 0, 2, 90);
    rules.SetSpacings(1, &ten);
    rules.SetSpacings2(1, &ten);
    CPlacedPiece* piece = AddBox(x0, y0, x0 + 4, y0 + 4, bed);
    CGridPoint g;
    const int16_t numbers[2] = {0, 0};
    g.SetAll(x0 + 2, y0 + 2, FPoint{2, 3}, numbers);
    g.SetFlags(1, 1);
    piece->SetMainGridPoint(g);
    AddBox(85, 15, 120, 36.5f);
    AddBox(85, 46, 120, 60);
    AddBox(85, 36.5f, 99.5f, 46);
    AddBox(104.5f, 36.5f, 120, 46);
    return piece;
  }

  static FPoint Centre(const CPlacedPiece* piece) {
    FPoint c{0, 0};
    piece->GetGrainLineCenter(&c);
    return c;
  }
  // The device point of a marker point.
  CPoint Dev(float x, float y) { return WorldToDevice(Ctx(), FPoint{x, y}); }
  // One event at a marker point, down the tool's chain as the stack hands it.
  void Send(CCmdList* tool, int kind, float x, float y, int value = 0) {
    const CPoint p = Dev(x, y);
    DispatchEvent(tool, Ctx(), kind, value, p.x, p.y);
  }
  void Key(CCmdList* tool, int key, float x, float y) { Send(tool, EV_KEY, x, y, key); }

  // The raster's pixels, to see that XOR feedback left nothing behind.
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> out;
    for (int y = 0; y < raster.Height(); ++y)
      for (int x = 0; x < raster.Width(); ++x) out.push_back(raster.dc.GetPixel(x, y));
    return out;
  }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;

 private:
  int m_serial = 0;
};

}  // namespace tooltest
