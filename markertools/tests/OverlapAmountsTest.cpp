// The overlap amounts of a bed: how deep two pieces cut into each other and how far a
// piece sticks out of the fabric, measured and written into a view; the picture goes
// to pictures/overlap_amounts.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/OverlapAmounts.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/tests/MainViewRaster.h"
#include "nesting/tests/NestingKit.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Display.h"

using namespace markertools;

namespace {

constexpr float kWidth = 40;

struct OverlapBed {
  OverlapBed() {
    a = bed.Add(Box(2, 2, 12, 12));
    f = bed.Add(Box(10, 2, 20, 12));   // 2 into a
    out = bed.Add(Box(30, -3, 40, 7));  // 3 below the lower selvedge
    free = bed.Add(Box(50, 10, 60, 20));
    bed.Layer().Beds().RecalcStatistics();
    for (CPlacedPiece* p : {a, f, out, free}) pieces.Add(p);
  }
  TestBed bed{kWidth, 200};
  CPlacedPiece *a, *f, *out, *free;
  CPlacedPieceList pieces;
};

}  // namespace

TEST(OverlapAmounts, CutDepthsAreFoundByHalvingToTheFinestStep) {
  OverlapBed b;
  struct Row {
    float dx;  // how far f reaches into a
  } rows[] = {{2}, {0.5f}, {3.5f}};
  for (const Row& r : rows) {
    TestBed bed{kWidth, 200};
    CPlacedPiece* a = bed.Add(Box(2, 2, 12, 12));
    CPlacedPiece* f = bed.Add(Box(12 - r.dx, 2, 22 - r.dx, 12));
    // Within one finest step (0.1) of the true depth, never below it.
    const float depth = MeasureCutDepth(*a, *f, 10);
    EXPECT_GE(depth, r.dx - 1e-3) << r.dx;
    EXPECT_LE(depth, r.dx + 0.1f) << r.dx;
  }
  // Shrinking by the whole limit without coming apart measures nothing.
  EXPECT_EQ(MeasureCutDepth(*b.a, *b.f, 1.5f), 0);
}

TEST(OverlapAmounts, OverlapsAndPiecesStickingOutAreReturnedAndDrawn) {
  InitDisplay(DisplayKind::kHeadless);
  OverlapBed b;
  wstest::MainViewRaster view;
  ASSERT_TRUE(view.Open(640, 400, WorldRect{-5, -10, 75, 45}));
  view.Clear(RGB(0, 0, 0));
  DrawFabric(&view.painter, b.bed.Layer());
  for (const CPlacedPiece* p : {b.a, b.f, b.out, b.free}) {
    const CPointArray& o = p->Outline();
    for (int i = 0; i + 1 < o.GetSize(); ++i)
      DrawMarkerLine(&view.painter, o[i].x, o[i].y, o[i + 1].x, o[i + 1].y, RGB(255, 255, 255));
  }
  view.dc.SetTextColor(RGB(255, 255, 0));
  view.dc.SetBkMode(TRANSPARENT);
  CPlacedPieceList result;
  ASSERT_EQ(ShowOverlapAmounts(&view.painter, b.bed.Layer(), 1, b.pieces, result), 3);
  EXPECT_TRUE(result.Contains(b.a) && result.Contains(b.f) && result.Contains(b.out));
  EXPECT_FALSE(result.Contains(b.free));

  // Text was written at the overlap and where the piece sticks out.
  auto yellowNear = [&](float x, float y) {
    int n = 0;
    for (float dx = -3; dx <= 3; dx += 0.125f)
      for (float dy = -1.5f; dy <= 1.5f; dy += 0.125f) n += view.At(x + dx, y + dy) == RGB(255, 255, 0);
    return n;
  };
  EXPECT_GT(yellowNear(11, 7), 0);
  EXPECT_GT(yellowNear(30, -3), 0);
  EXPECT_EQ(yellowNear(55, 15), 0);

  auto* device = dynamic_cast<CRasterDevice*>(view.dc.GetDevice());
  ASSERT_NE(device, nullptr);
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "overlap_amounts.png").string()));
}

TEST(OverlapAmounts, NothingOverlappingMeansNothingWritten) {
  TestBed bed{kWidth, 200};
  CPlacedPieceList pieces;
  pieces.Add(bed.Add(Box(2, 2, 12, 12)));
  pieces.Add(bed.Add(Box(20, 2, 30, 12)));
  CPlacedPieceList result;
  EXPECT_EQ(ShowOverlapAmounts(nullptr, bed.Layer(), 1, pieces, result), 0);
  EXPECT_EQ(result.GetCount(), 0);
}
