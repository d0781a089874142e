// Key-in bar steps: presenting a grading command, branching on the chosen variant,
// the measuring commands' requirements and how they show the bar, the result
// reference handed to the view, and the rotation command's angle readout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "control/KeyInSteps.h"
#include "control/tests/ControllerFixture.h"

namespace {

// Logs the bar calls as short texts in one list, so a test can compare their order and arguments
// in a single check. ChosenVariant answers from a field and logs nothing, which lets a branching
// run be expected to leave the list empty.
class CBarDouble : public CKeyInBarPort {
 public:
  void SetRunningCommand(int32_t command) override { calls.push_back("run " + std::to_string(command)); }
  void ShowBar(bool delayed) override { calls.push_back(delayed ? "show delayed" : "show"); }
  void BeginRuleInput(int16_t step) override { calls.push_back("rules " + std::to_string(step)); }
  // The suffix tells whether the step passed one reference twice ("same") or two different ones
  // ("two").
  void Measure(int16_t mode, const CGeoRef& a, const CGeoRef& b) override {
    calls.push_back("measure " + std::to_string(mode) + (a.IsEqual(b) ? " same" : " two"));
  }
  void Refresh() override { calls.push_back("refresh"); }
  int16_t ChosenVariant(uint16_t) override { return variant; }
  void CheckMenuItem(int32_t command) override { calls.push_back("check " + std::to_string(command)); }

  std::vector<std::string> calls;
  int16_t variant = 0;
};

// 0-based, and above the highest step any variant row expects (14), so a stray branch to the
// alternative cannot pass for a chosen step.
constexpr int16_t kAltStep = 15;

std::vector<Step> KeyInScript(int16_t action, int16_t sub) {
  std::vector<Step> steps = Chain("XPPPPPPPPPPPPPPPP");
  // An X step carries its action number in count and its sub-action in prompt. The alternative is
  // stored 1-based, hence the + 1.
  steps[0].count = action;
  steps[0].prompt = sub;
  steps[0].alternative = kAltStep + 1;
  return steps;
}

class KeyInStepsTest : public ControllerFixture {
 protected:
  // g_sysAttr is global and the measuring steps write both words, so they are saved here and put
  // back in the destructor. Otherwise one test's bar state would leak into the next.
  KeyInStepsTest() {
    m_saved[0] = g_sysAttr.m_words[kWordKeyInBarMode];
    m_saved[1] = g_sysAttr.m_words[kWordKeyInBarShown];
  }
  ~KeyInStepsTest() override {
    g_sysAttr.m_words[kWordKeyInBarMode] = m_saved[0];
    g_sysAttr.m_words[kWordKeyInBarShown] = m_saved[1];
  }
  // The step the script stands at after the X step; -1 when the command ended.
  int16_t Run(int16_t action, int16_t sub) {
    Load({{410, KeyInScript(action, sub)}});
    // The same handler serves three action families, so one helper can run any action number used
    // here. It has to be registered before Start, because the X step comes first in the script and
    // runs during Start.
    Controller().SetStepFamily(ActionFamily::kGradingKeyIn, &steps);
    Controller().SetStepFamily(ActionFamily::kKeyInMeasure, &steps);
    Controller().SetStepFamily(ActionFamily::kResultFromStep1, &steps);
    driver->Start(410);
    EXPECT_FALSE(driver->RanAway());
    return Script() != nullptr ? Script()->m_currentStep : int16_t{-1};
  }
  // One point is returned bare, two or more as a composite. Callers skip the call for zero, which
  // leaves their reference empty.
  CGeoRef Points(int n) {
    std::vector<CGeoRef> list;
    for (int i = 0; i < n; ++i) {
      const float x = static_cast<float>(i), y = 1;
      list.push_back(g_geometry.MakePoint(&x, &y));
    }
    return n == 1 ? list[0] : g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(n));
  }

  // Declared before steps, which is given its address: members are built in this order and
  // destroyed in reverse.
  CBarDouble bar;
  CKeyInSteps steps{&bar};

 private:
  int16_t m_saved[2] = {};
};

TEST_F(KeyInStepsTest, GradingCommandsPresentTheirRuleRows) {
  struct Row {
    int16_t action, sub;
    const char* rules;
  };
  // The rule step follows from the action and not from the sub-action alone: sub 3 gives "rules 0"
  // for 14001 but "rules 3" for 14007.
  const Row rows[] = {{14001, 3, "rules 0"}, {14007, 3, "rules 3"}, {14015, 1, "rules 1"},
                      {14008, 1, "rules 1"}, {14701, 3, "rules 3"}, {14114, 2, "rules 0"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    bar.calls.clear();
    EXPECT_EQ(Run(row.action, row.sub), 1);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"run " + std::to_string(row.action), "show", row.rules}));
  }
}

TEST_F(KeyInStepsTest, TheChosenVariantSteersTheScript) {
  struct Row {
    int16_t action, variant;
    int16_t step;  // -1: the command ends
  };
  // The same variant leads to different steps for different actions: variant 3 goes to step 11 for
  // 14008 and to step 9 for 14009. A variant without a step ends the command, as 4 does for 14008,
  // and Run then answers -1.
  const Row rows[] = {
      {14008, 1, 5}, {14008, 2, 8},  {14008, 3, 11}, {14008, 4, -1}, {14009, 3, 9},  {14009, 0, -1},
      {14012, 3, 7}, {14019, 2, 10}, {14019, 3, -1}, {14020, 2, 8},  {14022, 3, 11}, {14023, 4, 14},
      {14023, 5, -1}, {14701, 1, 8}, {14701, 2, 10}, {14701, 3, -1},
      // 14022 leaves its next step as it was for another variant: taken as the next step.
      {14022, 4, 1}, {14022, 9, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.action) + " variant " + std::to_string(row.variant));
    bar.variant = row.variant;
    bar.calls.clear();
    EXPECT_EQ(Run(row.action, 2), row.step);
    EXPECT_TRUE(bar.calls.empty());  // branching presents nothing
  }
}

// Calls RunStep directly instead of starting a command, so that each row can hand over references
// with an exact number of components. A row that lacks what its action needs must take the
// alternative and make no bar call at all.
TEST_F(KeyInStepsTest, MeasuringChecksItsReferencesAndShowsTheBarOnce) {
  struct Row {
    const char* name;
    uint16_t action;
    int first, second;  // components of references 1 and 2
    int16_t shown;      // the bar's word before
    StepNext next;
    std::vector<std::string> calls;
  };
  // With the shown word at 0 the bar is shown between measuring and refreshing. With the word at 1
  // only those two calls remain, as the two 14303 rows show.
  const Row rows[] = {
      {"12407 hidden bar", 12407, 1, 0, 0, StepNext::kNext,
       {"measure 4 same", "show delayed", "check 16084", "refresh"}},
      {"12408 two components", 12408, 2, 0, 1, StepNext::kNext, {"measure 1 same", "refresh"}},
      {"12408 three components", 12408, 3, 0, 0, StepNext::kAlt, {}},
      {"12409 one component", 12409, 1, 0, 0, StepNext::kAlt, {}},
      {"12412 empty second", 12412, 2, 0, 0, StepNext::kAlt, {}},
      {"12412 both", 12412, 1, 1, 1, StepNext::kNext, {"measure 3 two", "refresh"}},
      {"12415 empty", 12415, 0, 0, 0, StepNext::kAlt, {}},
      {"14303 hidden bar: its own command, no menu", 14303, 1, 0, 0, StepNext::kNext,
       {"measure 7 same", "run 14303", "show", "refresh"}},
      {"14303 shown bar", 14303, 1, 0, 1, StepNext::kNext, {"measure 7 same", "refresh"}},
  };
  Load({{411, KeyInScript(12407, 1)}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both words are reset for each row, since a measured row leaves the bar marked as shown and
    // in measuring mode.
    g_sysAttr.m_words[kWordKeyInBarShown] = row.shown;
    g_sysAttr.m_words[kWordKeyInBarMode] = 0;
    bar.calls.clear();
    CGeoRef refs[20] = {};
    if (row.first > 0) refs[0] = Points(row.first);
    if (row.second > 0) refs[1] = Points(row.second);
    EXPECT_EQ(steps.RunStep(Controller(), row.action, 1, refs).next, row.next);
    EXPECT_EQ(bar.calls, row.calls);
    // A refused measurement must leave both words as they were; a successful one sets the mode and
    // marks the bar as shown.
    const bool measured = row.next == StepNext::kNext;
    EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarMode], measured ? kKeyInTypeMeasure : 0);
    EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarShown], measured ? 1 : row.shown);
  }
}

TEST_F(KeyInStepsTest, TheResultReferenceBecomesTheFirstStepsReference) {
  for (const int16_t sub : {1, 2}) {
    SCOPED_TRACE(sub);
    Load({{412, KeyInScript(14803, sub)}});
    Controller().SetStepFamily(ActionFamily::kResultFromStep1, &steps);
    const float x = 4, y = 5;
    const CGeoRef result = g_geometry.MakePoint(&x, &y);
    // The command's beginning clears the result: it is set as the step runs.
    class CSetResult : public CStepFamily {
     public:
      CSetResult(CGeoRef r, CStepFamily& then) : m_r(r), m_then(then) {}
      StepAnswer RunStep(CDesignController& c, uint16_t a, int16_t s, CGeoRef* refs) override {
        c.m_resultRef = m_r;
        return m_then.RunStep(c, a, s, refs);
      }
      CGeoRef m_r;
      CStepFamily& m_then;
    } setResult(result, steps);
    Controller().SetStepFamily(ActionFamily::kResultFromStep1, &setResult);
    driver->Start(412);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, 1);
    // Sub 1 hands the result over as the first picked reference. Sub 2 must not, so the comparison
    // is expected to fail there.
    EXPECT_EQ(Script()->m_pickedFirst[0].IsEqual(result), sub == 1);
  }
}

TEST(RotationAngleTextTest, ReadsTheTurnFromTheFirstDirection) {
  struct Row {
    FPoint b, c;
    const char* text;
  };
  // The expected texts fit a plain difference of two directions measured from 0 to 360, not
  // brought back into that range: 270 - 0 gives 270, while 0 - 90 gives -90.
  const Row rows[] = {
      {{1, 0}, {0, 1}, "90"},
      {{1, 0}, {0, -1}, "270"},
      {{0, 1}, {1, 0}, "-90"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(RotationAngleText(FPoint{0, 0}, row.b, row.c), row.text);
  }
}

}  // namespace
