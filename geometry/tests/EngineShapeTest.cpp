// Elements made from shapes and stored into shapes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/Memory.h"
#include "geometry/tests/EngineTestKit.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {

using ShapeTest = EngineTest;

// Element to shape and back gives the same geometry, for every kind a shape keeps
// as points and counts.
TEST_F(ShapeTest, ElementShapeElementRoundTrip) {
  const float quarter[5] = {1, 1, 2, 0, 90};
  const float cp[8] = {0, 0, 1, 1, 2, 0, 0.5f, 0.25f};
  const int16_t three = 3;
  struct Row {
    const char* name;
    std::function<CGeoRef()> make;
    int16_t type;
  };
  const Row rows[] = {
      {"point", [&] { return Pt(2, 3); }, kRefPoint},
      {"line", [&] { return Line(0, 0, 3, 4); }, kRefLine},
      {"arc", [&] { return e.MakeSimpleElement(kRefArc, quarter); }, kRefArc},
      {"trimmed curve", [&] { return e.MakeElement(kRefCurve, &three, cp); }, kRefCurve},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef el = row.make();
    CShape shape;
    ASSERT_EQ(e.StoreIntoShape(el, shape), 0);
    EXPECT_EQ(shape.GetType(), row.type);
    const CGeoRef back = e.MakeElementFromShape(shape);
    EXPECT_EQ(back.kind, row.type);
    EXPECT_TRUE(e.IsSameGeometry(el, back));
  }
}

TEST_F(ShapeTest, LinesTravelAsTwoPoints) {
  CShape shape;
  ASSERT_EQ(e.StoreIntoShape(Line(1, 2, 4, 6), shape), 0);
  int16_t type = 0;
  float* pts = nullptr;
  void* counts = nullptr;
  ASSERT_EQ(shape.CopyPoints(&type, &pts, &counts), 0);
  EXPECT_EQ(type, kRefLine);
  EXPECT_FLOAT_EQ(pts[2], 4);
  EXPECT_FLOAT_EQ(pts[3], 6);
  EXPECT_EQ(*static_cast<int16_t*>(counts), 2);
  FreeMem(pts);
  FreeMem(counts);

  const float xy[4] = {7, 7, 7, 9};
  const int16_t two = 2;
  CShape other;
  ASSERT_EQ(other.SetGeometry(kRefLine, xy, &two), 0);
  CExpansion x;
  e.Expand(e.MakeElementFromShape(other), x);
  ASSERT_EQ(x.kind, kRefLine);
  EXPECT_FLOAT_EQ(x.points[4], 2);  // a segment record of length 2
}

TEST_F(ShapeTest, NothingToConvert) {
  CShape empty;
  EXPECT_EQ(e.MakeElementFromShape(empty).kind, 0);
  CShape shape;
  EXPECT_EQ(e.StoreIntoShape(CGeoRef{}, shape), 1);
  EXPECT_EQ(shape.GetType(), -1);
  const int16_t two = 2;
  const float xy[4] = {0, 0, 1, 0};
  ASSERT_EQ(shape.SetGeometry(kRefLine, xy, &two), 0);
  EXPECT_EQ(e.StoreIntoShape(e.MakeComposite(CGeoRef{}, nullptr, 0), shape), 1);
  EXPECT_EQ(shape.GetType(), kRefLine);
}

TEST_F(ShapeTest, TextRecordsPassThrough) {
  std::vector<unsigned char> rec(TextRec::kSize, 0);
  rec[TextRec::kText] = 'Q';
  const float at[2] = {5, 6};
  const CGeoRef text = e.MakeElement(kRefText, rec.data(), at);
  CShape shape;
  ASSERT_EQ(e.StoreIntoShape(text, shape), 0);
  EXPECT_EQ(shape.GetType(), kRefText);
  CExpansion x;
  e.Expand(e.MakeElementFromShape(shape), x);
  ASSERT_EQ(x.kind, kRefText);
  ASSERT_TRUE(x.HasArrays());
  EXPECT_EQ(static_cast<const char*>(x.counts)[TextRec::kText], 'Q');
  ExpectNear(x.First(), 5, 6);
}

}  // namespace
