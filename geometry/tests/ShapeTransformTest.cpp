// One shape transformed in place: done, failed and refused transforms.
#include "geometry/ShapeTransform.h"

#include <gtest/gtest.h>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/Shape.h"

namespace {

std::vector<float> LinePoints(const CShape& shape) {
  int16_t type = 0;
  HeapBlock<float> pts;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, pts.out(), second.out()) != 0) return {};
  return {pts.get()[0], pts.get()[1], pts.get()[2], pts.get()[3]};
}

TEST(TransformShapeGeometry, MovesInPlaceAndKeepsTheLinkKind) {
  CShape shape;
  const float xy[4] = {1, 2, 4, 6};
  const int16_t two = 2;
  ASSERT_EQ(shape.SetGeometry(kGeomLine, xy, &two), 0);
  ASSERT_EQ(shape.SetLinkKind(kLinkOutline), 0);
  const float dx = 10, dy = -1;
  EXPECT_EQ(TransformShapeGeometry(1, 2, &dx, &dy, nullptr, nullptr, &shape), 0);
  EXPECT_EQ(LinePoints(shape), (std::vector<float>{11, 1, 14, 5}));
  EXPECT_EQ(shape.GetLinkKind(), kLinkOutline);
  EXPECT_EQ(shape.GetType(), kGeomLine);
}

// The transform's failure was once answered as success: a caller writing the
// element back would not know the shape did not move.
TEST(TransformShapeGeometry, AFailedTransformIsReportedAndChangesNothing) {
  CShape shape;
  const float xy[4] = {1, 2, 4, 6};
  const int16_t two = 2;
  ASSERT_EQ(shape.SetGeometry(kGeomLine, xy, &two), 0);
  // Offset square to a segment of two equal points: there is no segment.
  const float a[2] = {3, 3}, b[2] = {3, 3}, c[2] = {5, 5}, dist = 1;
  EXPECT_EQ(TransformShapeGeometry(1, 3, a, b, c, &dist, &shape), -1);
  EXPECT_EQ(LinePoints(shape), (std::vector<float>{1, 2, 4, 6}));
  CShape empty;
  const float dx = 1, dy = 1;
  EXPECT_EQ(TransformShapeGeometry(1, 2, &dx, &dy, nullptr, nullptr, &empty), 1);
  EXPECT_EQ(TransformShapeGeometry(1, 2, &dx, &dy, nullptr, nullptr, nullptr), 1);
}

}  // namespace
