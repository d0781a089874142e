// CNamedValueList (named 32-bit values: the pattern's colour palette) and
// CNamedRuleTable (named grading rules over a labeled table), with their records.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pattern/LabeledTable.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFileStream;

// Limits on a stored named value list, checked before anything is allocated.
inline constexpr int32_t kMaxNamedValues = 65536;
inline constexpr int32_t kMaxNamedValueNameLength = 65536;

struct CNamedValue {
  CString name;
  int32_t value = 0;
};

class CNamedValueList {
 public:
  // The answer of GetValue for an index out of range.
  static constexpr int32_t kNoValue = 0xFFFFFF;
  static constexpr int kNameChars = 20;  // GetName's output holds kNameChars + 1 bytes

  CNamedValueList() = default;
  CNamedValueList(const CNamedValueList&) = delete;
  CNamedValueList& operator=(const CNamedValueList&) = delete;
  virtual ~CNamedValueList() = default;

  int Add(const CNamedValue& item);  // the new item's index
  void Clear() { m_items.clear(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }

  int Write(CFileStream& file) const;  // 0, or 1 when a write fails
  int Read(CFileStream& file);         // 0, or 1 (the items read so far stay)

  int SetName(int index, const char* name);
  int GetName(int index, char* out) const;  // out: kNameChars + 1 bytes, zeroed first
  int SetValue(int index, int32_t value);
  int32_t GetValue(int index) const;

 private:
  std::vector<std::unique_ptr<CNamedValue>> m_items;
};

// Rule i (from 1) is the column pair 2i - 1, 2i. A column label is the rule name,
// a line feed and a formula text (the text may be empty, the line feed missing);
// a column without text gives, per row, the number in its cells.
class CNamedRuleTable : public CObject {
  DECLARE_DYNAMIC(CNamedRuleTable)

 public:
  static constexpr int kNameChars = 20;  // GetRuleName's output holds kNameChars + 1 bytes
  static constexpr int kTextSize = 80;   // each text output of GetRule, GetRuleColumn

  CNamedRuleTable() = default;
  CNamedRuleTable(const CNamedRuleTable&) = delete;
  CNamedRuleTable& operator=(const CNamedRuleTable&) = delete;

  CLabeledTable& GetTable() { return m_table; }
  const CLabeledTable& GetTable() const { return m_table; }

  void Clear() { m_table.Clear(); }
  int Write(CFileStream& file) const;
  static int WriteEmpty(CFileStream& file);
  int Read(CFileStream& file);

  int GetRuleCount() const;
  int GetRuleName(int rule, char* out) const;
  // kinds[k]: 0 the column gives a text, 1 a number.
  int GetRule(int rule, char* text1, char* text2, int row, float* value1, float* value2,
              int16_t* kinds) const;
  // *count in: room in each value array; out: the values given (rows 1 to count).
  int GetRuleColumn(int rule, char* text1, char* text2, int* count, float* values1, float* values2,
                    int16_t* kinds) const;

 private:
  // The text part of a column's label into text (kTextSize bytes); false when the
  // column has no label. *hasText tells whether the text is not empty.
  bool GetColumnText(int column, char* text, bool* hasText) const;
  // Zeroes the text outputs; then, when both columns of the rule have a label,
  // gives the rule's first column, fills the texts and kinds and answers true.
  bool GetRuleTexts(int rule, char* text1, char* text2, int* first, int16_t* kinds) const;

  CLabeledTable m_table;
};
