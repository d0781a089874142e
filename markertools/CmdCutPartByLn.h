// CCmdCutPartByLn, the tool of command 21041: a piece reaching past the end of its bed
// is cut in two along a line across the fabric a typed distance before the bed's used
// end; both parts become new style pieces and placed pieces of the layer and the piece
// itself leaves the fabric, all in one undo step.
#pragma once
#include <functional>

#include "markerviews/MarkerTools.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;

namespace markertools {

// Cuts the piece along x = (used end of `bed` without it) - distance and records the
// exchange in the layer as one step. 0 done; 1 refused with nothing recorded: a
// parallelogram fabric, no style or style piece, a line not crossing the piece, a
// failed cut or outline shrink.
int CutPieceAcrossBed(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, float distance, int bed);

class CCmdCutPartByLn : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // Asks the distance (centimetres); false on Cancel. The default opens the value
  // dialog for a length; tests answer it themselves.
  using DistanceAsker = std::function<bool(float* distance)>;
  static void SetDistanceAsker(DistanceAsker asker);  // null brings the dialog back

  CCmdCutPartByLn();
  int GetFlags() const override;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

}  // namespace markertools
