// Applying journal records to the parts of a pattern, one handler per operation
// code: forward makes the change again (redo), backward takes it back (undo).
#pragma once

class CAttachedPointTable;
class CPatternData;
class CElementRuleTable;
class CGradeRuleTable;
class CJournalRecord;
class CLabeledTable;
class CPointTable;
class CSpecialElementTable;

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

// Codes 1, 2 (points), 3 (coordinates), 8, 9 (elements at a point), 16 (layer).
int ApplyPointRecord(CPointTable& points, CJournalRecord& record, bool forward);
// Codes 12, 13 (attached points), 14 (a position in a piece), 15 (coordinates).
int ApplyAttachedPointRecord(CAttachedPointTable& table, CJournalRecord& record, bool forward);
// Codes 21 to 30 (instances), 41 to 48 (layer pieces and layers), 151 (a piece's
// data).
int ApplyElementRecord(CPatternData& data, CJournalRecord& record, bool forward);
// Codes 111 to 117.
int ApplySpecialElementRecord(CSpecialElementTable& table, CJournalRecord& record, bool forward);
// Codes 121 to 129.
int ApplyGradeRecord(CGradeRuleTable& grades, CJournalRecord& record, bool forward);
// Codes 131 to 133.
int ApplyElementRuleRecord(CElementRuleTable& rules, CJournalRecord& record, bool forward);

// Exchanges the contents of two tables, capacities included, through copies; 1
// when the copies could not be made (both tables are then as they were).
int ExchangeTables(CLabeledTable& a, CLabeledTable& b);
