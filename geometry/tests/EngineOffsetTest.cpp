// Offsets, perpendiculars, quarter-turned lines, lines of a length to an element,
// fillets and trimming at crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/GeomKernel.h"
#include "testkit/EngineTestKit.h"

namespace {

class OffsetTest : public EngineTest {
 protected:
  ArcRecord ArcOf(const CGeoRef& r) {
    CExpansion x;
    e.Expand(r, x);
    ArcRecord a{};
    if (x.kind == kGeomArc && x.points != nullptr) a = {x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
    return a;
  }
  CGeoRef Arc(float cx, float cy, float r, float a0, float a1) {
    const float rec[5] = {cx, cy, r, a0, a1};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
  // The distance of p from the infinite line through a and b.
  static double FromLine(const FPoint& p, const FPoint& a, const FPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
  }
};

TEST_F(OffsetTest, LineOffsetsByModeAndSide) {
  struct Row {
    const char* name;
    int16_t mode;
    float d0, d1;
    FPoint side;
    FPoint start, end;
  };
  static const Row rows[] = {
      {"mode 1: left", 1, 1, 0, {}, {0, 1}, {10, 1}},
      {"mode 2: right", 2, 1, 0, {}, {0, -1}, {10, -1}},
      {"mode -1: tapered from 1 to 3", -1, 1, 3, {}, {0, 1}, {10, 3}},
      {"mode -2: tapered to the right", -2, 1, 3, {}, {0, -1}, {10, -3}},
      {"mode 1 ignores the second distance", 1, 2, 5, {}, {0, 2}, {10, 2}},
      {"mode 0: toward S below", 0, 1, 0, {5, -2}, {0, -1}, {10, -1}},
      {"mode 0: toward S above", 0, 1, 0, {5, 2}, {0, 1}, {10, 1}},
      {"mode 0: S on the line goes right", 0, 1, 0, {5, 0}, {0, -1}, {10, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float d[2] = {row.d0, row.d1};
    const CGeoRef got = e.OffsetElement(row.mode, Line(0, 0, 10, 0), d, Pt(row.side.x, row.side.y));
    ASSERT_EQ(got.GetKind(), kGeomLine);
    auto [s, t] = Ends(got);
    ExpectNear(s, row.start.x, row.start.y);
    ExpectNear(t, row.end.x, row.end.y);
  }
}

TEST_F(OffsetTest, CurveOffsetsMoveTheCourse) {
  struct Row {
    const char* name;
    int16_t mode;
    float d0, d1;
    FPoint side;
    float startY, endY;  // of the offset course's ends
  };
  static const Row rows[] = {
      {"mode 1: left", 1, 1, 1, {}, 1, 1},
      {"mode 2: right", 2, 1, 1, {}, -1, -1},
      {"mode 0: toward S", 0, 2, 2, {5, -3}, -2, -2},
      {"mode -1: tapered", -1, 1, 3, {}, 1, 3},
  };
  const float pts[8] = {0, 0, 5, 0, 10, 0, 0, 0};
  const int16_t three = 3;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef curve = e.MakeElement(kGeomSmoothCurve, &three, pts);
    const float d[2] = {row.d0, row.d1};
    const CGeoRef got = e.OffsetElement(row.mode, curve, d, Pt(row.side.x, row.side.y));
    ASSERT_EQ(got.GetKind(), kGeomSmoothCurve);
    auto [s, t] = Ends(got);
    ExpectNear(s, 0, row.startY, 1e-3f);
    ExpectNear(t, 10, row.endY, 1e-3f);
    ExpectNear(Points(curve, 3)[1], 5, 0);  // the input is left alone
  }
}

TEST_F(OffsetTest, OffsetRefusalsAndCopies) {
  const float tiny[2] = {0.0005f, 0.0005f};
  const CGeoRef line = Line(0, 0, 10, 0);
  const CGeoRef copy = e.OffsetElement(1, line, tiny, CGeoRef{});
  ASSERT_EQ(copy.GetKind(), kGeomLine);
  EXPECT_NE(copy.GetPoolIndex(), line.GetPoolIndex()) << "a fresh copy, not the element itself";
  EXPECT_TRUE(e.IsSameGeometry(copy, line));
  const float one[2] = {1, 1};
  EXPECT_TRUE(e.OffsetElement(3, line, one, CGeoRef{}).IsEmpty()) << "no side for mode 3";
  EXPECT_TRUE(e.OffsetElement(0, line, one, CGeoRef{}).IsEmpty()) << "mode 0 needs a side point";
  EXPECT_TRUE(e.OffsetElement(1, Pt(1, 1), one, CGeoRef{}).IsEmpty());
}

TEST_F(OffsetTest, ArcOffsetsFollowTheCentreAndTheSense) {
  struct Row {
    const char* name;
    bool clockwise;
    int16_t mode;
    FPoint side;
    float radius;
  };
  static const Row rows[] = {
      {"S inside: shrinks", false, 0, {0, 1}, 4},
      {"S outside: grows", false, 0, {0, 9}, 6},
      {"counter-clockwise, left is inside", false, 1, {}, 4},
      {"counter-clockwise, right is outside", false, 2, {}, 6},
      {"clockwise, left is outside", true, 1, {}, 6},
      {"clockwise, S inside", true, 0, {1, 1}, 4},
  };
  const float d[2] = {1, 1};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A quarter arc of radius 5 about the origin, from (5, 0) to (0, 5) or back.
    const CGeoRef a = Pt(5, 0), b = Pt(0, 5), m = Pt(3.5355339f, 3.5355339f);
    const CGeoRef arc = row.clockwise ? e.MakeArcThroughPoints(b, m, a) : e.MakeArcThroughPoints(a, m, b);
    ASSERT_EQ(e.GetArcDirection(arc), row.clockwise ? -1 : 1);
    const CGeoRef got = e.OffsetElement(row.mode, arc, d, Pt(row.side.x, row.side.y));
    ASSERT_EQ(got.GetKind(), kGeomArc);
    const ArcRecord r = ArcOf(got);
    EXPECT_NEAR(r.cx, 0, 1e-4);
    EXPECT_NEAR(r.cy, 0, 1e-4);
    EXPECT_NEAR(r.radius, row.radius, 1e-4);
    EXPECT_EQ(e.GetArcDirection(got), row.clockwise ? -1 : 1) << "the copy runs as the arc does";
  }
}

// An arc has no parallel inside at its radius or beyond: no element, never an arc
// of radius 0 or one turned inside out.
TEST_F(OffsetTest, ArcOffsetsInwardByTheRadiusOrMoreAreRefused) {
  struct Row {
    const char* name;
    int16_t mode;
    float d0, d1;
    FPoint side;
    float radius;  // 0: refused
  };
  static const Row rows[] = {
      {"left (inside) by the radius", 1, 5, 0, {}, 0},
      {"left by more than the radius", 1, 7, 0, {}, 0},
      {"toward S inside, by the radius", 0, 5, 0, {1, 1}, 0},
      {"toward S inside, beyond it", 0, 12, 0, {1, 1}, 0},
      {"tapered from the radius", -1, 5, 1, {}, 0},
      {"right (outside) by minus the radius", 2, -5, 0, {}, 0},
      {"right by minus more", 2, -6, 0, {}, 0},
      {"just inside the radius", 1, 4.9f, 0, {}, 0.1f},
      {"outside by the radius", 2, 5, 0, {}, 10},
  };
  const CGeoRef a = Pt(5, 0), b = Pt(0, 5), m = Pt(3.5355339f, 3.5355339f);
  for (bool clockwise : {false, true}) {
    const CGeoRef arc = clockwise ? e.MakeArcThroughPoints(b, m, a) : e.MakeArcThroughPoints(a, m, b);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (clockwise ? ", clockwise" : ""));
      // A clockwise arc has its centre on the right: the sides of the modes swap.
      const int16_t mode = clockwise && row.mode != 0 ? static_cast<int16_t>(row.mode > 0 ? 3 - row.mode : -3 - row.mode)
                                                      : row.mode;
      const float d[2] = {row.d0, row.d1};
      const CGeoRef got = e.OffsetElement(mode, arc, d, Pt(row.side.x, row.side.y));
      if (row.radius == 0) {
        EXPECT_TRUE(got.IsEmpty()) << "radius " << ArcOf(got).radius;
        continue;
      }
      ASSERT_EQ(got.GetKind(), kGeomArc);
      EXPECT_NEAR(ArcOf(got).radius, row.radius, 1e-4);
    }
  }
}

TEST_F(OffsetTest, OffsetThereAndBackReturnsForLinesArcsAndCurves) {
  std::mt19937 rng(1217);
  std::uniform_real_distribution<float> coord(-50, 50), dist(0.1f, 5), radius(6, 40), angle(0, 359);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    CPoolScope scope(e);
    const float d = dist(rng);
    const int16_t mode = round % 2 == 0 ? 1 : 2;
    const float there[2] = {d, d}, back[2] = {-d, -d};

    const CGeoRef line = Line(coord(rng), coord(rng), coord(rng), coord(rng));
    if (e.GetLength(line) < 0.5f) continue;
    const CGeoRef moved = e.OffsetElement(mode, line, there, CGeoRef{});
    auto [s0, t0] = Ends(line);
    auto [s1, t1] = Ends(moved);
    EXPECT_NEAR(FromLine(s1, s0, t0), d, 1e-3) << "the offset lies at the distance";
    EXPECT_NEAR(FromLine(t1, s0, t0), d, 1e-3);
    const CGeoRef again = e.OffsetElement(mode, moved, back, CGeoRef{});
    auto [s2, t2] = Ends(again);
    ExpectNear(s2, s0.x, s0.y, 2e-3f);
    ExpectNear(t2, t0.x, t0.y, 2e-3f);

    // Sweeps of 30 to 300 degrees: three points of a shorter arc fix its circle too
    // loosely in single precision for the check.
    const float r = radius(rng), a0 = angle(rng);
    float a1 = a0 + 30 + 270 * angle(rng) / 359;
    if (a1 >= 360) a1 -= 360;
    const CGeoRef arc = Arc(coord(rng), coord(rng), r, a0, a1);
    const ArcRecord before = ArcOf(arc);
    const ArcRecord after = ArcOf(e.OffsetElement(mode, e.OffsetElement(mode, arc, there, CGeoRef{}), back, CGeoRef{}));
    EXPECT_NEAR(after.radius, before.radius, 1e-3);
    EXPECT_NEAR(after.cx, before.cx, 1e-3);
    EXPECT_NEAR(after.cy, before.cy, 1e-3);
    EXPECT_NEAR(std::fabs(ArcOf(e.OffsetElement(mode, arc, there, CGeoRef{})).radius - before.radius), d, 1e-3);
  }
}

TEST_F(OffsetTest, PerpendicularsAndQuarterTurns) {
  {
    const CGeoRef got = e.PerpendicularLine(Pt(2, 3), Line(0, 0, 10, 0));
    auto [s, t] = Ends(got);
    ExpectNear(s, 2, 3);
    ExpectNear(t, 2, 13);
  }
  struct Row {
    int16_t turn;
    bool made;
    FPoint end;
  };
  static const Row rows[] = {{1, true, {0, 4}}, {-1, true, {0, -4}}, {2, false, {}}, {0, false, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.turn);
    const CGeoRef got = e.QuarterTurnLine(Line(0, 0, 4, 0), row.turn);
    ASSERT_EQ(got.GetKind(), row.made ? kGeomLine : kRefEmpty);
    if (!row.made) continue;
    auto [s, t] = Ends(got);
    ExpectNear(s, 0, 0);
    ExpectNear(t, row.end.x, row.end.y);
  }
  const float distance = 3, turn = 90;
  ExpectNear(e.PointOf(e.PointAtDistanceAndAngle(Line(0, 0, 10, 0), Pt(2, 2), &distance, &turn)), 2, 5);
  const float along = 0;
  ExpectNear(e.PointOf(e.PointAtDistanceAndAngle(Line(0, 0, 0, 10), Pt(2, 2), &distance, &along)), 2, 5);
}

TEST_F(OffsetTest, LineOfLengthReachesTheElementNearItsStart) {
  const float five = 5, two = 2;
  const CGeoRef got = e.LineOfLengthToElement(Pt(0, 0), Line(-10, 3, 10, 3), &five);
  ASSERT_EQ(got.GetKind(), kGeomLine);
  auto [s, t] = Ends(got);
  ExpectNear(s, 0, 0);
  ExpectNear(t, -4, 3);
  EXPECT_TRUE(e.LineOfLengthToElement(Pt(0, 0), Line(-10, 3, 10, 3), &two).IsEmpty()) << "the circle misses";
  EXPECT_TRUE(e.LineOfLengthToElement(Line(0, 0, 1, 1), Line(-10, 3, 10, 3), &five).IsEmpty());
}

TEST_F(OffsetTest, FilletsAreTangentToBothElements) {
  struct Row {
    const char* name;
    float degrees;  // the angle between E along +x and F
  };
  static const Row rows[] = {{"a right angle", 90}, {"60 degrees", 60}, {"120 degrees", 120}};
  // F's ends as distances from the corner X along F's direction: F may start at X,
  // stop short of it, cross it, run toward it, or begin beyond the touching point.
  struct Span {
    const char* name;
    float from, to;
  };
  static const Span spans[] = {{"from the corner", 0, 10},   {"stops short", 1, 10},
                               {"crosses the corner", -2, 10}, {"runs toward the corner", 10, 0},
                               {"runs toward it, short", 10, 1}, {"runs toward it, across", 10, -2},
                               {"begins past the touching point", 5, 10}};
  for (const Row& row : rows)
    for (const Span& span : spans) {
      SCOPED_TRACE(std::string(row.name) + ", F " + span.name);
      const float a = row.degrees * 0.017453292f;
      const FPoint dir{std::cos(a), std::sin(a)};
      const FPoint fEnd{10 * dir.x, 10 * dir.y};
      const CGeoRef lineE = Line(0, 0, 10, 0);
      const CGeoRef lineF = Line(span.from * dir.x, span.from * dir.y, span.to * dir.x, span.to * dir.y);
      CGeoRef foot, tangent;
      const CGeoRef fillet = e.MakeFilletArc(0, lineE, lineF, Pt(3, 0), &foot, &tangent);
      ASSERT_EQ(fillet.GetKind(), kGeomArc);
      const ArcRecord arc = ArcOf(fillet);
      const FPoint c{arc.cx, arc.cy};
      ExpectNear(e.PointOf(foot), 3, 0);
      ExpectNear(e.PointOf(tangent), 3 * dir.x, 3 * dir.y, 1e-3f);
      // Tangent: the centre lies one radius from both lines, the touching points on
      // the circle.
      EXPECT_NEAR(FromLine(c, {0, 0}, {10, 0}), arc.radius, 1e-3);
      EXPECT_NEAR(FromLine(c, {0, 0}, fEnd), arc.radius, 1e-3);
      EXPECT_NEAR(arc.radius, 3 * std::tan(a / 2), 1e-3);
      auto [s, t] = Ends(fillet);
      EXPECT_NEAR(std::hypot(s.x - 3, s.y), 0, 1e-3);
      EXPECT_NEAR(std::hypot(t.x - 3 * dir.x, t.y - 3 * dir.y), 0, 1e-3);
      // The arc is the short one facing the corner: its middle lies on the line from
      // the centre to X, one radius from the centre.
      FPoint middle;
      CalcArcMidPoint(arc, &middle);
      EXPECT_NEAR(std::hypot(middle.x, middle.y), std::hypot(c.x, c.y) - arc.radius, 1e-3);

      // As a curve: four points on the same circle, the ends at the touching points.
      const CGeoRef curve = e.MakeFilletArc(1, lineE, lineF, Pt(3, 0), &foot, &tangent);
      ASSERT_EQ(curve.GetKind(), kGeomSmoothCurve);
      const std::vector<FPoint> pts = Points(curve, 4);
      for (const FPoint& p : pts) EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), arc.radius, 1e-3);
      EXPECT_NEAR(std::hypot(pts[0].x - 3, pts[0].y) * std::hypot(pts[3].x - 3, pts[3].y), 0, 1e-3)
          << "one end of the curve at the foot on E";
    }
  // Parallel elements have no corner to round.
  CGeoRef foot, tangent;
  EXPECT_TRUE(e.MakeFilletArc(0, Line(0, 0, 10, 0), Line(0, 1, 10, 1), Pt(3, 0), &foot, &tangent).IsEmpty());
}

TEST_F(OffsetTest, TrimKeepsThePartAwayFromTheReference) {
  struct Row {
    const char* name;
    FPoint g;
    FPoint start, end;
  };
  static const Row rows[] = {
      {"G near the end", {9, 0}, {0, 0}, {4, 0}},
      {"G near the start", {1, 0}, {4, 0}, {10, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef got = e.TrimAtIntersection(Line(0, 0, 10, 0), Line(4, -5, 4, 5), Pt(row.g.x, row.g.y));
    auto [s, t] = Ends(got);
    ExpectNear(s, row.start.x, row.start.y);
    ExpectNear(t, row.end.x, row.end.y);
  }
  // No crossing: a copy of E.
  const CGeoRef line = Line(0, 0, 10, 0);
  const CGeoRef copy = e.TrimAtIntersection(line, Line(0, 1, 10, 1), Pt(1, 0));
  EXPECT_NE(copy.GetPoolIndex(), line.GetPoolIndex());
  EXPECT_TRUE(e.IsSameGeometry(copy, line));
}

}  // namespace
