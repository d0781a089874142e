// Order keys: a number for each entry of a list that grows with its position, so
// that an entry's position is found by a binary search while entries come and go
// anywhere in the list.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Spacing of the keys of entries added at an end or spread out again.
inline constexpr int64_t kOrderKeyGap = int64_t{1} << 20;

// Gives the entry just put at `index` of a list of `count` entries (the others
// keyed already) a key between its neighbours'. When there is no room between
// them, the keys of a window around it are spread out again: the window doubles
// until it has room for kOrderKeyGap / 1024 per entry (or reaches an end of the
// list, past which keys are free), so that entries put back one by one at the same
// spot cost a logarithmic share each, not the whole list. keyAt(i) is the key of
// entry i, as a reference.
template <class KeyAt>
void PlaceOrderKey(size_t index, size_t count, KeyAt&& keyAt) {
  if (count == 1) {
    keyAt(0) = 0;
    return;
  }
  if (index + 1 == count) {
    keyAt(index) = keyAt(index - 1) + kOrderKeyGap;
    return;
  }
  if (index == 0) {
    keyAt(0) = keyAt(1) - kOrderKeyGap;
    return;
  }
  const int64_t before = keyAt(index - 1), after = keyAt(index + 1);
  if (after - before >= 2) {
    keyAt(index) = before + (after - before) / 2;
    return;
  }
  constexpr int64_t kRoom = kOrderKeyGap / 1024;
  for (size_t half = 1;; half *= 2) {
    const size_t low = index > half ? index - half : 0;
    const size_t high = std::min(count - 1, index + half);
    const auto n = static_cast<int64_t>(high - low + 1);
    if (low == 0 && high + 1 == count) {
      for (size_t i = 0; i < count; ++i) keyAt(i) = static_cast<int64_t>(i) * kOrderKeyGap;
      return;
    }
    if (low == 0) {
      const int64_t top = keyAt(high + 1);
      for (size_t i = low; i <= high; ++i) keyAt(i) = top - static_cast<int64_t>(high + 1 - i) * kOrderKeyGap;
      return;
    }
    if (high + 1 == count) {
      const int64_t bottom = keyAt(low - 1);
      for (size_t i = low; i <= high; ++i) keyAt(i) = bottom + static_cast<int64_t>(i - low + 1) * kOrderKeyGap;
      return;
    }
    const int64_t bottom = keyAt(low - 1), top = keyAt(high + 1);
    const int64_t step = (top - bottom) / (n + 1);
    if (step >= kRoom) {
      for (size_t i = low; i <= high; ++i) keyAt(i) = bottom + static_cast<int64_t>(i - low + 1) * step;
      return;
    }
  }
}

// The first index of a list of `count` entries whose key is not below `key` (count
// when none), searched outward from `hint` with steps that double, then by halves:
// the probes grow with the log of the distance from the hint, not of the list, so
// a run of neighbours found one after another costs a few probes each. keyAt(i) is
// the key of entry i.
template <class KeyAt>
size_t FindOrderKeyNear(size_t count, size_t hint, int64_t key, KeyAt&& keyAt) {
  hint = std::min(hint, count);
  size_t low = 0, high = count;  // the answer lies in [low, high]
  if (hint < count && keyAt(hint) < key) {
    low = hint + 1;
    for (size_t step = 1; hint + step < count; step *= 2) {
      if (keyAt(hint + step) >= key) {
        high = hint + step;
        break;
      }
      low = hint + step + 1;
    }
  } else {
    high = hint;
    for (size_t step = 1; step <= hint; step *= 2) {
      if (keyAt(hint - step) < key) {
        low = hint - step + 1;
        break;
      }
      high = hint - step;
    }
  }
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (keyAt(mid) < key)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}
