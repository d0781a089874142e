// An edited set-up merged into a marker that has pieces laid already: every style piece
// whose layer settings did not change gets new pieces that take over the places of the
// old ones, set by set; changed style pieces, reloaded styles and styles whose sizes
// changed start again off the fabric.
#pragma once
#include <cstdint>
#include <vector>

#include "marker/PlacedPieceList.h"

class CMarkerFile;
class CMarkerStyle;
class CMarkerStyleList;
class CStylePiece;

namespace markersetup {

// Rebuilds the marker from the set-up's styles. `reloaded[n - 1]` is 1 when style n's
// pattern file was reloaded (styles beyond the flags count as reloaded). The marker's
// serial counter survives; afterwards no piece links to a style piece outside the
// marker. The callers clear the history before and link the pieces after. 0.
int MergeSetUpIntoMarker(CMarkerFile& file, const CMarkerStyleList& setUp, int reloadedCount, const int16_t* reloaded);

// Per set of every size of `now` in the layer (sizes in order, sets in order): the
// 1-based number of the old set of the same size and flag it continues, or 0.
void MapSetsToOldSets(const CMarkerStyle& old, const CMarkerStyle& now, int layer, std::vector<int16_t>& map);

// Whether the style piece's settings in the layer differ from the old one's (angles,
// gaps, shrink percentages within 0.01; modes, fold ids and flags exactly; grid points
// closer than 0.01).
bool StylePieceChanged(const CStylePiece& old, const CStylePiece& now, int layer);

// Adds copies of the new pieces of one style piece to layer w, set by set, taking
// over the places of the saved pieces of the set they continue.
void MergeStylePieceIntoLayer(CMarkerFile& file, int layer, CMarkerStyle& style, const CStylePiece& piece,
                              const CPlacedPieceList& saved, const CPlacedPieceList& fresh,
                              const std::vector<int16_t>& map);

// Gives the pieces of S the places of the best-ranked saved pieces of R (each taken
// once); partner pieces found in C for a winner with a pair base are carried into S
// (owned by `carried`) when one of them lies on a bed. True when some were carried.
bool TakeOverPlacements(CPlacedPieceList& s, CPlacedPieceList& r, const CPlacedPieceList& c,
                        COwnedPlacedPieces& carried);

// The quotas and placed counts of the style's cut-part style pieces in the layer
// counted again from the pieces (those with a pair number and a style piece).
void RecountCutParts(CMarkerStyle& style, int layer, const CPlacedPieceList& pieces);

}  // namespace markersetup
