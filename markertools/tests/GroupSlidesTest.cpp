// Selection pushes, shifted pushes, fits onto a line, block slides and the selvedge
// placement, on small beds.
#include <gtest/gtest.h>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/GroupSlides.h"
#include "nesting/tests/NestingKit.h"

using namespace markertools;

namespace {

TEST(GroupPush, SmallestMoveAndItsFinalTest) {
  struct Row {
    const char* name;
    Outline obstacle;
    Outline second;
    bool skip;
    int16_t result;
    FPoint displacement;
  };
  const Row rows[] = {
      {"the first meeting decides", Box(50, 15, 70, 35), Box(0, 40, 10, 50), false, 0, {40, 0}},
      {"a hair of a move forces dx = 0", Box(10.005f, 15, 70, 35), Box(0, 40, 10, 50), false, 0, {0, 0}},
      {"a piece that cannot move", Box(300, 0, 310, 5), Box(495, 40, 505, 50), false, 1, {0, 0}},
      // The second piece cuts into a long neighbour, slides through and still overlaps.
      {"the final test", Box(5, 42, 495, 48), Box(0, 40, 10, 50), false, 2, {490, 0}},
      {"the skip flag leaves it out", Box(5, 42, 495, 48), Box(0, 40, 10, 50), true, 0, {490, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    CPlacedPiece* a = bed.Add(Box(0, 20, 10, 30));
    CPlacedPiece* b = bed.Add(row.second);
    bed.Add(row.obstacle);
    const Selection selection{a, b};
    CViewTransform view;
    FPoint d{-1, -1};
    EXPECT_EQ(SlideGroupToContact(view, bed.Layer(), 1, 1, selection, {5, 25}, {6, 25}, &d, kNoLines, -1, row.skip),
              row.result);
    if (row.result != 1) {
      EXPECT_NEAR(d.x, row.displacement.x, 1e-3);
      EXPECT_NEAR(d.y, row.displacement.y, 1e-3);
    }
  }
}

TEST(GroupPush, LimitLinesNarrowEachPiece) {
  TestBed bed(150, 500);
  CPlacedPiece* a = bed.Add(Box(0, 20, 10, 30));
  const Selection selection{a};
  CViewTransform view;
  FPoint d{};
  EXPECT_EQ(SlideGroupToContact(view, bed.Layer(), 1, 1, selection, {5, 25}, {6, 25}, &d, kNoLines, 200, false), 0);
  EXPECT_NEAR(d.x, 190, 1e-3);
  const float top[3] = {60, -1, -1};
  EXPECT_EQ(SlideGroupToContact(view, bed.Layer(), 1, 1, selection, {5, 25}, {5, 26}, &d, top, -1, false), 0);
  EXPECT_NEAR(d.y, 30, 1e-3);
}

TEST(FitAlongLine, ProjectionOntoTheFreeStretch) {
  struct Row {
    const char* name;
    float rightObstacle;  // x of the right neighbour's left side
    FPoint p;
    FPoint displacement;
  };
  const Row rows[] = {
      // Free stretch of the grab point: x 45 to 75 on y = 25; P projects at t = 0.433.
      {"between the two ends", 80, {62, 27}, {0, -2}},
      // No room to move: both pushes end where the first began.
      {"a stretch shrunk to a point", 50.005f, {62, 27}, {45 - 62, 25 - 27}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    bed.Add(Box(0, 15, 40, 35));
    bed.Add(Box(row.rightObstacle, 15, row.rightObstacle + 20, 35));
    CPlacedPiece* piece = bed.Add(Box(row.p.x - 5, row.p.y - 5, row.p.x + 5, row.p.y + 5));
    const Selection selection{piece};
    CViewTransform view;
    FPoint d{};
    ASSERT_EQ(FitGroupAlongLine(view, bed.Layer(), 1, selection, row.p, {45, 25}, {75, 25}, &d, kNoLines, -1), 0);
    EXPECT_NEAR(d.x, row.displacement.x, 1e-3);
    EXPECT_NEAR(d.y, row.displacement.y, 1e-3);
  }
}

TEST(FitAlongLine, MidpointAtHalfway) {
  TestBed bed(150, 500);
  bed.Add(Box(0, 15, 40, 35));
  bed.Add(Box(80, 15, 100, 35));
  CPlacedPiece* piece = bed.Add(Box(55, 40, 65, 50));  // its centre (60, 45) over the middle
  const Selection selection{piece};
  CViewTransform view;
  FPoint d{};
  ASSERT_EQ(FitGroupAlongLine(view, bed.Layer(), 1, selection, {60, 45}, {45, 25}, {75, 25}, &d, kNoLines, -1), 0);
  EXPECT_NEAR(d.x, 0, 1e-3);
  EXPECT_NEAR(d.y, -20, 1e-3);
}

TEST(BlockSlide, LeastMovablePieceDecides) {
  TestBed bed(150, 500);
  CPlacedPiece* a = bed.Add(Box(100, 20, 110, 30));
  CPlacedPiece* b = bed.Add(Box(120, 40, 130, 50));
  bed.Add(Box(60, 40, 70, 50));
  CViewTransform view;
  FPoint d{};
  EXPECT_EQ(SlideGroupAsBlock(view, bed.Layer(), 1, Selection{a, b}, {105, 25}, {104, 25}, &d), 0);
  EXPECT_NEAR(d.x, -50, 1e-3);
  EXPECT_NEAR(d.y, 0, 1e-3);
  // A first piece that cannot slide keeps (0, 0) as the start of the larger-of rule.
  CPlacedPiece* stuck = bed.Add(Box(-5, 60, 5, 70));
  EXPECT_EQ(SlideGroupAsBlock(view, bed.Layer(), 1, Selection{stuck, a, b}, {105, 25}, {104, 25}, &d), 1);
  EXPECT_FLOAT_EQ(d.x, 0);
}

TEST(Selvedge, LowerSelvedgeOnAnEmptyBed) {
  TestBed bed(150, 500);
  CPlacedPiece* piece = bed.Add(Box(200, 50, 220, 60));
  CViewTransform view;
  FPoint d{};
  ASSERT_EQ(PlacePieceOnSelvedge(view, kLowerSelvedge, bed.Layer(), 1, piece, &d), 0);
  // The centre on y = 0, the piece against the fabric start.
  EXPECT_NEAR(210 + d.x, 10, 1e-3);
  EXPECT_NEAR(55 + d.y, 0, 1e-3);
  ASSERT_EQ(PlacePieceOnSelvedge(view, kUpperSelvedge, bed.Layer(), 1, piece, &d), 0);
  EXPECT_NEAR(55 + d.y, 150, 1e-3);
  // A neighbour on the selvedge: the piece stops against it.
  bed.Add(Box(0, -5, 30, 5));
  ASSERT_EQ(PlacePieceOnSelvedge(view, kLowerSelvedge, bed.Layer(), 1, piece, &d), 0);
  EXPECT_NEAR(210 + d.x, 40, 1e-3);
}

}  // namespace
