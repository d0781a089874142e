// Arcs made from arc records: a record whose angles close the circle (0 to 360,
// -180 to 180) is a full circle about its own centre, and arcs short of it keep
// their sweep.
#include <gtest/gtest.h>

#include <cmath>

#include "testkit/EngineTestKit.h"

namespace {

using ArcRecordTest = EngineTest;

FPoint OnCircle(const float arc[5], float degrees) {
  const double a = degrees * 3.14159265358979 / 180;
  return {static_cast<float>(arc[0] + arc[2] * std::cos(a)), static_cast<float>(arc[1] + arc[2] * std::sin(a))};
}

TEST_F(ArcRecordTest, RecordsExpandToTheirCentreRadiusAndEnds) {
  struct Row {
    const char* name;
    float arc[5];       // centre x, y, radius, start and end angle
    bool full;          // expands as a full circle: angles 0 and 0, the third cell the centre
    float sweep;        // degrees, for the length
    float end;          // the angle of the end point
  };
  static const Row rows[] = {
      {"full circle 0 to 360", {3, -2, 4, 0, 360}, true, 360, 360},
      {"full circle -180 to 180", {3, -2, 4, -180, 180}, true, 360, 180},
      {"full circle 90 to 450", {-1, 7, 0.5f, 90, 450}, true, 360, 450},
      {"full circle of radius 1000, 0 to 360", {10, 10, 1000, 0, 360}, true, 360, 360},
      {"equal angles on a large radius", {0, 0, 500, 30, 30.0005f}, true, 360, 30},
      {"near-full arc 0 to 359", {0, 0, 5, 0, 359}, false, 359, 359},
      {"near-full arc through 0, 10 to 9", {2, 2, 3, 10, 9}, false, 359, 9},
      {"small arc 10 to 25", {1, 1, 2, 10, 25}, false, 15, 25},
      {"short arc of 2 degrees, radius 2", {0, 0, 2, 0, 2}, false, 2, 2},
      // A centimetre of a circle 13 m wide bulges by less than floats resolve there.
      {"a centimetre of radius 652", {0, 0, 652, 25.2246f, 25.3125f}, false, 0.0879f, 25.3125f},
      {"a centimetre through 0 of radius 652", {0, 0, 652, 359.956f, 0.0439f}, false, 0.0879f, 0.0439f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef a = e.MakeSimpleElement(kGeomArc, row.arc);
    ASSERT_EQ(a.kind, kGeomArc);
    const FPoint start = OnCircle(row.arc, row.arc[3]);
    ExpectNear(PointNamedBy(a.poolIndex), start.x, start.y, 1e-3f);
    if (row.full) {
      // Start and end one point, the centre as the third.
      ExpectNear(PointNamedBy(a.poolIndex + 1), start.x, start.y, 1e-3f);
      ExpectNear(PointNamedBy(a.poolIndex + 2), row.arc[0], row.arc[1]);
    } else {
      const FPoint end = OnCircle(row.arc, row.end);
      ExpectNear(PointNamedBy(a.poolIndex + 1), end.x, end.y, 1e-3f);
    }

    CExpansion x;
    e.Expand(a, x);
    ASSERT_EQ(x.kind, kGeomArc);
    ASSERT_TRUE(x.HasArrays());
    const float tol = row.arc[2] * 2e-5f + 1e-4f;
    EXPECT_NEAR(x.points[0], row.arc[0], tol);
    EXPECT_NEAR(x.points[1], row.arc[1], tol);
    EXPECT_NEAR(x.points[2], row.arc[2], tol);
    if (row.full) {
      EXPECT_EQ(x.points[3], 0);
      EXPECT_EQ(x.points[4], 0);
    } else {
      EXPECT_NEAR(std::remainder(x.points[3] - row.arc[3], 360.0), 0, 1e-2);
      EXPECT_NEAR(std::remainder(x.points[4] - row.arc[4], 360.0), 0, 1e-2);
    }
    const auto [first, last] = Ends(a);
    ExpectNear(first, start.x, start.y, 1e-3f);
    if (!row.full) {
      const FPoint end = OnCircle(row.arc, row.end);
      ExpectNear(last, end.x, end.y, 1e-3f);
    }
    const float length = row.arc[2] * row.sweep * 3.14159265f / 180;
    EXPECT_NEAR(e.GetLength(a), length, length * 1e-4f);
  }
}

// Pieces cut from a circle metres wide: a hundredth of a centimetre spans less than a
// thousandth of a degree yet is an arc, not the whole circle, and keeps its centre;
// moved cells leave the kept centre behind.
TEST_F(ArcRecordTest, SliversOfLargeCirclesStayArcs) {
  const float sliver[5] = {0, 0, 652, 30.9375f, 30.9384f};
  const CGeoRef a = e.MakeSimpleElement(kGeomArc, sliver);
  CExpansion x;
  e.Expand(a, x);
  ASSERT_EQ(x.kind, kGeomArc);
  ASSERT_TRUE(x.HasArrays());
  EXPECT_NEAR(x.points[0], 0, 1e-3);
  EXPECT_NEAR(x.points[1], 0, 1e-3);
  EXPECT_NEAR(x.points[2], 652, 1e-3);
  EXPECT_NE(x.points[3], x.points[4]);
  EXPECT_NEAR(e.GetLength(a), 652 * 0.0009 * 3.14159265 / 180, 1e-3);

  // The same arc's cells moved 10 to the right, as a transform of the points does:
  // the arc follows its points.
  const float quarter[5] = {0, 0, 5, 0, 90};
  const CGeoRef q = e.MakeSimpleElement(kGeomArc, quarter);
  for (int i = 0; i < 3; ++i) {
    const int32_t cell = e.ReadRefCell(q.poolIndex + i).poolIndex;
    FPoint p = e.ReadPointCell(cell);
    p.x += 10;
    e.WritePointCell(cell, p);
  }
  CExpansion moved;
  e.Expand(q, moved);
  ASSERT_EQ(moved.kind, kGeomArc);
  EXPECT_NEAR(moved.points[0], 10, 1e-3);
  EXPECT_NEAR(moved.points[1], 0, 1e-3);
  EXPECT_NEAR(moved.points[2], 5, 1e-3);
}

// A point on a large arc's circle just past its end lies off the arc: a crossing there
// belongs to the neighbour, and cutting the arc at it would run the piece backwards
// round the whole circle.
TEST_F(ArcRecordTest, PointsPastALargeArcsEndAreOffIt) {
  const float arc[5] = {0, 0, 652, 30.85f, 30.9375f};
  struct Row {
    const char* name;
    double degrees;
    int16_t on;  // TestPointOnElement's answer
  };
  static const Row rows[] = {
      {"inside the sweep", 30.9, 0},
      {"at the end", 30.9375, 0},
      {"a hundredth of a centimetre past the end", 30.9384, 10},
      {"a hundredth of a centimetre before the start", 30.8491, 10},
      {"on the far side of the circle", 210, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double t = row.degrees * 3.14159265358979 / 180;
    const FPoint q{static_cast<float>(652 * std::cos(t)), static_cast<float>(652 * std::sin(t))};
    EXPECT_EQ(e.TestPointOnElement(q, kGeomArc, 1, arc), row.on);
  }
}

// An arc record written into an element's cells in place is kept the same way.
TEST_F(ArcRecordTest, ArcStoredInPlaceKeepsItsCentreAndRadius) {
  const float quarter[5] = {0, 0, 1, 0, 90};
  struct Row {
    const char* name;
    float arc[5];
    float startAngle, endAngle;  // of the expansion
  };
  static const Row rows[] = {
      {"full circle 0 to 360", {3, -2, 4, 0, 360}, 0, 0},
      {"full circle -180 to 180", {3, -2, 4, -180, 180}, 0, 0},
      {"half circle", {3, -2, 4, 90, 270}, 90, 270},
      {"a centimetre of radius 652", {0, 0, 652, 25.2246f, 25.3125f}, 25.2246f, 25.3125f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef a = e.MakeSimpleElement(kGeomArc, quarter);
    e.StoreElementInPlace(a, nullptr, row.arc);
    CExpansion x;
    e.Expand(a, x);
    ASSERT_EQ(x.kind, kGeomArc);
    EXPECT_NEAR(x.points[0], row.arc[0], 1e-4);
    EXPECT_NEAR(x.points[1], row.arc[1], 1e-4);
    EXPECT_NEAR(x.points[2], row.arc[2], 1e-4);
    EXPECT_NEAR(x.points[3], row.startAngle, 1e-2);
    EXPECT_NEAR(x.points[4], row.endAngle, 1e-2);
  }
}

// The circles the circle maker gives are such records too.
TEST_F(ArcRecordTest, CircleAboutAPointKeepsItsRadius) {
  const CGeoRef centre = Pt(-3, 4);
  const float radius = 2.5f;
  CExpansion x;
  e.Expand(e.MakeCircle(1, &centre, &radius), x);
  ASSERT_EQ(x.kind, kGeomArc);
  EXPECT_NEAR(x.points[0], -3, 1e-5);
  EXPECT_NEAR(x.points[1], 4, 1e-5);
  EXPECT_NEAR(x.points[2], 2.5f, 1e-5);
}

}  // namespace
