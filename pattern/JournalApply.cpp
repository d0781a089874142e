// CPatternData::ApplyForward and ApplyBackward: each record goes to the handler of
// its operation code through a table in the order of the code list. The
// value-table handlers.
#include "pattern/JournalApply.h"

#include <array>
#include <iterator>

#include "pattern/Journal.h"
#include "pattern/PatternData.h"

namespace {

// The value table a one-table record names, null for another name.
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

JOURNAL_HANDLER(kValueTablesReplaced) {
  return WithRecord<CJournalRecordOp51>(record, [&](auto& rec) { return ExchangeValueTables(data, rec); });
}

JOURNAL_HANDLER(kValueTableReplaced) {
  return WithRecord<CJournalRecordOp52>(record, [&](CJournalRecordOp52& rec) {
    CLabeledTable* table = ValueTable(data, rec.m_table);
    return table ? ExchangeTables(*table, rec.m_values) : kJournalMissing;
  });
}

namespace {

// Every code's handler, in the list's order.
#define VK_JOURNAL_TABLE_ROW(name, code, what, undo) &ApplyJournalCode<journal::name>,
constexpr JournalHandler kHandlers[] = {VK_JOURNAL_CODES(VK_JOURNAL_TABLE_ROW)};
#undef VK_JOURNAL_TABLE_ROW
static_assert(std::size(kHandlers) == journal::kCodeCount);

// For each code up to the highest, its position in the list (-1: no such code).
constexpr std::array<int8_t, journal::kHighestCode + 1> kPositionOfCode = [] {
  std::array<int8_t, journal::kHighestCode + 1> positions{};
  for (int8_t& p : positions) p = -1;
  for (size_t i = 0; i < journal::kCodeCount; ++i) positions[size_t(journal::kCodes[i].code)] = int8_t(i);
  return positions;
}();

}  // namespace

JournalHandler FindJournalHandler(int32_t code) {
  if (code < 0 || code > journal::kHighestCode) return nullptr;
  const int position = kPositionOfCode[size_t(code)];
  return position < 0 ? nullptr : kHandlers[position];
}

int ApplyJournalRecord(CPatternData& data, CJournalRecord& record, bool forward) {
  const JournalHandler handler = FindJournalHandler(record.m_code);
  return handler ? handler(data, record, forward) : kJournalMissing;
}

// What a handler answers is not passed on: the journal moves on either way. A
// record that changed every value table asks for everything to be drawn afresh.
int16_t CPatternData::ApplyForward(CJournalRecord& record) {
  ApplyJournalRecord(*this, record, true);
  return journal::RedrawsAll(record.m_code) ? 2 : 0;
}

int16_t CPatternData::ApplyBackward(CJournalRecord& record) {
  ApplyJournalRecord(*this, record, false);
  return journal::RedrawsAll(record.m_code) ? 2 : 0;
}
