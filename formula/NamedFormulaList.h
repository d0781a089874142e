// CNamedFormulaList: the pattern's named formulas (a name taken from a text element
// and a formula text), referred to in formulas as V1, V2 ... in list order, and
// their section in the pattern file. The pattern that carries them is
// CParametricPattern (ParametricPattern.h).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

class CFileStream;
class CPatternData;

class CNamedFormulaList : public CObject {
  DECLARE_DYNAMIC(CNamedFormulaList)

 public:
  static constexpr int kTextSize = 256;  // a name or a text, terminator included
  // The section's limit on pairs, checked before anything is read.
  static constexpr int kMaxPairs = INT16_MAX;

  CNamedFormulaList() = default;
  CNamedFormulaList(const CNamedFormulaList&) = delete;
  CNamedFormulaList& operator=(const CNamedFormulaList&) = delete;

  // Appends the pair; a null or empty name, a null text and texts of kTextSize
  // bytes or more are refused. The new index (0-based), -1 when refused.
  int Add(const char* name, const char* text);
  // Removes the first pair of that name (byte for byte); false when there is none.
  bool RemoveByName(const char* name);
  // Pair `index` (0-based); false outside the list (the outputs stay).
  bool GetAt(int index, const char** name, const char** text) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void Clear() { m_items.clear(); }
  // The pairs of the other list, in its order (the journal keeps a list this way).
  void CopyPairsFrom(const CNamedFormulaList& other) { m_items = other.m_items; }
  void SwapPairs(CNamedFormulaList& other) noexcept { m_items.swap(other.m_items); }

  // The named formula section: version, count, then per pair the name and the text
  // (16-bit length and bytes each). Read clears first and keeps the pairs read
  // before a failure; a pair with an empty name is dropped. 0, or 1 at the first
  // failure (the stream's read error names it; a name or text that does not fit
  // kTextSize is refused as out of range rather than cut).
  int16_t Read(CFileStream& stream);
  int16_t Write(CFileStream& stream) const;
  int16_t WriteEmpty(CFileStream& stream) const;

  int32_t m_version = 200;  // the stream version the reader found

 private:
  std::vector<std::pair<std::string, std::string>> m_items;
};

// The named formulas of a pattern that carries them; null for a plain container.
CNamedFormulaList* GetNamedFormulas(CPatternData* data);
