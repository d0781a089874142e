// CCmdCutPartByLn, the tool of command 21041: a piece reaching past the end of its bed
// is cut in two along a line across the fabric a typed distance before the bed's used
// end; both parts become new style pieces and placed pieces of the layer and the piece
// itself leaves the fabric, all in one undo step.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "markertools/SelectionTools.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;
class CStylePiece;

namespace markertools {

// Cuts the piece along x = (used end of `bed` without it) - distance and records the
// exchange in the layer as one step. 0 done; 1 refused with nothing recorded: a
// parallelogram fabric, no style or style piece, a line not crossing the piece, a
// failed cut or outline shrink.
int CutPieceAcrossBed(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, float distance, int bed);

// Records the exchange of a cut piece for its two parts as one step of the layer: the
// parts' style pieces (filled by CutPieceByLine) join the style, placed copies of the
// piece carry them, the piece leaves the fabric with the cut record given, and the
// pair counter moves on. 0, or 1 with nothing recorded when the piece has no style or
// style piece, or the parts' outlines cannot take the piece's region gaps.
int RecordPieceCut(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, std::unique_ptr<CStylePiece> parts[2],
                   const int32_t cutRecord[4]);

class CCmdCutPartByLn : public CCmdSelectionTool {
 public:
  // Asks the distance (centimetres); false on Cancel. The default opens the value
  // dialog for a length; tests answer it themselves.
  using DistanceAsker = std::function<bool(float* distance)>;
  static void SetDistanceAsker(DistanceAsker asker);  // null brings the dialog back

  CCmdCutPartByLn();

 protected:
  void Act(CDevicePainter* ctx) override;
};

}  // namespace markertools
