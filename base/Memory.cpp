/*
 * Wraps the global operator new and delete in nothrow calls, so a failed allocation comes back as
 * null or 1 and leaves the old block intact.
 */
#include "base/Memory.h"

#include <cstring>
#include <new>

void* AllocMem(size_t bytes) { return ::operator new(bytes, std::nothrow); }

int GrowMem(void*& block, size_t oldBytes, size_t newBytes) {
  if (newBytes <= oldBytes) return 0;
  void* grown = ::operator new(newBytes, std::nothrow);
  if (grown == nullptr) return 1;
  if (block != nullptr) {
    std::memcpy(grown, block, oldBytes);
    ::operator delete(block);
  }
  block = grown;
  return 0;
}

void* FreeMem(void* block) {
  if (block != nullptr) ::operator delete(block);
  return block;
}
