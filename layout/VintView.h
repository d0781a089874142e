// CVintView: the plot sheet of the plot layout window. It owns the placed layout
// pieces and the layer choices of the patterns taking part, keeps the sheet, page and
// layout scale, and reaches the browse strip above it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "layout/LayoutLists.h"
#include "studio/VekView.h"

class CBrowView;
class CDocCommandHistory;

class CVintView : public CVekView {
  DECLARE_DYNCREATE(CVintView)

 public:
  CVintView();
  ~CVintView() override;

  // The browse strip of the same window; not owned.
  void SetBrowView(CBrowView* view) { m_browView = view; }
  CBrowView* GetBrowView() const { return m_browView; }

  // ---- the plot sheet: placed pieces, owned; an entry may be null
  int GetPlacedCount() const { return static_cast<int>(m_placed.size()); }
  CLayoutPiece* GetPlacedAt(int index) const;  // null out of range
  void AppendPlaced(CLayoutPiece* piece);      // the view owns it
  // The index of the placed piece whose source is (column, position); -1 when none.
  // `metNull` tells whether a null entry lay before the answer.
  int FindPlaced(int32_t column, int32_t position, bool* metNull = nullptr) const;
  void DeletePlacedAt(int index);
  void DeleteAllPlaced();

  // The world box onto the window, normalised, grown by `pixels`, invalidated with
  // erasing; nothing without a window or for an empty box.
  void InvalidateWorldBox(const CBoundBox& box, int pixels);
  // Ends the interactive piece operation under way, if any.
  void EndOperation();

  CLayerChoiceList m_layerChoices;
  float m_sheetLength = 600.0f;
  float m_sheetWidth = 160.0f;
  float m_pageLength = 75.0f;
  float m_pageWidth = 120.0f;
  float m_layoutScale = 1.0f;

 private:
  CBrowView* m_browView = nullptr;
  std::vector<std::unique_ptr<CLayoutPiece>> m_placed;

  DECLARE_MESSAGE_MAP()
};
