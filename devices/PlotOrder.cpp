#include "devices/PlotOrder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {
// Up to this many keys the selection sort runs as it is.
constexpr size_t kPlainSelectionMax = 64;
}  // namespace

std::vector<size_t> SelectionSortOrder(const std::vector<float>& keys, bool ascending) {
  const size_t n = keys.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  if (n < 2) return order;
  const auto better = [ascending](float a, float b) { return ascending ? a < b : a > b; };
  if (n <= kPlainSelectionMax && std::none_of(keys.begin(), keys.end(), [](float k) { return std::isnan(k); })) {
    // Few keys and none NaN: the selection sort itself, on integers that order as
    // the keys do (better is smaller, and keys that compare equal, -0 and 0 among
    // them, are equal integers). Each step's first best key is then the first
    // place of the smallest integer.
    int32_t sorted[kPlainSelectionMax];
    for (size_t k = 0; k < n; ++k) {
      const int32_t bits = std::bit_cast<int32_t>(keys[k] + 0.0f);  // -0 becomes 0
      const int32_t ordered = bits ^ ((bits >> 31) & 0x7FFFFFFF);
      sorted[k] = ascending ? ordered : ~ordered;
    }
    for (size_t i = 0; i + 1 < n;) {
      int32_t least = sorted[i];
      for (size_t j = i + 1; j < n; ++j) least = std::min(least, sorted[j]);
      // The steps that follow take the places of `least` one after another, until
      // none is left: each step's first place of it lies after the last step's,
      // which now holds the key swapped out of the step's position (a larger one),
      // so one pass finds them all.
      for (size_t at = i; at < n; ++at) {
        if (sorted[at] != least) continue;
        if (at != i) {
          std::swap(order[i], order[at]);
          std::swap(sorted[i], sorted[at]);
        }
        ++i;
      }
    }
    return order;
  }
  if (n <= kPlainSelectionMax) {
    // Few keys, some NaN: the selection sort itself costs less than the tree. The
    // keys move with their indices.
    float sorted[kPlainSelectionMax];
    std::copy(keys.begin(), keys.end(), sorted);
    for (size_t i = 0; i + 1 < n; ++i) {
      size_t best = i;
      float bestKey = sorted[i];
      for (size_t j = i + 1; j < n; ++j) {
        if (better(sorted[j], bestKey)) {
          best = j;
          bestKey = sorted[j];
        }
      }
      if (best != i) {
        std::swap(order[i], order[best]);
        std::swap(sorted[i], sorted[best]);
      }
    }
    return order;
  }
  // Keys all different and none NaN: the selection sort's order is the one sorted
  // order, whatever sort finds it. (A NaN is looked for first: it would leave the
  // comparison no ordering to sort by.)
  if (std::none_of(keys.begin(), keys.end(), [](float k) { return std::isnan(k); })) {
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return better(keys[a], keys[b]); });
    bool distinct = true;
    for (size_t k = 1; k < n && distinct; ++k) distinct = better(keys[order[k - 1]], keys[order[k]]);
    if (distinct) return order;
    std::iota(order.begin(), order.end(), size_t{0});
  }
  // The sort's scan from position i keeps the first strictly best key; a NaN there
  // is never beaten and a NaN further on never wins. So a NaN counts as the worst
  // key in the tree below, and a NaN at position i keeps its place.
  const float worst = ascending ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  auto keyAt = [&](size_t position) {
    const float k = keys[order[position]];
    return std::isnan(k) ? worst : k;
  };
  // A tournament tree over positions: each node holds the position of the first best
  // key of its span, so joining a left and a right part keeps the left on a tie.
  size_t size = 1;
  while (size < n) size <<= 1;
  constexpr size_t kNone = std::numeric_limits<size_t>::max();
  std::vector<size_t> tree(2 * size, kNone);
  std::vector<float> key(n);
  auto join = [&](size_t left, size_t right) {
    if (left == kNone) return right;
    if (right == kNone) return left;
    return better(key[right], key[left]) ? right : left;
  };
  auto set = [&](size_t position) {
    key[position] = keyAt(position);
    size_t node = size + position;
    tree[node] = position;
    for (node >>= 1; node >= 1; node >>= 1) tree[node] = join(tree[2 * node], tree[2 * node + 1]);
  };
  for (size_t p = 0; p < n; ++p) {
    key[p] = keyAt(p);
    tree[size + p] = p;
  }
  for (size_t node = size - 1; node >= 1; --node) tree[node] = join(tree[2 * node], tree[2 * node + 1]);
  for (size_t i = 0; i + 1 < n; ++i) {
    if (std::isnan(keys[order[i]])) continue;
    // The first best over positions i..n-1, parts joined from left to right.
    size_t left = kNone, right = kNone;
    for (size_t lo = i + size, hi = n + size; lo < hi; lo >>= 1, hi >>= 1) {
      if ((lo & 1) != 0) left = join(left, tree[lo++]);
      if ((hi & 1) != 0) right = join(tree[--hi], right);
    }
    const size_t best = join(left, right);
    if (best == i) continue;
    std::swap(order[i], order[best]);
    set(i);
    set(best);
  }
  return order;
}

void CIntervalIndex::Build(const std::vector<float>& lo, const std::vector<float>& hi) {
  m_count = std::min(lo.size(), hi.size());
  m_lo.assign(lo.begin(), lo.begin() + static_cast<std::ptrdiff_t>(m_count));
  m_hi.assign(hi.begin(), hi.begin() + static_cast<std::ptrdiff_t>(m_count));
  const size_t blocks = (m_count + kBlock - 1) / kBlock;
  m_blockLo.resize(blocks);
  m_blockHi.resize(blocks);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (size_t b = 0; b < blocks; ++b) {
    float least = kInf, most = -kInf;
    for (size_t i = b * kBlock; i < std::min(m_count, (b + 1) * kBlock); ++i) {
      least = std::isnan(m_lo[i]) ? -kInf : std::min(least, m_lo[i]);
      most = std::isnan(m_hi[i]) ? kInf : std::max(most, m_hi[i]);
    }
    m_blockLo[b] = least;
    m_blockHi[b] = most;
  }
}

void CIntervalIndex::Query(float from, float to, std::vector<size_t>* out) const {
  out->clear();
  if (std::isnan(from) || std::isnan(to)) {
    out->resize(m_count);
    std::iota(out->begin(), out->end(), size_t{0});
    return;
  }
  for (size_t b = 0; b < m_blockLo.size(); ++b) {
    if (m_blockLo[b] > to || m_blockHi[b] < from) continue;
    const size_t first = b * kBlock, end = std::min(m_count, first + kBlock);
    // Every index written, the count moved on only for those in.
    const size_t at = out->size();
    out->resize(at + (end - first));
    size_t* w = out->data() + at;
    for (size_t i = first; i < end; ++i) {
      *w = i;
      w += static_cast<size_t>(!(m_lo[i] > to)) & static_cast<size_t>(!(m_hi[i] < from));
    }
    out->resize(static_cast<size_t>(w - out->data()));
  }
}
