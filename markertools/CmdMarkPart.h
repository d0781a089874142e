// CCmdMarkPart: the marker view's default tool, always at the bottom of its stack.
// Its drawing is the painting of the marker on the view's bed; the pieces it carries
// (its selection) are left to the running drag sub-tool's feedback. A press on an
// alignment line drags the line, elsewhere it picks pieces through the selection
// sub-tool and carries them; Delete takes the piece under the pointer off. Pieces
// taken from the waiting area or the part table are handed to a tool of their own
// that carries them from the start; the click that ends the drag drops them, either where they are
// or pushed along a direction drawn with the mouse, the release with Ctrl held keeps
// them exactly there, and a drop beside the fabric packs the view's further pieces
// next to them. CMarkToolMaker is the maker the program registers so the view's
// stack can build it.
#pragma once
#include <memory>
#include <vector>

#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerTools.h"

class CPlacedPiece;

namespace markertools {

class CCmdMarkPart : public CCmdAppList {
 public:
  // The bits the tool holds while it works and needs free.
  static constexpr int kFlags = 24;
  enum State {
    kIdle = 0,
    kMatchPick = 1,
    kSelecting = 2,
    kDragging = 3,
    kDropped = 4,   // waiting for the release
    kPushing = 5,   // the push direction's rubber line follows the mouse
    kLineDrag = 6,
  };

  CCmdMarkPart();
  ~CCmdMarkPart() override;
  int GetNeedFlags() const override { return kFlags; }
  // The marker: pieces, grids, used length, fabric, alignment lines, length marks,
  // polylines, the match mark, then the running sub-tool.
  void Draw(CDevicePainter* ctx) override;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // Puts back what an unfinished drag moved.
  void Finish(CDevicePainter* ctx) override;
  // Idle: click a piece; carrying: the drag's keys, after a refused drop first why.
  CString GetPrompt() const override;
  static constexpr int kIdlePrompt = 41300, kRefusedPrompt = 41306;
  // Whether the last drop was refused and the pieces went back onto the mouse.
  bool WasDropRefused() const { return m_refused != 0; }

  // Pieces the main view put on the fabric at its centre, carried from the start:
  // 1, or 0 with no pieces or no drag.
  int StartHandOver(CDevicePainter* ctx, int x, int y, const CPlacedPieceList& pieces);
  int StartDrag();
  // The selection back from the finished drag: 1 when it holds pieces.
  int EndDrag();
  void TakeCopies();
  // Where the pieces lay before the drag, invalidated (not for handed-over pieces).
  void InvalidateCopies(CDevicePainter* ctx);
  void RepaintAfterEdit(CDevicePainter* ctx);
  // The next of the main view's further pieces put at the device point and carried.
  int TakeNextPicked(CDevicePainter* ctx, int x, int y);
  // Device bands round the alignment lines: the vertical one, and horizontal line n
  // (1 to 3) with n in the left edge.
  CRect GetVLineBand(CDevicePainter* ctx) const;
  CRect GetHLineBand(CDevicePainter* ctx, int n) const;

  bool IsHandOver() const { return m_handOver != 0; }
  int GetCopyCount() const { return static_cast<int>(m_copies.size()); }

 private:
  int OnIdle(CDevicePainter* ctx, int kind, int value, int x, int y);
  // The press that picks the plaid matching point: the grid point of the view's pieces
  // nearest the pointer becomes the workspace's match point, pending (blue).
  int PickMatchPoint(CDevicePainter* ctx, int x, int y);
  // The selection sub-tool has ended: its pieces are carried.
  int OnSelected(CDevicePainter* ctx, int kind, int value);
  void RedrawEmptyFabric(CDevicePainter* ctx);
  int OnDragEnded(CDevicePainter* ctx, int kind, int value, int x, int y);
  int OnDropped(CDevicePainter* ctx, int kind, int x, int y);
  // 0 none, 5 the vertical line, 6 a horizontal one (the cursor kinds, *line its
  // number 1 to 3).
  int HitAlignmentLine(CDevicePainter* ctx, int x, int y, int* line) const;
  // A drop accepted: the next further piece, or the tool ends.
  void AfterDrop(CDevicePainter* ctx, int x, int y);
  // The drop refused: the pieces go back onto the mouse.
  int DragAgain(CDevicePainter* ctx);
  void EraseRubber(CDevicePainter* ctx);
  void DrawCarried(CDevicePainter* ctx);
  int TakeNextWaiting(CDevicePainter* ctx);
  // The drag started on the selection and its copies taken: 1, or 0 and the tool ends.
  int CarrySelection(CDevicePainter* ctx);
  // The piece put on the bed at the device point of the main view and carried.
  int CarryPiece(CDevicePainter* ctx, CPlacedPiece* piece, const CPoint& at);

  CPoint m_dropPoint{0, 0};
  CPoint m_rubberEnd{0, 0};
  std::vector<std::unique_ptr<CPlacedPiece>> m_copies;
  uint8_t m_handOver = 0;
  uint8_t m_refused = 0;
};

class CMarkToolMaker : public CMarkerToolMaker {
 public:
  std::unique_ptr<CCmdList> MakeMarkTool() override { return std::make_unique<CCmdMarkPart>(); }
  std::unique_ptr<CCmdList> MakeZoomTool() override;
  std::unique_ptr<CCmdAppList> MakeSelectTool() override;
  std::unique_ptr<CCmdList> MakeHandOverTool(CDevicePainter* ctx, CPlacedPieceList& pieces, int x, int y) override;
};

}  // namespace markertools
