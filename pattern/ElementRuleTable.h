// The element-rule table: one rule record per element (CElementRule) and the
// per-piece value table, with the stream record in its current and old form.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pattern/LabeledTable.h"
#include "platform/core/Object.h"

class CFileStream;

constexpr int kElementRuleDataSize = 240;
constexpr int32_t kMaxElementRules = 1 << 20;  // one per element number

class CElementRule : public CObject {
  DECLARE_DYNAMIC(CElementRule)

 public:
  int Write(CFileStream& file) const;     // 258 bytes; 0, 1
  int Read(CFileStream& file, bool old);  // old (version 129 and below): 250 bytes

  int32_t m_key = 0;       // the element number
  int16_t m_ruleKind = 0;  // 1, 2 or 3
  int16_t m_side = 0;      // 1 or 2
  int16_t m_value = 0;
  int32_t m_values[2] = {-1, -1};  // old records lack them: 0 and 0
  uint8_t m_data[kElementRuleDataSize] = {};
};

class CElementRuleTable : public CObject {
  DECLARE_DYNAMIC(CElementRuleTable)

 public:
  // Sets the record of `key`, appending one when it has none; `data` holds
  // kElementRuleDataSize bytes (null: zeros). 0.
  int Set(int32_t key, const void* data, int16_t ruleKind, int16_t side, int16_t value,
          int32_t value1, int32_t value2);
  CElementRule* Find(int32_t key) const;
  // Null when missing; the record's index into *index when given.
  std::unique_ptr<CElementRule> Remove(int32_t key, int* index = nullptr);
  // Puts a removed record back at `index` (0-based; appended when outside the table).
  void Insert(int index, std::unique_ptr<CElementRule> rule);
  void Append(std::unique_ptr<CElementRule> rule) { Insert(-1, std::move(rule)); }
  CElementRule* GetAt(int index) const;                // 0-based; null out of range
  int GetCount() const { return static_cast<int>(m_rules.size()); }
  void Clear();  // the records and the value table
  CLabeledTable& GetValueTable() { return m_values; }
  const CLabeledTable& GetValueTable() const { return m_values; }

  int Write(CFileStream& file) const;
  int WriteEmpty(CFileStream& file) const;  // single-piece files
  // Appends the records read; `old` for streams of version 129 and below. 0, 1.
  int Read(CFileStream& file, bool old);

 private:
  CLabeledTable m_values;  // one row per piece
  std::vector<std::unique_ptr<CElementRule>> m_rules;
};
