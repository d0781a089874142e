#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern/ChangeHistory.h"
#include "pattern/tests/RecordStream.h"

namespace {
std::vector<int32_t> Values(const CIntArray& a) { return {a.GetData(), a.GetData() + a.GetSize()}; }
using V = std::vector<int32_t>;

// One committed step under `tag` that adds `number`.
void Step(CChangeHistory& h, int32_t tag, int32_t number) {
  h.RollbackPending(tag);
  h.NoteAdded(number);
  h.CommitStep();
}
std::vector<int32_t> Tags(const CChangeHistory& h) {
  std::vector<int32_t> tags;
  for (int i = 0; i < h.GetChangeSetCount(); ++i) tags.push_back(h.GetChangeSet(i)->stepTag);
  return tags;
}
}  // namespace

TEST(ChangeHistory, CommitRecordsWhatTheStepNoted) {
  CChangeHistory h;
  h.NoteAdded(3);  // tag 0: nothing is noted
  h.NoteChanged(4);
  EXPECT_EQ(h.GetNotedChanges().GetSize(), 0);
  h.CommitStep();
  EXPECT_EQ(h.GetChangeSetCount(), 0);
  EXPECT_EQ(Values(h.GetStepEnds()), V{0});
  EXPECT_EQ(h.GetStepPosition(), 1);

  h.Clear();
  EXPECT_EQ(h.RollbackPending(5), 5);
  h.NoteAdded(7);
  h.NoteAdded(7);
  h.NoteChanged(-9);
  EXPECT_EQ(Values(h.GetNotedChanges()), V{9});
  h.CommitStep();
  ASSERT_EQ(h.GetChangeSetCount(), 1);
  const CChangeSet& set = *h.GetChangeSet(0);
  EXPECT_EQ(set.stepTag, 5);
  EXPECT_EQ(Values(set.added), V{7});
  EXPECT_EQ(Values(set.changed), V{9});
  EXPECT_EQ(set.first.GetSize(), 0);
  EXPECT_EQ(set.deleted.GetSize(), 0);
  EXPECT_EQ(Values(h.GetStepEnds()), V{1});
  EXPECT_EQ(h.GetStepPosition(), 1);
  EXPECT_EQ(h.GetStepCount(), 1);
  EXPECT_EQ(h.GetStepTag(), 0);  // the next step must be started again
  EXPECT_EQ(h.GetNotedChanges().GetSize(), 0);

  // A rollback drops what was noted; the committed step stays.
  h.RollbackPending(6);
  h.NoteDeleted(-11);
  h.NoteChanged(12);
  h.RollbackPending(6);
  h.CommitStep();
  EXPECT_EQ(h.GetChangeSetCount(), 1);
  EXPECT_EQ(Values(h.GetStepEnds()), (V{1, 1}));
}

// Each list keeps every number once, signs folded, in the order first noted; a
// number noted in one step is noted again in the next, after a commit or a rollback.
TEST(ChangeHistory, EachStepNotesANumberOnceInItsOwnLists) {
  CChangeHistory h;
  h.RollbackPending(1);
  for (int32_t n : {5, -3, 5, 3, 8, -5, 1, 8}) {
    h.NoteDeleted(n);
    h.NoteAdded(-n);
    h.NoteChanged(n);
  }
  EXPECT_EQ(Values(h.GetNotedChanges()), (V{5, 3, 8, 1}));
  h.CommitStep();
  h.RollbackPending(2);
  h.NoteDeleted(3);
  h.NoteChanged(4);
  h.RollbackPending(2);  // dropped: 3 and 4 are new again below
  h.NoteDeleted(8);
  h.NoteDeleted(3);
  h.NoteAdded(3);
  h.NoteChanged(4);
  h.NoteChanged(3);
  h.CommitStep();
  ASSERT_EQ(h.GetChangeSetCount(), 2);
  for (const V& list : {Values(h.GetChangeSet(0)->deleted), Values(h.GetChangeSet(0)->added),
                        Values(h.GetChangeSet(0)->changed)})
    EXPECT_EQ(list, (V{5, 3, 8, 1}));
  EXPECT_EQ(Values(h.GetChangeSet(1)->deleted), (V{8, 3}));
  EXPECT_EQ(Values(h.GetChangeSet(1)->added), V{3});
  EXPECT_EQ(Values(h.GetChangeSet(1)->changed), (V{4, 3}));
}

TEST(ChangeHistory, UndoRedoAndANewStepAfterUndo) {
  CChangeHistory h;
  EXPECT_FALSE(h.Undo());
  EXPECT_FALSE(h.Redo());
  Step(h, 1, 10);
  Step(h, 2, 20);
  Step(h, 3, 30);
  EXPECT_EQ(Values(h.GetStepEnds()), (V{1, 2, 3}));

  h.RollbackPending(9);
  h.NoteAdded(99);
  EXPECT_TRUE(h.Undo());  // what was noted goes with the undo
  EXPECT_EQ(h.GetStepTag(), 0);
  EXPECT_TRUE(h.Undo());
  EXPECT_EQ(h.GetStepPosition(), 1);
  EXPECT_TRUE(h.CanRedo());
  EXPECT_TRUE(h.Redo());
  EXPECT_TRUE(h.Undo());

  Step(h, 4, 40);  // the undone steps 2 and 3 give way
  EXPECT_EQ(h.GetStepCount(), 2);
  EXPECT_EQ(h.GetStepPosition(), 2);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(Tags(h), (V{1, 4}));
  EXPECT_EQ(Values(h.GetStepEnds()), (V{1, 2}));

  // Back to position 0: a new step replaces them all.
  EXPECT_TRUE(h.Undo());
  EXPECT_TRUE(h.Undo());
  EXPECT_FALSE(h.CanUndo());
  Step(h, 5, 50);
  EXPECT_EQ(Tags(h), (V{5}));
  EXPECT_EQ(Values(h.GetStepEnds()), (V{1}));
  EXPECT_EQ(h.GetStepCount(), 1);
}

TEST(ChangeHistory, RecordHoldsTheStepsUpToThePosition) {
  CChangeHistory h;
  h.RollbackPending(5);
  h.NoteAdded(7);
  h.NoteDeleted(8);
  h.NoteChanged(9);
  h.CommitStep();
  h.CommitStep();  // a step without a change set
  Step(h, 6, 60);
  ASSERT_TRUE(h.Undo());  // position 2 of 3

  TempFolder dir;
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return h.Write(f); });
  const std::string expected = I32(2) + I32(1) + I32(1) + I32(1) +  // P, ends, S
                               I32(5) + I32(0) + I32(1) + I32(7) + I32(1) +
                               I32(8) +          // tag, first, added, deleted
                               I32(1) + I32(9);  // changed
  EXPECT_EQ(bytes, expected);

  CChangeHistory back;
  Step(back, 1, 1);  // reading starts from an empty history
  long left = -1;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(back.GetStepCount(), 2);
  EXPECT_EQ(back.GetStepPosition(), 2);
  ASSERT_EQ(back.GetChangeSetCount(), 1);
  EXPECT_EQ(Values(back.GetChangeSet(0)->deleted), V{8});
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), bytes);

  // A read history goes on as one that was recorded.
  ASSERT_TRUE(back.Undo());
  Step(back, 7, 70);
  EXPECT_EQ(Tags(back), (V{5, 7}));
  EXPECT_EQ(Values(back.GetStepEnds()), (V{1, 2}));

  CChangeHistory empty;
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return empty.Write(f); }), I32(0));
  EXPECT_EQ(WriteRecord(dir, [](CFileStream& f) { return CChangeHistory::WriteEmpty(f); }), I32(0));
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(h.Write(closed), 1);
  EXPECT_EQ(CChangeHistory::WriteEmpty(closed), 1);
}

TEST(ChangeHistory, DamagedRecordsAreRefused) {
  CChangeHistory h;
  h.RollbackPending(3);
  h.NoteAdded(1);
  h.NoteChanged(2);
  h.CommitStep();
  Step(h, 4, 5);
  TempFolder dir;
  const std::string good = WriteRecord(dir, [&](CFileStream& f) { return h.Write(f); });
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    CChangeHistory back;
    EXPECT_EQ(ReadRecord(dir, good.substr(0, cut), [&](CFileStream& f) { return back.Read(f); }), 1);
    EXPECT_EQ(back.GetStepPosition(), 0);
    EXPECT_EQ(back.GetChangeSetCount(), 0);
  }

  const std::string set = I32(1) + I32(0) + I32(1) + I32(4) + I32(0) + I32(0);  // tag 1, added (4)
  static const struct {
    const char* name;
    std::string bytes;
    int result;
  } rows[] = {
      {"set count differs from the last step end", I32(1) + I32(1) + I32(2) + set + set, 1},
      {"step ends fall", I32(2) + I32(1) + I32(0) + I32(0), 1},
      {"negative step end", I32(1) + I32(-1) + I32(-1), 1},
      {"more steps than the file holds", I32(1000) + I32(0), 1},
      {"steps beyond the limit", I32(kMaxHistorySteps + 1) + std::string(4 * (kMaxHistorySteps + 1), '\0'),
       1},
      {"more sets than the file holds", I32(1) + I32(500) + I32(500) + set, 1},
      {"list longer than the file", I32(1) + I32(1) + I32(1) + I32(1) + I32(0x10000000) + I32(4), 1},
      {"negative list count is an empty list",
       I32(1) + I32(1) + I32(1) + I32(1) + I32(-5) + I32(0) + I32(0) + I32(0), 0},
      {"negative step count is an empty history", I32(-3), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CChangeHistory back;
    EXPECT_EQ(ReadRecord(dir, row.bytes, [&](CFileStream& f) { return back.Read(f); }), row.result);
    // Whatever the answer, the history is consistent: it can take a step and write it.
    EXPECT_EQ(back.GetStepPosition(), back.GetStepEnds().GetSize());
    EXPECT_GE(back.GetStepPosition(), 0);
    Step(back, 9, 9);
    EXPECT_NE(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), "<failed>");
  }
}
