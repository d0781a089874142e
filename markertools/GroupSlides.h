// The moves of a selection that the marker tools and edit commands ask for, built on the
// single-piece slide: a selection pushed until its first piece touches, pushed after a
// shift, fitted onto a line, slid as one block, one piece put onto a selvedge. Each only
// computes a displacement (dx, dy) and tests the moved selection; the caller applies it
// and records the undo actions. Centimetres; limit lines as NarrowFabricOutline takes
// them (three horizontal y values, negative for none, and one vertical x, 0 or below
// for none).
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;
class CViewTransform;

namespace markertools {

// Pushes every piece of the selection from `start` towards `target` (steps 1 or 2) and
// keeps the smallest move in the push direction. 0 the displacement is valid and the
// moved selection free; 1 a piece cannot move, the pieces disagree on the direction or a
// moved piece leaves the fabric; 2 a moved piece overlaps another. With `skip` the
// slides take one step and the final test is left out (0 with the displacement).
int16_t SlideGroupToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed, int steps,
                            const CPlacedPieceList& selection, const FPoint& start, const FPoint& target,
                            FPoint* displacement, const float horizontal[3], float vertical, bool skip);

// As SlideGroupToContact with every piece first shifted by `offset`, one step and the
// final test always made (the moved pieces by offset plus displacement): 0, or 1 for
// any failure or collision.
int16_t SlideOffsetGroupToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed,
                                  const CPlacedPieceList& selection, const FPoint& offset, const FPoint& start,
                                  const FPoint& target, FPoint* displacement, const float horizontal[3],
                                  float vertical);

// The displacement that puts the grab point P on the free stretch of the line a-b
// nearest to it: 0, or 1 when the selection can be pushed neither way along the line.
int16_t FitGroupAlongLine(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& selection,
                          const FPoint& p, const FPoint& a, const FPoint& b, FPoint* displacement,
                          const float horizontal[3], float vertical);

// The selection slid as one block (towards the fabric start: the largest of the
// pieces' moves, so the least movable piece decides); then the first collision code of
// a moved piece, else 0.
int16_t SlideGroupAsBlock(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& selection,
                          const FPoint& start, const FPoint& target, FPoint* displacement);

// Selvedge types of PlacePieceOnSelvedge.
constexpr int16_t kUpperSelvedge = 1;
constexpr int16_t kLowerSelvedge = 2;
// The piece's box centre put on the selvedge and pushed towards the fabric start from
// beyond the bed's used length: 0 when it can stay there, 1 otherwise.
int16_t PlacePieceOnSelvedge(CViewTransform& view, int16_t type, CMarkerLayer& layer, int32_t bed,
                             CPlacedPiece* piece, FPoint* displacement);

}  // namespace markertools
