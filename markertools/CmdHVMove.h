// CCmdHVMove, the tool of command 21032: each arrow key slides the selected pieces along
// the fabric's length or width until they touch a piece, a fabric edge or a shown
// alignment line; every key press is one undo step.
#pragma once
#include "markertools/SelectionTools.h"

namespace markertools {

class CCmdHVMove : public CCmdArrowTool {
 public:
  CCmdHVMove();
  // The selection drawn marked over the marker.
  void Draw(CDevicePainter* ctx) override;
  void Finish(CDevicePainter* ctx) override;

  // Slides the selection one way as far as it goes and records the move as one step;
  // 1 when it moved (or could move by nothing), 0 when the slide was refused.
  int SlideByKey(CDevicePainter* ctx, int key);

 protected:
  void OnArrowKey(CDevicePainter* ctx, int key) override;
};

}  // namespace markertools
