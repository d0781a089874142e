#include "markerfiles/NotchCuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "markerfiles/OutlineOffset.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace markerfiles;

namespace {

CPointArray Outline(std::vector<FPoint> pts) {
  CPointArray a;
  a.SetData(int(pts.size()), pts.data());
  return a;
}
std::vector<FPoint> Points(const CPointArray& a) { return {a.GetData(), a.GetData() + a.GetSize()}; }

void ExpectNear(const std::vector<FPoint>& got, const std::vector<FPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
  }
}

void Put16(uint8_t* rec, size_t at, int16_t v) { std::memcpy(rec + at, &v, 2); }
void PutF(uint8_t* rec, size_t at, float v) { std::memcpy(rec + at, &v, 4); }

// A notch shape: the first notch at the shape's point, the second in the record.
std::unique_ptr<CShape> Notch(int16_t kind1, FPoint at1, FPoint dir1, float depth1, float width1, int16_t kind2 = 0,
                              FPoint at2 = {}, FPoint dir2 = {}, float depth2 = 0, float width2 = 0) {
  uint8_t rec[Mark37Rec::kSize] = {};
  Put16(rec, 0, 1);
  Put16(rec, 2, kind1);
  Put16(rec, 4, kind2);
  PutF(rec, 16, at2.x), PutF(rec, 20, at2.y);
  PutF(rec, 24, dir1.x), PutF(rec, 28, dir1.y);
  PutF(rec, 32, dir2.x), PutF(rec, 36, dir2.y);
  PutF(rec, 40, depth1), PutF(rec, 44, depth2);
  PutF(rec, 48, width1), PutF(rec, 52, width2);
  auto shape = std::make_unique<CShape>();
  const float point[2] = {at1.x, at1.y};
  EXPECT_EQ(shape->SetGeometry(kGeomTwoArmMark, point, rec), 0);
  return shape;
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
    CPointArray a = Outline(kSquare);
    CutNotches(group, a);
    ExpectNear(Points(a), c.want);
  }
}

TEST(CutNotches, NotchAtTheStartIsCutWhole) {
  CShapeGroup group;
  group.AddShape(Notch(3, {5, 0}, {0, -1}, 0.6f, 0.4f));
  CPointArray a = Outline({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}});
  CutNotches(group, a);
  // The start point lay inside the cut and goes: one point less, three more.
  ASSERT_EQ(a.GetSize(), 8);
  EXPECT_EQ(a[0], a[7]);
  // The V lies in one piece, and the old start point is gone from the outline.
  std::vector<FPoint> p = Points(a);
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
  CPointArray a = Outline(kSquare);
  CutNotches(group, a);
  ExpectNear(Points(a), {{0, 0}, {4.8f, 0}, {5, 0.6f}, {5.2f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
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
  CPointArray a = Outline(big);
  CutNotches(group, a);
  EXPECT_EQ(Points(a), big);
  // With room the same notch is cut.
  big.erase(big.begin() + 1);
  CPointArray b = Outline(big);
  CutNotches(group, b);
  EXPECT_EQ(b.GetSize(), int(big.size()) + 3);
}

TEST(CutNotches, MissingCrossingSkipsTheNotch) {
  // A notch far beside the outline whose axis meets nothing.
  CShapeGroup group;
  group.AddShape(Notch(3, {50, 50}, {1, -1}, 0.6f, 0.4f));
  CPointArray a = Outline({{0, 0}, {10, 0}, {10, 1}, {0, 0}});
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
