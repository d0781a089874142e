// Shared pieces of the engine tests: a fresh engine with storage, and expansion reads.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "geometry/GeometryEngine.h"

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { e.PoolMark(kMarkCreate); }

  CGeoRef Pt(float x, float y) { return e.MakePoint(&x, &y); }
  CGeoRef Line(float x1, float y1, float x2, float y2) { return e.MakeLineXY(&x1, &y1, &x2, &y2); }
  // The points of an expansion as pairs.
  std::vector<FPoint> Points(const CGeoRef& r, int pairs) {
    CExpansion x;
    e.Expand(r, x);
    std::vector<FPoint> out;
    for (int i = 0; x.points != nullptr && i < pairs; ++i) out.push_back({x.points[2 * i], x.points[2 * i + 1]});
    return out;
  }
  // A composite of the references in order; component i (1-based); an element's
  // start and end points.
  CGeoRef Composite(const std::vector<CGeoRef>& list) {
    return e.MakeComposite(CGeoRef{}, list.data(), static_cast<int16_t>(list.size()));
  }
  CGeoRef At(const CGeoRef& r, int i) { return e.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)); }
  std::pair<FPoint, FPoint> Ends(const CGeoRef& r) {
    CGeoRef s, t;
    FPoint a{}, b{};
    e.GetEndPoints(r, &s, &t, &a, &b);
    return {a, b};
  }
  // The point cell named by the reference stored in cell `cell`.
  FPoint PointNamedBy(int32_t cell) { return e.PointOf(e.ReadRefCell(cell)); }

  CGeometryEngine e;
};

inline void ExpectNear(const FPoint& got, float x, float y, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
}
