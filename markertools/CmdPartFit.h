// CCmdPartFit, the tool of command 21042: a selected part of a cut piece and its
// partner leave the marker and the piece they were cut from comes back, off the
// fabric, in one undo step.
#pragma once
#include "markerviews/MarkerTools.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;

namespace markertools {

// Takes the part and its partner out and puts their parent back as one step; the
// parent, or null with nothing recorded when the part is not a part (pair level 0),
// has no partner or parent, or its partner is cut further.
CPlacedPiece* MergePair(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* part);

class CCmdPartFit : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  CCmdPartFit();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

}  // namespace markertools
