/*
 * Checks geometry helpers for outlines: chaining loose point lists into one closed outline,
 * measuring and thinning polylines, and finding centroids and clipped segments of polygons. Many
 * tests run a table of rows through one function and name the row with SCOPED_TRACE. A chain is
 * given as list numbers counted from 1, negative when a list is run backwards; ListSet holds the
 * lists, and EntryOf and ExitOf turn such a number back into end points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/Outline.h"

namespace {

using Poly = std::vector<FPoint>;

// The lists as a set the chaining can change, kept alive with the set.
struct ListSet {
  // The set refers to the arrays by plain pointer. Each array has its own heap block, so its
  // address holds while the vector grows, and the set, declared last, is destroyed before the
  // arrays.
  explicit ListSet(const std::vector<Poly>& polys) {
    for (const Poly& p : polys) {
      arrays.push_back(std::make_unique<CPointArray>());
      arrays.back()->SetData(static_cast<int>(p.size()), p.data());
      set.AddUnique(arrays.back().get());
    }
  }
  std::vector<std::unique_ptr<CPointArray>> arrays;
  CObjectSet set;
};

struct ChainRow {
  const char* name;
  std::vector<Poly> lists;
  int result;
  std::vector<int> chain;  // expected list numbers (result 0)
};

// The point where the chain enters list n: -4 means arrays[3] run backwards, so its last point.
// The number must not be 0 and the list must not be empty.
FPoint EntryOf(const ListSet& s, int n) {
  const CPointArray& a = *s.arrays[std::abs(n) - 1];
  return n > 0 ? a[0] : a[a.GetSize() - 1];
}
FPoint ExitOf(const ListSet& s, int n) {
  const CPointArray& a = *s.arrays[std::abs(n) - 1];
  return n > 0 ? a[a.GetSize() - 1] : a[0];
}

TEST(ChainSegmentsToOutline, FindsTheClosedOutline) {
  const Poly bottom = {{0, 0}, {10, 0}}, right = {{10, 0}, {10, 10}};
  const Poly top = {{10, 10}, {0, 10}}, left = {{0, 10}, {0, 0}};
  auto rev = [](Poly p) { return Poly(p.rbegin(), p.rend()); };
  // The expected chains run counter-clockwise, whichever way the lines were drawn. In the mixed
  // square, 2 goes from (0,0) to (10,0), -4 up to (10,10), -1 across to (0,10) and -3 back down.
  // Dangling lines, the inner divider and a repeated bottom are left out; where the right side
  // exists whole and in halves, the halves are taken. The rows with gaps of 0.08 and 0.1 enclose
  // the distance at which ends still meet.
  const ChainRow rows[] = {
      {"square drawn around", {bottom, right, top, left}, 0, {1, 2, 3, 4}},
      {"square drawn in mixed directions", {rev(top), bottom, rev(left), rev(right)}, 0, {2, -4, -1, -3}},
      {"square with a dangling line at a corner", {bottom, {{10, 0}, {15, -5}}, right, top, left}, 0, {1, 3, 4, 5}},
      {"square with a dangling chain of three lines",
       {bottom, right, {{10, 10}, {14, 12}}, {{14, 12}, {18, 12}}, {{18, 12}, {20, 16}}, top, left},
       0, {1, 2, 6, 7}},
      {"rectangle with an inner divider",
       {{{0, 0}, {5, 0}}, {{5, 0}, {5, 5}}, {{5, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 5}, {5, 5}},
        {{5, 5}, {0, 5}}, {{0, 5}, {0, 0}}},
       0, {1, 3, 4, 5, 6, 7}},
      {"bottom drawn twice", {bottom, right, top, left, rev(bottom)}, 0, {1, 2, 3, 4}},
      {"right side drawn whole and in halves",
       {bottom, right, {{10, 0}, {10, 5}}, {{10, 5}, {10, 10}}, top, left}, 0, {1, 3, 4, 5, 6}},
      {"closed polyline counter-clockwise", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 0, {1}},
      {"closed polyline clockwise", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}, 0, {-1}},
      {"closed polyline starting on the right", {{{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}}, 0, {1}},
      {"start inside an open polyline", {{{5, 10}, {0, 10}, {0, 0}, {10, 0}}, {{10, 0}, {10, 10}, {5, 10}}}, 0, {1, 2}},
      {"polyline with a dense curve part",
       {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {7, 11}, {5, 11.5f}, {3, 11}, {0, 10}}, {{0, 10}, {0, 0}}},
       0, {1, 2, 3, 4}},
      {"ends 0.08 apart meet", {bottom, {{10.08f, 0}, {10, 10}}, top, left}, 0, {1, 2, 3, 4}},
      {"ends 0.1 apart do not", {bottom, {{10.1f, 0}, {10, 10}}, top, left}, 1, {}},
      {"open chain", {bottom, right, top}, 1, {}},
      {"closed triangle of three points is too small", {{{0, 0}, {1, 0}, {0, 0}}}, 1, {}},
      {"empty set", {}, 1, {}},
  };
  for (const ChainRow& r : rows) {
    SCOPED_TRACE(r.name);
    ListSet s(r.lists);
    // One cell more than there are lists, so that the empty set still passes a real buffer.
    std::vector<int32_t> out(r.lists.size() + 1, 0);
    int count = -1;
    ASSERT_EQ(ChainSegmentsToOutline(s.set, {0, 0}, out.data(), &count), r.result);
    if (r.result != 0) continue;
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), r.chain);
    for (int k = 0; k < count; ++k) {
      // The modulo compares the last exit with the first entry, which proves the chain closed; a
      // single closed list is compared with itself.
      FPoint exit = ExitOf(s, out[k]), entry = EntryOf(s, out[(k + 1) % count]);
      EXPECT_LT(std::hypot(exit.x - entry.x, exit.y - entry.y), 0.09) << "after entry " << k;
    }
  }
}

TEST(ChainSegmentsToOutline, DropsConsecutiveDuplicatePoints) {
  // The points are dropped from the caller's own arrays. Of an inner pair the earlier point stays,
  // (5,0); at the end the earlier one goes, so the five points become (0,0), (5,0) and (10.004,0).
  ListSet s({{{0, 0}, {5, 0}, {5.005f, 0.005f}, {10, 0}, {10.004f, 0}},
             {{10, 0}, {10, 10}, {0, 10}, {0, 0}}});
  int32_t out[2];
  int count = 0;
  ASSERT_EQ(ChainSegmentsToOutline(s.set, {0, 0}, out, &count), 0);
  ASSERT_EQ(s.arrays[0]->GetSize(), 3);
  EXPECT_EQ((*s.arrays[0])[1], (FPoint{5, 0}));
  EXPECT_EQ((*s.arrays[0])[2], (FPoint{10.004f, 0}));  // the last point keeps its place
}

TEST(Polyline, FindNearestOnPolyline) {
  const Poly open = {{0, 0}, {10, 0}, {10, 10}};
  struct Row { const char* name; float x, y; int want; FPoint foot; };
  // A positive result is the segment, counted from 1, on which the foot of the perpendicular
  // falls. A negative one names a vertex: (12,-2) lies beyond the end of segment 1 and before the
  // start of segment 2, so the answer is -2. Past either end of the polyline the result is 0 and
  // the foot stays unwritten.
  static const Row rows[] = {
      {"beside the middle of the first segment", 5, 2, 1, {5, 0}},
      {"beside the second segment", 12, 4, 2, {10, 4}},
      {"foot near the shared vertex", 10.0005f, -3, -2, {10.0005f, 0}},
      {"outside the corner, beyond both segments", 12, -2, -2, {10, 0}},
      {"beyond the last vertex", 11, 12, 0, {}},
      {"before the first vertex", -1, -1, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint foot{-1, -1};
    EXPECT_EQ(FindNearestOnPolyline(r.x, r.y, open.data(), 3, &foot), r.want);
    if (r.want != 0) {
      EXPECT_NEAR(foot.x, r.foot.x, 1e-5);
      EXPECT_NEAR(foot.y, r.foot.y, 1e-5);
    } else {
      EXPECT_EQ(foot, (FPoint{-1, -1}));
    }
  }
  FPoint foot;
  EXPECT_EQ(FindNearestOnPolyline(0, 0, open.data(), 1, &foot), 0);
}

TEST(Polyline, LengthsAndPointsAtALength) {
  const Poly p = {{0, 0}, {3, 4}, {3, 10}};
  EXPECT_FLOAT_EQ(CalcPolylineLength(p.data(), int32_t{3}), 11);
  EXPECT_FLOAT_EQ(CalcPolylineLength(p.data(), int16_t{3}), 11);
  EXPECT_FLOAT_EQ(CalcPolylineLength(p.data(), int32_t{1}), 0);
  FPoint q;
  struct Row { float length; FPoint want; };
  // The segments measure 5 and 6. Length 2.5 is halfway along the first; length 8 is 3 into the
  // second, hence (3,7). Lengths below 0 or above 11 are held to the end points.
  static const Row rows[] = {{-1, {0, 0}}, {2.5f, {1.5f, 2}}, {8, {3, 7}}, {11, {3, 10}}, {50, {3, 10}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.length);
    EXPECT_EQ(PointAtPolylineLength(p.data(), 3, r.length, &q), 0);
    EXPECT_NEAR(q.x, r.want.x, 1e-5);
    EXPECT_NEAR(q.y, r.want.y, 1e-5);
  }
  EXPECT_EQ(PointAtPolylineLength(p.data(), 0, 1, &q), 1);

  // The result tells which argument is longer, 1 or 2, or 0 when they are nearly equal, as 10 and
  // 10.005 are. The sign of a list number does not matter.
  ListSet s({{{0, 0}, {10, 0}}, {{0, 0}, {10.005f, 0}}, {{0, 0}, {5, 0}}});
  EXPECT_EQ(CompareListLengths(s.set, 1, -2), 0);
  EXPECT_EQ(CompareListLengths(s.set, -1, 3), 1);
  EXPECT_EQ(CompareListLengths(s.set, 3, 2), 2);

  const Poly near = {{0.01f, 0}, {3, 4.005f}, {3, 10}};
  EXPECT_EQ(PointListsEqual(3, p.data(), 3, near.data()), 1);
  EXPECT_EQ(PointListsEqual(3, p.data(), 2, near.data()), 0);
  const Poly off = {{0, 0}, {3, 4.02f}, {3, 10}};
  EXPECT_EQ(PointListsEqual(3, p.data(), 3, off.data()), 0);
}

TEST(Polyline, CompareTurns) {
  const float deg = 3.14159265f / 180;
  struct Row { const char* name; float ref, b, c; int want; };
  // Turns are measured counter-clockwise from ref. In the first row b turns 270 - 180 = 90 degrees
  // and c turns 180, so b wins. In the fourth, b turns 0, which counts as 360, and c wins with
  // 210.
  const Row rows[] = {
      {"b turns less", 180 * deg, 270 * deg, 0, 1},
      {"c turns less", 180 * deg, 0, 270 * deg, 2},
      {"within 2 degrees", 0, 10 * deg, 11.5f * deg, 0},
      {"b straight back counts as a full turn", 90 * deg, 90 * deg, 300 * deg, 2},
      {"a turn under 2 degrees counts as a full turn", 0, 1.5f * deg, 200 * deg, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(CompareTurns(r.ref, r.b, r.c), r.want);
  }
}

TEST(Polyline, SpansAndMiddlePoints) {
  const float lengths[] = {2, 10, 4, 9};
  int idx[4];
  ASSERT_EQ(SelectLongSpans(lengths, 4, idx), 3);  // at least 2 + 8/3 - 1
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 2);
  EXPECT_EQ(idx[2], 3);
  ASSERT_EQ(SelectLongSpans(lengths, 1, idx), 1);
  EXPECT_EQ(idx[0], 0);

  float d = -1;
  // The distance is taken from the chord between the end points, here the x axis, so the point
  // (5,4) wins with 4. The result is an index from 0, and 0 also means none found, as for the loop
  // whose ends nearly coincide.
  const Poly arch = {{0, 0}, {1, 3}, {5, 4}, {9, 3.5f}, {10, 0}};
  EXPECT_EQ(FindFarthestMiddlePoint(arch.data(), 5, &d), 2);
  EXPECT_FLOAT_EQ(d, 4);
  const Poly hook = {{0, 0}, {0.5f, 5}, {1, 0.2f}, {30, 0}};  // the tall point lies too early
  EXPECT_EQ(FindFarthestMiddlePoint(hook.data(), 4, &d), 2);
  const Poly loop = {{0, 0}, {5, 5}, {0, 0.0005f}};
  EXPECT_EQ(FindFarthestMiddlePoint(loop.data(), 3, &d), 0);

  FPoint pts[4];
  int ids[4];
  int n = 0;
  // Points are kept in order of the last argument. The fourth call repeats key 5, so it adds
  // nothing and the first point with that key stays.
  InsertSortedPoint(pts, ids, &n, 0, 0, 1);
  InsertSortedPoint(pts, ids, &n, 9, 9, 9);
  InsertSortedPoint(pts, ids, &n, 5, 5, 5);
  InsertSortedPoint(pts, ids, &n, 7, 7, 5);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(ids[1], 5);
  EXPECT_EQ(pts[1], (FPoint{5, 5}));
  EXPECT_EQ(pts[2], (FPoint{9, 9}));
}

// Each side starts at i = 1, since its first corner was already added by the side before; two
// sides of 10 give 1 + 20 points. At least one corner is needed.
Poly Dense(const Poly& corners, int perSide) {
  Poly out{corners[0]};
  for (size_t k = 0; k + 1 < corners.size(); ++k)
    for (int i = 1; i <= perSide; ++i) {
      float t = static_cast<float>(i) / perSide;
      out.push_back({corners[k].x + t * (corners[k + 1].x - corners[k].x), corners[k].y + t * (corners[k + 1].y - corners[k].y)});
    }
  return out;
}

TEST(Polyline, ReduceToControlPoints) {
  const Poly ell = Dense({{0, 0}, {10, 0}, {10, 10}}, 10);  // 21 points, corner at 10
  FPoint out[32];
  int count = 0;

  // With two wanted and none fixed, the ends are joined by the middle of the chord, (5,5), which
  // does not lie on the polyline.
  ASSERT_EQ(ReducePolylineToControlPoints(ell.data(), 21, out, &count, nullptr, 0, 2), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(out[0], (FPoint{0, 0}));
  EXPECT_EQ(out[1], (FPoint{5, 5}));
  EXPECT_EQ(out[2], (FPoint{10, 10}));
  EXPECT_EQ(out[3], (FPoint{0, 0}));

  ASSERT_EQ(ReducePolylineToControlPoints(ell.data(), 21, out, &count, nullptr, 0, 3), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(out[1], (FPoint{10, 0}));  // the corner, farthest from the chord

  // The first fixed point is replaced by its foot on the polyline, (4.2,0). Both ends, this foot
  // and the corner make up the four wanted.
  const FPoint fixed[] = {{4.2f, 0.3f}, {-3, -3}};  // the second finds no place
  ASSERT_EQ(ReducePolylineToControlPoints(ell.data(), 21, out, &count, fixed, 2, 4), 0);
  ASSERT_EQ(count, 4);
  EXPECT_NEAR(out[1].x, 4.2f, 1e-6);
  EXPECT_EQ(out[1].y, 0);
  EXPECT_EQ(out[2], (FPoint{10, 0}));
  EXPECT_EQ(out[4], (FPoint{0, 0}));

  // More points wanted than the polyline has: every point once, then it stops.
  ASSERT_EQ(ReducePolylineToControlPoints(ell.data(), 21, out, &count, nullptr, 0, 30), 0);
  EXPECT_LE(count, 21);
  EXPECT_GE(count, 3);

  // A wanted count of 1 is refused, and the count is set to 0 rather than left from the last call.
  EXPECT_EQ(ReducePolylineToControlPoints(ell.data(), 21, out, &count, fixed, 2, 1), 1);
  EXPECT_EQ(count, 0);
}

// The output is written into a heap block of exactly the room the header names, so
// the address sanitizer stops a write of one point too many: with fixed points the
// first control set (ends and fixed feet) may already be larger than the count wanted.
TEST(Polyline, ReduceToControlPointsStaysInItsRoom) {
  const Poly line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  const FPoint two[] = {{1.5f, 0}, {2.5f, 0}};
  const FPoint three[] = {{0.5f, 0}, {1.5f, 0}, {3.5f, 0}};
  struct Row { const char* name; const FPoint* fixed; int fixedCount, wanted, count; };
  // The wanted number is no upper limit: both ends and the foot of each fixed point are kept, so
  // two fixed points give four even when none are wanted.
  static const Row rows[] = {
      {"two fixed, three wanted: ends and feet make four", two, 2, 3, 4},
      {"two fixed, two wanted", two, 2, 2, 4},
      {"two fixed, none wanted", two, 2, 0, 4},
      {"three fixed, four wanted", three, 3, 4, 5},
      {"two fixed, six wanted: inner points join", two, 2, 6, 6},
      {"none fixed, two wanted: ends and their midpoint", nullptr, 0, 2, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int room = ReducedControlPointRoom(r.wanted, r.fixedCount);
    std::unique_ptr<FPoint[]> out(new FPoint[static_cast<size_t>(room)]);
    int count = -1;
    ASSERT_EQ(ReducePolylineToControlPoints(line.data(), 5, out.get(), &count, r.fixed, r.fixedCount, r.wanted), 0);
    EXPECT_EQ(count, r.count);
    // Stops the test before out[count] could be read past the end of the block.
    ASSERT_LT(count, room);
    EXPECT_EQ(out[0], (FPoint{0, 0}));
    EXPECT_EQ(out[count - 1], (FPoint{4, 0}));
    EXPECT_EQ(out[count], (FPoint{0, 0}));  // the trim cell
  }
  // Two feet and two ends make 4, plus the trim cell 5; with ten wanted, 10 + 1.
  EXPECT_EQ(ReducedControlPointRoom(3, 2), 5);
  EXPECT_EQ(ReducedControlPointRoom(3, 0), 4);
  EXPECT_EQ(ReducedControlPointRoom(10, 2), 11);
}

}  // namespace

// The area centroid, not the mean of the vertices: extra points along one side do
// not pull it; one point is itself; no area gives the mean.
TEST(Polygon, Centroid) {
  struct Row {
    const char* name;
    std::vector<FPoint> points;
    FPoint expected;
  };
  // With extra points along the bottom, the mean of the vertices would have y = 120 / 7, about 17,
  // instead of 30. The square far from the origin tests precision: products near 1e8 are 8 apart
  // in float, more than its whole area of 4.
  const Row rows[] = {
      {"rectangle", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {50, 30}},
      {"rectangle closed, clockwise", {{0, 0}, {0, 60}, {100, 60}, {100, 0}, {0, 0}}, {50, 30}},
      {"rectangle with points along the bottom", {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}, {100, 60}, {0, 60}},
       {50, 30}},
      {"right triangle", {{0, 0}, {3, 0}, {0, 3}}, {1, 1}},
      {"far from the origin", {{10000, 10000}, {10002, 10000}, {10002, 10002}, {10000, 10002}}, {10001, 10001}},
      {"one point", {{3, 4}}, {3, 4}},
      {"two points", {{0, 0}, {4, 2}}, {2, 1}},
      {"collinear", {{0, 0}, {1, 0}, {5, 0}}, {2, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint c{-1, -1};
    ASSERT_EQ(CalcPolygonCentroid(row.points.data(), static_cast<int>(row.points.size()), &c), 0);
    EXPECT_NEAR(c.x, row.expected.x, 1e-3);
    EXPECT_NEAR(c.y, row.expected.y, 1e-3);
  }
  FPoint c{7, 7};
  // No points is a failure, and the output keeps its old value.
  EXPECT_EQ(CalcPolygonCentroid(nullptr, 0, &c), 1);
  EXPECT_EQ(c, (FPoint{7, 7}));
}

// The longest inside part of a segment; a concave polygon cuts it in two.
TEST(Polygon, ClipSegment) {
  // A U shape: two arms from x 0 to 4 and 6 to 10, joined below y 2.
  const std::vector<FPoint> u{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}};
  const std::vector<FPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Row {
    const char* name;
    const std::vector<FPoint>* polygon;
    FPoint a, b;
    int result;
    FPoint from, to;
  };
  // At y 5 the segment from x -1 to 7 lies inside the U from 0 to 4 and from 6 to 7, so the first
  // part is returned. At y 1 it passes below the notch and stays whole. The result keeps the
  // direction from a to b, and the diagonal row meets two edges at once in each corner.
  const Row rows[] = {
      {"across the square", &square, {-5, 5}, {15, 5}, 0, {0, 5}, {10, 5}},
      {"reversed", &square, {15, 5}, {-5, 5}, 0, {10, 5}, {0, 5}},
      {"starting inside", &square, {5, 5}, {15, 5}, 0, {5, 5}, {10, 5}},
      {"wholly inside", &square, {2, 2}, {3, 3}, 0, {2, 2}, {3, 3}},
      {"through a vertex", &square, {-5, -5}, {15, 15}, 0, {0, 0}, {10, 10}},
      {"the longer arm of the U", &u, {-1, 5}, {7, 5}, 0, {0, 5}, {4, 5}},
      {"the wider part of the U", &u, {-1, 1}, {12, 1}, 0, {0, 1}, {10, 1}},
      {"missing", &square, {-5, 20}, {15, 20}, 1, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint from{-9, -9}, to{-9, -9};
    ASSERT_EQ(ClipSegmentToPolygon(row.a, row.b, row.polygon->data(), static_cast<int>(row.polygon->size()), &from,
                                   &to),
              row.result);
    if (row.result != 0) continue;
    EXPECT_NEAR(from.x, row.from.x, 1e-4);
    EXPECT_NEAR(from.y, row.from.y, 1e-4);
    EXPECT_NEAR(to.x, row.to.x, 1e-4);
    EXPECT_NEAR(to.y, row.to.y, 1e-4);
  }
  FPoint from{}, to{};
  // Two points enclose nothing, so the call fails whatever the segment is.
  EXPECT_EQ(ClipSegmentToPolygon({0, 0}, {1, 1}, square.data(), 2, &from, &to), 1);
}
