// CCmdPartDel, the tool of command 21039: the selected pieces leave the marker in one
// undo step (they stay in the layer's list, so an undo brings them back as they were).
#pragma once
#include "markertools/SelectionTools.h"

class CMarkerLayer;
class CPlacedPieceList;

namespace markertools {

// Takes the pieces off the marker as one step: each unplaced and off its bed, and a
// style piece with no piece left in the marker no longer used in `layerNumber`.
void DeletePieces(CMarkerLayer& layer, int layerNumber, const CPlacedPieceList& pieces);

class CCmdPartDel : public CCmdSelectionTool {
 public:
  CCmdPartDel();

 protected:
  void Act(CDevicePainter* ctx) override;
};

}  // namespace markertools
