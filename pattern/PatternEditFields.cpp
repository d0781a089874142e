// CPatternData: replacing single parts of an instance, adding a piece and taking
// out all data of a piece; every change is journalled with what it replaced.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/PatternData.h"

int16_t CPatternData::SetElementGeomData(int32_t pieceId, int32_t id, const void* data, int16_t type) {
  CElement* element = FindElementById(id);
  if (element == nullptr) return 1;
  auto record = std::make_unique<CJournalRecordOp24>();
  record->m_packedId = id;
  record->m_pieceId = pieceId;
  const int read = element->GetInstanceGeomData(pieceId, &record->m_type, record->m_data.out());
  // A refused block (another type, or one that fails its checks) changes nothing.
  if (read != 0 || element->SetInstanceGeomData(pieceId, type, data) != 0) return 1;
  AddJournalRecord(std::move(record));
  m_changeHistory.NoteChanged(element->GetNumber());
  return 0;
}

int16_t CPatternData::SetElementFlags(int32_t pieceId, int32_t id, uint32_t flags) {
  CElement* element = FindElementById(id);
  if (element == nullptr) return 1;
  auto record = std::make_unique<CJournalRecordOp27>();
  record->m_packedId = id;
  record->m_pieceId = pieceId;
  if (element->GetInstanceFlags(pieceId, &record->m_flags) != 0) return 1;
  element->SetInstanceFlags(pieceId, flags);
  AddJournalRecord(std::move(record));
  m_changeHistory.NoteChanged(element->GetNumber());
  return 0;
}

int16_t CPatternData::SetElementLink(int32_t pieceId, int32_t id, int16_t kind, const void* record) {
  CElement* element = FindElementById(id);
  if (element == nullptr) return 1;
  auto old = std::make_unique<CJournalRecordOp25>();
  old->m_packedId = id;
  old->m_pieceId = pieceId;
  int16_t oldKind = 0;
  const int read = element->GetInstanceLink(pieceId, &oldKind, old->m_link.out());
  // Only a link record can be replaced: without one (no link, or a kind alone)
  // there is nothing to take back to.
  if (read != 0 || oldKind <= 0 || !old->m_link) return 1;
  old->m_linkKind = oldKind;
  if (element->SetInstanceLink(pieceId, kind, record) != 0) return 1;
  AddJournalRecord(std::move(old));
  m_changeHistory.NoteChanged(element->GetNumber());
  return 0;
}

int16_t CPatternData::AddElementLink(int32_t pieceId, int32_t id, int16_t kind, const void* record) {
  CElement* element = FindElementById(id);
  CPieceElement* instance = element != nullptr ? element->FindInstance(pieceId) : nullptr;
  if (instance == nullptr || !IsLinkKind(kind) || record == nullptr) return 1;
  HeapBlock<void> old;
  if (instance->GetLink(old.out()) > 0) return 1;  // a record: SetElementLink replaces it
  const int16_t oldKind = instance->GetLinkKind();
  auto journal = std::make_unique<CJournalRecordOp25>();
  journal->m_packedId = id;
  journal->m_pieceId = pieceId;
  journal->m_linkKind = IsLinkKind(oldKind) ? oldKind : -1;
  if (element->SetInstanceLink(pieceId, kind, record) != 0) return 1;
  AddJournalRecord(std::move(journal));
  m_changeHistory.NoteChanged(element->GetNumber());
  return 0;
}

int16_t CPatternData::SetElementAttributes(int32_t pieceId, int32_t id, const ShapeStyle& style,
                                           const uint8_t* styleData, const char* name) {
  CElement* element = FindElementById(id);
  if (element == nullptr || styleData == nullptr || name == nullptr) return 1;
  auto record = std::make_unique<CJournalRecordOp26>();
  record->m_packedId = id;
  record->m_pieceId = pieceId;
  // The whole style data is kept, whatever the line style: undo then gives back
  // exactly what the instance had.
  if (element->GetInstanceStyle(pieceId, &record->m_style, record->m_styleData, record->m_name) != 0) return 1;
  // The name is a text: nothing beyond its terminator is read.
  char field[CShape::kNameSize] = {};
  std::memcpy(field, name, strnlen(name, CShape::kNameSize - 1));
  // Style data the pattern file could not store is refused here rather than at the
  // next save.
  if (element->SetInstanceStyle(pieceId, style, styleData, field) != 0) return 1;
  AddJournalRecord(std::move(record));
  return 0;
}

namespace {

using RuleLists = std::vector<std::unique_ptr<CJournalRecordOp124>>;

// Before the piece table changes: journals the value tables, the size table and the
// piece table in one record, and keeps each grade point's kind-1 list, so that undo
// leaves no rule of a piece that is gone and loses none of one that is back. False
// when a copy cannot be made: nothing is journalled then.
bool JournalPieceTables(CPatternData& data, RuleLists& lists) {
  if (!data.IsRecording()) return true;
  auto record = std::make_unique<CJournalRecordOp51>();
  CLabeledTable* kept[] = {&record->m_elementRuleValues, &record->m_namedRuleValues, &record->m_specialValues,
                           &record->m_gradeValues0, &record->m_gradeValues1};
  const CLabeledTable* own[] = {&data.GetElementRules().GetValueTable(), &data.GetNamedRules().GetTable(),
                                &data.GetSpecialElements().GetValueTable(), &data.GetGradeRules().GetValueTable(0),
                                &data.GetGradeRules().GetValueTable(1)};
  for (int i = 0; i < 5; ++i)
    if (kept[i]->CopyFrom(*own[i]) != 0) return false;
  if (data.GetSizeTable(record->m_sizeTable) != 0) return false;
  data.GetPieceTable().CopyTo(record->m_pieceTable);
  CGradeRuleTable& rules = data.GetGradeRules();
  for (int index = 1; index <= rules.GetCount(); ++index) {
    auto list = std::make_unique<CJournalRecordOp124>();
    list->m_index = index;
    list->m_kind = 1;
    rules.GetAt(index)->CopyRules(1, list->m_rules);
    lists.push_back(std::move(list));
  }
  data.AddJournalRecord(std::move(record));
  return true;
}

// After the change: journals each kept list that the change altered.
void JournalChangedRuleLists(CPatternData& data, RuleLists& lists) {
  for (std::unique_ptr<CJournalRecordOp124>& list : lists)
    if (data.GetGradeRules().GetAt(list->m_index)->GetRuleCount(1) != static_cast<int>(list->m_rules.size()))
      data.AddJournalRecord(std::move(list));
}

}  // namespace

int32_t CPatternData::AddPiece(const char* name) {
  // The grading rules that the new piece takes over change with the tables.
  RuleLists rules;
  // A copy that cannot be made would take the tables away on undo: no piece then.
  if (!JournalPieceTables(*this, rules)) return 0;
  const int32_t id = m_pieceTable.AddPiece(name);
  if (id == 0) return 0;  // no ids left; the tables stay as they are
  AppendExtrapolatedRow(m_specialElements.GetValueTable());
  AppendExtrapolatedRow(m_elementRules.GetValueTable());
  AppendExtrapolatedRow(m_namedRules.GetTable());
  m_gradeRules.AddPieceRow(m_pieceTable.GetCurrentPiece(), id);
  JournalChangedRuleLists(*this, rules);
  return id;
}

int CPatternData::RemovePiece(int32_t pieceId) {
  if (pieceId == m_pieceTable.GetCurrentPiece() || m_pieceTable.GetPieceIndex(pieceId) == 0) return 1;
  // The piece's grading rules go with it, journalled with the piece table: a save
  // could store them for no piece, and undo gives both back together.
  RuleLists rules;
  if (!JournalPieceTables(*this, rules)) return 1;
  const int result = m_pieceTable.RemovePiece(pieceId);
  if (result != 0) return result;
  for (int index = 1; index <= m_gradeRules.GetCount(); ++index) {
    std::vector<GradeRule> kept;
    m_gradeRules.GetAt(index)->CopyRules(1, kept);
    const auto gone = std::remove_if(kept.begin(), kept.end(),
                                     [pieceId](const GradeRule& rule) { return rule.pieceId == pieceId; });
    if (gone == kept.end()) continue;
    kept.erase(gone, kept.end());
    m_gradeRules.GetAt(index)->SetRules(1, std::move(kept));
  }
  JournalChangedRuleLists(*this, rules);
  return 0;
}

int16_t CPatternData::RemovePieceData(int32_t pieceId) {
  auto record = std::make_unique<CJournalRecordOp151>();
  record->m_pieceId = pieceId;
  ApplyJournalRecord(*this, *record, true);  // takes the data out into the record
  AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternData::ReplaceElementShape(int32_t pieceId, int32_t id, const CShape& shape) {
  const int32_t packed = PackElementId(GetElementIdNumber(id), pieceId, 0);
  if (ModifyElement(pieceId, packed, shape) != 0) return 1;
  // A special element has its chain alone.
  if (GetElementIdNumber(id) > kSpecialElementBase) return 0;
  if (SetElementAttributes(pieceId, packed, ShapeStyleOf(shape), shape.m_styleData.Get(), shape.m_name.c_str()) != 0) return 1;
  const CPieceElement* instance = FindPieceElement(pieceId, packed);
  if (instance != nullptr && instance->GetFlags() != shape.GetFlags()) return SetElementFlags(pieceId, packed, shape.GetFlags());
  return 0;
}
