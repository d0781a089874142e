// The fabric outline the placement code works in, and the coarse relation of two boxes
// that lets it skip outline tests. Centimetres as 32-bit floats, angles in degrees.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// Five points: the lower end corner, the lower start corner, the upper start corner, the
// upper end corner and the first again. Only exactly 90 degrees gives a rectangle; any
// other angle a parallelogram shifted by width / tan(angle), to the right along the
// upper selvedge for a positive shift, along the lower one otherwise. `count` is 5.
void BuildFabricOutline(float width, float length, float angleDeg, FPoint out[5], int16_t* count);

// Boxes are xmin, ymin, xmax, ymax. 2 apart, 0 when `a` lies inside `b` grown by 0.01,
// 1 otherwise (partly overlapping).
int16_t ClassifyBoxRelation(const float a[4], const float b[4]);
