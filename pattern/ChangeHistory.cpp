/*
 * Records which element numbers each step touches and keeps the finished steps in one flat list of
 * change sets. RollbackPending with a tag above 0 opens a step, the Note methods fill its lists,
 * and CommitStep moves them into m_committed and closes the step by setting the tag to 0.
 * m_stepEnds maps steps to change sets: entry k is the number of sets up to and including step k +
 * 1. Undo and Redo only move m_position; the sets stay until a commit cuts off the undone steps.
 */
#include "pattern/ChangeHistory.h"

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CChangeSet, CObject)
IMPLEMENT_DYNAMIC(CChangeHistory, CObject)

namespace {
// The number without its sign; the most negative number has no positive partner
// and is kept as it is.
int32_t Magnitude(int32_t number) { return number < 0 && number != INT32_MIN ? -number : number; }

bool WriteList(CFileStream& file, const CIntArray& list) {
  if (!WriteI32(file, list.GetSize())) return false;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!WriteI32(file, list.GetAt(i))) return false;
  return true;
}

// A count of 0 or below stands for an empty list.
bool ReadList(CFileStream& file, CIntArray& list) {
  list.RemoveAll();
  int32_t count;
  if (!ReadI32(file, count, "change list count")) return false;
  // Tested before CheckCount, so a negative count ends as an empty list and not as a damaged
  // record.
  if (count <= 0) return true;
  if (!CheckCount(file, count, kMaxChangeListCount, 4, "change list count")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t number;
    // A result of 0 from Add is taken as a failed append and fails the whole list.
    if (!ReadI32(file, number, "change list element") || list.Add(number) == 0) return false;
  }
  return true;
}
}  // namespace

void CChangeHistory::EmptyLists() {
  m_noted.Clear();
  m_first.RemoveAll();
  m_added.Clear();
  m_deleted.Clear();
  m_changed.Clear();
}

void CChangeHistory::Clear() {
  m_committed.clear();
  m_pending.clear();
  m_stepTag = 0;
  m_stepCount = 0;
  m_position = 0;
  m_stepEnds.RemoveAll();
  EmptyLists();
}

void CChangeHistory::NoteAdded(int32_t number) {
  if (m_stepTag > 0) m_added.Note(Magnitude(number));
}

void CChangeHistory::NoteDeleted(int32_t number) {
  if (m_stepTag > 0) m_deleted.Note(Magnitude(number));
}

void CChangeHistory::NoteChanged(int32_t number) {
  if (m_stepTag < 1) return;
  m_changed.Note(Magnitude(number));
  m_noted.Note(Magnitude(number));
}

int32_t CChangeHistory::RollbackPending(int32_t tag) {
  m_pending.clear();
  m_stepTag = tag;
  EmptyLists();
  return tag;
}

void CChangeHistory::CommitStep() {
  // A step that noted nothing gets no change set, yet it still counts as a step below.
  if (m_added.list.GetSize() > 0 || m_deleted.list.GetSize() > 0 || m_changed.list.GetSize() > 0) {
    auto set = std::make_unique<CChangeSet>();
    set->stepTag = m_stepTag;
    set->first.Copy(m_first);
    set->changed.Copy(m_changed.list);
    set->added.Copy(m_added.list);
    set->deleted.Copy(m_deleted.list);
    m_pending.push_back(std::move(set));
  }
  m_first.RemoveAll();
  m_added.Clear();
  m_deleted.Clear();
  m_changed.Clear();

  // Must run before m_position advances, since both CanRedo and the cut depend on the old
  // position.
  if (CanRedo()) {  // the undone steps give way to the new one
    // With step ends 2, 5, 9 and position 1, the first 2 change sets stay and the 7 of the undone
    // steps go. At position 0 there is no earlier end to look up, so nothing is kept.
    const int keep = m_position == 0 ? 0 : m_stepEnds.GetAt(m_position - 1);
    m_committed.resize(static_cast<size_t>(keep));
    m_stepEnds.RemoveAt(m_position, -1);
  }
  ++m_position;
  for (auto& set : m_pending) m_committed.push_back(std::move(set));
  m_pending.clear();
  // Taken after the pending sets have moved over, so it includes this step. An empty step repeats
  // the end before it, as in 2, 5, 5, and can still be undone on its own.
  m_stepEnds.Add(GetChangeSetCount());
  m_stepCount = m_position;
  m_noted.Clear();
  m_stepTag = 0;
}

bool CChangeHistory::Undo() {
  // Whatever was noted but not committed is dropped and recording stops, even when there is no
  // step to undo. Redo does the same.
  RollbackPending(0);
  if (!CanUndo()) return false;
  --m_position;
  return true;
}

bool CChangeHistory::Redo() {
  RollbackPending(0);
  if (!CanRedo()) return false;
  ++m_position;
  return true;
}

const CChangeSet* CChangeHistory::GetChangeSet(int index) const {
  if (index < 0 || index >= GetChangeSetCount()) return nullptr;
  return m_committed[static_cast<size_t>(index)].get();
}

int CChangeHistory::WriteEmpty(CFileStream& file) { return WriteI32(file, 0) ? 0 : 1; }

int CChangeHistory::Write(CFileStream& file) const {
  if (m_position <= 0) return WriteEmpty(file);
  if (m_stepEnds.GetSize() < m_position) return 1;
  // Only sets of steps up to the position are stored: with ends 2, 5, 9 and position 2, that is 5
  // sets, and the step that could be redone is left out.
  const int32_t sets = m_stepEnds.GetAt(m_position - 1);
  if (sets < 0 || sets > GetChangeSetCount()) return 1;
  if (!WriteI32(file, m_position)) return 1;
  for (int k = 0; k < m_position; ++k)
    if (!WriteI32(file, m_stepEnds.GetAt(k))) return 1;
  if (!WriteI32(file, sets)) return 1;
  for (int32_t i = 0; i < sets; ++i) {
    const CChangeSet& set = *m_committed[static_cast<size_t>(i)];
    if (!WriteI32(file, set.stepTag) || !WriteList(file, set.first) || !WriteList(file, set.added) ||
        !WriteList(file, set.deleted) || !WriteList(file, set.changed))
      return 1;
  }
  return 0;
}

int CChangeHistory::Read(CFileStream& file) {
  Clear();
  int32_t steps;
  if (!ReadI32(file, steps, "history step count")) return 1;
  if (steps <= 0) return 0;  // an empty history (a negative count is taken as none)
  // Every failure past this point empties the history, so that step ends never remain without
  // their change sets.
  const auto fail = [this] {
    Clear();
    return 1;
  };
  if (!CheckCount(file, steps, kMaxHistorySteps, 4, "history step count")) return fail();
  // Step ends must rise (or stay) from 0: the commit and the writer index the
  // change sets by them.
  int32_t previous = 0;
  for (int32_t k = 0; k < steps; ++k) {
    int32_t end;
    if (!ReadI32(file, end, "history step end")) return fail();
    if (end < previous) {
      ReadDamaged(file, "history step end", __LINE__, end);
      return fail();
    }
    if (m_stepEnds.Add(end) == 0) return fail();
    previous = end;
  }
  int32_t sets;
  if (!ReadI32(file, sets, "change set count")) return fail();
  // The last step end already says how many sets must follow: ends 2, 5, 5 require exactly 5.
  if (sets != previous) {
    ReadDamaged(file, "change set count", __LINE__, sets);
    return fail();
  }
  // Each change set takes at least its tag and four list counts.
  if (!CheckCount(file, sets, INT32_MAX, 20, "change set count")) return fail();
  for (int32_t i = 0; i < sets; ++i) {
    auto set = std::make_unique<CChangeSet>();
    if (!ReadI32(file, set->stepTag, "change set tag") || !ReadList(file, set->first) || !ReadList(file, set->added) ||
        !ReadList(file, set->deleted) || !ReadList(file, set->changed))
      return fail();
    m_committed.push_back(std::move(set));
  }
  // The position starts at the last step, so a history just read can be undone but has nothing to
  // redo.
  m_stepCount = steps;
  m_position = steps;
  return 0;
}
