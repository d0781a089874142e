// The search of order keys from a hint finds what a plain binary search finds, from
// any hint, and costs a few probes when the entry sits next to the hint.
#include "pattern/OrderKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(OrderKeys, SearchFromAnyHintMatchesLowerBound) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{8}, size_t{33}}) {
    std::vector<int64_t> keys;
    for (size_t i = 0; i < count; ++i) keys.push_back(static_cast<int64_t>(i * i) * 4 - 10);
    // Every key, every gap between keys, and below and above them all.
    std::vector<int64_t> wanted = {-1000, 1000000};
    for (int64_t k : keys) wanted.insert(wanted.end(), {k - 1, k, k + 1});
    for (size_t hint = 0; hint <= count + 2; ++hint)
      for (int64_t key : wanted) {
        const auto expected = static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
        EXPECT_EQ(FindOrderKeyNear(count, hint, key, [&](size_t i) { return keys.at(i); }), expected)
            << "count " << count << " hint " << hint << " key " << key;
      }
  }
}

TEST(OrderKeys, NeighboursOfTheHintCostAFewProbes) {
  const size_t count = size_t{1} << 16;
  std::vector<int64_t> keys(count);
  for (size_t i = 0; i < count; ++i) keys[i] = static_cast<int64_t>(i) * kOrderKeyGap;
  struct Row {
    size_t hint;
    size_t target;
  };
  // As a cascade takes entries from the end and then one before the other, and as
  // entries are found just after the place last edited.
  const Row rows[] = {{count, count - 1}, {5000, 4999}, {5000, 5000}, {5000, 5001}, {0, 0}, {0, 1}};
  for (const Row& r : rows) {
    int probes = 0;
    const size_t at = FindOrderKeyNear(count, r.hint, keys[r.target], [&](size_t i) {
      ++probes;
      return keys.at(i);
    });
    EXPECT_EQ(at, r.target);
    EXPECT_LE(probes, 4) << "hint " << r.hint << " target " << r.target;  // a plain search takes 16
  }
}

}  // namespace
