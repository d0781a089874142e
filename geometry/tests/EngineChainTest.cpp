// Splitting at points and crossings, elements lying on each other, junction choice
// and chaining components into outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/EngineExpansion.h"
#include "pattern/PatternHandle.h"
#include "testkit/EngineTestKit.h"
#include "testkit/TwoSizePattern.h"

namespace {

class ChainTest : public EngineTest {
 protected:
  // The square with corners (x0, y0) and (x0 + side, y0 + side), as four lines.
  std::vector<CGeoRef> Square(float x0, float y0, float side) {
    return {Line(x0, y0, x0 + side, y0), Line(x0 + side, y0, x0 + side, y0 + side),
            Line(x0 + side, y0 + side, x0, y0 + side), Line(x0, y0 + side, x0, y0)};
  }
  float Total(const CGeoRef& r) {
    float total = 0;
    e.GetTotalLength(r, &total);
    return total;
  }
  // The corners of a chained outline, walked by the senses.
  std::vector<FPoint> Walk(const CGeoRef& outline, const int32_t* senses, const std::vector<int>& signs) {
    std::vector<FPoint> out;
    for (int i = 1; i <= outline.count; ++i) {
      auto [s, t] = Ends(At(outline, i));
      const bool back = senses != nullptr ? senses[i - 1] < 0 : signs[static_cast<size_t>(i - 1)] < 0;
      out.push_back(back ? t : s);
    }
    return out;
  }
};

TEST_F(ChainTest, SplitAtPointOrdersTheParts) {
  struct Row {
    const char* name;
    FPoint at;
    int16_t flag;
    FPoint ref;
    FPoint firstStart, firstEnd, secondStart, secondEnd;
  };
  static const Row rows[] = {
      {"flag 0: start part first", {4, 0}, 0, {10, 1}, {0, 0}, {4, 0}, {4, 0}, {10, 0}},
      {"flag 1, R near the end: end part first", {4, 0}, 1, {10, 1}, {4, 0}, {10, 0}, {0, 0}, {4, 0}},
      {"flag 1, R near the start", {4, 0}, 1, {0, 1}, {0, 0}, {4, 0}, {4, 0}, {10, 0}},
      {"a point beside the line is taken at its foot", {4, 3}, 0, {0, 0}, {0, 0}, {4, 0}, {4, 0}, {10, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef parts = e.SplitAtPoint(Line(0, 0, 10, 0), Pt(row.at.x, row.at.y), Pt(row.ref.x, row.ref.y), row.flag);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(parts), 2);
    auto [a, b] = Ends(At(parts, 1));
    auto [c, d] = Ends(At(parts, 2));
    ExpectNear(a, row.firstStart.x, row.firstStart.y);
    ExpectNear(b, row.firstEnd.x, row.firstEnd.y);
    ExpectNear(c, row.secondStart.x, row.secondStart.y);
    ExpectNear(d, row.secondEnd.x, row.secondEnd.y);
  }
  // An arc cut at its own start point is handed back itself.
  const float rec[5] = {0, 0, 5, 0, 90};
  const CGeoRef arc = e.MakeSimpleElement(kGeomArc, rec);
  EXPECT_TRUE(e.SplitAtPoint(arc, Pt(5, 0), CGeoRef{}, 0).IsEqual(arc));
  // Cut in the middle, its two parts share the cut point and keep the radius.
  const CGeoRef halves = e.SplitAtPoint(arc, Pt(3.5355339f, 3.5355339f), CGeoRef{}, 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(halves), 2);
  EXPECT_NEAR(e.GetLength(At(halves, 1)) + e.GetLength(At(halves, 2)), e.GetLength(arc), 1e-3);
  EXPECT_NEAR(e.GetLength(At(halves, 1)), e.GetLength(At(halves, 2)), 1e-3);

  // A clockwise arc (drawn from (0, 5) to (5, 0)) cut in the middle gives its two
  // halves.
  const CGeoRef cw = e.MakeArcThroughPoints(Pt(0, 5), Pt(3.5355339f, 3.5355339f), Pt(5, 0));
  ASSERT_EQ(e.GetArcDirection(cw), -1);
  const CGeoRef cwHalves = e.SplitAtPoint(cw, Pt(3.5355339f, 3.5355339f), CGeoRef{}, 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(cwHalves), 2);
  const float quarter = 5 * 3.14159265f / 2;
  EXPECT_NEAR(e.GetLength(At(cwHalves, 1)), quarter / 2, 1e-3);
  EXPECT_NEAR(e.GetLength(At(cwHalves, 2)), quarter / 2, 1e-3);
  // The copy that is cut runs counter-clockwise: the first part starts at (5, 0).
  ExpectNear(Ends(At(cwHalves, 1)).first, 5, 0, 1e-3f);
}

// A short arc of a large circle bulges by less than floats resolve. Its parts, rebuilt
// from their stored points, once lay elsewhere on the plane, or became the whole
// circle or no arc at all.
TEST_F(ChainTest, ShortArcsOfLargeCirclesSplitIntoTheirTwoParts) {
  struct Row {
    const char* name;
    double radius, from, to;  // degrees
    double cut;               // where between from and to
  };
  static const Row rows[] = {
      {"radius 163, 0.35 degrees, cut at 0.3", 163, 1.05, 1.41, 0.3},
      {"radius 652, 0.09 degrees, cut at 0.3", 652, 0.26, 0.35, 0.3},
      {"radius 652, 0.09 degrees, cut at 0.5", 652, 0.26, 0.35, 0.5},
      {"radius 652 near 180 degrees, cut at 0.3", 652, 179.91, 180.0, 0.3},
      {"radius 652 near 360 degrees, cut at 0.7", 652, 359.91, 359.99, 0.7},
  };
  constexpr double kRad = 3.14159265358979 / 180;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float rec[5] = {0, 0, static_cast<float>(row.radius), static_cast<float>(row.from), static_cast<float>(row.to)};
    const CGeoRef arc = e.MakeSimpleElement(kGeomArc, rec);
    const double at = (row.from + (row.to - row.from) * row.cut) * kRad;
    const FPoint cut{static_cast<float>(row.radius * std::cos(at)), static_cast<float>(row.radius * std::sin(at))};
    const CGeoRef parts = e.SplitAtPoint(arc, Pt(cut.x, cut.y), CGeoRef{}, 0);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(parts), 2);
    const double whole = row.radius * (row.to - row.from) * kRad;
    const double shares[2] = {whole * row.cut, whole * (1 - row.cut)};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i == 0 ? "first part" : "second part");
      // Each part keeps its share of the length: not the whole circle, not nothing.
      EXPECT_NEAR(e.GetLength(At(parts, i + 1)), shares[i], 2e-3);
      // And it lies where it was cut from: its middle is on the circle.
      ExpandedElement x(e, At(parts, i + 1));
      ASSERT_EQ(x.kind, kGeomArc);
      FPoint middle;
      CalcArcMidPoint(x.Arc(), &middle);
      EXPECT_NEAR(std::hypot(middle.x, middle.y), row.radius, 2e-3);
    }
  }
}

TEST_F(ChainTest, CrossingLinesSplitIntoFourKeepingTheirIds) {
  // The two lines as elements of a pattern, reached through tagged points.
  TwoSizePattern t;
  t.data.Place(1, t.a, 1, *LineGeom(0, 0, 10, 0));
  t.data.Place(2, t.a, 1, *LineGeom(5, -5, 5, 5));
  const FPoint p{};
  const int32_t handle = GetPatternHandle(&t.data);
  const CGeoRef a = e.MakeTaggedPoint(1, &p, &p, 0, handle, t.Id(1), nullptr);
  const CGeoRef b = e.MakeTaggedPoint(1, &p, &p, 0, handle, t.Id(2), nullptr);
  CGeoRef out;
  HeapBlock<int32_t> held;
  ASSERT_EQ(e.SplitAtCrossings(Composite({a, b}), &out, held.out()), 4);
  const int32_t* ids = held.get();
  ASSERT_NE(ids, nullptr);
  int fromFirst = 0, fromSecond = 0;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(e.GetLength(At(out, i)), 5, 1e-4);
    auto [s, u] = Ends(At(out, i));
    const bool touchesCentre = std::hypot(s.x - 5, s.y) < 1e-4 || std::hypot(u.x - 5, u.y) < 1e-4;
    EXPECT_TRUE(touchesCentre) << "every part ends at the crossing";
    const bool horizontal = std::fabs(s.y - u.y) < 1e-4;
    EXPECT_EQ(ids[i - 1], horizontal ? t.Id(1) : t.Id(2));
    (horizontal ? fromFirst : fromSecond)++;
  }
  EXPECT_EQ(fromFirst, 2);
  EXPECT_EQ(fromSecond, 2);

  // A line lying on another is dropped; its place keeps a placeholder.
  ASSERT_EQ(e.SplitAtCrossings(Composite({Line(0, 0, 10, 0), Line(2, 0, 3, 0)}), &out, held.out()), 2);
  EXPECT_EQ(At(out, 1).GetKind(), kGeomLine);
  EXPECT_EQ(At(out, 2).GetKind(), kGeomPoint);
  EXPECT_EQ(At(out, 2).GetPoolIndex(), 0);
}

TEST_F(ChainTest, LinesLyingOnLinesAndCurves) {
  struct Row {
    const char* name;
    FPoint a0, a1, b0, b1;
    bool on;
  };
  static const Row rows[] = {
      {"inside", {2, 0}, {3, 0}, {0, 0}, {10, 0}, true},
      {"reaching beyond", {2, 0}, {11, 0}, {0, 0}, {10, 0}, false},
      {"reversed, the whole line", {10, 0}, {0, 0}, {0, 0}, {10, 0}, true},
      {"parallel beside it", {2, 1}, {3, 1}, {0, 0}, {10, 0}, false},
      {"vertical on vertical", {0, 2}, {0, 3}, {0, 0}, {0, 10}, true},
      {"diagonal on diagonal", {1, 1}, {4, 4}, {0, 0}, {5, 5}, true},
      {"crossing at its middle", {5, -1}, {5, 1}, {0, 0}, {10, 0}, false},
  };
  const float tolerance = 0.1f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef a = Line(row.a0.x, row.a0.y, row.a1.x, row.a1.y);
    const CGeoRef b = Line(row.b0.x, row.b0.y, row.b1.x, row.b1.y);
    EXPECT_EQ(e.IsLineOnLine(a, b, nullptr) != 0, row.on);
    EXPECT_EQ(e.IsElementOnElement(a, b, &tolerance) != 0, row.on);
  }
  // A chord of a circle is not on it; a curve's own first span is on it.
  const float circle[5] = {0, 0, 5, 0, 0};
  EXPECT_FALSE(e.IsElementOnElement(Line(5, 0, 0, 5), e.MakeSimpleElement(kGeomArc, circle), &tolerance));
  const float pts[6] = {0, 0, 5, 0, 10, 0};
  const CGeoRef straight = e.MakeCurve(pts, 3);
  EXPECT_TRUE(e.IsElementOnElement(Line(1, 0, 4, 0), straight, &tolerance));
  EXPECT_TRUE(e.IsElementOnElement(straight, Line(-1, 0, 11, 0), &tolerance));
  EXPECT_TRUE(e.IsElementOnElement(straight, straight, &tolerance));
  EXPECT_FALSE(e.IsElementOnElement(straight, Line(0, 1, 10, 1), &tolerance));
}

TEST_F(ChainTest, JunctionChoiceTurnsLeftInModeOneAndRightInModeTwo) {
  // Coming in along (0, 0) -> (5, 0): one branch goes up-left, one straight on, one
  // down-left.
  const CGeoRef in = Line(0, 0, 5, 0);
  const CGeoRef up = Line(5, 0, 3, 5), on = Line(10, 0, 5, 0), down = Line(5, 0, 3, -5);
  const CGeoRef candidates = Composite({in, on, up, down});
  const int32_t ids[4] = {1, 2, 3, 4};
  struct Row {
    int16_t mode;
    int32_t want;
    FPoint far;
  };
  static const Row rows[] = {{1, 3, {3, 5}}, {2, 4, {3, -5}}, {3, 4, {3, -5}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    float jx = 5, jy = 0;
    EXPECT_EQ(e.ChooseNextAtJunction(row.mode, &jx, &jy, At(candidates, 1), 1, candidates, ids), row.want);
    ExpectNear({jx, jy}, row.far.x, row.far.y);
  }
  // A candidate walked from its end gets a negative number.
  float jx = 5, jy = 0;
  EXPECT_EQ(e.ChooseNextAtJunction(2, &jx, &jy, At(candidates, 1), 1, Composite({At(candidates, 1), At(candidates, 2)}), ids),
            -2);
  ExpectNear({jx, jy}, 10, 0);
  // No usable candidate: 0 and the junction stays.
  jx = 5, jy = 0;
  EXPECT_EQ(e.ChooseNextAtJunction(1, &jx, &jy, in, 1, Composite({in}), ids), 0);
  ExpectNear({jx, jy}, 5, 0);
}

TEST_F(ChainTest, FirstStepSenseDoesNotFlipAtTheAngleWrap) {
  // The probe runs along +x, its direction a hair either side of 0 / 2 pi; the
  // component crosses it from below to above. Its end lies counter-clockwise of its
  // start as seen from the probe's start, whichever side of the wrap the directions
  // fall: turns compared without bringing them into (-pi, pi] flip the sense.
  for (float dy : {-0.001f, 0.0f, 0.001f}) {
    SCOPED_TRACE(dy);
    const CGeoRef probe = Line(0, 0, 10, dy);
    for (int16_t mode : {1, 2, 3}) {
      SCOPED_TRACE(mode);
      float jx = 5, jy = -5;
      const int32_t k = e.ChooseNextAtJunction(mode, &jx, &jy, probe, 0, Composite({Line(5, -5, 5, 5)}), nullptr);
      EXPECT_EQ(k, mode == 2 ? -1 : 1);
      ExpectNear({jx, jy}, 5, mode == 2 ? -5.0f : 5.0f);
    }
  }
}

TEST_F(ChainTest, ChainingDropsDeadEndsAndDuplicates) {
  struct Row {
    const char* name;
    std::vector<std::vector<float>> lines;  // x1, y1, x2, y2
    int16_t mode;
    FPoint r;
    int want;
    float wantLength;
    float xmin, xmax;
  };
  const Row rows[] = {
      {"a square with a line sticking out of a corner",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {10, 10, 15, 15}}, 1, {}, 4, 40, 0, 10},
      {"a square drawn twice",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 0, 0, 0}, {10, 10, 10, 0}, {0, 10, 10, 10}, {0, 0, 0, 10}}, 1, {}, 4, 40, 0, 10},
      {"sides crossing at the corners are cut there",
       {{-2, 0, 12, 0}, {10, -2, 10, 12}, {12, 10, -2, 10}, {0, 12, 0, -2}}, 1, {}, 4, 40, 0, 10},
      {"mode 3: no cutting, the outer walk",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}, 3, {}, 4, 40, 0, 10},
      {"mode 2: R inside the right of two squares sharing a side",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}}, 2, {15, 5}, 4, 40, 10, 20},
      {"mode 2: R inside the left one",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}}, 2, {5, 5}, 4, 40, 0, 10},
      {"mode 1: the outside of both", 
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}}, 1, {}, 6, 60, 0, 20},
      {"mode 3 turns as mode 1: the outside of both",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}}, 3, {}, 6, 60, 0, 20},
      {"an open chain has no loop", {{0, 0, 10, 0}, {10, 0, 10, 10}}, 1, {}, 0, 0, 0, 0},
      {"mode 2: a smaller loop below R is passed over for the one around R",
       {{0, 0, 20, 0}, {20, 0, 20, 20}, {20, 20, 0, 20}, {0, 20, 0, 0},
        {8, 2, 12, 2}, {12, 2, 12, 6}, {12, 6, 8, 6}, {8, 6, 8, 2}}, 2, {10, 15}, 4, 80, 0, 20},
      {"mode 2: R outside every loop", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}, 2,
       {30, 5}, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CGeoRef> parts;
    for (const auto& l : row.lines) parts.push_back(Line(l[0], l[1], l[2], l[3]));
    CGeoRef out;
    HeapBlock<int32_t> ids;
    const int16_t n = e.ChainComponents(row.mode, &row.r, Composite(parts), &out, ids.out());
    ASSERT_EQ(n, row.want);
    if (n == 0) {
      EXPECT_TRUE(out.IsEmpty());
      continue;
    }
    EXPECT_NEAR(Total(out), row.wantLength, 1e-3);
    const CBoundBox box = e.GetBounds(out);
    EXPECT_NEAR(box.xmin, row.xmin, 1e-3);
    EXPECT_NEAR(box.xmax, row.xmax, 1e-3);
    // Components follow each other: each one's far end is the next one's near end.
    std::vector<int> signs;
    for (int i = 1; i <= n; ++i) {
      auto [s, t] = Ends(At(out, i));
      auto [s2, t2] = Ends(At(out, i % n + 1));
      const bool forward = std::hypot(t.x - s2.x, t.y - s2.y) < 0.1f || std::hypot(t.x - t2.x, t.y - t2.y) < 0.1f;
      signs.push_back(forward ? 1 : -1);
    }
    for (int i = 1; i <= n; ++i) {
      auto [s, t] = Ends(At(out, i));
      const FPoint farEnd = signs[static_cast<size_t>(i - 1)] > 0 ? t : s;
      auto [s2, t2] = Ends(At(out, i % n + 1));
      const FPoint nearNext = signs[static_cast<size_t>(i % n)] > 0 ? s2 : t2;
      EXPECT_LT(std::hypot(farEnd.x - nearNext.x, farEnd.y - nearNext.y), 0.1f) << "component " << i;
    }
    if (row.mode == 2) {
      const CGeoRef r = Pt(row.r.x, row.r.y);
      CPointArray polygon;
      std::vector<int32_t> senses(signs.begin(), signs.end());
      EXPECT_TRUE(e.IsPointInOutline(r, out, senses.data()));
    }
  }
}

TEST_F(ChainTest, ChainedOutlinesKeepTheirLengthThroughChainingAndSplitting) {
  // Random convex polygons (lines) and their chaining: the outline has the
  // polygon's perimeter; cutting every side at random points keeps it.
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> angle(0, 6.2831853f), radius(5, 50), where(0.2f, 0.8f);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    CPoolScope scope(e);
    std::vector<float> angles(3 + round % 8);
    for (float& a : angles) a = angle(rng);
    std::sort(angles.begin(), angles.end());
    std::vector<FPoint> corners;
    const float r = radius(rng);
    for (float a : angles) corners.push_back({r * std::cos(a), r * std::sin(a)});
    std::vector<CGeoRef> sides;
    float perimeter = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const FPoint& a = corners[i];
      const FPoint& b = corners[(i + 1) % corners.size()];
      sides.push_back(Line(a.x, a.y, b.x, b.y));
      perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    // Degenerate draws (two corners almost together) are not a loop worth testing.
    bool tiny = false;
    for (const CGeoRef& s : sides) tiny = tiny || e.GetLength(s) < 1.0f;
    if (tiny) continue;
    std::shuffle(sides.begin(), sides.end(), rng);
    CGeoRef out;
    HeapBlock<int32_t> ids;
    const int16_t n = e.ChainComponents(1, nullptr, Composite(sides), &out, ids.out());
    ASSERT_EQ(n, static_cast<int>(corners.size()));
    EXPECT_NEAR(Total(out), perimeter, perimeter * 1e-5);

    std::vector<CGeoRef> pieces;
    for (int i = 1; i <= n; ++i) {
      const CGeoRef side = At(out, i);
      const float at = where(rng) * e.GetLength(side);
      const CGeoRef cut = e.SplitAtPoint(side, e.PointAtDistance(side, &at, CGeoRef{}), CGeoRef{}, 0);
      ASSERT_EQ(CGeometryEngine::GetComponentCount(cut), 2);
      pieces.push_back(At(cut, 1));
      pieces.push_back(At(cut, 2));
    }
    EXPECT_NEAR(Total(Composite(pieces)), perimeter, perimeter * 1e-5);
    // Chaining the pieces again gives the same loop back.
    ASSERT_EQ(e.ChainComponents(1, nullptr, Composite(pieces), &out, ids.slot()), 2 * n);  // frees what it is handed
    EXPECT_NEAR(Total(out), perimeter, perimeter * 1e-5);
  }
}

TEST_F(ChainTest, ComponentsNearAPointAndIdMapping) {
  const CGeoRef set = Composite({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Pt(0, 0), Line(0.05f, 0, 0, 8)});
  FPoint table[8] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 0}, {0.05f, 0}, {0, 8}};
  const CGeoRef near = e.CollectComponentsNearPoint(0, 0, set, table, 0.1f);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(near), 2) << "the point is passed over";
  EXPECT_TRUE(At(near, 1).IsEqual(At(set, 1)));
  EXPECT_TRUE(At(near, 2).IsEqual(At(set, 4)));
  EXPECT_TRUE(e.CollectComponentsNearPoint(5, 5, set, table, 0.1f).IsEmpty());

  const int32_t ids[4] = {11, 12, 13, 14};
  HeapBlock<int32_t> mapped;
  ASSERT_EQ(e.MapComponentIds(set, ids, Composite({At(set, 4), Line(1, 1, 2, 2), At(set, 1)}), mapped.out()), 3);
  EXPECT_EQ(mapped.get()[0], 14);
  EXPECT_EQ(mapped.get()[1], 0);
  EXPECT_EQ(mapped.get()[2], 11);

  // Hits along a line come nearest its start first.
  CGeoRef points, parts;
  ASSERT_EQ(e.IntersectWithComponents(Composite({Line(8, -1, 8, 1), Line(2, -1, 2, 1), Line(5, -1, 5, 1)}),
                                      Line(0, 0, 10, 0), &points, &parts), 3);
  EXPECT_NEAR(e.PointOf(At(points, 1)).x, 2, 1e-4);
  EXPECT_NEAR(e.PointOf(At(points, 3)).x, 8, 1e-4);
  EXPECT_NEAR(Ends(At(parts, 2)).first.x, 5, 1e-4);
}

}  // namespace
