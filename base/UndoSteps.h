// CUndoSteps: the undo steps of a model, kept as records. A change adds its record to
// the pending ones; a commit closes them as one step after the current position (the
// undone steps give way, and the oldest step goes when the limit is reached); undo and
// redo walk a step's records through the model's own functions. The pattern journal
// and the marker history both keep their steps here, so both behave alike.
// CUndoRecordList: the owning list the records are kept in.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

template <class Record>
class CUndoRecordList {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_records.size()); }
  Record* GetAt(INT_PTR i) const { return m_records[static_cast<size_t>(i)].get(); }
  void Add(std::unique_ptr<Record> record) { m_records.push_back(std::move(record)); }
  // The record at i handed over; its entry stays, empty.
  std::unique_ptr<Record> Take(INT_PTR i) { return std::move(m_records[static_cast<size_t>(i)]); }
  // Moves the other list's records to the end of this one; the other is left empty.
  void Append(CUndoRecordList& other) {
    for (auto& record : other.m_records) m_records.push_back(std::move(record));
    other.m_records.clear();
  }
  // Deletes the records at [from, from + n), clamped to the list.
  void RemoveAt(INT_PTR from, INT_PTR n) {
    const INT_PTR size = GetSize();
    if (from < 0) from = 0;
    if (from >= size || n <= 0) return;
    const INT_PTR end = n > size - from ? size : from + n;
    m_records.erase(m_records.begin() + from, m_records.begin() + end);
  }
  void RemoveAll() { m_records.clear(); }

 private:
  std::vector<std::unique_ptr<Record>> m_records;
};

// `List` is CUndoRecordList<Record> or a class derived from it.
template <class Record, class List = CUndoRecordList<Record>>
class CUndoSteps {
 public:
  // At most `maxSteps` (1 or more) committed steps are kept.
  explicit CUndoSteps(int32_t maxSteps)
      : m_maxSteps(maxSteps < 1 ? 1 : maxSteps), m_ends(static_cast<size_t>(m_maxSteps) + 1, 0) {}
  CUndoSteps(const CUndoSteps&) = delete;
  CUndoSteps& operator=(const CUndoSteps&) = delete;

  void AddPending(std::unique_ptr<Record> record) { m_pending.Add(std::move(record)); }
  List& GetPending() { return m_pending; }
  const List& GetPending() const { return m_pending; }
  const List& GetCommitted() const { return m_committed; }

  int32_t GetMaxSteps() const { return m_maxSteps; }
  int32_t GetStepCount() const { return m_stepCount; }  // steps that can be redone up to
  int32_t GetCurrentStep() const { return m_currentStep; }
  // The committed records of steps 1 to `step` (0 for step 0 and below).
  int32_t StepEnd(int32_t step) const { return step <= 0 ? 0 : m_ends[static_cast<size_t>(step)]; }
  // A step to undo that holds records, in this step or one before it.
  bool CanUndo() const { return m_currentStep > 0 && StepEnd(m_currentStep) > 0; }
  bool CanRedo() const { return m_currentStep < m_stepCount; }

  // The pending records taken back through `back`, last made first (two moves of one
  // object must end where it was before the first), and dropped.
  template <class Back>
  void TakeBackPending(Back&& back) {
    for (INT_PTR i = m_pending.GetSize() - 1; i >= 0; --i)
      if (Record* record = m_pending.GetAt(i)) back(*record);
    m_pending.RemoveAll();
  }

  // The pending records (none is a step too) become the step after the current one.
  void Commit() {
    // The undone steps give way: records left behind would join the new step and be
    // undone a second time.
    if (m_currentStep < m_stepCount)
      m_committed.RemoveAt(StepEnd(m_currentStep), m_committed.GetSize() - StepEnd(m_currentStep));
    if (m_currentStep < m_maxSteps) {
      ++m_currentStep;
    } else {
      // The oldest step goes; the ends of the others move down by its size.
      const int32_t oldest = m_ends[1];
      m_committed.RemoveAt(0, oldest);
      for (size_t k = 1; k < static_cast<size_t>(m_maxSteps); ++k) m_ends[k] = m_ends[k + 1] - oldest;
    }
    m_committed.Append(m_pending);
    m_ends[static_cast<size_t>(m_currentStep)] = static_cast<int32_t>(m_committed.GetSize());
    m_stepCount = m_currentStep;
  }

  // The current step's records taken back through `back`, last first, and the position
  // one step down; false (nothing done) at step 0. Pending records are the caller's.
  template <class Back>
  bool Undo(Back&& back) {
    if (m_currentStep <= 0) return false;
    for (INT_PTR i = StepEnd(m_currentStep) - 1; i >= StepEnd(m_currentStep - 1); --i)
      if (Record* record = m_committed.GetAt(i)) back(*record);
    --m_currentStep;
    return true;
  }

  // The step after the current one made again through `forward`, first record first;
  // false when no undone step is there.
  template <class Forward>
  bool Redo(Forward&& forward) {
    if (m_currentStep >= m_stepCount) return false;
    ++m_currentStep;
    for (INT_PTR i = StepEnd(m_currentStep - 1); i < StepEnd(m_currentStep); ++i)
      if (Record* record = m_committed.GetAt(i)) forward(*record);
    return true;
  }

  // No records and no steps.
  void Clear() {
    m_pending.RemoveAll();
    m_committed.RemoveAll();
    m_stepCount = m_currentStep = 0;
    for (int32_t& end : m_ends) end = 0;
  }

 private:
  int32_t m_maxSteps;
  int32_t m_stepCount = 0;
  int32_t m_currentStep = 0;
  std::vector<int32_t> m_ends;  // [k]: the committed records of steps 1 to k; [0] is 0
  List m_committed;
  List m_pending;
};
