// Dividing chains into points, orienting chains, points at an angle from an element
// and point pairs by offset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "testkit/EngineTestKit.h"

namespace {

// Checks how the engine splits chains into evenly spaced points, turns chains to run from a given
// point, and builds points at an angle from an element or at an axis offset. The tests build small
// elements with the fixture's helpers, pass them to the engine e and compare the coordinates that
// come back within a tolerance. Divided turns a division's result into a plain list of points, so
// that line and curve results are compared the same way. The expected values follow from simple
// geometry such as lines on the axes and circles about the origin.
class DivideTest : public EngineTest {
 protected:
  // The division points: a line's two ends, or a curve's control points.
  std::vector<FPoint> Divided(const CGeoRef& chain, int16_t n) {
    CGeoRef out;
    // EXPECT and not ASSERT, since an ASSERT returns without a value and this helper returns a
    // vector. A result of another kind ends as an empty list, which the callers' size checks then
    // report.
    EXPECT_EQ(e.DivideIntoPoints(chain, n, &out), 0);
    if (out.GetKind() == kGeomLine) {
      auto [s, t] = Ends(out);
      return {s, t};
    }
    if (out.GetKind() != kGeomSmoothCurve) return {};
    // The curve stores one pair more than its control points: the trims. The pair is read as well,
    // its x checked to be exactly 0, and then dropped so that only division points remain.
    std::vector<FPoint> all = Points(out, out.GetCount() + 1);
    EXPECT_NEAR(all.back().x, 0, 0) << "untrimmed";
    all.pop_back();
    return all;
  }
};

TEST_F(DivideTest, ChainsDivideIntoEqualSteps) {
  struct Row {
    const char* name;
    std::vector<std::vector<float>> lines;
    // The number of points, both ends included, so a chain is cut into n - 1 steps: length 10 with
    // n = 3 gives steps of 5.
    int16_t n;
    std::vector<FPoint> want;
  };
  // Lengths add up across the junctions. Three lines of 2, 1 and 9 make 12, so with n = 3 the step
  // is 6 and the middle point lies 3 into the third line, at x = 3 + 3.
  const Row rows[] = {
      {"a line of 10 into 3", {{0, 0, 10, 0}}, 3, {{0, 0}, {5, 0}, {10, 0}}},
      {"a line of 10 into 2: its ends", {{0, 0, 10, 0}}, 2, {{0, 0}, {10, 0}}},
      {"4 + 6 into 3: the middle point 1 into the second line", {{0, 0, 4, 0}, {4, 0, 4, 6}}, 3,
       {{0, 0}, {4, 1}, {4, 6}}},
      {"5 + 5 into 3: the middle point at the junction", {{0, 0, 5, 0}, {5, 0, 5, 5}}, 3, {{0, 0}, {5, 0}, {5, 5}}},
      {"the first line runs backwards: divided from its free end", {{4, 0, 0, 0}, {4, 0, 4, 6}}, 3,
       {{0, 0}, {4, 1}, {4, 6}}},
      {"both run backwards", {{4, 0, 0, 0}, {4, 6, 4, 0}}, 3, {{0, 0}, {4, 1}, {4, 6}}},
      {"three lines, a point beyond a whole component", {{0, 0, 2, 0}, {2, 0, 3, 0}, {3, 0, 12, 0}}, 3,
       {{0, 0}, {6, 0}, {12, 0}}},
      {"several points on one long line", {{0, 0, 1, 0}, {1, 0, 12, 0}}, 5,
       {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CGeoRef> parts;
    for (const auto& l : row.lines) parts.push_back(Line(l[0], l[1], l[2], l[3]));
    // A single line goes in bare and not as a composite of one, so both forms of input are
    // covered.
    const std::vector<FPoint> got = Divided(parts.size() == 1 ? parts[0] : Composite(parts), row.n);
    // ASSERT, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), row.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectNear(got[i], row.want[i].x, row.want[i].y, 1e-3f);
    }
  }
}

TEST_F(DivideTest, ArcsAndCurvesDivideByArcLength) {
  // A half circle of radius 5 (length 5 pi) into 5 points: every 45 degrees.
  const float rec[5] = {0, 0, 5, 0, 180};
  // The record holds centre, radius, start and end angle in degrees. Five points make four steps
  // of 180 / 4 = 45 degrees.
  const std::vector<FPoint> got = Divided(e.MakeSimpleElement(kGeomArc, rec), 5);
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 0.7853982f;
    ExpectNear(got[static_cast<size_t>(i)], 5 * std::cos(a), 5 * std::sin(a), 2e-3f);
  }
  // A line and a curve: successive points are one step apart along the chain.
  const float pts[6] = {10, 0, 15, 3, 20, 0};
  const CGeoRef curve = e.MakeCurve(pts, 3);
  const CGeoRef chain = Composite({Line(0, 0, 10, 0), curve});
  // The curve starts where the line ends, at (10, 0), so distances along the chain are 10 plus the
  // distance along the curve.
  const float total = 10 + e.GetLength(curve);
  const std::vector<FPoint> along = Divided(chain, 4);
  ASSERT_EQ(along.size(), 4u);
  const float step = total / 3;
  // The curve's ends are 10 apart, so the total is at least 20 and the step at least 6.67. The
  // first step still ends on the line as long as the curve is shorter than 20, while the second
  // ends on the curve, 2 * step - 10 from its start.
  ExpectNear(along[1], step, 0, 1e-3f);
  EXPECT_NEAR(e.DistanceAlongElement(curve, Pt(10, 0), Pt(along[2].x, along[2].y)), 2 * step - 10, 0.05f);
  ExpectNear(along[3], 20, 0, 1e-3f);
}

TEST_F(DivideTest, OrientChainTurnsComponentsAndCurveTrims) {
  const CGeoRef chain = Composite({Line(4, 0, 0, 0), Line(4, 6, 4, 0)});
  // The point says where the oriented chain starts. Both lines run against that direction, so both
  // are turned to give (0, 0) - (4, 0) - (4, 6).
  const CGeoRef oriented = e.OrientChain(chain, Pt(0, 0));
  ASSERT_EQ(oriented.GetCount(), 2);
  auto [s1, t1] = Ends(At(oriented, 1));
  auto [s2, t2] = Ends(At(oriented, 2));
  ExpectNear(s1, 0, 0);
  ExpectNear(t1, 4, 0);
  ExpectNear(s2, 4, 0);
  ExpectNear(t2, 4, 6);
  auto [cs, ct] = Ends(At(chain, 1));
  ExpectNear(cs, 4, 0);  // the caller's chain is left alone

  // A trimmed curve run backwards keeps its course: trims measured from the new start.
  const float pts[6] = {0, 0, 5, 0, 10, 0};
  const CGeoRef whole = e.MakeCurve(pts, 3);
  const float length = e.GetLength(whole);
  // The expected trims below depend on this length, so the test stops here if it is wrong.
  ASSERT_NEAR(length, 10, 1e-3);
  const int16_t three = 3;
  const float trimmed[8] = {0, 0, 5, 0, 10, 0, 2, 8};
  const CGeoRef curve = e.MakeElement(kGeomSmoothCurve, &three, trimmed);
  // The start given is the curve's last control point, not the trimmed end. Measured from there,
  // trims 2 and 8 become 10 - 8 = 2 and 10 - 2 = 8, so the pair reads the same after the turn.
  const CGeoRef back = e.OrientChain(Composite({curve}), Pt(10, 0));
  const std::vector<FPoint> got = Points(At(back, 1), 4);
  ASSERT_EQ(got.size(), 4u);
  ExpectNear(got[0], 10, 0);
  ExpectNear(got[2], 0, 0);
  ExpectNear(got[3], 2, 8, 1e-3f);

  // An arc run backwards keeps its course.
  const float rec[5] = {0, 0, 5, 0, 90};
  const CGeoRef arc = e.MakeSimpleElement(kGeomArc, rec);
  const CGeoRef turned = e.OrientChain(Composite({arc}), Pt(0, 5));
  auto [as, at] = Ends(At(turned, 1));
  ExpectNear(as, 0, 5);
  ExpectNear(at, 5, 0);
  // The ends alone would also fit the other 270 degrees of the circle. The length tells them
  // apart: about 7.85 for the quarter, 23.56 for the rest.
  EXPECT_NEAR(e.GetLength(At(turned, 1)), e.GetLength(arc), 1e-3);
  // Points are not part of a chain.
  EXPECT_EQ(e.OrientChain(Composite({Pt(1, 1), Line(0, 0, 1, 0)}), Pt(0, 0)).GetCount(), 1);
}

TEST_F(DivideTest, PointAtAngleFromTakesQsSide) {
  struct Row {
    const char* name;
    int16_t mode;
    // In degrees. In the mode 3 rows, 45 degrees at distance 2 gives offsets of 2 * cos 45 =
    // 1.4142136 in x and y.
    float angle;
    // Picks a side or direction only; how far away it lies does not count. Q at (6, 3) still gives
    // (4, 2), straight above R.
    FPoint q;
    FPoint want;
  };
  // The line runs from (0, 0) to (10, 0); R at (4, 0), distance 2.
  static const Row rows[] = {
      {"mode 1, Q above: straight above", 1, 0, {6, 3}, {4, 2}},
      {"mode 1, Q below: straight below", 1, 0, {6, -3}, {4, -2}},
      {"mode 2, Q ahead: forward", 2, 0, {8, 1}, {6, 0}},
      {"mode 2, Q behind: backward", 2, 0, {1, 1}, {2, 0}},
      {"mode 3 at 45 degrees, Q ahead", 3, 45, {9, 0}, {4 + 1.4142136f, 1.4142136f}},
      {"mode 3 at 45 degrees, Q behind: turned from the back direction", 3, 45, {0, 0}, {4 - 1.4142136f, -1.4142136f}},
      {"Q on R: the element's direction", 2, 0, {4, 0}, {6, 0}},
  };
  const float distance = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef got = e.PointAtAngleFrom(row.mode, &row.angle, Line(0, 0, 10, 0), Pt(4, 0), &distance, Pt(row.q.x, row.q.y));
    ASSERT_EQ(got.GetKind(), kGeomPoint);
    ExpectNear(e.PointOf(got), row.want.x, row.want.y);
  }
  const float a = 0;
  // A line in place of R, or a point in place of the element, gives an empty reference.
  EXPECT_TRUE(e.PointAtAngleFrom(1, &a, Line(0, 0, 10, 0), Line(0, 0, 1, 1), &distance, Pt(1, 1)).IsEmpty());
  EXPECT_TRUE(e.PointAtAngleFrom(1, &a, Pt(0, 0), Pt(4, 0), &distance, Pt(1, 1)).IsEmpty());
}

TEST_F(DivideTest, PointAtAngleFromFollowsArcsAndLongCurves) {
  const float distance = 1;
  const float a = 0;
  // On a circle about the origin at (5, 0) the clockwise tangent runs -y.
  const float rec[5] = {0, 0, 5, 0, 0};
  const CGeoRef circle = e.MakeSimpleElement(kGeomArc, rec);
  // Q lies below R, so the step of 1 goes down the tangent. The result is on the tangent line, not
  // on the circle.
  ExpectNear(e.PointOf(e.PointAtAngleFrom(2, &a, circle, Pt(5, 0), &distance, Pt(5, -3))), 5, -1);

  // A straight curve 1000 long: a point near its far end still finds its span.
  const float pts[6] = {0, 0, 500, 0, 1000, 0};
  const CGeoRef curve = e.MakeCurve(pts, 3);
  for (float x : {10.0f, 450.0f, 990.0f}) {
    SCOPED_TRACE(x);
    const CGeoRef got = e.PointAtAngleFrom(1, &a, curve, Pt(x, 0), &distance, Pt(x, 5));
    ASSERT_EQ(got.GetKind(), kGeomPoint);
    ExpectNear(e.PointOf(got), x, 1, 1e-3f);
  }
}

TEST_F(DivideTest, PointPairsMoveTheCopyAlongAnAxis) {
  struct Row {
    const char* name;
    int16_t mode;
    // Only the larger of the two offsets and its sign matter: (-3, 2) means -x, because 3 is more
    // than 2.
    FPoint q;  // relative to P = (1, 1); modes above 4 only
    FPoint want;
  };
  static const Row rows[] = {
      {"mode 1: +y", 1, {}, {1, 3}},
      {"mode 2: -y", 2, {}, {1, -1}},
      {"mode 3: -x", 3, {}, {-1, 1}},
      {"mode 4: +x", 4, {}, {3, 1}},
      {"Q at (3, 1) from P: +x", 5, {3, 1}, {3, 1}},
      {"Q at (1, -3) from P: -y", 5, {1, -3}, {1, -1}},
      {"Q at (-3, 2): -x", 6, {-3, 2}, {-1, 1}},
  };
  const float distance = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef p = Pt(1, 1);
    // Modes above 4 take P and Q together as a composite, the others P alone. Q is made absolute
    // here: an offset of (3, 1) becomes (4, 2).
    const CGeoRef in = row.mode > 4 ? Composite({p, Pt(1 + row.q.x, 1 + row.q.y)}) : p;
    const CGeoRef got = e.PointPairByOffset(row.mode, in, &distance);
    ASSERT_EQ(got.GetKind(), kRefComposite);
    ASSERT_EQ(got.GetCount(), 2);
    ExpectNear(e.PointOf(At(got, 1)), 1, 1);
    ExpectNear(e.PointOf(At(got, 2)), row.want.x, row.want.y);
    // The first point has P's coordinates but a cell of its own, so a later in-place edit of the
    // pair does not move P.
    EXPECT_NE(At(got, 1).GetPoolIndex(), p.GetPoolIndex()) << "two new points";
  }
  EXPECT_TRUE(e.PointPairByOffset(1, Line(0, 0, 1, 1), &distance).IsEmpty());
  EXPECT_TRUE(e.PointPairByOffset(5, Pt(1, 1), &distance).IsEmpty()) << "mode 5 needs Q";
  EXPECT_TRUE(e.PointPairByOffset(5, Composite({Pt(1, 1), Line(0, 0, 1, 1)}), &distance).IsEmpty());
}

}  // namespace
