// Transforms and bounding boxes of one element's raw geometry: its type code, its
// points and its type-specific data record (text, piece attributes, marks, symbols,
// fills, pictures, drawing blocks).
// Centimetres, y up; angles in degrees counter-clockwise; records store angles in
// degrees. The points are floats: an arc's points are its ArcRecord; a smooth curve's
// control points are followed by its trim cell; the count of a curve or polyline is
// the first 16-bit value of its data record.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CBoundBox;

// Moves (operation 1), rotates (2), aligns (3), mirrors (4) or scales (5) the geometry
// in place; `mode` picks the variant and a, b, c, d are points or single values (the
// first float) as the variant reads them. Returns 0 (also when degenerate input was
// refused and nothing changed), -1 when a required segment or mirror axis cannot be
// made (nothing changed). Types and operations without a rule are left unchanged.
// p mirrored across the line through a and b (the point case of the mirror below).
FPoint MirrorPointAcross(const FPoint& p, const FPoint& a, const FPoint& b);
int16_t TransformElementGeometry(int operation, int mode, const float* a, const float* b,
                                 const float* c, const float* d, int type, float* points,
                                 void* data);

// The bounding box of the geometry; a type without a rule leaves the box as it was.
void CalcElementBounds(int type, const float* points, const void* data, CBoundBox* box);
