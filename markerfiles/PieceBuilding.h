// Placed pieces made from a style's set-up: for every layer a style piece is used in,
// one piece per left and right piece of every set of its size, oriented (the layer's
// turn, reversed sets turned half round, right pieces mirrored), offset by its side
// gaps, notch-cut and stretched for shrinkage as the style piece says. New pieces lie
// off the fabric (bed 0) with serial numbers from the marker's running counter.
#pragma once
#include <cstdint>
#include <memory>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "marker/PlacedPieceList.h"

class CGridPoint;
class CGridPointList;
class CMarkerFile;
class CMarkerLayer;
class CMarkerStyle;
class CStylePiece;

namespace markerfiles {

constexpr int kMarkerLayers = 50;

// Orients the outlines and matched grid points of one new piece: turned by `angle`
// (degrees, when above 0.01 either way) about the centre; for side 2 mirrored about
// the line through the centre along x, the outlines' order reversed; for a reversed set
// turned by 180 degrees. A matched point's offset within the fabric repeat follows a
// flip: it is complemented across the family whose lines run at 0 degrees (the first
// family's x offset, else the second's y offset), on a mirror only when the grid-point
// mode word is 0, on a reversed set always.
void OrientPieceCopy(int side, int16_t modeWord, bool reversed, float angle, const FPoint& centre, CPointArray& gap,
                     CPointArray& outline, CGridPoint& mainPoint, CGridPointList& points, const CMarkerLayer& layer);

// The stored-shrinkage factors of a style piece in a layer; false when there is
// nothing to stretch (no shrinkage, or a factor that is not positive and finite).
bool StylePieceStretch(const CStylePiece& piece, int layer, float* fx, float* fy);

// Adds the pieces of one style piece to the marker's layers. 0, or 1 when the style
// piece has no outline (nothing made).
int BuildPlacedPieces(CMarkerFile& file, const CMarkerStyle& style, CStylePiece& piece);
// The same, each new piece appended to the list of its layer (index layer - 1).
int BuildPlacedPieceLists(CMarkerFile& file, const CMarkerStyle& style, CStylePiece& piece,
                          COwnedPlacedPieces lists[kMarkerLayers]);

// Gives the style to the marker and builds its pieces: the parts of cuts are dropped
// from it first. -1, with the style left to the caller, for a style number below 1 or
// one the marker holds already; 0 otherwise (the marker owns the style).
int AddStyleToMarker(CMarkerFile& file, std::unique_ptr<CMarkerStyle>& style);

}  // namespace markerfiles
