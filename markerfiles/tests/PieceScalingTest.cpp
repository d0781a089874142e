/*
 * Checks piece scaling in steps: a percentage becomes a factor, then points, shapes and a placed
 * piece's details are scaled about a fixed point. The x and y factors differ, so swapped axes show
 * up in the results. Two helpers build a shape from raw floats and copy its floats back out for
 * comparison.
 */
#include "markerfiles/PieceScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "marker/PlacedPiece.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace markerfiles;

TEST(ShrinkFactor, CommandRuleTable) {
  struct Case {
    bool divide;
    double percent, want;
  };
  // A negative percent reverses the operation on its absolute value: divide with -3 gives 1 - 0.03
  // = 0.97, and multiply with -5 gives 1 / 1.05, not 0.95.
  const Case cases[] = {
      {true, 2, 1 / 0.98},  {true, -3, 0.97},   {true, 0, 1},        {false, 2, 1.02},
      {false, -5, 1 / 1.05}, {false, -2, 1 / 1.02}, {false, 3, 1.03}, {true, 3, 1 / 0.97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.divide ? "divide " : "multiply ") << c.percent);
    EXPECT_NEAR(CommandShrinkFactor(c.divide, c.percent), c.want, 1e-12);
    EXPECT_TRUE(IsUsableShrinkFactor(c.divide, c.percent));
  }
  // Dividing rests on 1 - |p| / 100, which is 0 at 100 percent and negative beyond. Multiplying by
  // -150 stays usable, since 1 / 2.5 = 0.4.
  for (double p : {100.0, 150.0, -100.0, -120.0}) EXPECT_FALSE(IsUsableShrinkFactor(true, p)) << p;
  EXPECT_TRUE(IsUsableShrinkFactor(false, -150));
  EXPECT_FALSE(IsUsableShrinkFactor(false, NAN));
}

TEST(ScalePoints, AboutTheCentre) {
  std::vector<FPoint> p = {{100, 30}, {110, 40}, {90, 20}};
  ScalePoints(100, 30, p.data(), int(p.size()), 2, 0.5f);
  EXPECT_EQ(p[0], (FPoint{100, 30}));
  EXPECT_EQ(p[1], (FPoint{120, 35}));
  EXPECT_EQ(p[2], (FPoint{80, 25}));
}

namespace {

std::unique_ptr<CShape> Shape(int16_t type, std::vector<float> floats, int16_t count) {
  auto shape = std::make_unique<CShape>();
  EXPECT_EQ(shape->SetGeometry(type, floats.data(), &count), 0) << type;
  return shape;
}

// The caller states how many floats to read, and too high a number would run past the copied
// block. A three-point curve has 8: six coordinates and two cell values.
std::vector<float> FloatsOf(const CShape& shape, int floats) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  EXPECT_EQ(shape.CopyPoints(&type, points.out(), second.out()), 0);
  return {points.get(), points.get() + floats};
}

}  // namespace

TEST(ScaleShapes, PointsListsAndTheCurveHandle) {
  CShapeGroup group;
  group.AddShape(Shape(kGeomPoint, {2, 2}, 1));
  group.AddShape(Shape(kGeomPolyline, {0, 0, 4, 0, 4, 2}, 3));
  // A curve with a trim cell, and one whose cell is within 0.001 of zero.
  group.AddShape(Shape(kGeomSmoothCurve, {0, 0, 2, 1, 4, 0, 0.5f, 0.25f}, 3));
  group.AddShape(Shape(kGeomSmoothCurve, {0, 0, 2, 1, 4, 0, 0.0005f, -0.0009f}, 3));
  ScaleShapes(group, 0, 0, 2, 1);
  EXPECT_EQ(FloatsOf(*group.GetShape(0), 2), (std::vector<float>{4, 2}));
  EXPECT_EQ(FloatsOf(*group.GetShape(1), 6), (std::vector<float>{0, 0, 8, 0, 8, 2}));
  const std::vector<float> curve = FloatsOf(*group.GetShape(2), 8);
  EXPECT_EQ(std::vector<float>(curve.begin(), curve.begin() + 6), (std::vector<float>{0, 0, 4, 1, 8, 0}));
  // The cell grows with the curve's length, a little less than twice.
  EXPECT_GT(curve[6], 0.5f * 1.5f);
  EXPECT_LT(curve[6], 0.5f * 2.0f);
  // One common factor scales both cell values, so 0.25 / 0.5 = 0.5 holds although x and y scale
  // differently.
  EXPECT_NEAR(curve[7] / curve[6], 0.5f, 1e-5);
  const std::vector<float> small = FloatsOf(*group.GetShape(3), 8);
  EXPECT_FLOAT_EQ(small[6], 0.0005f);
  EXPECT_FLOAT_EQ(small[7], -0.0009f);
}

TEST(ScalePieceDetails, GrainLineAndOnlyMatchedGridPoints) {
  CPlacedPiece piece;
  const FPoint grain[3] = {{12, 5}, {8, 5}, {9.5f, 5.5f}};
  piece.SetGrainLine(3, grain);
  CGridPoint main;
  main.SetPoint(14, 7);
  main.SetFlags(1, 0);
  piece.SetMainGridPoint(main);
  CGridPointList list;
  // The two points share a place and differ only in the second flag, so that flag alone decides
  // which one moves.
  for (int flag : {0, 1}) {
    auto g = std::make_unique<CGridPoint>();
    g->SetPoint(6, 3);
    g->SetFlags(0, int16_t(flag));
    list.Add(std::move(g));
  }
  piece.SetGridPoints(list);
  ScalePieceDetailsAboutPoint(piece, 10, 5, 1.5f, 2);
  FPoint line[3];
  piece.GetGrainLine(line);
  EXPECT_EQ(line[0], (FPoint{13, 5}));
  EXPECT_EQ(line[1], (FPoint{7, 5}));
  CGridPoint got;
  piece.GetMainGridPoint(&got);
  FPoint p;
  got.GetPoint(&p);
  // The main point moves although its second flag is 0: 10 + 4 * 1.5 = 16 and 5 + 2 * 2 = 9.
  EXPECT_EQ(p, (FPoint{16, 9}));
  CGridPointList points;
  piece.GetGridPoints(&points);
  points.GetAt(0)->GetPoint(&p);
  EXPECT_EQ(p, (FPoint{6, 3})) << "an unmatched point stays";
  points.GetAt(1)->GetPoint(&p);
  EXPECT_EQ(p, (FPoint{4, 1}));
}
