// The collision test of the marker's interactive placement: may a moved piece outline
// stay where it is, against the fabric and the other placed pieces; every problem
// piece of a bed; the fabric outline narrowed for one piece by length marks and limit
// lines. Outlines follow polygon/Overlap.h (closed, counter-clockwise, centimetres);
// a box is xmin, ymin, xmax, ymax. Nothing here changes a placed piece.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;

namespace nesting {

// The longest outline the placement code takes; longer ones are refused.
constexpr int kMaxOutlinePoints = 830;
// Outlines that touch or cut into each other by no more than this do not collide.
constexpr float kPieceOverlapTolerance = 0.05f;

// Results of TestPieceCollision.
constexpr int16_t kCollisionFree = 0;
constexpr int16_t kCollisionOffFabric = 1;
constexpr int16_t kCollisionOverlap = 2;

// The pieces of `bed` that can stand in the way: placed, on a bed (that bed when it is
// 1 or more), their box reaching into the fabric width. `out` is emptied first.
void GetPiecesOnFabric(const CMarkerLayer& layer, int32_t bed, CPlacedPieceList* out);
// Whether one piece is among them, for walks that build no list.
bool IsPieceOnFabric(const CMarkerLayer& layer, const CPlacedPiece& piece, int32_t bed);

// 1 when the outline overlaps a piece of `pieces` beyond kPieceOverlapTolerance, else 0.
// Null entries and pieces of `exclude` (may be null) are skipped, and so is every piece
// whose box is apart from `box`. Mode 0 stops at the first overlap; mode 1 empties
// `result` and collects every overlapped piece into it.
int16_t TestOverlapWithPieces(int16_t mode, const CPlacedPieceList& pieces, const FPoint* outline, int count,
                              const float box[4], const CPlacedPieceList* exclude, CPlacedPieceList* result);

// Mode 0: kCollisionOffFabric when a point of the outline (the closing one aside) lies
// outside the fabric outline (within 0.01 of its edge counts as inside), else
// kCollisionOverlap at the first overlapped piece, else kCollisionFree. Mode 1 skips the
// fabric and collects every overlapped piece into `result` (emptied first).
int16_t TestPieceCollision(int16_t mode, const CPlacedPieceList& pieces, const FPoint* outline, int count,
                           const float box[4], const FPoint* fabric, int fabricCount,
                           const CPlacedPieceList* exclude, CPlacedPieceList* result);

// The pieces of `given` that do not lie wholly inside the layer's fabric outline, and
// those that overlap another piece of `bed` together with the pieces they overlap, each
// once, into `result` (emptied first). Returns their number.
int CollectOverlappingPieces(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& given,
                             CPlacedPieceList* result);

// Narrows the five-point fabric outline in place for a piece whose box centre is
// `reference`: the nearest length marks of `bed` before and at or after it, the
// vertical limit line (x; 0 or below: none) and the three horizontal limit lines (y;
// negative: none) become its sides.
void NarrowFabricOutline(CMarkerLayer& layer, const float horizontal[3], float vertical, int32_t bed,
                         const FPoint& reference, FPoint fabric[5]);

}  // namespace nesting
