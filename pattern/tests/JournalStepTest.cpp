// CJournalStep: an undo step of the pattern container opened, committed or rolled
// back by a scope.
#include <gtest/gtest.h>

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
