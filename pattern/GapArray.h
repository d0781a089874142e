// CGapArray: an ordered list kept with a gap of free slots at the place last edited,
// so that insertions and removals at or near the same place cost no shift of the
// rest. A cascade takes out a run of neighbouring entries one by one and undo puts
// them back in reverse, each at the position the one before it left: a plain array
// moves its whole tail every time. Reading by index stays one step.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class CGapArray {
 public:
  size_t size() const { return m_slots.size() - m_gap; }
  bool empty() const { return size() == 0; }
  // The index of the place last edited, where the next edit most likely falls.
  size_t last_edit() const { return std::min(m_gapStart, size()); }
  T& operator[](size_t i) { return m_slots[Slot(i)]; }
  const T& operator[](size_t i) const { return m_slots[Slot(i)]; }

  // Puts value at index i (0 <= i <= size()).
  void insert(size_t i, T value) {
    MoveGap(i);
    if (m_gap == 0) {
      // Room for as many again as there are after the gap, at least a few.
      const size_t room = std::max<size_t>(8, size() / 2);
      std::vector<T> grown;
      grown.reserve(m_slots.size() + room);
      for (size_t k = 0; k < m_gapStart; ++k) grown.push_back(std::move(m_slots[k]));
      grown.resize(m_gapStart + room);
      for (size_t k = m_gapStart; k < m_slots.size(); ++k) grown.push_back(std::move(m_slots[k]));
      m_slots.swap(grown);
      m_gap = room;
    }
    m_slots[m_gapStart++] = std::move(value);
    --m_gap;
  }
  void push_back(T value) { insert(size(), std::move(value)); }
  // Takes the entry at index i (< size()) out and hands it back.
  T erase(size_t i) {
    MoveGap(i);
    T taken = std::move(m_slots[m_gapStart + m_gap]);
    m_slots[m_gapStart + m_gap] = T{};
    ++m_gap;
    return taken;
  }
  void reserve(size_t n) {
    if (n > size()) m_slots.reserve(n + m_gap);
  }
  void clear() {
    m_slots.clear();
    m_gapStart = m_gap = 0;
  }

 private:
  size_t Slot(size_t i) const { return i < m_gapStart ? i : i + m_gap; }
  // The gap moves to start at index at, carrying the entries it passes.
  void MoveGap(size_t at) {
    if (m_gap == 0) {
      m_gapStart = at;
      return;
    }
    const auto base = m_slots.begin();
    if (at < m_gapStart) {
      std::move_backward(base + static_cast<std::ptrdiff_t>(at), base + static_cast<std::ptrdiff_t>(m_gapStart),
                         base + static_cast<std::ptrdiff_t>(m_gapStart + m_gap));
    } else if (at > m_gapStart) {
      std::move(base + static_cast<std::ptrdiff_t>(m_gapStart + m_gap),
                base + static_cast<std::ptrdiff_t>(at + m_gap), base + static_cast<std::ptrdiff_t>(m_gapStart));
    }
    m_gapStart = at;
  }

  std::vector<T> m_slots;  // the entries with m_gap empty slots from m_gapStart
  size_t m_gapStart = 0;
  size_t m_gap = 0;
};
