// Tangent points of points, circles and point lists, and the neighbour point on a list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "geometry/GeometryEngine.h"
#include "testkit/EngineTestKit.h"

namespace {

ArcRecord Circle(float x, float y, float r) { return ArcRecord{x, y, r, 0, 0}; }

void ExpectPoint(const FPoint& got, float x, float y, float tolerance = 0.001f) {
  EXPECT_NEAR(got.x, x, tolerance) << got;
  EXPECT_NEAR(got.y, y, tolerance) << got;
}

class EngineTangent : public testing::Test {
 protected:
  CGeometryEngine engine;
};

TEST_F(EngineTangent, TangentPointFromPointPicksTheSideOfTheReference) {
  struct Row {
    const char* name;
    FPoint p, r;
    int16_t code;
    FPoint want;
  };
  // From (2, 0) the tangents touch the unit circle at 60 degrees either side.
  static const Row rows[] = {
      {"reference above", {2, 0}, {0, 5}, 0, {0.5f, 0.8660254f}},
      {"reference below", {2, 0}, {0, -5}, 0, {0.5f, -0.8660254f}},
      {"reference level: the second point", {2, 0}, {5, 0}, 0, {0.5f, -0.8660254f}},
      {"inside the circle", {0.5f, 0}, {0, 5}, -1, {9, 9}},
      {"0.0005 outside: within the margin", {1.0005f, 0}, {0, 5}, -1, {9, 9}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out{9, 9};
    EXPECT_EQ(engine.TangentPointFromPoint(r.p, Circle(0, 0, 1), r.r, &out), r.code);
    ExpectPoint(out, r.want.x, r.want.y);
  }
}

TEST_F(EngineTangent, TangentCircleCircleOuterAndCrossing) {
  struct Row {
    const char* name;
    ArcRecord c1, c2;
    FPoint r1, r2;
    int16_t code;
    FPoint want1, want2;
  };
  static const Row rows[] = {
      {"outer on the left", Circle(0, 0, 1), Circle(10, 0, 1), {0, 3}, {10, 3}, 0, {0, 1}, {10, 1}},
      {"outer on the right", Circle(0, 0, 1), Circle(10, 0, 1), {0, -3}, {10, -3}, 0, {0, -1}, {10, -1}},
      {"outer, larger circles", Circle(0, 0, 2), Circle(10, 0, 2), {5, 1}, {5, 1}, 0, {0, 2}, {10, 2}},
      // The crossing tangents pass through (5, 0); acos(1 / 5) from each centre line.
      {"crossing", Circle(0, 0, 1), Circle(10, 0, 1), {0, 3}, {10, -3}, 0, {0.2f, 0.9797959f}, {9.8f, -0.9797959f}},
      {"crossing of touching circles", Circle(0, 0, 5), Circle(10, 0, 5), {0, 3}, {10, -3}, -1, {}, {}},
      {"outer, one circle inside the other", Circle(0, 0, 5), Circle(1, 0, 1), {0, 9}, {0, 9}, -1, {}, {}},
      {"same centre", Circle(3, 3, 1), Circle(3, 3, 2), {0, 9}, {0, 9}, -1, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out[2] = {};
    ASSERT_EQ(engine.TangentCircleCircle(r.c1, r.r1, r.c2, r.r2, out), r.code);
    if (r.code != 0) continue;
    ExpectPoint(out[0], r.want1.x, r.want1.y);
    ExpectPoint(out[1], r.want2.x, r.want2.y);
  }
}

TEST_F(EngineTangent, FindSegmentOfPointSkipsThePivotAndNearPoints) {
  const std::vector<FPoint> list = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  struct Row {
    const char* name;
    FPoint p;
    int16_t code, index;
    FPoint want;
  };
  static const Row rows[] = {
      // On vertex 3: the pivot is segment 2, vertex 3 is too near, vertex 4 follows.
      {"on an interior vertex", {2, 0}, 0, 4, {3, 0}},
      {"inside a segment", {1.5f, 0}, 0, 3, {2, 0}},
      // Only the last point lies ahead: the search turns back from the pivot.
      {"on the last segment", {3.5f, 0}, 1, 3, {2, 0}},
      {"near the end point", {3.9f, 0}, 1, 3, {2, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out{-9, -9};
    int16_t index = 0;
    EXPECT_EQ(engine.FindSegmentOfPoint(r.p, list.data(), 5, r.p, &out, &index), r.code);
    EXPECT_EQ(index, r.index);
    ExpectPoint(out, r.want.x, r.want.y);
  }
  FPoint out;
  int16_t index = 0;
  EXPECT_EQ(engine.FindSegmentOfPoint({0, 0}, list.data(), 1, {0, 0}, &out, &index), -1);
  EXPECT_EQ(index, -1);
  // Every other point within 0.3 of P: nothing to return.
  const std::vector<FPoint> tight = {{0, 0}, {0.1f, 0}, {0.2f, 0}};
  EXPECT_EQ(engine.FindSegmentOfPoint({0.1f, 0}, tight.data(), 3, {0.1f, 0}, &out, &index), -1);
  EXPECT_EQ(index, -1);
}

// A list bent round a circle: the routine's answer must touch the circle at its
// first point and reach a list point along the tangent there.
TEST_F(EngineTangent, TangentCircleCurveTouchesTheCircleAndTheList) {
  std::vector<FPoint> list;
  for (int i = 0; i <= 20; ++i) {
    const double a = 3.141592653589793 * i / 20;
    list.push_back({static_cast<float>(20 + 8 * std::cos(a)), static_cast<float>(8 * std::sin(a))});
  }
  const ArcRecord circle = Circle(0, 0, 3);
  FPoint out[2];
  ASSERT_EQ(engine.TangentCircleCurve(circle, {0, 5}, list.data(), static_cast<int16_t>(list.size()), {20, 9}, out), 0);
  EXPECT_NEAR(std::hypot(out[0].x, out[0].y), 3, 0.001);
  bool onList = false;
  for (const FPoint& q : list) onList = onList || q == out[1];
  EXPECT_TRUE(onList) << out[1];
  // The radius to the touching point is at right angles to the line.
  const double dot = out[0].x * (out[1].x - out[0].x) + out[0].y * (out[1].y - out[0].y);
  EXPECT_NEAR(dot, 0, 0.01);

  EXPECT_EQ(engine.TangentCircleCurve(circle, {0, 5}, list.data(), 2, {20, 9}, out), -1);
  EXPECT_EQ(engine.TangentCurveCurve(list.data(), 2, {0, 0}, list.data(), 21, {0, 0}, out), -1);
}

using TangentLineTest = EngineTest;

TEST_F(TangentLineTest, MakeTangentLineByPairOfKinds) {
  enum Shape { kPoint, kStart, kCircleA, kCircleB, kInside, kEmpty };
  auto make = [this](Shape s) -> CGeoRef {
    const float a[5] = {0, 0, 1, 0, 0}, b[5] = {10, 0, 1, 30, 60};
    switch (s) {
      case kPoint: return Pt(2, 0);
      case kStart: return Line(2, 0, 50, 50);  // stands for its start point
      case kCircleA: return e.MakeSimpleElement(kGeomArc, a);
      case kCircleB: return e.MakeSimpleElement(kGeomArc, b);  // an arc counts as its circle
      case kInside: return Pt(0.5f, 0);
      case kEmpty: return CGeoRef{};
    }
    return {};
  };
  struct Row {
    const char* name;
    Shape a;
    FPoint hintA;
    Shape b;
    FPoint hintB;
    bool made;
    FPoint from, to;
  };
  static const Row rows[] = {
      {"point and circle", kPoint, {0, 0}, kCircleA, {0, 5}, true, {0.5f, 0.8660254f}, {2, 0}},
      {"circle and point: same line", kCircleA, {0, 5}, kPoint, {0, 0}, true, {0.5f, 0.8660254f}, {2, 0}},
      {"line start and circle", kStart, {0, 0}, kCircleA, {0, -5}, true, {0.5f, -0.8660254f}, {2, 0}},
      {"two circles, outer on the left", kCircleA, {0, 3}, kCircleB, {10, 3}, true, {0, 1}, {10, 1}},
      {"two circles, crossing", kCircleA, {0, 3}, kCircleB, {10, -3}, true, {0.2f, 0.9797959f}, {9.8f, -0.9797959f}},
      {"point inside the circle", kInside, {0, 0}, kCircleA, {0, 5}, false, {}, {}},
      {"two points", kPoint, {0, 0}, kPoint, {0, 0}, false, {}, {}},
      {"empty element", kEmpty, {0, 0}, kCircleA, {0, 5}, false, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef line = e.MakeTangentLine(make(r.a), Pt(r.hintA.x, r.hintA.y), make(r.b), Pt(r.hintB.x, r.hintB.y));
    if (!r.made) {
      EXPECT_EQ(line.kind, 0);
      continue;
    }
    ASSERT_EQ(line.kind, kGeomLine);
    CGeoRef s, t;
    FPoint ps, pt;
    e.GetEndPoints(line, &s, &t, &ps, &pt);
    ExpectPoint(ps, r.from.x, r.from.y);
    ExpectPoint(pt, r.to.x, r.to.y);
  }
}

}  // namespace
