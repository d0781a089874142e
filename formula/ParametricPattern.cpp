#include "formula/ParametricPattern.h"

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CParametricPattern, CPatternData)

CNamedFormulaList* GetNamedFormulas(CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return &static_cast<CParametricPattern*>(data)->GetNamedFormulaList();
}

CSleeveRelationList* GetSleeveRelations(CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return &static_cast<CParametricPattern*>(data)->GetSleeveRelations();
}

int16_t CParametricPattern::Redo() {
  m_steps.Redo();
  return CPatternData::Redo();
}

int16_t CParametricPattern::Undo() {
  m_steps.Undo();
  return CPatternData::Undo();
}

int16_t CParametricPattern::CommitJournalStep(int16_t flag) {
  if (flag == 0) m_steps.Commit();
  return CPatternData::CommitJournalStep(flag);
}

int16_t CParametricPattern::RollbackPending(int32_t value, int16_t flag) {
  if (flag == 0) m_steps.DiscardPending();
  return CPatternData::RollbackPending(value, flag);
}

bool CParametricPattern::CanRedo() const { return m_steps.CanRedo() && CPatternData::CanRedo(); }
bool CParametricPattern::CanUndo() const { return m_steps.CanUndo() && CPatternData::CanUndo(); }

void CParametricPattern::ClearHistory() {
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
  ClearHistory();
  if (CPatternData::Read(stream)) return 1;
  if (GetHistorySkip() != 0 || BytesRemaining(stream) == 0) return 0;
  if (m_steps.Read(stream) || m_namedFormulas.Read(stream) || m_links.Read(stream) ||
      (BytesRemaining(stream) != 0 && m_sleeveRelations.Read(stream))) {
    m_historyDamaged = true;
    if (stream.LastReadError().Ok()) ReadDamaged(stream, "history", __LINE__);
    m_historyError = stream.LastReadError();
  }
  return 0;
}

int16_t CParametricPattern::Write(CFileStream& stream) {
  if (m_historyDamaged) return 1;
  if (CPatternData::Write(stream) || m_steps.Write(stream) || m_namedFormulas.Write(stream) || m_links.Write(stream) ||
      m_sleeveRelations.Write(stream))
    return 1;
  return 0;
}

int16_t CParametricPattern::WriteVariant(CFileStream& stream, int32_t pieceId) {
  if (CPatternData::WriteVariant(stream, pieceId) || m_steps.WriteWithoutSteps(stream) ||
      m_namedFormulas.WriteEmpty(stream) || m_links.WriteEmpty(stream) || m_sleeveRelations.WriteEmpty(stream))
    return 1;
  return 0;
}
