// CPatternData::ApplyForward and ApplyBackward: each record goes to the handler of
// its operation code.
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/PatternData.h"

namespace {

// The value table that code 52 names, null for another name.
CLabeledTable* ValueTable(CPatternData& data, int16_t name) {
  switch (name) {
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

int ExchangeValueTable(CPatternData& data, CJournalRecord& record) {
  auto* rec = dynamic_cast<CJournalRecordOp52*>(&record);
  CLabeledTable* table = rec ? ValueTable(data, rec->m_table) : nullptr;
  return table ? ExchangeTables(*table, rec->m_values) : kJournalMissing;
}

// The handler's own answer (0 applied, 1 missing) is not passed on: the journal
// moves on either way.
void Apply(CPatternData& data, CJournalRecord& record, bool forward) {
  const int32_t code = record.m_code;
  if (code == 1 || code == 2 || code == 3 || code == 8 || code == 9 || code == 16)
    ApplyPointRecord(data.GetPointTable(), record, forward);
  else if (code == 52)
    ExchangeValueTable(data, record);
  else if (code >= 121 && code <= 129)
    ApplyGradeRecord(data.GetGradeRules(), record, forward);
  else if (code >= 131 && code <= 133)
    ApplyElementRuleRecord(data.GetElementRules(), record, forward);
}

}  // namespace

int16_t CPatternData::ApplyForward(CJournalRecord& record) {
  Apply(*this, record, true);
  return 0;
}

int16_t CPatternData::ApplyBackward(CJournalRecord& record) {
  Apply(*this, record, false);
  return 0;
}
