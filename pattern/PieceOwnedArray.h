// CPieceOwnedArray: the owning array of per-piece objects that elements (their
// instances) and layers (their layer pieces) keep: at most one object per piece id,
// looked up from the start with empty entries skipped.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// T has a public `m_pieceId`.
template <class T>
class CPieceOwnedArray {
 public:
  CPieceOwnedArray() { m_items.reserve(10); }
  CPieceOwnedArray(const CPieceOwnedArray&) = delete;
  CPieceOwnedArray& operator=(const CPieceOwnedArray&) = delete;
  ~CPieceOwnedArray() = default;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  T* GetAt(int index) const {
    return index < 0 || index >= GetSize() ? nullptr : m_items[static_cast<size_t>(index)].get();
  }
  T* Find(int32_t pieceId) const {
    for (const auto& item : m_items)
      if (item && item->m_pieceId == pieceId) return item.get();
    return nullptr;
  }
  // 1 when an object of the same piece is present (or none is given): the caller keeps
  // it; else the array takes it over at `position` (0-based; at the end when outside
  // the array), 0.
  int Attach(std::unique_ptr<T>& item, int position = -1) {
    if (!item || Find(item->m_pieceId) != nullptr) return 1;
    if (position < 0 || position > GetSize()) position = GetSize();
    m_items.insert(m_items.begin() + position, std::move(item));
    return 0;
  }
  // Takes the object out and hands it to the caller, its index into *position when
  // given; null when absent.
  std::unique_ptr<T> Detach(int32_t pieceId, int* position = nullptr) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      if (!*it || (*it)->m_pieceId != pieceId) continue;
      std::unique_ptr<T> item = std::move(*it);
      if (position) *position = static_cast<int>(it - m_items.begin());
      m_items.erase(it);
      return item;
    }
    return nullptr;
  }
  void DeleteAll() { m_items.clear(); }

 private:
  std::vector<std::unique_ptr<T>> m_items;
};
