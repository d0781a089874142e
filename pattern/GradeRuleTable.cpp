/*
 * Keeps grade points with their rules in memory, edits them, and carries them to and from a stream
 * together with two value tables. Each grade point holds one rule list per kind; kind-0 rules are
 * written as they stand, while kind-1 rules are filtered and renumbered through the list of saved
 * pieces. That list must be set before a write, and before reading an old stream, where it decides
 * how many rules a kind-1 record becomes. Both ways of reading clear the table and then share one
 * loop. Entry, rule, row and column numbers start at 1.
 */
#include "pattern/GradeRuleTable.h"

#include <algorithm>
#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CGradeRuleEntry, CObject)
IMPLEMENT_DYNAMIC(CGradeRuleTable, CObject)

namespace {

// Smallest grade point record: key and the two rule counts.
constexpr long kEntryRecordMin = 12;

// The field order is the stream format and must match ReadRule: 4 + 2 + 80 + 4 + 4 + 2 bytes give
// the 96 of kGradeRuleRecordSize, or 92 without the piece id.
bool WriteRule(CFileStream& file, const GradeRule& rule) {
  return WriteI32(file, rule.pieceId) && WriteI16(file, rule.code) &&
         WriteBytes(file, rule.text, kGradeRuleTextSize) && WriteI32(file, rule.stamp) &&
         WriteF32(file, rule.amount) && WriteU16(file, rule.mode);
}

// The old form lacks the piece id.
bool ReadRule(CFileStream& file, GradeRule& rule, bool old) {
  if (!old && !ReadI32(file, rule.pieceId)) return false;
  if (!ReadI16(file, rule.code) || !ReadBytes(file, rule.text, kGradeRuleTextSize) ||
      !ReadI32(file, rule.stamp) || !ReadF32(file, rule.amount) || !ReadU16(file, rule.mode))
    return false;
  // Readers of the text rely on its terminator.
  rule.text[kGradeRuleTextSize - 1] = '\0';
  return true;
}

// A rule count read from `file`, checked against what remains for `copies` copies
// of rules of `recordSize` bytes; false when it cannot be right.
bool ReadRuleCount(CFileStream& file, int32_t* count, long recordSize, int64_t copies) {
  if (!ReadI32(file, *count, "grade rule count")) return false;
  // The limit applies after copying: with 8 copies per record, at most 65536 / 8 = 8192 records
  // are accepted. Raising copies to at least 1 avoids a division by zero when there are no main
  // pieces.
  return CheckCount(file, *count, kMaxGradeRules / std::max<int64_t>(copies, 1), static_cast<uint64_t>(recordSize),
                    "grade rule count");
}

}  // namespace

int AppendExtrapolatedRow(CLabeledTable& table) {
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  if (rows < 1) return 0;
  if (table.AppendRow(0, nullptr)) return 1;
  for (int c = 1; c <= columns; ++c) {
    const float last = table.GetCell(rows, c);
    // Rows holding 10 and 12 continue with 2 * 12 - 10 = 14; a single row of 5 gives another 5.
    // The row is appended first so that row rows + 1 exists here.
    table.SetCell(rows + 1, c, rows == 1 ? last : 2 * last - table.GetCell(rows - 1, c));
  }
  return 0;
}

int AppendValueColumn(CLabeledTable& table, int rows, int n, const float* values) {
  int have = 0, columns = 0;
  table.GetSize(&have, &columns);
  // Rows are made only for a table that has none; otherwise `rows` is ignored and the column takes
  // the table's own height.
  if (have == 0)
    for (int r = 0; r < rows; ++r)
      if (table.AppendRow(0, nullptr) != 0) return 0;
  if (table.AppendColumn(0, nullptr) != 0) return 0;
  for (int i = 1; i <= n && values != nullptr; ++i) table.SetCell(i, columns + 1, values[i - 1]);
  // The column count was taken before the append, so one more is the new column's number, which is
  // never 0 and cannot be mistaken for a refusal.
  return columns + 1;
}

// ---- grade point

std::vector<GradeRule>* CGradeRuleEntry::Rules(int kind) {
  return kind == 0 || kind == 1 ? &m_rules[kind] : nullptr;
}

const std::vector<GradeRule>* CGradeRuleEntry::Rules(int kind) const {
  return kind == 0 || kind == 1 ? &m_rules[kind] : nullptr;
}

int CGradeRuleEntry::GetRuleCount(int kind) const {
  const std::vector<GradeRule>* rules = Rules(kind);
  return rules ? static_cast<int>(rules->size()) : -1;
}

int CGradeRuleEntry::AddRule(int kind, int32_t pieceId, int16_t code, const char* text,
                             int32_t stamp) {
  std::vector<GradeRule>* rules = Rules(kind);
  if (!rules) return 1;
  GradeRule rule;
  rule.pieceId = pieceId;
  rule.code = code;
  // Copies at most 79 bytes; the last one stays zero from the initializer, so a longer text is
  // still terminated.
  if (text) std::strncpy(rule.text, text, kGradeRuleTextSize - 1);
  rule.stamp = stamp;
  rules->push_back(rule);
  return 0;
}

int CGradeRuleEntry::GetRule(int kind, int number, int32_t* pieceId, int16_t* code, char* text,
                             int32_t* stamp) const {
  const std::vector<GradeRule>* rules = Rules(kind);
  if (!rules || number < 1 || number > static_cast<int>(rules->size())) return 1;
  const GradeRule& rule = (*rules)[static_cast<size_t>(number - 1)];
  *pieceId = rule.pieceId;
  *code = rule.code;
  std::memcpy(text, rule.text, kGradeRuleTextSize);
  *stamp = rule.stamp;
  return 0;
}

int CGradeRuleEntry::GetAmount(int kind, int number, float* amount, uint16_t* mode) const {
  const std::vector<GradeRule>* rules = Rules(kind);
  if (!rules || number < 1 || number > static_cast<int>(rules->size())) return 1;
  *amount = (*rules)[static_cast<size_t>(number - 1)].amount;
  *mode = (*rules)[static_cast<size_t>(number - 1)].mode;
  return 0;
}

void CGradeRuleEntry::ApplyAmount(float amount, uint16_t modeBits) {
  for (std::vector<GradeRule>& rules : m_rules)
    for (GradeRule& rule : rules) {
      // The old mode picks the sign, so the amount must change before the mode does. With amount 2
      // and modeBits 3, a rule of amount 5 and mode 1 becomes 3 with mode 2, and one of mode 0
      // becomes 7 with mode 3.
      rule.amount = rule.mode == 1 || rule.mode == 2 ? rule.amount - amount : rule.amount + amount;
      rule.mode = static_cast<uint16_t>(rule.mode ^ modeBits);
    }
}

int CGradeRuleEntry::CopyRules(int kind, std::vector<GradeRule>& out) const {
  const std::vector<GradeRule>* rules = Rules(kind);
  if (!rules) return 1;
  out = *rules;
  return 0;
}

int CGradeRuleEntry::ReplaceRules(int kind, const GradeRule* rules, int count) {
  std::vector<GradeRule>* own = Rules(kind);
  if (!own || count < 0 || (count > 0 && !rules)) return 1;
  // A count of 0 empties the list, even with null `rules`. The source must not lie in this entry's
  // own list, since assign does not allow that.
  own->assign(rules, rules + count);
  return 0;
}

int CGradeRuleEntry::TakeRules(int kind, std::vector<GradeRule>& out) {
  std::vector<GradeRule>* rules = Rules(kind);
  if (!rules) return 1;
  out = std::move(*rules);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  rules->clear();
  return 0;
}

int CGradeRuleEntry::SetRules(int kind, std::vector<GradeRule>&& rules) {
  std::vector<GradeRule>* own = Rules(kind);
  if (!own) return 1;
  *own = std::move(rules);
  return 0;
}

int CGradeRuleEntry::DropLastRule(int kind) {
  std::vector<GradeRule>* rules = Rules(kind);
  if (!rules || rules->empty()) return 1;
  rules->pop_back();
  return 0;
}

bool CGradeRuleEntry::IsEmpty(int kind) const {
  if (kind == -1) return m_rules[0].empty() && m_rules[1].empty();
  const std::vector<GradeRule>* rules = Rules(kind);
  // An unknown kind counts as empty.
  return !rules || rules->empty();
}

// ---- table

int CGradeRuleTable::AddEntry(int32_t key) {
  auto entry = std::make_unique<CGradeRuleEntry>();
  entry->m_key = key;
  m_entries.push_back(std::move(entry));
  return GetCount();
}

int CGradeRuleTable::FindEntry(int32_t key) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_entries[static_cast<size_t>(i)]->m_key == key) return i + 1;
  return -1;
}

CGradeRuleEntry* CGradeRuleTable::GetAt(int index) const {
  if (index < 1 || index > GetCount()) return nullptr;
  // The table keeps ownership. Entries live on the heap, so the pointer survives later additions,
  // but not Clear or the entry's removal.
  return m_entries[static_cast<size_t>(index - 1)].get();
}

int32_t CGradeRuleTable::GetKey(int index) const {
  const CGradeRuleEntry* entry = GetAt(index);
  return entry ? entry->m_key : -1;
}

int CGradeRuleTable::SetKey(int index, int32_t key) {
  CGradeRuleEntry* entry = GetAt(index);
  if (!entry) return 1;
  entry->m_key = key;
  return 0;
}

void CGradeRuleTable::Append(std::unique_ptr<CGradeRuleEntry> entry) {
  if (entry) m_entries.push_back(std::move(entry));
}

std::unique_ptr<CGradeRuleEntry> CGradeRuleTable::RemoveLastIfEmpty() {
  // Only the last entry is considered, so the numbers of the others never shift.
  if (m_entries.empty() || !m_entries.back()->IsEmpty(-1)) return nullptr;
  std::unique_ptr<CGradeRuleEntry> entry = std::move(m_entries.back());
  m_entries.pop_back();
  return entry;
}

void CGradeRuleTable::AddPieceRow(int32_t currentPiece, int32_t newPiece) {
  AppendExtrapolatedRow(m_values0);
  for (auto& entry : m_entries) {
    std::vector<GradeRule>& rules = entry->m_rules[1];
    // Only the rules present at the start are visited. Without the fixed count, equal piece ids
    // would make each copy match again and the loop would not end.
    const size_t count = rules.size();
    for (size_t i = 0; i < count; ++i)
      if (rules[i].pieceId == currentPiece) {
        GradeRule copy = rules[i];
        copy.pieceId = newPiece;
        rules.push_back(copy);
      }
  }
}

void CGradeRuleTable::Clear() {
  m_entries.clear();
  m_values0.Clear();
  m_values1.Clear();
  m_changeCounter = 0;
  m_saveIds.clear();
}

void CGradeRuleTable::SetSavePieces(int32_t count, const int32_t* ids) {
  m_saveIds.clear();
  if (ids && count > 0) m_saveIds.assign(ids, ids + count);
}

int CGradeRuleTable::Write(CFileStream& file, int* unsaved) const {
  int left = 0;
  if (!WriteI32(file, GetCount())) return 1;
  std::vector<GradeRule> saved;
  for (const auto& entry : m_entries) {
    if (!WriteI32(file, entry->m_key) || !WriteI32(file, entry->GetRuleCount(0))) return 1;
    for (const GradeRule& rule : entry->m_rules[0])
      if (!WriteRule(file, rule)) return 1;
    saved.clear();
    for (const GradeRule& rule : entry->m_rules[1]) {
      bool placed = false;
      // There is no early exit: a piece listed twice gets its rules written under both positions.
      for (size_t p = 0; p < m_saveIds.size(); ++p)
        if (m_saveIds[p] == rule.pieceId) {
          saved.push_back(rule);
          // With saved pieces 7 and 3, a rule of piece 3 is stored with id 2. Only the copy is
          // renumbered; the rule in memory keeps its id.
          saved.back().pieceId = static_cast<int32_t>(p + 1);
          placed = true;
        }
      if (!placed) ++left;
    }
    // The count precedes the rules in the stream, which is why the matching ones are gathered
    // first.
    if (!WriteI32(file, static_cast<int32_t>(saved.size()))) return 1;
    for (const GradeRule& rule : saved)
      if (!WriteRule(file, rule)) return 1;
  }
  if (unsaved) *unsaved = left;
  return m_values0.Write(file) || m_values1.Write(file) ? 1 : 0;
}

int CGradeRuleTable::WriteEmpty(CFileStream& file) const {
  const CLabeledTable empty;
  return WriteI32(file, 0) && !empty.Write(file) && !empty.Write(file) ? 0 : 1;
}

int CGradeRuleTable::Read(CFileStream& file) {
  // This also forgets the saved pieces, so they must be set again before the next write, or every
  // kind-1 rule is counted as unsaved.
  Clear();
  return ReadEntries(file, false, 0);
}

int CGradeRuleTable::ReadOld(CFileStream& file, int32_t currentPiece) {
  // Clear would empty the list of main pieces that ReadEntries needs, so it is set aside and put
  // back.
  std::vector<int32_t> mainPieces = std::move(m_saveIds);
  Clear();
  m_saveIds = std::move(mainPieces);
  return ReadEntries(file, true, currentPiece);
}

int CGradeRuleTable::ReadEntries(CFileStream& file, bool old, int32_t currentPiece) {
  const long recordSize = old ? kOldGradeRuleRecordSize : kGradeRuleRecordSize;
  // An old kind-1 rule stands for one rule per main piece.
  const int64_t kind1Copies = old ? static_cast<int64_t>(m_saveIds.size()) : 1;
  int32_t count = 0;
  if (!ReadI32(file, count, "grade point count")) return 1;
  if (!CheckCount(file, count, kMaxGradePoints, kEntryRecordMin, "grade point count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    // The entry joins the table before its fields are read, so a failed read leaves a partly
    // filled table behind.
    AddEntry(0);
    CGradeRuleEntry& entry = *m_entries.back();
    int32_t ruleCount = 0;
    if (!ReadI32(file, entry.m_key, "grade point key") || !ReadRuleCount(file, &ruleCount, recordSize, 1)) return 1;
    for (int32_t r = 0; r < ruleCount; ++r) {
      GradeRule rule;
      if (!ReadRule(file, rule, old)) return 1;
      if (old) rule.pieceId = currentPiece;
      // Clear set the counter to 0, so it ends at the highest stamp of either kind, or at 0 if
      // none is higher.
      m_changeCounter = std::max(m_changeCounter, rule.stamp);
      entry.m_rules[0].push_back(rule);
    }
    if (!ReadRuleCount(file, &ruleCount, recordSize, kind1Copies)) return 1;
    for (int32_t r = 0; r < ruleCount; ++r) {
      GradeRule rule;
      if (!ReadRule(file, rule, old)) return 1;
      m_changeCounter = std::max(m_changeCounter, rule.stamp);
      if (!old) {
        entry.m_rules[1].push_back(rule);
        continue;
      }
      // With three main pieces, one old record becomes three rules that differ only in piece id;
      // with none, the record is read past and dropped.
      for (int32_t piece : m_saveIds) {
        rule.pieceId = piece;
        entry.m_rules[1].push_back(rule);
      }
    }
  }
  return m_values0.Read(file) || m_values1.Read(file) ? 1 : 0;
}
