// Intersections, projections, bounds, end points, sides and point tests of elements.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "testkit/EngineTestKit.h"

namespace {

// The fixture adds builders to EngineTest for arcs and smooth curves. What they hand back are
// references into the pool of the engine e, so an element is usable only while its cells are still
// held there.
class IntersectTest : public EngineTest {
 protected:
  // The record is centre, radius, start angle and end angle in degrees. Equal angles stand for a
  // full circle, so Arc(0, 0, 5, 0, 0) is the whole circle of radius 5 and not an arc of no
  // length.
  CGeoRef Arc(float cx, float cy, float r, float a0, float a1) {
    const float rec[5] = {cx, cy, r, a0, a1};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
  // The trim pair goes behind the control points as one extra pair, and a zero pair leaves the
  // curve untrimmed. The points are handed over as a run of floats, which relies on FPoint being
  // just x followed by y.
  CGeoRef Curve(const std::vector<FPoint>& pts, FPoint trim = {}) {
    std::vector<FPoint> all = pts;
    all.push_back(trim);
    // The count is taken from pts and not from all: it must leave out the trim pair, or the pair
    // would be read as one more control point.
    const auto n = static_cast<int16_t>(pts.size());
    return e.MakeElement(kGeomSmoothCurve, &n, &all[0].x);
  }
  // A curve of 9 control points swinging 50 up and down over 800 along x: its
  // course is over 800 long.
  CGeoRef LongCurve() {
    std::vector<FPoint> pts;
    // Odd points lie at y = 50 and even ones at 0, so point 7 is (700, 50). That is the crossing
    // the rows with the line x = 700 expect.
    for (int i = 0; i <= 8; ++i) pts.push_back({100.0f * i, i % 2 ? 50.0f : 0.0f});
    return Curve(pts);
  }
  FPoint XY(const CGeoRef& r) { return e.PointOf(r); }
};

// The element pairs of the intersection rows, built per row.
enum Shape { kLineH, kLineV5, kLineX10, kLineX700, kLineX25, kCircle5, kCircle5At6, kArcQuarter,
             kLineYm3, kCurveHump, kCurveLong, kLineA33, kLineB33, kParA, kParB, kParFar };

TEST_F(IntersectTest, IntersectAndExtendedModesByPairOfKinds) {
  // Elements are built on demand inside the row loop, so that their cells fall within the pool
  // scope of the row that uses them.
  auto make = [this](Shape s) -> CGeoRef {
    switch (s) {
      case kLineH: return Line(0, 0, 1, 0);
      case kLineV5: return Line(5, 5, 5, 6);
      case kLineX10: return Line(10, -10, 10, 20);
      case kLineX700: return Line(700, -100, 700, 100);
      case kLineX25: return Line(25, -10, 25, 10);
      case kCircle5: return Arc(0, 0, 5, 0, 0);
      case kCircle5At6: return Arc(6, 0, 5, 0, 0);
      case kArcQuarter: return Arc(0, 0, 5, 0, 90);
      case kLineYm3: return Line(-10, -3, 10, -3);
      case kCurveHump: return Curve({{0, 0}, {10, 5}, {20, 0}});
      case kCurveLong: return LongCurve();
      case kLineA33: return Line(0, 3, 3, 3);
      case kLineB33: return Line(3, 3, 6, 3);
      // The same line as kLineA33, ending at x = 3. kParB starts at 3.005 and kParFar at 3.02,
      // which puts the gaps of 0.005 and 0.02 on either side of the distance at which two ends
      // count as shared.
      case kParA: return Line(0, 3, 3, 3);
      case kParB: return Line(3.005f, 3, 6, 3);
      case kParFar: return Line(3.02f, 3, 6, 3);
    }
    // Reached only for a value outside the enum; the function still needs a result on that path.
    return {};
  };
  struct Row {
    const char* name;
    Shape a, b;
    // The reference point chooses between several crossings. The line y = -3 meets the circle of
    // radius 5 at x = 4 and x = -4, since 25 - 9 = 16; R at (5, -2) takes (4, -3) and R at (-5,
    // -2) takes (-4, -3).
    FPoint r;
    // One mode for each element: 0 accepts a crossing on the element's extension, 1 wants it on
    // the element itself, and 2 finds nothing. A negative modeA selects Intersect, and modeB is
    // then not read.
    int16_t modeA, modeB;  // -1: plain Intersect
    bool found;
    FPoint want;
    float tolerance;
  };
  // The two circles have centres 6 apart and radius 5, so they cross at x = 3 and y = 4 or -4. For
  // the quarter arc, (-4, -3) lies outside its sweep of 0 to 90 degrees: mode 1 drops it and mode
  // 0 keeps it. Parallel lines have no crossing, but Intersect falls back on ends that nearly meet
  // and gives A's end (3, 3); IntersectExtended has no such fallback.
  static const Row rows[] = {
      {"lines: infinite lines cross", kLineH, kLineV5, {0, 0}, -1, -1, true, {5, 0}, 1e-4f},
      {"extended 0 0", kLineH, kLineV5, {0, 0}, 0, 0, true, {5, 0}, 1e-4f},
      {"extended 1 1: on neither line", kLineH, kLineV5, {0, 0}, 1, 1, false, {}, 0},
      {"extended 1 0: not on A", kLineH, kLineV5, {0, 0}, 1, 0, false, {}, 0},
      {"extended mode 2 rejects all", kLineH, kLineV5, {0, 0}, 2, 0, false, {}, 0},
      {"line through a circle, R right", kLineYm3, kCircle5, {5, -2}, -1, -1, true, {4, -3}, 1e-4f},
      {"circle and line, R left", kCircle5, kLineYm3, {-5, -2}, -1, -1, true, {-4, -3}, 1e-4f},
      {"quarter arc as its circle", kArcQuarter, kLineYm3, {-5, -2}, -1, -1, true, {-4, -3}, 1e-4f},
      {"extended: off the quarter arc", kArcQuarter, kLineYm3, {-5, -2}, 1, 0, false, {}, 0},
      {"extended: on the quarter's circle", kArcQuarter, kLineYm3, {-5, -2}, 0, 1, true, {-4, -3}, 1e-4f},
      {"two circles, R above", kCircle5, kCircle5At6, {3, 10}, -1, -1, true, {3, 4}, 1e-4f},
      {"two circles, R below", kCircle5At6, kCircle5, {3, -10}, 0, 0, true, {3, -4}, 1e-4f},
      {"curve and line through its middle", kCurveHump, kLineX10, {0, 0}, -1, -1, true, {10, 5}, 0.01f},
      {"line and curve", kLineX10, kCurveHump, {0, 0}, 1, 1, true, {10, 5}, 0.01f},
      {"curve run on beyond its end", kCurveHump, kLineX25, {0, 0}, -1, -1, true, {25, -5.435f}, 0.01f},
      {"extended: run-on with mode 0", kCurveHump, kLineX25, {0, 0}, 0, 1, true, {25, -5.435f}, 0.01f},
      {"extended: not on the curve itself", kCurveHump, kLineX25, {0, 0}, 1, 1, false, {}, 0},
      // Crossings far along a long curve are found (a fixed trim of the course
      // would lose them).
      {"700 along a long curve", kCurveLong, kLineX700, {700, 0}, -1, -1, true, {700, 50}, 0.01f},
      {"extended, 700 along a long curve", kCurveLong, kLineX700, {700, 0}, 1, 1, true, {700, 50}, 0.01f},
      {"shared end near R", kLineA33, kLineB33, {3.4f, 3}, -1, -1, true, {3, 3}, 0},
      {"parallel lines 0.005 apart end to end", kParA, kParB, {50, 50}, -1, -1, true, {3, 3}, 0},
      {"parallel lines 0.02 apart", kParA, kParFar, {50, 50}, -1, -1, false, {}, 0},
      {"extended: parallel 0.005 apart", kParA, kParB, {50, 50}, 0, 0, false, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CPoolScope pool(e);  // a failed ASSERT leaves the row too
    const CGeoRef a = make(row.a), b = make(row.b), r = Pt(row.r.x, row.r.y);
    // Both calls take the same a, b and r, so rows that differ only in their modes compare the two
    // functions directly.
    const CGeoRef got = row.modeA < 0 ? e.Intersect(a, b, r) : e.IntersectExtended(row.modeA, a, row.modeB, b, r);
    if (!row.found) {
      EXPECT_EQ(got.kind, 0);
    } else {
      // The result must be a point before XY reads it. A failure here ends the whole test, so the
      // rows after it do not run.
      ASSERT_EQ(got.kind, kGeomPoint);
      ExpectNear(XY(got), row.want.x, row.want.y, row.tolerance);
    }
  }
}

// Checks the crossing against the curve's own expansion and not against fixed coordinates, so
// Intersect and TestPointOnElement have to agree on the course.
TEST_F(IntersectTest, CrossingOnTheLongCurveLiesOnItsCourse) {
  const CGeoRef curve = LongCurve();
  const CGeoRef got = e.Intersect(curve, Line(700, -100, 700, 100), Pt(700, 0));
  ASSERT_EQ(got.kind, kGeomPoint);
  CExpansion x;
  e.Expand(curve, x);
  // Code 0 means on the element; a crossing on the run-on beyond the curve's ends would give 10.
  EXPECT_EQ(e.TestPointOnElement(XY(got), kGeomSmoothCurve, x.CountWord(), x.points), 0);
}

TEST_F(IntersectTest, CurvesWithCurvesAndCircles) {
  const CGeoRef hump = Curve({{0, 0}, {10, 5}, {20, 0}});
  // The mirror of the hump about y = 2.5 crosses it twice on that line.
  const CGeoRef dip = Curve({{0, 5}, {10, 0}, {20, 5}});
  // R at the left end picks the left crossing and R at the right end the right one. The second
  // call also swaps the two curves, so the result must not hinge on their order.
  const FPoint left = XY(e.Intersect(hump, dip, Pt(0, 0)));
  const FPoint right = XY(e.IntersectExtended(1, dip, 1, hump, Pt(20, 0)));
  EXPECT_NEAR(left.y, 2.5f, 0.01f);
  EXPECT_NEAR(right.y, 2.5f, 0.01f);
  // Both curves are symmetric about x = 10, so the two crossings add up to 20. With left below 10
  // as well, the calls cannot have returned the same crossing.
  EXPECT_NEAR(left.x + right.x, 20, 0.02f);
  EXPECT_LT(left.x, 10);
  // The same curve twice has no crossing: only the ends meet, A's start first.
  ExpectNear(XY(e.Intersect(hump, Curve({{0, 0}, {10, 5}, {20, 0}}), Pt(50, 50))), 0, 0);
  // A circle about the hump's middle: the crossing lies on both.
  const float rec[5] = {10, 0, 6, 0, 0};
  // The hump's top (10, 5) lies inside this circle of radius 6 and its ends, 10 away, lie outside,
  // so the curve crosses it once on each side. R at (12, 5) asks for the right one, hence x above
  // 10.
  const CGeoRef circle = e.MakeSimpleElement(kGeomArc, rec);
  for (const CGeoRef& got : {e.Intersect(hump, circle, Pt(12, 5)), e.IntersectExtended(1, circle, 1, hump, Pt(12, 5))}) {
    ASSERT_EQ(got.kind, kGeomPoint);
    const FPoint p = XY(got);
    EXPECT_NEAR(std::hypot(p.x - 10, p.y), 6, 0.001);
    EXPECT_GT(p.x, 10);
    CExpansion x;
    e.Expand(hump, x);
    EXPECT_EQ(e.TestPointOnElement(p, kGeomSmoothCurve, x.CountWord(), x.points), 0);
  }
}

TEST_F(IntersectTest, PointsAndUnusableInput) {
  const CGeoRef line = Line(0, 0, 10, 0), p = Pt(3, 3);
  // When one operand is a point, Intersect hands that point back as it is, in either order. It is
  // no test of incidence: (3, 3) is not on the line y = 0.
  EXPECT_TRUE(e.Intersect(line, p, CGeoRef{}).IsEqual(p));
  EXPECT_TRUE(e.Intersect(p, line, CGeoRef{}).IsEqual(p));
  EXPECT_EQ(e.Intersect(line, CGeoRef{}, CGeoRef{}).kind, 0);
  // The extended form differs here: with a point as an operand it gives an empty result.
  EXPECT_EQ(e.IntersectExtended(0, p, 0, line, CGeoRef{}).kind, 0);
  // Lines that touch only by their extension still cross for Intersect.
  ExpectNear(XY(e.Intersect(line, Line(20, -1, 20, 1), CGeoRef{})), 20, 0);
}

// The foot of (4, 7) on the x axis is (4, 0), and that of (0, 10) on the diagonal is (5, 5). On a
// circle the third argument is a reference: (9, 0) is nearer to (5, 0) than to the opposite foot
// (-5, 0). Projecting onto a point gives that point.
TEST_F(IntersectTest, ProjectPointAndPerpendicular) {
  ExpectNear(XY(e.ProjectPoint(Line(0, 0, 10, 0), Pt(4, 7), CGeoRef{})), 4, 0);
  ExpectNear(XY(e.ProjectPoint(Line(0, 0, 10, 10), Pt(0, 10), CGeoRef{})), 5, 5);
  ExpectNear(XY(e.ProjectPoint(Arc(0, 0, 5, 0, 0), Pt(10, 0), Pt(9, 0))), 5, 0);
  ExpectNear(XY(e.ProjectPoint(Pt(2, 2), Pt(4, 7), CGeoRef{})), 2, 2);
  const std::vector<FPoint> perp = Points(e.PerpendicularLine(Pt(2, 3), Line(0, 0, 10, 0)), 1);
  ASSERT_EQ(perp.size(), 1u);
  // The foot (2, 0) is only 3 away from the start (2, 3), so the length of 10 must not be taken
  // for the distance to the line.
  EXPECT_EQ(e.GetLength(e.PerpendicularLine(Pt(2, 3), Line(0, 0, 10, 0))), 10);
  ExpectNear(XY(e.GetStartPoint(e.PerpendicularLine(Pt(2, 3), Line(0, 0, 10, 0)))), 2, 3);
}

TEST_F(IntersectTest, SideOfElement) {
  struct Row {
    const char* name;
    int shape;  // 0 line, 1 counter-clockwise arc, 2 clockwise arc, 3 curve
    FPoint p;
    // The sign is the side seen along the element's direction: 1 for left, -1 for right. The
    // inside of an arc is therefore left when it runs counter-clockwise and right when it runs
    // clockwise.
    int16_t want;
  };
  static const Row rows[] = {
      {"left of a line", 0, {5, 1}, 1},         {"right of a line", 0, {5, -1}, -1},
      {"behind the line's start, left", 0, {-5, 1}, 1},
      {"inside a ccw arc", 1, {1, 1}, 1},       {"outside a ccw arc", 1, {9, 9}, -1},
      {"inside a cw arc", 2, {1, 1}, -1},       {"outside a cw arc", 2, {9, 9}, 1},
      {"left of a curve's start", 3, {1, 3}, 1}, {"right of a curve's start", 3, {1, -3}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef el;
    if (row.shape == 0) el = Line(0, 0, 10, 0);
    if (row.shape == 1) el = e.MakeArcThroughPoints(Pt(5, 0), Pt(0, 5), Pt(-5, 0));
    // The same three points as the arc above in reverse order, so only the direction changes and
    // each expected sign flips.
    if (row.shape == 2) el = e.MakeArcThroughPoints(Pt(-5, 0), Pt(0, 5), Pt(5, 0));
    if (row.shape == 3) el = Curve({{0, 0}, {10, 0}, {20, 5}});
    EXPECT_EQ(e.SideOfElement(el, Pt(row.p.x, row.p.y)), row.want);
  }
  // 0 is the answer when the second argument is not a point or the first has no sides.
  EXPECT_EQ(e.SideOfElement(Line(0, 0, 10, 0), Line(1, 1, 2, 2)), 0);
  EXPECT_EQ(e.SideOfElement(Pt(0, 0), Pt(1, 1)), 0);
}

// The codes are 0 for on the element, 1 for left or inside, -1 for right or outside, and 10 for a
// point on the extended line, circle or curve but outside the element's extent. A kind that cannot
// be tested comes back as its own kind number.
TEST_F(IntersectTest, TestPointOnElementCodes) {
  SegmentRecord seg;
  MakeSegment({0, 0}, {10, 0}, &seg);
  const ArcRecord quarter{0, 0, 5, 0, 90}, circle{0, 0, 5, 0, 0};
  // Three control points and a zero trim pair; the rows pass a count of 3, which leaves the pair
  // out.
  const FPoint curve[4] = {{0, 0}, {10, 0}, {20, 0}, {0, 0}};
  struct Row {
    const char* name;
    int16_t kind;
    const float* geometry;
    int16_t count;
    FPoint q;
    int16_t want;
  };
  // This table is not static because its rows hold addresses of the local records above, which are
  // gone when the test returns.
  const Row rows[] = {
      {"beyond the line's end", kGeomLine, &seg.sx, 1, {11, 0}, 10},
      {"0.001 off the line", kGeomLine, &seg.sx, 1, {5, 0.001f}, 0},
      {"left of the line", kGeomLine, &seg.sx, 1, {5, 1}, 1},
      {"on the arc", kGeomArc, &quarter.cx, 1, {0, 5}, 0},
      {"on the circle outside the sweep", kGeomArc, &quarter.cx, 1, {0, -5}, 10},
      {"on a full circle", kGeomArc, &circle.cx, 1, {0, -5}, 0},
      {"outside the circle", kGeomArc, &quarter.cx, 1, {6, 0}, -1},
      {"inside the circle", kGeomArc, &quarter.cx, 1, {1, 0}, 1},
      {"on the curve", kGeomSmoothCurve, &curve[0].x, 3, {15, 0}, 0},
      {"beyond the curve", kGeomSmoothCurve, &curve[0].x, 3, {25, 0}, 10},
      {"a point kind", kGeomPoint, &seg.sx, 1, {0, 0}, kGeomPoint},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(e.TestPointOnElement(row.q, row.kind, row.count, row.geometry), row.want);
  }
}

TEST_F(IntersectTest, EndPointsAndBounds) {
  const CGeoRef line = Line(1, 2, 3, 4);
  CGeoRef s, t;
  FPoint ps, pt;
  e.GetEndPoints(line, &s, &t, &ps, &pt);
  // A stored line gives its own point cells.
  EXPECT_EQ(s.poolIndex, e.GetStartPoint(line).poolIndex);
  ExpectNear(ps, 1, 2);
  ExpectNear(pt, 3, 4);

  // The trim pair holds distances along the course, both from its start. On this straight curve 5
  // and 15 are also the x values of the ends.
  e.GetEndPoints(Curve({{0, 0}, {10, 0}, {20, 0}}, {5, 15}), &s, &t, &ps, &pt);
  ExpectNear(ps, 5, 0, 1e-3f);
  ExpectNear(pt, 15, 0, 1e-3f);
  ExpectNear(XY(t), 15, 0, 1e-3f);

  const CGeoRef parts[3] = {Line(0, 0, 10, 5), Arc(20, 0, 2, 0, 0), Pt(-50, -50)};
  // The line spans 0 to 10 by 0 to 5 and the circle 18 to 22 by -2 to 2, which together give the
  // box below. The point at (-50, -50) adds nothing, or xmin would be -50.
  const CBoundBox box = e.GetBounds(e.MakeComposite(CGeoRef{}, parts, 3));
  EXPECT_NEAR(box.xmin, 0, 1e-4);
  EXPECT_NEAR(box.ymin, -2, 1e-4);
  EXPECT_NEAR(box.xmax, 22, 1e-4);
  EXPECT_NEAR(box.ymax, 5, 1e-4);
  EXPECT_TRUE(e.GetBounds(Pt(1, 1)).IsEmpty());
}

TEST_F(IntersectTest, TransformPointOnceMovesSharedCellsOnce) {
  const CGeoRef p1 = Pt(1, 0), p2 = Pt(2, 0), p3 = Pt(3, 0);
  const CGeoRef lines[2] = {e.MakeLine(p1, p2), e.MakeLine(p2, p3)};
  const FPoint centre{0, 0}, target{0, 0};
  const float angle = 90;
  // Mode 0 clears the list of cells already moved. The list lasts from call to call, so a new
  // transformation has to start with this reset or cells moved earlier would be left out.
  e.TransformPointOnce(0, CGeoRef{});
  for (const CGeoRef& l : lines) {
    CGeoRef ends[2];
    e.ReadElementCells(l, 1, ends, 2);
    // p2 ends one line and starts the next, so it comes up twice. Turning it twice by 90 degrees
    // would put it at (-2, 0).
    for (const CGeoRef& p : ends) e.TransformPointOnce(1, p, &centre, &angle, &target);
  }
  ExpectNear(XY(p1), 0, 1);
  ExpectNear(XY(p2), 0, 2);  // turned once, not twice
  ExpectNear(XY(p3), 0, 3);

  // Past the first 1024 entries the list grows; every point is mirrored once.
  std::vector<CGeoRef> many;
  for (int i = 0; i < 1500; ++i) many.push_back(Pt(static_cast<float>(i), 1));
  const CGeoRef axis = Line(0, 0, 1, 0);
  e.TransformPointOnce(0, CGeoRef{});
  // The second pass must change nothing: a second mirroring in the x axis would bring y back from
  // -1 to 1.
  for (int pass = 0; pass < 2; ++pass)
    for (const CGeoRef& p : many) e.TransformPointOnce(2, p, nullptr, nullptr, nullptr, &axis);
  // 1023 and 1024 are the entries on either side of the point where the list grows.
  for (int i : {0, 1023, 1024, 1499}) ExpectNear(XY(many[i]), static_cast<float>(i), -1);
  // After a reset the same cells move again.
  e.TransformPointOnce(0, CGeoRef{});
  e.TransformPointOnce(2, many[0], nullptr, nullptr, nullptr, &axis);
  ExpectNear(XY(many[0]), 0, 1);
}

TEST_F(IntersectTest, ClassifyPointInPolygon) {
  CPointArray square;
  // The outline is closed by repeating its first point. The results are 1 for inside, 0 for
  // outside and 2 for on an edge.
  for (FPoint p : {FPoint{0, 0}, FPoint{4, 0}, FPoint{4, 4}, FPoint{0, 4}, FPoint{0, 0}}) square.Add(p.x, p.y);
  EXPECT_EQ(e.ClassifyPointInPolygon(square, Pt(2, 2)), 1);
  EXPECT_EQ(e.ClassifyPointInPolygon(square, Pt(5, 2)), 0);
  EXPECT_EQ(e.ClassifyPointInPolygon(square, Pt(2, 0)), 2);
  EXPECT_EQ(e.ClassifyPointInPolygon(square, Line(2, 2, 9, 9)), 1);  // its first point
}

}  // namespace
