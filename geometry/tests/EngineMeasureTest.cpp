// Lengths, distances, measuring along smoothed curves, angles and arc senses (the
// operations over a pattern's elements are tested with the editing model, in
// formula/tests/EngineMeasureModelTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/ElementId.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "testkit/EngineTestKit.h"
#include "testkit/PatternSamples.h"

namespace {

// A straight curve along x from 0 to 20: its smoothed course is the segment itself.
const FPoint kStraight[4] = {{0, 0}, {10, 0}, {20, 0}, {0, 0}};
// Four control points in a zigzag and a zero trim pair. The smoothed course through them is longer
// than the straight chords, which the length test relies on.
const FPoint kBent[5] = {{0, 0}, {10, 8}, {20, 0}, {30, 8}, {0, 0}};

// The fixture adds builders for smooth curves and for arcs about the origin, both stored in the
// pool of the engine e.
class MeasureTest : public EngineTest {
 protected:
  CGeoRef Curve(const FPoint* pts, int16_t n, FPoint trim = {}) {
    // Only n points are taken from the array, so the zero pair at the end of kStraight or kBent is
    // left behind and trim takes its place.
    std::vector<FPoint> all(pts, pts + n);
    all.push_back(trim);
    return e.MakeElement(kGeomSmoothCurve, &n, &all[0].x);
  }
  CGeoRef Arc(float r, float a0, float a1) {
    const float rec[5] = {0, 0, r, a0, a1};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
};

TEST_F(MeasureTest, LengthByKind) {
  // The count is passed by address, so it needs a variable of its own.
  int n = 4;
  float bentLength = 0;
  CalcSmoothCurveLength(kBent, &n, &bentLength);
  const CGeoRef parts[2] = {Line(0, 0, 3, 4), Line(0, 0, 1, 0)};
  const int16_t three = 3;
  const float poly[6] = {0, 0, 3, 4, 3, 10};
  struct Row {
    const char* name;
    CGeoRef element;
    float want;
  };
  // The arc gives radius times angle, 2 times a quarter of pi times 2, which is pi. The trim pair
  // 5 and 12 leaves 12 - 5 = 7, and the polyline adds 5 and 6. A composite gives 0 and not 5 + 1,
  // so a caller has to add up its parts itself.
  const Row rows[] = {
      {"line", Line(0, 0, 3, 4), 5},
      {"quarter arc", Arc(2, 0, 90), 3.14159265f},
      {"full circle", Arc(1, 0, 0), 6.2831853f},
      {"curve: the smoothed course", Curve(kBent, 4), bentLength},
      {"trimmed curve: the trimmed course", Curve(kStraight, 3, {5, 12}), 7},
      {"polyline", e.MakeElement(kGeomPolyline, &three, poly), 11},
      {"point", Pt(1, 1), 0},
      {"composite: not the sum", e.MakeComposite(CGeoRef{}, parts, 2), 0},
      {"empty", CGeoRef{}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(e.GetLength(r.element), r.want, 1e-4);
  }
  // Keeps the curve row meaningful: three chords of about 12.81 add up to 38.42, and a length
  // measured along the chords would not pass.
  EXPECT_GT(bentLength, 3 * std::hypot(10.0f, 8.0f));  // longer than its chords
}

TEST_F(MeasureTest, PointDistanceOnlyBetweenPoints) {
  EXPECT_FLOAT_EQ(e.PointDistance(Pt(0, 0), Pt(3, 4)), 5);
  // 0 is also the answer when an argument is not a point, so it does not prove that two points
  // coincide.
  EXPECT_EQ(e.PointDistance(Pt(0, 5), Line(-10, 0, 10, 0)), 0);
  EXPECT_EQ(e.PointDistance(Pt(0, 5), CGeoRef{}), 0);
}

TEST_F(MeasureTest, PointsAtDistancesAlongTheCourse) {
  struct Row {
    const char* name;
    // The reference chooses the end to measure from. At (19, 0) it is nearer the end, so a
    // distance of 5 lands at 20 - 5 = 15; when both ends are equally far, the start is used.
    FPoint ref;
    float distance;
    bool placed;
    FPoint want;
  };
  static const Row rows[] = {
      {"from the start", {0, 0}, 5, true, {5, 0}},
      {"reference nearer the end", {19, 0}, 5, true, {15, 0}},
      {"reference equally far from both ends", {10, 5}, 5, true, {5, 0}},
      {"100 beyond the end: on the run-on", {0, 0}, 120, true, {120, 0}},
      {"400 beyond the end: left as it was", {0, 0}, 420, false, {}},
      {"before the start: the backward run-on", {0, 0}, -3, true, {-3, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float value = r.distance;
    // The start value cannot be mistaken for a result, so it shows whether the slot was written.
    FPoint out{-99, -99};
    // The return value is 0 even when the distance was too far out and nothing was placed, so it
    // cannot serve as a check for success.
    EXPECT_EQ(e.MeasureAlongCurve(2, kStraight, 3, r.ref, &value, 1, &out), 0);
    if (r.placed) {
      ExpectNear(out, r.want.x, r.want.y, 1e-3f);
    } else {
      ExpectNear(out, -99, -99, 0);
    }
  }
  // Several values are placed in their own slots.
  float values[3] = {2, 18, 7};
  FPoint outs[3];
  e.MeasureAlongCurve(2, kStraight, 3, {0, 0}, values, 3, outs);
  ExpectNear(outs[0], 2, 0, 1e-3f);
  ExpectNear(outs[1], 18, 0, 1e-3f);
  ExpectNear(outs[2], 7, 0, 1e-3f);
}

TEST_F(MeasureTest, DistancesOfPointsAlongTheCourse) {
  struct Row {
    const char* name;
    int16_t mode;
    FPoint ref, p;
    float want;  // -1: left unchanged
  };
  // Mode 3 ignores the reference: (4, 0) is at 4 although R is at the far end. Mode 4 measures
  // from the end nearer to R and gives 20 - 4 = 16.
  static const Row rows[] = {
      {"mode 3 from the first point", 3, {20, 0}, {4, 0}, 4},
      {"mode 4 from the end nearer the reference", 4, {20, 0}, {4, 0}, 16},
      {"mode 4, reference at the start", 4, {0, 0}, {4, 0}, 4},
      // A level pair's box grown by 0.001 decides before the 0.05 from its line.
      {"0.04 off a level course: outside the box", 3, {0, 0}, {4, 0.04f}, -1},
      {"0.06 off the course: unchanged", 4, {0, 0}, {4, 0.06f}, -1},
      {"beyond the course: unchanged", 3, {0, 0}, {25, 0}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float value = -1;
    FPoint p = r.p;
    e.MeasureAlongCurve(r.mode, kStraight, 3, r.ref, &value, 1, &p);
    EXPECT_NEAR(value, r.want, 1e-3);
  }
  // Along a slanted course the 0.05 from the pair's line decides.
  const FPoint slanted[4] = {{0, 0}, {10, 10}, {20, 20}, {0, 0}};
  for (float off : {0.04f, 0.06f}) {
    SCOPED_TRACE(off);
    float value = -1;
    // Beside the middle of the pair from (5, 5) to (6.25, 6.25).
    FPoint p{static_cast<float>(5.625 - off / std::sqrt(2.0)), static_cast<float>(5.625 + off / std::sqrt(2.0))};
    e.MeasureAlongCurve(4, slanted, 3, {0, 0}, &value, 1, &p);
    // The expected distance is the length up to the pair's start plus the straight way from there
    // to the point. For 0.04 this is 7.071 + 0.885 = 7.956, so the offset enters the result
    // slightly.
    const double along = 5 * std::sqrt(2.0) + std::hypot(0.625 * std::sqrt(2.0), off);
    EXPECT_NEAR(value, off < 0.05f ? along : -1, 1e-3);
  }
  // A trimmed course is measured from its own start.
  FPoint trimmed[4] = {{0, 0}, {10, 0}, {20, 0}, {5, 15}};
  // The course starts at 5, so the point at 12 is 7 along it.
  float value = -1;
  FPoint p{12, 0};
  e.MeasureAlongCurve(3, trimmed, 3, {0, 0}, &value, 1, &p);
  EXPECT_NEAR(value, 7, 1e-3);
  // Other modes change nothing.
  value = -1;
  e.MeasureAlongCurve(7, kStraight, 3, {0, 0}, &value, 1, &p);
  EXPECT_EQ(value, -1);
}

TEST_F(MeasureTest, DistanceAlongElement) {
  // Measured from the end nearer to the second argument: (9, 1) is nearer to (10, 0), and from
  // there to (3, 0) it is 7.
  EXPECT_NEAR(e.DistanceAlongElement(Line(0, 0, 10, 0), Pt(9, 1), Pt(3, 0)), 7, 1e-4);
  // A line's distance is straight: the target need not be on it.
  EXPECT_NEAR(e.DistanceAlongElement(Line(0, 0, 10, 0), Pt(0, 0), Pt(0, 5)), 5, 1e-4);
  const CGeoRef curve = Curve(kStraight, 3);
  EXPECT_NEAR(e.DistanceAlongElement(curve, Pt(1, 0), Pt(6, 0)), 6, 1e-3);
  EXPECT_NEAR(e.DistanceAlongElement(curve, Pt(19, 3), Pt(6, 0)), 14, 1e-3);
  EXPECT_EQ(e.DistanceAlongElement(curve, Pt(0, 0), Pt(6, 1)), 0);  // off the course
  // Arcs are not measured and give 0, the same value as a point off the course.
  EXPECT_EQ(e.DistanceAlongElement(Arc(1, 0, 90), Pt(0, 0), Pt(0, 1)), 0);
}

TEST_F(MeasureTest, AnglesByMode) {
  const float chord5 = 5, chord20 = 20;
  struct Row {
    const char* name;
    int16_t mode;
    FPoint a, b, c;
    // Only mode 2 reads this, as the chord length; the other modes get null.
    const float* value;
    float want;
  };
  // Mode 1 turns counter-clockwise from A-B to A-C and stays within 0 to 360, so a C slightly
  // clockwise gives 360 - 0.115 = 359.885. Mode 2 gives twice the arcsine of chord over diameter,
  // 2 * asin(5 / 10) = 60, negative with C on the right. A chord of 20 exceeds the diameter of 10
  // and gives 0.
  const Row rows[] = {
      {"C on the ray A-B", 1, {0, 0}, {5, 0}, {9, 0}, nullptr, 0},
      {"C a quarter turn on", 1, {0, 0}, {5, 0}, {0, 3}, nullptr, 90},
      {"C just clockwise of A-B", 1, {0, 0}, {5, 0}, {5, -0.01f}, nullptr, 359.885f},
      {"chord of 5 on radius 5", 2, {0, 0}, {5, 0}, {0, 1}, &chord5, 60},
      {"chord with C on the right", 2, {0, 0}, {5, 0}, {0, -1}, &chord5, -60},
      {"chord longer than the diameter", 2, {0, 0}, {5, 0}, {0, 1}, &chord20, 0},
      {"chord on a circle of no size", 2, {1, 1}, {1, 1}, {0, 1}, &chord5, 0},
      {"direction A-B", 3, {1, 1}, {0, 2}, {}, nullptr, 135},
      {"unknown mode", 4, {0, 0}, {5, 0}, {0, 3}, nullptr, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(e.MeasureAngle(r.mode, Pt(r.a.x, r.a.y), Pt(r.b.x, r.b.y), Pt(r.c.x, r.c.y), r.value), r.want, 0.001);
  }
}

TEST_F(MeasureTest, ArcDirectionFollowsTheStoredStartPoint) {
  // The sense follows from the order of the points: through the same middle point, swapping start
  // and end turns 1 into -1.
  EXPECT_EQ(e.GetArcDirection(e.MakeArcThroughPoints(Pt(5, 0), Pt(0, 5), Pt(-5, 0))), 1);
  EXPECT_EQ(e.GetArcDirection(e.MakeArcThroughPoints(Pt(-5, 0), Pt(0, 5), Pt(5, 0))), -1);
  // The sweep from 270 to 10 passes through 0 and is still counter-clockwise, though the end angle
  // is the smaller number.
  EXPECT_EQ(e.GetArcDirection(Arc(3, 270, 10)), 1);  // made from its record: counter-clockwise
  // Something that is not an arc also gives 1, so the result says nothing about the kind.
  EXPECT_EQ(e.GetArcDirection(Line(0, 0, 1, 1)), 1);
}

}  // namespace
