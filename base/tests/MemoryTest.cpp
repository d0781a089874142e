// HeapBlock: the holder of blocks handed out through AllocMem.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/Memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define VK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_LEAK_CHECK 1
#endif
#endif
#ifdef VK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// No block lies unreachable (the leak checker of the sanitizer build; always true
// without it, where the check at exit does not run either).
bool NoLeaks() {
#ifdef VK_LEAK_CHECK
  return __lsan_do_recoverable_leak_check() == 0;
#else
  return true;
#endif
}

// A routine in the library's manner: a new block through an out parameter.
int HandOut(int32_t** out, int32_t value) {
  *out = static_cast<int32_t*>(AllocMem(sizeof(int32_t)));
  if (*out == nullptr) return 1;
  **out = value;
  return 0;
}

// Two blocks taken in turn; the second is given up when asked, returning early.
int32_t TakeTwo(bool giveUp) {
  HeapBlock<int32_t> first;
  HeapBlock<int32_t> second;
  if (HandOut(first.out(), 1) != 0) return -1;
  if (giveUp) return -1;
  if (HandOut(second.out(), 2) != 0) return -1;
  return *first.get() + *second.get();
}

}  // namespace

// Catches a block leaked on the normal path or on an early return.
TEST(HeapBlock, FreesOnEveryPath) {
  struct Row {
    const char* name;
    bool giveUp;
    int32_t result;
  };
  static const Row rows[] = {{"normal", false, 3}, {"early return", true, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TakeTwo(row.giveUp), row.result);
    EXPECT_TRUE(NoLeaks());
  }
}

// A released block is the receiver's: the holder must neither free it (the
// sanitizer build reports the use after free) nor keep it.
TEST(HeapBlock, ReleaseHandsTheBlockOn) {
  HeapBlock<int32_t> held;
  ASSERT_EQ(HandOut(held.out(), 7), 0);
  int32_t* taken = nullptr;
  {
    HeapBlock<int32_t> scope(held.release());
    EXPECT_FALSE(held);
    taken = scope.release();
  }
  EXPECT_EQ(*taken, 7);
  FreeMem(taken);
}

// A move leaves one owner: the source empty, the target freeing once.
TEST(HeapBlock, MoveLeavesOneOwner) {
  HeapBlock<int32_t> a;
  ASSERT_EQ(HandOut(a.out(), 5), 0);
  int32_t* block = a.get();
  HeapBlock<int32_t> b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), block);
  HeapBlock<int32_t> c;
  ASSERT_EQ(HandOut(c.out(), 6), 0);
  c = std::move(b);  // c's own block is freed, b's taken over
  EXPECT_EQ(c.get(), block);
  EXPECT_FALSE(b);
  EXPECT_EQ(*c.get(), 5);
  EXPECT_TRUE(NoLeaks());
}

// Lending the slot again frees what it held first; resetting to the held block
// keeps it.
TEST(HeapBlock, OutAndResetFreeWhatWasHeld) {
  HeapBlock<int32_t> held;
  ASSERT_EQ(HandOut(held.out(), 1), 0);
  ASSERT_EQ(HandOut(held.out(), 2), 0);
  EXPECT_EQ(*held.get(), 2);
  held.reset(held.get());
  EXPECT_EQ(*held.get(), 2);
  held.reset();
  EXPECT_FALSE(held);
  EXPECT_TRUE(NoLeaks());
}

// A routine that frees the block it is handed, as some of the library's copies do,
// before it hands out a new one.
static int Replace(int32_t** inOut, int32_t value) {
  FreeMem(*inOut);
  return HandOut(inOut, value);
}

// Lent as it is, the slot keeps what it held for the routine to free: a holder that
// freed it first would free it twice, one that dropped it would leak the new block.
TEST(HeapBlock, SlotLendsTheHeldBlock) {
  HeapBlock<int32_t> held;
  ASSERT_EQ(HandOut(held.out(), 1), 0);
  ASSERT_EQ(Replace(held.slot(), 3), 0);
  EXPECT_EQ(*held.get(), 3);
  held.reset();
  EXPECT_TRUE(NoLeaks());
}

// Growing a held block: the holder follows it on success and keeps the old one on
// failure, contents intact either way.
TEST(HeapBlock, GrowsInPlaceOfItsBlock) {
  HeapBlock<char> held(static_cast<char*>(AllocMem(4)));
  ASSERT_TRUE(held);
  std::memcpy(held.get(), "abc", 4);
  ASSERT_EQ(GrowMem(held, 4, 64), 0);
  EXPECT_STREQ(held.get(), "abc");
  held.get()[63] = 'z';
  char* before = held.get();
  EXPECT_EQ(GrowMem(held, 64, SIZE_MAX / 2), 1);
  EXPECT_EQ(held.get(), before);
  EXPECT_STREQ(held.get(), "abc");
  EXPECT_TRUE(NoLeaks());
}
