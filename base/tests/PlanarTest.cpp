/*
 * Checks the plane geometry helpers: points against segments and polygons, points set off from
 * lines and corners, arcs turned into polylines, and the search for the pen segment nearest a
 * point. Most tests run a table of named rows through one function, with inputs placed just inside
 * and just outside its tolerance. Polygons are passed as closed lists, the first vertex repeated
 * at the end, and are tried in both directions because the answer must not depend on winding.
 * Several functions return a pair of points whose order matters to callers, so the pairs are
 * compared in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Planar.h"

namespace {

// Compares each coordinate separately, so a point may be off by tol in x and in y at once.
void ExpectNear(const FPoint& got, float x, float y, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
}

// The point being judged is p1, not (x, y). The result is 1 when p1 lies between p2 and (x, y), 0
// when it does not, and 2 when p1 practically coincides with either of them, as at a distance of
// 0.004.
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

// The boundary counts as inside, but the straight continuation of an edge does not: (1, 0) on the
// square's bottom edge is in, (3, 0) on the same line is out.
TEST(Planar, PointInPolygonOnVerticesEdgesAndExtensions) {
  const std::vector<FPoint> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  const std::vector<FPoint> lshape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}};
  const std::vector<FPoint> triangle = {{0, 0}, {4, 0}, {0, 3}, {0, 0}};
  // The doubled vertex makes an edge of zero length, which has no direction and must not affect
  // the answer on either side.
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
    // A closed list stays closed when reversed, because its first and last points are equal.
    std::vector<FPoint> reversed(r.poly->rbegin(), r.poly->rend());
    EXPECT_EQ(IsPointInPolygon(reversed.data(), static_cast<int>(reversed.size()), r.x, r.y), r.want)
        << "clockwise";
  }
}

// Points on sloped edges come out of the law of cosines a hair above -1, so an exact
// comparison called them outside; the edge test must not hang on rounding.
TEST(Planar, PointInPolygonOnSlopedEdges) {
  // The corners of each polygon are listed once; the test closes it.
  struct Row { const char* name; std::vector<FPoint> corners; float x, y; bool want; };
  // A point `t` of the way from a to b, the way a caller computes it in floats.
  auto at = [](FPoint a, FPoint b, float t) { return FPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
  // A third of the way along this edge is about (1, 0.3333), which floats cannot hold exactly, so
  // the point lies on the edge only up to rounding.
  const FPoint p13 = at({0, 0}, {3, 1}, 1.0f / 3);
  const FPoint p37 = at({0, 0}, {-3, 7}, 0.4f);
  // Near 1e5 neighbouring floats are 1/128, about 0.008, apart. The row that steps off this edge
  // therefore moves by (1, -1), about 1.26 from the line, and not by the 0.01 used near the
  // origin.
  const FPoint far = at({1e5f, 1e5f}, {1e5f + 300, 1e5f + 100}, 0.3f);
  const Row rows[] = {
      {"slope 1, middle of the edge", {{0, 0}, {-1, -1}, {-1, 0}}, -0.5f, -0.5f, true},
      {"slope 1, a quarter along", {{0, 0}, {-1, -1}, {-1, 0}}, -0.25f, -0.25f, true},
      {"slope 1, on the line beyond the vertex", {{0, 0}, {-1, -1}, {-1, 0}}, 0.5f, 0.5f, false},
      {"slope 1, just outside", {{0, 0}, {-1, -1}, {-1, 0}}, -0.49f, -0.51f, false},
      {"slope 1, just inside", {{0, 0}, {-1, -1}, {-1, 0}}, -0.51f, -0.49f, true},
      {"slope -1 of a diamond", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0.3f, 0.7f, true},
      {"slope 1 of a diamond", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, -0.6f, 0.4f, true},
      {"diamond, just off an edge", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0.31f, 0.7f, false},
      {"slope 1/3, a third along", {{0, 0}, {3, 1}, {0, 1}}, p13.x, p13.y, true},
      {"slope 1/3, off by 0.01", {{0, 0}, {3, 1}, {0, 1}}, p13.x, p13.y - 0.01f, false},
      {"slope -7/3", {{0, 0}, {-3, 7}, {0, 7}}, p37.x, p37.y, true},
      {"slope -7/3, just outside", {{0, 0}, {-3, 7}, {0, 7}}, p37.x - 0.01f, p37.y, false},
      {"vertex of a sloped edge", {{0, 0}, {3, 1}, {0, 1}}, 3, 1, true},
      {"far from the origin, slope 1/3", {{1e5f, 1e5f}, {1e5f + 300, 1e5f + 100}, {1e5f, 1e5f + 100}},
       far.x, far.y, true},
      {"far from the origin, beside the edge",
       {{1e5f, 1e5f}, {1e5f + 300, 1e5f + 100}, {1e5f, 1e5f + 100}}, far.x + 1, far.y - 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<FPoint> poly = r.corners;
    // Closing comes before reversing, so both directions get a closed list.
    poly.push_back(poly.front());
    EXPECT_EQ(IsPointInPolygon(poly.data(), static_cast<int>(poly.size()), r.x, r.y), r.want);
    std::vector<FPoint> reversed(poly.rbegin(), poly.rend());
    EXPECT_EQ(IsPointInPolygon(reversed.data(), static_cast<int>(reversed.size()), r.x, r.y), r.want)
        << "clockwise";
  }
}

TEST(Planar, PointsBesideLines) {
  FPoint first, second;
  // Distances are measured from the first point given, and the pair is ordered: first lies
  // backwards, away from (3, 4), and second lies towards it.
  PointsAtDistanceOnLine(0, 0, 3, 4, 5, &first, &second);
  ExpectNear(first, -3, -4);
  ExpectNear(second, 3, 4);
  PointsAtDistanceOnLine(1, 1, 1, 1, 5, &first, &second);  // no direction
  ExpectNear(first, 1, 1);
  ExpectNear(second, 1, 1);

  // The first two points supply just the direction. The offsets of 2 are made from (5, 5), which
  // need not be on their line.
  EXPECT_TRUE(PerpendicularPointsAt({0, 0}, {0, 2}, {5, 5}, 2, &first, &second));
  ExpectNear(first, 7, 5);   // right of going up
  ExpectNear(second, 3, 5);  // left
  EXPECT_FLOAT_EQ(CalcDistanceXY(1, 1, 4, 5), 5);

  // The tolerance applies to each coordinate and includes its limit: (0.01, -0.01) is about 0.014
  // away and still coincides. The leading value, 1 against 2, plays no part.
  EXPECT_TRUE(PenPointsCoincide({1, 0, 0}, {2, 0.01f, -0.01f}, 0.01f));
  EXPECT_FALSE(PenPointsCoincide({1, 0, 0}, {1, 0.02f, 0}, 0.01f));
}

// Swapping the arms must leave the order of the two points alone. That order does not tell inside
// from outside: first is within the angle for the right angle, yet at (0, -2) when both arms point
// upwards.
TEST(Planar, BisectorPoints) {
  struct Row { const char* name; FPoint a, r, q; float d; FPoint first, second; };
  const float h = static_cast<float>(std::sqrt(0.5));
  // The arms of 10 and 5 guard against aiming at the middle of their ends, (5, 2.5), which is off
  // the 45-degree bisector.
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

namespace {

// An arc holds centre, radius, start and end angle. Points come every 15 degrees from the start,
// plus the end itself; a step too near the end gives way to it, so 0 to 49 has no 45. A 20-degree
// arc becomes start, middle and end. An end below the start is taken a turn further: 350 to 10
// runs to 370. An end of 0.05 becomes exactly 360.
TEST(Planar, ArcToPlotPoints) {
  struct Row { const char* name; ArcRecord arc; std::vector<float> angles; bool closed; };
  const Row rows[] = {
      {"quarter in 15-degree steps", {1, 2, 3, 0, 90}, {0, 15, 30, 45, 60, 75, 90}, true},
      {"short arc as three points", {1, 2, 3, 10, 30}, {10, 20, 30}, false},
      {"equal angles give the full circle", {1, 2, 3, 0, 0},
       {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 285, 300, 315, 330, 345, 360},
       true},
      {"end close to the last step", {1, 2, 3, 0, 49}, {0, 15, 30, 49}, true},
      {"across 0 degrees", {1, 2, 3, 350, 10}, {350, 360, 370}, false},
      {"end just off 0", {1, 2, 3, 300, 0.05f}, {300, 315, 330, 345, 360}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out[kArcPlotPointsMax];
    int count = 0;
    ArcToPlotPoints(r.arc, out, &count);
    // Fatal on a mismatch, because the loop below indexes the expected angles by count.
    ASSERT_EQ(count, static_cast<int>(r.angles.size()));
    for (int i = 0; i < count; ++i) {
      double a = r.angles[i] * 3.14159265358979 / 180;
      ExpectNear(out[i], static_cast<float>(1 + 3 * std::cos(a)), static_cast<float>(2 + 3 * std::sin(a)), 2e-5f);
    }
    // In these rows a zero point follows the last one and is not counted, so the buffer needs room
    // for count + 1 points.
    if (r.closed) {
      EXPECT_EQ(out[count], (FPoint{0, 0}));
    }
  }
}

// Four records form three segments, and the result is the index of a segment's first record. The
// last segment is found although its end record starts with 1.
TEST(Planar, FindNearestPenSegment) {
  const PenRecord line[] = {{1, 0, 0}, {2, 10, 0}, {2, 10, 10}, {1, 0, 10}};
  struct Row { const char* name; FPoint p; int want; FPoint foot; };
  // The foot is delivered even when the segment is too far away to be accepted. (5, 5) is 5 from
  // all three segments, and the tie stays with the first, hence (5, 0).
  static const Row rows[] = {
      {"on the first segment", {4, 0.05f}, 0, {4, 0}},
      {"nearer the second", {10.08f, 6}, 1, {10, 6}},
      {"too far from every segment", {5, 5}, -1, {5, 0}},
      {"just within 0.1", {5, 9.91f}, 2, {5, 10}},
      {"just beyond 0.1", {5, 9.89f}, -1, {5, 10}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint foot{-1, -1};
    EXPECT_EQ(FindNearestPenSegment(line, 4, r.p, &foot), r.want);
    ExpectNear(foot, r.foot.x, r.foot.y);
  }
  FPoint foot{-1, -1};
  EXPECT_EQ(FindNearestPenSegment(line, 1, {0, 0}, &foot), -1);
  EXPECT_EQ(foot, (FPoint{-1, -1}));
  // Here no perpendicular foot falls within the segment, so the output keeps its old value, unlike
  // the rows above that return -1 with a foot.
  EXPECT_EQ(FindNearestPenSegment(line, 2, {20, 5}, &foot), -1);  // beyond the segment's end
  EXPECT_EQ(foot, (FPoint{-1, -1}));
}

}  // namespace
