// Bringing a selection back into the fabric after a rotation, flip or drop: the
// overhang of an outline beyond the (narrowed) fabric, the distances that free it from
// the pieces it overlaps, a short search that pushes one piece clear, and one common
// displacement for the selection. Only displacements and codes leave here; the tool
// applies the move and records the undo actions. Centimetres; limit lines as
// NarrowFabricOutline takes them.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPieceList;
class CViewTransform;

namespace markertools {

// Two candidate shifts (dx1, dy1, dx2, dy2) that bring the outline back into the
// five-point fabric outline: 1 when the outline sticks out (`measure` valid), else 0
// with all four 0.
int16_t MeasureOutlineOverhang(const FPoint* outline, int count, const FPoint* fabric, int fabricCount,
                               float measure[4]);

// The largest distances by which the outline must move up, down, right and left to get
// clear of the pieces of `pieces` it overlaps (those of `exclude` left out); each
// escape[i] is raised, so the caller zeroes them first. A shift longer than the
// outline's box in its direction counts as 0.
void CollectEscapeDistances(CViewTransform& view, const CPlacedPieceList& pieces, const FPoint* outline, int count,
                            const CPlacedPieceList* exclude, float escape[4]);

// Moves the outline (and its box) clear of the fabric edges and the pieces of `bed` in
// at most 21 attempts, sideways after 5: 0 free, 1 given up, else the collision code
// of the last test.
int16_t ResolvePieceOverlap(CViewTransform& view, CMarkerLayer& layer, int32_t bed, FPoint* outline, int count,
                            float box[4], const FPoint* fabric, int fabricCount, const CPlacedPieceList* exclude);

// One displacement that brings every piece of the selection into its narrowed fabric
// and clear of the other pieces: 0 when the moved selection is free, else the collision
// code of the first moved piece that still collides.
int16_t BringGroupIntoFabric(CViewTransform& view, CMarkerLayer& layer, int32_t bed,
                             const CPlacedPieceList& selection, FPoint* displacement, const float horizontal[3],
                             float vertical);

}  // namespace markertools
