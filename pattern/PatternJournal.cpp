// The journal of CPatternData: pending records, committed steps, undo and redo.
#include "pattern/JournalRecord.h"
#include "pattern/PatternData.h"

void CPatternData::AddJournalRecord(std::unique_ptr<CJournalRecord> record) {
  if (record && m_recording != 0) m_pending.push_back(std::move(record));
}

void CPatternData::ClearJournal() {
  m_pending.clear();
  m_committed.clear();
  m_stepCount = 0;
  m_currentStep = 0;
  for (int32_t& end : m_stepEnds) end = 0;
}

int16_t CPatternData::CommitJournalStep(int16_t flag) {
  if (flag == 0) {
    // The undone steps give way. Decided by the journal's own count: records
    // left behind would be taken into the new step and undone a second time.
    if (m_currentStep < m_stepCount) m_committed.resize(static_cast<size_t>(m_stepEnds[m_currentStep]));
    if (m_currentStep < kJournalSteps) {
      ++m_currentStep;
    } else {
      // The oldest step gives way.
      const int32_t first = m_stepEnds[1];
      m_committed.erase(m_committed.begin(), m_committed.begin() + first);
      for (int k = 1; k < kJournalSteps; ++k) m_stepEnds[k] = m_stepEnds[k + 1] - first;
    }
    for (auto& record : m_pending) m_committed.push_back(std::move(record));
    m_pending.clear();
    m_stepEnds[m_currentStep] = static_cast<int32_t>(m_committed.size());
    m_stepCount = m_currentStep;
    m_changeHistory.CommitStep();
  }
  // Numbering after the step goes on above every element in the pattern: a map
  // counting from 0 again would hand a later copy the number of an existing
  // element, and adding it would overwrite that element.
  m_renumberMap.Reset(m_maxElementNumber);
  return 0;
}

int16_t CPatternData::RollbackPending(int32_t value, int16_t flag) {
  if (flag != 0) return 0;
  // Last made first taken back, as Undo does: two moves of one point must end
  // at its first position, not at the one between.
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) ApplyBackward(**it);
  m_pending.clear();
  m_changeHistory.RollbackPending(value);
  return 0;
}

int16_t CPatternData::Undo() {
  RollbackPending(0, 0);
  if (m_currentStep <= 0) return 0;
  int16_t result = 0;
  for (int32_t i = m_stepEnds[m_currentStep] - 1; i >= m_stepEnds[m_currentStep - 1]; --i)
    if (ApplyBackward(*m_committed[static_cast<size_t>(i)]) == 2) result = 2;
  --m_currentStep;
  m_changeHistory.Undo();
  return result;
}

int16_t CPatternData::Redo() {
  RollbackPending(0, 0);
  if (m_currentStep >= m_stepCount) return 0;
  ++m_currentStep;
  int16_t result = 0;
  for (int32_t i = m_stepEnds[m_currentStep - 1]; i < m_stepEnds[m_currentStep]; ++i)
    if (ApplyForward(*m_committed[static_cast<size_t>(i)]) == 2) result = 2;
  m_changeHistory.Redo();
  return result;
}

bool CPatternData::CanUndo() const {
  if (!m_changeHistory.CanUndo()) return false;
  return m_currentStep > 0 && m_stepEnds[m_currentStep] > 0;
}

bool CPatternData::CanRedo() const {
  if (!m_changeHistory.CanRedo()) return false;
  return m_currentStep < m_stepCount;
}
