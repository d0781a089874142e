// The point-list queries, box and band test, segment clipping, overlap points and
// depth, and band splitting; clipping and depth also against shapely.
#include "polygon/ClipQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "polygon/tests/ClipShapelyOracle.h"

namespace {

using Points = std::vector<FPoint>;


LineEquation Line(FPoint a, FPoint b) {
  LineEquation e;
  EXPECT_EQ(CalcLineEquation(a, b, &e), 0);
  return e;
}

int16_t Count(const Points& p) { return static_cast<int16_t>(p.size()); }

TEST(PointQueries, NearnessAndNearest) {
  const Points list = {{0, 0}, {5, 5}, {5.0005f, 5}, {1, 1}};
  EXPECT_EQ(IsNearAnyPoint({5.0009f, 5}, Count(list), list.data()), 1);
  EXPECT_EQ(IsNearAnyPoint({5.0016f, 5}, Count(list), list.data()), 0);
  // Only the first n points are looked at.
  EXPECT_EQ(IsNearAnyPoint({1, 1}, 3, list.data()), 0);

  FPoint out{-7, -7};
  EXPECT_EQ(FindNearestPoint({4, 4}, list.data(), Count(list), &out), 0);
  EXPECT_EQ(out, (FPoint{5, 5}));
  // A tie keeps the earlier point.
  const Points tie = {{2, 0}, {0, 2}, {-2, 0}};
  FindNearestPoint({0, 0}, tie.data(), Count(tie), &out);
  EXPECT_EQ(out, (FPoint{2, 0}));
  // Nothing within the starting minimum: the out point stays.
  const Points far = {{200000, 0}};
  out = {-7, -7};
  FindNearestPoint({0, 0}, far.data(), 1, &out);
  EXPECT_EQ(out, (FPoint{-7, -7}));
}

TEST(PointQueries, SideOfLine) {
  const LineEquation xAxis = Line({0, 0}, {1, 0});  // positive above
  struct Row {
    const char* name;
    Points points;
    int16_t side;
  } rows[] = {
      {"all above", {{0, 1}, {3, 2}}, 0},
      {"all below", {{0, -1}, {3, -2}}, 2},
      {"both sides", {{0, 1}, {3, -2}}, 1},
      {"points on the line do not count", {{0, 0.0009f}, {1, -0.0009f}, {2, 3}}, 0},
      {"the first point beyond the tolerance is the reference", {{0, -0.0005f}, {1, -4}, {2, -0.0009f}}, 2},
      {"none beyond the tolerance", {{0, 0}, {1, 0.0005f}}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClassifySideOfLine(row.points.data(), Count(row.points), xAxis), row.side);
  }
}

TEST(BoxInBand, CornersAndSpans) {
  // The band 0 <= y <= 10: l1 positive above y = 0, l2 negative below y = 10.
  const LineEquation l1 = Line({0, 0}, {1, 0});
  const LineEquation l2 = Line({0, 10}, {1, 10});
  struct Row {
    const char* name;
    float box[4];
    int16_t result;
    float distance;
  } rows[] = {
      {"a corner in the band", {3, 8, 5, 20}, 0, std::hypot(3.f, 8.f)},
      {"straddles the band with no corner in it", {-1, -5, 4, 15}, 0, std::hypot(1.f, 5.f)},
      {"wholly below", {0, -9, 4, -1}, 1, 100000},
      {"wholly above", {0, 11, 4, 19}, 1, 100000},
      {"a corner on the band's edge", {0, 10, 4, 19}, 0, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float distance = -1;
    EXPECT_EQ(TestBoxInBand(row.box, {0, 0}, l1, l2, &distance), row.result);
    EXPECT_FLOAT_EQ(distance, row.distance);
  }
}

// A comb: a base 0..w x 0..1 with `teeth` teeth of width 1, gap 1, height 10.
Points Comb(int teeth) {
  Points p = {{0, 0}, {float(2 * teeth - 1), 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = float(2 * t);
    p.push_back({x + 1, 10});
    p.push_back({x, 10});
    if (t > 0) {
      p.push_back({x, 1});
      p.push_back({x - 1, 1});
    }
  }
  p.push_back({0, 0});
  return p;
}

TEST(ClipSegment, Table) {
  const Points square = Rect(0, 0, 10, 10);
  // A U: the notch x 4..6 reaches down to y 4.
  const Points notched = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};
  struct Row {
    const char* name;
    const Points* outline;
    FPoint in[2];
    int16_t result;
    FPoint out[2];
    // The reversed segment gives the mirrored answer: 1 and 2 exchange, ends swap.
    bool reversible;
  } rows[] = {
      {"within a convex outline, unchanged", &square, {{2, 2}, {8, 7}}, 0, {{2, 2}, {8, 7}}, true},
      {"across a concave notch from inside to inside", &notched, {{2, 8}, {8, 8}}, 4, {{2, 8}, {8, 8}}, true},
      // The crossings are taken in the order of the outline's edges.
      {"outside to outside through the outline", &square, {{-5, 5}, {15, 5}}, 3, {{10, 5}, {0, 5}}, false},
      {"inside to outside", &square, {{5, 5}, {15, 5}}, 2, {{5, 5}, {10, 5}}, true},
      {"on the outline to outside", &square, {{0, 5}, {15, 5}}, 2, {{0, 5}, {10, 5}}, true},
      // Several pieces, but the far end still moves to the farthest crossing.
      {"inside to outside across the notch", &notched, {{2, 8}, {15, 8}}, 4, {{2, 8}, {10, 8}}, true},
      // The ends' own crossings count: a chord from one side to the other is cut twice.
      {"on to on across", &square, {{0, 5}, {10, 5}}, 4, {{0, 5}, {10, 5}}, true},
      {"on to inside", &square, {{0, 5}, {5, 5}}, 0, {{0, 5}, {5, 5}}, true},
      {"coincident ends", &square, {{3, 3}, {3, 3}}, 0, {{3, 3}, {3, 3}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint s[2] = {row.in[0], row.in[1]};
    EXPECT_EQ(ClipSegmentToOutline(Count(*row.outline), row.outline->data(), s), row.result);
    EXPECT_EQ(s[0], row.out[0]);
    EXPECT_EQ(s[1], row.out[1]);
    if (!row.reversible) continue;
    FPoint r[2] = {row.in[1], row.in[0]};
    const int16_t mirrored = row.result == 1 ? 2 : row.result == 2 ? 1 : row.result;
    EXPECT_EQ(ClipSegmentToOutline(Count(*row.outline), row.outline->data(), r), mirrored);
    EXPECT_EQ(r[0], row.out[1]);
    EXPECT_EQ(r[1], row.out[0]);
  }
}

TEST(ClipSegment, ManyCrossingsAreSeveralPieces) {
  // 30 teeth cut a line through them 60 times: more crossings than a small fixed list
  // holds, and the answer must still be "several pieces", the segment untouched.
  const Points comb = Comb(30);
  FPoint s[2] = {{-3, 5}, {70, 5}};
  EXPECT_EQ(ClipSegmentToOutline(Count(comb), comb.data(), s), 4);
  EXPECT_EQ(s[0], (FPoint{-3, 5}));
  EXPECT_EQ(s[1], (FPoint{70, 5}));
}

TEST(ClipSegment, NoCrossingKeepsNothingOutside) {
  const Points square = Rect(0, 0, 10, 10);
  // Wholly outside: both ends become the end nearer the outline.
  FPoint s[2] = {{20, 20}, {12, 11}};
  EXPECT_EQ(ClipSegmentToOutline(Count(square), square.data(), s), 3);
  EXPECT_EQ(s[0], (FPoint{12, 11}));
  EXPECT_EQ(s[1], (FPoint{12, 11}));
  // From the outline away from it with no crossing found: the segment shrinks to its
  // start, and the reversed segment to its end.
  FPoint t[2] = {{10.005f, 5}, {15, 20}};
  EXPECT_EQ(ClipSegmentToOutline(Count(square), square.data(), t), 2);
  EXPECT_EQ(t[1], (FPoint{10.005f, 5}));
  FPoint u[2] = {{15, 20}, {10.005f, 5}};
  EXPECT_EQ(ClipSegmentToOutline(Count(square), square.data(), u), 1);
  EXPECT_EQ(u[0], (FPoint{10.005f, 5}));
}

TEST(OverlapPoints, CornerOverlapAndGrowth) {
  const Points a = Rect(0, 0, 10, 10), b = Rect(5, 5, 15, 15);
  std::vector<FPoint> out = {{99, 99}};
  CollectOverlapPoints(Count(a), a.data(), Count(b), b.data(), &out);
  // A's corner inside B and the two boundary crossings, each once.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], (FPoint{10, 5}));
  EXPECT_EQ(out[1], (FPoint{10, 10}));
  EXPECT_EQ(out[2], (FPoint{5, 10}));

  // Two combs laid across each other cross far more often than a caller's fixed room
  // of 830 points would hold: every crossing is kept.
  const Points comb = Comb(30);
  Points turned;
  // Turned a quarter counter-clockwise and squeezed: thin bars across the teeth.
  for (const FPoint& p : comb) turned.push_back({p.y * 6 - 1, 10 - p.x / 6});
  CollectOverlapPoints(Count(comb), comb.data(), Count(turned), turned.data(), &out);
  EXPECT_GT(out.size(), 830u);
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      ASSERT_FALSE(std::hypot(out[i].x - out[j].x, out[i].y - out[j].y) < 0.001f) << out[i];
}

TEST(OverlapDepth, Table) {
  struct Row {
    const char* name;
    Points a, b;
    float depth[4];  // +y, -y, +x, -x; swapping a and b swaps +y with -y and +x with -x
  } rows[] = {
      {"equal heights overlapping by 2 along x", Rect(0, 0, 10, 5), Rect(8, 0, 18, 5), {0, 0, 0, 2}},
      {"equal widths overlapping by 1 along y", Rect(0, 0, 10, 5), Rect(0, 4, 10, 12), {0, 1, 0, 0}},
      {"apart", Rect(0, 0, 10, 5), Rect(20, 0, 30, 5), {0, 0, 0, 0}},
      {"sharing an edge", Rect(0, 0, 10, 5), Rect(10, 0, 20, 5), {0, 0, 0, 0}},
      // A's centre lies on the common box's right side, so only B's centre shows the way
      // out; the deepest chord runs down from A's corner to A's bottom edge.
      {"a trapezoid across a chamfered corner",
       {{57.868629f, 36.978748f}, {65.868629f, 36.978748f}, {64.868629f, 37.978748f},
        {58.868629f, 37.978748f}, {57.868629f, 36.978748f}},
       {{57.868629f, 35}, {61.868629f, 35}, {61.868629f, 37}, {60.868629f, 38}, {57.868629f, 38},
        {57.868629f, 35}},
       {1, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int16_t d = 1; d <= 4; ++d) {
      SCOPED_TRACE(d);
      float depth = -1;
      EXPECT_EQ(MeasureOverlapDepth(d, Count(row.a), row.a.data(), Count(row.b), row.b.data(), &depth), 0);
      EXPECT_NEAR(depth, row.depth[d - 1], 1e-4);
      const int16_t mirrored = static_cast<int16_t>(d % 2 == 1 ? d + 1 : d - 1);
      MeasureOverlapDepth(mirrored, Count(row.b), row.b.data(), Count(row.a), row.a.data(), &depth);
      EXPECT_NEAR(depth, row.depth[d - 1], 1e-4);
    }
  }
  float depth = -1;
  const Points a = Rect(0, 0, 10, 5);
  EXPECT_EQ(MeasureOverlapDepth(7, Count(a), a.data(), Count(a), a.data(), &depth), 0);
  EXPECT_EQ(depth, 0);
}

// The runs of a list as point lists.
std::vector<Points> Runs(const Points& list, const FPoint q[4], bool* nulls = nullptr) {
  FPoint* points = reinterpret_cast<FPoint*>(1);
  int16_t* counts = reinterpret_cast<int16_t*>(1);
  const int16_t runs = SplitOutlineByBand(list.data(), Count(list), q, &points, &counts);
  if (nulls) *nulls = points == nullptr && counts == nullptr;
  std::vector<Points> out;
  const FPoint* at = points;
  for (int r = 0; r < runs; ++r) {
    out.emplace_back(at, at + counts[r]);
    at += counts[r];
  }
  FreeMem(points);
  FreeMem(counts);
  return out;
}

TEST(BandSplit, Table) {
  // The band 0 <= y <= 10 between the line through q2, q3 (y = 10) and the line
  // through q0, q1 (y = 0), both running +x; the same band with both lines running -x;
  // and with the lines given the other way round, which exchange roles.
  const FPoint band[4] = {{0, 0}, {1, 0}, {0, 10}, {1, 10}};
  const FPoint backwards[4] = {{1, 10}, {0, 10}, {1, 0}, {0, 0}};
  const FPoint swapped[4] = {{0, 10}, {1, 10}, {0, 0}, {1, 0}};
  struct Row {
    const char* name;
    Points list;
    std::vector<Points> runs;
  } rows[] = {
      {"wholly above", Rect(0, 20, 5, 30), {}},
      {"wholly below", Rect(0, -30, 5, -20), {}},
      {"wholly inside: a copy", Rect(0, 2, 5, 8), {Rect(0, 2, 5, 8)}},
      {"a square across the band: a run up each side",
       Rect(0, -5, 4, 15),
       {{{4, -5}, {4, 15}}, {{0, 15}, {0, -5}}}},
      {"the closing point in the band: one joined run in first place",
       {{0, 5}, {0, -5}, {4, -5}, {4, 15}, {0, 15}, {0, 5}},
       {{{0, 15}, {0, 5}, {0, -5}}, {{4, -5}, {4, 15}}}},
      {"a run that enters and leaves the band",
       {{0, -5}, {2, 5}, {4, -5}, {0, -5}},
       {{{0, -5}, {2, 5}, {4, -5}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const FPoint* q : {band, backwards, swapped}) {
      bool nulls = false;
      const std::vector<Points> runs = Runs(row.list, q, &nulls);
      ASSERT_EQ(runs.size(), row.runs.size());
      for (size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(runs[r], row.runs[r]) << "run " << r;
      if (row.runs.empty()) EXPECT_TRUE(nulls);
    }
  }
}

TEST(BandSplit, HolderFreesBothArrays) {
  const FPoint band[4] = {{0, 0}, {1, 0}, {0, 10}, {1, 10}};
  const Points square = Rect(0, -5, 4, 15);
  BandRuns runs;
  EXPECT_EQ(SplitOutlineByBand(square.data(), Count(square), band, &runs), 2);
  ASSERT_TRUE(runs.points && runs.counts);
  EXPECT_EQ(runs.counts.get()[0] + runs.counts.get()[1], 4);
  // Used again, the holder lets go of the arrays it held (the leak check sees it).
  const Points above = Rect(0, 20, 5, 30);
  EXPECT_EQ(SplitOutlineByBand(above.data(), Count(above), band, &runs), 0);
  EXPECT_FALSE(runs.points);
  EXPECT_FALSE(runs.counts);
}

// ---- against shapely


// What is kept lies within the outline; a segment shrunk to one point outside it is one
// that does not meet the outline at all. The ends are classified by the on-outline test,
// which takes a point as on an edge when it sees the edge's ends within 0.01 radians of
// a half turn: up to 0.04 beside the longest edges (16) of these outlines.
TEST(ClipSegmentAgainstShapely, KeptSegmentLiesWithin) {
  std::mt19937 rng(20261229);
  std::uniform_real_distribution<float> coord(-15, 15);
  ClippedSegmentCheck check;
  for (int c = 0; c < 300; ++c) {
    const bool convex = c % 2 == 0;
    const Points outline = RandomOutline(rng, 3 + c % 9, 0, 0, convex ? 8.f : 4.f, 8.f);
    FPoint s[2] = {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
    if (check.Clip(outline, s, 0.04) == 4) EXPECT_FALSE(convex) << "a convex outline cuts a segment once at most";
  }
  if (!check.Check()) GTEST_SKIP() << "python3-shapely is not installed";
}

// The probes measure the overlap's chord along the direction from its corners: the
// shortest shift after which two outlines no longer overlap when the overlap is shallow
// along the direction, the moving outline ahead of the other at both ends of every line
// through the overlap. Rectangles show it exactly; for deeper overlaps the chord is
// shorter than the shift and nothing is checked.
TEST(OverlapDepthAgainstShapely, ShortestSeparatingShiftOfShallowOverlaps) {
  std::mt19937 rng(7031);
  std::uniform_real_distribution<float> corner(-10, 10), side(1, 12);
  ClipShapelyOracle oracle;
  struct Asked {
    Points a, b;
    int16_t direction;
    float depth;
  };
  std::vector<Asked> asked;
  const auto ahead = [](float a0, float a1, float b0, float b1) { return a0 >= b0 && a1 >= b1; };
  for (int c = 0; c < 300; ++c) {
    const float ax = corner(rng), ay = corner(rng), bx = corner(rng), by = corner(rng);
    const Points a = Rect(ax, ay, ax + side(rng), ay + side(rng));
    const Points b = Rect(bx, by, bx + side(rng), by + side(rng));
    const bool shallow[4] = {ahead(a[0].y, a[2].y, b[0].y, b[2].y), ahead(b[0].y, b[2].y, a[0].y, a[2].y),
                             ahead(a[0].x, a[2].x, b[0].x, b[2].x), ahead(b[0].x, b[2].x, a[0].x, a[2].x)};
    for (int16_t d = 1; d <= 4; ++d) {
      float depth = 0;
      MeasureOverlapDepth(d, Count(a), a.data(), Count(b), b.data(), &depth);
      if (depth == 0 || !shallow[d - 1]) continue;  // not a direction a takes, or deep
      oracle.AskDepth(d, a, b);
      asked.push_back({a, b, d, depth});
    }
  }
  ASSERT_FALSE(asked.empty());
  const auto answers = oracle.Answers();
  if (!answers) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(answers->size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k)
    EXPECT_NEAR(asked[k].depth, (*answers)[k], 0.01)
        << "direction " << asked[k].direction << ": " << testing::PrintToString(asked[k].a) << " / "
        << testing::PrintToString(asked[k].b);
}

}  // namespace
