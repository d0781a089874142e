// CJournalStep: one undo step of a pattern container as a scope, the one way a step is
// opened, closed or rolled back. The constructor opens the step, Commit() closes it as
// one undo step, and a step left without a close (a failure, an early return) is
// rolled back when the scope ends, so no half-made change stays in the pattern or
// waits to join the next step.
#pragma once
#include <cstdint>

#include "pattern/PatternData.h"

class CJournalStep {
 public:
  enum class Open : int8_t {
    // Records still pending are taken back first (they belong to no committed step)
    // and the change history notes what follows under the tag (0: not noted).
    kNew,
    // What is pending stays and the tag is not used: the scope guards a step already
    // open around it, or closes records made before it.
    kJoin,
  };

  explicit CJournalStep(CPatternData& data, int32_t tag = 0) : CJournalStep(&data, Open::kNew, tag) {}
  CJournalStep(CPatternData& data, Open open) : CJournalStep(&data, open, 0) {}
  // A null pattern makes a scope that does nothing.
  CJournalStep(CPatternData* data, Open open, int32_t tag = 0) : m_data(data) {
    if (m_data != nullptr && open == Open::kNew) m_data->RollbackPending(tag, 0);
  }
  ~CJournalStep() {
    if (m_data != nullptr && !m_closed) m_data->RollbackPending(0, 0);
  }
  CJournalStep(const CJournalStep&) = delete;
  CJournalStep& operator=(const CJournalStep&) = delete;

  // Closes the step as one undo step (everything pending, joined records too).
  int16_t Commit() { return Close(0); }
  // Closes the scope without a step: what is pending waits for a later commit, the
  // renumbering restarts as after a commit and the observers hear a commit that
  // closed nothing. For a command that changed nothing, or one replayed step of many.
  int16_t Defer() { return Close(1); }
  // Closes the scope and touches nothing: its records stay pending for the step
  // around it. Safe when the pattern is gone.
  void Keep() { m_closed = true; }

  CPatternData* GetData() const { return m_data; }

 private:
  int16_t Close(int16_t flag) {
    if (m_closed) return 0;
    m_closed = true;
    return m_data != nullptr ? m_data->CommitJournalStep(flag) : 0;
  }

  CPatternData* m_data;
  bool m_closed = false;
};
