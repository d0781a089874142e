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
    // place of the smallest integer, found in two plain passes.
    int32_t sorted[kPlainSelectionMax];
    for (size_t k = 0; k < n; ++k) {
      const int32_t bits = std::bit_cast<int32_t>(keys[k] + 0.0f);  // -0 becomes 0
      const int32_t ordered = bits ^ ((bits >> 31) & 0x7FFFFFFF);
      sorted[k] = ascending ? ordered : ~ordered;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      int32_t least = sorted[i];
      for (size_t j = i + 1; j < n; ++j) least = std::min(least, sorted[j]);
      size_t best = i;
      while (sorted[best] != least) ++best;
      if (best != i) {
        std::swap(order[i], order[best]);
        std::swap(sorted[i], sorted[best]);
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
  m_byLo.clear();
  m_always.clear();
  for (size_t i = 0; i < m_count; ++i)
    (std::isnan(lo[i]) || std::isnan(hi[i]) ? m_always : m_byLo).push_back(i);
  std::stable_sort(m_byLo.begin(), m_byLo.end(), [&lo](size_t a, size_t b) { return lo[a] < lo[b]; });
  m_sortedLo.resize(m_byLo.size());
  for (size_t k = 0; k < m_byLo.size(); ++k) m_sortedLo[k] = lo[m_byLo[k]];
  const size_t n = m_byLo.size();
  m_maxHi.assign(n == 0 ? 0 : 4 * n, -std::numeric_limits<float>::infinity());
  if (n == 0) return;
  Fill(1, 0, n - 1);
}

float CIntervalIndex::Fill(size_t node, size_t nodeLo, size_t nodeHi) {
  if (nodeLo == nodeHi) return m_maxHi[node] = m_hi[m_byLo[nodeLo]];
  const size_t mid = (nodeLo + nodeHi) / 2;
  const float left = Fill(2 * node, nodeLo, mid);
  return m_maxHi[node] = std::max(left, Fill(2 * node + 1, mid + 1, nodeHi));
}

void CIntervalIndex::Collect(size_t node, size_t nodeLo, size_t nodeHi, size_t end, float from,
                             std::vector<size_t>* out) const {
  if (nodeLo >= end || m_maxHi[node] < from) return;
  if (nodeLo == nodeHi) {
    out->push_back(m_byLo[nodeLo]);
    return;
  }
  const size_t mid = (nodeLo + nodeHi) / 2;
  Collect(2 * node, nodeLo, mid, end, from, out);
  Collect(2 * node + 1, mid + 1, nodeHi, end, from, out);
}

void CIntervalIndex::Query(float from, float to, std::vector<size_t>* out) const {
  out->clear();
  if (std::isnan(from) || std::isnan(to)) {
    out->resize(m_count);
    std::iota(out->begin(), out->end(), size_t{0});
    return;
  }
  // Those starting at or before `to` are a prefix of the order by lo; of them the
  // tree of largest ends passes over every part that ends before `from`.
  const size_t end = static_cast<size_t>(std::upper_bound(m_sortedLo.begin(), m_sortedLo.end(), to) - m_sortedLo.begin());
  if (end > 0) Collect(1, 0, m_byLo.size() - 1, end, from, out);
  // With one bound NaN the other still decides, as in the comparisons above.
  for (size_t i : m_always)
    if (!(m_lo[i] > to) && !(m_hi[i] < from)) out->push_back(i);
  std::sort(out->begin(), out->end());
}
