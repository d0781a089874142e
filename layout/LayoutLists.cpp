#include "layout/LayoutLists.h"

#include "studio/DocCommand.h"

void CLayoutPieceList::Add(CLayoutPiece* piece) { m_pieces.emplace_back(piece); }

CLayoutPiece* CLayoutPieceList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_pieces[static_cast<size_t>(index)].get() : nullptr;
}

int CLayoutPieceList::IndexOf(const CLayoutPiece* piece) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_pieces[static_cast<size_t>(i)].get() == piece) return i;
  return -1;
}

int CLayoutPieceList::DeleteAt(int index) {
  if (index < 0 || index >= GetCount()) return 1;
  m_pieces.erase(m_pieces.begin() + index);
  return 0;
}

void CLayoutPieceList::DeleteAll() { m_pieces.clear(); }

int CLayoutPieceList::GetBoundingBox(CBoundBox& box) const {
  box.SetEmpty();
  for (const auto& piece : m_pieces) {
    if (!piece) continue;
    CBoundBox one;
    piece->GetBoundingBox(one);
    box.Union(one);
  }
  return 0;
}

CBoundBox CLayoutPieceList::GetBoundingBox() const {
  CBoundBox box;
  GetBoundingBox(box);
  return box;
}

FPoint CLayoutPieceList::GetCenter() const {
  const CBoundBox box = GetBoundingBox();
  return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

int CLayoutPieceList::MoveAll(const FPoint& from, const FPoint& to) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Move(from, to);
  return GetCount();
}

int CLayoutPieceList::MirrorAll(int16_t mode, const FPoint* axisPoint, const FPoint& second) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Mirror(mode, axisPoint, second);
  return GetCount();
}

int CLayoutPieceList::RotateAll(float angle, const FPoint& centre) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Rotate(angle, centre);
  return GetCount();
}

CLayerChoice* CLayerChoiceList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_choices[static_cast<size_t>(index)].get() : nullptr;
}

CLayerChoice* CLayerChoiceList::Find(const CPatternData* pattern) const {
  for (const auto& choice : m_choices)
    if (choice && choice->m_pattern == pattern) return choice.get();
  return nullptr;
}

void DrawLayoutPieceList(CVekView* view, const CLayoutPieceList* list, int16_t mode) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) DrawLayoutPiece(view, list->GetAt(i), mode);
}
