// CPatternData::ApplyForward and ApplyBackward: each record goes to the handler of
// its operation code. The value-table handlers (codes 51 and 52).
#include "pattern/JournalApply.h"

#include "pattern/Journal.h"
#include "pattern/PatternData.h"

namespace {

// The value table that code 52 names, null for another name.
CLabeledTable* ValueTable(CPatternData& data, int16_t name) {
  switch (name) {
    case kJournalSpecialValues:
      return &data.GetSpecialElements().GetValueTable();
    case kJournalElementRuleValues:
      return &data.GetElementRules().GetValueTable();
    case kJournalNamedRuleValues:
      return &data.GetNamedRules().GetTable();
    case kJournalGradeValues0:
      return &data.GetGradeRules().GetValueTable(0);
    case kJournalGradeValues1:
      return &data.GetGradeRules().GetValueTable(1);
    default:
      return nullptr;
  }
}

// The value tables and the piece table change places with the record's copies.
// Every copy is made before anything changes, so that a copy that cannot be made
// leaves the pattern as it was.
int ExchangeValueTables(CPatternData& data, CJournalRecordOp51& rec) {
  CLabeledTable* own[5] = {&data.GetElementRules().GetValueTable(), &data.GetNamedRules().GetTable(),
                           &data.GetSpecialElements().GetValueTable(), &data.GetGradeRules().GetValueTable(0),
                           &data.GetGradeRules().GetValueTable(1)};
  CLabeledTable* kept[5] = {&rec.m_elementRuleValues, &rec.m_namedRuleValues, &rec.m_specialValues,
                            &rec.m_gradeValues0, &rec.m_gradeValues1};
  CLabeledTable copies[6];
  for (int i = 0; i < 5; ++i)
    if (copies[i].CopyFrom(*own[i]) != 0) return kJournalMissing;
  if (data.GetSizeTable(copies[5]) != 0) return kJournalMissing;
  for (int i = 0; i < 5; ++i) {
    own[i]->CopyFrom(*kept[i]);
    kept[i]->CopyFrom(copies[i]);
  }
  data.SetSizeTable(rec.m_sizeTable);
  rec.m_sizeTable.CopyFrom(copies[5]);
  data.GetPieceTable().SwapContents(rec.m_pieceTable);
  data.GetPieceTable().RebuildShownList();
  return kJournalApplied;
}

}  // namespace

int ApplyValueTableRecord(CPatternData& data, CJournalRecord& record) {
  if (auto* rec = dynamic_cast<CJournalRecordOp51*>(&record); rec && record.m_code == 51)
    return ExchangeValueTables(data, *rec);
  auto* rec = dynamic_cast<CJournalRecordOp52*>(&record);
  CLabeledTable* table = rec && record.m_code == 52 ? ValueTable(data, rec->m_table) : nullptr;
  return table ? ExchangeTables(*table, rec->m_values) : kJournalMissing;
}

int ApplyJournalRecord(CPatternData& data, CJournalRecord& record, bool forward) {
  const int32_t code = record.m_code;
  if (code >= 12 && code <= 15) return ApplyAttachedPointRecord(data.GetAttachedPoints(), record, forward);
  if (code >= 1 && code <= 16) return ApplyPointRecord(data.GetPointTable(), record, forward);
  if ((code >= 21 && code <= 48) || code == 151) return ApplyElementRecord(data, record, forward);
  if (code == 51 || code == 52) return ApplyValueTableRecord(data, record);
  if (code >= 111 && code <= 117) return ApplySpecialElementRecord(data.GetSpecialElements(), record, forward);
  if (code >= 121 && code <= 129) return ApplyGradeRecord(data.GetGradeRules(), record, forward);
  if (code >= 131 && code <= 133) return ApplyElementRuleRecord(data.GetElementRules(), record, forward);
  return kJournalMissing;
}

// What a handler answers is not passed on: the journal moves on either way. A
// code-51 record asks for everything to be drawn afresh.
int16_t CPatternData::ApplyForward(CJournalRecord& record) {
  ApplyJournalRecord(*this, record, true);
  return record.m_code == 51 ? 2 : 0;
}

int16_t CPatternData::ApplyBackward(CJournalRecord& record) {
  ApplyJournalRecord(*this, record, false);
  return record.m_code == 51 ? 2 : 0;
}
