// The two-click rubber tools of the marker views: CCmdDrag stretches a focus rectangle
// from a first left click to a second one, CCmdDragLineH and CCmdDragLineV carry one of
// the workspace's alignment lines to a new place. Click, move, click: the release of
// the button plays no part.
#pragma once

#include "markerviews/MarkerTools.h"
#include "platform/core/Rect.h"

namespace markertools {

class CCmdDrag : public CCmdAppList {
 public:
  // Bits the rubber holds while it runs.
  static constexpr int kFlags = 4;

  CCmdDrag();
  // The focus rectangle between the start and the end, then a sub-tool's feedback.
  void Draw(CDevicePainter* ctx) override;
  // Another tool above a rubber ends it.
  void Suspend(CDevicePainter* ctx) override { Abort(ctx); }
  // Erases the rubber, then ends.
  void Abort(CDevicePainter* ctx) override;
  void Resume(CDevicePainter*) override {}
  int GetNeedFlags() const override { return 0; }
  // 0 idle, 1 anchored, 2 stretching.
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

  // Draws the rubber as it stands.
  virtual void ShowRubber(CDevicePainter* ctx) { Draw(ctx); }
  // The second click with a rubber that is not empty; the base erases it.
  virtual void ApplyRect(CDevicePainter* ctx) { Draw(ctx); }

  // The start and end, normalised (left <= right, top <= bottom), device pixels.
  CRect GetRect() const;
  const CPoint& GetStart() const { return m_start; }
  const CPoint& GetEnd() const { return m_end; }

 protected:
  CPoint m_start{0, 0};
  CPoint m_end{0, 0};
};

// Carries one of the workspace's alignment lines: the right button ends it in any
// state, the first left press starts the rubber where the caller's hit record puts the
// line, then the rectangle's machine runs.
class CCmdDragLine : public CCmdDrag {
 public:
  static constexpr int kFlags = 12;

  int GetNeedFlags() const override { return 4; }
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

 protected:
  CCmdDragLine(const char* name, const int hit[4]);
  // The rubber's start for a press at device x.
  virtual CPoint StartPoint(int x) const = 0;

  int m_hit[4];
};

// A horizontal line. The hit record: the line's number (1 to 3) where a rectangle has
// its left edge, then top (line y - 4), right (the line's right end), bottom (line
// y + 4).
class CCmdDragLineH : public CCmdDragLine {
 public:
  explicit CCmdDragLineH(const int hit[4]) : CCmdDragLine("CCmdDragLineH", hit) {}
  // A red rubber line at the end point's height.
  void Draw(CDevicePainter* ctx) override;
  // Moves the line by the rubber's travel; above the near edge it is stored as 0.
  void ApplyRect(CDevicePainter* ctx) override;

 protected:
  CPoint StartPoint(int x) const override { return CPoint(x, m_hit[3] - 4); }
};

// The vertical line. The hit record: a device rectangle around the line (left = line
// x - 4) on a rectangular fabric, or a device point on the line (its first two
// fields) on a parallelogram one.
class CCmdDragLineV : public CCmdDragLine {
 public:
  explicit CCmdDragLineV(const int hit[4]) : CCmdDragLine("CCmdDragLineV", hit) {}
  // A red rubber line through the end point across the fabric, leaning with a
  // parallelogram's start side.
  void Draw(CDevicePainter* ctx) override;
  // Moves the line by the rubber's travel, stored as its x at the near edge (y 0).
  void ApplyRect(CDevicePainter* ctx) override;

 protected:
  CPoint StartPoint(int x) const override;
};

}  // namespace markertools
