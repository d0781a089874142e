// CJournalStep: an undo step of the pattern container opened, committed or rolled
// back by a scope.
#include <gtest/gtest.h>

#include <string>

#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"

namespace {

// A pattern with point 1 of piece 1 at the origin.
struct Pattern {
  CPatternData data;
  Pattern() {
    data.GetPointTable().AddPoint(1, 1, 1, 0, 0);
    data.GetPointTable().RaiseHighestNumber(1, 1);
  }
  void Move(float x) { data.GetPoints().MovePoint(1, 1, x, 0); }
  float X() const {
    float x = -1, y = -1;
    data.GetPoints().GetPointCoords(1, 1, &x, &y);
    return x;
  }
};

// One command in a step: moves the point to 5, then to 6 unless it fails in
// between (an early return); 1 on failure.
int Command(Pattern& p, bool fail) {
  CJournalStep step(p.data);
  p.Move(5);
  if (fail) return 1;
  p.Move(6);
  return step.Commit();
}

}  // namespace

// Catches a step left open or committed on failure: a failed command leaves the
// point where it was, nothing to undo, and no record that a later step would take
// in and undo with its own.
TEST(JournalStep, CommitsWhenToldAndRollsBackOtherwise) {
  struct Row {
    const char* name;
    bool fail;
    float x;  // after the command
    int32_t steps;
  };
  static const Row rows[] = {{"committed", false, 6, 1}, {"failed", true, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pattern p;
    EXPECT_EQ(Command(p, row.fail), row.fail ? 1 : 0);
    EXPECT_EQ(p.X(), row.x);
    EXPECT_EQ(p.data.GetStepCount(), row.steps);
    EXPECT_EQ(p.data.CanUndo(), !row.fail);

    {
      CJournalStep next(p.data);
      p.Move(9);
      next.Commit();
    }
    ASSERT_TRUE(p.data.CanUndo());
    p.data.Undo();
    EXPECT_EQ(p.X(), row.x) << "undo of the next step takes back its own move only";
    p.data.Undo();
    EXPECT_EQ(p.X(), 0.0f) << "both moves of the committed command are one step";
  }
}

// Opening a step takes back what was left pending outside any step and starts
// noting changes under the step's tag; a commit ends the tag.
TEST(JournalStep, OpeningDropsLeftoversAndSetsTheTag) {
  Pattern p;
  p.Move(3);  // pending, in no step
  {
    CJournalStep step(p.data, 7);
    EXPECT_EQ(p.X(), 0.0f);
    EXPECT_EQ(p.data.GetChangeHistory().GetStepTag(), 7);
    p.Move(4);
    step.Commit();
  }
  EXPECT_EQ(p.X(), 4.0f);
  EXPECT_EQ(p.data.GetChangeHistory().GetStepTag(), 0);
  p.data.Undo();
  EXPECT_EQ(p.X(), 0.0f);
  EXPECT_FALSE(p.data.CanUndo());
}

namespace {

// What the observers of a pattern heard: 'S' a commit that closed a step, 'D' one
// that closed none.
struct Heard : CJournalObserver {
  void OnJournalCommit(CPatternData&, bool stepClosed) override { calls += stepClosed ? 'S' : 'D'; }
  std::string calls;
};

enum class End { kCommit, kDefer, kKeep, kNothing };

}  // namespace

// Each way a scope ends: what stays of its move, whether a step is there to undo, and
// what the observers hear (a rolled-back or kept scope is no commit at all).
TEST(JournalStep, EachEndingCommitsDefersKeepsOrRollsBack) {
  struct Row {
    const char* name;
    End end;
    float x;           // after the scope
    int pending;       // records left pending
    bool canUndo;
    const char* heard;
  };
  static const Row rows[] = {
      {"committed", End::kCommit, 5, 0, true, "S"},
      {"deferred: pending for a later commit", End::kDefer, 5, 1, false, "D"},
      {"kept for the step around it", End::kKeep, 5, 1, false, ""},
      {"left open: rolled back", End::kNothing, 0, 0, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pattern p;
    Heard heard;
    p.data.AddJournalObserver(&heard);
    {
      CJournalStep step(p.data);
      p.Move(5);
      if (row.end == End::kCommit) step.Commit();
      if (row.end == End::kDefer) step.Defer();
      if (row.end == End::kKeep) step.Keep();
    }
    EXPECT_EQ(p.X(), row.x);
    EXPECT_EQ(p.data.GetPendingRecordCount(), row.pending);
    EXPECT_EQ(p.data.CanUndo(), row.canUndo);
    EXPECT_EQ(heard.calls, row.heard);
    p.data.RemoveJournalObserver(&heard);
  }
}

// A joining scope takes back nothing when it opens: it closes what was made before
// it, and rolled back it takes that too. A null pattern makes a scope that does
// nothing.
TEST(JournalStep, AJoiningScopeKeepsWhatIsPending) {
  {
    Pattern p;
    p.Move(3);
    CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
    EXPECT_EQ(p.X(), 3.0f);
    ASSERT_TRUE(p.data.CanUndo());
    p.data.Undo();
    EXPECT_EQ(p.X(), 0.0f);
  }
  {
    Pattern p;
    p.Move(3);
    {
      CJournalStep guard(&p.data, CJournalStep::Open::kJoin);
      p.Move(4);
    }
    EXPECT_EQ(p.X(), 0.0f);
    EXPECT_EQ(p.data.GetPendingRecordCount(), 0);
  }
  CJournalStep none(nullptr, CJournalStep::Open::kNew, 7);
  EXPECT_EQ(none.Commit(), 0);
}
