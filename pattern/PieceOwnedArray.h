// CPieceOwnedArray: the owning array of per-piece objects that elements (their
// instances) and layers (their layer pieces) keep: at most one object per piece id,
// looked up from the start with empty entries skipped.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Collections.h"

// T has a public `m_pieceId`.
template <class T>
class CPieceOwnedArray {
 public:
  CPieceOwnedArray() { m_items.SetSize(0, 10); }
  CPieceOwnedArray(const CPieceOwnedArray&) = delete;
  CPieceOwnedArray& operator=(const CPieceOwnedArray&) = delete;
  ~CPieceOwnedArray() { DeleteAll(); }

  int GetSize() const { return static_cast<int>(m_items.GetSize()); }
  T* GetAt(int index) const { return index < 0 || index >= GetSize() ? nullptr : m_items[index]; }
  T* Find(int32_t pieceId) const {
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
      if (m_items[i] != nullptr && m_items[i]->m_pieceId == pieceId) return m_items[i];
    return nullptr;
  }
  // 1 when an object of the same piece is present (or none is given): the caller keeps
  // it; else the array takes it over at `position` (0-based; at the end when outside
  // the array), 0.
  int Attach(std::unique_ptr<T>& item, int position = -1) {
    if (!item || Find(item->m_pieceId) != nullptr) return 1;
    if (position < 0 || position > GetSize()) position = GetSize();
    m_items.InsertAt(position, item.release());
    return 0;
  }
  // Takes the object out and hands it to the caller, its index into *position when
  // given; null when absent.
  std::unique_ptr<T> Detach(int32_t pieceId, int* position = nullptr) {
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
      if (m_items[i] == nullptr || m_items[i]->m_pieceId != pieceId) continue;
      std::unique_ptr<T> item(m_items[i]);
      m_items.RemoveAt(i);
      if (position) *position = static_cast<int>(i);
      return item;
    }
    return nullptr;
  }
  void DeleteAll() {
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete m_items[i];
    m_items.RemoveAll();
  }

 private:
  CTypedArray<T*> m_items;
};
