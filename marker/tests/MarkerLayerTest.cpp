// Marker layers: fields, beds, used length, used area and utilization on rectangular
// and parallelogram fabric, and the fabric outline.
#include <gtest/gtest.h>

#include <vector>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"

namespace {

// A placed piece on `bed` whose outline is the rectangle x0..x1, y0..y1.
CPlacedPiece* RectPiece(float x0, float y0, float x1, float y1, int bed = 1) {
  // The caller takes over the new piece: the tests hand the bare pointer to AddPiece inside a
  // unique_ptr, and any other use must delete it.
  auto* piece = new CPlacedPiece;
  // The outline is closed, with the first corner repeated as the fifth point, hence the count of 5
  // below.
  const FPoint outline[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  piece->SetOutline(5, outline);
  piece->SetPlaced(true);
  piece->SetBedNumber(bed);
  return piece;
}

TEST(MarkerLayerTest, NewLayerDefaults) {
  CMarkerLayer layer;
  EXPECT_EQ(layer.GetBedCount(), 1);
  EXPECT_EQ(layer.GetSkewAngle(), 90.0f);
  EXPECT_EQ(layer.GetLayerNumber(), -1);
  EXPECT_TRUE(layer.Beds().IsRectangular());
  // Recalculating an empty layer must leave zeros rather than divide by a used length of 0.
  layer.Beds().RecalcStatistics();
  EXPECT_EQ(layer.Beds().GetUsedLength(), 0);
  EXPECT_EQ(layer.Beds().GetUsedArea(), 0);
  EXPECT_EQ(layer.Beds().GetUtilization(), 0);
  CIntArray beds;
  // The stray 7 shows that GetUsedBeds empties the list it is given before filling it; without
  // that the size below would be 1.
  beds.Add(7);
  EXPECT_EQ(layer.Beds().GetUsedBeds(beds), 0);
  EXPECT_EQ(beds.GetSize(), 0);
  int32_t mode;
  float a, b;
  EXPECT_EQ(layer.GetShrinkage(&mode, &a, &b), 1);
}

TEST(MarkerLayerTest, RectangularFabricUsedAreaHalvesPiecesOnAnEdge) {
  struct Row {
    const char* name;
    float y0, y1;  // the piece's y range; x 0..5, so its area is 5 x height
    float area;    // the bed's used area
    float length;  // the bed's used length
  };
  // Each piece is 5 x 20, so its full area is 100. A centre at 0 or 149.95 lies on an edge of the
  // 150 wide fabric and counts half, 50. A centre at 149.85 is 0.15 from the edge and counts in
  // full, so the band's reach lies between 0.05 and 0.15. A piece wholly off the fabric adds
  // neither area nor length.
  static const Row rows[] = {
      {"inside the band", 0, 20, 100, 5},
      {"centred on the lower edge", -10, 10, 50, 5},
      {"centred at 149.95, on the upper edge", 139.95f, 159.95f, 50, 5},
      {"centred at 149.85, inside the edge band's reach", 139.85f, 159.85f, 100, 5},
      {"wholly above the width", 151, 171, 0, 0},
      {"wholly below 0", -30, -1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMarkerLayer layer;
    layer.SetWidth(150);
    layer.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(0, row.y0, 5, row.y1)));
    layer.Beds().RecalcStatistics();
    EXPECT_NEAR(layer.Beds().GetBedArea(1), row.area, 1e-3);
    EXPECT_NEAR(layer.Beds().GetBedLength(1), row.length, 1e-5);
    // With a single bed the stored total must equal that bed's own area, half rule included.
    EXPECT_NEAR(layer.Beds().GetStoredUsedArea(), row.area, 1e-3);
  }
}

TEST(MarkerLayerTest, TwoBedsAddTheirLengths) {
  CMarkerLayer layer;
  layer.SetWidth(150);
  ASSERT_EQ(layer.SetBedCount(2), 0);
  // A bed's length runs from x = 0 to the largest x of its placed pieces, so this piece of width
  // 50 makes bed 1 300 long.
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(250, 10, 300, 30, 1)));  // area 1000
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(100, 40, 200, 50, 2)));  // area 1000
  CPlacedPiece* unplaced = RectPiece(0, 0, 900, 10, 1);
  unplaced->SetPlaced(false);  // does not lengthen bed 1
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(unplaced));
  // The 800 is far beyond bed 2's used 200, so a mix-up of fabric length and used length would
  // show in the sums below.
  layer.Beds().SetBedFabricLength(2, 800);
  layer.Beds().RecalcStatistics();
  EXPECT_EQ(layer.Beds().GetBedLength(1), 300);
  EXPECT_EQ(layer.Beds().GetBedLength(2), 200);
  EXPECT_EQ(layer.Beds().GetUsedLength(), 500);
  EXPECT_EQ(layer.Beds().GetStoredUsedLength(), 500);
  // Both beds together hold 2000 of area on 300 + 200 = 500 of length, about 0.027 at width 150.
  EXPECT_FLOAT_EQ(layer.Beds().GetUtilization(), 2000.0f / (500.0f * 150.0f));
  EXPECT_FLOAT_EQ(layer.Beds().GetStoredUtilization(), 2000.0f / (500.0f * 150.0f));
  // The bed fabric lengths are settings: recalculating keeps them.
  EXPECT_EQ(layer.Beds().GetBedFabricLength(2), 800);
  CIntArray used;
  EXPECT_EQ(layer.Beds().GetUsedBeds(used), 2);

  // Bed lists: the listed beds whenever a list is given, all beds without one.
  const int32_t both[] = {1, 2}, second[] = {2}, twice[] = {2, 2}, bad[] = {0, 11, 2};
  struct Row {
    const char* name;
    int count;
    const int32_t* beds;
    float length;
  };
  // A repeated bed counts each time, so {2, 2} gives 200 + 200 = 400. That list is as long as the
  // bed count, and taking it for "all beds" would give 500 instead. In the last row 0 and 11 drop
  // out, leaving bed 2's 200.
  const Row rows[] = {
      {"no list", 0, nullptr, 500}, {"both beds", 2, both, 500}, {"bed 2 only", 1, second, 200},
      {"bed 2 twice, a list as long as the bed count", 2, twice, 400},
      {"numbers outside 1..10 are skipped", 3, bad, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(layer.Beds().GetBedsLength(row.count, row.beds), row.length);
    // The expected value is built from the layer's own GetBedsArea, so this checks how area,
    // length and width are combined, not the area itself.
    EXPECT_FLOAT_EQ(layer.Beds().GetBedsUtilization(row.count, row.beds),
                    layer.Beds().GetBedsArea(row.count, row.beds) / row.length / 150.0f);
  }
  // Besides answering the ratio, this call overwrites the stored totals with those of the listed
  // beds: the stored length drops from 500 to 200.
  EXPECT_FLOAT_EQ(layer.Beds().RecalcTotalsForBeds(1, second), 1000.0f / (200.0f * 150.0f));
  EXPECT_EQ(layer.Beds().GetStoredUsedLength(), 200);

  // Clear drops the pieces and the results worked out from them, but keeps the settings: bed count
  // and bed fabric lengths.
  layer.Clear();
  EXPECT_EQ(layer.GetPieceCount(), 0);
  EXPECT_EQ(layer.Beds().GetUsedLength(), 0);
  EXPECT_EQ(layer.Beds().GetStoredUsedLength(), 0);
  EXPECT_EQ(layer.Beds().GetStoredUtilization(), 0);
  EXPECT_EQ(layer.Beds().GetBedFabricLength(2), 800);
  EXPECT_EQ(layer.GetBedCount(), 2);
}

TEST(MarkerLayerTest, ParallelogramUsedLength) {
  struct Row {
    float angle;
    float length;
  };
  // Length is measured along the fabric from its slanted left edge. At 120 degrees and width 100
  // that edge stands at x = 57.74 for y = 0 and at 28.87 for y = 50, so the corner (200, 50) lies
  // 200 - 28.87 = 171.13 along. At 60 degrees the edge starts at x = 0, and the corner (200, 0)
  // gives the full 200.
  static const Row rows[] = {{60, 200}, {120, 171.13f}, {90, 200}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    CMarkerLayer layer;
    layer.SetWidth(100);
    layer.SetFabricShape(1);
    layer.SetSkewAngle(row.angle);
    layer.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(100, 0, 200, 50)));
    layer.Beds().RecalcStatistics();
    EXPECT_NEAR(layer.Beds().GetBedLength(1), row.length, 0.01);
    EXPECT_NEAR(layer.Beds().GetBedArea(1), 5000, 1e-2);  // no half rule on a parallelogram
  }
  CMarkerLayer rect;
  rect.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(100, 0, 200, 50)));
  EXPECT_EQ(rect.Beds().GetSkewedBedLength(1), 0);  // not a parallelogram
}

TEST(MarkerLayerTest, FabricOutlineAndExtent) {
  struct Row {
    float angle;
    std::vector<FPoint> points;
    float xmax;
  };
  // The sideways shift of a 60 degree edge over the width of 100: 100 / tan(60) = 57.735.
  const float d = 57.735027f;
  // The points run lower right, lower left, upper left, upper right and back to the start. At 120
  // degrees the lower edge, not the upper, is moved right by d, so that no x falls below 0.
  const Row rows[] = {
      {90, {{500, 0}, {0, 0}, {0, 100}, {500, 100}, {500, 0}}, 500},
      {60, {{500, 0}, {0, 0}, {d, 100}, {d + 500, 100}, {500, 0}}, 500 + d},
      {120, {{d + 500, 0}, {d, 0}, {0, 100}, {500, 100}, {d + 500, 0}}, 500 + d},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    CMarkerLayer layer;
    layer.SetWidth(100);
    layer.SetLength(500);
    layer.SetSkewAngle(row.angle);
    FPoint points[5];
    int16_t count = 0;
    layer.Beds().GetFabricOutline(points, &count);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(points[i].x, row.points[size_t(i)].x, 1e-3) << i;
      EXPECT_NEAR(points[i].y, row.points[size_t(i)].y, 1e-3) << i;
    }
    float box[4];
    layer.Beds().GetFabricExtent(box);
    // The slant widens the extent beyond the fabric length of 500 by d, whichever way it leans.
    EXPECT_NEAR(box[2], row.xmax, 1e-3);
    EXPECT_EQ(box[3], 100);
  }
}

TEST(MarkerLayerTest, BedAccessorsCheckTheirRangeAndDivisionsAreGuarded) {
  CMarkerLayer layer;
  layer.SetLength(640);
  // A refused bed count answers 1 and leaves the old count in place; 0 and 11 lie just outside the
  // range.
  EXPECT_EQ(layer.SetBedCount(0), 1);
  EXPECT_EQ(layer.SetBedCount(11), 1);
  EXPECT_EQ(layer.GetBedCount(), 1);
  EXPECT_EQ(layer.Beds().GetBedFabricLength(7), 640);  // one bed: the fabric length
  // The failure codes differ: SetBedArea answers 1, the two length setters -1. On success
  // SetBedArea answers 0 and SetBedLength the bed number, as seen further down, so callers cannot
  // test them all the same way.
  for (int bad : {0, -1, 11}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(layer.Beds().SetBedArea(bad, 5), 1);
    EXPECT_EQ(layer.Beds().SetBedLength(bad, 5), -1);
    EXPECT_EQ(layer.Beds().SetBedFabricLength(bad, 5), -1);
    EXPECT_EQ(layer.Beds().GetBedArea(bad), 0);
    EXPECT_EQ(layer.Beds().GetBedLength(bad), 0);
    EXPECT_EQ(layer.Beds().GetBedUtilization(bad), 0);
  }
  layer.SetBedCount(3);
  // With more than one bed the fabric length no longer stands in for every bed, and a number out
  // of range gives 0.
  EXPECT_EQ(layer.Beds().GetBedFabricLength(11), 0);
  // Width 0 and used length 0: the utilization stays 0 instead of dividing.
  layer.Beds().SetUsedArea(500);
  EXPECT_EQ(layer.Beds().GetStoredUtilization(), 0);
  EXPECT_EQ(layer.Beds().SetBedArea(2, 500), 0);
  EXPECT_EQ(layer.Beds().GetBedUtilization(2), 0);
  layer.SetWidth(100);
  EXPECT_EQ(layer.Beds().SetBedLength(2, 50), 2);
  layer.Beds().SetBedArea(2, 500);
  // 500 / (50 x 100) = 0.1, worked out when asked from the bed's area, its length and the layer's
  // width.
  EXPECT_FLOAT_EQ(layer.Beds().GetBedUtilization(2), 0.1f);
  layer.Beds().SetBedArea(2, 0.01f);  // not above 0.01
  EXPECT_EQ(layer.Beds().GetBedUtilization(2), 0);
  layer.Beds().SetUsedLength(50);
  layer.Beds().SetUsedArea(1000);
  EXPECT_FLOAT_EQ(layer.Beds().GetStoredUtilization(), 0.2f);
  float limits[3];
  // The bed number selects the third limit: bed 2 gives its length of 50, 0 gives 0, and -1 gives
  // 50 again.
  layer.Beds().GetFabricLimits(2, limits);
  EXPECT_EQ(limits[0], 100);
  EXPECT_EQ(limits[1], 10000);
  EXPECT_EQ(limits[2], 50);
  layer.Beds().GetFabricLimits(0, limits);
  EXPECT_EQ(limits[2], 0);
  layer.Beds().GetFabricLimits(-1, limits);
  EXPECT_EQ(limits[2], 50);
}

TEST(MarkerLayerTest, TinyUsedAreaGivesNoUtilization) {
  CMarkerLayer layer;
  layer.SetWidth(100);
  // The piece reaches x = 10.05, so the used length is not 0; the zero utilization comes from the
  // area, 0.05 x 0.1 = 0.005, being under the 0.01 threshold.
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(RectPiece(10, 10, 10.05f, 10.1f)));  // area 0.005
  layer.Beds().RecalcStatistics();
  EXPECT_GT(layer.Beds().GetUsedLength(), 0);
  EXPECT_EQ(layer.Beds().GetUtilization(), 0);
  EXPECT_EQ(layer.Beds().GetStoredUtilization(), 0);
}

}  // namespace
