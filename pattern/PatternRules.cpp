// CPatternData: attached points (points on an element with a position per piece)
// and element rules with their value columns; every change is journalled.
#include <cmath>
#include <cstring>
#include <memory>

#include "base/Memory.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"

// ---- attached points

int16_t CPatternData::AddAttachedPoint(float x, float y, int32_t element) {
  const int32_t id = m_attachedPoints.Add(m_pieceTable.GetCurrentPiece(), element, x, y);
  // Add gives 0 when it makes no point, so 0 is never a usable id and nothing is journalled for
  // it.
  if (id == 0) return 1;
  // The record holds no point while it is in the table; undo takes it in.
  auto record = std::make_unique<CJournalRecordOp12>();
  record->m_pointId = id;
  AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternData::GetAttachedPoint(int32_t pieceId, int32_t id, float* x, float* y, int32_t* element) const {
  return static_cast<int16_t>(m_attachedPoints.GetPosition(pieceId, id, x, y, element));
}

int16_t CPatternData::SetAttachedPointPosition(int32_t pieceId, int32_t id, float x, float y) {
  float oldX = 0, oldY = 0;
  int32_t element = 0;
  const int had = m_attachedPoints.GetPosition(pieceId, id, &oldX, &oldY, &element);
  // A missing point (1) stops before SetPosition is tried, and a refusal by SetPosition stops
  // before the journal, so a record stands only for a change that took place.
  if (had == 1 || m_attachedPoints.SetPosition(pieceId, id, x, y) == 1) return 1;
  // The record type tells undo which case it was: Op15 carries coordinates to return to, while
  // Op14 has none because the point had no position in this piece before.
  if (had == 0) {
    auto record = std::make_unique<CJournalRecordOp15>();
    record->m_pointId = id;
    record->m_pieceId = pieceId;
    record->m_x = oldX;
    record->m_y = oldY;
    AddJournalRecord(std::move(record));
  } else {
    auto record = std::make_unique<CJournalRecordOp14>();
    record->m_pointId = id;
    record->m_pieceId = pieceId;
    AddJournalRecord(std::move(record));
  }
  return 0;
}

void CPatternData::RemoveAttachedPoint(int32_t id) {
  int position = -1;
  std::unique_ptr<CAttachedPoint> point = m_attachedPoints.Remove(id, &position);
  if (!point) return;
  auto record = std::make_unique<CJournalRecordOp13>();
  record->m_pointId = id;
  // Ownership passes to the record here; `point` is empty afterwards and must not be used again.
  record->m_point = std::move(point);
  record->m_position = position;
  AddJournalRecord(std::move(record));
}

int CPatternData::GetElementAttachedPoints(int32_t pieceId, int32_t element, int32_t** ids, float** coords) const {
  // Old results are freed on entry, which lets a caller reuse the same two pointers in a loop,
  // provided they start as null.
  FreeMem(*ids);
  FreeMem(*coords);
  *ids = nullptr;
  *coords = nullptr;
  CIntArray found;
  CPointArray positions;
  const int n = m_attachedPoints.GetElementPoints(pieceId, element, found, positions);
  // With no points both pointers stay null, so a caller must go by the count before reading them.
  if (n <= 0) return 0;
  *ids = static_cast<int32_t*>(AllocMem(static_cast<size_t>(n) * sizeof(int32_t)));
  *coords = static_cast<float*>(AllocMem(static_cast<size_t>(n) * 2 * sizeof(float)));
  if (*ids == nullptr || *coords == nullptr) {
    FreeMem(*ids);
    FreeMem(*coords);
    *ids = nullptr;
    *coords = nullptr;
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    (*ids)[i] = found.GetAt(i);
    (*coords)[2 * i] = positions[i].x;
    (*coords)[2 * i + 1] = positions[i].y;
  }
  return n;
}

// ---- element rules

int16_t CPatternData::SetElementRule(int32_t element, const void* data, int16_t ruleKind, int16_t side,
                                     int16_t value, int32_t value1, int32_t value2) {
  // Overwriting a rule saves its whole former content in Op132. A new rule had none, so Op131
  // further down needs only the key.
  if (const CElementRule* rule = m_elementRules.Find(element)) {
    auto record = std::make_unique<CJournalRecordOp132>();
    record->m_key = element;
    record->m_ruleKind = rule->m_ruleKind;
    record->m_side = rule->m_side;
    record->m_value = rule->m_value;
    record->m_values[0] = rule->m_values[0];
    record->m_values[1] = rule->m_values[1];
    std::memcpy(record->m_data, rule->m_data, sizeof record->m_data);
    // `rule` points at the table's own entry, so every field must be copied into the record before
    // this call replaces them.
    m_elementRules.Set(element, data, ruleKind, side, value, value1, value2);
    AddJournalRecord(std::move(record));
    return 0;
  }
  m_elementRules.Set(element, data, ruleKind, side, value, value1, value2);
  auto record = std::make_unique<CJournalRecordOp131>();
  record->m_key = element;
  AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternData::GetElementRule(int32_t element, void* data, int16_t* ruleKind, int16_t* side, int16_t* value,
                                     int32_t* value1, int32_t* value2) const {
  const CElementRule* rule = m_elementRules.Find(element);
  // On 1 the outputs are left untouched. Only `data` may be null; the other pointers are written
  // without a test.
  if (rule == nullptr) return 1;
  if (data != nullptr) std::memcpy(data, rule->m_data, kElementRuleDataSize);
  *ruleKind = rule->m_ruleKind;
  *side = rule->m_side;
  *value = rule->m_value;
  *value1 = rule->m_values[0];
  *value2 = rule->m_values[1];
  return 0;
}

int16_t CPatternData::RemoveElementRule(int32_t element) {
  int position = -1;
  // Remove hands over the rule and its index, and both go into the record so that the rule can
  // return to the same place.
  std::unique_ptr<CElementRule> rule = m_elementRules.Remove(element, &position);
  if (!rule) return 1;
  auto record = std::make_unique<CJournalRecordOp133>();
  record->m_key = element;
  record->m_rule = std::move(rule);
  record->m_position = position;
  AddJournalRecord(std::move(record));
  return 0;
}

void CPatternData::RemoveAllElementRules() {
  // Going from the last index down keeps the indexes still to visit valid while entries are taken
  // out: three rules go as 2, 1, 0. Each removal writes its own record.
  for (int i = m_elementRules.GetCount() - 1; i >= 0; --i) RemoveElementRule(m_elementRules.GetAt(i)->m_key);
  // The value columns are kept apart from the rules and are saved whole, before Clear empties
  // them. This record is written even when there were no rules.
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalElementRuleValues;
  record->m_values.CopyFrom(m_elementRules.GetValueTable());
  m_elementRules.GetValueTable().Clear();
  AddJournalRecord(std::move(record));
}

int CPatternData::AddElementRuleColumn(int n, const float* values) {
  if (n <= 0 || values == nullptr) return -1;
  bool any = false;
  // A column counts as empty unless some value is more than 0.001 away from zero: 0, 0.0005 and
  // -0.001 are refused with -1, while a single -0.002 is enough to store the column.
  for (int i = 0; i < n && !any; ++i) any = std::fabs(values[i]) > 0.001f;
  if (!any) return -1;
  const int column = AppendValueColumn(m_elementRules.GetValueTable(), m_pieceTable.GetMainPieceCount(), n, values);
  // Column numbers given out start at 1; 0 and below are folded into the -1 that also marks
  // refused input.
  return column > 0 ? column : -1;
}

int32_t CPatternData::GetElementRuleKey(int index) const {
  // An index without a rule gives 0, so callers can't tell it from a rule stored under key 0.
  const CElementRule* rule = m_elementRules.GetAt(index);
  return rule != nullptr ? rule->m_key : 0;
}

void CPatternData::SetNamedRuleValueTable(const CLabeledTable& table) {
  auto record = std::make_unique<CJournalRecordOp52>();
  record->m_table = kJournalNamedRuleValues;
  // The old table is copied before the new one replaces it. m_table distinguishes this Op52 record
  // from the one RemoveAllElementRules writes for the element rules.
  record->m_values.CopyFrom(m_namedRules.GetTable());
  m_namedRules.GetTable().CopyFrom(table);
  AddJournalRecord(std::move(record));
}
