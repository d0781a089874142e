/*
 * Keeps the construction history in step with the pattern container through undo, redo, clearing
 * and the file. Changes to the sleeve relations and named formulas leave a journal record holding
 * the previous list, which undo and redo later exchange with the live one. The step list has its
 * own undo levels, moved together with the container's. Reading and writing take the container
 * first and then the history sections in one fixed order. A history that fails to read sets a flag
 * that blocks Write until it is accepted or cleared.
 */
#include "formula/ParametricPattern.h"

#include <memory>
#include <utility>

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CParametricPattern, CPatternData)

CNamedFormulaList* GetNamedFormulas(CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return &static_cast<CParametricPattern*>(data)->GetNamedFormulaList();
}

CParametricPattern* AsParametricPattern(CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return static_cast<CParametricPattern*>(data);
}

const CSleeveRelationList* GetSleeveRelations(const CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return &static_cast<const CParametricPattern*>(data)->GetSleeveRelations();
}

int16_t CParametricPattern::Redo() {
  // The step list moves first and its outcome is not reported; the caller gets the container's
  // result.
  m_steps.Redo();
  return CPatternData::Redo();
}

int16_t CParametricPattern::Undo() {
  m_steps.Undo();
  return CPatternData::Undo();
}

bool CParametricPattern::AddSleeveRelation(const CSleeveRelation& relation) {
  // The change is tried on a copy, so a refusal leaves the live list and the journal as they were.
  // The live list is then still the old one when the record takes it.
  CSleeveRelationList changed = m_sleeveRelations;
  if (!changed.Add(relation)) return false;
  auto record = IsRecording() ? std::make_unique<CSleeveRelationsRecord>() : nullptr;
  if (record) record->m_list = m_sleeveRelations;
  m_sleeveRelations = std::move(changed);
  AddJournalRecord(std::move(record));
  return true;
}

int CParametricPattern::RemoveSleeveRelations(int32_t number) {
  CSleeveRelationList changed = m_sleeveRelations;
  const int removed = changed.RemoveNaming(number);
  if (removed == 0) return 0;
  auto record = IsRecording() ? std::make_unique<CSleeveRelationsRecord>() : nullptr;
  if (record) record->m_list = m_sleeveRelations;
  m_sleeveRelations = std::move(changed);
  AddJournalRecord(std::move(record));
  return removed;
}

int CParametricPattern::AddNamedFormula(const char* name, const char* text) {
  auto record = IsRecording() ? std::make_unique<CNamedFormulasRecord>() : nullptr;
  // The formulas are changed in place, so the old pairs must be copied before Add. When Add
  // refuses, the record is simply destroyed on return and never reaches the journal.
  if (record) record->m_list.CopyPairsFrom(m_namedFormulas);
  const int index = m_namedFormulas.Add(name, text);
  if (index < 0) return -1;
  AddJournalRecord(std::move(record));
  return index;
}

bool CParametricPattern::RemoveNamedFormula(const char* name) {
  auto record = IsRecording() ? std::make_unique<CNamedFormulasRecord>() : nullptr;
  if (record) record->m_list.CopyPairsFrom(m_namedFormulas);
  if (!m_namedFormulas.RemoveByName(name)) return false;
  AddJournalRecord(std::move(record));
  return true;
}

namespace {

// Undo and redo alike: the pattern's list and the record's change places.
bool ExchangeOwnRecord(CJournalRecord& record, CSleeveRelationList& relations, CNamedFormulaList& formulas) {
  if (record.m_code == kSleeveRelationsReplaced) {
    // One record serves both directions. After relation r is added to list A, the pattern holds
    // A+r and the record A; undo swaps them, and redo swaps them back. This works only while undo
    // and redo alternate on a record.
    std::swap(relations, static_cast<CSleeveRelationsRecord&>(record).m_list);
    return true;
  }
  if (record.m_code == kNamedFormulasReplaced) {
    formulas.SwapPairs(static_cast<CNamedFormulasRecord&>(record).m_list);
    return true;
  }
  return false;
}

}  // namespace

int16_t CParametricPattern::ApplyForward(CJournalRecord& record) {
  // A record of the pattern's own kinds is finished here with 0; other codes take the container's
  // result.
  return ExchangeOwnRecord(record, m_sleeveRelations, m_namedFormulas) ? 0 : CPatternData::ApplyForward(record);
}

int16_t CParametricPattern::ApplyBackward(CJournalRecord& record) {
  return ExchangeOwnRecord(record, m_sleeveRelations, m_namedFormulas) ? 0 : CPatternData::ApplyBackward(record);
}

bool HasNothingToCommit(CPatternData& data) {
  if (!data.IsJournalEnabled() || data.GetPendingRecordCount() > 0) return false;
  if (data.GetChangeHistory().GetNotedChanges().GetSize() > 0) return false;
  const CParametricPattern* parametric = AsParametricPattern(&data);
  return parametric == nullptr || parametric->GetStepList().GetPendingCount() == 0;
}

// Both histories must be able to move, since Redo and Undo shift them together.
bool CParametricPattern::CanRedo() const { return m_steps.CanRedo() && CPatternData::CanRedo(); }
bool CParametricPattern::CanUndo() const { return m_steps.CanUndo() && CPatternData::CanUndo(); }

void CParametricPattern::ClearHistory() {
  // The damage flag and error go with the lists, so an emptied pattern can be written again.
  m_steps.Clear();
  m_namedFormulas.Clear();
  m_links.Clear();
  m_sleeveRelations.Clear();
  m_historyDamaged = false;
  m_historyError = CReadError();
}

void CParametricPattern::Clear() {
  ClearHistory();
  CPatternData::Clear();
}

void CParametricPattern::ClearHistoryAndElements() {
  ClearHistory();
  CPatternData::ClearContents();
}

int16_t CParametricPattern::Read(CFileStream& stream) {
  // Cleared before the container is read, so a failure there leaves no history of the previous
  // pattern behind.
  ClearHistory();
  if (CPatternData::Read(stream)) return 1;
  if (GetHistorySkip() != 0 || BytesRemaining(stream) == 0) return 0;
  // The sections have no choice of order: it must match Write. The || stops at the first failure,
  // so later sections stay empty. The bytes left are checked only after the links, where a file
  // without relations ends.
  if (m_steps.Read(stream) || m_namedFormulas.Read(stream) || m_links.Read(stream) ||
      (BytesRemaining(stream) != 0 && m_sleeveRelations.Read(stream))) {
    m_historyDamaged = true;
    // A section can fail while the stream's error is still Ok; the failure is then reported here,
    // before the error is copied.
    if (stream.LastReadError().Ok()) ReadDamaged(stream, "history", __LINE__);
    m_historyError = stream.LastReadError();
  }
  return 0;
}

int16_t CParametricPattern::Write(CFileStream& stream) {
  // Tested before the first byte goes out, so a refused save writes nothing to the stream.
  if (m_historyDamaged) return 1;
  if (CPatternData::Write(stream) || m_steps.Write(stream) || m_namedFormulas.Write(stream) || m_links.Write(stream) ||
      m_sleeveRelations.Write(stream))
    return 1;
  return 0;
}

int16_t CParametricPattern::WriteVariant(CFileStream& stream, int32_t pieceId) {
  // The empty sections are still written, in the order Read expects them.
  if (CPatternData::WriteVariant(stream, pieceId) || m_steps.WriteWithoutSteps(stream) ||
      m_namedFormulas.WriteEmpty(stream) || m_links.WriteEmpty(stream) || m_sleeveRelations.WriteEmpty(stream))
    return 1;
  return 0;
}
