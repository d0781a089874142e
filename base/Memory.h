// Raw memory blocks: the allocator the library's own arrays and tables go through.
#pragma once
#include <cstddef>

// A new, uninitialised block of `bytes` bytes (null when it cannot be had).
void* AllocMem(size_t bytes);

// Grows `block` from oldBytes to newBytes keeping its first oldBytes bytes.
// Nothing happens when newBytes <= oldBytes. Returns 0 when the block now holds
// at least newBytes, 1 when the growth failed (the block is then unchanged, so the
// caller must not use the larger size).
int GrowMem(void*& block, size_t oldBytes, size_t newBytes);

template <class T>
int GrowMem(T*& block, size_t oldBytes, size_t newBytes) {
  void* p = block;
  int r = GrowMem(p, oldBytes, newBytes);
  block = static_cast<T*>(p);
  return r;
}

// Frees a block from AllocMem/GrowMem (null is allowed); returns the pointer given.
void* FreeMem(void* block);

// HeapBlock<T>: holds one block from AllocMem/GrowMem (or a routine that hands one
// out, such as the engine's expansions and the shape copies) and frees it with
// FreeMem when it goes, on every path. release() hands the block on and the holder
// forgets it; out() lends the holder's slot to a routine that returns a new block
// through a T** (what was held is freed first); slot() lends it as it is, to a
// routine that frees what it is handed before it puts a new block there. Movable,
// not copyable.
template <class T>
class HeapBlock {
 public:
  HeapBlock() = default;
  explicit HeapBlock(T* block) : m_block(block) {}
  HeapBlock(HeapBlock&& other) noexcept : m_block(other.release()) {}
  HeapBlock& operator=(HeapBlock&& other) noexcept {
    if (&other != this) reset(other.release());
    return *this;
  }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
  ~HeapBlock() { FreeMem(m_block); }

  T* get() const { return m_block; }
  explicit operator bool() const { return m_block != nullptr; }
  T* release() {
    T* block = m_block;
    m_block = nullptr;
    return block;
  }
  void reset(T* block = nullptr) {
    if (block == m_block) return;
    FreeMem(m_block);
    m_block = block;
  }
  T** out() {
    reset();
    return &m_block;
  }
  T** slot() { return &m_block; }

 private:
  T* m_block = nullptr;
};

// GrowMem on a held block: on success the holder holds the grown block.
template <class T>
int GrowMem(HeapBlock<T>& block, size_t oldBytes, size_t newBytes) {
  T* p = block.get();
  const int r = GrowMem(p, oldBytes, newBytes);
  if (p != block.get()) {
    block.release();  // GrowMem freed it
    block.reset(p);
  }
  return r;
}
