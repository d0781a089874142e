// CPieceList<T>: an ordered list of piece pointers that does not own them (unless
// DeleteAll is called), the common part of the style-piece and placed-piece lists.
// Every scan is linear in list order and skips null entries.
#pragma once

#include "platform/core/Collections.h"

template <class T>
class CPieceList : public CObject {
 public:
  CPieceList() = default;
  CPieceList(const CPieceList&) = delete;
  CPieceList& operator=(const CPieceList&) = delete;
  ~CPieceList() override = default;  // drops the pointers only

  int GetCount() const { return static_cast<int>(m_pieces.GetSize()); }
  T* GetAt(int index) const;            // null out of range
  int IndexOf(const T* piece) const;    // -1 absent
  int Add(T* piece);                    // 1 appended; 0 for null or present
  int AddAll(const CPieceList& other);  // the number appended
  int Remove(T* piece);                 // 1 removed; 0 absent
  int RemoveList(const CPieceList& other);
  void RemoveAll() { m_pieces.RemoveAll(); }
  void Copy(const CPieceList& other) { m_pieces.Copy(other.m_pieces); }  // the same pointers
  void DeleteAll();                     // deletes the pieces

 protected:
  CObArray m_pieces;
};

class CPlacedPiece;
class CStylePiece;
// Defined beside the two piece classes, in PieceList.cpp.
extern template class CPieceList<CPlacedPiece>;
extern template class CPieceList<CStylePiece>;
