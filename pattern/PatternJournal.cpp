// The journal of CPatternData: pending records, committed steps, undo and redo.
#include <algorithm>

#include "pattern/JournalRecord.h"
#include "pattern/PatternData.h"

void CPatternData::AddJournalRecord(std::unique_ptr<CJournalRecord> record) {
  if (record && m_recording != 0) m_journal.AddPending(std::move(record));
}

void CPatternData::ClearJournal() { m_journal.Clear(); }

int16_t CPatternData::CommitJournalStep(int16_t flag) {
  if (flag == 0) {
    CommitOwnPending();
    m_journal.Commit();
    m_changeHistory.CommitStep();
  }
  // Numbering after the step goes on above every element in the pattern: a map
  // counting from 0 again would hand a later copy the number of an existing
  // element, and adding it would overwrite that element.
  m_renumberMap.Reset(m_maxElementNumber);
  // A copy: an observer may remove itself while it hears the commit.
  const std::vector<CJournalObserver*> observers = m_journalObservers;
  for (CJournalObserver* observer : observers) observer->OnJournalCommit(*this, flag == 0);
  return 0;
}

int16_t CPatternData::RollbackPending(int32_t value, int16_t flag) {
  if (flag != 0) return 0;
  DropOwnPending();
  m_journal.TakeBackPending([this](CJournalRecord& record) { ApplyBackward(record); });
  m_changeHistory.RollbackPending(value);
  return 0;
}

void CPatternData::AddJournalObserver(CJournalObserver* observer) {
  if (observer != nullptr && std::find(m_journalObservers.begin(), m_journalObservers.end(), observer) ==
                                 m_journalObservers.end())
    m_journalObservers.push_back(observer);
}

void CPatternData::RemoveJournalObserver(CJournalObserver* observer) {
  m_journalObservers.erase(std::remove(m_journalObservers.begin(), m_journalObservers.end(), observer),
                           m_journalObservers.end());
}

int16_t CPatternData::Undo() {
  RollbackPending(0, 0);
  int16_t result = 0;
  const auto back = [this, &result](CJournalRecord& record) {
    if (ApplyBackward(record) == 2) result = 2;
  };
  if (!m_journal.Undo(back)) return 0;
  m_changeHistory.Undo();
  return result;
}

int16_t CPatternData::Redo() {
  RollbackPending(0, 0);
  int16_t result = 0;
  const auto forward = [this, &result](CJournalRecord& record) {
    if (ApplyForward(record) == 2) result = 2;
  };
  if (!m_journal.Redo(forward)) return 0;
  m_changeHistory.Redo();
  return result;
}

bool CPatternData::CanUndo() const { return m_changeHistory.CanUndo() && m_journal.CanUndo(); }

bool CPatternData::CanRedo() const { return m_changeHistory.CanRedo() && m_journal.CanRedo(); }
