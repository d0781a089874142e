// Curve trims baked into control points, and a curve's shape carried onto new end
// points (relative to the segment between its ends).
// Centimetres, y up. Both make their new elements in the pool of g_geometry.
#pragma once

#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

// New control points (followed by a zero trim cell) for the trimmed course of the
// n control points in `control` (the trim cell after them): n + fixedCount points
// that follow the course and pass through the fixed points. Their count, or 0 when
// the course cannot be made or fitted (out is then undefined).
int RefitTrimmedCurve(const FPoint* control, int n, const FPoint* fixed, int fixedCount,
                      std::vector<FPoint>& out);

// A smooth curve whose trim cell has a value of at least 0.01 in size becomes a new
// untrimmed curve of as many control points that follows the trimmed course; any
// other reference is returned as it is.
CGeoRef BakeCurveTrim(CGeoRef element);

// The curve (trim baked first) re-drawn between the target's end points: every
// control point keeps its place relative to the segment between the curve's ends,
// the first end being the one at sourceStart; the part across the segment is
// multiplied by `factor`. Mode 1 takes the target's end points, the first being the
// end at targetStart; other modes take the points of the target's first two
// components. Returns the new curve, or the target unchanged when the source is no
// smooth curve, a mode 1 target is empty, or an end pair cannot form a segment.
CGeoRef TransferCurveShape(int mode, CGeoRef curve, CGeoRef sourceStart, CGeoRef target,
                           CGeoRef targetStart, float factor);
