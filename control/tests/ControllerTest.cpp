// The input controller driven headless: the replies it posts for beginning,
// picking, completing, restarting and ending commands, Shift and Ctrl jumps, the
// refusals, and nesting.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/StatusText.h"
#include "base/TextTable.h"
#include "control/tests/ControllerFixture.h"
#include "formula/ElementGeometry.h"
#include "testkit/InstanceSamples.h"

namespace {

using Messages = std::vector<int32_t>;

// A group routine that notes its calls and the first reference it was given.
class CNotingGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController&, int16_t first, int16_t second, CGeoRef* refs) override {
    ++calls;
    lastFirst = first;
    lastSecond = second;
    firstRef = refs[0];
    return result;
  }
  int calls = 0;
  int16_t lastFirst = 0, lastSecond = 0;
  CGeoRef firstRef;
  int16_t result = 2;
};

class ControllerTest : public ControllerFixture {};

TEST_F(ControllerTest, BeginWaitsThenAPickCompletesTheScriptAndEndsIt) {
  Load({{100, Chain("P"), 3, 0, 0, 0, 4, 9}});
  CNotingGroup group;
  Controller().SetCommandGroup(3, &group);
  EXPECT_EQ(driver->Start(100), 0);
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputWait}));
  ASSERT_NE(Script(), nullptr);
  driver->ClearReplies();
  driver->Click(10, 10);
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputComplete, kInputAdvance, kInputEnd}));
  // The group got the point picked into slot 0, and the command is over.
  EXPECT_EQ(group.calls, 1);
  EXPECT_EQ(group.lastFirst, 4);
  EXPECT_EQ(group.lastSecond, 9);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(group.firstRef), 1);
  EXPECT_EQ(Script(), nullptr);
  ExpectPoolBalanced();
}

TEST_F(ControllerTest, EveryHistoryModeCompletesAndLeavesTheSizeChangeClosed) {
  for (int16_t mode : {int16_t{0}, int16_t{1}, int16_t{-9}, int16_t{2}}) {
    SCOPED_TRACE(mode);
    Load({{100, Chain("P"), 3, mode}});
    CNotingGroup group;
    Controller().SetCommandGroup(3, &group);
    driver->Start(100);
    driver->ClearReplies();
    driver->Click(10, 10);
    EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputComplete, kInputAdvance, kInputEnd}));
    EXPECT_EQ(group.calls, 1);
    EXPECT_FALSE(Controller().IsWorkingOffBase());
    EXPECT_EQ(Script(), nullptr);
    ExpectPoolBalanced();
  }
}

TEST_F(ControllerTest, StepsThatRunAtOnceNameTheirMessagesInTurn) {
  struct Row {
    const char* letters;
    bool clickFirst;  // the first step is a P step clicked after the begin
    Messages expected;
    int16_t waitsAt;
  };
  const Row rows[] = {
      {"VAP", false, {kInputAdvance, kInputFeedback, kInputAdvance, kInputAuto, kInputAdvance}, 2},
      {"PUP", true, {kInputAdvance, kInputTakeElement, kInputAdvance}, 2},
      {"ZP", false, {kInputAdvance, kInputWait}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.letters);
    Load({{240, Chain(row.letters)}});
    driver->Start(240);
    if (row.clickFirst) {
      driver->ClearReplies();
      driver->Click(3, 3);
    }
    EXPECT_EQ(driver->Messages(), row.expected);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, row.waitsAt);
    driver->RightClick(1, 1);
  }
}

TEST_F(ControllerTest, AScriptWithoutStepsCompletesAtOnce) {
  Load({{101, {}}});
  EXPECT_EQ(driver->Start(101), 3);
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputComplete, kInputAdvance, kInputEnd}));
  EXPECT_EQ(Script(), nullptr);
  ExpectPoolBalanced();
}

TEST_F(ControllerTest, ARestartStepRepeatsTheScriptWithItsReferencesCleared) {
  Load({{102, Chain("PP"), 0, 0, /*restart=*/2}});
  driver->Start(102);
  driver->Click(1, 1);
  ASSERT_EQ(Script()->m_currentStep, 1);
  driver->ClearReplies();
  driver->Click(2, 2);
  // Completed, then back at step 2 waiting: no end.
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputComplete, kInputAdvance}));
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  EXPECT_FALSE(Script()->m_pickedFirst[0].IsEmpty());  // kept: before the restart step
  EXPECT_TRUE(Script()->m_pickedFirst[1].IsEmpty());   // cleared: from the restart step on
  driver->ClearReplies();
  driver->Click(3, 3);
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputComplete, kInputAdvance}));
}

TEST_F(ControllerTest, ARightClickBeforeAnyInputTakesTheAlternativeOrEnds) {
  std::vector<Step> withAlt = Chain("PPP");
  withAlt[0].count = 2;
  withAlt[0].alternative = 3;
  std::vector<Step> withoutAlt = Chain("PP");
  withoutAlt[0].count = 2;
  Load({{103, withoutAlt}, {104, withAlt}});

  driver->Start(103);
  driver->ClearReplies();
  driver->RightClick(5, 5);
  EXPECT_EQ(driver->Messages(), (Messages{kInputAdvance, kInputEnd}));
  EXPECT_EQ(Script(), nullptr);
  ExpectPoolBalanced();

  driver->Start(104);
  driver->RightClick(5, 5);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 2);
  // With an input taken, a right click goes on to the next step instead.
  driver->Start(104);
  driver->Click(1, 1);
  ASSERT_EQ(Script()->m_stepInputs, 1);
  driver->RightClick(5, 5);
  EXPECT_EQ(Script()->m_currentStep, 1);
}

TEST_F(ControllerTest, ShiftAndCtrlJumpByTheKeyJumpCode) {
  struct Row {
    const char* name;
    int16_t flags;
    int32_t key;
    int16_t expectedStep;
    uint16_t expectedBit;
  };
  const Row rows[] = {
      {"Shift jumps to the units' step", 3, kKeyShift, 4, 2},
      {"Ctrl jumps to the hundreds' step", 3, kKeyControl, 2, 1},
      {"Shift not allowed: nothing", 1, kKeyShift, 0, 0},
      {"Ctrl not allowed: nothing", 2, kKeyControl, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Step> steps = Chain("PPPPP");
    steps[0].flags = row.flags;
    steps[0].keyJumps = 305;
    Load({{105, steps}});
    driver->Start(105);
    driver->ClearReplies();
    driver->Press(row.key);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, row.expectedStep);
    EXPECT_TRUE(driver->Messages().empty());
    if (row.expectedBit != 0) {
      EXPECT_EQ(Script()->m_pickedFirst[0].flags & row.expectedBit, row.expectedBit);
    }
    // The step jumped to takes its click and the script goes on from there.
    driver->Click(1, 1);
    EXPECT_EQ(Script() != nullptr ? Script()->m_currentStep : -1, row.expectedStep + 1 < 5 ? row.expectedStep + 1 : -1);
  }
}

TEST_F(ControllerTest, ShiftWithAFollowUpEndsAndBeginsTheFollowUp) {
  std::vector<Step> steps = Chain("PP");
  steps[0].flags = 2;
  steps[0].keyJumps = 10000;
  Load({{106, steps, 0, 0, 0, /*followUp=*/107}, {107, Chain("P")}});
  driver->Start(106);
  driver->ClearReplies();
  driver->Press(kKeyShift);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->GetCommandId(), 107);
  EXPECT_EQ(driver->Messages(), (Messages{kInputBegin, kInputAdvance, kInputWait}));
}

TEST_F(ControllerTest, UnknownCommandAnswersOneAndPostsNothing) {
  Load({{100, Chain("P")}});
  EXPECT_EQ(driver->Start(4321), 1);
  EXPECT_TRUE(driver->Messages().empty());
  EXPECT_EQ(Script(), nullptr);
  ExpectPoolBalanced();
}

TEST_F(ControllerTest, ABaseSizeCommandOffTheBaseSizeShowsText970) {
  Load({{110, Chain("P"), 0, /*historyMode=*/1}});
  // M is current but not shown, so S stays the base size.
  data.GetPieceTable().SetPieceShown(m, 0);
  data.GetPieceTable().SetCurrentPiece(m);
  char expected[256] = {};
  g_textTable.Query(1, 970, expected);
  g_sysAttr.m_words[6] = 0;
  EXPECT_EQ(driver->Start(110), 1);
  EXPECT_TRUE(driver->Messages().empty());
  ASSERT_EQ(driver->MessageBoxes().size(), 1u);
  EXPECT_EQ(driver->MessageBoxes()[0], expected);
  EXPECT_EQ(Script(), nullptr);
  // Word 6 lifts the restriction.
  g_sysAttr.m_words[6] = 1;
  EXPECT_EQ(driver->Start(110), 0);
  EXPECT_NE(Script(), nullptr);
  EXPECT_EQ(driver->MessageBoxes().size(), 1u);
}

TEST_F(ControllerTest, NestedCommandsNestOrReplaceByHistoryMode) {
  Load({{120, Chain("PP")},
        {121, Chain("PP"), 0, /*historyMode=*/0},
        {122, Chain("PP"), 0, /*historyMode=*/1},
        {123, Chain("PP"), 0, /*historyMode=*/5}});
  driver->Start(120);
  driver->Start(121);
  EXPECT_EQ(Controller().GetNestedCount(), 1);
  driver->Start(121);
  EXPECT_EQ(Controller().GetNestedCount(), 2);  // 0 nests deeper
  driver->Start(122);
  EXPECT_EQ(Controller().GetNestedCount(), 2);  // 1 takes the top one's place
  EXPECT_EQ(Script()->GetCommandId(), 122);
  driver->Start(123);  // any other mode ends every running level first
  EXPECT_EQ(Controller().GetNestedCount(), 0);
  EXPECT_EQ(Script()->GetCommandId(), 123);
  EXPECT_EQ(Controller().GetRootScript()->GetCommandId(), 123);
  driver->RightClick(1, 1);
  EXPECT_EQ(Script(), nullptr);
  ExpectPoolBalanced();
}

TEST_F(ControllerTest, AnEndedNestedCommandHandsItsResultToTheStepBelow) {
  Load({{130, Chain("PP")}, {131, Chain("P")}});
  driver->Start(130);
  driver->Start(131);
  ASSERT_EQ(Controller().GetNestedCount(), 1);
  // The nested command's result, as a group routine would leave it for its parent.
  driver->Click(4, 4);
  ASSERT_EQ(Controller().GetNestedCount(), 0);
  // Without a result the step below waits as it was.
  EXPECT_EQ(Script()->m_currentStep, 0);
  EXPECT_EQ(Script()->m_stepInputs, 0);

  driver->Start(131);
  const float x = 7, y = 8;
  Controller().GetParentScript()->m_nestedResult = g_geometry.MakePoint(&x, &y);
  driver->ClearReplies();
  driver->RightClick(1, 1);  // ends the nested command
  ASSERT_EQ(Controller().GetNestedCount(), 0);
  // The result completed step 1 below, which moved on.
  EXPECT_EQ(Script()->m_currentStep, 1);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]), 1);
}

TEST_F(ControllerTest, ANestedResultPickedFreelyPlacesTheStepBelowAtItsPoint) {
  Load({{130, Chain("PP")}, {132, Chain("PP")}});
  driver->Start(130);
  driver->Start(132);
  driver->Click(7, 8);  // a free point, as the nested command's first step picks it
  ASSERT_EQ(Controller().GetNestedCount(), 1);
  Controller().GetParentScript()->m_nestedResult = Script()->m_pickedFirst[0];
  driver->RightClick(1, 1);  // ends the nested command
  ASSERT_EQ(Controller().GetNestedCount(), 0);
  // The step below takes the point where it was picked, not at the origin.
  EXPECT_NEAR(Script()->m_inputs[0].x, 7, 0.1);
  EXPECT_NEAR(Script()->m_inputs[0].y, 8, 0.1);
  const intptr_t at = driver->PointAt(7, 8);
  EXPECT_NEAR(Script()->m_device[0][0], PointX(at), 1);
  EXPECT_NEAR(Script()->m_device[0][1], PointY(at), 1);
}

TEST_F(ControllerTest, AClickOnAZStepIsTakenByTheStepItNames) {
  std::vector<Step> steps = Chain("PZPP");
  steps[1].next = 3;  // the Z step's click target
  Load({{140, steps}});
  driver->Start(140);
  driver->Click(1, 1);
  ASSERT_EQ(Script()->m_currentStep, 1);
  // A click on the Z step goes to the P step it names and is taken there.
  driver->Click(2, 2);
  EXPECT_EQ(Script()->m_currentStep, 3);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[2]), 1);
}

TEST_F(ControllerTest, ReleasingShiftOrCtrlClearsOnlyItsBit) {
  std::vector<Step> steps = Chain("EP");
  steps[0].flags = 3;
  Load({{150, steps}});
  driver->Start(150);
  driver->Press(kKeyShift);
  driver->Press(kKeyControl);
  ASSERT_EQ(Script()->m_picked.flags, 3);
  driver->Release(kKeyControl);
  EXPECT_EQ(Script()->m_picked.flags, 2);
  driver->Release(kKeyShift);
  EXPECT_EQ(Script()->m_picked.flags, 0);
}

// The step's reference is built anew with every pick; a modifier an element click
// brought stays on it when the next pick is taken. On a point step the modifier
// holds the band from the last point to its row or column: the last click's.
TEST_F(ControllerTest, EachPickKeepsTheModifierItWasTakenWith) {
  CShape line;
  MakeLine(line, 0, 10, 30, 10);
  ASSERT_NE(data.AddElement(s, 1, 7, line), 0);
  MakeLine(line, 0, 20, 30, 20);
  ASSERT_NE(data.AddElement(s, 1, 8, line), 0);
  struct Row {
    const char* name;
    char letter;
    int16_t allowed;  // the step's flags: 1 Ctrl, 2 Shift
    int32_t keys[2];  // of the two clicks
    uint16_t want;
  };
  const Row rows[] = {
      {"Ctrl, then plain", 'D', 3, {kMouseControl, 0}, 1},
      {"plain, then Ctrl", 'D', 3, {0, kMouseControl}, 1},
      {"Shift, then Ctrl", 'D', 3, {kMouseShift, kMouseControl}, 3},
      {"plain twice", 'D', 3, {0, 0}, 0},
      {"Ctrl on a step that takes only Shift", 'D', 2, {kMouseControl, 0}, 0},
      {"window: Ctrl on the first corner", 'W', 3, {kMouseControl, 0}, 1},
      {"points: Shift, then plain", 'P', 3, {kMouseShift, 0}, 0},
      {"points: plain, then Shift", 'P', 3, {0, kMouseShift}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const char letters[3] = {row.letter, 'P', '\0'};
    std::vector<Step> steps = Chain(letters);
    steps[0].count = 2;
    steps[0].flags = row.allowed;
    Load({{151, steps}});
    driver->Start(151);
    driver->Click(15, 10.1f, row.keys[0]);
    ASSERT_EQ(Script()->m_currentStep, 0) << "one of two taken";
    driver->Click(15, 20.1f, row.keys[1]);
    ASSERT_EQ(Script()->m_currentStep, 1);
    const CGeoRef picked = Script()->m_pickedFirst[0];
    EXPECT_GE(CGeometryEngine::GetComponentCount(picked), 2);
    EXPECT_EQ(picked.flags & 3, row.want);
    driver->EndCommands();
  }
}

TEST_F(ControllerTest, TheResultReferencesAreCappedAtTwenty) {
  std::vector<Step> steps;
  for (int i = 0; i < 22; ++i) {
    Step a;
    a.letter = i < 21 ? 'A' : 'P';
    a.next = static_cast<int16_t>(i + 2);
    steps.push_back(a);
  }
  // Restarting at the P step keeps the script to read after the completion.
  Load({{160, steps, 0, 0, /*restart=*/22}});
  driver->Start(160);
  ASSERT_NE(Script(), nullptr);
  ASSERT_EQ(Script()->m_currentStep, 21);  // the A steps went on at once
  driver->Click(1, 1);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_resultCount, 20);
  EXPECT_FALSE(driver->RanAway());
}

TEST_F(ControllerTest, ATypedCommandNameBeginsThatCommandEvenWhileAnotherRuns) {
  Load({{170, Chain("PP")}, {171, Chain("PP"), 0, /*historyMode=*/0}}, "1\n0,171,1,nest\n");
  driver->Type("nest");
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->GetCommandId(), 171);
  EXPECT_EQ(Controller().GetNestedCount(), 0);
  driver->RightClick(1, 1);
  ASSERT_EQ(Script(), nullptr);
  driver->Start(170);
  driver->ClearReplies();
  driver->Type("nest");
  EXPECT_EQ(Controller().GetNestedCount(), 1);
  EXPECT_EQ(Script()->GetCommandId(), 171);
  EXPECT_EQ(driver->Messages().front(), kInputBegin);
  // Without a command and not a name: 1.
  Load({{170, Chain("PP")}});
  EXPECT_EQ(Controller().OnViewMessage(kInputKeyIn, kKeyEnter, reinterpret_cast<intptr_t>("12")), 1);
}

// A step that waits for a typed text takes a command's typed name as its text; the
// step after it, a point step, takes the name as the command's again.
TEST_F(ControllerTest, ATypedTextStepTakesACommandsNameAsItsText) {
  Load({{171, Chain("PP")}, {172, Chain("TP")}}, "1\n0,171,1,nest\n");
  driver->Start(172);
  driver->ClearReplies();
  driver->Type("nest");
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->GetCommandId(), 172);
  EXPECT_EQ(Controller().GetNestedCount(), 0);
  EXPECT_EQ(Script()->m_currentStep, 1) << "the text step did not take the text";
  EXPECT_FALSE(Script()->m_pickedFirst[0].IsEmpty());
  driver->Type("nest");
  EXPECT_EQ(Controller().GetNestedCount(), 1);
  EXPECT_EQ(Script()->GetCommandId(), 171);
}

TEST_F(ControllerTest, ATypedValueIsTheStepsInput) {
  Load({{180, Chain("SPP")}});
  driver->Start(180);
  driver->Type("12.5");
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 1);
  EXPECT_FALSE(Script()->m_pickedFirst[0].IsEmpty());
}

// A point typed on an element step stands where the text puts it from the point the
// step holds last. Here that is a nested command's freely picked point, a tag without
// a point cell of its own (whose cell would say the origin).
TEST_F(ControllerTest, ATypedPointStandsFromAFreelyPickedPointTheStepHolds) {
  struct Row {
    const char* name;
    const char* typed;
    FPoint expected;
  };
  const Row rows[] = {
      {"offsets", "dx3,dy1", {10, 9}},
      {"a plain pair is an offset too", "3,1", {10, 9}},
      {"absolute coordinates", "ax2,ay6", {2, 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Step> steps = Chain("DP");
    steps[0].count = 3;
    Load({{130, steps}, {132, Chain("PP")}});
    driver->Start(130);
    driver->Start(132);
    driver->Click(7, 8);
    ASSERT_EQ(Controller().GetNestedCount(), 1);
    Controller().GetParentScript()->m_nestedResult = Script()->m_pickedFirst[0];
    driver->RightClick(1, 1);  // ends the nested command
    ASSERT_EQ(Controller().GetNestedCount(), 0);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 1);
    driver->Type(row.typed);
    ASSERT_NE(Script(), nullptr);
    EXPECT_NEAR(Script()->m_inputs[0].x, row.expected.x, 0.01);
    EXPECT_NEAR(Script()->m_inputs[0].y, row.expected.y, 0.01);
  }
}

TEST_F(ControllerTest, ArrowKeysTakeBackAndGiveBackPointsUpToTheCountAtTheFirstKey) {
  std::vector<Step> steps = Chain("PP");
  steps[0].count = 3;
  Load({{190, steps}});
  driver->Start(190);
  driver->Click(1, 1);
  driver->Click(2, 2);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 2);
  const auto count = [&] { return CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[0]); };
  driver->Arrow(kKeyLeft);
  EXPECT_EQ(count(), 1);
  driver->Arrow(kKeyLeft);
  driver->Arrow(kKeyLeft);  // nothing left to take back
  EXPECT_EQ(count(), 0);
  driver->Arrow(kKeyRight);
  driver->Arrow(kKeyRight);
  driver->Arrow(kKeyRight);  // never past the two there were
  EXPECT_EQ(count(), 2);
}

TEST_F(ControllerTest, ArrowsOnALoopStepShortenAndLengthenTheResultOfItsCommands) {
  std::vector<Step> steps = Chain("ZP");
  Load({{10221, steps}, {10222, steps}});
  for (int16_t id : {int16_t{10221}, int16_t{10222}}) {
    SCOPED_TRACE(id);
    driver->Start(id);
    CGeoRef points[3];
    for (int i = 0; i < 3; ++i) {
      const float x = static_cast<float>(i), y = 1;
      points[i] = g_geometry.MakePoint(&x, &y);
    }
    Controller().m_resultRef = g_geometry.MakeCompositeFromArray(points, 3);
    const auto count = [&] { return CGeometryEngine::GetComponentCount(Controller().m_resultRef); };
    const bool listed = id == 10221;
    for (int i = 0; i < 4; ++i) driver->Arrow(kKeyLeft);
    EXPECT_EQ(count(), listed ? 0 : 3);
    driver->Arrow(kKeyRight);
    EXPECT_EQ(count(), listed ? 1 : 3);
    for (int i = 0; i < 4; ++i) driver->Arrow(kKeyRight);  // never past the three there were
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(Script()->m_currentStep, 0);  // the loop step still waits
    driver->RightClick(1, 1);
  }
}

TEST_F(ControllerTest, LongScriptsAndJumpsOutsideTheScriptStaySafe) {
  std::vector<Step> longScript;
  for (int i = 0; i < 25; ++i) {
    Step p;
    p.next = static_cast<int16_t>(i + 2);
    p.flags = 3;
    p.keyJumps = 9999;  // Ctrl to step 99, Shift to step 99: past the script
    longScript.push_back(p);
  }
  std::vector<Step> backwards = Chain("PP");
  backwards[0].next = -5;
  Load({{210, longScript}, {211, backwards}});

  driver->Start(210);
  for (int i = 0; i < 24; ++i) driver->Click(static_cast<float>(i), 1);
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 24);
  driver->Press(kKeyShift);  // jumps past the end: the script completes
  EXPECT_EQ(Script(), nullptr);

  driver->Start(211);
  driver->Click(1, 1);
  EXPECT_EQ(Script(), nullptr);
  EXPECT_FALSE(driver->RanAway());
  ExpectPoolBalanced();
}

TEST_F(ControllerTest, TheStepPromptSetsThePickAndPointModeDefaults) {
  struct Row {
    char letter;
    int16_t mode, count;
    int16_t pickMode, pointMode;
  };
  const Row rows[] = {
      {'D', 3, 1, 1, 0}, {'W', 3, 1, 1, 0}, {'R', 0, 1, 1, 0},
      {'E', 0, 1, 2, 0},  // mode 0: two
      {'E', 2, 1, 3, 0},  // else the mode's size plus one
      {'E', -2, 2, 3, 0},
      {'E', 2, 3, 2, 0},  // more than two inputs: two
      {'M', 3, 1, 4, 0},
      {'P', 3, 1, 0, 3},  // a point step takes its mode as the point mode
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.letter) + " mode " + std::to_string(row.mode));
    std::vector<Step> steps = Chain("PP");
    steps[0].letter = row.letter;
    steps[0].mode = row.mode;
    steps[0].count = row.count;
    steps[0].prompt = 8;
    Load({{220, steps}});
    driver->Start(220);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_pickMode, row.pickMode);
    EXPECT_EQ(Script()->m_pointMode, row.pointMode);
    char prompt[256] = {};
    g_textTable.Query(1, 8, prompt);
    EXPECT_STREQ(g_statusText.m_prompt, prompt);
    driver->RightClick(1, 1);
  }
}

TEST_F(ControllerTest, AnElementStepTakesTheElementUnderTheClick) {
  CShape line;
  MakeLine(line, 0, 10, 30, 10);
  ASSERT_NE(data.AddElement(s, 1, 7, line), 0);
  Load({{230, Chain("EP")}});
  driver->Start(230);
  driver->Click(20, 20);  // nothing there: the step still waits
  EXPECT_EQ(Script()->m_currentStep, 0);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(Script()->m_picked), 0);
  EXPECT_EQ(Script()->m_stepInputs, 0);
  driver->Click(15, 10.1f);
  ASSERT_EQ(Script()->m_currentStep, 1);
  const CGeoRef picked = Script()->m_pickedFirst[0];
  // The element first; what the engine adds at the same place (its numbered
  // points) follows.
  ASSERT_GE(CGeometryEngine::GetComponentCount(picked), 1);
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(picked, 1, 1), &pattern, &id);
  EXPECT_EQ(GetElementIdNumber(id), 7);
}

}  // namespace
