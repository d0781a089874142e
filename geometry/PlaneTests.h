// Free plane routines of the engine: the angle-sum point-in-polygon test, the
// direction angle between two points of a primitive's point list, and the upright
// angle of a text along a direction.
// Centimetres, y up; angles counter-clockwise from the positive x axis.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// Where p lies against the closed outline points[0..count), whose last entry repeats
// the first: 0 outside, 1 inside, 2 on the outline (at a vertex within 0.01 in x and
// y, or in line between the two ends of an edge). Sums the turns of the direction
// from p to each vertex; three points or fewer answer 0.
int16_t PointInPolygonByAngles(const FPoint& p, const FPoint* points, int count);
// The same walk with the tolerance (radians) by which the directions to an edge's two
// ends may differ from a half turn for p to count as on that edge.
int16_t PointInPolygonByAnglesWithin(const FPoint& p, const FPoint* points, int count, double onEdgeTolerance);

// The direction from a to b in radians, 0 to 2 pi; nearly vertical pairs (dx within
// 0.00001) give pi / 2 upwards and 3 pi / 2 downwards.
void CalcDirectionAngle(const FPoint& a, const FPoint& b, double* out);

// A text angle in degrees, turned half round when the text would stand on its head
// (above 90 up to 270) so that it reads from below or from the right; 0 .. 360.
float UprightTextAngle(float degrees);
