// The dart constructions on one piece: chain ends, the dart built in place (refusal
// at the width's limit, truing, curved legs, order, mark point, notches, legs
// removed with a fold line, closing again about its apex and under the dart move)
// and the tuck fold of darts and pleats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "control/ToolGeometry.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

float Dist(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DartsTest : public PatternFixture {
 protected:
  CGeoRef Tag(int32_t number, FPoint at) {
    return g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(number), nullptr);
  }
  static CGeoRef Pt(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
  static FPoint P(const CGeoRef& r) { return g_geometry.PointOf(r); }
  int32_t IdOf(const CGeoRef& r, uint16_t k) {
    CPatternData* owner = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(r, k, k), &owner, &id);
    return id;
  }
  // The element's two ends as it runs (a trimmed curve's along its course).
  std::vector<FPoint> Ends(int32_t id) {
    CShape shape;
    if (id == 0 || C().GetElement(id, shape) == 0 || shape.GetType() <= 0) return {};
    const std::vector<FPoint> v = ComponentVertices(g_geometry, g_geometry.MakeElementFromShape(shape));
    if (v.size() < 2) return {};
    return {v.front(), v.back()};
  }
  int Count(int16_t type) {
    int n = 0;
    for (int32_t k = 1; k <= data.GetMaxElementNumber(); ++k) {
      CShape shape;
      if (C().GetElement(Id(k), shape) != 0 && shape.GetType() == type) ++n;
    }
    return n;
  }
  bool Exists(int32_t id) {
    CShape shape;
    return C().GetElement(id, shape) != 0 && shape.GetType() > 0;
  }
  // The edge (0, 0)-(20, 0) as element 1 and a centre line from the apex to (8, 0) as
  // element 2; the dart built with the options and width.
  CGeoRef Dart(const DartOptions& o, float w, FPoint apex = {8, 5}, const float markPair[2] = nullptr) {
    Line(1, 0, 0, 20, 0);
    Line(2, apex.x, apex.y, 8, 0);
    t = Tag(1, {8, 0});
    cl = Tag(2, apex);
    const float none[2] = {0, 1};
    return tool.BuildDartInPlace(C(), o, &t, &cl, &w, markPair != nullptr ? markPair : none, {8, 0});
  }

  CPatternTool tool;
  CGeoRef t, cl;
};

// The centre line's typed length counts in the display unit, a formula's numbers too:
// "3*2" in millimetres is 0.6 cm, not 6.
TEST_F(DartsTest, CentreLineLengthCountsInTheDisplayUnit) {
  const int16_t unit = g_unitSetting.GetUnit();
  const struct {
    int16_t unit;
    const char* text;
    float cm;
  } rows[] = {
      {kUnitMM, "12", 1.2f}, {kUnitMM, "3*2", 0.6f}, {kUnitMM, "30/4", 0.75f},
      {kUnitMM, "2*(3+4)", 1.4f}, {kUnitCM, "3*2", 6}, {kUnitInch, "10/4", 6.35f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.text) + " unit " + std::to_string(r.unit));
    g_unitSetting.SetUnit(r.unit);
    const CGeoRef picks[2] = {Pt({0, 0}), Pt({10, 0})};
    CGeoRef lines;
    const int16_t result =
        CPatternTool::MakeDartLines(C(), false, g_geometry.MakeCompositeFromArray(picks, 2), r.text, &lines);
    g_unitSetting.SetUnit(unit);
    ASSERT_EQ(result, 0);
    const std::vector<FPoint> v = ComponentVertices(g_geometry, g_geometry.GetComponents(lines, 1, 1));
    ASSERT_GE(v.size(), 2u);
    EXPECT_NEAR(Dist(v.front(), v.back()), r.cm, kTol);
  }
}

TEST_F(DartsTest, ChainEndsWalkFromTheEndNearTheReference) {
  struct Row {
    const char* what;
    std::vector<std::vector<float>> lines;
    FPoint ref;
    FPoint nearEnd, farEnd;
  } rows[] = {
      {"one line, reference at its start", {{0, 0, 10, 0}}, {1, 0}, {0, 0}, {10, 0}},
      {"one line, reference at its end", {{0, 0, 10, 0}}, {9, 0}, {10, 0}, {0, 0}},
      {"two in order", {{0, 0, 10, 0}, {10, 0, 10, 5}}, {1, 0}, {0, 0}, {10, 5}},
      {"the second stored against the walk", {{0, 0, 10, 0}, {10, 5, 10, 0}}, {1, 0}, {0, 0}, {10, 5}},
      // The first component's end near the reference is the joint: the chain starts
      // at its other end.
      {"the first runs away from the second", {{0, 0, 10, 0}, {0, 0, 0, 5}}, {1, 0}, {10, 0}, {0, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<CGeoRef> parts;
    for (const auto& l : row.lines) parts.push_back(g_geometry.MakeLineXY(&l[0], &l[1], &l[2], &l[3]));
    const CGeoRef chain = g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size()));
    CGeoRef nearEnd, farEnd;
    ASSERT_EQ(CPatternToolBase::GetChainEnds(chain, Pt(row.ref), &nearEnd, &farEnd), 0);
    EXPECT_NEAR(P(nearEnd).x, row.nearEnd.x, kTol);
    EXPECT_NEAR(P(nearEnd).y, row.nearEnd.y, kTol);
    EXPECT_NEAR(P(farEnd).x, row.farEnd.x, kTol);
    EXPECT_NEAR(P(farEnd).y, row.farEnd.y, kTol);
  }
  const CGeoRef untouched = Pt({3, 3});
  CGeoRef nearEnd = untouched, farEnd = untouched;
  EXPECT_EQ(CPatternToolBase::GetChainEnds(CGeoRef{}, Pt({0, 0}), &nearEnd, &farEnd), 1);
  EXPECT_TRUE(nearEnd.IsEqual(untouched));
  EXPECT_TRUE(farEnd.IsEqual(untouched));
}

// The part before the dart point is 8 long: a width of 16 leaves it an empty part,
// a hair more refuses the dart and leaves the pattern, T and C as they were.
TEST_F(DartsTest, WidthUpToTwiceTheShorterPartIsAccepted) {
  struct Row {
    const char* what;
    float w;
    bool built;
  } rows[] = {{"width 2", 2, true}, {"exactly twice the shorter part", 16, true}, {"beyond it", 16.02f, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    DartOptions o;
    Dart(o, row.w);
    EXPECT_EQ(IdOf(cl, 1) != Id(2), row.built);
    EXPECT_EQ(Exists(Id(1)), !row.built) << "the opened edge";
    EXPECT_EQ(Exists(Id(2)), !row.built) << "the centre line";
    if (row.built) {
      const std::vector<FPoint> b = Ends(IdOf(t, 2));
      ASSERT_EQ(b.size(), 2u);
      EXPECT_NEAR(Dist(b[0], b[1]), 12 - row.w / 2, kTol);
    }
  }
}

// An apex off the centre: legs of 5.10 and 5.83. Truing lengthens the shorter along
// itself and blends the outline part at its foot onto the new foot; without truing
// the legs stay as drawn.
TEST_F(DartsTest, TruingLengthensTheShorterLeg) {
  for (int16_t truing : {1, 2}) {
    SCOPED_TRACE(truing);
    data.ClearContents();
    DartOptions o;
    o.truing = truing;
    Dart(o, 2, {6, 5});
    const std::vector<FPoint> l1 = Ends(IdOf(cl, 1)), l2 = Ends(IdOf(cl, 2));
    ASSERT_EQ(l1.size(), 2u);
    ASSERT_EQ(l2.size(), 2u);
    const float len1 = Dist(l1[0], l1[1]), len2 = Dist(l2[0], l2[1]);
    EXPECT_NEAR(len2, std::hypot(3.0f, 5.0f), kTol);
    if (truing == 1) {
      EXPECT_NEAR(len1, std::hypot(1.0f, 5.0f), kTol);
      continue;
    }
    EXPECT_NEAR(len1, len2, kTol);
    // The new foot lies on the first leg's line beyond (7, 0), and the outline part
    // before the dart now ends there.
    const FPoint foot = l1[1];
    EXPECT_NEAR((foot.x - 6) * 5 + (foot.y - 5) * 1, 0, kTol) << "off the leg's line";
    const std::vector<FPoint> a2 = Ends(IdOf(t, 1));
    ASSERT_EQ(a2.size(), 2u);
    EXPECT_LT(std::min(Dist(a2[0], foot), Dist(a2[1], foot)), kTol);
  }
}

// Curved legs leave the engine's commit mode as it was (the construction switches it
// on while it inserts them); each leg still joins its foot to the apex.
TEST_F(DartsTest, CurvedLegsLeaveTheCommitModeAsItWas) {
  for (int16_t type : {2, 3}) {
    SCOPED_TRACE(type);
    data.ClearContents();
    const int16_t before = g_geometry.GetCommitMode();
    DartOptions o;
    o.type = type;
    Dart(o, 2);
    EXPECT_EQ(g_geometry.GetCommitMode(), before);
    for (uint16_t k : {1, 2}) {
      CShape shape;
      ASSERT_NE(C().GetElement(IdOf(cl, k), shape), 0);
      EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
      const std::vector<FPoint> e = Ends(IdOf(cl, k));
      ASSERT_EQ(e.size(), 2u);
      // Equal legs: the seam across the dart is made smooth first, which moves the
      // feet a little along the legs.
      const FPoint foot{k == 1 ? 7.0f : 9.0f, 0};
      const FPoint a = type == 2 ? foot : FPoint{8, 5}, b = type == 2 ? FPoint{8, 5} : foot;
      EXPECT_LT(Dist(e[0], a), type == 2 ? 0.1f : kTol);
      EXPECT_LT(Dist(e[1], b), type == 3 ? 0.1f : kTol);
      // Each leg still ends on its outline part.
      const std::vector<FPoint> part = Ends(IdOf(t, k));
      ASSERT_EQ(part.size(), 2u);
      const FPoint legFoot = type == 2 ? e[0] : e[1];
      EXPECT_LT(std::min(Dist(part[0], legFoot), Dist(part[1], legFoot)), kTol);
    }
  }
}

// Order 3 gives T as (B2, A2) and C as (leg 2, leg 1); the notches still point from
// each part's own foot to the apex; the mark point lies on the centre beyond the
// mouth when its distance is longer than the dart.
TEST_F(DartsTest, OrderMarkPointAndNotches) {
  DartOptions o;
  o.order = 3;
  o.mark = 2;
  o.notches = 2;
  const float markPair[2] = {7, 1.5f};
  Dart(o, 2, {8, 5}, markPair);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(t), 2);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(cl), 3);
  const std::vector<FPoint> first = Ends(IdOf(t, 1));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NEAR(std::min(first[0].x, first[1].x), 9, kTol) << "T starts with the end side's part";
  EXPECT_NEAR(Ends(IdOf(cl, 1))[1].x, 9, kTol) << "C starts with the end side's leg";
  const FPoint mark = P(g_geometry.GetComponents(cl, 3, 3));
  EXPECT_NEAR(mark.x, 8, kTol);
  EXPECT_NEAR(mark.y, -2, kTol);
  int marks = 0, notches = 0;
  for (int32_t k = 1; k <= data.GetMaxElementNumber(); ++k) {
    CShape shape;
    if (C().GetElement(Id(k), shape) == 0) continue;
    if (shape.GetType() == kGeomPoint) {
      ++marks;
      EXPECT_EQ(shape.m_markKind, 99);
      EXPECT_FLOAT_EQ(shape.m_markSize, 1.5f);
    }
    MarkShape notch;
    if (!notch.Read(shape)) continue;
    ++notches;
    const FPoint v{RecF32(notch.Bytes(), Mark37Rec::kV1), RecF32(notch.Bytes(), Mark37Rec::kV1 + 4)};
    const FPoint at = notch.Anchor();
    EXPECT_NEAR(at.y, 0, kTol);
    EXPECT_NEAR(v.x, 8 - at.x, kTol) << "the notch points from its foot to the apex";
    EXPECT_NEAR(v.y, 5, kTol);
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(notches, 2);
}

// Legs removed after a fold line whose truing replaced the outline parts: the legs
// and the fold's centre line go, every outline element the fold made stays.
TEST_F(DartsTest, RemovedLegsTakeTheFoldsCentreLineNotAnOutlinePart) {
  DartOptions o;
  o.order = 2;
  o.keep = 1;
  const CGeoRef fold = Dart(o, 2, {6, 5});
  const uint16_t n = CGeometryEngine::GetComponentCount(fold);
  // Truing (two parts per side), the folded outline (two) and the centre line.
  ASSERT_EQ(n, 7);
  for (uint16_t k = 1; k < n; ++k) EXPECT_TRUE(Exists(IdOf(fold, k))) << "made by the fold, component " << k;
  EXPECT_FALSE(Exists(IdOf(fold, n))) << "the fold's centre line";
  EXPECT_FALSE(Exists(IdOf(cl, 1)));
  EXPECT_FALSE(Exists(IdOf(cl, 2)));
}

// Pleats: n marks for a stitched length of n intervals, exactly one when the interval
// is below 0.01, none and full legs below a stitched length of 0.01; darts none.
TEST_F(DartsTest, TuckMarksFollowTheStitchedLength) {
  struct Row {
    const char* what;
    int16_t kind;
    float stitched, interval;
    int marks;
    bool shortened;
  } rows[] = {
      {"pleat, four intervals", 4, 4, 1, 4, true},
      {"pleat, no interval", 4, 4, 0.005f, 1, true},
      {"pleat, nothing stitched", 4, 0.005f, 1, 0, false},
      {"dart", 2, 4, 1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    Line(1, 0, 0, 8, 0);
    Line(2, 8, 0, 9, 6);
    Line(3, 10, 0, 9, 6);
    Line(4, 10, 0, 20, 0);
    const int lines = Count(kGeomLine);
    const CGeoRef made = tool.BuildTuckFold(C(), row.kind, Tag(2, {8, 0}), Tag(1, {8, 0}), Tag(3, {10, 0}),
                                            Tag(4, {10, 0}), row.stitched, row.interval);
    // The folded outline's two parts, the marks, two shortened legs instead of the
    // two drawn, and the centre line (not when nothing is stitched).
    const int expected = lines + 2 + row.marks + (row.stitched >= 0.01f ? 1 : 0);
    EXPECT_EQ(Count(kGeomLine) + Count(kGeomSmoothCurve), expected);
    EXPECT_EQ(Exists(Id(2)), !row.shortened) << "the drawn leg";
    EXPECT_GT(CGeometryEngine::GetComponentCount(made), 0);
  }
}

// Spreading on the edge (0, 0)-(20, 0) between two uprights, a dart 2 wide at 8: the
// parts get their lengths 8 and 12 back. Two-way both uprights' feet follow; one-way
// the end on the fixed side's point stays (the far end when the point is as near to
// both), and the dart, its parts and the other upright move with the rest. Trued, the
// equal legs give the parts the smooth seam's curved pieces, which are stretched as
// well (a piece of a curve keeps its course as trim distances along the curve, which
// a stretch of its points alone left where they were).
TEST_F(DartsTest, SpreadingGivesThePartsTheirLengthsBack) {
  struct Row {
    const char* what;
    int16_t spreading, direction;
    FPoint fixed;
    float left, right;  // the feet of the uprights afterwards (x, on y = 0)
    float apex;
    float tol = kTol;   // a smoothed part's chord is a little shorter than its course
  } rows[] = {
      {"two-way, level", 2, 1, {0, 0}, -1, 21, 8},
      {"two-way, along the edge", 2, 3, {0, 0}, -1, 21, 8},
      {"one-way, fixed at the start", 1, 1, {-5, 5}, 0, 22, 9},
      {"one-way, equally near: the far end stays", 1, 1, {10, 3}, -2, 20, 7},
      {"one-way, trued: the equal legs' seam made smooth", 1, 1, {-5, 5}, 0, 22, 9, 0.02f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    Line(1, 0, 0, 20, 0);
    Line(2, 8, 5, 8, 0);
    Line(3, 0, 10, 0, 0);
    Line(4, 20, 0, 20, 10);
    t = Tag(1, {8, 0});
    cl = Tag(2, {8, 5});
    DartOptions o;
    o.spreading = row.spreading;
    o.direction = row.direction;
    if (std::strstr(row.what, "trued") != nullptr) o.truing = 2;
    float w = 2;
    const float none[2] = {0, 1};
    EXPECT_EQ(tool.BuildSpreadDart(C(), o, &t, &cl, row.fixed, &w, none, {8, 0}), 0);
    for (uint16_t k : {1, 2}) {
      const std::vector<FPoint> part = Ends(IdOf(t, k));
      ASSERT_EQ(part.size(), 2u);
      EXPECT_NEAR(Dist(part[0], part[1]), k == 1 ? 8 : 12, row.tol) << "part " << k;
    }
    EXPECT_NEAR(Ends(Id(3))[1].x, row.left, row.tol);
    EXPECT_NEAR(Ends(Id(3))[0].y, 10, kTol) << "the upright's top stays";
    EXPECT_NEAR(Ends(Id(4))[0].x, row.right, row.tol);
    EXPECT_NEAR(Ends(IdOf(cl, 1))[0].x, row.apex, row.tol) << "the apex";
  }
}

// Straight legs trued that are as long as each other: the seam across the dart is
// made smooth: each side becomes a curve, the legs end on it, still equally long, and
// the seam's far ends stay.
TEST_F(DartsTest, EqualLegsGetASmoothSeam) {
  Line(1, 0, 0, 20, 0);
  Line(2, 8, 5, 8, 0);
  t = Tag(1, {8, 0});
  cl = Tag(2, {8, 5});
  DartOptions o;
  o.truing = 2;
  float w = 2;
  const float none[2] = {0, 1};
  tool.BuildDartInPlace(C(), o, &t, &cl, &w, none, {8, 0});
  ASSERT_EQ(CGeometryEngine::GetComponentCount(t), 2);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(cl), 2);
  float legLength[2] = {};
  for (uint16_t k : {1, 2}) {
    CShape shape;
    ASSERT_NE(C().GetElement(IdOf(t, k), shape), 0);
    EXPECT_EQ(shape.GetType(), kGeomSmoothCurve) << "seam part " << k;
    const std::vector<FPoint> leg = Ends(IdOf(cl, k)), part = Ends(IdOf(t, k));
    ASSERT_EQ(leg.size(), 2u);
    ASSERT_EQ(part.size(), 2u);
    legLength[k - 1] = Dist(leg[0], leg[1]);
    EXPECT_LT(std::min(Dist(part[0], leg[1]), Dist(part[1], leg[1])), kTol) << "leg " << k << " ends on its part";
    const FPoint far = k == 1 ? FPoint{0, 0} : FPoint{20, 0};
    EXPECT_LT(std::min(Dist(part[0], far), Dist(part[1], far)), kTol) << "the seam's far end stays";
  }
  EXPECT_NEAR(legLength[0], legLength[1], 0.01f);
}

// A curved centre line lends the legs its shape: each leg becomes a curve from the
// apex to its foot, bowing to the side the centre line bows to.
TEST_F(DartsTest, CurvedCentreLineBendsTheLegs) {
  Line(1, 0, 0, 20, 0);
  Points(2, kGeomSmoothCurve, {{8, 5}, {8.6f, 2.5f}, {8, 0}});
  t = Tag(1, {8, 0});
  cl = Tag(2, {8, 5});
  DartOptions o;
  float w = 2;
  const float none[2] = {0, 1};
  tool.BuildDartInPlace(C(), o, &t, &cl, &w, none, {8, 0});
  ASSERT_EQ(CGeometryEngine::GetComponentCount(cl), 2);
  for (uint16_t k : {1, 2}) {
    SCOPED_TRACE(k);
    CShape shape;
    ASSERT_NE(C().GetElement(IdOf(cl, k), shape), 0);
    EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
    const std::vector<FPoint> e = Ends(IdOf(cl, k));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_LT(Dist(e[0], {8, 5}), kTol);
    EXPECT_LT(Dist(e[1], {k == 1 ? 7.0f : 9.0f, 0}), kTol);
    // Its middle control point lies on the same side of its chord as the centre line's.
    const std::vector<float> p = PointsOf(IdOf(cl, k));
    ASSERT_GE(p.size(), 6u);
    const FPoint mid{p[2], p[3]};
    const float cross = (e[1].x - e[0].x) * (mid.y - e[0].y) - (e[1].y - e[0].y) * (mid.x - e[0].x);
    EXPECT_GT(cross, 0.1f) << "a straight leg";
  }
}

}  // namespace

namespace {

// Property: a dart of width w built in place with truing, on random straight and
// curved edges at random points and apexes, closes again when the side of its second
// leg is turned about the apex until that leg lies on the first: the second foot lands
// on the first within 0.01, and the outline part at each foot ends there, so the
// closed outline runs on without a gap.
TEST_F(DartsTest, ADartBuiltInPlaceClosesAgainAboutItsApex) {
  std::mt19937 random(52);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 60; ++round) {
    const bool curved = round % 2 == 1;
    const float bulge = curved ? -3 + 6 * unit(random) : 0;
    const float at = 6 + 8 * unit(random);
    const FPoint apex{at - 2 + 4 * unit(random), 4 + 6 * unit(random)};
    const float w = 0.5f + 2.5f * unit(random);
    SCOPED_TRACE(::testing::Message() << "round " << round << (curved ? " curved" : " straight") << " bulge " << bulge
                                      << " at " << at << " apex " << apex.x << "," << apex.y << " w " << w);
    data.ClearContents();
    if (curved) {
      Points(1, kGeomSmoothCurve, {{0, 0}, {10, bulge}, {20, 0}});
    } else {
      Line(1, 0, 0, 20, 0);
    }
    CShape edgeShape;
    ASSERT_NE(C().GetElement(Id(1), edgeShape), 0);
    const CGeoRef edge = g_geometry.MakeElementFromShape(edgeShape);
    // The centre line from the apex down through the edge, ended where it crosses.
    FPoint x{};
    ASSERT_TRUE(dart::Crossing(edge, dart::Line(apex, {at, -10}), {at, 0}, &x));
    Line(2, apex.x, apex.y, x.x, x.y);
    t = Tag(1, x);
    cl = Tag(2, apex);
    DartOptions o;
    o.truing = 2;
    const float none[2] = {0, 1};
    tool.BuildDartInPlace(C(), o, &t, &cl, &w, none, x);
    ASSERT_NE(IdOf(cl, 1), Id(2)) << "no dart built";
    const std::vector<FPoint> a = Ends(IdOf(cl, 1)), b = Ends(IdOf(cl, 2));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    const FPoint footA = Dist(a[0], apex) < Dist(a[1], apex) ? a[1] : a[0];
    const FPoint footB = Dist(b[0], apex) < Dist(b[1], apex) ? b[1] : b[0];
    // Turned about the apex by the angle between the legs.
    const float turn = std::atan2(footA.y - apex.y, footA.x - apex.x) - std::atan2(footB.y - apex.y, footB.x - apex.x);
    const auto closed = [&](FPoint p) {
      const float dx = p.x - apex.x, dy = p.y - apex.y;
      return FPoint{apex.x + dx * std::cos(turn) - dy * std::sin(turn), apex.y + dx * std::sin(turn) + dy * std::cos(turn)};
    };
    EXPECT_LT(Dist(closed(footB), footA), 0.01f);
    // Each foot is an end of an outline part; the part at the second foot, turned with
    // it, meets the part at the first.
    int atA = 0, atB = 0;
    for (uint16_t k : {1, 2}) {
      const std::vector<FPoint> part = Ends(IdOf(t, k));
      ASSERT_EQ(part.size(), 2u);
      if (std::min(Dist(part[0], footA), Dist(part[1], footA)) < 0.01f) ++atA;
      if (std::min(Dist(closed(part[0]), footA), Dist(closed(part[1]), footA)) < 0.01f &&
          std::min(Dist(part[0], footB), Dist(part[1], footB)) < 0.01f)
        ++atB;
    }
    EXPECT_EQ(atA, 1);
    EXPECT_EQ(atB, 1);
  }
}

}  // namespace

namespace {

// Property: a dart of width w built in place with truing at a random point of a random
// straight or curved top edge of a panel, with a random apex, and then moved whole by
// the ratio dart move (the dart at ratio 0, a slash line from the side seam to the
// apex at ratio 1) leaves an outline without a gap: the dart closes, and every end of
// every element left meets another within 0.01, but for the ends at the slash line's
// opening, which meet within the move's own span tolerance of 0.05.
TEST_F(DartsTest, ADartBuiltInPlaceAndMovedWholeLeavesTheOutlineClosed) {
  std::mt19937 random(5211);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto text = [](const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); };
  for (int round = 0; round < 30; ++round) {
    const bool curved = round % 2 == 1;
    const float bulge = curved ? -2 + 4 * unit(random) : 0;
    const float at = 6 + 4 * unit(random);
    const FPoint apex{at - 1 + 2 * unit(random), 11 + 3 * unit(random)};
    const float w = 0.5f + 2.0f * unit(random);
    const float slashAt = 6 + 4 * unit(random);
    SCOPED_TRACE(::testing::Message() << "round " << round << (curved ? " curved" : " straight") << " bulge " << bulge
                                      << " at " << at << " apex " << apex.x << "," << apex.y << " w " << w
                                      << " slash at " << slashAt);
    data.ClearContents();
    Line(1, 0, 0, 20, 0);
    Line(2, 20, 0, 20, 20);
    if (curved) {
      Points(3, kGeomSmoothCurve, {{20, 20}, {10, 20 + bulge}, {0, 20}});
    } else {
      Line(3, 20, 20, 0, 20);
    }
    Line(4, 0, 20, 0, 0);
    CShape edgeShape;
    ASSERT_NE(C().GetElement(Id(3), edgeShape), 0);
    FPoint x{};
    ASSERT_TRUE(dart::Crossing(g_geometry.MakeElementFromShape(edgeShape), dart::Line(apex, {at, 30}), {at, 20}, &x));
    Line(5, apex.x, apex.y, x.x, x.y);
    t = Tag(3, x);
    cl = Tag(5, apex);
    DartOptions trued;
    trued.truing = 2;
    tool.BuildDartInPlace(C(), trued, &t, &cl, &w, nullptr, x);
    ASSERT_NE(IdOf(cl, 1), Id(5)) << "no dart built";
    // The first leg is the one away from the slash line.
    int32_t legA = IdOf(cl, 1), legB = IdOf(cl, 2);
    const auto footX = [&](int32_t leg) {
      const std::vector<FPoint> e = Ends(leg);
      return Dist(e[0], apex) < Dist(e[1], apex) ? e[1].x : e[0].x;
    };
    if (footX(legA) > footX(legB)) std::swap(legA, legB);
    const int32_t slash = data.GetMaxElementNumber() + 1;
    Line(slash, 20, slashAt, apex.x, apex.y);

    CGeoRef none[20];
    ASSERT_EQ(tool.AddDartMovePick(C(), 1, none), 0);
    CGeoRef dartPick[20];
    dartPick[1] = Tags({GetElementIdNumber(legA), GetElementIdNumber(legB)});
    dartPick[2] = text("0");
    ASSERT_EQ(tool.AddDartMovePick(C(), 2, dartPick), 0);
    CGeoRef slashPick[20];
    slashPick[4] = Tags({slash});
    slashPick[5] = text("1");
    ASSERT_EQ(tool.AddDartMovePick(C(), 3, slashPick), 0);
    std::vector<int32_t> outline;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
      if (!Ends(Id(n)).empty()) outline.push_back(n);
    ASSERT_EQ(tool.MoveDartByRatio(C(), Tags(outline)), 0) << "the move did not converge";

    std::vector<FPoint> ends;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
      for (const FPoint& e : Ends(Id(n))) ends.push_back(e);
    ASSERT_GE(ends.size(), 12u);
    // The opening: the slash line's two ends as they lay, its inner one the apex.
    const FPoint opening[2] = {{20, slashAt}, apex};
    for (size_t k = 0; k < ends.size(); ++k) {
      float nearest = 1e9f;
      for (size_t j = 0; j < ends.size(); ++j)
        if (j != k) nearest = std::min(nearest, Dist(ends[k], ends[j]));
      const bool atOpening = Dist(ends[k], opening[0]) < 1 || Dist(ends[k], opening[1]) < 1;
      EXPECT_LT(nearest, atOpening ? 0.05f : 0.01f) << "a gap at " << ends[k].x << "," << ends[k].y;
    }
    EXPECT_FALSE(Exists(legA)) << "the closed dart's first leg stays";
  }
}

}  // namespace
