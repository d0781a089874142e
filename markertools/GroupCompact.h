// Pushing a copied group together inside its own box: the pieces slide towards the
// box's left edge, then towards its lower edge, the piece that got furthest staying
// put while the rest go on, so that the copy of another size closes its gaps. Only
// the group's own pieces stop each other; the actions go into the layer's open step.
// Centimetres.
#pragma once
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;

namespace markertools {

// The most points one clipped run of an outline holds.
constexpr int kMaxClippedRun = 1660;

// The runs of a closed outline inside the convex quad (four corners in order): each
// run a stretch of the outline that stays inside, clipped at the quad's sides, of at
// most kMaxClippedRun points (a longer stretch is split).
std::vector<std::vector<FPoint>> ClipOutlineToQuad(const FPoint* outline, int count, const FPoint quad[4]);

// How far the chain may travel from `start` towards `end` before it meets the wall
// line's box side or a piece of `fixed`: the distance from the chain's box to the
// wall along the travel axis, shortened by every contact within the travel band.
float DistanceToFixedPieces(const std::vector<FPoint>& chain, const FPoint band[4], const CBoundBox& wall,
                            const FPoint& start, const FPoint& end, const CPlacedPieceList& fixed);

// Where the centre of a piece with this outline arrives when it slides from `start`
// along the line to `end` inside the group box: the wall is the box's left edge, or
// its lower edge for a travel along the left edge; the centre stays for an outline
// without a side facing the travel.
FPoint SlidePieceInBox(const CBoundBox& groupBox, const FPoint& start, const FPoint& end, const FPoint& centre,
                       const FPoint* outline, int count, const CPlacedPieceList& fixed);

// Moves every piece of `moving` by the smallest travel any of them can make from
// `start` towards `end`, as one offset action each.
void SlideGroupInBox(CMarkerLayer& layer, const FPoint& start, const FPoint& end, const CPlacedPieceList& moving,
                     const CPlacedPieceList& fixed, const CBoundBox& groupBox);

// The two passes over `pieces` in `box`. 0.
int CompactGroup(CMarkerLayer& layer, const CPlacedPieceList& pieces, const CBoundBox& box);

}  // namespace markertools
