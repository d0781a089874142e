// The plot writer's ordering helpers against the plain forms they replace: the
// selection sort itself, and a scan of every interval.
#include "devices/PlotOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The selection sort as plotters have always run it, on indices.
std::vector<size_t> PlainSelectionSort(const std::vector<float>& keys, bool ascending) {
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < order.size(); ++j) {
      const float kj = keys[order[j]], kb = keys[order[best]];
      if (ascending ? kj < kb : kj > kb) best = j;
    }
    if (best != i) std::swap(order[i], order[best]);
  }
  return order;
}

TEST(PlotOrder, SelectionSortOrderIsTheSelectionSorts) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* name;
    std::vector<float> keys;
  };
  // Equal keys change places in a selection sort ({1, 1, 0} gives 2, 1, 0): a stable
  // sort would give 2, 0, 1 and a different plot.
  const Row rows[] = {
      {"empty", {}},
      {"one", {3}},
      {"ties moved by a swap", {1, 1, 0}},
      {"all equal", {2, 2, 2, 2, 2}},
      {"NaN first stays", {nan, 3, 1, 2}},
      {"NaN later never wins", {3, nan, 1, nan, 2}},
      {"infinities and NaN", {inf, nan, inf, -inf, nan, -inf, 0}},
      {"negative ties, infinities, 0 and -0", {-1, -inf, -2, -1, inf, -0.0f, 0, -inf, -2, 0, -0.0f}},
  };
  for (const Row& row : rows) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (ascending ? " up" : " down"));
      EXPECT_EQ(SelectionSortOrder(row.keys, ascending), PlainSelectionSort(row.keys, ascending));
    }
  }
  // Generated lists of few distinct keys, so that most keys tie, of sizes around the
  // tree's powers of two, with a NaN among them and without.
  std::mt19937 random(7);
  for (size_t n : {2u, 3u, 7u, 8u, 9u, 31u, 64u, 65u, 300u}) {
    for (int distinct : {2, 5, 12, 1000}) {
      std::vector<float> keys(n);
      for (float& k : keys) k = static_cast<float>(random() % static_cast<unsigned>(distinct));
      for (const bool withNaN : {false, true}) {
        if (withNaN && n > 5) keys[n / 2] = nan;
        for (bool ascending : {true, false}) {
          SCOPED_TRACE("n " + std::to_string(n) + ", " + std::to_string(distinct) + " keys" + (withNaN ? ", NaN" : "") +
                       (ascending ? " up" : " down"));
          EXPECT_EQ(SelectionSortOrder(keys, ascending), PlainSelectionSort(keys, ascending));
        }
      }
    }
  }
  // Lists without NaN, few keys and many: keys all different (then any sort gives the
  // order), some equal, or 0 beside -0 (equal, though they differ in their bits).
  for (size_t n : {9u, 48u, 64u, 65u, 300u, 2000u}) {
    std::vector<float> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = static_cast<float>(i) * 0.5f - 10.0f;
    std::shuffle(keys.begin(), keys.end(), random);
    for (const char* variant : {"different", "some equal", "zero and minus zero"}) {
      std::vector<float> k = keys;
      if (variant[0] == 's') {
        for (size_t i = 7; i < n; i += 7) k[i] = k[i - 3];
      } else if (variant[0] == 'z') {
        const size_t zero = static_cast<size_t>(std::find(k.begin(), k.end(), 0.0f) - k.begin());
        k[(zero + 1) % n] = -0.0f;
      }
      for (bool ascending : {true, false}) {
        SCOPED_TRACE("n " + std::to_string(n) + ", " + variant + (ascending ? " up" : " down"));
        EXPECT_EQ(SelectionSortOrder(k, ascending), PlainSelectionSort(k, ascending));
      }
    }
  }
}

TEST(PlotOrder, IntervalIndexFindsWhatAScanFinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> at(-50, 250), length(0, 40);
  // Intervals anywhere, and intervals roughly in order along the axis (as a plot's
  // groups come, band by band), with a few long ones among them.
  for (const bool inOrder : {false, true}) {
    SCOPED_TRACE(inOrder ? "in order" : "anywhere");
    std::vector<float> lo, hi;
    for (int i = 0; i < 400; ++i) {
      const float a = inOrder ? -50 + 0.75f * static_cast<float>(i) + length(random) / 4 : at(random);
      lo.push_back(a);
      hi.push_back(a + (inOrder && i % 97 == 3 ? 120 : length(random)));
    }
    // A NaN bound puts nothing outside (no comparison with it is true), so the other
    // bound alone decides; infinite bounds compare as any other.
    lo[5] = nan;
    lo[7] = hi[7] = nan;
    hi[9] = inf;
    lo[13] = -inf;
    hi[300] = nan;
    CIntervalIndex index;
    index.Build(lo, hi);
    EXPECT_EQ(index.Size(), lo.size());
    struct Range {
      float from, to;
    };
    const Range ranges[] = {{0, 60}, {60, 120}, {-100, -60}, {300, 400}, {10, 10}, {-inf, 5}, {nan, 1}, {200, 210}};
    for (const Range& r : ranges) {
      SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
      std::vector<size_t> expected;
      const bool every = std::isnan(r.from) || std::isnan(r.to);
      for (size_t i = 0; i < lo.size(); ++i)
        if (every || !(lo[i] > r.to || hi[i] < r.from)) expected.push_back(i);
      std::vector<size_t> found{7, 8};  // what it held goes
      index.Query(r.from, r.to, &found);
      EXPECT_EQ(found, expected);
    }
  }
  CIntervalIndex none;
  none.Build({}, {});
  std::vector<size_t> found{1};
  none.Query(0, 1, &found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
