/*
 * Checks the plane-geometry kernel for exact return codes, tolerances and tie-breaks as well as
 * plain results. Many tests walk a table of named rows, and SCOPED_TRACE puts the row's name into
 * a failure, which matters because the expectations sit in a loop or in a shared helper. The tests
 * share no state: each builds its own records, often through Seg, and points are compared through
 * ExpectPoint. Output variables are often filled beforehand with values such as 7, -7 or 9, so
 * that a result written as zero can be told from one left untouched. Return codes have no common
 * meaning across the kernel's functions, so each table has to be read on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "base/GeomKernel.h"

namespace {

constexpr double kPi = std::numbers::pi;
// An absolute tolerance in coordinate units, not a relative one. Tests whose results lose more
// precision pass a larger one of their own, such as 1e-3f for cuts with circles.
constexpr float kEps = 1e-4f;

// Each axis is judged by itself, so the accepted area is a square around the expected point and
// the true distance may reach about 1.4 times eps. A NaN coordinate fails, since its difference is
// never within the tolerance.
void ExpectPoint(const FPoint& got, float x, float y, float eps = kEps) {
  EXPECT_NEAR(got.x, x, eps) << got;
  EXPECT_NEAR(got.y, y, eps) << got;
}

// Drops MakeSegment's return code, so a length that is refused still gives a record. Rows with
// very short segments rely on this to pass such a record on to the function under test.
SegmentRecord Seg(FPoint a, FPoint b) {
  SegmentRecord s;
  MakeSegment(a, b, &s);
  return s;
}

}  // namespace

TEST(GeomAngles, SegmentAnglesInRadiansAndDegrees) {
  struct Row { const char* name; FPoint from, to; double rad; float deg; };
  // The two functions disagree on purpose in two rows. Coincident points give pi/2 in radians but
  // 0 in degrees. For the step (0.005, -1) the radian angle snaps to 3*pi/2, while the degree
  // angle stays exact: atan2 gives about -89.71, and adding 360 gives about 270.29.
  static const Row rows[] = {
      {"coincident", {0, 0}, {0, 0}, kPi / 2, 0},
      {"near vertical down counts as vertical in radians", {0, 0}, {0.005f, -1}, 3 * kPi / 2,
       static_cast<float>(std::atan2(-1.0, 0.005f) * 180 / kPi + 360)},
      {"straight down", {0, 0}, {0, -1}, 3 * kPi / 2, 270},
      {"straight up", {2, 2}, {2, 5}, kPi / 2, 90},
      {"first quadrant", {1, 1}, {2, 2}, kPi / 4, 45},
      {"third quadrant", {0, 0}, {-1, -1}, 5 * kPi / 4, 225},
      {"fourth quadrant", {0, 0}, {1, -1}, 7 * kPi / 4, 315},
      {"left", {0, 0}, {-3, 0}, kPi, 180},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float rad, deg;
    EXPECT_EQ(CalcSegmentAngle(r.from, r.to, &rad), 0);
    EXPECT_EQ(CalcSegmentAngleDeg(r.from, r.to, &deg), 0);
    EXPECT_NEAR(rad, r.rad, 1e-6);
    EXPECT_NEAR(deg, r.deg, 1e-4);
  }
  // Just below the axis the degree angle stays a tiny negative number, not ~360.
  float deg;
  // A slope of -0.00005 is about -0.0029 degrees, which lies inside the window checked below. Code
  // that uses this angle cannot assume that it is zero or more.
  CalcSegmentAngleDeg({0, 0}, {1, -0.00005f}, &deg);
  EXPECT_LT(deg, 0);
  EXPECT_GT(deg, -0.01);
}

TEST(GeomAngles, NormalisationEdges) {
  struct Row { const char* name; float in, want; };
  // Whole turns are taken off or added: 725 - 2 * 360 = 5 and -30 + 360 = 330. Values at 360, or
  // within the narrow band above it, are left alone, so an end angle of 360 does not collapse to 0
  // and turn a full circle into an empty sweep.
  static const Row rows[] = {
      {"within 0.0001 of 360 is kept", 360.00005f, 360.00005f},
      {"exactly 360 is kept", 360, 360},
      {"negative", -30, 330},
      {"two turns", 725, 5},
      {"just past the keep band", 360.5f, 0.5f},
      {"full negative turn", -720, 0},
      {"already in range", 123.25f, 123.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float out = -1;
    EXPECT_EQ(NormalizeAngleDeg(r.in, &out), 0);
    EXPECT_NEAR(out, r.want, 1e-4);
  }
  // The radian version keeps no band at the top: exactly 2 * pi becomes 0, where the degree
  // version leaves 360 as it is. Its range is half open, from 0 up to but not including 2 * pi.
  EXPECT_NEAR(NormalizeAngle(-0.5), 2 * kPi - 0.5, 1e-12);
  EXPECT_NEAR(NormalizeAngle(7), 7 - 2 * kPi, 1e-12);
  EXPECT_EQ(NormalizeAngle(2 * kPi), 0);
  EXPECT_EQ(NormalizeAngle(0), 0);
  // Far out of range, or not finite, still ends (no endless stepping).
  for (double a : {1e12, -1e15}) {
    // Neighbouring doubles near 1e15 are 0.125 apart, so the remainder carries little meaning
    // there. Only the range is checked, not a value.
    double n = NormalizeAngle(a);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 2 * kPi);
  }
  EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(NAN)));
}

TEST(GeomPoints, PolarRotateCoincideSort) {
  FPoint p;
  // The angle is in degrees and counter-clockwise from the x axis: 90 degrees and distance 2 from
  // (1, 1) lead to (1, 3).
  OffsetPointPolar({1, 1}, 2, 90, &p);
  ExpectPoint(p, 1, 3);
  // The centre comes first and the point last. The offset (1, 0) from the centre turns into (0,
  // 1), and adding the centre gives (1, 1). A negative angle turns clockwise.
  RotatePoint({1, 0}, 90, {2, 0}, &p);
  ExpectPoint(p, 1, 1);
  RotatePoint({0, 0}, -45, {0, 2}, &p);
  ExpectPoint(p, std::sqrt(2.0f), std::sqrt(2.0f));

  // The tolerance applies to each axis separately. These points are about 0.0057 apart, more than
  // 0.005, yet they coincide because neither axis differs by more than 0.004.
  EXPECT_TRUE(PointsCoincide(0, 0, 0.004f, -0.004f, 0.005f));
  // 0.25 has an exact float form, so the difference really equals the tolerance and the row tests
  // the boundary rather than rounding.
  EXPECT_FALSE(PointsCoincide(0, 0, 0.25f, 0, 0.25f));  // strict
  EXPECT_FALSE(PointsCoincide(0, 0, 0, 1, 0.5f));

  float v[] = {3, -1, 2, 2, 0, -7.5f};
  SortFloatsAscending(v, 6);
  const float want[] = {-7.5f, -1, 0, 2, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], want[i]);
}

TEST(GeomPoints, PolygonAreaNeedsTheClosingPointRepeated) {
  struct Row { const char* name; std::vector<FPoint> pts; float area; int orientation; };
  // The open row agrees with summing the area under each edge down to the x axis: the first edge
  // lies on the axis and the second is vertical, so both add 0. A cross-product sum about the
  // origin would give 2 even without the closing point. That zero area still reports orientation
  // 1; orientation 0 is what fewer than three points give.
  const Row rows[] = {
      {"counter-clockwise closed", {{0, 0}, {2, 0}, {2, 2}, {0, 0}}, 2, 1},
      {"clockwise closed", {{0, 0}, {2, 2}, {2, 0}, {0, 0}}, 2, -1},
      {"open: no closing edge is added", {{0, 0}, {2, 0}, {2, 2}}, 0, 1},
      {"below three points", {{0, 0}, {5, 5}}, 0, 0},
      {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Neither start value is a possible result, so the row with two points also proves that both
    // outputs are written when there is no polygon.
    float area = -1;
    int orient = 9;
    CalcPolygonArea(r.pts.data(), static_cast<int>(r.pts.size()), &area, &orient);
    EXPECT_NEAR(area, r.area, 1e-6);
    EXPECT_EQ(orient, r.orientation);
  }
}

TEST(GeomPoints, BoundsAndBoxOverlap) {
  const FPoint pts[] = {{1, 2}, {-3, 5}, {4, -1}};
  CBoundBox box(0, 0, 1, 1);
  // Mode 1 keeps the box it is given. Only the first point (1, 2) is counted, so ymax grows from 1
  // to 2 while xmin stays 0.
  UpdatePointBounds(1, pts, 1, &box);  // extends only
  EXPECT_EQ(box.xmin, 0);
  EXPECT_EQ(box.ymax, 2);
  UpdatePointBounds(2, pts, 3, &box);  // reset, then extend
  EXPECT_EQ(box.xmin, -3);
  EXPECT_EQ(box.ymin, -1);
  EXPECT_EQ(box.xmax, 4);
  EXPECT_EQ(box.ymax, 5);
  // With a count of 0 even the reset of mode 2 is skipped; otherwise xmax would be -99999 here
  // instead of 4.
  UpdatePointBounds(2, pts, 0, &box);  // no points: unchanged
  EXPECT_EQ(box.xmax, 4);
  // Mode 0 resets and ignores the points. The box is left inside out, with its minimum above its
  // maximum, so that a later extension by a point within +-99999 takes that point's coordinates.
  UpdatePointBounds(0, pts, 3, &box);
  EXPECT_EQ(box.xmin, 99999);
  EXPECT_EQ(box.ymax, -99999);

  struct Row { const char* name; CBoundBox a, b; int want; };
  // The codes are 2 for disjoint, 1 for b inside a, and 0 for the rest, which includes boxes that
  // merely share an edge. A gap of 0.001 is already enough for 2, so 0 must not be read as "no
  // contact".
  const Row rows[] = {
      {"touching is not disjoint", {0, 0, 1, 1}, {1, 0, 2, 1}, 0},
      {"just apart", {0, 0, 1, 1}, {1.001f, 0, 2, 1}, 2},
      {"above", {0, 0, 1, 1}, {0, 1.5f, 1, 2}, 2},
      {"left", {0, 0, 1, 1}, {-3, 0, -2, 1}, 2},
      {"below", {0, 0, 1, 1}, {0, -3, 1, -2}, 2},
      {"inside", {0, 0, 4, 4}, {1, 1, 2, 2}, 1},
      {"partial overlap", {0, 0, 2, 2}, {1, 1, 3, 3}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ClassifyBoxOverlap(r.a, r.b), r.want);
  }
}

// PointRunBox against its definition, bit for bit: from the first point, each one
// then taken by std::min and std::max in order, so that a NaN at the start stays,
// a later one is passed over and of two equal zeros the first seen is kept.
TEST(GeomPoints, PointRunBoxTakesEachPointInOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row { const char* name; std::vector<FPoint> points; };
  const Row rows[] = {
      {"one point", {{2, -7}}},
      {"spread", {{1, 2}, {-3, 5}, {4, -1}, {0.5f, 0.25f}}},
      {"NaN first, then the other NaN", {{nan, -nan}, {-nan, nan}, {2, 3}}},
      {"NaN later", {{1, 2}, {nan, -nan}, {-1, 5}}},
      {"zeros of both signs", {{0.0f, -0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}}},
      {"infinities", {{1, 1}, {inf, -inf}, {-inf, inf}}},
      {"huge", {{3e38f, -3e38f}, {-3e38f, 3e38f}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<FPoint>& p = r.points;
    float want[4] = {p[0].x, p[0].y, p[0].x, p[0].y};
    bool finite = true;
    for (const FPoint& q : p) {
      // The argument order carries the rule. std::min(a, b) returns a unless b < a, and a
      // comparison with NaN is false, so the running value wins over a later NaN and over an equal
      // zero. With the arguments swapped, a later NaN would replace the running value.
      want[0] = std::min(want[0], q.x);
      want[1] = std::min(want[1], q.y);
      want[2] = std::max(want[2], q.x);
      want[3] = std::max(want[3], q.y);
      // The flag concerns the coordinates, not the size of the box. In the "huge" row the width
      // would be 6e38, beyond the float range, yet each coordinate is finite and true is expected.
      finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
    }
    float box[4] = {9, 9, 9, 9};
    EXPECT_EQ(PointRunBox(p.data(), p.size(), box), finite);
    // Bytes are compared because == cannot do this job: NaN is unequal to itself, and 0.0f equals
    // -0.0f, so kept NaNs would fail and a zero of the wrong sign would pass.
    EXPECT_EQ(std::memcmp(box, want, sizeof box), 0)
        << box[0] << " " << box[1] << " " << box[2] << " " << box[3];
  }
}

TEST(GeomSegments, MakeSegmentSnapsAndRefusesTinyLengths) {
  SegmentRecord s;
  // A refused segment is still filled in: start and length are stored and the direction is (0, 0).
  // Code that ignores the -1 therefore works with a zero direction, not with stale values.
  EXPECT_EQ(MakeSegment({0, 0}, {0, 0.000005f}, &s), -1);
  EXPECT_EQ(s.ux, 0);
  EXPECT_EQ(s.uy, 0);
  EXPECT_EQ(s.Start(), (FPoint{0, 0}));
  EXPECT_FLOAT_EQ(s.length, 0.000005f);

  EXPECT_EQ(MakeSegment({0, 0}, {3, 0}, &s), 0);
  EXPECT_EQ(s.ux, 1);  // exact, not merely close
  EXPECT_EQ(s.uy, 0);
  EXPECT_EQ(MakeSegment({2, 7}, {2, -1}, &s), 0);
  EXPECT_EQ(s.ux, 0);
  EXPECT_EQ(s.uy, -1);
  // The step is (3, 4), so the length is 5 and the unit direction (3/5, 4/5). End() and the
  // midpoint have to come back from that start, direction and length.
  EXPECT_EQ(MakeSegment({1, 1}, {4, 5}, &s), 0);
  EXPECT_FLOAT_EQ(s.ux, 0.6f);
  EXPECT_FLOAT_EQ(s.uy, 0.8f);
  EXPECT_FLOAT_EQ(s.length, 5);
  ExpectPoint(s.End(), 4, 5);
  FPoint m;
  SegmentMidPoint(s, &m);
  ExpectPoint(m, 2.5f, 3);
}

TEST(GeomSegments, PointsFromTheNearerEnd) {
  SegmentRecord s = Seg({0, 0}, {10, 0});
  struct Row { const char* name; FPoint ref; float distance; FPoint want; };
  // The reference point only selects an end; the distance is then measured from that end into the
  // segment. For (9, 0) that is 10 - 2 = 8. (5, 3) is equally far from both ends, and the tie goes
  // to the end point.
  static const Row rows[] = {
      {"nearer the start", {1, 0}, 2, {2, 0}},
      {"nearer the end", {9, 0}, 2, {8, 0}},
      {"tie is measured from the end", {5, 3}, 2, {8, 0}},
      {"own start and length give the end", {0, 0}, 10, {10, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out;
    PointAtDistanceFromNearerEnd(s, r.ref, r.distance, &out);
    ExpectPoint(out, r.want.x, r.want.y);
  }
}

TEST(GeomSegments, ProjectionDistanceMirror) {
  FPoint f;
  ProjectPointOnSegment(Seg({0, 0}, {10, 0}), {3, 4}, &f);
  ExpectPoint(f, 3, 0);
  // The foot lies 5 units before the start and is not clamped to it, so a caller that needs a
  // point on the segment has to check the range itself.
  ProjectPointOnSegment(Seg({0, 0}, {10, 0}), {-5, 2}, &f);  // the infinite line
  ExpectPoint(f, -5, 0);
  ProjectPointOnSegment(Seg({0, 0}, {1, 1}), {2, 0}, &f);
  ExpectPoint(f, 1, 1);

  float d = -1;
  DistanceToSegmentLine(Seg({0, 0}, {10, 0}), {3, -4}, &d);
  EXPECT_NEAR(d, 4, 1e-6);
  d = -1;
  // The length is 0.0005. The function still writes its output, and the 0 it gives looks the same
  // as that of a point lying on the line.
  DistanceToSegmentLine(Seg({1, 1}, {1, 1.0005f}), {3, -4}, &d);  // too short for a line
  EXPECT_EQ(d, 0);

  // The mirror image lies as far beyond the foot as the point lies before it. Here the foot of (1,
  // 0) is (0.5, 0.5), which leads to (0, 1); in the next case a point 2 above the line y = 1 lands
  // at y = -1.
  MirrorPointAboutSegment(Seg({0, 0}, {1, 1}), {1, 0}, &f);
  ExpectPoint(f, 0, 1);
  MirrorPointAboutSegment(Seg({0, 1}, {5, 1}), {2, 3}, &f);
  ExpectPoint(f, 2, -1);
}

TEST(GeomSegments, SideAndOnTestsUseTheirOwnMeasures) {
  struct Row { const char* name; FPoint a, b, p; int side; };
  // Both rows that count as on the line have a cross product of 0.02: 10 * 0.002 for the long
  // segment and 0.1 * 0.2 for the short one. A point 0.2 away can thus count as on a short
  // segment, so this result is no substitute for a distance test.
  static const Row rows[] = {
      {"left", {0, 0}, {10, 0}, {5, 1}, 1},
      {"right", {0, 0}, {10, 0}, {5, -1}, -1},
      {"near the line", {0, 0}, {10, 0}, {5, 0.002f}, 0},
      {"the measure scales with length: short segment", {0, 0}, {0.1f, 0}, {0, 0.2f}, 0},
      {"beyond the end still judged by the line", {0, 0}, {1, 1}, {5, 6}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(SideOfSegment(Seg(r.a, r.b), r.p), r.side);
  }

  struct OnRow { const char* name; FPoint a, b, p; float tol; int want; };
  // The results are 0 for on the segment, 1 for in range but off the line, and -1 for out of
  // range. The range check multiplies the offsets from both ends: (10.0005, 0) gives 10.0005 *
  // 0.0005, about 0.005, and passes, while (11, 0) gives 11 * 1 and fails. The allowance beyond an
  // end therefore shrinks as the segment grows. A tolerance of 0 selects the default of 0.01.
  static const OnRow onRows[] = {
      {"on, default tolerance", {0, 0}, {10, 0}, {5, 0.005f}, 0, 0},
      {"in range, off the line", {0, 0}, {10, 10}, {5, 5.5f}, 0, 1},
      {"a horizontal segment's range is thin in y", {0, 0}, {10, 0}, {5, 0.5f}, 0, -1},
      {"past the end", {0, 0}, {10, 0}, {11, 0}, 0, -1},
      {"range compares products, not distances", {0, 0}, {10, 0}, {10.0005f, 0}, 0, 0},
      {"vertical with tolerance", {0, 0}, {0, 10}, {0.05f, 5}, 0.1f, 0},
      {"tolerance below 0.001 means 0.01", {0, 0}, {10, 0}, {5, 0.005f}, 0.0005f, 0},
  };
  for (const OnRow& r : onRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TestPointOnSegmentRecord(Seg(r.a, r.b), r.p, r.tol), r.want);
  }

  // Here 0 means outside, 1 inside and 2 on the border, the reverse of the test above, where 0 is
  // the hit. The two corners may come in either order. A horizontal or vertical segment spans a
  // box without area, so its points can only be on the border.
  EXPECT_EQ(TestPointInSegmentBox({1, 1}, {0, 0}, {2, 2}), 1);
  EXPECT_EQ(TestPointInSegmentBox({3, 3}, {2, 2}, {0, 0}), 0);
  EXPECT_EQ(TestPointInSegmentBox({2.0005f, 1}, {0, 0}, {2, 2}), 2);
  EXPECT_EQ(TestPointInSegmentBox({1, 0}, {0, 0}, {2, 0}), 2);  // axis-parallel never 1
}

TEST(GeomSegments, OffsetAndPerpendicularRecords) {
  SegmentRecord s = Seg({0, 0}, {10, 0}), out;
  struct Row { const char* name; FPoint side; float y; };
  static const Row rows[] = {
      {"to the left", {5, 3}, 2}, {"to the right", {5, -3}, -2}, {"on the line goes right", {5, 0}, -2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // With 0 as first argument the segment is shifted whole, keeping its length and direction, and
    // the two trim points are passed empty. The side point only tells which way to go; its own
    // distance does not matter.
    EXPECT_EQ(OffsetSegmentRecord(0, s, r.side, 2, {}, {}, &out), 0);
    ExpectPoint(out.Start(), 0, r.y);
    EXPECT_EQ(out.length, 10);
    EXPECT_EQ(out.ux, 1);
  }
  // With 1 the shifted line is trimmed to the feet of two points: (2, 7) and (6, -1) drop onto y =
  // 2 at x = 2 and x = 6. In the second call below both feet fall on (2, 2), which leaves no
  // length, so it is refused.
  EXPECT_EQ(OffsetSegmentRecord(1, s, {5, 3}, 2, {2, 7}, {6, -1}, &out), 0);
  ExpectPoint(out.Start(), 2, 2);
  ExpectPoint(out.End(), 6, 2);
  EXPECT_EQ(OffsetSegmentRecord(1, s, {5, 3}, 2, {2, 7}, {2, -1}, &out), -1);

  // The record starts at the given point and heads for the line, hence up from y = -2 and down
  // from y = 2. A length of 5 is kept although the line is only 2 away, so the record runs past
  // it.
  MakePerpendicularSegment(s, {3, -2}, 5, {}, &out);
  ExpectPoint(out.Start(), 3, -2);
  EXPECT_EQ(out.ux, 0);
  EXPECT_EQ(out.uy, 1);
  EXPECT_EQ(out.length, 5);
  MakePerpendicularSegment(s, {3, 2}, 5, {}, &out);
  EXPECT_EQ(out.uy, -1);
  // A length of 0 stands for "up to the last point". That point (7, 4) drops onto the
  // perpendicular x = 3 at (3, 4), and from y = -2 the length is 6.
  MakePerpendicularSegment(s, {3, -2}, 0, {7, 4}, &out);  // reaches the foot of q
  ExpectPoint(out.End(), 3, 4);
  EXPECT_FLOAT_EQ(out.length, 6);
}

TEST(GeomSegments, RecordEndPoints) {
  SegmentRecord s = Seg({1, 2}, {4, 6});
  // Centre (1, 1), radius 2, from 0 to 90 degrees: the ends are (1 + 2, 1) and (1, 1 + 2). The
  // type code and the record passed have to match, since the code decides how the ends are worked
  // out.
  ArcRecord arc{1, 1, 2, 0, 90};
  FPoint a{7, 7}, b{7, 7};
  GetRecordEndPoints(kGeomLine, &s, &a, &b);
  ExpectPoint(a, 1, 2);
  ExpectPoint(b, 4, 6);
  GetRecordEndPoints(kGeomArc, &arc, &a, &b);
  ExpectPoint(a, 3, 1);
  ExpectPoint(b, 1, 3);
  // An unknown type clears both points; they do not keep their earlier values.
  GetRecordEndPoints(5, &arc, &a, &b);
  EXPECT_EQ(a, (FPoint{0, 0}));
  EXPECT_EQ(b, (FPoint{0, 0}));
}

TEST(GeomIntersect, SegmentsAndTheirEnds) {
  struct Row { const char* name; FPoint p1, p2, p3, p4; int want; FPoint at; };
  // The code names the given point at which the segments meet, 1 to 4 for p1 to p4. 0 is a
  // crossing away from the ends and -1 is none, so success is a result of 0 or more. When p1 and
  // p3 coincide, the lower number is reported. Overlapping collinear segments count as parallel,
  // even though they share points.
  static const Row rows[] = {
      {"shared start", {0, 0}, {2, 0}, {0, 0}, {0, 2}, 1, {0, 0}},
      {"plain crossing", {0, 0}, {2, 0}, {1, -1}, {1, 1}, 0, {1, 0}},
      {"crossing swapped", {1, -1}, {1, 1}, {0, 0}, {2, 0}, 0, {1, 0}},
      {"beyond the second segment", {0, 0}, {2, 0}, {3, -1}, {3, 1}, -1, {}},
      {"at p2", {0, 0}, {2, 0}, {2, -1}, {2, 1}, 2, {2, 0}},
      {"at p3", {0, -1}, {0, 1}, {0, 0}, {5, 5}, 3, {0, 0}},
      {"at p4", {0, 0}, {2, 0}, {1, 1}, {1, 0}, 4, {1, 0}},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, -1, {}},
      {"coincident overlap is parallel", {0, 0}, {2, 0}, {1, 0}, {3, 0}, -1, {}},
      {"degenerate first", {1, 1}, {1, 1}, {0, 0}, {2, 2}, -1, {}},
      {"slanted", {0, 0}, {4, 4}, {0, 4}, {4, 0}, 0, {2, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out{-7, -7};
    EXPECT_EQ(IntersectSegments(r.p1, r.p2, r.p3, r.p4, &out), r.want);
    if (r.want >= 0) ExpectPoint(out, r.at.x, r.at.y);
    else EXPECT_EQ(out, (FPoint{-7, -7}));  // not written on failure
  }

  FPoint out{5, 5};
  EXPECT_EQ(IntersectSegmentLines(Seg({0, 0}, {1, 0}), Seg({0, 2}, {3, 2}), &out), -1);
  // Unlike IntersectSegments, a failure here overwrites the output with (0, 0). Only the return
  // code separates that from a real cut at the origin.
  EXPECT_EQ(out, (FPoint{0, 0}));
  // The parallel test is on the unnormalised determinant: two tiny segments at right
  // angles count as parallel.
  EXPECT_EQ(IntersectSegmentLines(Seg({0, 0}, {0.005f, 0}), Seg({1, 1}, {1, 1.005f}), &out), -1);
  EXPECT_EQ(IntersectSegmentLines(Seg({0, 0}, {1, 0}), Seg({5, 1}, {5, 3}), &out), 0);
  ExpectPoint(out, 5, 0);  // beyond both records: the infinite lines
}

TEST(GeomLines, EquationsAndTheirOperations) {
  LineEquation eq{9, 9, 9};
  EXPECT_EQ(CalcLineEquation({0, 0}, {0.0005f, 0}, &eq), -1);
  EXPECT_EQ(eq.a, 9);  // untouched
  // The line satisfies a * x + b * y = c, with (a, b) the unit normal to the left of the direction
  // of travel. For x = 1 running upward that is (-1, 0) and c = -1. The signed distance is a * x +
  // b * y - c: (0, 3) gives 0 + 1 = 1 on the left, (4, 3) gives -4 + 1 = -3 on the right.
  ASSERT_EQ(CalcLineEquation({1, 1}, {1, 5}, &eq), 0);
  EXPECT_FLOAT_EQ(eq.a, -1);
  EXPECT_FLOAT_EQ(eq.b, 0);
  EXPECT_FLOAT_EQ(eq.c, -1);

  float d;
  SignedDistanceToLine({0, 3}, eq, &d);  // left of an upward line
  EXPECT_FLOAT_EQ(d, 1);
  SignedDistanceToLine({4, 3}, eq, &d);
  EXPECT_FLOAT_EQ(d, -3);
  FPoint p;
  ProjectPointOnLine({0, 3}, eq, &p);
  ExpectPoint(p, 1, 3);
  // A positive distance moves in the direction from the first defining point to the second, here
  // upward.
  MovePointAlongLine({1, 2}, eq, 2, &p);
  ExpectPoint(p, 1, 4);
  LineEquation par, off;
  ParallelLineThroughPoint({3, 0}, eq, &par);
  SignedDistanceToLine({3, 7}, par, &d);
  EXPECT_FLOAT_EQ(d, 0);
  OffsetLineEquation(eq, 2, &off);  // towards the left normal (-1, 0)
  SignedDistanceToLine({-1, 0}, off, &d);
  EXPECT_FLOAT_EQ(d, 0);

  LineEquation horiz;
  CalcLineEquation({0, 2}, {5, 2}, &horiz);
  p = {-7, -7};
  // 1 means that a point was found and 0 that the lines are parallel, whereas in IntersectSegments
  // 0 is a regular crossing. On 0 the output point stays as it was.
  EXPECT_EQ(IntersectLineEquations(eq, horiz, &p), 1);
  ExpectPoint(p, 1, 2);
  LineEquation eq2;
  CalcLineEquation({3, 0}, {3.0004f, 9}, &eq2);  // nearly parallel: det below 0.001
  p = {-7, -7};
  EXPECT_EQ(IntersectLineEquations(eq, eq2, &p), 0);
  EXPECT_EQ(p, (FPoint{-7, -7}));
}

TEST(GeomArcs, MakingArcsAndCircles) {
  ArcRecord a{1, 1, 1, 1, 1};
  // Refusal clears the record, so the old values of 1 do not survive. For an arc the radius is the
  // distance from the centre to the second point, and 0.0001 is too small as well.
  EXPECT_EQ(MakeCircleRecord({2, 3}, 0, &a), -1);
  EXPECT_EQ(a.radius, 0);
  EXPECT_EQ(a.cx, 0);
  EXPECT_EQ(MakeCircleRecord({2, 3}, 1.5f, &a), 0);
  EXPECT_EQ(a.endAngle, 360);
  EXPECT_EQ(MakeArcRecord({0, 0}, {0.0001f, 0}, 10, 20, &a), -1);
  EXPECT_EQ(MakeArcRecord({0, 0}, {0, 3}, 10, 20, &a), 0);
  EXPECT_FLOAT_EQ(a.radius, 3);

  // tol: the short arc's centre comes from nearly parallel perpendiculars in floats.
  struct Row { const char* name; FPoint p1, p2, p3; int want; ArcRecord arc; float tol = kEps; };
  // Three points one degree apart on a radius of 2: the middle one stands only about 0.0003 off
  // the chord. Rounding of the inputs therefore shifts the centre noticeably, and yet this arc
  // must not be refused as collinear.
  const float kOneDeg = static_cast<float>(M_PI / 180);
  // Arcs run counter-clockwise from start to end angle, whatever the order of the points; the
  // middle point decides which half is meant. Through (0, 1) the record is 0 to 180, through (0,
  // -1) it is 180 to 0, which passes 270.
  const Row rows[] = {
      {"upper half", {1, 0}, {0, 1}, {-1, 0}, 0, {0, 0, 1, 0, 180}},
      {"upper half, reversed: angles swapped", {-1, 0}, {0, 1}, {1, 0}, 0, {0, 0, 1, 0, 180}},
      {"lower half", {1, 0}, {0, -1}, {-1, 0}, 0, {0, 0, 1, 180, 0}},
      {"off-centre quarter", {3, 1}, {1 + std::sqrt(2.0f), 1 + std::sqrt(2.0f)}, {1, 3}, 0, {1, 1, 2, 0, 90}},
      {"short arc: 2 degrees of radius 2", {2, 0}, {2 * std::cos(kOneDeg), 2 * std::sin(kOneDeg)},
       {2 * std::cos(2 * kOneDeg), 2 * std::sin(2 * kOneDeg)}, 0, {0, 0, 2, 0, 2}, 5e-4f},
      {"collinear", {0, 0}, {1, 1}, {2, 2}, -1, {}},
      {"a millionth off a line", {0, 0}, {1, 0.000001f}, {2, 0}, -1, {}},
      {"coincident", {0, 0}, {0, 0}, {2, 2}, -1, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The refused rows expect an empty record, so a failure has to replace these nines with zeros.
    ArcRecord out{9, 9, 9, 9, 9};
    EXPECT_EQ(MakeArcThroughPoints(r.p1, r.p2, r.p3, &out), r.want);
    EXPECT_NEAR(out.cx, r.arc.cx, r.tol);
    EXPECT_NEAR(out.cy, r.arc.cy, r.tol);
    EXPECT_NEAR(out.radius, r.arc.radius, r.tol);
    EXPECT_NEAR(out.startAngle, r.arc.startAngle, 1e-3);
    EXPECT_NEAR(out.endAngle, r.arc.endAngle, 1e-3);
  }
}

TEST(GeomArcs, LengthsMidPointsAndPointsAlong) {
  struct Row { const char* name; ArcRecord arc; float length; FPoint mid; };
  const float h = std::sqrt(0.5f);
  // Equal angles mean a whole turn, not an empty arc: 30 to 30 has its middle at 30 + 180 = 210. A
  // sweep from 350 to 10 covers 20 degrees with its middle at 0, not at the plain average of 180.
  // 450 to 540 is the same as 90 to 180, with the middle at 135.
  const Row rows[] = {
      {"equal angles: full circle", {0, 0, 2, 30, 30}, static_cast<float>(4 * kPi),
       {static_cast<float>(2 * std::cos(210 * kPi / 180)), static_cast<float>(2 * std::sin(210 * kPi / 180))}},
      {"quarter", {0, 0, 1, 0, 90}, static_cast<float>(kPi / 2), {h, h}},
      {"through zero", {0, 0, 1, 350, 10}, static_cast<float>(kPi / 9), {1, 0}},
      {"0 to 360", {0, 0, 1, 0, 360}, static_cast<float>(2 * kPi), {-1, 0}},
      {"360 to 0: the middle is 180", {5, 0, 1, 360, 0}, static_cast<float>(2 * kPi), {4, 0}},
      {"angles beyond a turn", {0, 0, 1, 450, 540}, static_cast<float>(kPi / 2), {-h, h}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float len;
    FPoint m;
    CalcArcLength(r.arc, &len);
    CalcArcMidPoint(r.arc, &m);
    EXPECT_NEAR(len, r.length, 1e-5);
    ExpectPoint(m, r.mid.x, r.mid.y);
  }

  ArcRecord q{0, 0, 1, 0, 90};
  const float d = static_cast<float>(kPi / 6);  // 30 degrees of arc
  FPoint p;
  PointOnArcAtDistance(q, {1, 0.1f}, d, &p);
  ExpectPoint(p, std::cos(kPi / 6), std::sin(kPi / 6));
  PointOnArcAtDistance(q, {0.1f, 1}, d, &p);
  ExpectPoint(p, std::cos(kPi / 3), std::sin(kPi / 3));
  // The centre is equally far from both ends. For arcs the tie goes to the start, while
  // PointAtDistanceFromNearerEnd measures a tie on a segment from the end.
  PointOnArcAtDistance(q, {0, 0}, d, &p);  // tie: from the start
  ExpectPoint(p, std::cos(kPi / 6), std::sin(kPi / 6));
}

TEST(GeomArcs, AngleAndPointMembership) {
  struct Row { const char* name; float angle, start, end; int want; };
  // 0 means inside the sweep and -1 outside. The angles are brought into one turn first: 30 to 390
  // becomes 30 to 30, a full circle, and -45 becomes 315, which lies between 270 and 0. The end
  // accepts an excess of 0.0005 but not of 0.01.
  static const Row rows[] = {
      {"full circle takes any angle", 123, 40, 40, 0},
      {"full circle, normalised equal", 250, 30, 390, 0},
      {"wrapping sweep, inside", 5, 350, 10, 0},
      {"wrapping sweep, outside", 20, 350, 10, -1},
      {"end with slack", 90.0005f, 0, 90, 0},
      {"past the slack", 90.01f, 0, 90, -1},
      {"start", 0, 0, 90, 0},
      {"negative angle", -45, 270, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TestAngleInArc(r.angle, r.start, r.end), r.want);
  }
  ArcRecord arc{0, 0, 2, 0, 90};
  // Three outcomes: 0 on the arc, 1 on the circle but outside the sweep, and -1 off the circle.
  EXPECT_EQ(TestPointOnArc(arc, {0, 2}), 0);
  EXPECT_EQ(TestPointOnArc(arc, {-2, 0}), 1);
  EXPECT_EQ(TestPointOnArc(arc, {1, 1}), -1);
  // The sign is that of radius minus distance, so a point outside gives -1 and one inside gives 1.
  // An excess of 0.00005 still counts as on the circle.
  EXPECT_EQ(ComparePointToCircle(arc, {2.00005f, 0}), 0);
  EXPECT_EQ(ComparePointToCircle(arc, {3, 0}), -1);
  EXPECT_EQ(ComparePointToCircle(arc, {1, 0}), 1);
}

TEST(GeomIntersect, LineWithCircle) {
  ArcRecord c{0, 0, 2, 0, 90};  // the angles do not limit the cut
  struct Row { const char* name; FPoint a, b; int want; FPoint p1, p2; };
  // The first point is the cut farther along the segment's direction, so reversing the segment
  // swaps the two. A tangent returns 1 and writes the same point twice; a miss returns -1 and
  // clears both points.
  static const Row rows[] = {
      {"secant", {-5, 0}, {-4, 0}, 0, {2, 0}, {-2, 0}},
      {"secant reversed", {5, 0}, {4, 0}, 0, {-2, 0}, {2, 0}},
      {"tangent", {-5, 2}, {5, 2}, 1, {0, 2}, {0, 2}},
      {"miss", {-5, 3}, {5, 3}, -1, {0, 0}, {0, 0}},
      {"from inside", {0, 0}, {0, 1}, 0, {0, 2}, {0, -2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint p1{7, 7}, p2{7, 7};
    EXPECT_EQ(IntersectSegmentCircle(Seg(r.a, r.b), c, &p1, &p2), r.want);
    ExpectPoint(p1, r.p1.x, r.p1.y, 1e-3f);
    ExpectPoint(p2, r.p2.x, r.p2.y, 1e-3f);
  }
}

TEST(GeomIntersect, CircleWithCircle) {
  // Half chords of the crossing rows. Two circles of radius 2 with centres 2 apart meet at x = 1,
  // y = sqrt(4 - 1). Unit circles 0.5 apart meet at x = 0.25, y = sqrt(1 - 0.0625), and the last
  // row has the same height at x = -0.25.
  const float s3 = std::sqrt(3.0f), q = std::sqrt(0.9375f);
  struct Row { const char* name; ArcRecord c1, c2; int want; FPoint p1, p2; };
  // In the plain crossings the first point lies to the left when looking from the first centre to
  // the second, so swapping the circles swaps the points. Identical circles return -1 just like
  // circles that never meet. The records give no angles, because whole circles are compared.
  const Row rows[] = {
      {"tangent outside", {0, 0, 1}, {2, 0, 1}, 1, {1, 0}, {1, 0}},
      {"concentric", {1, 1, 1}, {1, 1, 2}, -1, {0, 0}, {0, 0}},
      {"coincident", {1, 1, 2}, {1, 1, 2}, -1, {0, 0}, {0, 0}},
      {"apart", {0, 0, 1}, {3, 0, 1}, -1, {0, 0}, {0, 0}},
      {"nested apart", {0, 0, 5}, {1, 0, 1}, -1, {0, 0}, {0, 0}},
      {"crossing", {0, 0, 2}, {2, 0, 2}, 0, {1, s3}, {1, -s3}},
      {"crossing swapped", {2, 0, 2}, {0, 0, 2}, 0, {1, -s3}, {1, s3}},
      {"tangent inside, small first", {1, 0, 1}, {0, 0, 2}, 1, {2, 0}, {2, 0}},
      {"tangent inside, large first", {0, 0, 2}, {1, 0, 1}, 1, {2, 0}, {2, 0}},
      {"centres inside each other", {0, 0, 1}, {0.5f, 0, 1}, 0, {0.25f, q}, {0.25f, -q}},
      // The smaller circle's centre inside the larger: the reference direction turns
      // and the points come out lower first.
      {"small centre inside the large", {0, 0, 1}, {1.5f, 0, 2}, 0, {-0.25f, -q}, {-0.25f, q}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint p1{7, 7}, p2{7, 7};
    EXPECT_EQ(IntersectCircles(r.c1, r.c2, &p1, &p2), r.want);
    ExpectPoint(p1, r.p1.x, r.p1.y, 1e-3f);
    ExpectPoint(p2, r.p2.x, r.p2.y, 1e-3f);
  }
}

TEST(GeomPolyline, SideOfAPolyline) {
  const FPoint ell[] = {{0, 0}, {5, 0}, {5, 5}};
  const FPoint acute[] = {{0, 0}, {5, 0}, {0, 5}};
  struct Row { const char* name; const FPoint* pts; int n; FPoint q; int want; };
  // Normally the nearer leg that has a foot for the point decides. For (6, 0.5) at the acute
  // corner neither leg has one: the first line is 0.5 away and the second about 1.06, so the
  // second gives the side. A result of 0 can mean on the line, but also too few points.
  const Row rows[] = {
      {"left of the first leg", ell, 3, {2, 1}, 1},
      {"right of the first leg", ell, 3, {2, -1}, -1},
      {"beside the second leg", ell, 3, {6, 2}, -1},
      {"equal feet: the later segment", ell, 3, {4, 1}, 1},
      {"two points", ell, 2, {20, 3}, 1},
      {"on the line", ell, 3, {2, 0}, 0},
      // No foot on either leg: the leg whose line lies farther decides (right of the
      // second leg although above the first).
      {"outside an acute corner", acute, 3, {6, 0.5f}, -1},
      {"one point", ell, 1, {2, 1}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(PointSideOfPolyline(r.pts, r.n, r.q), r.want);
  }
}

TEST(GeomPolyline, NearestPointOnElements) {
  const FPoint poly[] = {{0, 0}, {4, 0}, {4, 4}};
  FPoint out{-7, -7};
  // The return value is the index of the segment that holds the nearest foot: leg 0 here, leg 1 in
  // the next call.
  EXPECT_EQ(NearestPointOnElement(kGeomPolyline, {2, 1}, poly, 3, &out), 0);
  ExpectPoint(out, 2, 0);
  EXPECT_EQ(NearestPointOnElement(kGeomSmoothCurve, {3, 3}, poly, 3, &out), 1);
  ExpectPoint(out, 4, 3);
  out = {-7, -7};
  // For this function a line is passed as two points, not as a SegmentRecord. The return value 0
  // is also the index of the first segment, so it does not reveal that no foot was found; only the
  // untouched output does.
  EXPECT_EQ(NearestPointOnElement(kGeomLine, {5, 5}, poly, 2, &out), 0);
  EXPECT_EQ(out, (FPoint{-7, -7}));  // every foot off its segment: not written

  struct Row { const char* name; ArcRecord arc; FPoint p, want; };
  const float r2 = std::sqrt(2.0f);
  // The candidates are the two cuts of the circle with the line through the point and the centre.
  // From (-3, -3) the nearer cut lies at 225 degrees, outside 0 to 90, so the far one at 45 is
  // taken. If neither cut is on the arc, the point itself is returned, unlike the line case above,
  // which writes nothing.
  const Row rows[] = {
      {"nearer cut on the arc", {0, 0, 2, 0, 90}, {3, 3}, {r2, r2}},
      {"only the far cut on the arc", {0, 0, 2, 0, 90}, {-3, -3}, {r2, r2}},
      {"vertical line, upper cut", {0, 0, 2, 0, 90}, {0, -3}, {0, 2}},
      {"neither cut on the arc", {0, 0, 2, 0, 45}, {0, -3}, {0, -3}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(NearestPointOnElement(kGeomArc, r.p, &r.arc, 0, &out), 0);
    ExpectPoint(out, r.want.x, r.want.y);
  }
  // For type 1 the point comes back unchanged; the array passed with it has no influence on the
  // result.
  NearestPointOnElement(1, {3, 4}, poly, 3, &out);
  EXPECT_EQ(out, (FPoint{3, 4}));
}

TEST(GeomPolyline, RotateAndMoveEachGeometryType) {
  const FPoint c{0, 0}, target{10, 0};
  SegmentRecord seg = Seg({1, 0}, {3, 0}), segOut;
  // The geometry is turned about c and then moved so that c lands on target: (1, 0) becomes (0,
  // 1), then (10, 1). A segment's direction has to turn along with its start.
  RotateAndMoveGeometry(kGeomLine, &seg, 0, c, 90, target, &segOut);
  ExpectPoint(segOut.Start(), 10, 1);
  ExpectPoint(segOut.End(), 10, 3);
  EXPECT_EQ(segOut.uy, 1);
  ExpectPoint(seg.Start(), 1, 0);  // input left as it was

  ArcRecord arc{1, 0, 2, 10, 50}, arcOut;
  RotateAndMoveGeometry(kGeomArc, &arc, 0, c, 90, target, &arcOut);
  ExpectPoint({arcOut.cx, arcOut.cy}, 10, 1);
  EXPECT_EQ(arcOut.radius, 2);
  // The rotation is added to both angles, 10 + 90 and 50 + 90, so the sweep of 40 degrees is
  // preserved.
  EXPECT_FLOAT_EQ(arcOut.startAngle, 100);
  EXPECT_FLOAT_EQ(arcOut.endAngle, 140);

  FPoint curve[] = {{1, 0}, {2, 0}, {0, 3}, {1.5f, 2.5f}};  // 3 points and the trim cell
  // The count covers only the points, so the fourth cell must not be turned or moved with them.
  // Input and output may be the same array; (0, 3) becomes (-3, 0) and then (7, 0).
  RotateAndMoveGeometry(kGeomSmoothCurve, curve, 3, c, 90, target, curve);  // in place
  ExpectPoint(curve[0], 10, 1);
  ExpectPoint(curve[1], 10, 2);
  ExpectPoint(curve[2], 7, 0);
  EXPECT_EQ(curve[3], (FPoint{1.5f, 2.5f}));

  // Cells 0 and 1 are the position and cell 7 is the angle, 30 + 90 = 120; the checked cells
  // between and after them are copied unchanged. Cell 9 differs in input and output, so a copy
  // that ran one float too far would show.
  float text[10] = {1, 0, 3, 4, 5, 6, 7, 30, 9, 77};
  float textOut[10] = {};
  textOut[9] = -1;
  RotateAndMoveGeometry(kGeomText, text, 0, c, 90, target, textOut);
  ExpectPoint({textOut[0], textOut[1]}, 10, 1);
  EXPECT_EQ(textOut[2], 3);
  EXPECT_EQ(textOut[8], 9);
  EXPECT_FLOAT_EQ(textOut[7], 120);
  EXPECT_EQ(textOut[9], -1);  // only the first 36 bytes

  float untouched[5] = {1, 2, 3, 4, 5}, other[5] = {};
  // A type that is not handled writes nothing, so the output keeps what the caller put there.
  RotateAndMoveGeometry(8, untouched, 2, c, 90, target, other);
  EXPECT_EQ(other[0], 0);
}
