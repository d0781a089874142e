// Bringing a selection into the fabric: the overhang tables, the escape from a
// neighbour, the common displacement and a piece that cannot be freed.
#include <gtest/gtest.h>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/BringIntoFabric.h"
#include "nesting/tests/NestingKit.h"

using namespace markertools;

namespace {

TEST(Overhang, RectangleAndParallelogramRows) {
  struct Row {
    const char* name;
    float angle;
    Outline outline;
    int16_t result;
    float measure[4];
  };
  const Row rows[] = {
      {"3 before the start", 90, Box(-3, 20, 7, 30), 1, {3, 0, 3, -20}},
      {"before the start and below", 90, Box(-3, -2, 7, 8), 1, {3, 2, 3, 2}},
      {"2 past the end", 90, Box(492, 20, 502, 30), 1, {-2, 0, -492, 120}},
      {"below the lower selvedge", 90, Box(50, -4, 60, 6), 1, {0, 4, -50, -6}},
      {"above the upper selvedge", 90, Box(50, 145, 60, 155), 1, {0, -5, -50, -5}},
      {"inside", 90, Box(50, 20, 60, 30), 0, {0, 0, 0, 0}},
      // Leaning forward at 45 degrees: a corner lowered along the start side...
      {"below the start side's foot", 45, Box(-10, 0, 0, 10), 1, {20, 0, 14.1421f, -10}},
      // ...and a point beyond its middle moved square to the side.
      {"beyond the middle of the start side", 45, Box(20, 50, 30, 60), 1, {20, -20, 20, -90}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    bed.Layer().SetSkewAngle(row.angle);
    bed.Layer().SetFabricShape(row.angle == 90 ? 0 : 1);
    const Outline fabric = bed.Fabric();
    float m[4] = {9, 9, 9, 9};
    EXPECT_EQ(MeasureOutlineOverhang(row.outline.data(), int(row.outline.size()), fabric.data(), 5, m), row.result);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m[i], row.measure[i], 1e-3) << i;
  }
}

TEST(BringIntoFabric, CommonDisplacement) {
  struct Row {
    const char* name;
    std::vector<Outline> selection;
    std::vector<Outline> neighbours;
    int16_t result;
    FPoint displacement;
  };
  const Row rows[] = {
      {"3 before the start", {Box(-3, 20, 7, 30)}, {}, 0, {3, 0}},
      {"2 past the end", {Box(492, 20, 502, 30)}, {}, 0, {-2, 0}},
      {"1 and 4 below the selvedge", {Box(50, -1, 60, 9), Box(100, -4, 110, 6)}, {}, 0, {0, 4}},
      // Freed to the left by 0.5 rather than to the right by 30.
      {"a sliver into a neighbour", {Box(40, 20, 50, 30)}, {Box(49.5f, 15, 70, 35)}, 0, {-0.5f, 0}},
      // The gap between the two is narrower than the piece, and they fill the fabric
      // either side, so neither a push nor a sideways travel to the fabric's edge frees it.
      {"wedged between two", {Box(40, 20, 50, 30)}, {Box(0, 0, 40.5f, 150), Box(49.5f, 0, 500, 150)}, 2, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    Selection selection{};
    for (const Outline& o : row.selection) selection.Append(bed.Add(o));
    for (const Outline& o : row.neighbours) bed.Add(o);
    CViewTransform view;
    FPoint d{-99, -99};
    EXPECT_EQ(BringGroupIntoFabric(view, bed.Layer(), 1, selection, &d, kNoLines, -1), row.result) << d;
    if (row.result == 0) {
      EXPECT_NEAR(d.x, row.displacement.x, 1e-3);
      EXPECT_NEAR(d.y, row.displacement.y, 1e-3);
    }
  }
}

TEST(EscapeDistances, LargestOverNeighboursAndLongShiftsDropped) {
  TestBed bed(150, 500);
  bed.Add(Box(49.5f, 15, 70, 35));
  bed.Add(Box(42, 29, 48, 40));
  CPlacedPieceList pieces;
  for (int i = 0; i < bed.Layer().GetPieces().GetCount(); ++i) pieces.Append(bed.Layer().GetPieces().GetAt(i));
  const Outline piece = Box(40, 20, 50, 30);
  float escape[4] = {0, 0, 0, 0};
  CViewTransform view;
  CollectEscapeDistances(view, pieces, piece.data(), int(piece.size()), nullptr, escape);
  // Up: 15 and 20, both longer than the box; down: 1 below the second (the first's 15
  // is dropped); right: the first's 30 is dropped and the kernel gives the second no
  // sideways way out; left: the first's 0.5.
  EXPECT_NEAR(escape[0], 0, 1e-4);
  EXPECT_NEAR(escape[1], 1, 1e-4);
  EXPECT_NEAR(escape[2], 0, 1e-4);
  EXPECT_NEAR(escape[3], 0.5f, 1e-4);
}

}  // namespace
