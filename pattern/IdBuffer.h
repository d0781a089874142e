// CIdBuffer: a growable array of fixed-size records kept contiguously (the
// grading label records of a pattern).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

class CIdBuffer : public CObject {
  DECLARE_DYNAMIC(CIdBuffer)

 public:
  explicit CIdBuffer(int recordSize, int growStep = 0);
  CIdBuffer(const CIdBuffer&) = delete;
  CIdBuffer& operator=(const CIdBuffer&) = delete;

  int GetRecordSize() const { return m_recordSize; }
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  // Room grows by the growth step, or without one by an eighth of the count
  // held between 4 and 1024 records.
  void SetGrowStep(int step) { m_growStep = step < 0 ? 0 : step; }

  // Appends a copy of one record (GetRecordSize bytes); its index.
  int Add(const void* record);
  // The record at a 0-based index, null outside.
  uint8_t* GetAt(int index);
  const uint8_t* GetAt(int index) const;
  void RemoveAll();         // frees the block
  // The records as one block (count x record size bytes) put in place of the held
  // ones, which come back the same way; a partial record at the end is dropped.
  std::vector<uint8_t> Exchange(const std::vector<uint8_t>& records);

 private:
  int m_recordSize;
  int m_growStep;
  int m_count = 0;
  int m_capacity = 0;
  std::vector<uint8_t> m_block;  // m_capacity records
};
