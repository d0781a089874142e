#include "markerfiles/NotchCuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "markerfiles/OutlineOffset.h"
#include "markerfiles/tests/OutlineExpect.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace markerfiles;

namespace {

// A notch shape: the first notch at the shape's point, the second in the record.
std::unique_ptr<CShape> Notch(int16_t kind1, FPoint at1, FPoint dir1, float depth1, float width1, int16_t kind2 = 0,
                              FPoint at2 = {}, FPoint dir2 = {}, float depth2 = 0, float width2 = 0) {
  return NotchShape({kind1, at1, dir1, depth1, width1}, {kind2, at2, dir2, depth2, width2});
}

const std::vector<FPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

}  // namespace

TEST(CutNotches, KindsTable) {
  struct Case {
    const char* name;
    int16_t kind1, kind2;
    std::vector<FPoint> want;
  };
  const std::vector<FPoint> v = {{0, 0}, {4.8f, 0}, {5, 0.6f}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<FPoint> slot = {{0, 0},    {4.8f, 0}, {4.8f, 0.6f}, {5.2f, 0.6f}, {5.2f, 0},
                                    {10, 0},   {10, 10},  {0, 10},      {0, 0}};
  const Case cases[] = {
      {"V", 3, 0, v},
      {"slot", 4, 0, slot},
      {"kind 1 not cut", 1, 0, kSquare},
      {"kind 2 not cut", 2, 0, kSquare},
      {"no valid kind", 0, 9, kSquare},
      // The second notch lies on the right side; when valid it is the one cut.
      {"second kind wins", 3, 4,
       {{0, 0}, {10, 0}, {10, 4.8f}, {9.4f, 4.8f}, {9.4f, 5.2f}, {10, 5.2f}, {10, 10}, {0, 10}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeGroup group;
    group.AddShape(Notch(c.kind1, {5, 0}, {0, -1}, 0.6f, 0.4f, c.kind2, {10, 5}, {1, 0}, 0.6f, 0.4f));
    CPointArray a = PointArray(kSquare);
    CutNotches(group, a);
    ExpectNear(PointsOf(a), c.want);
  }
}

TEST(CutNotches, NotchAtTheStartIsCutWhole) {
  CShapeGroup group;
  group.AddShape(Notch(3, {5, 0}, {0, -1}, 0.6f, 0.4f));
  CPointArray a = PointArray({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}});
  CutNotches(group, a);
  // The start point lay inside the cut and goes: one point less, three more.
  ASSERT_EQ(a.GetSize(), 8);
  EXPECT_EQ(a[0], a[7]);
  // The V lies in one piece, and the old start point is gone from the outline.
  std::vector<FPoint> p = PointsOf(a);
  int at = -1;
  for (int i = 0; i + 2 < int(p.size()); ++i)
    if (std::fabs(p[size_t(i)].x - 4.8f) < 1e-4 && std::fabs(p[size_t(i)].y) < 1e-4) at = i;
  ASSERT_GE(at, 0);
  ExpectNear({p[size_t(at)], p[size_t(at) + 1], p[size_t(at) + 2]}, {{4.8f, 0}, {5, 0.6f}, {5.2f, 0}});
  for (const FPoint& q : p) EXPECT_FALSE(q.x == 5 && q.y == 0);
}

TEST(CutNotches, SlidesTheCutOntoTheOutline) {
  // The notch position lies 0.3 off the edge: the base is moved onto it.
  CShapeGroup group;
  group.AddShape(Notch(3, {5, -0.3f}, {0, -1}, 0.6f, 0.4f));
  CPointArray a = PointArray(kSquare);
  CutNotches(group, a);
  ExpectNear(PointsOf(a), {{0, 0}, {4.8f, 0}, {5, 0.6f}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(CutNotches, StopsBeforeTheRoomRunsOut) {
  // 828 points: one more V would need 831.
  std::vector<FPoint> big;
  for (int i = 0; i < 825; ++i) big.push_back({float(i) * 0.2f, 0});
  big.push_back({164.8f, 10});
  big.push_back({0, 10});
  big.push_back({0, 0});
  ASSERT_EQ(big.size(), 828u);
  CShapeGroup group;
  group.AddShape(Notch(3, {80.1f, 0}, {0, -1}, 0.6f, 0.04f));
  CPointArray a = PointArray(big);
  CutNotches(group, a);
  EXPECT_EQ(PointsOf(a), big);
  // With room the same notch is cut.
  big.erase(big.begin() + 1);
  CPointArray b = PointArray(big);
  CutNotches(group, b);
  EXPECT_EQ(b.GetSize(), int(big.size()) + 3);
}

TEST(CutNotches, MissingCrossingSkipsTheNotch) {
  // A notch far beside the outline whose axis meets nothing.
  CShapeGroup group;
  group.AddShape(Notch(3, {50, 50}, {1, -1}, 0.6f, 0.4f));
  CPointArray a = PointArray({{0, 0}, {10, 0}, {10, 1}, {0, 0}});
  CutNotches(group, a);
  EXPECT_EQ(a.GetSize(), 4);
}

TEST(FindOutlineCrossing, ReturnCodes) {
  struct Case {
    const char* name;
    FPoint a, b;
    int want;
    FPoint at;
  };
  const Case cases[] = {
      {"inside edge 0", {5, 5}, {5, 1}, 1, {5, 0}},
      {"inside edge 2", {5, 5}, {5, 9}, 3, {5, 10}},
      {"on point 1 of edge 0", {10, -5}, {10, -1}, -2, {10, 0}},
      {"on point 0", {0, 5}, {0, -1}, -1, {0, 0}},
      {"points 0.00001 apart", {5, 5}, {5, 5.000009f}, 0, {}},
      {"crossing nothing", {20, 0}, {20, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FPoint at{-1, -1};
    EXPECT_EQ(FindOutlineCrossing(kSquare.data(), int(kSquare.size()), c.a, c.b, &at), c.want);
    if (c.want != 0) {
      EXPECT_NEAR(at.x, c.at.x, 1e-5);
      EXPECT_NEAR(at.y, c.at.y, 1e-5);
    }
  }
}
