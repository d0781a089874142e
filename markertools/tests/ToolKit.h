// What the marker tools' tests share: the marker file's current layer made of small
// rectangles with grain lines through their centres, on a raster that the workspace
// takes for the main view, so the tools draw, convert points and find their bed as
// in the running view. One marker unit is two pixels; y grows upwards.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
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
    for (int option = 0; option < CMarkerWorkspace::kColourMode; ++option) g_markerWorkspace.SetDisplayOption(option, 0);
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
    auto piece = std::make_unique<CPlacedPiece>();
    piece->SetSerialNumber(++m_serial);
    piece->SetBedNumber(bed);
    piece->SetSetNumber(1);
    piece->SetLayerNumber(1);
    piece->SetPlaced(true);
    const FPoint outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    piece->SetOutline(5, outline);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, half = (x1 - x0) / 4;
    const FPoint grain[2] = {{cx - half, cy}, {cx + half, cy}};
    piece->SetGrainLine(2, grain);
    CPlacedPiece* raw = piece.get();
    Layer()->AddPiece(std::move(piece));
    return raw;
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
