// The ISO cutting-table program of a marker layer: per piece its matching points, holes,
// internal cut lines and outline cut paths (notches cut as slits), in a fixed cut order
// and then in 30 cm bands along the lay. Marker centimetres in, tenths of a millimetre
// out; CR LF lines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPiece;
class CShape;
struct ArcRecord;

namespace markerfiles {

// How the user set a piece's outline cut: the shape ids cut against the outline
// direction, and the signed id of the shape the cut starts at (negative: at its end; 0
// none).
struct IsoPieceCut {
  std::vector<int32_t> reverseCut;
  int32_t cutStart = 0;
};
using IsoCutLookup = std::function<IsoPieceCut(const CPlacedPiece&)>;

// "X<x>Y<y>*", each value trunc(v x scale + 0.5).
std::string FormatIsoCoordinate(float x, float y, int scale = 100);

// Appends one piece block numbered `sequence`; `running` is the knife's place, moved
// to the last point visited. A piece without outline ids is cut along its stored
// outline. 0 written; 1 skipped with nothing written: no outline at all, or an outline
// shape missing or of a kind without outline points.
int WriteIsoPiece(const CPlacedPiece& piece, std::string& out, int sequence, FPoint* running,
                  const IsoPieceCut& cut = {});

// The cut order of the inside pieces (indices into `pieces`): those whose serial is in
// `cutOrder` first, in its order (a repeated serial keeps its first piece, the other
// is banded), then band by band, up the even bands and down the odd ones by box centre
// y. A piece no band reaches joins the last band, so every piece is cut.
std::vector<int> IsoCutOrder(const std::vector<const CPlacedPiece*>& pieces, float usedLength, float width,
                             const std::vector<int32_t>& cutOrder);

// Writes the file through a temporary one renamed over `path`. No pieces: no file and
// 0. 1 when the file cannot be written (the old one kept, `message` "Can't open the
// file"). With 0, `message` names the pieces that could not be cut and the notches
// that are not in the file (CutFileShortfall), empty when the file holds everything.
// A notch of a piece cut along id list 2 is read from variant B, or from variant A
// when B was never filled in.
int WriteIsoCutFile(const std::vector<const CPlacedPiece*>& inside, float usedLength, float width,
                    const std::vector<int32_t>& cutOrder, const IsoCutLookup& lookup, const char* path,
                    std::string* message = nullptr);

// The ISO file of a marker layer's pieces inside the fabric width, with what the user
// set: each piece's reverse-cut list and cut start, and the layer's fixed cut order.
// Results and `message` as WriteIsoCutFile.
int WriteLayerIsoCutFile(CMarkerLayer& layer, const char* path, std::string* message = nullptr);

// The record of an arc shape (centre, radius, angles in degrees); false for any other
// shape. The cutting and DXF writers read their arcs with it.
bool ReadArcShape(const CShape& shape, ArcRecord* arc);

}  // namespace markerfiles
