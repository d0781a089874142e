// CCmdMacroMove, the nudge tool of command 21031: the selected pieces move by a fixed
// step with each arrow key, colliding pieces beep and show red, and every step of one
// selection is one undo step, closed by the next click or the tool's end.
#pragma once
#include "markertools/SelectionTools.h"

namespace markertools {

// The step settings file in the parameter folder: three floats, the third the nudge
// step in centimetres (the move-parameters dialog writes it).
inline constexpr const char* kMoveParameterFile = "$$Pexatran";
// The nudge step: the file's third value, 0.1 when the file cannot be read.
float ReadNudgeStep();

class CCmdMacroMove : public CCmdArrowTool {
 public:
  CCmdMacroMove();
  void Finish(CDevicePainter* ctx) override;

  // One offset action per selected piece in the layer's pending step: left (-step, 0),
  // up (0, +step), right (+step, 0), down (0, -step); other keys record nothing.
  void NudgeSelection(CDevicePainter* ctx, int key);
  // The collision test of the selected piece against the fabric and the other pieces
  // of the view's bed (0 free); a collision beeps.
  int TestPiece(CDevicePainter* ctx, int index);
  // Tests every selected piece and draws the colliding ones in red.
  void DrawSelection(CDevicePainter* ctx);

 protected:
  void OnArrowKey(CDevicePainter* ctx, int key) override;
};

}  // namespace markertools
