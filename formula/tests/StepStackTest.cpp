// The step stack of the running command and the record manager: which record each
// script step leaves, stepping back, picks switched off and on, commits into the step
// list and replays with the numbers a step first ran with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/CommandFileBytes.h"
#include "testkit/InstanceSamples.h"

namespace {

// The controller as the tool frame would give it: each execution is noted, and may
// raise the pattern's highest element number as a command adding elements would.
class TestController : public CCommandContext, public CCommandRunner {
 public:
  // The flag goes into the logged text, so "begin0" from RunCommand and "begin1" from ReplayAll
  // can be counted apart.
  void BeginCommandRun(CHistoryStep*, int16_t flag) override { calls.push_back("begin" + std::to_string(flag)); }
  void EndCommandRun() override { calls.push_back("end"); }
  // The two execute calls differ in the logged name alone. A step of version 220 is expected to
  // arrive here, one of version 150 at the old call, and both hand back whatever the test put in
  // result.
  int16_t ExecuteCommand(const int16_t numbers[3], CGeoRef*, int32_t) override {
    return Ran("run200", numbers);
  }
  int16_t ExecuteOldCommand(const int16_t numbers[3], CGeoRef*, int32_t) override { return Ran("run100", numbers); }
  void FinishCommand() override { calls.push_back("finish"); }
  void RebuildSizeList() override { calls.push_back("sizes"); }
  int32_t GetReplayField() const override { return field; }
  void SetReplayField(int32_t value) override { field = value; }

  // Shared body of both execute calls. The first number and the length of the size list are noted
  // at the moment of the run, because a replay may shorten the list for one step and give it back
  // afterwards.
  int16_t Ran(const char* what, const int16_t numbers[3]) {
    calls.push_back(what);
    ranNumbers.push_back(numbers[0]);
    ranSizes.push_back(GetSizeList().GetSize());
    // With addsElements at 0 the counter is left alone; with 2, a step that starts from 60 ends at
    // 62.
    if (data != nullptr && addsElements > 0)
      data->SetMaxElementNumber(data->GetMaxElementNumber() + addsElements, 0);
    return result;
  }
  // Whole strings are compared, so asking for "begin" would count neither "begin0" nor "begin1".
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what ? 1 : 0;
    return n;
  }

  std::vector<std::string> calls;
  // Filled together with ranSizes, so the same index in both belongs to one execution. Tests that
  // clear calls between cases leave these two growing.
  std::vector<int16_t> ranNumbers;
  std::vector<int> ranSizes;
  // A replay has to give this back as it found it. Starting away from zero makes a field that was
  // merely reset show up.
  int32_t field = 42;
  int16_t result = 0;
  int32_t addsElements = 0;
  // Borrowed from the fixture, which owns the pattern. While it is null, a run adds no elements.
  CPatternData* data = nullptr;
};

class StepStackFixture : public ::testing::Test {
 protected:
  // Builds a pattern of one piece in three sizes. The current piece and the master piece are both
  // sizes[0], so a test starts on the master piece and has to move the current piece to get off
  // it.
  StepStackFixture() {
    data.GetPieceTable().SetSizeRange(3, 1);
    data.GetPieceTable().AddPiece("Front");
    // Positions in the piece table are read from 1, while the sizes vector counts from 0: position
    // 3 ends up in sizes[2].
    for (int i = 1; i <= 3; ++i) sizes.push_back(data.GetPieceTable().GetPieceIdAt(i));
    data.GetPieceTable().SetCurrentPiece(sizes[0]);
    data.SetMasterPiece(sizes[0]);
    model.SetPatternData(&data);
    controller.SetModel(&model);
    controller.SetFormula(&formula);
    // The controller raises the counter of the same pattern the tests inspect, so the effect of a
    // run can be read from data.
    controller.data = &data;
    for (int32_t s : sizes) controller.GetSizeList().Add(s);
    // The current size and the all-sizes word live in globals that outlast the test. They are
    // saved here and written back in the destructor, so one test does not set the scene for the
    // next.
    m_savedSize = g_drawState.GetCurrentSize();
    m_savedAllSizes = g_sysAttr.GetInt(kWordAllSizes);
  }
  ~StepStackFixture() override {
    // The tests' own default steps are gone before the stack.
    stack.SetDefaultStep(nullptr);
    g_drawState.SetCurrentSize(m_savedSize);
    g_sysAttr.SetValue(&m_savedAllSizes, kWordAllSizes);
  }

  // A running command whose script steps have these codes (0-based step i has code
  // codes[i]).
  CCommandScript* Script(int16_t id, const std::vector<int16_t>& codes) {
    // Only the id, the step codes and what a test sets later differ from a default script. The
    // word that holds the history mode is left alone here, and tests that need it write words[5]
    // themselves.
    auto script = std::make_unique<CCommandScript>();
    script->GetCommand().words[0] = id;
    for (int16_t c : codes) {
      ScriptStep s;
      s.code = c;
      script->GetCommand().steps.push_back(s);
    }
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // controller owns the script from then on, so the pointer must not be used after PopScript.
    CCommandScript* raw = script.get();
    controller.PushScript(std::move(script));
    return raw;
  }
  static CGeoRef Point(float x, float y) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, "FIX(0,0)");
  }
  // A complete recorded step.
  static std::unique_ptr<CHistoryStep> Recorded(int16_t command, int32_t elementCounter) {
    // The end record comes last because that is what makes a step complete; the replay test
    // appends one more record behind it to get an incomplete step. The element counter is the
    // number a replay of the step starts from.
    auto step = std::make_unique<CHistoryStep>();
    step->m_commandId = command;
    step->m_version = StepVersion::kRecorded;
    step->m_elementCounter = elementCounter;
    step->m_layerCounter = 1;
    step->AddRecord(CreateConstructionRecord(kRecordStepEnd));
    return step;
  }

  CParametricPattern data;
  std::vector<int32_t> sizes;
  CParamPatternModel model;
  TestController controller;
  CFormula formula;
  CStepStack stack;

 private:
  int16_t m_savedSize = 1;
  int32_t m_savedAllSizes = 0;
  // Declared last, so it is constructed after the other members and destroyed before them.
  CPoolScope m_pool{g_geometry};
};

TEST_F(StepStackFixture, CurrentStepIsTheLastPushedOrTheDefault) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  EXPECT_EQ(stack.GetCurrentStep(), &own);
  Script(10210, {1});
  // A script is already running at this point, because PushStep fills the new step from the
  // controller's current command.
  stack.PushStep(&controller);
  CHistoryStep* first = stack.GetCurrentStep();
  EXPECT_NE(first, &own);
  stack.PushStep(&controller);
  // The first pushed step stays underneath, which is why a single pop brings back the same address
  // and not a new step.
  EXPECT_NE(stack.GetCurrentStep(), first);
  EXPECT_EQ(stack.GetPushedCount(), 2);
  stack.PopStep();
  EXPECT_EQ(stack.GetCurrentStep(), first);
  stack.PopStep();
  EXPECT_EQ(stack.GetCurrentStep(), &own);
  // Popping with none pushed clears the default step but keeps it.
  own.AddRecord(CreateConstructionRecord(kRecordStepEnd));
  // The record added just before makes the clearing visible. The pushed count has to stay at 0 and
  // not drop below it.
  stack.PopStep();
  EXPECT_EQ(stack.GetCurrentStep(), &own);
  EXPECT_EQ(own.GetRecordCount(), 0);
  EXPECT_EQ(stack.GetPushedCount(), 0);
}

TEST_F(StepStackFixture, BeginStepTakesTheCommandAndThePatternsCounters) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  // 57 and 4 differ, so a mix-up of the element and layer counters would be caught.
  data.SetMaxElementNumber(57, 1);
  data.SetLayerCount(4, 1);
  const int32_t one = 1;
  g_sysAttr.SetValue(&one, kWordAllSizes);
  Script(10210, {1, 2});
  stack.BeginStep(&controller);
  EXPECT_EQ(own.m_commandId, 10210);
  EXPECT_EQ(own.m_masterPiece, sizes[0]);
  // The fixture left the current piece on the master piece, hence 1 here and 0 after the move to
  // sizes[1] below.
  EXPECT_EQ(own.m_recordedOnMaster, 1);
  EXPECT_EQ(own.m_allSizes, 1);
  EXPECT_EQ(own.m_elementCounter, 57);
  EXPECT_EQ(own.m_layerCounter, 4);
  EXPECT_EQ(own.m_version, 200);
  // Off the master piece, word 61 not 1.
  data.GetPieceTable().SetCurrentPiece(sizes[1]);
  // The word is not copied into the step but compared with 1: a value of 2 gives m_allSizes 0.
  const int32_t two = 2;
  g_sysAttr.SetValue(&two, kWordAllSizes);
  // No BeginStep follows this push, yet the fields are expected to be set: pushing a step also
  // begins it.
  stack.PushStep(&controller);
  EXPECT_EQ(stack.GetCurrentStep()->m_recordedOnMaster, 0);
  EXPECT_EQ(stack.GetCurrentStep()->m_allSizes, 0);
  EXPECT_EQ(stack.GetCurrentStep()->m_version, 200);
}

// The record each step code leaves, for an empty and a given input.
TEST_F(StepStackFixture, RecordInputMakesTheRecordOfTheStepCode) {
  // An empty input leaves no record for codes 1 and 3 but does for 4, 7 and 10. Codes 13 and 14 go
  // by the input counter instead of the pick: 13 with counter 0 records nothing, with counter 2 it
  // records a point index.
  struct Case {
    int16_t code;
    bool empty;
    int16_t inputCount;  // the script's input counter
    int16_t type;        // -1: no record
  } cases[] = {
      {1, false, 0, kRecordPoint},       {1, true, 0, -1},          {2, false, 0, kRecordElementPick},
      {3, true, 0, -1},                  {3, false, 0, kRecordElementPick}, {5, false, 0, kRecordElementPick},
      {4, true, 0, kRecordTwoPoint},
      {6, false, 0, kRecordTextInput},   {7, true, 0, kRecordTextInput}, {8, false, 0, kRecordTextInput},
      {9, false, 0, kRecordClick},       {10, true, 0, kRecordToolParam}, {13, false, 0, -1},
      {13, false, 2, kRecordPointIndex}, {14, false, 0, -1},          {14, false, 1, kRecordAuxPoint},
      {16, false, 0, kRecordPointList},  {17, false, 0, kRecordElementList}, {12, false, 0, kRecordBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << (c.empty ? " empty" : ""));
    CHistoryStep own;
    stack.SetDefaultStep(&own);
    // The code under test sits at step 1 behind a step of code 12, so the expected argument index
    // 1 cannot come from a default of 0.
    CCommandScript* script = Script(10210, {12, c.code});
    script->m_currentStep = 1;
    script->m_inputCount = c.inputCount;
    script->m_pickedFirst[1] = c.empty ? CGeoRef() : Point(1, 2);
    stack.RecordInput(&controller);
    // Fatal on purpose: the checks below read record 0, which must exist first.
    ASSERT_EQ(own.GetRecordCount(), c.type < 0 ? 0 : 1);
    if (c.type >= 0) {
      EXPECT_EQ(own.GetRecord(0)->GetTypeCode(), c.type);
      EXPECT_EQ(own.GetRecord(0)->GetArgumentIndex(), 1);
      // Codes 6, 7 and 8 leave the same record type and are told apart by the numeric flag, which
      // is 1 for code 6 and 0 for the other two.
      if (c.code >= 6 && c.code <= 8) {
        EXPECT_EQ(static_cast<CTextInputRecord*>(own.GetRecord(0))->GetNumeric(), c.code == 6 ? 1 : 0);
      }
    }
    // Scripts are stacked, so each case takes its own off again before the next one pushes
    // another.
    controller.PopScript();
  }
}

TEST_F(StepStackFixture, PastTheLastScriptStepTheStepIsComplete) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  CCommandScript* script = Script(10210, {2, 12});
  // The script has steps 0 and 1, so the round with i = 2 is the one past the end. It is expected
  // to add the end record with argument 2.
  for (int16_t i = 0; i <= 2; ++i) {
    script->m_currentStep = i;
    script->m_pickedFirst[i] = Point(i, 0);
    // Asked before each recording: with none, one and two records the step must still be
    // incomplete.
    EXPECT_FALSE(own.IsComplete());
    stack.RecordInput(&controller);
  }
  ASSERT_EQ(own.GetRecordCount(), 3);
  EXPECT_EQ(own.GetRecord(2)->GetTypeCode(), kRecordStepEnd);
  EXPECT_EQ(own.GetRecord(2)->GetArgumentIndex(), 2);
  EXPECT_TRUE(own.IsComplete());
}

TEST_F(StepStackFixture, PositiveStepValueRecapturesThePickOfItsStep) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  CCommandScript* script = Script(10210, {3});
  // A positive value turns repeated input for this step into a recapture. Without it each call
  // could be expected to append a record.
  script->GetStep(0)->value = 1;
  for (int n = 0; n < 3; ++n) {
    // Round 0 creates the record, round 1 captures a second point into it, and round 2 brings an
    // empty pick, which neither adds a record nor removes the one there.
    script->m_pickedFirst[0] = n == 2 ? CGeoRef() : Point(n, 0);
    stack.RecordInput(&controller);
    EXPECT_EQ(own.GetRecordCount(), 1) << n;
  }
}

TEST_F(StepStackFixture, UpdateStepRecords) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  CCommandScript* script = Script(10210, {2, 6, 12});
  // A negative argument is accepted and ignored, while 3 is one past the last of the steps 0 to 2
  // and is reported with 1. Neither leaves a record.
  EXPECT_EQ(stack.UpdateStepRecords(&controller, Point(0, 0), -1), 0);
  EXPECT_EQ(stack.UpdateStepRecords(&controller, Point(0, 0), 3), 1);
  EXPECT_EQ(own.GetRecordCount(), 0);
  // No record yet: one is made, of the step's code.
  for (int16_t a = 0; a < 3; ++a) EXPECT_EQ(stack.UpdateStepRecords(&controller, Point(a, 0), a), 0);
  ASSERT_EQ(own.GetRecordCount(), 3);
  EXPECT_EQ(own.GetRecord(0)->GetTypeCode(), kRecordElementPick);
  EXPECT_EQ(own.GetRecord(1)->GetTypeCode(), kRecordTextInput);
  EXPECT_EQ(own.GetRecord(2)->GetTypeCode(), kRecordBase);
  // Again: captured in place, nothing added.
  for (int16_t a = 0; a < 3; ++a) EXPECT_EQ(stack.UpdateStepRecords(&controller, Point(a, 1), a), 0);
  EXPECT_EQ(own.GetRecordCount(), 3);
  // A script without steps does nothing.
  script->GetCommand().steps.clear();
  EXPECT_EQ(stack.UpdateStepRecords(&controller, Point(0, 0), 0), 0);
  EXPECT_EQ(own.GetRecordCount(), 3);
}

// Stepping back to script step n-1 removes the records from the last back to the
// last one of argument n-1.
TEST_F(StepStackFixture, RemoveRecordsFromSteppingBack) {
  // Traced over the arguments 0, 1, 1, 2: n = 2 looks for argument 1, finds its last record at
  // index 2 and removes from there, leaving two. The earlier record of argument 1 survives. For n
  // = 4 and 5 no record has argument 3 or 4, so all four stay.
  struct Case {
    int16_t n;
    int16_t left;
  } cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 4}};
  // Arguments of the records in order: 0, 1, 1, 2 (argument 1 twice).
  const int16_t arguments[] = {0, 1, 1, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    CHistoryStep own;
    stack.SetDefaultStep(&own);
    for (int16_t a : arguments) {
      auto r = CreateConstructionRecord(kRecordBase);
      r->SetArgumentIndex(a);
      own.AddRecord(std::move(r));
    }
    // A different number per case shows that the step takes the pattern's present counter again,
    // even where no record is removed: n = 4 removes nothing and still expects 34.
    data.SetMaxElementNumber(30 + c.n, 1);
    stack.RemoveRecordsFrom(&controller, c.n);
    EXPECT_EQ(own.GetRecordCount(), c.left);
    EXPECT_EQ(own.m_elementCounter, 30 + c.n);
  }
}

TEST_F(StepStackFixture, GetRecordResultIsTheLastRecordOfTheArgument) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  // No record for the argument gives an empty reference, not an error.
  EXPECT_TRUE(stack.GetRecordResult(&controller, 0).IsEmpty());
  CGeoRef held[2];
  for (int i = 0; i < 2; ++i) {
    auto r = CreateConstructionRecord(kRecordBase);
    // Both records carry argument 0, so only their order decides which result is returned.
    r->SetArgumentIndex(0);
    held[i] = Point(static_cast<float>(i), 0);
    r->SetResult(held[i]);
    own.AddRecord(std::move(r));
  }
  const CGeoRef got = stack.GetRecordResult(&controller, 0);
  EXPECT_TRUE(got.IsEqual(held[1]));
  EXPECT_FALSE(got.IsEqual(held[0]));
}

TEST_F(StepStackFixture, PicksSwitchOffAndOn) {
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  CCommandScript* script = Script(10210, {2, 2, 2});
  for (int16_t i = 0; i < 3; ++i) {
    script->m_currentStep = i;
    script->m_pickedFirst[i] = Point(i, 0);
    stack.RecordInput(&controller);
  }
  ASSERT_EQ(own.GetRecordCount(), 3);
  // The cast relies on step code 2 leaving an element pick record, as the table of step codes
  // above checks.
  auto count = [&](int i) { return static_cast<CElementPickRecord*>(own.GetRecord(static_cast<int16_t>(i)))->GetCount(); };
  // Writes one character per pick from the sign of its count: a pick that is switched off keeps
  // its record and has a negative count.
  auto signs = [&] {
    std::string s;
    for (int i = 0; i < 3; ++i) s += count(i) > 0 ? '+' : (count(i) < 0 ? '-' : '0');
    return s;
  };
  ASSERT_EQ(signs(), "+++");
  // Works backwards: the last pick that is still on goes off, so two calls turn +++ into ++- and
  // then +--.
  stack.SwitchOffLastPick();
  EXPECT_EQ(signs(), "++-");
  stack.SwitchOffLastPick();
  EXPECT_EQ(signs(), "+--");
  // The reverse order of switching off: the pick right after the last positive one comes back
  // first.
  stack.SwitchOnNextPick();
  EXPECT_EQ(signs(), "++-");
  stack.SwitchOnNextPick();
  EXPECT_EQ(signs(), "+++");
  stack.SwitchOnNextPick();  // nothing off after the last positive
  EXPECT_EQ(signs(), "+++");
  // Four calls for three picks: the last one finds none left on and must not switch anything back.
  for (int i = 0; i < 4; ++i) stack.SwitchOffLastPick();
  EXPECT_EQ(signs(), "---");
  stack.SwitchOnNextPick();  // none positive: the first negative from the start
  EXPECT_EQ(signs(), "+--");
}

TEST_F(StepStackFixture, OnlyACompleteStepIsCommitted) {
  CRecordManager manager(&stack);
  CHistoryStep own;
  stack.SetDefaultStep(&own);
  Script(10210, {12});
  stack.BeginStep(&controller);
  // The step has begun but holds no records, so the commit must leave the step list untouched.
  manager.CommitStep(&controller);
  EXPECT_EQ(data.GetStepList().GetPendingCount(), 0);
  stack.RecordInput(&controller);
  // The script has a single step, so position 1 is past its end and the next RecordInput adds the
  // record that completes the step.
  controller.GetCurrentScript()->m_currentStep = 1;
  stack.RecordInput(&controller);
  ASSERT_TRUE(own.IsComplete());
  manager.CommitStep(&controller);
  EXPECT_EQ(data.GetStepList().GetPendingCount(), 1);
  // Undo levels: the pending step becomes a level when the journal step commits.
  data.GetStepList().Commit();
  EXPECT_EQ(data.GetStepList().GetStepCount(), 1);
  EXPECT_EQ(data.GetStepList().GetCurrentLevel(), 2);
}

// A recorded command: refused off the master piece, committed unless cancelled.
TEST_F(StepStackFixture, RunCommandOfARecordedCommand) {
  // runs separates two kinds of refusal. Off the master piece with the off-base word at 0 the
  // command is not executed at all (0 runs), while a command that itself returns refused or
  // cancelled has run once and merely leaves nothing pending.
  struct Case {
    bool onMaster;
    int32_t offBase;
    int16_t result;
    int runs;
    int pending;
  } cases[] = {{true, 0, 0, 1, 1}, {false, 0, kCommandRefused, 0, 0}, {false, 1, 0, 1, 1},
               {true, 0, kCommandRefused, 1, 0}, {true, 0, kCommandCancelled, 1, 0}};
  // The fixture does not save this word, so the test has to put it back itself.
  const int32_t savedOffBase = g_sysAttr.GetInt(kWordOffBase);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.onMaster << c.offBase << " " << c.result);
    CHistoryStep own;
    stack.SetDefaultStep(&own);
    // A successful case leaves its step pending. Without this the next case would count it too.
    data.GetStepList().DiscardPending();
    controller.calls.clear();
    controller.result = c.result;
    g_sysAttr.SetValue(&c.offBase, kWordOffBase);
    data.GetPieceTable().SetCurrentPiece(c.onMaster ? sizes[0] : sizes[1]);
    CCommandScript* script = Script(10210, {});
    // With 1 in this word the run goes through the step list; the next test covers 0, -9 and -2,
    // which do not.
    script->GetCommand().words[5] = 1;  // recorded
    stack.BeginStep(&controller);
    stack.RecordInput(&controller);  // past the steps: complete
    // A size that neither piece used here has, so the check after the run shows that the caller's
    // size was restored and not that of the current piece.
    g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[2]));
    CGeoRef inputs[CCommandScript::kPickedRoom];
    const int16_t got = stack.RunCommand(&controller, inputs, 0);
    EXPECT_EQ(got, c.onMaster || c.offBase != 0 ? c.result : kCommandRefused);
    EXPECT_EQ(controller.Count("run200"), c.runs);
    // The begin and end calls are expected once even when the command was refused before running,
    // so the pair stays balanced.
    EXPECT_EQ(controller.Count("begin0"), 1);
    EXPECT_EQ(controller.Count("end"), 1);
    // The size list is rebuilt in exactly the cases that leave a step pending.
    EXPECT_EQ(controller.Count("sizes"), c.pending);
    EXPECT_EQ(data.GetStepList().GetPendingCount(), c.pending);
    EXPECT_EQ(g_drawState.GetCurrentSize(), sizes[2]);  // given back
    controller.PopScript();
  }
  g_sysAttr.SetValue(&savedOffBase, kWordOffBase);
}

TEST_F(StepStackFixture, RunCommandOfACommandNotRecorded) {
  // The complete call list is compared, so an extra call or another order fails too. Modes 0 and
  // -2 run the bare command; -9 wraps it in begin, finish and end. None of them leaves a pending
  // step.
  struct Case {
    int16_t mode;
    std::vector<std::string> calls;
  } cases[] = {{0, {"run200"}}, {-9, {"begin0", "run200", "finish", "end"}}, {-2, {"run200"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CHistoryStep own;
    stack.SetDefaultStep(&own);
    controller.calls.clear();
    controller.result = 0;
    CCommandScript* script = Script(10210, {});
    script->GetCommand().words[5] = c.mode;
    stack.BeginStep(&controller);
    CGeoRef inputs[CCommandScript::kPickedRoom];
    EXPECT_EQ(stack.RunCommand(&controller, inputs, 0), 0);
    EXPECT_EQ(controller.calls, c.calls);
    EXPECT_EQ(data.GetStepList().GetPendingCount(), 0);
    controller.PopScript();
  }
}

class ReplayFixture : public StepStackFixture {
 protected:
  // Loads the two commands that the replays look up by id. Their first numbers, 501 and 502, come
  // out in ranNumbers and so tell which command ran. Counting the id as word 0, the history mode 1
  // lands in word 5, the word that marks a command as recorded.
  ReplayFixture() {
    // Words after the id: 1, the three command numbers, the history mode, then 6 to 9.
    const std::vector<uint8_t> commands = CommandFileBytes(2)
                                              .Record(8000, 10210, {1, 501, 0, 0, 1, 6, 7, 8, 9}, "")
                                              .Record(8000, 10212, {1, 502, 0, 0, 1, 6, 7, 8, 9}, "")
                                              .Bytes();
    const std::string keys = "2\n0,10210,8000,line\n1,10212,8001,arc\n";
    const std::vector<uint8_t> keyBytes(keys.begin(), keys.end());
    g_commandTable.LoadBytes(&commands, &keyBytes);
  }
    void Commit(std::unique_ptr<CHistoryStep> step) {
    // The list takes a copy, so the step passed in may end with this call. Committing after each
    // one gives every step a level of its own.
    data.GetStepList().AddPendingCopy(*step);
    data.GetStepList().Commit();
  }
};

TEST_F(ReplayFixture, ReplayRunsCompleteStepsWithTheirNumbers) {
  CRecordManager manager(&stack);
  Commit(Recorded(10210, 10));
  auto incomplete = Recorded(10212, 20);
  // A further record behind the end record makes the step incomplete again, since the end record
  // is no longer the last.
  incomplete->AddRecord(CreateConstructionRecord(kRecordBase));
  Commit(std::move(incomplete));
  Commit(Recorded(0, 30));  // no command: not run
  auto sizeTable = Recorded(kSizeTableCommand, 40);
  // Has a complete step behind it, yet no execution is expected: its command does not reach the
  // controller's execute calls.
  Commit(std::move(sizeTable));
  auto offMaster = Recorded(10212, 50);
  offMaster->m_recordedOnMaster = 0;
  offMaster->m_masterPiece = 999;  // not in the size list: skipped
  Commit(std::move(offMaster));
  auto otherSize = Recorded(10212, 60);
  otherSize->m_recordedOnMaster = 0;
  otherSize->m_masterPiece = static_cast<int16_t>(sizes[2]);
  Commit(std::move(otherSize));
  // All six are in the list, so the two executions expected below are the replay's choice and not
  // a gap in the setup.
  ASSERT_EQ(data.GetStepList().GetStepCount(), 6);

  CHistoryStep own;
  stack.SetDefaultStep(&own);
  // Lies between the first step's 10 and the last step's 60, so the number left after the replay
  // shows which of the two counts.
  data.SetMaxElementNumber(15, 1);
  controller.addsElements = 2;
  EXPECT_FALSE(manager.IsReplaying());
  manager.ReplayAll(&controller);
  EXPECT_EQ(controller.ranNumbers, (std::vector<int16_t>{501, 502}));
  // The step off the master piece ran with the master piece and its own.
  EXPECT_EQ(controller.ranSizes, (std::vector<int>{3, 2}));
  EXPECT_EQ(controller.Count("begin1"), 2);
  EXPECT_EQ(controller.Count("begin0"), 0);
  // The last replayed step started from 60 and added 2: larger than the 15 before.
  EXPECT_EQ(data.GetMaxElementNumber(), 62);
  // The shorter list was for the one step off the master piece; the three sizes must be back
  // afterwards, as must the default step and the replay field.
  EXPECT_EQ(controller.GetSizeList().GetSize(), 3);
  EXPECT_EQ(stack.GetDefaultStep(), &own);
  EXPECT_FALSE(manager.IsReplaying());
  EXPECT_EQ(controller.field, 42);
  // Replayed steps do not enter the list a second time.
  EXPECT_EQ(data.GetStepList().GetTotalCount(), 6);
}

TEST_F(ReplayFixture, TheHighestNumberBeforeAReplayStaysWhenLarger) {
  CRecordManager manager(&stack);
  Commit(Recorded(10210, 10));
  data.SetMaxElementNumber(80, 1);
  manager.ReplayAll(&controller);
  // Confirms that the step did run. It started from 10 and added nothing, so without the larger
  // earlier number the counter would have ended at 10.
  EXPECT_EQ(controller.ranNumbers.size(), 1u);
  EXPECT_EQ(data.GetMaxElementNumber(), 80);
}

TEST_F(ReplayFixture, ReplayStepOfVersions) {
  // Version 220 goes to the current execute call, 150 to the old one, and 99 is too old for
  // either. A step without a command is not run whatever its version: both 0 and kNoCommand count
  // as none.
  struct Case {
    int16_t command;
    uint16_t version;
    int16_t result;
    const char* ran;
  } cases[] = {{10210, 220, 0, "run200"}, {10210, 150, 0, "run100"}, {10210, 99, kCommandNotRun, nullptr},
               {0, 200, kCommandNotRun, nullptr}, {kNoCommand, 200, kCommandNotRun, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    controller.calls.clear();
    auto step = Recorded(c.command, 1);
    step->m_version = c.version;
    EXPECT_EQ(stack.ReplayStep(&controller, step.get()), c.result);
    // Adds up both calls, so a step that went through the two of them would fail as well.
    EXPECT_EQ(controller.Count("run200") + controller.Count("run100"), c.ran != nullptr ? 1 : 0);
    // Count takes a std::string, which must not be built from a null pointer.
    if (c.ran != nullptr) {
      EXPECT_EQ(controller.Count(c.ran), 1);
    }
    EXPECT_EQ(controller.GetRootScript()->GetCommandId(), 0);  // cleared afterwards
  }
}

// A range replays inside the journal steps of its own steps and leaves the step list's
// levels as they were.
TEST_F(ReplayFixture, ReplayRangeKeepsTheStepList) {
  CRecordManager manager(&stack);
  for (int i = 0; i < 4; ++i) Commit(Recorded(10210, 10 * (i + 1)));
  const int level = data.GetStepList().GetCurrentLevel();
  // Steps are numbered from 1 and both ends belong to the range: 2 to 3 gives two executions.
  manager.ReplayRange(&controller, 2, 3);
  EXPECT_EQ(controller.ranNumbers.size(), 2u);
  EXPECT_EQ(data.GetStepList().GetTotalCount(), 4);
  EXPECT_EQ(data.GetStepList().GetCurrentLevel(), level);
  EXPECT_EQ(data.GetStepList().GetPendingCount(), 0);
}

TEST_F(ReplayFixture, DeleteSteps) {
  // First and last are both included, counted from 1. A range whose ends are reversed, as 3 to 2,
  // deletes nothing and leaves five.
  struct Case {
    int first, last, left;
  } cases[] = {{2, 3, 3}, {3, 2, 5}, {1, 5, 0}, {5, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
    data.GetStepList().Clear();
    for (int i = 0; i < 5; ++i) Commit(Recorded(10210, i + 1));
    CRecordManager manager(&stack);
    EXPECT_EQ(manager.DeleteSteps(&controller, c.first, c.last), c.left);
    if (c.first == 2 && c.last == 3) {
      // The counters were 1 to 5, and deleting steps 2 and 3 leaves 1, 4, 5. GetStep counts from
      // 0, so index 1 is the step that had been fourth.
      EXPECT_EQ(data.GetStepList().GetStep(1)->m_elementCounter, 4);
    }
  }
}

}  // namespace
