// Execute steps: the dispatch table, what the tools' step results make of the next
// step, the restriction off the base size, and an "unchanged" next step taken as
// the step's next step instead of running the step for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "control/tests/ControllerFixture.h"

namespace {

// The tools' step routines, answering as told and noting each call.
class CToolsDouble : public CToolStepPort {
 public:
  void ExecuteDrawStep(CDesignController& c, CGeoRef*) override {
    calls.push_back("draw");
    c.GetCurrentScript()->m_nextStep = toolNext;
  }
  void ExecuteTextStep(CDesignController&, CGeoRef*) override { calls.push_back("text"); }
  void ExecutePieceStep(CDesignController&, CGeoRef*) override { calls.push_back("piece"); }
  int16_t ExecuteEditStep(int16_t mode, CDesignController&, int16_t selector, CGeoRef*) override {
    calls.push_back("edit " + std::to_string(mode) + " " + std::to_string(selector));
    return result;
  }
  int16_t DimensionStep1(CDesignController&, CGeoRef*) override { return Note("dim1"); }
  int16_t DimensionStep2(CDesignController&, CGeoRef*) override { return Note("dim2"); }
  int16_t DimensionStep3(CDesignController&, CGeoRef*) override { return Note("dim3"); }
  CGeoRef MeasureBox(CDesignController&, CGeoRef*) override {
    calls.push_back("box");
    return recorded;
  }
  int16_t ModifyCurvePoints(int16_t which, CDesignController&, int16_t sub, CGeoRef*) override {
    return Note("curve10813 " + std::to_string(which) + " " + std::to_string(sub));
  }
  int16_t MergeCurves(CDesignController&, CGeoRef*, int16_t selector) override {
    return Note("curve " + std::to_string(selector));
  }
  int16_t SquareCurveToLine(CDesignController&, CGeoRef*, int16_t selector) override {
    return Note("curveB " + std::to_string(selector));
  }
  int16_t Note(const std::string& what) {
    calls.push_back(what);
    return result;
  }
  std::vector<std::string> calls;
  int16_t result = 0;
  int16_t toolNext = 4;
  CGeoRef recorded;
};

// An X step (action code, sub-action; next step 2, alternative 3) before eight P steps.
std::vector<Step> ExecuteScript(int16_t action, int16_t sub) {
  std::vector<Step> steps = Chain("XPPPPPPPP");
  steps[0].count = action;
  steps[0].prompt = sub;
  steps[0].alternative = 3;
  return steps;
}

class ExecuteStepTest : public ControllerFixture {};

TEST_F(ExecuteStepTest, ToolResultsChooseTheNextStep) {
  struct Row {
    int16_t action, sub, result;
    const char* call;  // the tool call made, "" for none
    int16_t step;      // the step current afterwards (0-based)
  };
  const Row rows[] = {
      {10405, 2, 0, "edit 1 2", 1},     // 0: NEXT
      {10405, 2, 1, "edit 1 2", 2},     // not 0: ALT
      {10406, 2, 0, "edit 1 5", 1},     // sub-action + 3
      {10417, 1, 0, "dim1", 1},
      {10417, 2, 4, "dim2", 2},
      {10813, 7, 0, "curve10813 1 7", 1},
      {10814, 7, 1, "curve10813 2 7", 2},
      {10821, 3, 1, "curve 3", 7},      // accepted: step 7, not the next step
      {10821, 3, 0, "curve 3", 1},
      {10822, 3, 1, "curve 13", 2},
      {10834, 3, 0, "curveB 13", 1},
      {10835, 3, 0, "curve 23", 1},
      {10837, 1, 1, "curve 34", 2},
      {10837, 2, 0, "curve 31", 1},
      {10218, 0, 0, "draw", 4},         // the tool sets the next step
      {12345, 0, 0, "", 1},             // no handler: the next step
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.action) + "/" + std::to_string(row.sub));
    Load({{200, ExecuteScript(row.action, row.sub)}});
    CToolsDouble tools;
    tools.result = row.result;
    Controller().SetToolSteps(&tools);
    driver->Start(200);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, row.step);
    if (row.call[0] == '\0') {
      EXPECT_TRUE(tools.calls.empty());
    } else {
      ASSERT_EQ(tools.calls.size(), 1u);
      EXPECT_EQ(tools.calls[0], row.call);
    }
  }
}

TEST_F(ExecuteStepTest, AnUnchangedNextStepIsTakenAsTheNextStepAndNoted) {
  // Sub-action 9 of the dimension steps leaves the next step as it was: the X step
  // itself, which would run again and again.
  Load({{201, ExecuteScript(10417, 9)}});
  CToolsDouble tools;
  Controller().SetToolSteps(&tools);
  driver->Start(201);
  EXPECT_FALSE(driver->RanAway());
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("unchanged"), std::string::npos);
}

TEST_F(ExecuteStepTest, ARoutineThatPointsTheScriptBackAtTheStepItselfDoesNotLoop) {
  // A family routine that chooses the next step itself but leaves it at the X step,
  // and one that names the X step: either would run the step again at once.
  class CStay : public CStepFamily {
   public:
    explicit CStay(StepAnswer answer) : m_answer(answer) {}
    StepAnswer RunStep(CDesignController&, uint16_t, int16_t, CGeoRef*) override {
      ++runs;
      return m_answer;
    }
    int runs = 0;

   private:
    StepAnswer m_answer;
  };
  for (const StepAnswer answer : {StepAnswer{StepNext::kTool, 0}, StepAnswer{StepNext::kStep, 0}}) {
    SCOPED_TRACE(static_cast<int>(answer.next));
    CStay stay(answer);
    Load({{205, ExecuteScript(11227, 1)}});
    Controller().SetStepFamily(ActionFamily::kRecordBranch, &stay);
    driver->Start(205);
    EXPECT_FALSE(driver->RanAway());
    EXPECT_EQ(stay.runs, 1);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, 1);
  }
  // A step whose own next step is itself ends the command.
  std::vector<Step> selfish = ExecuteScript(11227, 1);
  selfish[0].next = 1;
  Load({{206, selfish}});
  CStay stay(StepAnswer{StepNext::kNext, 0});
  Controller().SetStepFamily(ActionFamily::kRecordBranch, &stay);
  driver->Start(206);
  EXPECT_FALSE(driver->RanAway());
  EXPECT_EQ(Script(), nullptr);
}

TEST_F(ExecuteStepTest, OffTheBaseSizeOnlyPerSizeStepsRun) {
  struct Row {
    int16_t action, sub;
    bool called;
  };
  const Row rows[] = {
      {10405, 1, false},  // passed over: its next step, nothing asked
      {10822, 1, true},   // per size
      {10835, 1, true},
      {10837, 1, false},  // per size, but its first sub-action does nothing off the base
      {10837, 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.action) + "/" + std::to_string(row.sub));
    Load({{202, ExecuteScript(row.action, row.sub)}});
    CToolsDouble tools;
    tools.result = 1;  // would take the alternative step if asked
    Controller().SetToolSteps(&tools);
    Controller().BeginSizeChange(nullptr, 1);
    driver->Start(202);
    Controller().EndSizeChange();
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(!tools.calls.empty(), row.called);
    EXPECT_EQ(Script()->m_currentStep, row.called ? 2 : 1);
  }
}

// A recorded command's click records hand their execute step back to the controller
// when the command completes: a per-size step runs again once for each size, that
// size current, told it is a replayed click, on the command's inputs; where the
// script goes next stays the live run's. A step that does not work per size is not
// run again.
TEST_F(ExecuteStepTest, ARecordedCommandsClickRunsItsStepAgainInEverySize) {
  class CReplayedTools : public CToolsDouble {
   public:
    int16_t MergeCurves(CDesignController& c, CGeoRef* refs, int16_t selector) override {
      runs.push_back({c.IsReplayingClick(), g_drawState.GetCurrentSize(), refs});
      return CToolsDouble::MergeCurves(c, refs, selector);
    }
    int16_t ExecuteEditStep(int16_t mode, CDesignController& c, int16_t selector, CGeoRef* refs) override {
      runs.push_back({c.IsReplayingClick(), g_drawState.GetCurrentSize(), refs});
      return CToolsDouble::ExecuteEditStep(mode, c, selector, refs);
    }
    struct Run {
      bool replayed;
      int32_t size;
      CGeoRef* refs;
    };
    std::vector<Run> runs;
  };
  struct Row {
    int16_t action;
    bool again;
  };
  for (const Row row : {Row{10822, true}, Row{10405, false}}) {
    SCOPED_TRACE(row.action);
    std::vector<Step> steps = Chain("XP");
    steps[0].count = row.action;
    steps[0].prompt = 1;
    FixtureCommand command{210, steps};
    command.historyMode = 1;
    Load({command});
    CIntArray sizes;
    sizes.Add(s);
    sizes.Add(m);
    Controller().SetSizeList(sizes);
    CReplayedTools tools;
    Controller().SetToolSteps(&tools);
    driver->Start(210);
    ASSERT_EQ(tools.runs.size(), 1u);
    EXPECT_FALSE(tools.runs[0].replayed);
    ASSERT_NE(Script(), nullptr);
    driver->Click(3, 4);
    EXPECT_FALSE(driver->RanAway());
    if (!row.again) {
      EXPECT_EQ(tools.runs.size(), 1u);
      continue;
    }
    ASSERT_EQ(tools.runs.size(), 3u);
    for (size_t k = 1; k < 3; ++k) {
      EXPECT_TRUE(tools.runs[k].replayed);
      EXPECT_EQ(tools.runs[k].size, sizes.GetAt(static_cast<int>(k - 1)));
      EXPECT_NE(tools.runs[k].refs, nullptr);
    }
    EXPECT_FALSE(Controller().IsReplayingClick());
  }
}

TEST_F(ExecuteStepTest, WithoutTheToolsTheStepGoesOnAndSaysSo) {
  Load({{203, ExecuteScript(10405, 1)}});
  driver->Start(203);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("not available"), std::string::npos);
}

TEST_F(ExecuteStepTest, ALaterFamilyAnswersThroughItsRoutine) {
  class CBranch : public CStepFamily {
   public:
    StepAnswer RunStep(CDesignController&, uint16_t action, int16_t, CGeoRef*) override {
      seen = action;
      return {StepNext::kStep, 5};
    }
    uint16_t seen = 0;
  } branch;
  Load({{204, ExecuteScript(11206, 1)}});
  Controller().SetStepFamily(ActionFamily::kRecordBranch, &branch);
  driver->Start(204);
  EXPECT_EQ(branch.seen, 11206);
  EXPECT_EQ(Script()->m_currentStep, 5);
}

TEST(ExecuteStepTable, EachCodeHasOneHandlerInOrder) {
  std::set<uint16_t> seen;
  uint16_t last = 0;
  for (const ActionHandler& h : ActionCodeHandlers()) {
    EXPECT_GT(h.code, last) << h.code;  // sorted, so the lookup finds each
    last = h.code;
    EXPECT_TRUE(seen.insert(h.code).second) << h.code;
    EXPECT_LT(static_cast<int>(h.family), static_cast<int>(ActionFamily::kCount));
  }
  // The per-size codes are handled codes.
  for (uint16_t code : {11204, 11205, 11211, 11801, 10822, 10835, 10837}) {
    EXPECT_TRUE(RunsPerSize(code));
    EXPECT_TRUE(seen.count(code) == 1) << code;
  }
  EXPECT_FALSE(RunsPerSize(10405));
}

}  // namespace

namespace {

class DimensionRecordStepTest : public ControllerFixture {
 protected:
  // Script 202: the step letters given, the tenth the match move's position step
  // (command 10417, prompt 3) that goes to step `alternative` on a flip.
  void LoadMatchMove(const char* letters, int16_t alternative) {
    std::vector<Step> steps = Chain(letters);
    steps[9].count = 10417;
    steps[9].prompt = 3;
    steps[9].alternative = alternative;
    Load({{202, steps}});
  }
  // The tool's answer: a point at (2.5, 1) recorded as a quarter along element 3.
  static CGeoRef RecordedQuarter() {
    const FPoint p{2.5f, 1};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, "RAT(E3,1,0.2500)");
  }
};

// The match move's third step keeps the reference the tool answers as input 11
// exactly as answered (a recorded point and its tag), then flips on a typed 3 (3.7
// truncated) and goes on to its next step on any other value.
TEST_F(DimensionRecordStepTest, TheToolsReferenceBecomesInputElevenAsItIs) {
  struct Row {
    const char* typed;
    bool flips;
    int16_t step;  // current afterwards (0-based)
  };
  const Row rows[] = {{"3.7", true, 11}, {"1", false, 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    LoadMatchMove("AAAAAAAAQXPP", 12);
    CToolsDouble tools;
    tools.recorded = RecordedQuarter();
    tools.recorded.flags = 0xFFFF;
    Controller().SetToolSteps(&tools);
    driver->Start(202);
    driver->Type(row.typed);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, row.step);
    // Rebuilt as a line of four floats, the tag and the mirror flag were lost.
    EXPECT_TRUE(Script()->m_pickedFirst[10].IsEqual(tools.recorded)) << Script()->m_pickedFirst[10];
    const bool flipped = std::find(tools.calls.begin(), tools.calls.end(), "dim3") != tools.calls.end();
    EXPECT_EQ(flipped, row.flips);
  }
}

// A script with no step for input 11 cannot keep the match move's position in the
// history: the command ends there, noted, instead of flipping or going on to place a
// part whose position no replay would find.
TEST_F(DimensionRecordStepTest, APositionTheHistoryRefusesEndsTheCommand) {
  LoadMatchMove("AAAAAAAAQX", 9);
  CToolsDouble tools;
  tools.recorded = RecordedQuarter();
  Controller().SetToolSteps(&tools);
  driver->Start(202);
  driver->Type("3");
  EXPECT_EQ(Script(), nullptr);
  EXPECT_EQ(std::count(tools.calls.begin(), tools.calls.end(), "dim3"), 0) << "flipped after the refusal";
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("no step 11"), std::string::npos) << Controller().GetNotes().back();
}

}  // namespace
