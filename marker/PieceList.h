// CPieceList<T>: an ordered list of piece pointers that does not own them, the common
// part of the style-piece and placed-piece lists. Scans run in list order and skip
// null entries. A membership index (a slot for each time a piece is in the list) is built
// beside the list on the first look-up and kept in step with every change after it,
// so that adding without duplicates and asking whether a piece is there take
// constant time however long the list; lists only appended to and walked (the
// selections) never build it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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
  int IndexOf(const T* piece) const;    // the first index; -1 absent
  bool Contains(const T* piece) const;  // null never
  int Add(T* piece);                    // 1 appended; 0 for null or present
  int AddAll(const CPieceList& other);  // the number appended
  int Remove(T* piece);                 // 1 removed (the first entry); 0 absent
  int RemoveList(const CPieceList& other);
  void RemoveAll();
  void Copy(const CPieceList& other);   // the same pointers, in the same order

 protected:
  // The changes of the derived lists; each keeps the index in step.
  void Append(T* piece);              // as it is, null and duplicates included
  void SetEntry(int index, T* piece);  // index within the list
  void RemoveEntry(int index);         // index within the list
  void SwapWith(CPieceList& other);

 private:
  void Count(const T* piece, int by) const;
  void BuildIndex() const;
  void DropIndex();
  // The index: open addressing with linear probing over a table of a power of two
  // slots, at most three quarters full, each slot a piece pointer (null: free). A
  // piece in the list n times fills n slots. Eight bytes a slot keep it small beside
  // the pieces of a long list.
  size_t HomeSlot(const T* piece) const;
  size_t FindSlot(const T* piece) const;  // m_slots.size() when absent
  void InsertSlot(const T* piece) const;
  void EraseSlot(size_t slot) const;
  void ResizeSlots(size_t count) const;  // room for `count`, the entries kept

  CObArray m_pieces;
  mutable std::vector<const T*> m_slots;  // valid while m_indexed
  mutable size_t m_slotsUsed = 0;
  mutable bool m_indexed = false;
};

// The owning form of a piece list (a layer's placed pieces, a style's style pieces,
// the pieces an undo step holds while they are out of the layer): its pieces go
// with it. They come in through Adopt and leave through Release; Add and Remove,
// which would take in or drop a piece without saying who owns it, are not offered.
template <class List, class T>
class COwnedPieceList : public List {
 public:
  COwnedPieceList() = default;
  ~COwnedPieceList() override { DeleteAll(); }

  // 1 taken in; 0 for null, or for a piece the list holds already (kept once).
  int Adopt(std::unique_ptr<T> piece) {
    if (piece == nullptr) return 0;
    if (this->Contains(piece.get())) {
      (void)piece.release();  // the list's own entry stays the one owner
      return 0;
    }
    return List::Add(piece.release());
  }
  // The piece taken out of the list and handed over; null when it is not there.
  std::unique_ptr<T> Release(T* piece) {
    if (piece == nullptr || List::Remove(piece) == 0) return nullptr;
    return std::unique_ptr<T>(piece);
  }
  // Last first: pieces go in the reverse of the order they were made (a load's order),
  // so each one's blocks free next to the heap's free top rather than amid used ones.
  void DeleteAll() {
    for (int i = this->GetCount(); i-- > 0;) std::unique_ptr<T> gone(this->GetAt(i));
    List::RemoveAll();
  }
  int Add(T* piece) = delete;
  int Remove(T* piece) = delete;
  int AddAll(const List& other) = delete;
  int RemoveList(const List& other) = delete;
  void Append(T* piece) = delete;
  int RemoveAt(int index) = delete;
  void RemoveAll() = delete;
  void Copy(const List& other) = delete;
};

class CPlacedPiece;
class CStylePiece;
// Defined beside the two piece classes, in PieceList.cpp.
extern template class CPieceList<CPlacedPiece>;
extern template class CPieceList<CStylePiece>;
