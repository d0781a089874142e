// The angle-sum point-in-polygon test and the direction angle of two points.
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
