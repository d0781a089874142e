// TransformShapeGeometry: moves, turns, aligns, mirrors or scales one shape's geometry
// in place with the operations of TransformElementGeometry (centimetres, y up,
// degrees counter-clockwise).
#pragma once
#include <cstdint>

class CShape;

// Applies operation `op` with `subMode` and the operands a..d (points or single values
// as TransformElementGeometry reads them) to copies of the shape's arrays and stores
// them back, which keeps the shape's link record and flags. Answers 0 when done; the
// transform's own failure (-1, e.g. a mirror axis of two equal points) or 1 for a
// shape without geometry, a failed copy or refused geometry, and the shape is then
// left as it was.
int16_t TransformShapeGeometry(int16_t op, int16_t subMode, const float* a, const float* b, const float* c,
                               const float* d, CShape* shape);
