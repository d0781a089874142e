// The gap array answers as a plain array would after any mix of insertions and
// removals, near the gap or far from it.
#include "pattern/GapArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<int> Contents(const CGapArray<std::unique_ptr<int>>& a) {
  std::vector<int> out;
  for (size_t i = 0; i < a.size(); ++i) out.push_back(a[i] ? *a[i] : -1);
  return out;
}

TEST(GapArray, MatchesAPlainArray) {
  struct Row {
    const char* name;
    int near;  // how far from the last edit the next one falls at most; 0 anywhere
  };
  const Row rows[] = {{"runs at one place, as a cascade and its undo", 1}, {"anywhere", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::mt19937 random(7);
    CGapArray<std::unique_ptr<int>> gap;
    std::vector<int> plain;
    size_t last = 0;
    for (int step = 0; step < 4000; ++step) {
      const size_t n = plain.size();
      size_t at = n == 0 ? 0 : random() % (n + 1);
      if (r.near > 0) at = std::min(n, last + random() % (static_cast<size_t>(r.near) + 1));
      const bool remove = n > 0 && at < n && random() % 3 == 0;
      if (remove) {
        const std::unique_ptr<int> taken = gap.erase(at);
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, plain[at]);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        gap.insert(at, std::make_unique<int>(step));
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), step);
      }
      last = std::min(at, plain.size());
      ASSERT_EQ(gap.size(), plain.size());
      if (step % 97 == 0) {
        ASSERT_EQ(Contents(gap), plain) << "after step " << step;
      }
    }
    EXPECT_EQ(Contents(gap), plain);
    while (!plain.empty()) {
      EXPECT_EQ(*gap.erase(0), plain.front());
      plain.erase(plain.begin());
    }
    EXPECT_TRUE(gap.empty());
    gap.push_back(std::make_unique<int>(5));
    EXPECT_EQ(Contents(gap), std::vector<int>{5});
  }
}

}  // namespace
