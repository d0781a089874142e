// What the plot writer orders and finds groups with, each in n log n: the order a
// selection sort by one key gives (kept because plotters have always shown it, ties
// included), and the intervals along one axis that reach into a range.
#pragma once
#include <cstddef>
#include <vector>

// The order of `keys` that a selection sort gives which, for each position from the
// first, swaps in the first of the rest whose key is strictly better (smaller when
// ascending, larger otherwise) and never swaps on an equal key. It is not stable:
// equal keys can change places, and a NaN key stops its position's search. Returns
// the indices into `keys` in that order, in n log n instead of the sort's n^2.
std::vector<size_t> SelectionSortOrder(const std::vector<float>& keys, bool ascending);

// Closed intervals [lo, hi] (along x, say) indexed once, then asked which of them
// reach into a range. A NaN bound never puts its interval outside a range, as a
// comparison with NaN is false: the other bound alone decides.
class CIntervalIndex {
 public:
  void Build(const std::vector<float>& lo, const std::vector<float>& hi);
  // The intervals that neither start after `to` nor end before `from`, their indices
  // ascending; every one when `from` or `to` is NaN.
  void Query(float from, float to, std::vector<size_t>* out) const;
  size_t Size() const { return m_count; }

 private:
  // The largest hi of the node's span of m_byLo into m_maxHi, below it first, in the
  // layout Collect walks: that largest hi.
  float Fill(size_t node, size_t nodeLo, size_t nodeHi);
  void Collect(size_t node, size_t nodeLo, size_t nodeHi, size_t end, float from, std::vector<size_t>* out) const;

  size_t m_count = 0;
  std::vector<size_t> m_byLo;    // intervals without NaN, by lo ascending
  std::vector<float> m_sortedLo;  // their lo values
  std::vector<float> m_maxHi;     // segment tree of the largest hi over m_byLo
  std::vector<size_t> m_always;   // intervals with a NaN bound
  std::vector<float> m_lo, m_hi;
};
