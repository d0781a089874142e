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
