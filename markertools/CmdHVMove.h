// CCmdHVMove, the tool of command 21032: each arrow key slides the selected pieces along
// the fabric's length or width until they touch a piece, a fabric edge or a shown
// alignment line; every key press is one undo step.
#pragma once
#include "markerviews/MarkerTools.h"

namespace markertools {

class CCmdHVMove : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  static constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

  CCmdHVMove();
  int GetFlags() const override;
  // The selection drawn marked over the marker.
  void Draw(CDevicePainter* ctx) override;
  // 0 without a current layer or once the selection came back empty; else 1.
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  void Finish(CDevicePainter* ctx) override;

  // Slides the selection one way as far as it goes and records the move as one step;
  // 1 when it moved (or could move by nothing), 0 when the slide was refused.
  int SlideByKey(CDevicePainter* ctx, int key);

 private:
  void RepaintSelection();
};

}  // namespace markertools
