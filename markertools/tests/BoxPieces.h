// Rectangular placed pieces on bed 1 of layer 1, and the fixture of the arrow-key
// tools' tests: an empty 100 x 200 marker shown on the main view's raster.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "pattern/Shape.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

// The four net lines (link kind 38) of a rectangle, so that a piece's shapes make its
// outline as the cut and the gap tools build it.
inline void AddNetRectangle(CShapeGroup& g, float x0, float y0, float x1, float y1) {
  const float sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
  for (const auto& side : sides) {
    auto s = std::make_unique<CShape>();
    s->SetGeometry(kGeomLine, side, nullptr);
    std::vector<uint8_t> rec(LinkRec::kSize38, 0);
    s->SetLink(kLinkAttach, rec.data());
    g.AddShape(std::move(s));
  }
}

// A placed piece whose outlines are the box (x0, y0)-(x1, y1), its grain line at the
// centre, added to the layer.
inline CPlacedPiece* PlaceBoxPiece(CMarkerLayer& layer, int32_t serial, float x0, float y0, float x1, float y1) {
  auto owned = std::make_unique<CPlacedPiece>();
  CPlacedPiece* p = owned.get();
  p->SetSerialNumber(serial);
  p->SetBedNumber(1);
  p->SetLayerNumber(1);
  p->SetPlaced(true);
  const FPoint o[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  p->SetOutline(5, o);
  p->SetOutline2(5, o);
  const float box[4] = {x0, y0, x1, y1};
  p->BuildGrainLine((x0 + x1) / 2, (y0 + y1) / 2, box);
  layer.AddPiece(std::move(owned));
  return p;
}

class BoxMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{0, 0, 200, 100}));
    g_markerFile.Reset();
    g_markerFile.CreateLayers(1, 100, 200);
    g_markerFile.SetCurrentLayerNumber(1);
    layer = GetCurrentMarkerLayer();
    ASSERT_NE(layer, nullptr);
  }
  void TearDown() override { g_markerFile.Reset(); }
  CPlacedPiece* Place(int32_t serial, float x0, float y0, float x1, float y1) {
    return PlaceBoxPiece(*layer, serial, x0, y0, x1, y1);
  }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
  CMarkerLayer* layer = nullptr;
};
