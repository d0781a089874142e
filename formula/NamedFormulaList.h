// CNamedFormulaList: the pattern's named formulas (a name taken from a text element
// and a formula text), referred to in formulas as V1, V2 ... in list order; and
// CParametricPattern, the pattern data container that carries them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "pattern/PatternData.h"
#include "platform/core/Object.h"

class CNamedFormulaList : public CObject {
  DECLARE_DYNAMIC(CNamedFormulaList)

 public:
  static constexpr int kTextSize = 256;  // a name or a text, terminator included

  CNamedFormulaList() = default;
  CNamedFormulaList(const CNamedFormulaList&) = delete;
  CNamedFormulaList& operator=(const CNamedFormulaList&) = delete;

  // Appends the pair; texts of kTextSize bytes or more are refused. The new index
  // (0-based), -1 when refused.
  int Add(const char* name, const char* text);
  // Pair `index` (0-based); false outside the list (the outputs stay).
  bool GetAt(int index, const char** name, const char** text) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void Clear() { m_items.clear(); }

  int32_t m_version = 200;  // the stream version the reader found

 private:
  std::vector<std::pair<std::string, std::string>> m_items;
};

// The pattern container with the construction history that belongs to it; so far
// the named formulas.
class CParametricPattern : public CPatternData {
  DECLARE_DYNAMIC(CParametricPattern)

 public:
  CParametricPattern() = default;
  CNamedFormulaList& GetNamedFormulaList() { return m_namedFormulas; }
  const CNamedFormulaList& GetNamedFormulaList() const { return m_namedFormulas; }

 private:
  CNamedFormulaList m_namedFormulas;
};

// The named formulas of a pattern that carries them; null for a plain container.
CNamedFormulaList* GetNamedFormulas(CPatternData* data);
