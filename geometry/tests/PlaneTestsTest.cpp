// The point-in-polygon family and the direction angle of two points.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/PlaneTests.h"

namespace {

const std::vector<FPoint> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
// An L whose notch is the square (1, 1)-(2, 2).
const std::vector<FPoint> kEll = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}};

TEST(PointInPolygonByAngles, InsideOutsideAndOnInBothOrientations) {
  struct Row {
    const char* name;
    const std::vector<FPoint>* polygon;
    FPoint p;
    int16_t want;
  };
  static const Row rows[] = {
      {"centre of the square", &kSquare, {0.5f, 0.5f}, 1},
      {"beyond the square", &kSquare, {2, 2}, 0},
      {"middle of an edge", &kSquare, {0.5f, 0}, 2},
      {"0.005 from a vertex in x and y", &kSquare, {1.005f, 0.995f}, 2},
      {"0.005 from the first vertex", &kSquare, {-0.005f, -0.005f}, 2},
      // Off the edge's line by 0.005: the directions to its ends are no half turn
      // apart, so the angle sum decides.
      {"just outside an edge", &kSquare, {0.5f, -0.005f}, 0},
      {"just inside an edge", &kSquare, {0.5f, 0.005f}, 1},
      {"in the notch of the L", &kEll, {1.5f, 1.5f}, 0},
      {"in the arm of the L", &kEll, {0.5f, 1.5f}, 1},
      {"on the inner corner of the L", &kEll, {1, 1}, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<FPoint> reversed(r.polygon->rbegin(), r.polygon->rend());
    EXPECT_EQ(PointInPolygonByAngles(r.p, r.polygon->data(), static_cast<int>(r.polygon->size())), r.want);
    EXPECT_EQ(PointInPolygonByAngles(r.p, reversed.data(), static_cast<int>(reversed.size())), r.want);
  }
}

TEST(PointInPolygonByAngles, ThreePointsOrFewerContainNothing) {
  const FPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_EQ(PointInPolygonByAngles({1, 1}, triangle, 3), 0);
  EXPECT_EQ(PointInPolygonByAngles({0, 0}, triangle, 3), 0);
}

// The family's three tests side by side where they differ: at vertices and edges,
// just within and just beyond each tolerance, and on polygons that enclose nothing.
// Each row holds in both orientations.
TEST(PointInPolygonFamily, BoundaryCases) {
  const std::vector<FPoint> flat = {{0, 0}, {1, 0}, {2, 0}, {0, 0}};
  const std::vector<FPoint> dot = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  const std::vector<FPoint> repeated = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // Corners listed once: the planar test goes over the edges it is given.
  const std::vector<FPoint> open = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Round the square twice: two turns about its centre.
  const std::vector<FPoint> twice = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  struct Row {
    const char* name;
    const std::vector<FPoint>* polygon;
    FPoint p;
    int16_t byAngles;  // PointInPolygonByAngles
    int16_t nearest;   // PointInPolygon
    bool planar;       // IsPointInPolygon
  };
  const Row rows[] = {
      {"on a vertex", &kSquare, {1, 1}, 2, 2, true},
      {"on the first vertex", &kSquare, {0, 0}, 2, 2, true},
      {"on an edge", &kSquare, {0.5f, 0}, 2, 2, true},
      {"0.009 from a vertex in x and y", &kSquare, {1.009f, 1.009f}, 2, 2, false},
      {"0.011 from a vertex in x", &kSquare, {1.011f, 1}, 0, 0, false},
      {"0.003 off the first vertex, outside", &kSquare, {-0.003f, -0.003f}, 2, 2, true},
      {"0.003 off another vertex, outside", &kSquare, {1.003f, -0.003f}, 2, 2, true},
      {"0.0002 inside an edge: its ends a half turn apart", &kSquare, {0.5f, 0.0002f}, 2, 2, true},
      {"0.0004 inside an edge", &kSquare, {0.5f, 0.0004f}, 1, 2, true},
      {"0.002 outside an edge", &kSquare, {0.5f, -0.002f}, 0, 2, true},
      {"0.004 outside an edge", &kSquare, {0.5f, -0.004f}, 0, 2, true},
      {"0.006 outside an edge", &kSquare, {0.5f, -0.006f}, 0, 2, false},
      {"0.011 outside an edge", &kSquare, {0.5f, -0.011f}, 0, 0, false},
      {"0.011 inside an edge", &kSquare, {0.5f, 0.011f}, 1, 1, true},
      {"on the line of an edge, beyond it", &kSquare, {1.5f, 0}, 0, 0, false},
      {"in the notch of the L", &kEll, {1.5f, 1.5f}, 0, 0, false},
      {"on the inner corner of the L", &kEll, {1, 1}, 2, 2, true},
      {"repeated vertex, inside", &repeated, {0.5f, 0.5f}, 1, 1, true},
      {"repeated vertex, on it", &repeated, {1, 0}, 2, 2, true},
      {"flat polygon, on it", &flat, {1.5f, 0}, 2, 2, true},
      {"flat polygon, beside it", &flat, {1, 0.5f}, 0, 0, false},
      {"polygon of one point, on it", &dot, {0, 0}, 2, 2, true},
      {"polygon of one point, beside it", &dot, {0.5f, 0.5f}, 0, 0, false},
      // The walk takes the last corner for the first: it sees the triangle without it.
      {"corners listed once, inside", &open, {0.2f, 0.6f}, 0, 0, true},
      {"corners listed once, outside", &open, {1.5f, 0.5f}, 0, 0, false},
      {"two turns round", &twice, {0.5f, 0.5f}, 0, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<FPoint> reversed(r.polygon->rbegin(), r.polygon->rend());
    for (const std::vector<FPoint>* polygon : {r.polygon, &reversed}) {
      const int n = static_cast<int>(polygon->size());
      EXPECT_EQ(PointInPolygonByAngles(r.p, polygon->data(), n), r.byAngles);
      EXPECT_EQ(PointInPolygon(r.p, polygon->data(), n), r.nearest);
      EXPECT_EQ(IsPointInPolygon(polygon->data(), n, r.p.x, r.p.y), r.planar);
    }
  }
}

TEST(PointInPolygonFamily, NoPointsOrTooFewEncloseNothing) {
  const FPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_EQ(PointInPolygon({1, 1}, nullptr, 5), kPolygonOutside);
  EXPECT_FALSE(IsPointInPolygon(nullptr, 5, 1, 1));
  EXPECT_FALSE(IsPointInPolygon(triangle, 0, 0, 0));
  EXPECT_EQ(PointInPolygon({0, 0}, triangle, 3), kPolygonOutside);
  // The planar test takes three corners as the two edges they make.
  EXPECT_TRUE(IsPointInPolygon(triangle, 3, 2, 2));
}

// A tolerance left at 0 leaves its test out; the rest still decide.
TEST(PointInPolygonFamily, ToleranceParts) {
  const int n = static_cast<int>(kSquare.size());
  PolygonTolerance none;
  EXPECT_EQ(PointInPolygonWithin({0.5f, 0.5f}, kSquare.data(), n, none), kPolygonInside);
  PolygonTolerance wide = kByAnglesTolerance;
  wide.edgeAngle = 0.1;
  EXPECT_EQ(PointInPolygonWithin({0.5f, 0.02f}, kSquare.data(), n, wide), kPolygonOnOutline);
  EXPECT_EQ(PointInPolygonByAngles({0.5f, 0.02f}, kSquare.data(), n), kPolygonInside);
  PolygonTolerance edges = kPlanarTolerance;
  edges.distance = 0.05;
  EXPECT_EQ(PointInPolygonWithin({0.5f, -0.04f}, kSquare.data(), n, edges), kPolygonOnOutline);
  EXPECT_EQ(PointInPolygonWithin({0.5f, -0.06f}, kSquare.data(), n, edges), kPolygonOutside);
}

TEST(CalcDirectionAngle, QuadrantsAndNearlyVertical) {
  struct Row {
    FPoint b;
    double want;
  };
  static const Row rows[] = {
      {{1, 0}, 0},
      {{-1, 1}, 3 * 3.141592653589793 / 4},
      {{1, -1}, 7 * 3.141592653589793 / 4},
      {{0.000001f, 5}, 3.141592653589793 / 2},
      {{0, -5}, 3 * 3.141592653589793 / 2},
      {{0, 0}, 3.141592653589793 / 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.b));
    double angle = -1;
    CalcDirectionAngle({0, 0}, r.b, &angle);
    EXPECT_NEAR(angle, r.want, 1e-6);
  }
}

}  // namespace
