#include "marker/PieceList.h"

#include <utility>

#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

template <class T>
T* CPieceList<T>::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return static_cast<T*>(m_pieces.GetAt(index));
}

template <class T>
void CPieceList<T>::BuildIndex() const {
  m_entries.clear();
  m_entries.reserve(size_t(GetCount()));
  for (int i = 0; i < GetCount(); ++i)
    if (const T* piece = GetAt(i)) ++m_entries[piece];
  m_indexed = true;
}

template <class T>
void CPieceList<T>::Count(const T* piece, int by) const {
  if (!m_indexed || piece == nullptr) return;
  if (by > 0) {
    m_entries[piece] += by;
    return;
  }
  const auto it = m_entries.find(piece);
  if (it != m_entries.end() && (it->second += by) <= 0) m_entries.erase(it);
}

template <class T>
bool CPieceList<T>::Contains(const T* piece) const {
  if (piece == nullptr) return false;
  if (!m_indexed) BuildIndex();
  return m_entries.count(piece) != 0;
}

template <class T>
int CPieceList<T>::IndexOf(const T* piece) const {
  if (piece != nullptr && !Contains(piece)) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i) == piece) return i;
  return -1;
}

template <class T>
int CPieceList<T>::Add(T* piece) {
  if (piece == nullptr || Contains(piece)) return 0;
  Append(piece);
  return 1;
}

template <class T>
int CPieceList<T>::AddAll(const CPieceList& other) {
  int added = 0;
  for (int i = 0; i < other.GetCount(); ++i) added += Add(other.GetAt(i));
  return added;
}

template <class T>
int CPieceList<T>::Remove(T* piece) {
  const int index = piece ? IndexOf(piece) : -1;
  if (index < 0) return 0;
  RemoveEntry(index);
  return 1;
}

template <class T>
int CPieceList<T>::RemoveList(const CPieceList& other) {
  int removed = 0;
  for (int i = 0; i < other.GetCount(); ++i) removed += Remove(other.GetAt(i));
  return removed;
}

template <class T>
void CPieceList<T>::RemoveAll() {
  m_pieces.RemoveAll();
  // An empty list needs no index; a selection refilled by appends then builds none.
  m_entries.clear();
  m_indexed = false;
}

template <class T>
void CPieceList<T>::Copy(const CPieceList& other) {
  if (&other == this) return;
  m_pieces.Copy(other.m_pieces);
  // Built again when first asked: a copy only walked never pays for one.
  m_entries.clear();
  m_indexed = false;
}

template <class T>
void CPieceList<T>::Append(T* piece) {
  m_pieces.Add(piece);
  Count(piece, 1);
}

template <class T>
void CPieceList<T>::SetEntry(int index, T* piece) {
  Count(GetAt(index), -1);
  m_pieces.SetAt(index, piece);
  Count(piece, 1);
}

template <class T>
void CPieceList<T>::RemoveEntry(int index) {
  Count(GetAt(index), -1);
  m_pieces.RemoveAt(index);
}

template <class T>
void CPieceList<T>::SwapWith(CPieceList& other) {
  CObArray held;
  held.Copy(m_pieces);
  m_pieces.Copy(other.m_pieces);
  other.m_pieces.Copy(held);
  m_entries.swap(other.m_entries);
  std::swap(m_indexed, other.m_indexed);
}

template class CPieceList<CPlacedPiece>;
template class CPieceList<CStylePiece>;
