// The drawn polylines of a marker layer: CCmdDrawLine (command 22955) draws one with
// clicks, each click a corner, and stores it on the view's bed with the right button
// or, closed back to its first point, with Ctrl; CCmdDrawLineDel (22956) deletes the
// polylines with a corner inside a rectangle stretched with two clicks. Polylines are
// changed without undo; the change is counted, so that closing asks to save it.
#pragma once
#include <vector>

#include "base/FPoint.h"
#include "markertools/CmdDrag.h"
#include "markerviews/MarkerTools.h"

class CMarkerLayer;

namespace markertools {

// The polylines of the layer (all beds) with a corner strictly inside the box, in
// ascending order.
std::vector<int> FindPolylinesWithCornerIn(const CMarkerLayer& layer, const CBoundBox& box);

class CCmdDrawLine : public CCmdAppList {
 public:
  static constexpr int kFlags = 132;
  static constexpr int kSnapPixels = 10;  // a corner this near the first snaps to it

  CCmdDrawLine();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

  // The corners clicked so far (marker coordinates), for tests.
  const std::vector<FPoint>& GetCorners() const { return m_points; }

 private:
  void DrawRubber(CDevicePainter* ctx);
  // The polyline to the layer on the view's bed when it has two corners or more; the
  // buffer is emptied and the tool idle again.
  void Store(CDevicePainter* ctx);

  std::vector<FPoint> m_points;
  CPoint m_start{0, 0}, m_end{0, 0};  // the rubber segment, device pixels
};

class CCmdDrawLineDel : public CCmdDrag {
 public:
  static constexpr int kFlags = 134;
  static constexpr int kCursor = 7;

  CCmdDrawLineDel();
  int GetNeedFlags() const override { return 0; }
  // The rectangle while it is stretched.
  void Draw(CDevicePainter* ctx) override;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // Erases and removes each polyline with a corner inside the rectangle.
  void ApplyRect(CDevicePainter* ctx) override;
};

}  // namespace markertools
