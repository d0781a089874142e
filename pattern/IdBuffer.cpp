/*
 * Keeps records as raw bytes in one block, each at its index times the record size. Count and
 * capacity are in records; the block is sized to the capacity, so bytes past the count are spare.
 */
#include "pattern/IdBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

IMPLEMENT_DYNAMIC(CIdBuffer, CObject)

CIdBuffer::CIdBuffer(int recordSize, int growStep)
    : m_recordSize(std::max(recordSize, 1)), m_growStep(std::max(growStep, 0)) {}

int CIdBuffer::Add(const void* record) {
  if (m_count == m_capacity) {
    // Without a fixed step, 100 records give 100 / 8 = 12 more; an empty buffer gets 4.
    const int step = m_growStep > 0 ? m_growStep : std::clamp(m_count / 8, 4, 1024);
    m_capacity += step;
    m_block.resize(static_cast<size_t>(m_capacity) * static_cast<size_t>(m_recordSize));
  }
  std::memcpy(&m_block[static_cast<size_t>(m_count) * static_cast<size_t>(m_recordSize)], record,
              static_cast<size_t>(m_recordSize));
  return m_count++;
}

// The pointer goes stale once Add grows the block or RemoveAll frees it.
uint8_t* CIdBuffer::GetAt(int index) {
  if (index < 0 || index >= m_count) return nullptr;
  return &m_block[static_cast<size_t>(index) * static_cast<size_t>(m_recordSize)];
}

const uint8_t* CIdBuffer::GetAt(int index) const { return const_cast<CIdBuffer*>(this)->GetAt(index); }

void CIdBuffer::RemoveAll() {
  m_block.clear();
  m_block.shrink_to_fit();
  m_count = 0;
  m_capacity = 0;
}

std::vector<uint8_t> CIdBuffer::Exchange(const std::vector<uint8_t>& records) {
  const size_t size = static_cast<size_t>(m_recordSize);
  // Leaves out the spare room, and must run before RemoveAll empties the block.
  std::vector<uint8_t> old(m_block.begin(), m_block.begin() + static_cast<std::ptrdiff_t>(size * static_cast<size_t>(m_count)));
  RemoveAll();
  // With 4-byte records, 10 bytes add two: at 8, 8 + 4 exceeds 10.
  for (size_t at = 0; at + size <= records.size(); at += size) Add(&records[at]);
  return old;
}
