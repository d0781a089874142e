// The draw tool's step handler inside running commands: the perpendicular's branch
// on the typed length and the parallel's distance typed once for the next ones.
#include <gtest/gtest.h>

#include <string>

#include "control/tests/ControllerFixture.h"
#include "tools/draw/DrawTool.h"

namespace {

// The tools' step routines as the program registers them, the draw tool's only.
class CDrawStepsOnly : public CToolStepPort {
 public:
  void ExecuteDrawStep(CDesignController& c, CGeoRef* refs) override { g_drawTool.OnCommandStep(c, refs); }
  void ExecuteTextStep(CDesignController&, CGeoRef*) override {}
  void ExecutePieceStep(CDesignController&, CGeoRef*) override {}
  int16_t ExecuteEditStep(int16_t, CDesignController&, int16_t, CGeoRef*) override { return 1; }
  int16_t DimensionStep1(CDesignController&, CGeoRef*) override { return 1; }
  int16_t DimensionStep2(CDesignController&, CGeoRef*) override { return 1; }
  int16_t DimensionStep3(CDesignController&, CGeoRef*) override { return 1; }
  CGeoRef MeasureBox(CDesignController&, CGeoRef*) override { return {}; }
  int16_t ModifyCurvePoints(int16_t, CDesignController&, int16_t, CGeoRef*) override { return 1; }
  int16_t MergeCurves(CDesignController&, CGeoRef*, int16_t) override { return 1; }
  int16_t SquareCurveToLine(CDesignController&, CGeoRef*, int16_t) override { return 1; }
};

// Steps of `letters`, the X among them running `action` with its next step `next`
// and alternative `alternative` (1-based).
std::vector<Step> WithExecute(const char* letters, int16_t action, int16_t next, int16_t alternative) {
  std::vector<Step> steps = Chain(letters);
  for (Step& s : steps) {
    if (s.letter != 'X') continue;
    s.count = action;
    s.prompt = 1;
    s.next = next;
    s.alternative = alternative;
  }
  return steps;
}

std::string TextOf(const CGeoRef& r) {
  char buffer[256] = {};
  int16_t length = 0;
  return g_geometry.GetText(r, buffer, &length) > 0 && r.kind == kGeomText ? std::string(buffer) : std::string("<none>");
}

class StepHandlerTest : public ControllerFixture {
 protected:
  CDrawStepsOnly steps;
};

TEST_F(StepHandlerTest, PerpendicularBranchesOnTheTypedLength) {
  struct Row {
    const char* typed;
    int16_t step;  // the step current after the X step (0-based)
  };
  // The key-in bar keeps three decimals: 0.0004 arrives as 0.000.
  const Row rows[] = {{"0", 4}, {"0.0004", 4}, {"0.001", 3}, {"2", 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    Load({{210, WithExecute("PSXPP", 10212, 4, 5)}});
    Controller().SetToolSteps(&steps);
    driver->Start(210);
    driver->Click(1, 1);
    driver->Type(row.typed);
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, row.step);
    EXPECT_FALSE(driver->RanAway());
  }
}

TEST_F(StepHandlerTest, ParallelDistanceTypedLaterReplacesTheFirst) {
  Load({{211, WithExecute("SPSXP", 10210, 5, 5)}});
  Controller().SetToolSteps(&steps);
  driver->Start(211);
  driver->Type("1.5");
  driver->Click(1, 1);
  driver->Type("2.5");
  ASSERT_NE(Script(), nullptr);
  EXPECT_EQ(Script()->m_currentStep, 4);
  EXPECT_EQ(TextOf(Script()->m_pickedSecond[0]), "2.500");
}

// The smart line's first step: a start with a direction (a horizontal or vertical
// line) goes on only with an end or a length, and without a direction the chain
// begins with the start and the second point and the next point is asked for.
TEST_F(StepHandlerTest, SmartLineBeginsTheChainOrEndsWithoutAnEnd) {
  struct Row {
    const char* what;
    uint16_t direction;  // input 3's flags
    bool second;         // a second point clicked before the step
    bool ends;
  };
  const Row rows[] = {
      {"horizontal, no end, no length", 2, false, true},
      {"vertical, with an end", 1, true, false},
      {"a chain", 0, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // 1 the start, 2 to 4 passed over, 5 the second point, 6 the step, 7 on.
    std::vector<Step> script = WithExecute("PAAAPXPPPPP", 10224, 7, 0);
    if (!row.second) script[4].letter = 'A';
    Load({{224, script}});
    Controller().SetToolSteps(&steps);
    driver->Start(224);
    ASSERT_NE(Script(), nullptr);
    driver->Click(1, 1);
    // The direction as the start left it, set while the second point is asked for.
    if (Script() != nullptr) Script()->m_pickedFirst[2].flags = Script()->m_pickedSecond[2].flags = row.direction;
    if (row.second) driver->Click(4, 5);
    EXPECT_FALSE(driver->RanAway());
    if (row.ends) {
      EXPECT_EQ(Script(), nullptr);
      continue;
    }
    ASSERT_NE(Script(), nullptr);
    EXPECT_EQ(Script()->m_currentStep, 6);
    const CGeoRef chain = Script()->m_pickedSecond[10];
    EXPECT_EQ(CGeometryEngine::GetComponentCount(chain), row.direction == 0 ? 2 : 0);
  }
}

}  // namespace
