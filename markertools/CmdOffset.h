// CCmdOffset, the tool of command 21045: each click on a piece edits the four gaps kept
// around it (top, bottom, left, right) in the gap dialog, which also gives the piece's
// two outlines again; the change is one undo step. The right button ends the tool.
#pragma once
#include <functional>

#include "base/Containers.h"
#include "markerviews/MarkerTools.h"

class CMarkerLayer;
class CPlacedPiece;

namespace markertools {

// What the gap dialog answers on OK: the gaps in centimetres (top, bottom, left,
// right) and the outline with the gaps and the piece's own outline.
struct PieceGapAnswer {
  float gaps[4] = {};
  CPointArray outline1, outline2;
};

// Records the gaps and the two outlines on the piece as one step. 0 done; 1 with
// nothing recorded when the piece's shapes give no outline, or an answered outline is
// longer than an outline buffer holds.
int ChangePieceGaps(CMarkerLayer& layer, CPlacedPiece* piece, const PieceGapAnswer& answer);

class CCmdOffset : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // Shows the dialog for the piece with its gaps in answer->gaps; false on Cancel. The
  // default opens dialog 156; tests answer it themselves.
  using GapAsker = std::function<bool(CPlacedPiece* piece, PieceGapAnswer* answer)>;
  static void SetGapAsker(GapAsker asker);  // null brings the dialog back

  CCmdOffset();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
};

}  // namespace markertools
