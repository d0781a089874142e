// CLayoutAddTool: pieces carried from a browse column onto the sheet. A click on a
// column takes copies of its chosen, available pieces (all of them when the on-net
// flag is set, else the last one); they follow the pointer as an inverting outline
// kept on the sheet, keys turn, mirror and nudge them, a left click or Enter puts
// them down as one undoable "Add", a right click or Delete gives them back.
#pragma once
#include <cstdint>
#include <memory>

#include "base/FPoint.h"
#include "layout/LayoutCommands.h"
#include "layout/LayoutLists.h"
#include "shell/ViewTool.h"

class CVintView;

class CLayoutAddTool : public CViewTool {
 public:
  static constexpr int16_t kKind = 8;
  static constexpr int kCursor = 1167;

  explicit CLayoutAddTool(CVintView* view);
  ~CLayoutAddTool() override;

  // A click: state 0 takes pieces from the browse view's operation column (the tool
  // ends when there are none); state 1 puts them down (the tool is then gone).
  void OnLButtonDown(UINT flags, const int32_t* point) override;
  void OnMouseMove(UINT flags, const int32_t* point) override;
  void OnRButtonDown(UINT flags, const int32_t* point) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  // Enter, Space, A D F S (turns), X Z (mirrors), arrows (nudges), Delete.
  void OnKeyDown(UINT key);
  // The size menu's pick: the piece at a position of the column, or -1 for every
  // chosen, available one. State 0 only; taking nothing leaves the tool idle.
  void TakePieces(int position);

  const CLayoutPieceList* GetPieces() const { return m_pieces.get(); }
  const CLayoutRecordArray& GetRecords() const { return m_records; }

 private:
  CVintView* View() const;
  // Takes the pieces the test allows, in list order or from the end (first only).
  bool Take(bool all, int position);
  void DrawGhost();
  void PutDown();
  void Cancel(bool drawAway);
  void Turn(float degrees);
  void Flip(bool vertical);
  void Nudge(int dx, int dy);
  // The tool lets go of itself: the view's slot empties (this is deleted).
  void End();

  std::unique_ptr<CLayoutPieceList> m_pieces;
  uint8_t m_firstMove = 1;
  uint8_t m_keepInsideY = 0;
  FPoint m_last;
  CLayoutRecordArray m_records;
};
