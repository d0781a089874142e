// The outline frontier of a bed: the closed outline of the free fabric to the right of
// the pieces laid on it, traced along the fabric edges and the pieces' real outlines.
// Wherever two outlines, or an outline and a fabric edge, come within `gap` (cm) of
// each other the trace jumps across, so narrower gaps count as closed. Piece outlines
// are taken as stored: closed and counter-clockwise. x = 10000 stands for the far end
// of the fabric, beyond every piece.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPieceList;

// Where a trace stands between two steps. `piece` is a position in the bed's inside
// list (-1 before the first contact, the fabric walk); `index` is the fabric edge to
// walk (0 bottom, 1 left, 2 top) in the fabric walk, else the vertex or edge of the
// piece's outline; `entry` is where the trace reached it and `previous` the frontier
// point before, which gives the direction it came from.
struct FrontierTraceState {
  int32_t piece = -1;
  int32_t index = 0;
  FPoint entry{10000, 0};
  FPoint previous{10000, 0};
};

// Traces one stretch and appends its points to `out` (emptied first).
// 0 traced, the state at the next contact; 1 the top edge was walked to its end with no
// piece ahead, `out` ends with (10000, W) and (10000, 0); 2 the current piece has
// nothing within reach (out empty, state unchanged); -1 a fabric walk asked for an edge
// other than 0, 1 and 2 (out empty).
int16_t TraceFrontierStep(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList* exclude, float gap,
                          FrontierTraceState* state, std::vector<FPoint>* out);

// The frontier of `bed`, clockwise from (10000, 0) along the bottom edge, round the
// pieces, along the top edge to (10000, W) and back: 0 when it starts at x = 10000,
// else -1. Pieces of `exclude` (may be null) are left out.
int16_t BuildOutlineFrontier(const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList* exclude, float gap,
                             std::vector<FPoint>* result);
