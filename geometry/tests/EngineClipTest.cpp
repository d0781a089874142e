// Clipping elements by outlines and merging outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "testkit/EngineTestKit.h"

namespace {

class ClipTest : public EngineTest {
 protected:
  // The rectangle (x0, y0)-(x1, y1) as four lines running counter-clockwise.
  CGeoRef Rect(float x0, float y0, float x1, float y1) {
    return Composite({Line(x0, y0, x1, y0), Line(x1, y0, x1, y1), Line(x1, y1, x0, y1), Line(x0, y1, x0, y0)});
  }
  CPointArray Polygon(const CGeoRef& outline) {
    CPointArray out;
    e.GetOutlinePoints(outline, nullptr, &out);
    return out;
  }
  CGeoRef Text(float x, float y) {
    unsigned char rec[TextRec::kSize] = {};
    std::memcpy(rec + TextRec::kText, "A", 1);
    const float at[2] = {x, y};
    return e.MakeElement(kGeomText, rec, at);
  }
  float Total(const CGeoRef& r) {
    float total = 0;
    e.GetTotalLength(r, &total);
    return total;
  }
  // The merge of two outlines around the circle of `radius` about the origin, n sides
  // each, with numbers 1..n and n+1..2n: a polygon whose every fourth side is an arc of
  // the circle, and a zigzag crossing it, each of its sides running from 0.4 outside to
  // 0.4 inside (or back) across one corner of the polygon. The merge's status.
  int16_t MergeCircleAndZigzag(int n, float radius, CGeoRef* out, HeapBlock<int32_t>* numbers) {
    const auto at = [&](double angle, float r) {
      return FPoint{static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
    };
    std::vector<CGeoRef> sidesA, sidesB;
    std::vector<int32_t> na, nb;
    for (int i = 0; i < n; ++i) {
      const double from = 6.283185307 * i / n, to = 6.283185307 * (i + 1) / n;
      const FPoint p = at(from, radius), q = at(to, radius);
      if (i % 4 == 3) {
        const float arc[5] = {0, 0, radius, static_cast<float>(from * 57.29577951), static_cast<float>(to * 57.29577951)};
        sidesA.push_back(e.MakeSimpleElement(kGeomArc, arc));
      } else {
        sidesA.push_back(Line(p.x, p.y, q.x, q.y));
      }
      const double middle = (from + to) / 2, next = middle + 6.283185307 / n;
      const FPoint u = at(middle, radius + (i % 2 == 0 ? 0.4f : -0.4f)), v = at(next, radius + (i % 2 == 0 ? -0.4f : 0.4f));
      sidesB.push_back(Line(u.x, u.y, v.x, v.y));
      na.push_back(i + 1);
      nb.push_back(n + i + 1);
    }
    return e.MergeOutlines(Composite(sidesA), na.data(), Composite(sidesB), nb.data(), out, numbers->out());
  }
};

TEST_F(ClipTest, LinesAndArcsKeepWhatLiesInside) {
  struct Row {
    const char* name;
    FPoint a, b;
    int pieces;
    FPoint start, end;  // of the one kept piece
  };
  static const Row rows[] = {
      {"crossing twice: the middle piece", {-5, 5}, {15, 5}, 1, {0, 5}, {10, 5}},
      {"crossing once: the inner piece", {5, 5}, {15, 5}, 1, {5, 5}, {10, 5}},
      {"wholly inside: a copy", {2, 2}, {8, 8}, 1, {2, 2}, {8, 8}},
      {"wholly outside: nothing", {12, 0}, {12, 10}, 0, {}, {}},
      {"along a side: dropped", {0, 0}, {10, 0}, 0, {}, {}},
      {"along a side and beyond: dropped", {-5, 0}, {15, 0}, 0, {}, {}},
      {"through a corner diagonally", {-2, -2}, {12, 12}, 1, {0, 0}, {10, 10}},
  };
  const CGeoRef square = Rect(0, 0, 10, 10);
  const CPointArray polygon = Polygon(square);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef got = e.ClipToOutline(polygon, square, Line(row.a.x, row.a.y, row.b.x, row.b.y));
    ASSERT_EQ(CGeometryEngine::GetComponentCount(got), row.pieces);
    if (row.pieces == 0) continue;
    EXPECT_EQ(got.GetKind(), kRefComposite);
    auto [s, t] = Ends(At(got, 1));
    ExpectNear(s, row.start.x, row.start.y, 1e-3f);
    ExpectNear(t, row.end.x, row.end.y, 1e-3f);
  }
  // A circle about the right side's middle: the half inside stays.
  const float rec[5] = {10, 5, 3, 0, 0};
  const CGeoRef kept = e.ClipToOutline(polygon, square, e.MakeSimpleElement(kGeomArc, rec));
  ASSERT_GE(CGeometryEngine::GetComponentCount(kept), 1);
  EXPECT_NEAR(Total(kept), 3 * 3.14159265f, 1e-2);
  for (int i = 1; i <= kept.count; ++i) {
    auto [s, t] = Ends(At(kept, i));
    EXPECT_LE(s.x, 10.001f);
    EXPECT_LE(t.x, 10.001f);
  }
}

TEST_F(ClipTest, ArcPiecesThroughAngleZeroAreTestedAtTheirOwnMiddle) {
  // An arc from 300 to 60 degrees about the origin, radius 5, against a box that
  // holds it below y = 1.5: the kept piece runs from 300 degrees through 0 to where
  // the box's top cuts it. Its middle lies near 339 degrees, not at the plain
  // average of its angles (on the far side of the circle).
  const CGeoRef box = Rect(0, -10, 10, 1.5f);
  const float rec[5] = {0, 0, 5, 300, 60};
  const CGeoRef got = e.ClipToOutline(Polygon(box), box, e.MakeSimpleElement(kGeomArc, rec));
  ASSERT_EQ(CGeometryEngine::GetComponentCount(got), 1);
  const double top = std::asin(1.5 / 5) * 180 / 3.14159265358979;
  EXPECT_NEAR(e.GetLength(At(got, 1)), 5 * (60 + top) * 3.14159265358979 / 180, 1e-3);
}

TEST_F(ClipTest, PointLikeElementsComeWholeOrNotAtAll) {
  const CGeoRef square = Rect(0, 0, 10, 10);
  const CPointArray polygon = Polygon(square);
  const CGeoRef inside = e.ClipToOutline(polygon, square, Text(5, 5));
  ASSERT_EQ(inside.GetKind(), kGeomText);
  ExpectNear(Points(inside, 1)[0], 5, 5);
  EXPECT_TRUE(e.ClipToOutline(polygon, square, Text(15, 5)).IsEmpty());
  EXPECT_EQ(CGeometryEngine::GetComponentCount(e.ClipToOutline(polygon, square, Pt(3, 3))), 1);
  EXPECT_TRUE(e.ClipToOutline(polygon, square, Pt(13, 3)).IsEmpty());
  EXPECT_TRUE(e.ClipToOutline(polygon, square, Pt(0, 3)).IsEmpty()) << "a point on the outline lies wholly on it";
}

TEST_F(ClipTest, ManyCrossingsAreAllCut) {
  // A comb: teeth of width 1 and gaps of 1 along x; a line across the teeth keeps
  // one piece per tooth.
  std::vector<CGeoRef> sides;
  const int teeth = 12;
  sides.push_back(Line(0, 0, 2 * teeth - 1, 0));
  for (int k = teeth - 1; k >= 0; --k) {
    const float x0 = 2.0f * static_cast<float>(k), x1 = x0 + 1;
    sides.push_back(Line(x1, k == teeth - 1 ? 0 : 5, x1, 10));
    sides.push_back(Line(x1, 10, x0, 10));
    sides.push_back(Line(x0, 10, x0, k == 0 ? 0 : 5));
    if (k > 0) sides.push_back(Line(x0, 5, x0 - 1, 5));
  }
  const CGeoRef comb = Composite(sides);
  const CPointArray polygon = Polygon(comb);
  const CGeoRef got = e.ClipToOutline(polygon, comb, Line(-1, 8, 2 * teeth, 8));
  ASSERT_EQ(CGeometryEngine::GetComponentCount(got), teeth);
  EXPECT_NEAR(Total(got), teeth, 1e-3);
}

TEST_F(ClipTest, CornerOutlinesFollowTheSenses) {
  // The square's sides with the second and fourth drawn the other way.
  const CGeoRef outline = Composite({Line(0, 0, 10, 0), Line(10, 10, 10, 0), Line(10, 10, 0, 10), Line(0, 0, 0, 10)});
  const int32_t senses[4] = {1, -1, 1, -1};
  const CGeoRef got = e.ClipToOutlineCorners(0, outline, senses, Line(-5, 5, 15, 5));
  ASSERT_EQ(CGeometryEngine::GetComponentCount(got), 1);
  auto [s, t] = Ends(At(got, 1));
  ExpectNear(s, 0, 5, 1e-3f);
  ExpectNear(t, 10, 5, 1e-3f);
  // A line along a side: dropped, unless the flag leaves the drop out.
  EXPECT_TRUE(e.ClipToOutlineCorners(0, outline, senses, Line(0, 0, 10, 0)).IsEmpty());
  EXPECT_EQ(CGeometryEngine::GetComponentCount(e.ClipToOutlineCorners(1, outline, senses, Line(0, 0, 10, 0))), 1);
}

TEST_F(ClipTest, MergedRectanglesGiveTheOutlineOfTheirUnion) {
  const CGeoRef a = Rect(0, 0, 10, 10), b = Rect(5, 5, 15, 15);
  const int32_t na[4] = {1, 2, 3, 4}, nb[4] = {-5, 6, 7, 8};
  CGeoRef out;
  HeapBlock<int32_t> held;
  ASSERT_EQ(e.MergeOutlines(a, na, b, nb, &out, held.out()), 0);
  const int32_t* numbers = held.get();
  ASSERT_NE(numbers, nullptr);
  ASSERT_EQ(out.count, 8);
  EXPECT_NEAR(Total(out), 60, 1e-3);
  const CBoundBox box = e.GetBounds(out);
  EXPECT_NEAR(box.xmin, 0, 1e-4);
  EXPECT_NEAR(box.xmax, 15, 1e-4);
  // Every component lies on the side its number names, and the union's inner
  // corners (5, 10) and (10, 5) are reached but nothing inside the overlap.
  const float onTolerance = 0.1f;
  for (int i = 1; i <= out.count; ++i) {
    SCOPED_TRACE(i);
    const int32_t n = std::abs(numbers[i - 1]);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 8);
    const CGeoRef source = n <= 4 ? At(a, n) : At(b, n - 4);
    EXPECT_TRUE(e.IsElementOnElement(At(out, i), source, &onTolerance));
    auto [s, t] = Ends(At(out, i));
    const FPoint mid{(s.x + t.x) / 2, (s.y + t.y) / 2};
    EXPECT_FALSE(mid.x > 5.01f && mid.x < 9.99f && mid.y > 5.01f && mid.y < 9.99f);
  }
  // The senses walk the outline end to end.
  CPointArray polygon;
  e.GetOutlinePoints(out, numbers, &polygon);
  ASSERT_GE(polygon.GetSize(), 9);
  EXPECT_NEAR(polygon.GetData()[0].x, polygon.GetData()[polygon.GetSize() - 1].x, 1e-3);
  EXPECT_NEAR(polygon.GetData()[0].y, polygon.GetData()[polygon.GetSize() - 1].y, 1e-3);

  // Outlines that do not meet make no single outline: the outer walk takes one.
  EXPECT_EQ(e.MergeOutlines(Rect(0, 0, 1, 1), na, CGeoRef{}, nb, &out, held.out()), 0);
  EXPECT_EQ(out.count, 4);
  EXPECT_EQ(e.MergeOutlines(CGeoRef{}, na, CGeoRef{}, nb, &out, held.out()), 1);
  EXPECT_TRUE(out.IsEmpty());
}

// A circle of 4,096 sides a centimetre long, every fourth an arc of the circle 13 m
// wide, merged with a zigzag that crosses it near every corner: each cut piece is
// part of its side (the arcs keep their centre and stay short) and the merge ends in
// steps proportional to the sides.
TEST_F(ClipTest, LargeCircleOfArcsMergesPieceByPiece) {
  const int n = 4096;
  const float radius = static_cast<float>(n) / 6.2831853f;
  CGeoRef out;
  HeapBlock<int32_t> held;
  ASSERT_EQ(MergeCircleAndZigzag(n, radius, &out, &held), 0);
  ASSERT_GE(out.count, n);
  int arcs = 0;
  for (int i = 1; i <= out.count; ++i) {
    const CGeoRef part = At(out, i);
    ASSERT_LE(e.GetLength(part), 1.05f) << "part " << i << " is longer than any side";
    if (part.GetKind() != kGeomArc) continue;
    ++arcs;
    CExpansion x;
    e.Expand(part, x);
    ASSERT_TRUE(x.HasArrays());
    ASSERT_NEAR(std::hypot(x.points[0], x.points[1]), 0, 0.01) << "part " << i;
    ASSERT_NEAR(x.points[2], radius, 0.01) << "part " << i;
  }
  EXPECT_GE(arcs, n / 4);
}

// The same figure at other sizes and side lengths: the cut pieces near the corners
// come as short as a few hundredths, well within the distance at which components
// meet, and the walk must still go once round the circle and close there.
TEST_F(ClipTest, CircleOfArcsMergesIntoOneOutlineRoundTheCircle) {
  const auto angleOf = [](const FPoint& p) { return std::atan2(static_cast<double>(p.y), static_cast<double>(p.x)); };
  for (const int n : {64, 128, 256, 1024}) {
    for (const float side : {1.0f, 1.5f}) {
      const float radius = static_cast<float>(n) * side / 6.2831853f;
      SCOPED_TRACE(testing::Message() << n << " sides of " << side);
      CGeoRef out;
      HeapBlock<int32_t> held;
      ASSERT_EQ(MergeCircleAndZigzag(n, radius, &out, &held), 0);
      ASSERT_GE(out.count, n);
      ASSERT_TRUE(held);
      // Each part in its running sense, from where it starts to where it ends.
      std::vector<std::pair<FPoint, FPoint>> runs;
      for (int i = 1; i <= out.count; ++i) {
        CGeoRef refs[2];
        FPoint s{}, t{};
        e.GetEndPoints(At(out, i), &refs[0], &refs[1], &s, &t);
        if (held.get()[i - 1] < 0) std::swap(s, t);
        runs.push_back({s, t});
      }
      double winding = 0;
      for (size_t i = 0; i < runs.size(); ++i) {
        const auto& [s, t] = runs[i];
        const FPoint& next = runs[(i + 1) % runs.size()].first;
        ASSERT_LT(geom::Dist(t, next), 0.1) << "part " << i + 1 << " does not meet the next";
        for (const FPoint& p : {s, t}) {
          const double from = std::hypot(p.x, p.y);
          ASSERT_GT(from, radius - 0.45) << "part " << i + 1 << " is off the circle";
          ASSERT_LT(from, radius + 0.45) << "part " << i + 1 << " is off the circle";
        }
        // Start to start, so a step across a junction counts too.
        double turn = angleOf(next) - angleOf(s);
        if (turn > 3.14159265) turn -= 6.2831853;
        if (turn < -3.14159265) turn += 6.2831853;
        winding += turn;
      }
      EXPECT_NEAR(std::fabs(winding), 6.2831853, 0.001) << "the outline does not go once round the circle";
    }
  }
}

}  // namespace
