/*
 * Edits go straight to the tables that CPatternData owns; the class keeps no data of its own
 * beyond the reference. A journalled edit checks its arguments, saves the old state in a record
 * (or just the key or position when that is enough), changes the table and hands the record to
 * AddJournalRecord. That call drops the record while recording is off, though the edit itself
 * stands. Records stay pending until CommitJournalStep(0) closes the step, and RollbackPending can
 * take them back before that. Value columns are appended without a record.
 */
#include "pattern/PatternGrading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/SysAttr.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"

namespace {

// System attribute word of the current grading kind (0 or 1).
constexpr int kGradingKindWord = 69;

bool IsGradingKind(int kind) { return kind == 0 || kind == 1; }

// A kind-1 rule is saved under its piece's place in the piece table, so one for a
// piece that is not there could never be stored.
bool StorableRule(const CPatternData& data, int16_t kind, int32_t pieceId) {
  // Kind-0 rules pass with any piece id. The piece table counts from 1, so an index below 1 means
  // the piece is not there.
  return kind != 1 || data.GetPieceTable().GetPieceIndex(pieceId) >= 1;
}

}  // namespace

int32_t CPatternGrading::AddGradePoint(int32_t key) {
  // Positions start at 1, so a smaller result means no entry was made, and then no record may be
  // added either.
  const int position = m_data.GetGradeRules().AddEntry(key);
  if (position < 1) return -1;
  // The record holds no entry while the grade point is in the table; undo takes it in.
  m_data.AddJournalRecord(std::make_unique<CJournalRecordOp121>());
  return position;
}

// A position without a grade point yields key -1 and leaves the outputs alone, just as a key found
// in neither table does.
void CPatternGrading::GetGradePointCoords(int position, float* x, float* y) const {
  const int32_t key = m_data.GetGradeRules().GetKey(position);
  if (key == -1) return;
  const int32_t piece = m_data.GetPieceTable().GetCurrentPiece();
  float px = 0, py = 0;
  int32_t element = 0;
  // Both lookups return 0 on success. The || stops at the first hit, so an attached point wins
  // over a point table entry with the same key.
  if (m_data.GetAttachedPoints().GetPosition(piece, key, &px, &py, &element) == 0 ||
      m_data.GetPointTable().GetPointCoords(piece, key, &px, &py) == 0) {
    *x = px;
    *y = py;
  }
}

// Flattens the label list into one byte string, so that ReplaceGradingLabels can compare the old
// and new lists in a single step. Three labels give 3 * kGradingLabelSize bytes.
std::vector<uint8_t> CPatternGrading::GetGradingLabelRecords() const {
  CIdBuffer& labels = m_data.GetGradingLabels();
  std::vector<uint8_t> out;
  for (int i = 0; i < labels.GetCount(); ++i) out.insert(out.end(), labels.GetAt(i), labels.GetAt(i) + kGradingLabelSize);
  return out;
}

void CPatternGrading::ReplaceGradingLabels(const std::vector<uint8_t>& records) {
  if (records == GetGradingLabelRecords()) return;
  auto record = std::make_unique<CJournalRecordOp141>();
  // Exchange puts the new records in and returns the old ones, which the journal record keeps for
  // undo.
  record->m_labels = m_data.GetGradingLabels().Exchange(records);
  m_data.AddJournalRecord(std::move(record));
}

void CPatternGrading::SetGradeChangeCounter(int32_t value) {
  auto record = std::make_unique<CJournalRecordOp128>();
  // The old counter must be read before the new one is set, or undo would have nothing to go back
  // to.
  record->m_counter = m_data.GetGradeRules().GetChangeCounter();
  m_data.GetGradeRules().SetChangeCounter(value);
  m_data.AddJournalRecord(std::move(record));
}

int16_t CPatternGrading::SetGradeRules(int position, int16_t kind, const CIntArray& pieces, int16_t code,
                                    const char* text, int16_t append) {
  CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  if (entry == nullptr || !IsGradingKind(kind)) return 1;
  // All pieces are checked before the counter moves, so one bad piece in the list refuses the
  // whole call with nothing changed.
  for (int i = 0; i < pieces.GetSize(); ++i)
    if (!StorableRule(m_data, kind, pieces.GetAt(i))) return 1;
  // Journalled, so that undo also gives the stamps of the next setting back.
  SetGradeChangeCounter(m_data.GetGradeRules().GetChangeCounter() + 1);
  // All rules set by this call share one stamp: with the counter at 7 it becomes 8, and each new
  // rule carries 8.
  const int32_t stamp = m_data.GetGradeRules().GetChangeCounter();
  GradeRule fresh;
  fresh.code = code;
  // Longer text is cut to kGradeRuleTextSize - 1 characters. Both branches below take fresh.text
  // rather than text, so appended and replaced rules are cut alike.
  if (text != nullptr) std::strncpy(fresh.text, text, kGradeRuleTextSize - 1);
  fresh.stamp = stamp;

  // Appending leaves existing rules in place, even those for the same piece, and returns the
  // number of pieces. The replacing branch returns 0 on success instead.
  if (append == 1) {
    for (int i = 0; i < pieces.GetSize(); ++i) {
      entry->AddRule(kind, pieces.GetAt(i), code, fresh.text, stamp);
      // One record per appended rule; piece, position and kind are enough to name it, so the rule
      // itself is not stored.
      auto record = std::make_unique<CJournalRecordOp123>();
      record->m_pieceId = pieces.GetAt(i);
      record->m_index = position;
      record->m_kind = kind;
      m_data.AddJournalRecord(std::move(record));
    }
    return static_cast<int16_t>(pieces.GetSize());
  }
  // Replacing works on a copy of the list. Rules of pieces that are not listed keep their order
  // and their old stamps, and the new ones go to the end: with rules for pieces 3, 5, 8 and the
  // list 5, 9, the result is 3, 8, 5, 9. A piece listed twice gets two rules.
  std::vector<GradeRule> rules;
  entry->CopyRules(kind, rules);
  std::erase_if(rules, [&](const GradeRule& rule) { return pieces.Find(rule.pieceId) >= 0; });
  for (int i = 0; i < pieces.GetSize(); ++i) {
    fresh.pieceId = pieces.GetAt(i);
    rules.push_back(fresh);
  }
  return ReplaceGradeRules(position, kind, rules.data(), static_cast<int>(rules.size()));
}

int16_t CPatternGrading::GetGradeRule(int position, int16_t kind, int number, int32_t* pieceId, int16_t* code,
                                   char* text, int32_t* stamp) const {
  *pieceId = 0;
  *code = 0;
  *stamp = -1;
  // The outputs already hold their defaults here, so they are defined even when the call returns
  // 1. The text buffer has no default and stays as the caller left it.
  const CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  if (entry == nullptr) return 1;
  entry->GetRule(kind, number, pieceId, code, text, stamp);
  return 0;
}

int16_t CPatternGrading::GetGradeRuleAmount(int position, int16_t kind, int number, float* amount,
                                         uint16_t* mode) const {
  *amount = 0;
  *mode = 0;
  const CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  if (entry == nullptr) return 1;
  entry->GetAmount(kind, number, amount, mode);
  return 0;
}

int16_t CPatternGrading::ReplaceGradeRules(int position, int16_t kind, const GradeRule* rules, int count) {
  CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  // A null rules pointer is accepted with count 0, which empties the list. SetGradeRules relies on
  // this, since data() of an empty vector may be null.
  if (entry == nullptr || !IsGradingKind(kind) || count < 0 || (count > 0 && rules == nullptr)) return 1;
  for (int i = 0; i < count; ++i)
    if (!StorableRule(m_data, kind, rules[i].pieceId)) return 1;
  auto record = std::make_unique<CJournalRecordOp124>();
  record->m_index = position;
  record->m_kind = kind;
  // The old rules have to be copied before ReplaceRules overwrites them.
  entry->CopyRules(kind, record->m_rules);
  entry->ReplaceRules(kind, rules, count);
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

// ApplyAmount takes no kind, so the lists of both kinds are saved before it runs. The value
// argument goes only into the record and has no part in the calculation here.
int16_t CPatternGrading::ApplyGradeRuleAmount(int position, int16_t value, float amount, uint16_t mode) {
  CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  if (entry == nullptr) return 1;
  auto record = std::make_unique<CJournalRecordOp125>();
  record->m_index = position;
  record->m_value = value;
  record->m_amount = amount;
  record->m_mode = mode;
  // The rules as they were, so that undo restores them bit for bit.
  for (int kind = 0; kind < 2; ++kind) entry->CopyRules(kind, record->m_rules[kind]);
  record->m_hasRules = true;
  entry->ApplyAmount(amount, mode);
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int32_t CPatternGrading::ClearGradeRules(int position, int16_t kind) {
  CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  if (entry == nullptr || !IsGradingKind(kind)) return 1;
  auto record = std::make_unique<CJournalRecordOp126>();
  record->m_index = position;
  record->m_kind = kind;
  // TakeRules moves the list into the record, which both empties the entry and keeps the rules for
  // undo.
  entry->TakeRules(kind, record->m_rules);
  m_data.AddJournalRecord(std::move(record));
  // Points are dropped only from the end, so the positions of the remaining ones never shift. With
  // five points where 4 and 5 are empty and 3 still has a rule, two go; an empty point 2 stays.
  // Each removal adds its own record.
  int32_t removed = 0;
  while (RemoveLastGradePoint() == 0) ++removed;
  return removed;
}

int32_t CPatternGrading::RemoveAllGradeRules(int16_t kind) {
  if (!IsGradingKind(kind)) return 0;
  auto taken = std::make_unique<CJournalRecordOp127>();
  taken->m_kind = kind;
  // One slot per grade point, sized before the loop: slot k - 1 takes the rules of position k, and
  // a point without rules leaves its slot empty.
  taken->m_rules.resize(static_cast<size_t>(m_data.GetGradeRules().GetCount()));
  for (int k = 1; k <= m_data.GetGradeRules().GetCount(); ++k)
    m_data.GetGradeRules().GetAt(k)->TakeRules(kind, taken->m_rules[static_cast<size_t>(k - 1)]);
  m_data.AddJournalRecord(std::move(taken));

  auto table = std::make_unique<CJournalRecordOp52>();
  table->m_table = kind == 0 ? kJournalGradeValues0 : kJournalGradeValues1;
  // The value table of this kind goes with its rules, so it is copied into a second record before
  // it is cleared.
  table->m_values.CopyFrom(m_data.GetGradeRules().GetValueTable(kind));
  m_data.GetGradeRules().GetValueTable(kind).Clear();
  m_data.AddJournalRecord(std::move(table));

  int32_t removed = 0;
  while (RemoveLastGradePoint() == 0) ++removed;
  return removed;
}

// The grading kind comes from the system attributes, not from the caller. Kind 0 has a row per
// main piece and passes the values on unchanged.
int CPatternGrading::AddPieceValueColumn(int n, const float* values) {
  const int16_t kind = g_sysAttr.m_words[kGradingKindWord];
  if (kind == 0)
    return AppendValueColumn(m_data.GetGradeRules().GetValueTable(0), m_data.GetPieceTable().GetMainPieceCount(), n, values);
  if (kind != 1) return 0;
  // Every piece has a row, size variants included; a piece's value is the one at its
  // size number.
  CLabeledTable& table = m_data.GetGradeRules().GetValueTable(1);
  // The column is first added without values, then filled row by row. With n = 3 and values 1.0,
  // 1.5, 2.0, a piece of size number 2 gets 1.5, while size numbers 0 and 4 write no cell. A
  // result below 1 skips the filling.
  const int column = AppendValueColumn(table, m_data.GetPieceTable().GetPieceCount(), 0, nullptr);
  for (int i = 1; column > 0 && i <= m_data.GetPieceTable().GetPieceCount(); ++i) {
    const int size = m_data.GetPieceTable().GetPieceSizeNumber(m_data.GetPieceTable().GetPieceIdAt(i));
    if (size >= 1 && size <= n && values != nullptr) table.SetCell(i, column, values[size - 1]);
  }
  return column;
}

int CPatternGrading::GetGradeRuleCount(int position, int16_t kind) const {
  const CGradeRuleEntry* entry = m_data.GetGradeRules().GetAt(position);
  // -1 tells a missing grade point from one that has no rules, which gives 0.
  return entry != nullptr ? entry->GetRuleCount(kind) : -1;
}

int16_t CPatternGrading::SetGradePointKey(int position, int32_t key) {
  const int32_t old = m_data.GetGradeRules().GetKey(position);
  // The test order matters: SetKey runs only for an existing point and a key that differs, so
  // setting the same key again returns 1 and adds no record.
  if (old == -1 || old == key || m_data.GetGradeRules().SetKey(position, key) != 0) return 1;
  auto record = std::make_unique<CJournalRecordOp129>();
  record->m_index = position;
  record->m_oldKey = old;
  record->m_newKey = key;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternGrading::RemoveLastGradePoint() {
  std::unique_ptr<CGradeRuleEntry> entry = m_data.GetGradeRules().RemoveLastIfEmpty();
  if (!entry) return 1;
  auto record = std::make_unique<CJournalRecordOp122>();
  // The record takes ownership of the removed entry, so undo can put the same object back.
  record->m_entry = std::move(entry);
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int32_t CPatternGrading::GetGradePointKey(int position) const { return m_data.GetGradeRules().GetKey(position); }

int32_t CPatternGrading::FindGradePoint(int32_t key) const { return m_data.GetGradeRules().FindEntry(key); }

int32_t CPatternGrading::GetGradeChangeCounter() const { return m_data.GetGradeRules().GetChangeCounter(); }

int CPatternGrading::GetGradePointCount() const { return m_data.GetGradeRules().GetCount(); }

// ---- element rules

int16_t CPatternGrading::SetElementRule(int32_t element, const void* data, int16_t ruleKind, int16_t side,
                                     int16_t value, int32_t value1, int32_t value2) {
  // An existing rule is overwritten, so its fields are copied into the record before Set runs. A
  // new rule needs only its key recorded, because undoing it means removing it.
  if (const CElementRule* rule = m_data.GetElementRules().Find(element)) {
    auto record = std::make_unique<CJournalRecordOp132>();
    record->m_key = element;
    record->m_ruleKind = rule->m_ruleKind;
    record->m_side = rule->m_side;
    record->m_value = rule->m_value;
    record->m_values[0] = rule->m_values[0];
    record->m_values[1] = rule->m_values[1];
    std::memcpy(record->m_data, rule->m_data, sizeof record->m_data);
    m_data.GetElementRules().Set(element, data, ruleKind, side, value, value1, value2);
    m_data.AddJournalRecord(std::move(record));
    return 0;
  }
  m_data.GetElementRules().Set(element, data, ruleKind, side, value, value1, value2);
  auto record = std::make_unique<CJournalRecordOp131>();
  record->m_key = element;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternGrading::GetElementRule(int32_t element, void* data, int16_t* ruleKind, int16_t* side, int16_t* value,
                                     int32_t* value1, int32_t* value2) const {
  const CElementRule* rule = m_data.GetElementRules().Find(element);
  if (rule == nullptr) return 1;
  // Only data may be null; the other outputs are written unchecked. When there is no rule, none of
  // them is touched.
  if (data != nullptr) std::memcpy(data, rule->m_data, kElementRuleDataSize);
  *ruleKind = rule->m_ruleKind;
  *side = rule->m_side;
  *value = rule->m_value;
  *value1 = rule->m_values[0];
  *value2 = rule->m_values[1];
  return 0;
}

int16_t CPatternGrading::RemoveElementRule(int32_t element) {
  int position = -1;
  std::unique_ptr<CElementRule> rule = m_data.GetElementRules().Remove(element, &position);
  if (!rule) return 1;
  auto record = std::make_unique<CJournalRecordOp133>();
  record->m_key = element;
  record->m_rule = std::move(rule);
  // The rule's former position is kept along with the rule, so that undo can restore the order of
  // the list as well.
  record->m_position = position;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

void CPatternGrading::RemoveAllElementRules() {
  // Runs from the last rule down, so a removal never moves a rule that is still to be visited.
  // Each removal is journalled by RemoveElementRule.
  for (int i = m_data.GetElementRules().GetCount() - 1; i >= 0; --i) RemoveElementRule(m_data.GetElementRules().GetAt(i)->m_key);
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalElementRuleValues;
  // The values are saved before Clear, and m_table tells which of the tables sharing this record
  // type they belong to.
  record->m_values.CopyFrom(m_data.GetElementRules().GetValueTable());
  m_data.GetElementRules().GetValueTable().Clear();
  m_data.AddJournalRecord(std::move(record));
}

int CPatternGrading::AddElementRuleColumn(int n, const float* values) {
  if (n <= 0 || values == nullptr) return -1;
  bool any = false;
  // Stops at the first value that counts. For 0, 0.0005, -0.002 the third one does, so a column is
  // added; 0 and 0.0005 alone give -1.
  for (int i = 0; i < n && !any; ++i) any = std::fabs(values[i]) > 0.001f;
  if (!any) return -1;
  const int column = AppendValueColumn(m_data.GetElementRules().GetValueTable(), m_data.GetPieceTable().GetMainPieceCount(), n, values);
  // Turns a failed append into -1, so callers have one failure value to test.
  return column > 0 ? column : -1;
}

int32_t CPatternGrading::GetElementRuleKey(int index) const {
  // The index is 0-based here, unlike grade point positions.
  const CElementRule* rule = m_data.GetElementRules().GetAt(index);
  return rule != nullptr ? rule->m_key : 0;
}

// Replaces the whole table and adds a record even when the new values equal the old ones; there is
// no comparison as in ReplaceGradingLabels.
void CPatternGrading::SetNamedRuleValueTable(const CLabeledTable& table) {
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalNamedRuleValues;
  record->m_values.CopyFrom(m_data.GetNamedRules().GetTable());
  m_data.GetNamedRules().GetTable().CopyFrom(table);
  m_data.AddJournalRecord(std::move(record));
}

int CPatternGrading::GetElementRuleCount() const { return m_data.GetElementRules().GetCount(); }

void CPatternGrading::GetNamedRuleValueTable(CLabeledTable& out) const {
  out.CopyFrom(m_data.GetNamedRules().GetTable());
}
