// The pattern element a formula names, as the geometry engine sees it, and the
// places on it that the keyword functions and the point tags share: its ends, the
// point at a distance along it, the end nearer a pick. One copy of each rule, so
// that a tag evaluates again to the point its builder placed.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;

struct ElementGeometry {
  CGeoRef ref;         // the element in g_geometry's pool
  int16_t type = -1;   // the shape's geometry type
  int32_t number = 0;  // the element number
  float length = 0;    // a line's the distance of its points
};

// The element of packed id `id` through the context's model: false when the number
// is below 1, the element is missing, or its shape is none (-1) or empty (-99).
bool FetchElement(CCommandContext* context, int32_t id, ElementGeometry* out);
// Element `number` of the drawing state's current size.
bool FetchCurrentElement(CCommandContext* context, int32_t number, ElementGeometry* out);

// End k (1 the start; any other k the end) of a line, arc, curve or polyline; the
// first stored point of other kinds.
FPoint ElementEnd(const ElementGeometry& e, int k);
// The point at `distance` along the element from its end nearer `from` (lines, arcs,
// curves and points); the middle of a picture's or block's frame; the first point of
// other kinds. False when no point lies there (a curve cannot reach it).
bool PointAlong(const ElementGeometry& e, float distance, const FPoint& from, FPoint* out);
// 1 when the point along the element nearest `pick` is its start (within 0.005), else 2.
int PickSide(const ElementGeometry& e, const FPoint& pick);
// The length of the element between end k and the foot of p on it (0 when the two
// coincide); false when p has no foot on it.
bool LengthToFoot(const ElementGeometry& e, int k, const FPoint& p, float* out);
// The point at `distance` from a on the line from a towards b (beyond b when the
// distance exceeds theirs); a itself when the two coincide.
FPoint PointTowards(const FPoint& a, const FPoint& b, float distance);
// The first point of a reference's expansion; false when it has none.
bool FirstPoint(CGeoRef r, FPoint* out);
// The point a point reference stands for: a point's, a tagged point's own
// coordinates (not its element's), an element's start; false for none.
bool PointOfRef(CGeoRef r, FPoint* out);
// The lines from point to point through the first `count` components of a chain,
// each placed as PointOfRef places it (one that cannot be placed is passed over), as
// a composite in the pool; empty for fewer than two points.
CGeoRef LinesThroughPoints(CGeoRef chain, int count);
