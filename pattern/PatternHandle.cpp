#include "pattern/PatternHandle.h"

#include <cstddef>
#include <vector>

namespace {
// Slot i holds the container of handle i + 1; a forgotten slot stays null so that
// its handle is never given to another container.
std::vector<CPatternData*>& HandleSlots() {
  static std::vector<CPatternData*> slots;
  return slots;
}
}  // namespace

int32_t GetPatternHandle(CPatternData* pattern) {
  if (pattern == nullptr) return 0;
  std::vector<CPatternData*>& slots = HandleSlots();
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == pattern) return static_cast<int32_t>(i + 1);
  slots.push_back(pattern);
  return static_cast<int32_t>(slots.size());
}

CPatternData* PatternFromHandle(int32_t handle) {
  const std::vector<CPatternData*>& slots = HandleSlots();
  if (handle <= 0 || static_cast<size_t>(handle) > slots.size()) return nullptr;
  return slots[static_cast<size_t>(handle) - 1];
}

void ForgetPatternHandle(CPatternData* pattern) {
  for (CPatternData*& slot : HandleSlots())
    if (slot == pattern) slot = nullptr;
}
