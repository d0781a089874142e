// What the editing tools that start with the piece selection share: the tool that acts
// once on the pieces the selection hands over, the tool that moves them with the arrow
// keys until the next click, and the refresh after an edit of the marker's pieces.
#pragma once
#include "markerviews/MarkerTools.h"

class CBoundBox;
class CMarkerLayer;
class CPlacedPiece;

namespace markertools {

// Counts the change and redraws what lists the pieces: the waiting area, the part
// table, the used length and the statistics panel.
void RefreshAfterPieceEdit(CMarkerWorkspace* ws);
// Commits the layer's open step unless nothing is pending: an empty step would make an
// undo that does nothing.
void CommitPendingStep(CMarkerLayer* layer);

// A left click starts the selection; the first event after it hands the pieces to Act,
// once; the next event ends the tool. The right button before a selection ends it.
// Events that reach the tool while Act runs (its dialog open) are ignored.
class CCmdSelectionTool : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

 protected:
  CCmdSelectionTool() : CCmdAppList(kFlags) {}
  // The pieces are selected (at least one); what the tool does with them.
  virtual void Act(CDevicePainter* ctx) = 0;
  // The one selected piece, with the selection's drawn box; with more than one the box
  // is repainted, the tool cancelled and null answered.
  CPlacedPiece* SingleSelected(CDevicePainter* ctx, CBoundBox* box);

 private:
  bool m_acting = false;  // within Act: events that arrive meanwhile are ignored
};

// The selected pieces move with every arrow key (OnArrowKey); a left click keeps the
// moves and starts the next selection; the right button ends the tool.
class CCmdArrowTool : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  static constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
  // 0 without a current layer, or once the selection came back empty; else 1.
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // Ends the tool keeping the moves: the selection repainted, the used length too, the
  // step committed.
  void Finish(CDevicePainter* ctx) override;

 protected:
  CCmdArrowTool() : CCmdAppList(kFlags) {}
  // One arrow key on the selection; the first key of a selection comes with the
  // layer's pending actions cancelled.
  virtual void OnArrowKey(CDevicePainter* ctx, int key) = 0;
  // Repaints the selection's place, pieces and labels widened by 2 cm.
  void RepaintSelection();

 private:
  void CommitSelection();
};

}  // namespace markertools
