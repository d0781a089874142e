// The operation codes of a pattern's journal, each named once with what the change
// was and how its record takes it back (undo) and makes it again (redo). A record
// class in Journal.h carries each code; JournalApply.cpp dispatches on them through
// a table in this list's order. The codes are the design's: never renumber one.
#pragma once
#include <cstddef>
#include <cstdint>

// X(name, code, what changed, how undo and redo go)
#define VK_JOURNAL_CODES(X)                                                                                           \
  X(kPointAdded, 1, "a point was added", "undo takes it out into the record, redo puts it back")                      \
  X(kPointRemoved, 2, "a point was removed", "undo puts the record's point back in place, redo takes it out")         \
  X(kPointMoved, 3, "a point was moved", "both exchange the position with the record's")                              \
  X(kElementAttached, 8, "an element was attached to a point", "undo detaches it, redo attaches it again")            \
  X(kElementDetached, 9, "an element was detached from a point", "undo attaches it again, redo detaches it")          \
  X(kAttachedPointAdded, 12, "an attached point was added", "undo takes it out into the record, redo puts it back")   \
  X(kAttachedPointRemoved, 13, "an attached point was removed", "undo puts it back in place, redo takes it out")      \
  X(kAttachedPointPlaced, 14, "an attached point got a position in a piece",                                          \
    "undo takes the position into the record, redo puts it back")                                                     \
  X(kAttachedPointMoved, 15, "an attached point was moved in a piece", "both exchange the position")                  \
  X(kPointLayer, 16, "a point's layer was changed", "undo sets the old layer, redo the new one")                      \
  X(kInstanceAdded, 21, "an instance was added to a piece",                                                          \
    "undo takes it out into the record, with its element when the change made it; redo puts both back")               \
  X(kInstanceRemoved, 22, "an instance was removed", "undo puts it back in place, redo takes it out")                 \
  X(kGeometryReplaced, 23, "an instance's geometry was replaced", "both exchange the geometry with the record's")     \
  X(kGeomDataReplaced, 24, "an instance's primitive data record was replaced", "both exchange the data record")       \
  X(kLinkReplaced, 25, "an instance's link was replaced", "both exchange the link kind and record")                   \
  X(kAttributesReplaced, 26, "an instance's drawing attributes and name were replaced",                               \
    "both exchange the attributes, style data and name")                                                              \
  X(kFlagsReplaced, 27, "an instance's flag word was replaced", "both exchange the flags")                            \
  X(kPointLinksReplaced, 30, "an instance's point links were replaced", "both exchange the links")                    \
  X(kLayerPieceAdded, 41, "a piece was put on a layer",                                                               \
    "undo takes the layer piece into the record, with its layer when the change made it; redo puts both back")        \
  X(kLayerPieceRemoved, 42, "a piece was taken off a layer",                                                          \
    "undo puts the layer piece back in place, redo takes it off")                                                     \
  X(kInstanceLayerMoved, 45, "an instance was moved to another layer",                                                \
    "undo takes it out of the new layer piece and gives back the record's layer, redo moves it again")                \
  X(kInstanceLeftLayerPiece, 46, "an instance was taken out of its layer piece",                                      \
    "undo files it in its layer piece again, redo takes it out")                                                      \
  X(kIdListReplaced, 47, "a layer piece's id list was replaced", "both exchange the list")                            \
  X(kLayerValuesReplaced, 48, "a layer's flag and value were replaced", "both exchange the pair")                     \
  X(kValueTablesReplaced, 51, "the value tables and the piece table changed together (a piece was added)",            \
    "both exchange every table with the record's copies; the pattern is drawn afresh")                                \
  X(kValueTableReplaced, 52, "one value table was replaced", "both exchange the table with the record's")             \
  X(kSpecialAdded, 111, "a special element was added", "undo takes it out into the record, redo puts it back")        \
  X(kSpecialChainReplaced, 112, "a special element's chain points were replaced", "both exchange the chain")          \
  X(kSpecialRemoved, 113, "a special element was removed", "undo puts it back in place, redo takes it out")           \
  X(kCutAdded, 114, "a cut point was added", "undo takes it out into the record, redo inserts it again")              \
  X(kCutValueReplaced, 115, "a cut point's value and name were replaced", "both exchange the pair")                   \
  X(kCutRemoved, 116, "a cut point was removed", "undo inserts the record's cut point again, redo takes it out")      \
  X(kCutMoved, 117, "a cut point was moved", "both exchange the position")                                            \
  X(kGradePointAdded, 121, "a grade point was added",                                                                 \
    "undo takes the last one out into the record, redo puts it back")                                                 \
  X(kGradePointRemoved, 122, "the last grade point was removed", "undo puts it back, redo takes it out")              \
  X(kGradeRuleAppended, 123, "a grading rule was appended", "undo takes it into the record, redo appends it again")   \
  X(kGradeRulesReplaced, 124, "a grade point's rules of one kind were replaced", "both exchange the list")            \
  X(kGradeAmountApplied, 125, "an amount was applied to a grade point's rules",                                       \
    "undo applies it the other way, redo again; kept rules restore them bit for bit")                                 \
  X(kGradeRulesTaken, 126, "a grade point's rules of one kind were taken out", "both exchange the list")              \
  X(kAllGradeRulesTaken, 127, "every grade point's rules of one kind were taken out",                                 \
    "undo gives each list back, redo takes them out again")                                                           \
  X(kGradeCounterSet, 128, "the grading change counter was set", "both exchange the counter")                         \
  X(kGradeKeyChanged, 129, "a grade point was given another key", "undo sets the old key, redo the new one")          \
  X(kElementRuleAdded, 131, "an element rule was added", "undo takes it out into the record, redo puts it back")      \
  X(kElementRuleReplaced, 132, "an element rule's fields were replaced", "both exchange the fields")                  \
  X(kElementRuleRemoved, 133, "an element rule was removed", "undo puts it back in place, redo takes it out")         \
  X(kGradingLabelsReplaced, 141, "the list of move-amount labels was replaced",                                     \
    "both exchange the list with the record's")                                                                       \
  X(kPieceDataRemoved, 151, "all data of a piece was taken out",                                                      \
    "undo puts its instances, layer pieces and points back in place, redo takes them out")

namespace journal {

// Uses the first two columns of a row and drops the two texts, so the row for kPointMoved becomes
// kPointMoved = 3 and a comma. The comma belongs to the expansion because the rows follow one
// another with nothing between them, and C++ accepts the one left after the last enumerator. A
// macro passed as X has to take four arguments, even those it does not use.
#define VK_JOURNAL_ENUMERATOR(name, code, what, undo) name = code,
// The enum is unscoped with int32_t beneath it, so a code compares with the int32_t in a record's
// m_code without a cast. The way back needs a cast, and not every number is a code: the values
// have gaps, such as 4 to 7 between kPointMoved and kElementAttached. Two rows with one name would
// not compile; two names with one number would, and IndexOf would then find just the first.
enum Code : int32_t { VK_JOURNAL_CODES(VK_JOURNAL_ENUMERATOR) };
#undef VK_JOURNAL_ENUMERATOR

// One row of the list.
struct CodeInfo {
  // The order of the four fields matters: VK_JOURNAL_ROW fills them by position, and as the last
  // three share a type, a swap among them would still compile and put the texts in the wrong
  // places.
  int32_t code;
  // The enumerator's own spelling, such as "kPointAdded", so renaming a code in the list changes
  // this text as well. Like the two texts below, it points at a string literal, which lives as
  // long as the program and is not to be freed.
  const char* name;
  const char* what;
  // One text covers both directions. Where it says that both exchange, undo and redo are the same
  // swap: once a kPointMoved record is undone it holds the newer position, so applying it again
  // brings that position back.
  const char* undo;
};

// #name makes a string of the enumerator's name, so the row for kPointMoved begins with 3 and
// "kPointMoved", followed by its two texts as they stand in the list.
#define VK_JOURNAL_ROW(name, code, what, undo) {code, #name, what, undo},
// Built from the same list as the enum, so a new row reaches both at once. Rows keep the list's
// order, which makes a row's index differ from its code: kElementAttached has code 8 and index 3.
// With inline, the source files that include this header share one array, and constexpr lets
// IndexOf run at compile time.
inline constexpr CodeInfo kCodes[] = {VK_JOURNAL_CODES(VK_JOURNAL_ROW)};
#undef VK_JOURNAL_ROW

// 47 with the present list. It follows the array when a row is added, and the indexes IndexOf can
// return run from 0 to one less than this.
inline constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];
// Named by hand after the last row, now 151, so a row with a larger code needs this line changed
// too. It is not a count: a table indexed directly by code would need 152 entries, with just 47 of
// them in use.
inline constexpr int32_t kHighestCode = kPieceDataRemoved;

// The position of a code in the list, or -1 for a code not in it.
constexpr int IndexOf(int32_t code) {
  // Compares row by row from the front, so it does not depend on the codes being in ascending
  // order. Code 21 is found at index 10.
  for (size_t i = 0; i < kCodeCount; ++i)
    if (kCodes[i].code == code) return static_cast<int>(i);
  // Reached for the gaps in the numbering, such as 4, and for the -1 that a record made without a
  // code carries. Test for it before using the result as an index.
  return -1;
}

// The code of the record that redraws everything when applied.
constexpr bool RedrawsAll(int32_t code) { return code == kValueTablesReplaced; }

}  // namespace journal
