// CJournalStep: one undo step of a pattern container as a scope. The constructor
// opens the step, Commit() closes it as one undo step, and a step left without a
// commit (a failure, an early return) is rolled back when the scope ends, so no
// half-made change stays in the pattern or waits to join the next step.
#pragma once
#include <cstdint>

#include "pattern/PatternData.h"

class CJournalStep {
 public:
  // Opens the step: records still pending are taken back first (they belong to no
  // committed step) and the change history notes what follows under `tag` (0: not
  // noted). Steps do not nest.
  explicit CJournalStep(CPatternData& data, int32_t tag = 0) : m_data(data) { m_data.RollbackPending(tag, 0); }
  ~CJournalStep() {
    if (!m_committed) m_data.RollbackPending(0, 0);
  }
  CJournalStep(const CJournalStep&) = delete;
  CJournalStep& operator=(const CJournalStep&) = delete;

  // Closes the step as one undo step; the scope then takes nothing back.
  int16_t Commit() {
    m_committed = true;
    return m_data.CommitJournalStep(0);
  }

 private:
  CPatternData& m_data;
  bool m_committed = false;
};
