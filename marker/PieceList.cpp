/*
 * Keeps an ordered list of unowned piece pointers and, beside it, a hash table of the same
 * pointers that answers membership questions. Contains builds the table on its first call with a
 * piece, and Add, Remove and IndexOf reach it through Contains. From then on Append, SetEntry and
 * RemoveEntry pass their changes to Count, which does nothing while there is no table. RemoveAll
 * and Copy discard the table. Since const look-ups may build it, two threads must not query one
 * list at the same time without a lock.
 */
#include "marker/PieceList.h"

#include <cstdint>
#include <utility>

#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

template <class T>
T* CPieceList<T>::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return static_cast<T*>(m_pieces.GetAt(index));
}

template <class T>
size_t CPieceList<T>::HomeSlot(const T* piece) const {
  // Fibonacci hashing: the high bits of the product mix every bit of the address.
  const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(piece)) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 20) & (m_slots.size() - 1);
}

template <class T>
size_t CPieceList<T>::FindSlot(const T* piece) const {
  // Needs a non-null piece and a table that has been built. The search ends because at least a
  // quarter of the slots are free.
  const size_t mask = m_slots.size() - 1;
  for (size_t i = HomeSlot(piece);; i = (i + 1) & mask) {
    if (m_slots[i] == piece) return i;
    if (m_slots[i] == nullptr) return m_slots.size();
  }
}

template <class T>
void CPieceList<T>::ResizeSlots(size_t count) const {
  // Seven entries do not fit in 8 slots (8 / 4 * 3 = 6), so the size becomes 16, which takes 12. A
  // count of zero still gives 8 slots, so the mask is valid for an empty list.
  size_t size = 8;
  while (size / 4 * 3 < count) size *= 2;
  std::vector<const T*> old(size, nullptr);
  old.swap(m_slots);
  m_slotsUsed = 0;
  for (const T* piece : old)
    if (piece != nullptr) InsertSlot(piece);
}

template <class T>
void CPieceList<T>::InsertSlot(const T* piece) const {
  // Growth comes before the slot is chosen, as the home slot depends on the table size.
  if (m_slotsUsed + 1 > m_slots.size() / 4 * 3) ResizeSlots(m_slotsUsed + 1);
  const size_t mask = m_slots.size() - 1;
  size_t i = HomeSlot(piece);
  while (m_slots[i] != nullptr) i = (i + 1) & mask;
  m_slots[i] = piece;
  ++m_slotsUsed;
}

template <class T>
void CPieceList<T>::EraseSlot(size_t slot) const {
  // Backward shift: each later entry of the run that may sit in the hole moves
  // into it, so that no search stops early at a free slot.
  const size_t mask = m_slots.size() - 1;
  size_t hole = slot;
  for (size_t j = (slot + 1) & mask; m_slots[j] != nullptr; j = (j + 1) & mask) {
    const size_t home = HomeSlot(m_slots[j]);
    // Compares distances around the ring. In 8 slots with the hole at 6, an entry at 0 whose home
    // is 7 is 1 from home and 2 from the hole, so it stays; with home 6 both are 2 and it moves.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      m_slots[hole] = m_slots[j];
      hole = j;
    }
  }
  m_slots[hole] = nullptr;
  --m_slotsUsed;
}

template <class T>
void CPieceList<T>::BuildIndex() const {
  m_slots.clear();
  m_slotsUsed = 0;
  ResizeSlots(size_t(GetCount()));
  for (int i = 0; i < GetCount(); ++i)
    if (const T* piece = GetAt(i)) InsertSlot(piece);
  m_indexed = true;
}

template <class T>
void CPieceList<T>::DropIndex() {
  // Swapping with a temporary gives the memory back, which clear() would not.
  std::vector<const T*>().swap(m_slots);
  m_slotsUsed = 0;
  m_indexed = false;
}

template <class T>
void CPieceList<T>::Count(const T* piece, int by) const {
  if (!m_indexed || piece == nullptr) return;
  // One slot for each occurrence, so removing one of two duplicates leaves the piece still found.
  for (; by > 0; --by) InsertSlot(piece);
  for (; by < 0; ++by) {
    const size_t slot = FindSlot(piece);
    if (slot == m_slots.size()) return;
    EraseSlot(slot);
  }
}

template <class T>
bool CPieceList<T>::Contains(const T* piece) const {
  if (piece == nullptr) return false;
  if (!m_indexed) BuildIndex();
  return FindSlot(piece) != m_slots.size();
}

template <class T>
int CPieceList<T>::IndexOf(const T* piece) const {
  // An absent piece costs no scan. Null is not in the table, so it is looked for in the list
  // itself.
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
  DropIndex();
}

template <class T>
void CPieceList<T>::Copy(const CPieceList& other) {
  if (&other == this) return;
  m_pieces.Copy(other.m_pieces);
  // Built again when first asked: a copy only walked never pays for one.
  DropIndex();
}

template <class T>
void CPieceList<T>::Append(T* piece) {
  m_pieces.Add(piece);
  Count(piece, 1);
}

template <class T>
void CPieceList<T>::SetEntry(int index, T* piece) {
  // The old entry must be counted out while GetAt can still see it.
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
  // The tables hold pointers, not positions, so they stay valid when they change lists along with
  // the entries.
  m_slots.swap(other.m_slots);
  std::swap(m_slotsUsed, other.m_slotsUsed);
  std::swap(m_indexed, other.m_indexed);
}

// The header declares these instantiations extern, so a list of another piece type needs its own
// line here.
template class CPieceList<CPlacedPiece>;
template class CPieceList<CStylePiece>;
