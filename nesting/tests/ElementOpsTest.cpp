// The element operations that cutting a piece is built from.
#include "nesting/ElementOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"

namespace {

std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x1, y1, x2, y2};
  EXPECT_EQ(s->SetGeometry(kGeomLine, p, nullptr), 0);
  return s;
}

// Angles are in degrees and run counter-clockwise from start to end. An end below the start passes
// through zero, and equal angles make a full circle.
std::unique_ptr<CShape> Arc(float cx, float cy, float r, float a0, float a1) {
  auto s = std::make_unique<CShape>();
  const float p[5] = {cx, cy, r, a0, a1};
  const int16_t one = 1;
  EXPECT_EQ(s->SetGeometry(kGeomArc, p, &one), 0);
  return s;
}

// Hands the points over as one run of floats, x and y in turn, with their count as the second
// block. At least one point is needed, since the address of the first is taken.
std::unique_ptr<CShape> Poly(std::vector<FPoint> pts) {
  auto s = std::make_unique<CShape>();
  const int16_t n = int16_t(pts.size());
  EXPECT_EQ(s->SetGeometry(kGeomPolyline, &pts[0].x, &n), 0);
  return s;
}

std::unique_ptr<CShape> Curve(std::vector<FPoint> pts) {
  auto s = std::make_unique<CShape>();
  // Counted before the extra pair is appended, so that the trim is not taken for a point of the
  // curve. The address is taken only after the append, which may move the vector's storage.
  const int16_t n = int16_t(pts.size());
  pts.push_back({0, 0});  // no trim
  EXPECT_EQ(s->SetGeometry(kGeomSmoothCurve, &pts[0].x, &n), 0);
  return s;
}

ArcRecord ArcOf(const CShape& s) {
  ArcRecord arc;
  float* points = nullptr;
  void* second = nullptr;
  int16_t type = 0;
  EXPECT_EQ(s.CopyPoints(&type, &points, &second), 0);
  EXPECT_EQ(type, kGeomArc);
  // CopyPoints gives the caller two blocks to free. The record is copied out first because
  // `points` is gone after the FreeMem below.
  arc = *reinterpret_cast<ArcRecord*>(points);
  FreeMem(points);
  FreeMem(second);
  return arc;
}

void ExpectNear(const FPoint& got, FPoint want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

TEST(ElementOps, IntersectionsCountTheirPoints) {
  struct Row {
    const char* what;
    std::unique_ptr<CShape> a, b;
    int count;
    std::vector<FPoint> points;  // in any order
  };
  // The arc of radius 5 meets y = 3 at x = -4 and 4; a sweep of 0 to 90 keeps only the second. A
  // polyline's vertex belongs to two segments but must count as one crossing. The curve row names
  // no point, so only the count and the checks with IsPointOnElement apply to it.
  Row rows[] = {
      {"segments touching end to end", Line(0, 0, 10, 0), Line(10, 0, 10, 5), 1, {{10, 0}}},
      {"crossing lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0), 1, {{5, 5}}},
      {"a line that misses", Line(0, 0, 10, 0), Line(0, 3, 10, 3), 0, {}},
      {"a line short of the other", Line(0, 0, 4, 4), Line(0, 10, 10, 0), 0, {}},
      {"a polyline crossed at its vertex", Poly({{0, 0}, {5, 5}, {10, 0}}), Line(5, -1, 5, 10), 1, {{5, 5}}},
      {"a polyline crossed twice", Poly({{0, 0}, {5, 5}, {10, 0}}), Line(-1, 2, 11, 2), 2, {{2, 2}, {8, 2}}},
      {"an arc crossed twice", Arc(0, 0, 5, 0, 180), Line(-10, 3, 10, 3), 2, {{-4, 3}, {4, 3}}},
      {"an arc crossed once", Arc(0, 0, 5, 0, 90), Line(-10, 3, 10, 3), 1, {{4, 3}}},
      {"an arc missed below its sweep", Arc(0, 0, 5, 0, 180), Line(-10, -3, 10, -3), 0, {}},
      {"a curve crossed once", Curve({{0, 0}, {5, 4}, {10, 0}}), Line(5, -5, 5, 10), 1, {}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    FPoint got[2];
    ASSERT_EQ(IntersectElements(*row.a, *row.b, got), row.count);
    for (size_t k = 0; k < row.points.size(); ++k) {
      const FPoint& want = row.points[k];
      const bool match = std::fabs(got[0].x - want.x) < 0.01f && std::fabs(got[0].y - want.y) < 0.01f;
      const bool matchSecond = std::fabs(got[1].x - want.x) < 0.01f && std::fabs(got[1].y - want.y) < 0.01f;
      EXPECT_TRUE(match || (row.count == 2 && matchSecond)) << want.x << "," << want.y;
    }
    if (row.count > 0) {
      // A second check that does not depend on the listed points: the crossing must lie on both
      // elements.
      EXPECT_TRUE(IsPointOnElement(*row.a, got[0].x, got[0].y));
      EXPECT_TRUE(IsPointOnElement(*row.b, got[0].x, got[0].y));
    }
  }
}

TEST(ElementOps, PointOnElementByType) {
  struct Row {
    const char* what;
    std::unique_ptr<CShape> e;
    FPoint p;
    bool on;
  };
  // A line accepts a point 0.04 aside and refuses one 0.06 aside. For the arcs, (3, 4) is at
  // radius 5 and about 53 degrees; (-3, 4) has the right radius but lies at about 127 degrees,
  // past the sweep; (3.1, 4.1) is about 5.14 from the centre. The sweep from 300 to 60 contains
  // (4, 3) at about 37 degrees.
  Row rows[] = {
      {"inside a line", Line(0, 0, 10, 0), {4, 0.04f}, true},
      {"beside a line", Line(0, 0, 10, 0), {4, 0.06f}, false},
      {"beyond a line's end", Line(0, 0, 10, 0), {10.5f, 0}, false},
      {"a polyline's vertex", Poly({{0, 0}, {5, 5}, {10, 0}}), {5, 5}, true},
      {"on an arc", Arc(0, 0, 5, 0, 90), {3, 4}, true},
      {"on the circle outside the sweep", Arc(0, 0, 5, 0, 90), {-3, 4}, false},
      {"off the radius", Arc(0, 0, 5, 0, 90), {3.1f, 4.1f}, false},
      {"an arc through zero degrees", Arc(0, 0, 5, 300, 60), {4, 3}, true},
      {"a full circle", Arc(0, 0, 5, 30, 30), {-5, 0}, true},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(IsPointOnElement(*row.e, row.p.x, row.p.y), row.on);
  }
}

TEST(ElementOps, SplitAtAnEndKeepsTheElementWhole) {
  auto line = Line(0, 0, 10, 0);
  // A mark to recognise the element by: the copy in the list has to carry its attributes as well
  // as its geometry.
  line->m_colour = 5;
  CShapeList list;
  // Starts at -1 so that the 0 expected below can only come from the call. That 0 means no split
  // took place, although the list still receives the one whole element.
  int count = -1;
  ASSERT_EQ(SplitElementAtPoint(*line, {10, 0.003f}, &list, &count), 0);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(list.GetSize(), 1);
  FPoint a, b;
  ASSERT_TRUE(elementops::EndPoints(*list.GetAt(0), &a, &b));
  ExpectNear(a, {0, 0}, 1e-6f);
  // The tolerance is tight enough to show that the end stays at y = 0 and is not pulled to the
  // 0.003 of the given point.
  ExpectNear(b, {10, 0}, 1e-6f);
  EXPECT_EQ(list.GetAt(0)->m_colour, 5);
}

TEST(ElementOps, SplitGivesTwoPartsMeetingAtThePoint) {
  struct Row {
    const char* what;
    std::unique_ptr<CShape> e;
    FPoint at;
  };
  Row rows[] = {
      {"line", Line(0, 0, 10, 0), {4, 0}},
      {"polyline inside a segment", Poly({{0, 0}, {5, 5}, {10, 0}}), {7, 3}},
      {"polyline at its vertex", Poly({{0, 0}, {5, 5}, {10, 0}}), {5, 5}},
      {"arc", Arc(0, 0, 5, 0, 180), {0, 5}},
      {"curve", Curve({{0, 0}, {5, 4}, {10, 0}}), {5, 0}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    FPoint at = row.at;
    // The height of the curve at x = 5 is not known beforehand, so the row's point only stands in
    // until the real crossing is computed. Splitting there keeps the point on the curve.
    if (row.e->GetType() == kGeomSmoothCurve) {  // the curve's own crossing with x = 5
      auto cut = Line(5, -5, 5, 10);
      FPoint got[2];
      ASSERT_EQ(IntersectElements(*row.e, *cut, got), 1);
      at = got[0];
    }
    FPoint a, b;
    ASSERT_TRUE(elementops::EndPoints(*row.e, &a, &b));
    CShapeList list;
    int count = 0;
    ASSERT_EQ(SplitElementAtPoint(*row.e, at, &list, &count), 0);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(list.GetSize(), 2);
    FPoint a0, b0, a1, b1;
    ASSERT_TRUE(elementops::EndPoints(*list.GetAt(0), &a0, &b0));
    ASSERT_TRUE(elementops::EndPoints(*list.GetAt(1), &a1, &b1));
    EXPECT_EQ(list.GetAt(0)->GetType(), row.e->GetType());
    // The parts keep the element's direction: the first runs from the old start to the point, the
    // second from the point to the old end. Swapped or reversed parts would fail here.
    ExpectNear(a0, a, 0.02f);
    ExpectNear(b0, at, 0.02f);
    ExpectNear(a1, at, 0.02f);
    ExpectNear(b1, b, 0.02f);
  }
}

TEST(ElementOps, ArcSplitAtItsMiddleHalvesTheSweep) {
  auto arc = Arc(2, 1, 5, 30, 150);
  CShapeList list;
  int count = 0;
  // The point (2, 6) lies 5 straight above the centre (2, 1), at 90 degrees, the middle of 30 to
  // 150. Both parts thus sweep 60 degrees.
  ASSERT_EQ(SplitElementAtPoint(*arc, {2, 6}, &list, &count), 0);
  ASSERT_EQ(count, 2);
  const ArcRecord first = ArcOf(*list.GetAt(0)), second = ArcOf(*list.GetAt(1));
  EXPECT_NEAR(first.radius, 5, 0.01f);
  EXPECT_NEAR(first.startAngle, 30, 0.05f);
  EXPECT_NEAR(first.endAngle, 90, 0.05f);
  EXPECT_NEAR(second.startAngle, 90, 0.05f);
  EXPECT_NEAR(second.endAngle, 150, 0.05f);
}

TEST(ElementOps, SplitRefusesAPointOffAPolyline) {
  auto poly = Poly({{0, 0}, {10, 0}});
  CShapeList list;
  int count = 0;
  // The point is 5 past the end and 3 aside. The refusal must also leave the list empty, so that
  // no partial result reaches the caller.
  EXPECT_EQ(SplitElementAtPoint(*poly, {15, 3}, &list, &count), 1);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(ElementOps, PointAlongWalksFromTheGivenEnd) {
  struct Row {
    const char* what;
    std::unique_ptr<CShape> e;
    float distance;
    FPoint end, want;
  };
  // The distance follows the element's course. On the bent polyline, 14 from (0, 0) uses up the
  // first 10 and climbs 4, to (10, 4); from (10, 10) it goes down 10 and back 4, to (6, 0). On the
  // arc, 5 x pi / 2 is a quarter turn from (5, 0).
  Row rows[] = {
      {"a line from its first end", Line(0, 0, 10, 0), 3, {0, 0}, {3, 0}},
      {"a line from its second end", Line(0, 0, 10, 0), 3, {10, 0}, {7, 0}},
      {"the length within 0.01 gives the far end", Line(0, 0, 10, 0), 9.995f, {0, 0}, {10, 0}},
      {"the far end from the second end", Line(0, 0, 10, 0), 10.005f, {10, 0}, {0, 0}},
      {"a polyline past its vertex", Poly({{0, 0}, {10, 0}, {10, 10}}), 14, {0, 0}, {10, 4}},
      {"a polyline from its second end", Poly({{0, 0}, {10, 0}, {10, 10}}), 14, {10, 10}, {6, 0}},
      {"a quarter arc", Arc(0, 0, 5, 0, 180), float(5 * 3.14159265 / 2), {5, 0}, {0, 5}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    FPoint got;
    ASSERT_EQ(PointAlongElement(*row.e, row.distance, row.end, &got), 0);
    ExpectNear(got, row.want);
  }
}

TEST(ElementOps, MidPointHalfWayAlongTheShape) {
  FPoint got;
  ASSERT_EQ(GetShapeMidPoint(*Line(2, 2, 12, 2), &got), 0);
  ExpectNear(got, {7, 2});
  ASSERT_EQ(GetShapeMidPoint(*Poly({{0, 0}, {10, 0}, {10, 10}}), &got), 0);
  // The polyline is 20 long, so half way is 10, which falls exactly on its vertex.
  ExpectNear(got, {10, 0});
  CShape empty;
  // A shape without geometry has no middle and is refused with 1.
  EXPECT_EQ(GetShapeMidPoint(empty, &got), 1);
}

TEST(ElementOps, ArcPointFormCountsItsChain) {
  struct Row {
    float radius, sweep;  // degrees
    size_t points;
  };
  // trunc(sweep in radians x radius), 3 to 45.
  const Row rows[] = {{10, 90, 15}, {1, 90, 3}, {100, 180, 45}, {4, 360, 25}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.radius);
    std::vector<FPoint> form;
    // A sweep of 360 would end at 370 degrees; it is passed as 10 to 10 instead, the form in which
    // equal angles mean a full circle.
    ASSERT_TRUE(elementops::PointForm(*Arc(0, 0, row.radius, 10, 10 + row.sweep == 370 ? 10 : 10 + row.sweep), &form));
    EXPECT_EQ(form.size(), row.points);
  }
  std::vector<FPoint> form;
  // Two degrees at radius 1 make a chord of about 0.035.
  EXPECT_FALSE(elementops::PointForm(*Arc(0, 0, 1, 0, 2), &form));  // a chord not above 0.05
}

}  // namespace
