// CDxfRuleReader: the grade-rule companion (".rul") of a DXF piece file: its units,
// sample size, size list and rules, kept as written (file units, nothing applied).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "exchange/DxfTextLines.h"
#include "platform/core/String.h"

// Limits on a rule file: its bytes, the sizes a NUMBER line may announce, and the
// values one rule may hold (rules themselves are bounded by the bytes).
constexpr size_t kMaxRuleFileBytes = 64u << 20;
constexpr int32_t kMaxRuleSizes = 1000;
constexpr size_t kMaxRuleValues = 1u << 20;

struct DxfGradeRule {
  CString name;
  std::vector<std::pair<float, float>> values;  // x, y pairs in file order
};

class CDxfRuleReader {
 public:
  CDxfRuleReader() = default;
  CDxfRuleReader(const CDxfRuleReader&) = delete;
  CDxfRuleReader& operator=(const CDxfRuleReader&) = delete;

  // Reads the file at `path`. A file that cannot be opened or read is taken as an
  // empty one (no sizes, no rules), so the DXF import goes on. True.
  bool Read(const char* path);
  // The same over a rule file's bytes.
  void ReadBytes(const uint8_t* data, size_t size);
  // The next non-empty line, trimmed; false at the end of the file.
  bool ReadLine(CString& text) { return m_lines.ReadLine(text); }

  // Why reading stopped early ("Rule file error" was shown), empty otherwise.
  const CString& Problem() const { return m_problem; }

  int32_t m_sizeCount = 0;
  CString m_units;
  CString m_sampleSize;
  std::vector<CString> m_sizeNames;
  std::vector<std::unique_ptr<DxfGradeRule>> m_rules;

 private:
  // A rule block entered with `line` its header; false when reading stops.
  bool ReadRule(CString& line);
  // Splits at the separators and appends the pairs; false for a line that holds no
  // value or an x without its y.
  bool TakeValues(const CString& text, int skip, DxfGradeRule& rule, CString* name);
  void Fail(const char* why);

  CDxfLineReader m_lines;
  CString m_problem;
};
