#include "layout/VintView.h"

#include <algorithm>

#include "layout/BrowView.h"
#include "studio/ViewTool.h"

IMPLEMENT_DYNCREATE(CVintView, CVekView)

BEGIN_MESSAGE_MAP(CVintView, CVekView)
END_MESSAGE_MAP()

CVintView::CVintView() = default;
CVintView::~CVintView() = default;

CLayoutPiece* CVintView::GetPlacedAt(int index) const {
  return index >= 0 && index < GetPlacedCount() ? m_placed[static_cast<size_t>(index)].get() : nullptr;
}

void CVintView::AppendPlaced(CLayoutPiece* piece) { m_placed.emplace_back(piece); }

int CVintView::FindPlaced(int32_t column, int32_t position, bool* metNull) const {
  if (metNull != nullptr) *metNull = false;
  for (int i = 0; i < GetPlacedCount(); ++i) {
    const CLayoutPiece* piece = m_placed[static_cast<size_t>(i)].get();
    if (piece == nullptr) {
      if (metNull != nullptr) *metNull = true;
      return -1;
    }
    if (piece->m_sourceColumn == column && piece->m_sourcePosition == position) return i;
  }
  return -1;
}

void CVintView::DeletePlacedAt(int index) {
  if (index >= 0 && index < GetPlacedCount()) m_placed.erase(m_placed.begin() + index);
}

void CVintView::DeleteAllPlaced() { m_placed.clear(); }

void CVintView::InvalidateWorldBox(const CBoundBox& box, int pixels) {
  if (box.IsEmpty() || GetSafeHwnd() == nullptr) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_painter.WorldToView(box.xmin, box.ymin, &x1, &y1);
  m_painter.WorldToView(box.xmax, box.ymax, &x2, &y2);
  CRect rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  rect.InflateRect(pixels, pixels);
  InvalidateRect(&rect, TRUE);
}

void CVintView::EndOperation() { SetViewTool(nullptr); }
