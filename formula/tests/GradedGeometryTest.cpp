// Graded element geometry: directions, the curve morph and its reduction back to
// control points, the length-keeping solvers, and which points anchor a graded curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "formula/GradedGeometry.h"
#include "formula/tests/GradingFixture.h"

namespace {

ElementPoints Curve(std::vector<FPoint> control) { return MakeCurvePoints(control); }

float Nearest(const std::vector<FPoint>& course, const FPoint& p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < course.size(); ++i) {
    const float along = DistanceAlongCourse({course[i], course[i + 1]}, p);
    const FPoint foot = PointAlongCourse({course[i], course[i + 1]}, along);
    best = std::min(best, std::hypot(foot.x - p.x, foot.y - p.y));
  }
  return best;
}

TEST(GradedGeometry, DirectionAtAPoint) {
  struct Row {
    const char* name;
    ElementPoints e;
    FPoint a, b;
    int16_t result;
    FPoint unit;
  };
  ElementPoints arc;
  arc.type = kGeomArc;
  arc.count = 1;
  arc.floats = {0, 0, 5, 0, 180};
  ElementPoints poly;
  poly.type = kGeomPolyline;
  poly.count = 2;
  poly.floats = {0, 0, 1, 1};
  const Row rows[] = {
      {"line: from B to A", MakeLinePoints({0, 0}, {10, 0}), {10, 0}, {0, 0}, 0, {1, 0}},
      {"line reversed", MakeLinePoints({0, 0}, {10, 0}), {0, 0}, {10, 0}, 0, {-1, 0}},
      {"arc: from its centre", arc, {0, 5}, {9, 9}, 0, {0, 1}},
      {"curve at its start", Curve({{0, 0}, {5, 0}, {10, 0}}), {0, 0}, {}, 0, {-1, 0}},
      {"curve at its end", Curve({{0, 0}, {5, 0}, {10, 0}}), {10, 0}, {}, 0, {1, 0}},
      {"polyline fails", poly, {0, 0}, {1, 1}, 1, {}},
      {"line of no length fails", MakeLinePoints({0, 0}, {10, 0}), {3, 3}, {3, 3}, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint u{};
    EXPECT_EQ(GetElementDirection(row.e, row.a, row.b, &u), row.result);
    if (row.result != 0) continue;
    EXPECT_NEAR(u.x, row.unit.x, 1e-4f);
    EXPECT_NEAR(u.y, row.unit.y, 1e-4f);
  }
}

TEST(GradedGeometry, MorphKeepsStillCurvesAndMapsEndPairsAsAWhole) {
  const ElementPoints curve = Curve({{0, 0}, {5, 2}, {10, 0}});
  ElementPoints out;
  // Every pair moving less than 0.01: the curve comes back unchanged.
  const FPoint still[3] = {{0, 0}, {10, 0}, {5, 1.5f}};
  const FPoint nudged[3] = {{0.005f, 0}, {10, 0.005f}, {5, 1.5f}};
  ASSERT_EQ(MorphCurve(curve, 3, still, nudged, &out), 0);
  EXPECT_EQ(out.floats, curve.floats);
  // Only the end pairs: one similarity, here twice the size.
  const FPoint from[2] = {{0, 0}, {10, 0}};
  const FPoint to[2] = {{0, 0}, {20, 0}};
  ASSERT_EQ(MorphCurve(curve, 2, from, to, &out), 0);
  ASSERT_EQ(out.count, 3);
  EXPECT_NEAR(out.Point(1).x, 10.0f, 1e-4f);
  EXPECT_NEAR(out.Point(1).y, 4.0f, 1e-4f);
  EXPECT_NEAR(out.Point(2).x, 20.0f, 1e-4f);
}

TEST(GradedGeometry, MorphPassesThroughMovedAnchors) {
  const ElementPoints curve = Curve({{0, 0}, {5, 3}, {10, 0}});
  const std::vector<FPoint> course = SmoothedCourse(curve);
  ASSERT_GT(course.size(), 8u);
  const FPoint anchor = course[course.size() / 3];
  const FPoint from[3] = {course.front(), course.back(), anchor};
  const FPoint to[3] = {course.front(), {12, 0}, {anchor.x, anchor.y + 1}};
  ElementPoints out;
  ASSERT_EQ(MorphCurve(curve, 3, from, to, &out), 0);
  EXPECT_LE(out.count, curve.count + 3);  // the reduction's capacity
  const std::vector<FPoint> graded = SmoothedCourse(out);
  ASSERT_GE(graded.size(), 2u);
  EXPECT_NEAR(graded.front().x, 0.0f, 1e-3f);
  EXPECT_NEAR(graded.back().x, 12.0f, 1e-3f);
  EXPECT_LT(Nearest(graded, to[2]), 0.05f);
}

TEST(GradedGeometry, ReductionKeepsEndsAndFixedPointsWithinCapacity) {
  std::vector<FPoint> wave;
  for (int i = 0; i <= 200; ++i) wave.push_back({i * 0.1f, std::sin(i * 0.1f)});
  const std::vector<FPoint> fixed = {wave[50], wave[120]};
  for (int capacity : {40, 12, 6, 3, 0}) {
    SCOPED_TRACE(capacity);
    const std::vector<FPoint> out = ReduceCurvePoints(wave, fixed, capacity);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out.back().x, 0.0f);  // the trim cell
    EXPECT_EQ(out.back().y, 0.0f);
    EXPECT_LE(out.size() - 1, static_cast<size_t>(std::max(capacity, 3)));
    EXPECT_EQ(out.front().x, wave.front().x);
    EXPECT_EQ(out[out.size() - 2].x, wave.back().x);
    if (capacity >= 12) {
      for (const FPoint& f : fixed)
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const FPoint& p) { return p.x == f.x && p.y == f.y; }));
    }
  }
  // Two points: the middle is their midpoint.
  const std::vector<FPoint> two = ReduceCurvePoints({{0, 0}, {4, 2}}, {}, 5);
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[1].x, 2.0f);
  EXPECT_EQ(two[1].y, 1.0f);
}

TEST(GradedGeometry, LengthKeepingPoint) {
  FPoint out{};
  // A line of length 10 from B2 (0, 0) to B1 (10, 0): y fixed at 1 (DLH).
  ASSERT_EQ(SolveLengthKeepingPoint(1, {10, 0}, {0, 0}, {0, 0}, MakeLinePoints({10, 0}, {0, 0}), 1, 0, &out), 0);
  EXPECT_NEAR(out.x, std::sqrt(99.0f), 1e-4f);
  EXPECT_NEAR(out.y, 1.0f, 1e-6f);
  // Out of reach across the fixed axis: C2's free coordinate.
  ASSERT_EQ(SolveLengthKeepingPoint(1, {10, 0}, {0, 0}, {3, 0}, MakeLinePoints({10, 0}, {0, 0}), 20, 0, &out), 0);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_EQ(out.y, 20.0f);
  // B1 on the negative side of B2 along x.
  ASSERT_EQ(SolveLengthKeepingPoint(1, {-10, 0}, {0, 0}, {0, 0}, MakeLinePoints({-10, 0}, {0, 0}), 0, 0, &out), 0);
  EXPECT_NEAR(out.x, -10.0f, 1e-4f);
  EXPECT_EQ(SolveLengthKeepingPoint(3, {10, 0}, {0, 0}, {0, 0}, MakeLinePoints({10, 0}, {0, 0}), 0, 0, &out), 1);

  // A curve: the found point makes the curve, morphed onto it, as long as the
  // original plus N2.
  const ElementPoints curve = Curve({{10, 0}, {5, 2}, {0, 0}});
  const float length = ElementLength(curve);
  for (float n2 : {1.0f, 0.0f, -0.5f}) {
    SCOPED_TRACE(n2);
    ASSERT_EQ(SolveLengthKeepingPoint(1, {10, 0}, {0, 0}, {0, 0}, curve, 0.5f, n2, &out), 0);
    EXPECT_NEAR(out.y, 0.5f, 1e-6f);
    const FPoint from[2] = {{10, 0}, {0, 0}};
    const FPoint to[2] = {out, {0, 0}};
    ElementPoints morphed;
    ASSERT_EQ(MorphCurve(curve, 2, from, to, &morphed), 0);
    EXPECT_NEAR(ElementLength(morphed), length + n2, 0.02f);
  }
}

TEST(GradedGeometry, LengthAdjustment) {
  EXPECT_NEAR(AdjustElementLength(MakeLinePoints({0, 0}, {10, 0}), 2, {0, 0}, {10, 0}).x, 12.0f, 0.005f);
  EXPECT_NEAR(AdjustElementLength(MakeLinePoints({0, 0}, {10, 0}), -4, {0, 0}, {10, 0}).x, 6.0f, 0.005f);
  EXPECT_NEAR(AdjustElementLength(MakeLinePoints({0, 0}, {4, 0}), 9, {0, 0}, {4, 0}).x, 13.0f, 0.005f);
  const FPoint same = AdjustElementLength(MakeLinePoints({0, 0}, {10, 0}), 0.005f, {0, 0}, {10, 0});
  EXPECT_EQ(same.x, 10.0f);
  const ElementPoints curve = Curve({{0, 0}, {5, 3}, {10, 0}});
  const FPoint end = AdjustElementLength(curve, 2, {0, 0}, {10, 0});
  ElementPoints stretched;
  ASSERT_TRUE(MapElement(curve, {0, 0}, {10, 0}, {0, 0}, end, &stretched));
  EXPECT_NEAR(ElementLength(stretched), ElementLength(curve) + 2, 0.01f);
  // A shape whose ends meet gives no chord to move along: it ends at once.
  const FPoint stuck = AdjustElementLength(Curve({{0, 0}, {5, 3}, {0, 0}}), 2, {0, 0}, {0, 0});
  EXPECT_EQ(stuck.x, 0.0f);

  FPoint out{};
  EXPECT_EQ(IntersectLengthAdjustedElements(MakeLinePoints({0, 0}, {10, 0}), 0, {0, 0},
                                            MakeLinePoints({10, 0}, {10, 10}), 1, {12, 13}, {10, 0}, &out),
            1);
  ElementPoints poly;
  poly.type = kGeomPolyline;
  poly.count = 2;
  poly.floats = {0, 0, 10, 0};
  EXPECT_EQ(IntersectLengthAdjustedElements(poly, 1, {0, 0}, MakeLinePoints({10, 0}, {10, 10}), 1, {12, 13},
                                            {10, 0}, &out),
            1);
}

// A curve E5 from point 2 to point 3 through point 5 at (11, 5), which a short line
// E6 carries into size b at (12.5, 6.5).
class AnchorFixture : public GradingFixture {
 public:
  AnchorFixture() {
    const float base[8] = {10, 0, 11, 5, 10, 10, 0, 0};
    const float graded[8] = {12, 0, 13, 6.5f, 12, 13, 0, 0};
    const FPoint anchor[2] = {{11, 5}, {12.5f, 6.5f}};
    const int32_t pieces[2] = {a, b};
    const float* curves[2] = {base, graded};
    for (int k = 0; k < 2; ++k) {
      CShape line, curve;
      MakeLine(line, anchor[k].x, anchor[k].y, anchor[k].x + 2, anchor[k].y);
      EXPECT_NE(data.AddElement(pieces[k], 1, 6, line), 0);
      int16_t count = 3;
      curve.SetGeometry(kGeomSmoothCurve, curves[k], &count);
      EXPECT_NE(data.AddElement(pieces[k], 1, 5, curve), 0);
    }
    key = data.GetPoints().FindPointAt(a, 11, 5);
    position = data.GetGrading().AddGradePoint(key);
  }

  void Rule(int16_t type) {
    CIntArray pieces;
    pieces.Add(a);
    data.GetGrading().SetGradeRules(position, 0, pieces, type, "", 1);
  }

  // Whether the graded curve runs through the anchor's place in size b.
  bool Anchored(int16_t orderedAnchors, int32_t order) {
    GradingFrame frame;
    frame.data = &data;
    frame.referencePiece = a;
    frame.boundPiece = b;
    frame.gradingBasePiece = a;
    frame.ruleOrder = order;
    frame.orderedAnchors = orderedAnchors;
    ElementPoints graded;
    EXPECT_EQ(GetGradedElementGeometry(frame, 5, &graded), 0);
    const std::vector<FPoint> course = SmoothedCourse(graded);
    EXPECT_NEAR(course.front().x, 12.0f, 1e-3f);
    EXPECT_NEAR(course.back().y, 13.0f, 1e-3f);
    return Nearest(course, {12.5f, 6.5f}) < 0.05f;
  }

  int32_t key = 0;
  int32_t position = 0;
};

TEST_F(AnchorFixture, PointsAnchorAGradedCurveByTheirRules) {
  ASSERT_GT(key, 0);
  ASSERT_GT(position, 0);
  EXPECT_FALSE(Anchored(0, 0));  // no rule: not an anchor
  Rule(12);
  EXPECT_FALSE(Anchored(0, 0));  // only a rule that places it between others
  Rule(2);
  EXPECT_TRUE(Anchored(0, 0));
  const int32_t stamp = data.GetGrading().GetGradeChangeCounter();
  // In rule order, a first rule set after the rule being graded does not anchor.
  EXPECT_TRUE(Anchored(1, stamp + 5));
  EXPECT_FALSE(Anchored(1, -1));
}

TEST_F(AnchorFixture, GradedLineFollowsItsEndPoints) {
  GradingFrame frame;
  frame.data = &data;
  frame.referencePiece = a;
  frame.boundPiece = b;
  ElementPoints line;
  ASSERT_EQ(GetGradedElementGeometry(frame, 2, &line), 0);
  EXPECT_EQ(line.type, kGeomLine);
  EXPECT_EQ(line.floats, (std::vector<float>{12, 0, 12, 13}));
  EXPECT_EQ(GetGradedElementGeometry(frame, 99, &line), 1);
  // A curve already rebuilt in the size is taken as stored there.
  CIntArray changed;
  changed.Add(PackElementId(5, b, 0));
  frame.changedElements = &changed;
  ElementPoints stored;
  ASSERT_EQ(GetGradedElementGeometry(frame, 5, &stored), 0);
  EXPECT_EQ(stored.floats, (std::vector<float>{12, 0, 13, 6.5f, 12, 13, 0, 0}));
}

}  // namespace
