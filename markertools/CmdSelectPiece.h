// The piece selection every marking tool starts as its sub-tool (through
// CCmdAppList::StartPartSelect, which the registered tool maker builds it for) and takes
// back when it is done (CCmdAppList::EndPartSelect): a click toggles the piece under the
// pointer with its group, Ctrl-click toggles and goes on, Shift stretches a rectangle,
// the group keys group and ungroup the selection, Delete takes it off the fabric, and a
// drag moves one piece to contact or tiles copies of a selected group over the range.
// CCmdPartInfo is the piece-information tool, which shows the clicked piece's figures
// in the selected-piece bar while it runs.
#pragma once

#include "base/FPoint.h"
#include "markerviews/MarkerTools.h"
#include "platform/core/Rect.h"

class CPlacedPiece;

namespace markertools {

class CCmdPartSelect : public CCmdAppList {
 public:
  // The bits it needs free; it keeps the base's name and own bits.
  static constexpr int kNeedFlags = 16;
  // A release farther than this from the press (centimetres, either axis) is a drag.
  static constexpr float kDragDistance = 5.0f;

  CCmdPartSelect() = default;
  // Draws the selected pieces normally and empties the selection.
  void Abort(CDevicePainter* ctx) override;
  int GetNeedFlags() const override { return kNeedFlags; }
  // 1 handled, 0 not (no layer; Delete; a rectangle that found nothing to look at).
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

  // The piece at the device point, with its group, into or out of the selection: 1
  // when a piece was found there and taken in or out.
  int ToggleAtPoint(CDevicePainter* ctx, const CPoint& point);
  // The selected pieces whose box holds the world point strictly inside and whose
  // outline holds it; their number.
  int CollectSelectedAtPoint(const FPoint& point, CPlacedPieceList& out) const;
  // The one selected piece slid from `from` towards `to` to contact on the view's bed,
  // aligned to the plaid grid or pushed over a touched selvedge by its gap as the
  // options say, committed as one step: 1, or 0 when nothing moved.
  int DropPiece(CDevicePainter* ctx, const FPoint& from, const FPoint& to);
  // The selection drawn again where it now lies, with the fabric and the match mark.
  void RedrawAfterDrop(CDevicePainter* ctx);

  // 0 nothing to drag, 1 a piece under the press with nothing selected, 2 the press
  // hit a selected piece.
  int GetDragMode() const { return m_dragMode; }

 protected:
  void DrawPieceSelected(CDevicePainter* ctx, CPlacedPiece* piece);
  void DrawPieceNormal(CDevicePainter* ctx, CPlacedPiece* piece);
  void DrawListNormal(CDevicePainter* ctx, const CPlacedPieceList& pieces);
  void InvalidateAroundSelection();

 private:
  int OnKey(CDevicePainter* ctx, int value);
  int OnLeftDown(CDevicePainter* ctx, int x, int y);
  int OnLeftUp(CDevicePainter* ctx, int x, int y);
  int OnRectangleEnd(CDevicePainter* ctx);

  CPoint m_press{0, 0};
  CPoint m_current{0, 0};
  int m_dragMode = 0;
};

// Shows the figures of each clicked piece in the selected-piece bar until the right
// button ends it; the bar is hidden when the tool finishes.
class CCmdPartInfo : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;

  CCmdPartInfo();
  // Its own bits and a running sub-tool's, whatever the state.
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  void Finish(CDevicePainter* ctx) override;
};

}  // namespace markertools
