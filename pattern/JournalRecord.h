// CJournalRecord: the base of the records a pattern's journal keeps, one class
// per operation code deriving from it.
#pragma once
#include <cstdint>

#include "platform/core/Object.h"

class CJournalRecord : public CObject {
 public:
  CJournalRecord() = default;
  explicit CJournalRecord(int32_t code) : m_code(code) {}
  CJournalRecord(const CJournalRecord&) = delete;
  CJournalRecord& operator=(const CJournalRecord&) = delete;
  ~CJournalRecord() override = default;  // a record deletes what it holds

  int32_t m_code = -1;
};
