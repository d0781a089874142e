// CChangeHistory: for every undo step, the element numbers it added, deleted and
// changed, under the tag of the command that ran it; CChangeSet: one step's lists.
// Steps are numbered from 1; element numbers are kept without sign, each once.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/Containers.h"
#include "platform/core/Object.h"

class CFileStream;

// Limits on a stored history, checked before anything is allocated on reading.
inline constexpr int32_t kMaxHistorySteps = 1 << 20;
inline constexpr int32_t kMaxChangeListCount = 1 << 22;  // numbers in one list

class CChangeSet : public CObject {
  DECLARE_DYNAMIC(CChangeSet)

 public:
  int32_t stepTag = 0;
  CIntArray first;
  CIntArray changed;
  CIntArray added;
  CIntArray deleted;
};

class CChangeHistory : public CObject {
  DECLARE_DYNAMIC(CChangeHistory)

 public:
  CChangeHistory() = default;
  CChangeHistory(const CChangeHistory&) = delete;
  CChangeHistory& operator=(const CChangeHistory&) = delete;

  void Clear();

  // Noted only while the step tag is above 0.
  void NoteAdded(int32_t number);
  void NoteDeleted(int32_t number);
  void NoteChanged(int32_t number);

  // Drops what was noted since the last commit and starts recording under `tag`.
  int32_t RollbackPending(int32_t tag);
  // Ends the step: its change set (when anything was noted) becomes the step after
  // the current position; the steps that could have been redone are dropped.
  void CommitStep();
  bool CanUndo() const { return m_position > 0; }
  bool CanRedo() const { return m_position < m_stepCount; }
  bool Undo();
  bool Redo();

  // The steps up to the current position; 0, or 1 when a write fails.
  int Write(CFileStream& file) const;
  static int WriteEmpty(CFileStream& file);
  // 0, or 1 when the record is damaged or cut short (the history is then empty).
  int Read(CFileStream& file);

  int32_t GetStepTag() const { return m_stepTag; }
  int GetStepCount() const { return m_stepCount; }
  int GetStepPosition() const { return m_position; }
  const CIntArray& GetStepEnds() const { return m_stepEnds; }
  const CIntArray& GetNotedChanges() const { return m_noted.list; }
  int GetChangeSetCount() const { return static_cast<int>(m_committed.size()); }
  const CChangeSet* GetChangeSet(int index) const;  // 0-based; null outside

 private:
  void EmptyLists();

  // A list of numbers each noted once, in the order first noted. The set answers
  // whether a number is in: a cascade notes thousands, and a search of the list for
  // each would cost their square.
  struct NoteList {
    CIntArray list;
    std::unordered_set<int32_t> in;
    void Note(int32_t number) {
      if (in.insert(number).second) list.Add(number);
    }
    // A fresh set, not clear(): that walks every bucket a big step left behind,
    // each time a later step starts.
    void Clear() {
      list.RemoveAll();
      if (!in.empty()) std::unordered_set<int32_t>().swap(in);
    }
  };

  NoteList m_noted;  // changed since the last commit or rollback
  int32_t m_stepTag = 0;
  CIntArray m_first;
  NoteList m_added;
  NoteList m_deleted;
  NoteList m_changed;
  std::vector<std::unique_ptr<CChangeSet>> m_committed;
  std::vector<std::unique_ptr<CChangeSet>> m_pending;
  CIntArray m_stepEnds;  // for step k, the committed change sets up to and including it
  int32_t m_stepCount = 0;
  int32_t m_position = 0;
};
