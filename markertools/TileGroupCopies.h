// Repeating one arrangement over the fabric: a selected group dragged away from itself
// is copied onto a lattice at the tightest row and column pitch at which a copy does
// not cut into the group, filled with waiting pieces of the same pattern pieces. The
// pieces placed go through recorded actions into the layer's open step, which the
// calling tool closes, so one undo takes them all back. Centimetres.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPieceList;
class CViewTransform;

namespace markertools {

// A copy of the group shifted by a - b slides from a towards b until it touches the
// group itself (the fabric does not limit it); *b becomes a moved by that travel. 0; 1
// when a and b are closer than 0.001 or a piece has no leading chain.
int16_t FindNonOverlapStep(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& group,
                           const FPoint& a, FPoint* b);

// Fills the lattice positions that the drag from `start` to `end` passes (a row or
// column counts once the drag passes its centre) with copies of the selection taken
// from the waiting pieces (beside the beds, placed, without a pair) of the same style
// piece, side and set flag, on the current layer's `bed`. A copy that would leave the
// fabric across (beyond 0.001) or before its start (beyond 0.1), or cut into a piece
// of the bed beyond the collision test's tolerance, is skipped. 0 when it ran (also
// when it placed nothing, and when the waiting pieces of one pattern piece ran out);
// 1 when it did not start: no current layer, an empty selection or a null entry, an
// empty group box, no pitch, or a drag end beyond 100 lattice steps.
int16_t TileGroupCopies(CViewTransform& view, CMarkerFile& file, int32_t bed, const CPlacedPieceList& selection,
                        const FPoint& start, const FPoint& end);

}  // namespace markertools
