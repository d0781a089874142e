// The free-outline update: the outline around a laid piece, pockets closed behind a
// piece becoming holes or waste, normal form, needless vertices and the bridge to a
// piece touching nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "marker/PlacedPiece.h"
#include "nesting/FreeOutline.h"
#include "nesting/NestProfile.h"
#include "nesting/OutlinePool.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

constexpr float kW = 150;
constexpr float kFar = kNestFarEnd;
const NestFrame kFrame{kW, kFar, 500};

// The free outline of an empty fabric: far-end corner, along the bottom, up the start,
// along the top.
std::vector<FPoint> EmptyFabric() { return {{kFar, 0}, {0, 0}, {0, kW}, {kFar, kW}, {kFar, 0}}; }

float Area(const std::vector<FPoint>& o) {
  float a = 0;
  int orientation = 0;
  CalcPolygonArea(o.data(), static_cast<int>(o.size()), &a, &orientation);
  return a;
}

NestOutlinePool NewPool() {
  NestOutlinePool pool;
  int16_t index = 0;
  OutlinePoolOp(4, pool, kPoolCreate, &index, nullptr, nullptr);
  return pool;
}

TEST(FreeOutline, ASquareAtTheOriginLeavesTheOutlineAroundIt) {
  TestBed bed(kW, 500);
  Selection remaining{bed.Add(Box(0, 0, 5, 5))};
  NestOutlinePool pool = NewPool();
  std::vector<FPoint> free = EmptyFabric();
  SplitFreeOutline(kFar, pool, remaining, free, 0, Box(0, 0, 20, 20), free, kFrame);
  const std::vector<FPoint> expected{{kFar, 0}, {20, 0}, {20, 20}, {0, 20}, {0, kW}, {kFar, kW}, {kFar, 0}};
  EXPECT_EQ(expected, free);
  EXPECT_EQ(0, pool.recordCount);
}

TEST(FreeOutline, APieceAlongARepeatedVertexIsCutOutOfTheOutline) {
  // Material up to x 40 below y 60, its side stored with a vertex twice a thousandth
  // apart (as snapping leaves it); the piece lies along that side, above the bottom.
  TestBed bed(kW, 500);
  Selection remaining{bed.Add(Box(0, 0, 5, 5))};
  NestOutlinePool pool = NewPool();
  std::vector<FPoint> free{{kFar, 0}, {40, 0},  {40, 20}, {40.001f, 20}, {40.001f, 60},
                           {0, 60},   {0, kW}, {kFar, kW}, {kFar, 0}};
  SplitFreeOutline(kFar, pool, remaining, free, 0, Box(40, 0, 70, 30), free, kFrame);
  ASSERT_GE(free.size(), 4u);
  EXPECT_EQ((FPoint{kFar, 0}), free.front());
  EXPECT_EQ((FPoint{70, 0}), free[1]) << "the outline runs round the piece";
  EXPECT_NE(kPolygonInside, PointInPolygon(FPoint{55, 15}, free.data(), static_cast<int>(free.size())));
  // What is left is the empty fabric less the material and the piece.
  EXPECT_NEAR(kFar * kW - 40 * 60 - 30 * 30, std::fabs(Area(free)), 1.0f);
}

TEST(FreeOutline, APocketClosedBehindAPieceIsAHoleOnlyWhenAPieceCouldFillIt) {
  // The piece's left side has a 5 x 6 notch against the fabric's start: area 30.
  const std::vector<FPoint> piece{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 13}, {5, 13}, {5, 7}, {0, 7}, {0, 0}};
  struct Row {
    const char* name;
    Outline smallest;
    int holes;
  };
  const Row rows[] = {
      {"smallest area 25: 27.5 < 30", Box(0, 0, 5, 5), 1},
      {"smallest area 28: 30.8 > 30", Box(0, 0, 4, 7), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(kW, 500);
    Selection remaining{bed.Add(row.smallest), bed.Add(Box(0, 0, 40, 40))};
    NestOutlinePool pool = NewPool();
    std::vector<FPoint> free = EmptyFabric();
    SplitFreeOutline(kFar, pool, remaining, free, 0, piece, free, kFrame);
    ASSERT_EQ(row.holes, pool.recordCount);
    if (row.holes) EXPECT_FLOAT_EQ(30, pool.records[0].area);
    EXPECT_EQ((FPoint{20, 0}), free[1]);
    EXPECT_NEAR(kFar * kW - 400, Area(free), 1.0f);
  }
}

TEST(FreeOutline, APieceLaidInAHoleSplitsItAndDisablesTheRecord) {
  TestBed bed(kW, 500);
  Selection remaining{bed.Add(Box(0, 0, 2, 2))};
  NestOutlinePool pool = NewPool();
  // A clockwise 20 x 10 hole.
  std::vector<FPoint> hole{{20, 0}, {0, 0}, {0, 10}, {20, 10}, {20, 0}};
  int count = 5;
  int16_t index = 0;
  OutlinePoolOp(0, pool, kPoolInsert, &index, &hole, &count);
  std::vector<FPoint> free = EmptyFabric();
  const std::vector<FPoint> before = free;
  SplitFreeOutline(kFar, pool, remaining, hole, 1, Box(0, 0, 10, 10), free, kFrame);
  EXPECT_EQ(before, free) << "no stretch reaches the far end";
  ASSERT_EQ(1, pool.recordCount) << "the disabled hole gave its place to its rest";
  EXPECT_GT(pool.records[0].pointCount, 0);
  EXPECT_FLOAT_EQ(100, pool.records[0].area) << "the rest of the hole";

  // Too small a rest: the hole is only disabled.
  Selection large{bed.Add(Box(0, 0, 20, 20))};
  index = 1;
  std::vector<FPoint> rest;
  OutlinePoolOp(0, pool, kPoolGetPoints, &index, &rest, &count);
  SplitFreeOutline(kFar, pool, large, rest, 1, Box(10, 0, 15, 10), free, kFrame);
  ASSERT_EQ(1, pool.recordCount);
  EXPECT_LT(pool.records[0].pointCount, 0);
}

TEST(FreeOutline, NormalFormRotatesAndSnaps) {
  std::vector<FPoint> o{{0, 0.02f}, {0, kW}, {kFar, kW}, {kFar, 0}, {30, 0.05f}, {30, 20}, {0, 20}, {0, 0.02f}};
  NormaliseFreeOutline(o, kFrame, kFar);
  const std::vector<FPoint> expected{{kFar, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0.02f}, {0, kW}, {kFar, kW}, {kFar, 0}};
  EXPECT_EQ(expected, o);
  std::vector<FPoint> normal{{kFar, 0}, {30, 0.05f}, {30, 20}, {0, kW - 1}, {kFar, kW}, {kFar, 0}};
  const std::vector<FPoint> same = normal;
  NormaliseFreeOutline(normal, kFrame, kFar);
  EXPECT_EQ(same, normal) << "already in normal form";
}

TEST(FreeOutline, StraightVertices) {
  struct Row {
    const char* name;
    std::vector<FPoint> in;
    std::vector<FPoint> out;
  };
  const Row rows[] = {
      {"q between p and r goes", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
      {"r turning back keeps q", {{0, 0}, {10, 0}, {5, 0.0001f}, {5, 10}, {0, 10}, {0, 0}},
       {{0, 0}, {10, 0}, {5, 0.0001f}, {5, 10}, {0, 10}, {0, 0}}},
      {"a slight bend within 0.005 of the run goes", {{0, 0}, {10, 0}, {20, 0.04f}, {20, 10}, {0, 10}, {0, 0}},
       {{0, 0}, {20, 0.04f}, {20, 10}, {0, 10}, {0, 0}}},
      {"the closing vertex on a straight run goes", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}},
       {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<FPoint> o = row.in;
    RemoveStraightVertices(o);
    EXPECT_EQ(row.out, o);
  }
}

TEST(FreeOutline, APieceTouchingNothingIsBridgedIn) {
  TestBed bed(kW, 500);
  Selection remaining{bed.Add(Box(0, 0, 5, 5))};
  NestOutlinePool pool = NewPool();
  std::vector<FPoint> free = EmptyFabric();
  SplitFreeOutline(kFar, pool, remaining, free, 0, Box(50, 50, 70, 70), free, kFrame);
  EXPECT_EQ(0, pool.recordCount);
  EXPECT_EQ((FPoint{kFar, 0}), free.front());
  EXPECT_EQ(free.front(), free.back());
  // The bridge cuts a sliver of half a unit step by the bridge's length off the piece's
  // corner at most.
  EXPECT_NEAR(kFar * kW - 400, Area(free), 60.0f);
  EXPECT_GT(free.size(), 9u);
}

}  // namespace
