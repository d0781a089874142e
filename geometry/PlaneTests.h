// Free plane routines of the engine: the point-in-polygon family (the engine's angle
// walk PointInPolygonByAngles, PointInPolygon of the tools and the nesting code, and
// PointInPolygonWithin under them, kept in base/ for the outline routines there), the
// direction angle between two points of a primitive's point list, and the upright
// angle of a text along a direction.
// Centimetres, y up; angles counter-clockwise from the positive x axis.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "base/PointInPolygon.h"

// The direction from a to b in radians, 0 to 2 pi; nearly vertical pairs (dx within
// 0.00001) give pi / 2 upwards and 3 pi / 2 downwards.
void CalcDirectionAngle(const FPoint& a, const FPoint& b, double* out);

// A text angle in degrees, turned half round when the text would stand on its head
// (above 90 up to 270) so that it reads from below or from the right; 0 .. 360.
float UprightTextAngle(float degrees);
