// CCmdMoveRight, the tool of command 21034: a press on the marker, then a second click
// or a typed length, moves every piece reaching past the press position (up to the
// used length) along the fabric, opening or closing a gap across the whole width in
// one undo step. It runs no collision test.
#pragma once
#include <functional>

#include "markerviews/MarkerTools.h"

class CMarkerLayer;

namespace markertools {

// Moves the pieces of `bed` (every bed when below 1) inside the fabric width whose
// box meets (x0, 0)-(used length, width) by (dx, 0), as one step. The number moved:
// 0 with nothing recorded when x0 is at or beyond the used length, dx is 0 or no
// piece qualifies; -1 when the bed holds no piece inside the width.
int SeparateRight(CMarkerLayer& layer, int bed, float x0, float dx);

class CCmdMoveRight : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  static constexpr int kStatusText = 40926;
  // Asks the separation (centimetres); false on Cancel. The default opens the value
  // dialog for a length; tests answer it themselves.
  using LengthAsker = std::function<bool(float* length)>;
  static void SetLengthAsker(LengthAsker asker);  // null brings the dialog back

  CCmdMoveRight();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  void Suspend(CDevicePainter* ctx) override;
  void Finish(CDevicePainter* ctx) override;

 private:
  void DrawRubber(CDevicePainter* ctx);
  void EraseRubber(CDevicePainter* ctx);
  void Stop(CDevicePainter* ctx);
  // After a separation: statistics, the panel, every view.
  void AfterMove();

  int m_pressX = 0, m_pressY = 0, m_curX = 0, m_curY = 0;
  bool m_shown = false;
};

}  // namespace markertools
