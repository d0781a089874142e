// Plane geometry under the plot output of placed pieces and the layer's polyline
// search: a piece outline's element list put into closed counter-clockwise chain
// order, shapes and polylines cut to an axis-parallel box, where a segment crosses a
// box outline, and the crossings of two polylines.
// World coordinates in centimetres as 32-bit floats; a box is xmin, ymin, xmax, ymax.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CIntArray;
class CShape;
class CShapeGroup;
class CShapeList;

// Puts the outline id list (1-based positions of the group's shapes: lines, arcs,
// curves, polylines) into chain order, closed and counter-clockwise; an entry is
// negated when its element is run from its end to its start. Ends meet within 0.01.
// 0 when ordered (an empty list too); 1 with the list emptied when a shape is missing
// or of another type, or the chain does not close. Entries that never joined the chain
// are left out of the result and, when `unjoined` is given, listed there.
int16_t OrderOutlineIds(const CShapeGroup& group, CIntArray& ids, CIntArray* unjoined = nullptr);

// Empties `out`, then adds the parts of the shape inside the box (any corner order):
// line-like shapes cut into new polylines (type 8, no attributes of the source),
// points, texts and marks copied whole when they lie inside; other types give nothing.
void ClipShapeToBox(const CShape& shape, const float box[4], CShapeList& out);

// Adds the parts of the polyline inside the box (any corner order) to `out` as type-8
// shapes, joining parts that meet again; `out` is not emptied first.
void ClipPolylineToBox(const FPoint* points, int count, const float box[4], CShapeList& out);

// Where segment x0, y0, x1, y1 crosses the box outline, the edges tried in the order
// bottom, right, top, left (the first that crosses wins). 0 with the point written, or
// 1 when it crosses none. The box is read as given, not normalised.
int16_t SegmentBoxCrossing(const float box[4], const float segment[4], FPoint* out);

// Every segment of the first polyline against every segment of the second
// (IntersectSegments; touching at an end counts). Writes the crossings in the order
// found; `out` holds (firstCount - 1) x (secondCount - 1) points. Answers 0.
int16_t CountPolylineCrossings(const FPoint* first, int firstCount, const FPoint* second,
                               int secondCount, FPoint* out, int32_t* outCount);
