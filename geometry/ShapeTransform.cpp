// One shape's geometry transformed through copies of its arrays.
#include "geometry/ShapeTransform.h"

#include "base/ElementGeom.h"
#include "base/Memory.h"
#include "pattern/Shape.h"

int16_t TransformShapeGeometry(int16_t op, int16_t subMode, const float* a, const float* b, const float* c,
                               const float* d, CShape* shape) {
  if (!shape || shape->GetType() < 0) return 1;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape->CopyPoints(&type, points.out(), second.out()) != 0 || !points.get()) return 1;
  // A transform that fails must not read as done, and leaves the shape untouched.
  const int16_t result = TransformElementGeometry(op, subMode, a, b, c, d, type, points.get(), second.get());
  if (result != 0) return result;
  return shape->SetGeometry(type, points.get(), second.get()) == 0 ? 0 : 1;
}
