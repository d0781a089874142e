// How far the overlapping pieces of a bed cut into each other and how far pieces
// stick out of the fabric, written into a view: each amount as " %6.3f " centred
// where it is, the largest out-of-fabric amount in the view's corner. Nothing of the
// layer changes.
#pragma once
#include <cstdint>

class CDevicePainter;
class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;

namespace markertools {

// How deep `cutter` cuts into `piece`: the inward offset of piece's outline, found by
// halving steps from 2 down to 0.1, at which it comes apart from `cutter`. 0 when it
// does not come apart before `limit` (or the fabric width, or 10000).
float MeasureCutDepth(const CPlacedPiece& cutter, const CPlacedPiece& piece, float limit);

// The pieces of `pieces` that overlap another piece of the bed or stick out of the
// fabric, into `result`, their amounts written through `ctx` (null: measured only).
// The number of such pieces; 0 when there are none, and nothing is written then.
int ShowOverlapAmounts(CDevicePainter* ctx, const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& pieces,
                       CPlacedPieceList& result);

}  // namespace markertools
