// The default tool's drop of the pieces it carries: a plain drop brings them inside the
// fabric and clear of their neighbours, a push slides them along a drawn direction to
// contact; then the plaid alignment when plaid matching to the fabric is on, or the
// edge step of a single piece. Each answers 1 when it committed the whole drag as one
// undo step and 0 when it refused, the pieces staying on the mouse.
#pragma once
#include "base/FPoint.h"

#include <cstdint>

class CDevicePainter;
class CMarkerLayer;
class CPlacedPieceList;

namespace markertools {

// A refused plaid alignment takes back every pending move of the drag.
int DropCheck(CDevicePainter* ctx, const CPlacedPieceList& selection);
// `from` and `to` are the rubber line's ends (marker units); the push goes from the
// first piece's box centre towards `to`. A refused plaid alignment keeps the push.
int PushAlongLine(CDevicePainter* ctx, const CPlacedPieceList& selection, const FPoint& from, const FPoint& to);

// After the move of a drop, as pending actions: the plaid alignment when plaid matching
// to the fabric is on (false when no grid position is free; with `mirrorTest` a single
// mirrored piece has its phases reflected), else the edge step of a single piece when
// no gap is to be left at the fabric's edges.
bool AlignDroppedPieces(CDevicePainter* ctx, CMarkerLayer& layer, const CPlacedPieceList& pieces, int32_t bed,
                        const float horizontal[3], float vertical, bool mirrorTest);

}  // namespace markertools
