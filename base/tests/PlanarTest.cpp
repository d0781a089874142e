#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Planar.h"

namespace {

void ExpectNear(const FPoint& got, float x, float y, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
}

TEST(Planar, TestPointOnSegment) {
  struct Row { const char* name; FPoint p1, p2; float x, y; int want; };
  static const Row rows[] = {
      {"p1 between p2 and the point", {0, 0}, {1, 0}, -1, 0, 1},
      {"p1 at the far side", {0, 0}, {1, 0}, 0.5f, 0, 0},
      {"point next to p1", {0, 0}, {1, 0}, 0.004f, 0, 2},
      {"p1 and p2 together", {0, 0}, {0.004f, 0}, 7, 7, 2},
      {"point on the segment p2 to (x, y)", {1, 1}, {0, 0}, 3, 3, 1},
      {"beside the line", {1, 1.2f}, {0, 0}, 3, 3, 0},
      {"just inside the tolerance", {1, 1.001f}, {0, 0}, 3, 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TestPointOnSegment(r.p1, r.p2, r.x, r.y), r.want);
  }
}

TEST(Planar, PointInPolygonOnVerticesEdgesAndExtensions) {
  const std::vector<FPoint> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  const std::vector<FPoint> lshape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}};
  const std::vector<FPoint> triangle = {{0, 0}, {4, 0}, {0, 3}, {0, 0}};
  const std::vector<FPoint> repeated = {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  struct Row { const char* name; const std::vector<FPoint>* poly; float x, y; bool want; };
  const Row rows[] = {
      {"centre", &square, 1, 1, true},
      {"vertex", &square, 2, 2, true},
      {"first vertex", &square, 0, 0, true},
      {"edge middle", &square, 1, 0, true},
      {"edge middle, right side", &square, 2, 1.5f, true},
      {"on the extension of the bottom edge", &square, 3, 0, false},
      {"on the extension of the bottom edge, left", &square, -1, 0, false},
      {"on the extension of the left edge", &square, 0, 5, false},
      {"outside, away from the edge lines", &square, 5, 7, false},
      {"just outside an edge", &square, 1, -0.01f, false},
      {"inside the long arm", &lshape, 3, 0.5f, true},
      {"in the notch", &lshape, 2, 2, false},
      {"notch corner", &lshape, 1, 1, true},
      {"on an inner edge", &lshape, 2, 1, true},
      {"extension of the top edge over the notch", &lshape, 2.5f, 4, false},
      {"on the slanted edge", &triangle, 2, 1.5f, true},
      {"beyond the slanted edge", &triangle, 3, 2, false},
      {"repeated vertex, outside", &repeated, 3, 1, false},
      {"repeated vertex, inside", &repeated, 1, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(IsPointInPolygon(r.poly->data(), static_cast<int>(r.poly->size()), r.x, r.y), r.want);
    std::vector<FPoint> reversed(r.poly->rbegin(), r.poly->rend());
    EXPECT_EQ(IsPointInPolygon(reversed.data(), static_cast<int>(reversed.size()), r.x, r.y), r.want)
        << "clockwise";
  }
}

TEST(Planar, PointsBesideLines) {
  FPoint first, second;
  PointsAtDistanceOnLine(0, 0, 3, 4, 5, &first, &second);
  ExpectNear(first, -3, -4);
  ExpectNear(second, 3, 4);
  PointsAtDistanceOnLine(1, 1, 1, 1, 5, &first, &second);  // no direction
  ExpectNear(first, 1, 1);
  ExpectNear(second, 1, 1);

  EXPECT_TRUE(PerpendicularPointsAt({0, 0}, {0, 2}, {5, 5}, 2, &first, &second));
  ExpectNear(first, 7, 5);   // right of going up
  ExpectNear(second, 3, 5);  // left
  EXPECT_FLOAT_EQ(CalcDistanceXY(1, 1, 4, 5), 5);

  EXPECT_TRUE(PenPointsCoincide({1, 0, 0}, {2, 0.01f, -0.01f}, 0.01f));
  EXPECT_FALSE(PenPointsCoincide({1, 0, 0}, {1, 0.02f, 0}, 0.01f));
}

TEST(Planar, BisectorPoints) {
  struct Row { const char* name; FPoint a, r, q; float d; FPoint first, second; };
  const float h = static_cast<float>(std::sqrt(0.5));
  const Row rows[] = {
      {"right angle, arms of different length", {10, 0}, {0, 5}, {0, 0}, 1, {h, h}, {-h, -h}},
      {"corner away from the origin", {13, 2}, {3, 7}, {3, 2}, 1, {3 + h, 2 + h}, {3 - h, 2 - h}},
      {"arms level with each other", {-3, 4}, {3, 4}, {0, 0}, 2, {0, -2}, {0, 2}},
      {"straight angle", {-2, 0}, {5, 0}, {0, 0}, 2, {0, 2}, {0, -2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint first, second;
    BisectorPointsAtDistance(r.a, r.r, r.q, r.d, &first, &second);
    ExpectNear(first, r.first.x, r.first.y);
    ExpectNear(second, r.second.x, r.second.y);
    BisectorPointsAtDistance(r.r, r.a, r.q, r.d, &first, &second);
    ExpectNear(first, r.first.x, r.first.y);
    ExpectNear(second, r.second.x, r.second.y);
  }
}

}  // namespace
