// CCmdZoom: the zoom key's rubber rectangle. Each rectangle stretched with two clicks
// zooms the main view to it, whichever marker view it was drawn in; the tool stays
// for the next one until the right button (idle) or leaving the view ends it.
#pragma once

#include "markertools/CmdDrag.h"

namespace markertools {

class CCmdZoom : public CCmdDrag {
 public:
  static constexpr int kFlags = 36;
  // The zoom cursor of the marker views.
  static constexpr int kCursor = 7;

  CCmdZoom();
  int GetNeedFlags() const override { return 4; }
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // The main view shows the box between the corners (its zoom keeps the window for
  // an empty one).
  void ApplyRect(CDevicePainter* ctx) override;
};

}  // namespace markertools
