// Point-in-polygon tests and the cutting of a piece outline into parts: one line
// across, lines that only reach halfway and meet, lines that cut nothing, thin parts,
// the reading order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "geometry/PlaneTests.h"
#include "tools/grading/SplitInfo.h"

namespace {

const PointList kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
const PointList kRectangle = {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}};

TEST(PointInPolygon, InsideOutsideAndOnTheOutline) {
  struct Row {
    const char* what;
    FPoint p;
    int count;
    int16_t expected;         // PointInPolygon
    int16_t byAnglesExpected; // the engine's walk
  };
  const Row rows[] = {
      {"centre", {0.5f, 0.5f}, 5, 1, 1},
      {"outside", {2, 2}, 5, 0, 0},
      {"middle of an edge", {0.5f, 0}, 5, 2, 2},
      {"0.005 from a vertex in both coordinates", {1.005f, 1.005f}, 5, 2, 2},
      // Only the nearest-point test sees it; the angle walk sums to nothing.
      {"0.005 outside an edge", {0.5f, -0.005f}, 5, 2, 0},
      {"0.005 inside an edge", {0.5f, 0.005f}, 5, 2, 1},
      {"three points", {0.5f, 0.5f}, 3, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(PointInPolygon(row.p, kSquare.data(), row.count), row.expected);
    EXPECT_EQ(PointInPolygonByAngles(row.p, kSquare.data(), row.count), row.byAnglesExpected);
  }
}

std::string Describe(const std::vector<PointList>& parts) {
  std::string out;
  for (const PointList& p : parts) {
    char one[160];
    float box[4] = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (const FPoint& q : p) {
      box[0] = std::min(box[0], q.x);
      box[1] = std::min(box[1], q.y);
      box[2] = std::max(box[2], q.x);
      box[3] = std::max(box[3], q.y);
    }
    std::snprintf(one, sizeof one, "%s%g [%g,%g..%g,%g]", out.empty() ? "" : "; ", RingArea(p), box[0], box[1],
                  box[2], box[3]);
    out += one;
  }
  return out;
}

TEST(SplitPolygonsByLines, PartsAndTheirOrder) {
  struct Row {
    const char* what;
    std::vector<PointList> lines;
    const char* expected;  // area [box] of each part in reading order
  };
  const Row rows[] = {
      {"one line across: the upper part first", {{{-2, 4}, {22, 4}}}, "120 [0,4..20,10]; 80 [0,0..20,4]"},
      {"the same line drawn backwards", {{{22, 4}, {-2, 4}}}, "120 [0,4..20,10]; 80 [0,0..20,4]"},
      {"a vertical line: one row, left to right", {{{5, -1}, {5, 11}}}, "50 [0,0..5,10]; 150 [5,0..20,10]"},
      {"two halves meeting in the middle", {{{-1, 6}, {10, 6}}, {{21, 6}, {10.05f, 6}}},
       "80 [0,6..20,10]; 120 [0,0..20,6]"},
      {"two halves joined through a line inside", {{{-1, 6}, {8, 6}}, {{8, 6}, {12, 6}}, {{21, 6}, {12, 6}}},
       "80 [0,6..20,10]; 120 [0,0..20,6]"},
      {"a line wholly inside cuts nothing", {{{5, 5}, {15, 5}}}, "200 [0,0..20,10]"},
      {"a line outside cuts nothing", {{{-5, -5}, {-5, 15}}}, "200 [0,0..20,10]"},
      {"a sliver thinner than 0.1 in area is dropped", {{{-1, 0.004f}, {21, 0.004f}}}, "199.92 [0,0.004..20,10]"},
      {"two lines: four parts", {{{-1, 5}, {21, 5}}, {{10, -1}, {10, 11}}},
       "50 [0,5..10,10]; 50 [10,5..20,10]; 50 [0,0..10,5]; 50 [10,0..20,5]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<PointList> parts = SplitPolygonsByLines(kRectangle, row.lines);
    OrderPartsForReading(parts);
    EXPECT_EQ(Describe(parts), row.expected);
    float sum = 0;
    for (const PointList& p : parts) sum += RingArea(p);
    if (parts.size() > 1) {
      EXPECT_NEAR(sum, 200, 0.1f);
    }
  }
}

TEST(CutPolygonByPolyline, LeftoversAndRefusals) {
  std::vector<PointList> parts, leftovers;
  // The line runs on past the rectangle at both ends: both ends are leftovers.
  ASSERT_EQ(CutPolygonByPolyline(kRectangle, {{-3, 5}, {23, 5}}, parts, leftovers), 0);
  EXPECT_EQ(parts.size(), 2u);
  ASSERT_EQ(leftovers.size(), 2u);
  EXPECT_FLOAT_EQ(leftovers[0].front().x, -3);
  EXPECT_FLOAT_EQ(leftovers[1].back().x, 23);
  // Ending on the boundary leaves nothing over.
  ASSERT_EQ(CutPolygonByPolyline(kRectangle, {{0, 5}, {20, 5}}, parts, leftovers), 0);
  EXPECT_TRUE(leftovers.empty());
  // One crossing is no cut.
  EXPECT_EQ(CutPolygonByPolyline(kRectangle, {{-3, 5}, {10, 5}}, parts, leftovers), 1);
}

}  // namespace
