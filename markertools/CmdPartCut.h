// CCmdPartCut, the tool of command 21040: one selected piece is cut in two along the
// line drawn in the piece cut dialog, with an allowance along the new edge; the parts
// replace the piece in one undo step.
#pragma once
#include <functional>

#include "markertools/SelectionTools.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;

namespace markertools {

// What the piece cut dialog answers on OK.
struct PieceCutAnswer {
  bool lineDefined = false;
  float line[4] = {};  // x1, y1, x2, y2, marker coordinates
  int direction = 0, method = 0;
  int16_t mode = 0;
  float allowance = 0;  // in the display unit
};

// Cuts the piece along the answer's line and records the exchange: 0 done, 1 refused
// with nothing recorded (no line, a piece against a fabric edge region, no style or
// style piece, a failed cut or outline stretch).
int CutPieceAlongLine(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, const PieceCutAnswer& answer);

class CCmdPartCut : public CCmdSelectionTool {
 public:
  // Shows the dialog for the piece; false on Cancel. The default opens dialog 138;
  // tests answer it themselves.
  using CutAsker = std::function<bool(CPlacedPiece* piece, PieceCutAnswer* answer)>;
  static void SetCutAsker(CutAsker asker);  // null brings the dialog back

  CCmdPartCut();

 protected:
  void Act(CDevicePainter* ctx) override;
};

}  // namespace markertools
