// CPatternData: grade points and their grading rules, the change counter and the
// per-piece value columns; every change is journalled.
#include <algorithm>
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

}  // namespace

int32_t CPatternData::AddGradePoint(int32_t key) {
  const int position = m_gradeRules.AddEntry(key);
  if (position < 1) return -1;
  // The record holds no entry while the grade point is in the table; undo takes it in.
  AddJournalRecord(std::make_unique<CJournalRecordOp121>());
  return position;
}

void CPatternData::GetGradePointCoords(int position, float* x, float* y) const {
  const int32_t key = m_gradeRules.GetKey(position);
  if (key == -1) return;
  const int32_t piece = m_pieceTable.GetCurrentPiece();
  float px = 0, py = 0;
  int32_t element = 0;
  if (m_attachedPoints.GetPosition(piece, key, &px, &py, &element) == 0 ||
      m_pointTable.GetPointCoords(piece, key, &px, &py) == 0) {
    *x = px;
    *y = py;
  }
}

void CPatternData::SetGradeChangeCounter(int32_t value) {
  auto record = std::make_unique<CJournalRecordOp128>();
  record->m_counter = m_gradeRules.GetChangeCounter();
  m_gradeRules.SetChangeCounter(value);
  AddJournalRecord(std::move(record));
}

int16_t CPatternData::SetGradeRules(int position, int16_t kind, const CIntArray& pieces, int16_t code,
                                    const char* text, int16_t append) {
  CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  if (entry == nullptr || !IsGradingKind(kind)) return 1;
  // Journalled, so that undo also gives the stamps of the next setting back.
  SetGradeChangeCounter(m_gradeRules.GetChangeCounter() + 1);
  const int32_t stamp = m_gradeRules.GetChangeCounter();
  GradeRule fresh;
  fresh.code = code;
  if (text != nullptr) std::strncpy(fresh.text, text, kGradeRuleTextSize - 1);
  fresh.stamp = stamp;

  if (append == 1) {
    for (int i = 0; i < pieces.GetSize(); ++i) {
      entry->AddRule(kind, pieces.GetAt(i), code, fresh.text, stamp);
      auto record = std::make_unique<CJournalRecordOp123>();
      record->m_pieceId = pieces.GetAt(i);
      record->m_index = position;
      record->m_kind = kind;
      AddJournalRecord(std::move(record));
    }
    return static_cast<int16_t>(pieces.GetSize());
  }
  std::vector<GradeRule> rules;
  entry->CopyRules(kind, rules);
  std::erase_if(rules, [&](const GradeRule& rule) { return pieces.Find(rule.pieceId) >= 0; });
  for (int i = 0; i < pieces.GetSize(); ++i) {
    fresh.pieceId = pieces.GetAt(i);
    rules.push_back(fresh);
  }
  return ReplaceGradeRules(position, kind, rules.data(), static_cast<int>(rules.size()));
}

int16_t CPatternData::GetGradeRule(int position, int16_t kind, int number, int32_t* pieceId, int16_t* code,
                                   char* text, int32_t* stamp) const {
  *pieceId = 0;
  *code = 0;
  *stamp = -1;
  const CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  if (entry == nullptr) return 1;
  entry->GetRule(kind, number, pieceId, code, text, stamp);
  return 0;
}

int16_t CPatternData::GetGradeRuleAmount(int position, int16_t kind, int number, float* amount,
                                         uint16_t* mode) const {
  *amount = 0;
  *mode = 0;
  const CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  if (entry == nullptr) return 1;
  entry->GetAmount(kind, number, amount, mode);
  return 0;
}

int16_t CPatternData::ReplaceGradeRules(int position, int16_t kind, const GradeRule* rules, int count) {
  CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  if (entry == nullptr || !IsGradingKind(kind) || count < 0 || (count > 0 && rules == nullptr)) return 1;
  auto record = std::make_unique<CJournalRecordOp124>();
  record->m_index = position;
  record->m_kind = kind;
  entry->CopyRules(kind, record->m_rules);
  entry->ReplaceRules(kind, rules, count);
  AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternData::ApplyGradeRuleAmount(int position, int16_t value, float amount, uint16_t mode) {
  CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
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
  AddJournalRecord(std::move(record));
  return 0;
}

int32_t CPatternData::ClearGradeRules(int position, int16_t kind) {
  CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  if (entry == nullptr || !IsGradingKind(kind)) return 1;
  auto record = std::make_unique<CJournalRecordOp126>();
  record->m_index = position;
  record->m_kind = kind;
  entry->TakeRules(kind, record->m_rules);
  AddJournalRecord(std::move(record));
  int32_t removed = 0;
  while (RemoveLastGradePoint() == 0) ++removed;
  return removed;
}

int32_t CPatternData::RemoveAllGradeRules(int16_t kind) {
  if (!IsGradingKind(kind)) return 0;
  auto taken = std::make_unique<CJournalRecordOp127>();
  taken->m_kind = kind;
  taken->m_rules.resize(static_cast<size_t>(m_gradeRules.GetCount()));
  for (int k = 1; k <= m_gradeRules.GetCount(); ++k)
    m_gradeRules.GetAt(k)->TakeRules(kind, taken->m_rules[static_cast<size_t>(k - 1)]);
  AddJournalRecord(std::move(taken));

  auto table = std::make_unique<CJournalRecordOp52>();
  table->m_table = kind == 0 ? kJournalGradeValues0 : kJournalGradeValues1;
  table->m_values.CopyFrom(m_gradeRules.GetValueTable(kind));
  m_gradeRules.GetValueTable(kind).Clear();
  AddJournalRecord(std::move(table));

  int32_t removed = 0;
  while (RemoveLastGradePoint() == 0) ++removed;
  return removed;
}

int CPatternData::AddPieceValueColumn(int n, const float* values) {
  const int16_t kind = g_sysAttr.m_words[kGradingKindWord];
  if (kind == 0)
    return AppendValueColumn(m_gradeRules.GetValueTable(0), m_pieceTable.GetMainPieceCount(), n, values);
  if (kind != 1) return 0;
  // Every piece has a row, size variants included; a piece's value is the one at its
  // size number.
  CLabeledTable& table = m_gradeRules.GetValueTable(1);
  const int column = AppendValueColumn(table, m_pieceTable.GetPieceCount(), 0, nullptr);
  for (int i = 1; column > 0 && i <= m_pieceTable.GetPieceCount(); ++i) {
    const int size = m_pieceTable.GetPieceSizeNumber(m_pieceTable.GetPieceIdAt(i));
    if (size >= 1 && size <= n && values != nullptr) table.SetCell(i, column, values[size - 1]);
  }
  return column;
}

int CPatternData::GetGradeRuleCount(int position, int16_t kind) const {
  const CGradeRuleEntry* entry = m_gradeRules.GetAt(position);
  return entry != nullptr ? entry->GetRuleCount(kind) : -1;
}

int16_t CPatternData::SetGradePointKey(int position, int32_t key) {
  const int32_t old = m_gradeRules.GetKey(position);
  if (old == -1 || old == key || m_gradeRules.SetKey(position, key) != 0) return 1;
  auto record = std::make_unique<CJournalRecordOp129>();
  record->m_index = position;
  record->m_oldKey = old;
  record->m_newKey = key;
  AddJournalRecord(std::move(record));
  return 0;
}
