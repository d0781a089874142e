// Applying journal records to the parts of a pattern, one handler per operation
// code: forward makes the change again (redo), backward takes it back (undo).
#pragma once
#include <cstdint>

#include "pattern/JournalCodes.h"
#include "pattern/JournalRecord.h"

class CPatternData;
class CLabeledTable;

// Results of a handler. A handler that answers kJournalMissing changed nothing.
enum : int {
  kJournalApplied = 0,
  kJournalMissing = 1,  // the point, entry, key or table it works on is not there
};

// Handlers taking objects out store them in the record, handlers putting them back
// clear the record's pointer; exchanges swap a value between the part and the
// record, so every record can be applied any number of times in alternating
// directions. A record of another code (or not of its code's class) answers
// kJournalMissing.

// Applies a record of any code to the pattern; what its handler answers, and
// kJournalMissing for a code without one.
int ApplyJournalRecord(CPatternData& data, CJournalRecord& record, bool forward);

// The handler of one code. Every code of the list has one (declared here, defined
// beside the part it changes: a code without a definition does not link); the
// dispatch table holds them in the list's order.
using JournalHandler = int (*)(CPatternData& data, CJournalRecord& record, bool forward);
template <journal::Code code>
int ApplyJournalCode(CPatternData& data, CJournalRecord& record, bool forward);
#define VK_JOURNAL_HANDLER_DECL(name, code, what, undo) \
  template <>                                           \
  int ApplyJournalCode<journal::name>(CPatternData & data, CJournalRecord & record, bool forward);
VK_JOURNAL_CODES(VK_JOURNAL_HANDLER_DECL)
#undef VK_JOURNAL_HANDLER_DECL

// The handler the table holds for a code; null for a code not in the list.
JournalHandler FindJournalHandler(int32_t code);

// Exchanges the contents of two tables, capacities included, through copies; 1
// when the copies could not be made (both tables are then as they were).
int ExchangeTables(CLabeledTable& a, CLabeledTable& b);

// For the files defining handlers: the signature of the handler of code `name`, and
// the record as class R handed to `apply` (kJournalMissing for a record not of R).
#define JOURNAL_HANDLER(name) \
  template <>                 \
  int ApplyJournalCode<journal::name>(CPatternData & data, CJournalRecord & record, [[maybe_unused]] bool forward)
template <class R, class F>
int WithRecord(CJournalRecord& record, F apply) {
  R* rec = dynamic_cast<R*>(&record);
  return rec ? apply(*rec) : kJournalMissing;
}
// For a pair of codes that put an object in and take it out: `put` it into the part
// with putIn, or take it out into the record with takeOut.
template <class R, class Part>
int PutOrTake(CJournalRecord& record, Part& part, bool put, int (*putIn)(Part&, R&), int (*takeOut)(Part&, R&)) {
  return WithRecord<R>(record, [&](R& rec) { return put ? putIn(part, rec) : takeOut(part, rec); });
}
