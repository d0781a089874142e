// What the plot writer orders and finds groups with: the order a selection sort by
// one key gives (kept because plotters have always shown it, ties included), in
// n log n, and the intervals along one axis that reach into a range.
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
  // The intervals are looked at in blocks of kBlock in their own order, each block
  // with the smallest lo and the largest hi of its intervals (a NaN bound counting as
  // the infinity that keeps the block in): a block that starts after a range or ends
  // before it is passed over whole. Intervals given roughly in order along the axis
  // (a plot's groups are, by band) leave few blocks to look into.
  static constexpr size_t kBlock = 32;
  size_t m_count = 0;
  std::vector<float> m_lo, m_hi;
  std::vector<float> m_blockLo, m_blockHi;
};
