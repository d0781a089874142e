// Outline subtraction and its crossing classes, and the remaining area against shapely.
#include "polygon/SubtractOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "OutlineKit.h"
#include "base/GeomKernel.h"
#include "polygon/tests/ClipShapelyOracle.h"

namespace {

using Points = std::vector<FPoint>;


int16_t Count(const Points& p) { return static_cast<int16_t>(p.size()); }

std::vector<Points> Outlines(const SubtractResult& r) {
  std::vector<Points> out;
  size_t at = 0;
  for (int16_t c : r.counts) {
    out.emplace_back(r.points.begin() + long(at), r.points.begin() + long(at + size_t(c)));
    at += size_t(c);
  }
  EXPECT_EQ(at, r.points.size());
  return out;
}

// The same closed outline, whatever point it starts at.
bool SameOutline(const Points& got, const Points& want) {
  if (got.size() != want.size() || got.empty() || got.front() != got.back()) return false;
  const size_t n = want.size() - 1;
  for (size_t shift = 0; shift < n; ++shift) {
    bool same = true;
    for (size_t k = 0; k < n && same; ++k) same = got[(k + shift) % n] == want[k];
    if (same) return true;
  }
  return false;
}

TEST(ClassifyCrossing, Classes) {
  // A's corner at the origin, A coming along -y to it... A runs counter-clockwise round
  // the square 0..10, so at (10, 0) it comes from (0, 0) and goes on to (10, 10).
  const FPoint aPrev{0, 0}, x{10, 0}, aNext{10, 10};
  struct Row {
    const char* name;
    FPoint bPrev, bNext;
    int16_t cls;
  } rows[] = {
      {"B comes in from outside and goes inside", {15, -5}, {5, 5}, 3},
      {"B comes from inside and leaves", {5, 5}, {15, -5}, 6},
      {"B inside on both spokes, turning left", {5, 2}, {8, 8}, 8},
      {"B inside on both spokes, turning right", {8, 8}, {5, 2}, 9},
      {"B in along A's outgoing edge, out", {10, 5}, {15, -5}, 14},
      {"B out along A's incoming edge, from inside", {5, 5}, {5, 0}, 10},
      {"B along both of A's edges, the other way", {10, 5}, {5, 0}, 15},
      {"B twice along one edge", {10, 5}, {10, 8}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClassifyCrossing(aNext, aPrev, row.bNext, row.bPrev, x), row.cls);
  }
}

TEST(SubtractOutline, Table) {
  // A narrow strip whose closing corner at index 0 is where a piece's corner meets it.
  const Points strip = Rect(0, 0, 100, 10);
  struct Row {
    const char* name;
    Points a, b;
    int16_t code;
    std::vector<Points> outlines;  // empty: compare areas only
    std::vector<double> areas;
  } rows[] = {
      {"a corner cut away: an L", Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 0,
       {{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}}}, {75}},
      {"a piece across a strip cuts it in two", strip, Rect(40, -5, 50, 15), 0, {}, {500, 400}},
      {"a piece wholly inside leaves the region as it was", Rect(0, 0, 10, 10), Rect(3, 3, 6, 6), 1,
       {Rect(0, 0, 10, 10)}, {100}},
      {"a piece outside sharing a whole edge leaves the region", Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), 0,
       {Rect(0, 0, 10, 10)}, {100}},
      {"a piece whose corner sits on the region's first corner", Rect(0, 0, 10, 10), Rect(-5, -5, 0, 0), 1,
       {Rect(0, 0, 10, 10)}, {100}},
      {"a piece over the region's first corner", Rect(0, 0, 10, 10), Rect(-5, -5, 4, 3), 0, {}, {100 - 12}},
      {"a piece over the region's top edge", Rect(0, 0, 10, 10), Rect(2, 6, 8, 14), 0, {}, {100 - 24}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SubtractResult r;
    ASSERT_EQ(SubtractOutline(row.a.data(), Count(row.a), row.b.data(), Count(row.b), &r), row.code);
    const std::vector<Points> got = Outlines(r);
    ASSERT_EQ(got.size(), row.areas.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(SignedArea(got[k].data(), int(got[k].size())), row.areas[k], 1e-3) << testing::PrintToString(got[k]);
      if (!row.outlines.empty())
        EXPECT_TRUE(SameOutline(got[k], row.outlines[k])) << testing::PrintToString(got[k]);
    }
  }
}

TEST(SubtractOutline, SliverTraceIsDiscarded) {
  // The piece's edge runs 0.0005 inside the region's bottom edge: the trace between
  // them closes as a sliver of fewer than four points once cleaned, so the region is
  // what remains.
  const Points a = Rect(0, 0, 10, 10);
  const Points b = {{-5, 0.0005f}, {15, 0.0005f}, {15, -5}, {-5, -5}, {-5, 0.0005f}};
  Points ccw(b.rbegin(), b.rend());
  SubtractResult r;
  const int16_t code = SubtractOutline(a.data(), Count(a), ccw.data(), Count(ccw), &r);
  ASSERT_TRUE(code == 0 || code == 1) << code;
  ASSERT_EQ(r.counts.size(), 1u);
  EXPECT_NEAR(SignedArea(r.points.data(), r.counts[0]), 100, 0.01);
}

TEST(SubtractOutline, SharedCornerCutsBothParts) {
  // The piece's corner sits on a corner of the region (3, 2), where the region runs on
  // inside the piece: the overlap comes in two parts that meet there, and both go. The
  // walk passes that corner on the piece's outline and never comes back to a crossing.
  const Points a = {{5, 1}, {3, 2}, {1, 7}, {-2, 3}, {-4, 2}, {-7, -1}, {-3, -4}, {-1, -4}, {1, -4}, {4, -2}, {5, 1}};
  const Points b = {{8, 5}, {5, 8}, {1, 6}, {3, 2}, {6, -1}, {8, 5}};
  SubtractResult r;
  EXPECT_EQ(SubtractOutline(a.data(), Count(a), b.data(), Count(b), &r), 0);
  ASSERT_EQ(r.counts.size(), 1u);
  EXPECT_NEAR(SignedArea(r.points.data(), r.counts[0]), 67.2916667, 1e-4);  // shapely's difference
}

TEST(SubtractOutline, BadInputIsAnsweredAndFailuresWriteNothing) {
  const Points square = Rect(0, 0, 10, 10);
  const Points bad = {{NAN, 0}, {1, NAN}, {INFINITY, 2}, {5, 5}, {NAN, 0}};
  const Points repeated = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  for (const Points* a : {&square, &bad, &repeated})
    for (const Points* b : {&square, &bad, &repeated}) {
      SubtractResult r;
      r.counts = {42};
      const int16_t code = SubtractOutline(a->data(), Count(*a), b->data(), Count(*b), &r);
      EXPECT_TRUE(code >= -2 && code <= 1) << code;
      if (code < 0) EXPECT_EQ(r.counts, std::vector<int16_t>{42});
      if (code == 1) {  // a as it was, bit for bit (NaN included)
        ASSERT_EQ(r.points.size(), a->size());
        EXPECT_EQ(std::memcmp(r.points.data(), a->data(), a->size() * sizeof(FPoint)), 0);
      }
    }
  SubtractResult r;
  EXPECT_EQ(SubtractOutline(square.data(), 0, square.data(), -3, &r), 1);
  EXPECT_TRUE(r.points.empty());
}

// Pairs in general position (random corners, no shared vertices or collinear edges):
// the outlines left have the area shapely finds for the difference.
TEST(SubtractOutlineAgainstShapely, DifferenceArea) {
  std::mt19937 rng(1229);
  std::uniform_real_distribution<float> offset(-9, 9);
  ClipShapelyOracle oracle;
  struct Asked {
    Points a, b;
    double area;
  };
  std::vector<Asked> asked;
  for (int c = 0; c < 200; ++c) {
    const bool convex = c % 2 == 0;
    const Points a = RandomOutline(rng, 3 + c % 10, 0, 0, convex ? 8.f : 4.f, 8.f);
    const Points b = RandomOutline(rng, 3 + (c / 3) % 7, offset(rng), offset(rng), convex ? 5.f : 2.f, 5.f);
    SubtractResult r;
    const int16_t code = SubtractOutline(a.data(), Count(a), b.data(), Count(b), &r);
    if (code != 0) continue;  // untouched (a hole or apart) or refused
    double area = 0;
    size_t at = 0;
    for (int16_t n : r.counts) {
      area += SignedArea(r.points.data() + at, n);
      at += size_t(n);
    }
    oracle.AskDifference(a, b);
    asked.push_back({a, b, area});
  }
  ASSERT_FALSE(asked.empty());
  const auto answers = oracle.Answers();
  if (!answers) GTEST_SKIP() << "python3-shapely is not installed";
  ASSERT_EQ(answers->size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k)
    EXPECT_NEAR(asked[k].area, (*answers)[k], std::max(1e-4 * (*answers)[k], 1e-4))
        << testing::PrintToString(asked[k].a) << " minus " << testing::PrintToString(asked[k].b);
}

}  // namespace
