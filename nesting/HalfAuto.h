// Half-automatic placement: pieces the user takes from the waiting pieces go straight
// onto the current bed of the marker's current layer, each to the best free position
// next to the pieces laid there, largest first. A no-fit search: the traces of the
// piece's first point touching the enclosed pieces and the boundary of the search
// region cross at the candidates, ranked by 2 (x - rx) + |y - ry| from the skyline's
// seat (rx, ry); the first that stays on the fabric, overlaps nothing and merges into
// the free region is taken. Centimetres, y up, x along the fabric.
#pragma once
#include <cstdint>

class CMarkerFile;
class CPlacedPieceList;
struct PieceDrawParams;

namespace nesting {

struct HalfAutoOptions {
  // Each piece placed is drawn at once with these (null: not drawn).
  const PieceDrawParams* draw = nullptr;
  // Threads trying the next candidates of a piece ahead (0: the hardware threads, 1:
  // serial); the first acceptable one in the order of cost is taken either way.
  int workers = 1;
};

// Places the pieces of `pieces` (already put on `bed` of the current layer; bed 0 or
// below: every bed). Every accepted position is recorded on the layer as a pending
// offset, which the caller commits as one step with its own actions.
// 0: every piece placed; `pieces` then holds every piece of the bed inside the fabric
// width, the new ones included. -1: the largest piece left found no position (or the
// marker has no current layer); the pieces placed before it stay placed and pending,
// and `pieces` keeps those not placed, the failed one among them.
int16_t PlaceHalfAutomatic(CMarkerFile& file, int32_t bed, CPlacedPieceList& pieces,
                           const HalfAutoOptions& options = {});

}  // namespace nesting
