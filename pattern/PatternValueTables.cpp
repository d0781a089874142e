// CPatternData: the six value tables read and replaced as a set, single values by
// table kind, and small accessors of the container.
#include <cstring>
#include <memory>

#include "base/Memory.h"
#include "base/SysAttr.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"

namespace {

// System attribute word of the current grading kind (0 or 1).
constexpr int kGradingKindWord = 69;

}  // namespace

void CPatternData::GetTables(CLabeledTable& sizes, CLabeledTable& special, CLabeledTable& elementRules,
                             CLabeledTable& namedRules, CLabeledTable& grade0, CLabeledTable& grade1) const {
  sizes.CopyFrom(m_sizeTable);
  special.CopyFrom(m_specialElements.GetValueTable());
  elementRules.CopyFrom(m_elementRules.GetValueTable());
  namedRules.CopyFrom(m_namedRules.GetTable());
  grade0.CopyFrom(m_gradeRules.GetValueTable(0));
  grade1.CopyFrom(m_gradeRules.GetValueTable(1));
}

// The piece table is swapped in, so the caller's pieces holds the previous one afterwards; the
// other six tables are copied.
void CPatternData::SetTables(CPieceTable& pieces, const CLabeledTable& sizes, const CLabeledTable& special,
                             const CLabeledTable& elementRules, const CLabeledTable& namedRules,
                             const CLabeledTable& grade0, const CLabeledTable& grade1) {
  // The record is filled before the first assignment below because it copies the members as they
  // stand; filled later it would hold the new values and the old ones would be lost.
  if (IsJournalEnabled()) {
    auto record = std::make_unique<CJournalRecordOp51>();
    record->m_specialValues.CopyFrom(m_specialElements.GetValueTable());
    record->m_elementRuleValues.CopyFrom(m_elementRules.GetValueTable());
    record->m_namedRuleValues.CopyFrom(m_namedRules.GetTable());
    record->m_gradeValues0.CopyFrom(m_gradeRules.GetValueTable(0));
    record->m_gradeValues1.CopyFrom(m_gradeRules.GetValueTable(1));
    record->m_sizeTable.CopyFrom(m_sizeTable);
    m_pieceTable.CopyTo(record->m_pieceTable);
    AddJournalRecord(std::move(record));
  }
  m_sizeTable.CopyFrom(sizes);
  m_specialElements.GetValueTable().CopyFrom(special);
  m_elementRules.GetValueTable().CopyFrom(elementRules);
  m_namedRules.GetTable().CopyFrom(namedRules);
  m_gradeRules.GetValueTable(0).CopyFrom(grade0);
  m_gradeRules.GetValueTable(1).CopyFrom(grade1);
  m_pieceTable.SwapContents(pieces);
  m_pieceTable.RebuildShownList();
}

// Kinds other than 1, 2 and 3 give 0, even 4, for which GetTableColumnCount has an answer. The
// arguments come column first, while GetCell takes the row first.
float CPatternData::GetTableValue(int16_t kind, int column, int row) const {
  const CLabeledTable* table = nullptr;
  if (kind == 1) {
    table = &m_specialElements.GetValueTable();
  } else if (kind == 2) {
    const int16_t grading = g_sysAttr.m_words[kGradingKindWord];
    // The word selects the grade table, so any value but 0 and 1 ends here.
    if (grading != 0 && grading != 1) return 0;
    table = &m_gradeRules.GetValueTable(grading);
  } else if (kind == 3) {
    table = &m_elementRules.GetValueTable();
  } else {
    return 0;
  }
  int rows = 0, columns = 0;
  table->GetSize(&rows, &columns);
  // A column equal to the count is still read: with 5 columns, column 5 gives its cell and column
  // 6 gives 0.
  return column > columns ? 0.0f : table->GetCell(row, column);
}

int CPatternData::GetTableColumnCount(int16_t kind) const {
  const CLabeledTable* table = nullptr;
  switch (kind) {
    case 1: table = &m_specialElements.GetValueTable(); break;
    case 2: {
      const int16_t grading = g_sysAttr.m_words[kGradingKindWord];
      if (grading != 0 && grading != 1) return 0;
      table = &m_gradeRules.GetValueTable(grading);
      break;
    }
    case 3: table = &m_elementRules.GetValueTable(); break;
    // Kind 4 answers with the number of rules, not with the width of a table.
    case 4: return m_namedRules.GetRuleCount();
    default: return 0;
  }
  int rows = 0, columns = 0;
  table->GetSize(&rows, &columns);
  return columns;
}

// Whatever *out holds is freed first, so it must be initialised on entry. The caller owns the new
// block; an empty list and a failed allocation both return 0 with *out null.
int CPatternData::CopyExtraIds(int32_t** out) const {
  FreeMem(*out);
  *out = nullptr;
  const int n = m_extraIds.GetSize();
  if (n == 0) return 0;
  *out = static_cast<int32_t*>(AllocMem(static_cast<size_t>(n) * sizeof(int32_t)));
  if (*out == nullptr) return 0;
  std::memcpy(*out, m_extraIds.GetData(), static_cast<size_t>(n) * sizeof(int32_t));
  return n;
}

// Replaces the whole list; a null ids or a count below 1 just empties it. The old ids go before
// the new ones are read, so ids must not point into this list.
int CPatternData::SetExtraIds(int n, const int32_t* ids) {
  m_extraIds.RemoveAll();
  if (n <= 0 || ids == nullptr) return 0;
  for (int i = 0; i < n; ++i) m_extraIds.Add(ids[i]);
  return n;
}
