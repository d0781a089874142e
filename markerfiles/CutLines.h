// The one flattening of cutting lines that every cutting-file writer uses: a line's
// ends, a polyline's points, an arc and a smooth curve in chords that stay within
// kCutChordError of them; and a piece's outline chained from its outline elements.
#pragma once
#include <vector>

#include "base/FPoint.h"

class CPlacedPiece;
class CShape;

namespace markerfiles {

// How far a chord of a flattened arc or curve may lie from it, in centimetres.
inline constexpr float kCutChordError = 0.01f;

// Appends the shape's points in its own direction; false (nothing appended) for a
// shape that gives none (a type without a cutting line, an arc without a sweep).
bool AppendCutLinePoints(const CShape& shape, std::vector<FPoint>& out);

// The piece's outline chained from its outline elements: id list 2 when it has
// entries, else id list 1 (a negative entry taken from its end), each element
// flattened as above, joints not repeated, closed. Empty when the lists are empty or
// name a shape that is missing or gives no points.
std::vector<FPoint> ChainedCutOutline(const CPlacedPiece& piece);

}  // namespace markerfiles
