// Elements made from shapes and stored into shapes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "testkit/EngineTestKit.h"
#include "pattern/PrimRecords.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"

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
      {"point", [&] { return Pt(2, 3); }, kGeomPoint},
      {"line", [&] { return Line(0, 0, 3, 4); }, kGeomLine},
      {"arc", [&] { return e.MakeSimpleElement(kGeomArc, quarter); }, kGeomArc},
      {"trimmed curve", [&] { return e.MakeElement(kGeomSmoothCurve, &three, cp); }, kGeomSmoothCurve},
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
  HeapBlock<float> pts;
  HeapBlock<void> counts;
  ASSERT_EQ(shape.CopyPoints(&type, pts.out(), counts.out()), 0);
  EXPECT_EQ(type, kGeomLine);
  EXPECT_FLOAT_EQ(pts.get()[2], 4);
  EXPECT_FLOAT_EQ(pts.get()[3], 6);
  EXPECT_EQ(*static_cast<int16_t*>(counts.get()), 2);

  const float xy[4] = {7, 7, 7, 9};
  const int16_t two = 2;
  CShape other;
  ASSERT_EQ(other.SetGeometry(kGeomLine, xy, &two), 0);
  CExpansion x;
  e.Expand(e.MakeElementFromShape(other), x);
  ASSERT_EQ(x.kind, kGeomLine);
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
  ASSERT_EQ(shape.SetGeometry(kGeomLine, xy, &two), 0);
  EXPECT_EQ(e.StoreIntoShape(e.MakeComposite(CGeoRef{}, nullptr, 0), shape), 1);
  EXPECT_EQ(shape.GetType(), kGeomLine);
}

TEST_F(ShapeTest, TextRecordsPassThrough) {
  std::vector<unsigned char> rec(TextRec::kSize, 0);
  rec[TextRec::kText] = 'Q';
  const float at[2] = {5, 6};
  const CGeoRef text = e.MakeElement(kGeomText, rec.data(), at);
  CShape shape;
  ASSERT_EQ(e.StoreIntoShape(text, shape), 0);
  EXPECT_EQ(shape.GetType(), kGeomText);
  CExpansion x;
  e.Expand(e.MakeElementFromShape(shape), x);
  ASSERT_EQ(x.kind, kGeomText);
  ASSERT_TRUE(x.HasArrays());
  EXPECT_EQ(static_cast<const char*>(x.counts)[TextRec::kText], 'Q');
  ExpectNear(x.First(), 5, 6);
}

// A container with element 5 as a line in piece 1 and element 6 empty there;
// tagged points name it by its handle, forgotten when the container goes.
class TaggedTest : public EngineTest {
 protected:
  TaggedTest() {
    pattern.Place(5, 1, 1, *LineGeom(0, 0, 3, 4));
    pattern.Place(6, 1, 1, *EmptyGeom());
    handle = GetPatternHandle(&pattern);
  }
  ~TaggedTest() override { ForgetPatternHandle(&pattern); }
  CGeoRef Tagged(int32_t aux, int32_t id) {
    const FPoint q{50, 50};
    return e.MakeTaggedPoint(1, &q, &q, 0, aux, id, "T");
  }
  static void ExpectSegment(const CExpansion& x, float sx, float sy, float ux, float uy, float length) {
    ASSERT_EQ(x.kind, kGeomLine);
    ASSERT_TRUE(x.HasArrays());
    EXPECT_EQ(x.CountWord(), 2);
    const float want[5] = {sx, sy, ux, uy, length};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(x.points[i], want[i], 1e-5f) << i;
  }

  TestPattern pattern;
  int32_t handle = 0;
};

TEST_F(TaggedTest, ExpandsToTheElementAsItIsNow) {
  const int32_t id = PackElementId(5, 1, 0);
  const CGeoRef t = Tagged(handle, id);
  CExpansion x;
  e.Expand(t, x);
  ExpectSegment(x, 0, 0, 0.6f, 0.8f, 5);

  // The element moves in the container; the same tagged point follows it.
  CPieceElement* instance = pattern.FindPieceElement(1, id);
  ASSERT_NE(instance, nullptr);
  const float moved[4] = {10, 0, 10, 2};
  const int16_t two = 2;
  ASSERT_EQ(instance->SetGeometry(kGeomLine, moved, &two), 0);
  e.Expand(t, x);
  ExpectSegment(x, 10, 0, 0, 1, 2);
  const CGeoRef inComposite[2] = {t, Pt(0, 0)};
  e.Expand(e.MakeCompositeFromArray(inComposite, 2), x);
  ExpectSegment(x, 10, 0, 0, 1, 2);

  // An id whose tag sets bit 31 still names element 5.
  const int32_t tagged = PackElementId(5, 1, 2);
  ASSERT_LT(tagged, 0);
  e.Expand(Tagged(handle, tagged), x);
  ExpectSegment(x, 10, 0, 0, 1, 2);

  // Once the container is forgotten its tagged points have no element.
  ForgetPatternHandle(&pattern);
  e.Expand(t, x);
  EXPECT_EQ(x.kind, kRefTagged);
  EXPECT_FALSE(x.HasArrays());
  EXPECT_EQ(x.points, nullptr);
}

TEST_F(TaggedTest, WithoutAnElementNothingToExpand) {
  struct Row {
    const char* name;
    int32_t aux;
    int32_t id;
    int16_t kind;
  };
  const Row rows[] = {
      {"no container", 0, PackElementId(5, 1, 0), kRefTagged},
      {"unknown handle", handle + 1000, PackElementId(5, 1, 0), kRefTagged},
      {"missing element", handle, PackElementId(99, 1, 0), kRefTagged},
      {"element not in that piece", handle, PackElementId(5, 2, 0), kRefTagged},
      {"empty primitive", handle, PackElementId(6, 1, 0), kGeomEmpty},
  };
  CExpansion x;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e.Expand(Pt(1, 1), x);  // arrays left over from the last call are freed
    ASSERT_TRUE(x.HasArrays());
    e.Expand(Tagged(row.aux, row.id), x);
    EXPECT_EQ(x.kind, row.kind);
    EXPECT_EQ(x.counts, nullptr);
    EXPECT_EQ(x.points, nullptr);
  }
}

}  // namespace
