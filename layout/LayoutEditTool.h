// CLayoutEditTool: the sheet's standing tool. A click picks the placed piece under it
// (the smallest box holding the point; Shift adds and removes; with the on-net flag a
// part's every size on the sheet together), a drag over empty sheet catches pieces
// by a band, the selection then follows the pointer (no button held), keys turn,
// mirror and nudge it, and a click or Enter puts it down as one undoable "Move";
// Delete takes it off the sheet as one undoable "Delete"; a right click drops it.
// The tool works on copies: the placed pieces change only when a command runs.
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "layout/LayoutCommands.h"
#include "layout/LayoutLists.h"
#include "shell/ViewTool.h"

class CVintView;

class CLayoutEditTool : public CViewTool {
 public:
  enum State : int32_t { kIdle = 0, kHeld = 1, kCarried = 2, kBand = -1, kBandCaught = -2 };

  explicit CLayoutEditTool(CVintView* view);
  ~CLayoutEditTool() override;

  void OnLButtonDown(UINT flags, const int32_t* point) override;
  void OnLButtonUp(UINT flags, const int32_t* point) override;
  void OnMouseMove(UINT flags, const int32_t* point) override;
  void OnRButtonDown(UINT flags, const int32_t* point) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  // Enter, Space, A D F S (turns), X Z (mirrors), arrows (nudges), Delete.
  void OnKeyDown(UINT key);

  // Every copy and record let go; idle.
  void ClearSelection();
  // The view's standing slot emptied (this is deleted).
  void End();

  const CLayoutPieceList* GetSelection() const { return m_selection.get(); }
  const CLayoutRecordArray& GetPlacements() const { return m_placements; }
  bool IsMoved() const { return m_moved != 0; }
  const CBoundBox& GetSelectionBox() const { return m_selectionBox; }

  // The placed piece a click at world point `p` picks: of those whose box holds it
  // strictly inside, the smallest box (the first in sheet order of equal ones); -1
  // for none.
  static int PickAt(const CVintView& view, const FPoint& p);

 private:
  CVintView* View() const;
  // The index in the selection of the copy from (column, position); -1 when none.
  int SelectedIndex(int32_t column, int32_t position) const;
  void Select(CLayoutPiece* piece, bool exclusiveOr);
  void Unselect(int index);
  void Grab(const FPoint& p);
  void Drop();
  void PutDown();
  void DeleteSelection();
  void Turn(float degrees);
  void Flip(bool vertical);
  void Nudge(int dx, int dy);
  // A change to the copies with its drawing: in state 2 the ghost is taken away before
  // and drawn after; in state 1 the copies are shown highlighted, then the ghost.
  template <typename Change>
  void Redrawn(Change change);
  void DrawPieces(const CLayoutPieceList* list, int16_t mode, bool exclusiveOr);
  void DrawPiece(CLayoutPiece* piece, int16_t mode, bool exclusiveOr);
  void DrawBand();

  uint8_t m_moved = 0;
  FPoint m_lastCentre;
  CBoundBox m_selectionBox;
  int32_t m_band[4] = {0, 0, 0, 0};  // left, top, right, bottom (device)
  FPoint m_grabOffset;
  std::unique_ptr<CLayoutPieceList> m_selection;
  CLayoutRecordArray m_placements;
};
