// CUndoSteps: records closed into steps, undone and redone step by step, pending ones
// taken back, undone steps giving way to a new one and the oldest step going at the
// limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/UndoSteps.h"

namespace {

struct Record {
  explicit Record(char n) : name(n) {}
  char name;
};

// Steps of named records with a log of what undo ("-a") and redo ("+a") walked.
struct Steps {
  explicit Steps(int32_t limit) : steps(limit) {}
  void Add(const char* names) {
    for (const char* c = names; *c != 0; ++c) steps.AddPending(std::make_unique<Record>(*c));
  }
  void Step(const char* names) {
    Add(names);
    steps.Commit();
  }
  bool Undo() {
    return steps.Undo([this](Record& r) { log += std::string("-") + r.name; });
  }
  bool Redo() {
    return steps.Redo([this](Record& r) { log += std::string("+") + r.name; });
  }
  void TakeBack() {
    steps.TakeBackPending([this](Record& r) { log += std::string("~") + r.name; });
  }
  std::string Committed() const {
    std::string names;
    for (INT_PTR i = 0; i < steps.GetCommitted().GetSize(); ++i) names += steps.GetCommitted().GetAt(i)->name;
    return names;
  }
  CUndoSteps<Record> steps;
  std::string log;
};

}  // namespace

// Catches records walked in the wrong order or across a step's bounds.
TEST(UndoSteps, UndoWalksAStepLastFirstAndRedoFirstFirst) {
  Steps s(10);
  s.Step("ab");
  s.Step("cde");
  EXPECT_EQ(s.steps.GetCurrentStep(), 2);
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "-e-d-c");
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "-e-d-c-b-a");
  EXPECT_FALSE(s.steps.CanUndo());
  EXPECT_FALSE(s.Undo()) << "nothing below step 0";
  s.log.clear();
  EXPECT_TRUE(s.Redo());
  EXPECT_TRUE(s.Redo());
  EXPECT_EQ(s.log, "+a+b+c+d+e");
  EXPECT_FALSE(s.steps.CanRedo());
  EXPECT_FALSE(s.Redo());
  EXPECT_EQ(s.Committed(), "abcde");
}

// Pending records are taken back last first and belong to no step; a commit after
// undo drops the undone steps, whose records would otherwise join the new step and
// be undone a second time.
TEST(UndoSteps, PendingRecordsAndUndoneStepsGiveWay) {
  Steps s(10);
  s.Step("ab");
  s.Step("c");
  s.Add("xy");
  s.TakeBack();
  EXPECT_EQ(s.log, "~y~x");
  EXPECT_EQ(s.steps.GetPending().GetSize(), 0);
  EXPECT_EQ(s.steps.GetStepCount(), 2);

  ASSERT_TRUE(s.Undo());
  ASSERT_TRUE(s.steps.CanRedo());
  s.Step("d");
  EXPECT_FALSE(s.steps.CanRedo());
  EXPECT_EQ(s.steps.GetStepCount(), 2);
  EXPECT_EQ(s.Committed(), "abd");
  s.log.clear();
  ASSERT_TRUE(s.Undo());
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "-d-b-a");
}

// At the limit the oldest step goes and the others keep their own records: a shift
// of the step ends by the wrong amount would undo part of a neighbour.
TEST(UndoSteps, TheOldestStepGoesAtTheLimit) {
  Steps s(3);
  for (const char* step : {"ab", "c", "de", "f", "ghi"}) s.Step(step);
  EXPECT_EQ(s.steps.GetCurrentStep(), 3);
  EXPECT_EQ(s.Committed(), "defghi");
  EXPECT_TRUE(s.Undo());
  EXPECT_TRUE(s.Undo());
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "-i-h-g-f-e-d");
  EXPECT_FALSE(s.steps.CanUndo());
  EXPECT_FALSE(s.Undo());
  // Redo brings all three back, and a step after undoing one still fits the limit.
  s.log.clear();
  while (s.Redo()) {
  }
  EXPECT_EQ(s.log, "+d+e+f+g+h+i");
  ASSERT_TRUE(s.Undo());
  s.Step("j");
  EXPECT_EQ(s.Committed(), "defj");
  s.Step("k");
  EXPECT_EQ(s.Committed(), "fjk");
}

// A commit with nothing pending is a step too: it moves the position, but a
// position whose steps hold no record has nothing to undo.
TEST(UndoSteps, AnEmptyStepCountsButHoldsNothingToUndo) {
  Steps s(10);
  s.steps.Commit();
  EXPECT_EQ(s.steps.GetCurrentStep(), 1);
  EXPECT_FALSE(s.steps.CanUndo());
  s.Step("a");
  s.steps.Commit();
  EXPECT_EQ(s.steps.GetCurrentStep(), 3);
  EXPECT_TRUE(s.steps.CanUndo()) << "a step before holds a record";
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "");
  EXPECT_TRUE(s.Undo());
  EXPECT_EQ(s.log, "-a");
  s.steps.Clear();
  EXPECT_EQ(s.steps.GetCurrentStep(), 0);
  EXPECT_EQ(s.steps.GetStepCount(), 0);
  EXPECT_EQ(s.Committed(), "");
}
