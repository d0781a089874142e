#include "marker/PieceList.h"

#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

template <class T>
T* CPieceList<T>::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return static_cast<T*>(m_pieces.GetAt(index));
}

template <class T>
int CPieceList<T>::IndexOf(const T* piece) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetAt(i) == piece) return i;
  return -1;
}

template <class T>
int CPieceList<T>::Add(T* piece) {
  if (piece == nullptr || IndexOf(piece) >= 0) return 0;
  m_pieces.Add(piece);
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
  m_pieces.RemoveAt(index);
  return 1;
}

template <class T>
int CPieceList<T>::RemoveList(const CPieceList& other) {
  int removed = 0;
  for (int i = 0; i < other.GetCount(); ++i) removed += Remove(other.GetAt(i));
  return removed;
}

template <class T>
void CPieceList<T>::DeleteAll() {
  for (int i = 0; i < GetCount(); ++i) delete GetAt(i);
  m_pieces.RemoveAll();
}

template class CPieceList<CPlacedPiece>;
template class CPieceList<CStylePiece>;
