#include "markerfiles/OutlineOffset.h"
#include "markerfiles/tests/OutlineExpect.h"
#include "markerfiles/tests/PieceShapesKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using markerfiles::ShrinkOutline;

namespace {

// The distinct corners of a closed outline, sorted, so that a result may start
// anywhere and run either way.
std::vector<FPoint> Corners(const CPointArray& a) {
  std::vector<FPoint> p = PointsOf(a);
  if (!p.empty()) p.pop_back();
  std::sort(p.begin(), p.end(), [](FPoint l, FPoint r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
  return p;
}


const std::vector<FPoint> kRect = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}};

}  // namespace

TEST(ShrinkOutline, RectangleGapsTable) {
  struct Case {
    const char* name;
    std::vector<FPoint> outline;
    float gaps[4];  // top, bottom, left, right
    std::vector<FPoint> corners;
  };
  const std::vector<FPoint> clockwise(kRect.rbegin(), kRect.rend());
  const Case cases[] = {
      {"all four by 1", kRect, {1, 1, 1, 1}, {{-1, -1}, {-1, 5}, {11, -1}, {11, 5}}},
      {"only the top", kRect, {0.5f, 0, 0, 0}, {{0, 0}, {0, 4.5f}, {10, 0}, {10, 4.5f}}},
      {"each side its own", kRect, {1, 2, 3, 4}, {{-3, -2}, {-3, 5}, {14, -2}, {14, 5}}},
      {"inward", kRect, {-1, -1, -1, -1}, {{1, 1}, {1, 3}, {9, 1}, {9, 3}}},
      {"clockwise the same", clockwise, {1, 2, 3, 4}, {{-3, -2}, {-3, 5}, {14, -2}, {14, 5}}},
      {"three collinear on the bottom", {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}, {1, 1, 1, 1},
       {{-1, -1}, {-1, 5}, {11, -1}, {11, 5}}},
      {"starting mid-side", {{5, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}, {5, 0}}, {1, 1, 1, 1},
       {{-1, -1}, {-1, 5}, {11, -1}, {11, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPointArray a = PointArray(c.outline);
    EXPECT_EQ(ShrinkOutline(a, c.gaps), 0);
    ASSERT_EQ(a.GetSize(), 5) << "four corners and the closing point";
    EXPECT_EQ(a[0], a[4]);
    ExpectNear(Corners(a), c.corners);
  }
}

TEST(ShrinkOutline, OrientationIsKept) {
  const std::vector<FPoint> clockwise(kRect.rbegin(), kRect.rend());
  const float gaps[4] = {1, 1, 1, 1};
  for (const auto& outline : {kRect, clockwise}) {
    CPointArray a = PointArray(outline);
    ASSERT_EQ(ShrinkOutline(a, gaps), 0);
    double area = 0;
    for (int i = 0; i + 1 < a.GetSize(); ++i) area += double(a[i].x) * a[i + 1].y - double(a[i + 1].x) * a[i].y;
    EXPECT_NEAR(std::fabs(area) / 2, 12.0 * 6.0, 1e-3);
    double before = 0;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
      before += double(outline[i].x) * outline[i + 1].y - double(outline[i + 1].x) * outline[i].y;
    EXPECT_EQ(area > 0, before > 0);
  }
}

TEST(ShrinkOutline, NothingToDoLeavesTheOutline) {
  struct Case {
    const char* name;
    std::vector<FPoint> outline;
    float gaps[4];
  };
  const Case cases[] = {
      {"gaps of 0.005", kRect, {0.005f, 0.005f, -0.005f, 0.005f}},
      {"three points", {{0, 0}, {10, 0}, {0, 0}}, {1, 1, 1, 1}},
      {"no points", {}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPointArray a = PointArray(c.outline);
    EXPECT_EQ(ShrinkOutline(a, c.gaps), 0);
    EXPECT_EQ(PointsOf(a), c.outline);
  }
}

TEST(ShrinkOutline, FailedStepLeavesTheOutlineAndSaysSo) {
  struct Case {
    const char* name;
    std::vector<FPoint> outline;
    float gaps[4];
  };
  const Case cases[] = {
      // Moved inward by more than half its height the rectangle has nothing left.
      {"collapsed inward", kRect, {-3, -3, -3, -3}},
      {"a gap that is no number", kRect, {NAN, 0, 0, 0}},
      {"all points on one line", {{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPointArray a = PointArray(c.outline);
    EXPECT_EQ(ShrinkOutline(a, c.gaps), 1);
    EXPECT_EQ(PointsOf(a), c.outline);
  }
}

TEST(ShrinkOutline, ConcaveCornerAndLoopsAreCleaned) {
  // An L: the inner corner moves with both its sides, no loop is left.
  CPointArray l = PointArray({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}});
  const float one[4] = {1, 1, 1, 1};
  ASSERT_EQ(ShrinkOutline(l, one), 0);
  ExpectNear(Corners(l), {{-1, -1}, {-1, 11}, {5, 5}, {5, 11}, {11, -1}, {11, 5}});

  // A slot of width 1 closed by gaps of 1 on each wall: the walls' offsets cross and
  // the trace keeps the outside, so the slot disappears.
  CPointArray u = PointArray({{0, 0}, {10, 0}, {10, 10}, {5.5f, 10}, {5.5f, 3}, {4.5f, 3}, {4.5f, 10}, {0, 10}, {0, 0}});
  ASSERT_EQ(ShrinkOutline(u, one), 0);
  for (const FPoint& p : PointsOf(u)) EXPECT_TRUE(p.y < 0 || p.y > 10 || p.x < 0 || p.x > 10) << p;
  ExpectNear(Corners(u), {{-1, -1}, {-1, 11}, {11, -1}, {11, 11}});

  // A narrow V groove: the offset walls meet far above the top as a spike, which
  // lies outside the traced boundary.
  CPointArray v = PointArray({{0, 0}, {10, 0}, {10, 10}, {5.5f, 10}, {5, 4}, {4.5f, 10}, {0, 10}, {0, 0}});
  ASSERT_EQ(ShrinkOutline(v, one), 0);
  ExpectNear(Corners(v), {{-1, -1}, {-1, 11}, {11, -1}, {11, 11}});

  // A tooth as high as the gap on the top: the corner of its moved upright lies at the
  // moved upright's end, which is no collapse; the tooth stays in the result.
  CPointArray tooth = PointArray({{0, 0}, {10, 0}, {10, 4}, {7, 4}, {7, 5}, {5, 4}, {0, 4}, {0, 0}});
  ASSERT_EQ(ShrinkOutline(tooth, one), 0);
  bool reaches = false;
  for (const FPoint& p : PointsOf(tooth)) reaches = reaches || p.y > 5.5f;
  EXPECT_TRUE(reaches) << testing::PrintToString(PointsOf(tooth));
  ExpectNear(std::vector<FPoint>{Corners(tooth).back()}, {{11, 5}});
}

TEST(RemoveOutlineLoops, RefusesAnOutlineItCannotCloseAndKeepsIt) {
  // Not closed: the trace cannot come back to its start.
  const std::vector<FPoint> open = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 2}};
  CPointArray a = PointArray(open);
  EXPECT_EQ(markerfiles::RemoveOutlineLoops(a), 1);
  EXPECT_EQ(PointsOf(a), open);
}
