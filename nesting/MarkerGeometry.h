// Small geometric services of the marker tools, the background drawing and the edit
// commands: the piece under the pointer, a line clipped to the fabric, one side of two
// boxes compared, a point moved across the placement grid, a point classified on a
// segment, a closed outline offset, a half piece completed at its fold line.
// Centimetres, degrees; boxes are xmin, ymin, xmax, ymax. No state.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPiece;
class CPlacementRules;
class CShapeGroup;

namespace nesting {

// The first placed piece of `bed` (those on the fabric, then those beside it) whose box
// holds the point strictly inside and whose outline holds it (inside or on it); null.
CPlacedPiece* FindPieceAtPoint(const FPoint& point, const CMarkerLayer& layer, int32_t bed);

// For lines across the whole fabric: the segment becomes its part between two crossings
// with the five-point fabric outline (1); 0 when it crosses fewer than twice (left as it
// was); -1 when the count is not 5.
int16_t ClipSegmentToFabric(const FPoint* fabric, int count, FPoint segment[2]);

// Box sides.
enum BoxSide : int16_t { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };
// 1 when a reaches beyond b on that side by more than 0.01, -1 when it stays inside by
// more than 0.01, else 0; *difference gets a's coordinate minus b's on that side.
int16_t CompareBoxSide(int16_t side, const float a[4], const float b[4], float* difference);

// The point moved by d1 across the first family of grid lines (mode 1), by d2 across the
// second (mode 2) or both (mode 3); the point itself when the grid is off or unused.
// Always 0.
int16_t OffsetOnPlacementGrid(const CPlacementRules* rules, int16_t mode, const FPoint& point, float d1, float d2,
                              FPoint* out);

// Where P, a point on the line through a and b, lies: 0 outside the segment, 2 within
// 0.01 of a, 3 within 0.01 of b, else 1.
int16_t ClassifyPointOnSegment(const FPoint& p, const FPoint& a, const FPoint& b);

// Moves every edge of the closed outline (count points, the last repeating the first)
// by `distance` to its left (the geometry engine's offset to the left: inwards on a
// counter-clockwise outline, so a negative distance grows it) and joins neighbours at
// their crossing, which mitres the corners. 0; 1 when an edge cannot be made, moved or
// crossed with its neighbour (parallel neighbours), the list then unchanged.
int16_t OffsetClosedOutline(int count, FPoint* points, float distance);

// What UnfoldPiece did. Only kUnfoldDone means the piece is whole now: a caller that
// clears a fold marker tests for it alone.
enum class UnfoldResult : int16_t {
  kUnfoldDone,       // the mirrored half was added and the outline ordered anew
  kNothingToUnfold,  // an empty group, no shape of that id, or one that is no line
  kUnfoldFailed,     // the copies were added but the whole outline could not be ordered
};
// Completes a half piece at its fold line, the line or polyline (its first two points)
// whose id is |foldId|: every other shape but the piece attributes is mirrored about
// it into a copy whose id, and the ids its record and link carry (the fold line's
// excepted), move into the next free block of thousands above the largest id plus 100
// (largest 123: 1000, largest 950: 2000). The fold line loses its link; both id lists
// are emptied and the outline is chained anew into list 2.
UnfoldResult UnfoldPiece(CShapeGroup& group, int32_t foldId);

}  // namespace nesting
