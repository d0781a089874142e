// The point-rule command by sub-operation: which operation and arguments the option
// words choose, the symmetric references, the deletion of one rule or of all, step
// grading, and the grading types without a routine here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

// Each test seeds grade points and rules, writes the option record to "$$PointRule", puts picks in
// the numbered slots of refs and runs one sub-operation. The outcome is read back as "type:text",
// where the P numbers in the text are grade point positions, not point numbers.
class PointRuleCommandTest : public GradingScene {
 protected:
  // Goes through the dispatcher, with type 1 choosing the point rules. The command's own result is
  // dropped and 0 returned, so a test that needs the result calls RunPointRules.
  int16_t Run(int16_t sub, CGeoRef* refs, int16_t type = 1) {
    CGradingTool tool(&host);
    tool.RunGradingType(Controller(), type, sub, refs);
    return 0;
  }
  int16_t RunPointRules(int16_t sub, CGeoRef* refs) {
    CGradingTool tool(&host);
    return tool.PointRuleCommand(Controller(), sub, refs);
  }
};

TEST_F(PointRuleCommandTest, MoveInOneAxisTakesTheOtherAmountWhenTheTextSaysSo) {
  // The first amount is judged by its text: "0" leaves x alone and sets y, while "00", the same
  // number, still counts as an x amount. A lone "0" therefore sets y to 0 and keeps x at 1.5.
  struct Row {
    const char* value;
    const char* expected;
  };
  // 0,2.5 is the y-only move; 1.5,0 and 00,1 the x-only move.
  const Row rows[] = {
      {"0,2.5", "2:P3=mov(P3,1.5,2.5)"},
      {"1.5,0", "2:P3=mov(P3,1.5,0.8)"},
      {"00,1", "2:P3=mov(P3,00,0.8)"},
      {"0", "2:P3=mov(P3,1.5,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    ClearGrading();
    // Filling the emptied table in the order 1, 2, 3 makes position and point number agree, which
    // lets SetRule and Rule use 3 for point 3.
    GradePoints({1, 2, 3});
    SetRule(3, 2, "P3=mov(P3,1.5,0.8)");
    WritePointRule(row.value);
    CGeoRef refs[20];
    refs[0] = Pick(3);
    Run(4, refs);
    EXPECT_EQ(Rule(3), row.expected);
  }
}

TEST_F(PointRuleCommandTest, OptionWordsChooseTheOperationAndItsInputs) {
  struct Row {
    const char* what;
    int16_t sub;
    std::vector<std::pair<int, int16_t>> words;
    std::vector<std::pair<int, int32_t>> inputs;  // input, picked point
    const char* expected;                          // grade point 3's rule, "" none
  };
  // Points 1, 2 and 4 are grade points 1, 2 and 4 before the command.
  const Row rows[] = {
      {"extension, word 5 = 1", 8, {{5, 1}}, {{3, 3}, {5, 1}}, "18:P3=vex(P3,P1,7)"},
      {"extension, word 5 = 2", 8, {{5, 2}}, {{3, 3}, {8, 2}}, "43:P3=vey(P3,P2,7)"},
      {"extension, word 5 = 0", 8, {}, {{3, 3}, {5, 1}}, ""},
      {"fixed distance, word 1 = 2", 9, {{1, 2}}, {{3, 3}, {7, 1}, {8, 2}}, "10:P3=dsv(P3,P1,P2,7)"},
      {"fixed distance, word 1 = 3: the inputs swap", 9, {{1, 3}}, {{3, 3}, {9, 1}, {10, 2}},
       "11:P3=dse(P3,P2,P1,7)"},
      {"fixed distance, word 1 = 0", 9, {}, {{3, 3}, {5, 1}, {6, 2}}, ""},
      // The partner, new, is made a grade point before the point.
      {"reference move, word 9 = 9", 7, {{9, 9}}, {{3, 3}, {4, 4}}, "30:P4=mov(P4,X(P3),0)"},
      {"reference move, word 9 = 0", 7, {}, {{3, 3}, {4, 4}}, "30:P4=elh(P4,P3,7)"},
      {"reference move, word 9 = 15: no template", 7, {{9, 15}}, {{3, 3}, {4, 4}}, ""},
      {"angle rotation, word 6 = 2", 20, {{6, 2}}, {{3, 3}, {8, 1}}, "21:P3=drt(P3,P1,7)"},
      {"length control, word 8 = 4", 23, {{8, 4}}, {{3, 3}, {14, 2}}, "30:P3=elh(P3,P2,7)"},
      {"length control, word 8 = 5", 23, {{8, 5}}, {{3, 3}, {14, 2}}, ""},
      {"intersection, word 7 = 3", 22, {{7, 3}}, {{3, 3}, {11, 1}, {12, 2}}, "26:P3=ele(P3,P1,P2,7)"},
      {"proportional", 16, {}, {{0, 3}, {1, 1}, {2, 2}}, "16:P3=pmp(P3,P1,P2)"},
      {"parallel intersection", 12, {}, {{0, 3}, {1, 1}, {2, 2}, {3, 4}}, "14:P4=ple(P4,P1,P2,P3)"},
      {"rule reference: the points are input 1", 24, {}, {{1, 3}}, "24:P3=ref(P3,7)"},
      {"no such sub-operation", 40, {}, {{0, 3}}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearGrading();
    // Only points 1 and 2 are grade points here, so the first one the command adds becomes P3 and
    // the next P4. In the reference move the partner, point 4, takes P3 and the picked point 3
    // becomes P4.
    GradePoints({1, 2});
    SetRule(1, 1, "P1=0,0");
    SetRule(2, 1, "P2=0,0");
    // The file is rewritten for each row with unnamed words at 0, so no option carries over from
    // the row before.
    WritePointRule("7", row.words);
    CGeoRef refs[20];
    for (auto [input, point] : row.inputs) refs[input] = Pick(point);
    Run(row.sub, refs);
    // An empty result covers both cases: point 3 never became a grade point, or it is one without
    // a rule.
    EXPECT_EQ(RuleOfPoint(3), row.expected);
  }
}

TEST_F(PointRuleCommandTest, EveryPickedPointOfTheInputGetsItsRule) {
  GradePoints({1});
  SetRule(1, 1, "P1=0,0");
  WritePointRule("2", {{5, 1}});
  CGeoRef refs[20];
  refs[3] = Picks({2, 3, 4});
  refs[5] = Pick(1);
  Run(8, refs);
  for (int32_t point : {2, 3, 4}) {
    SCOPED_TRACE(point);
    // The position is looked up because the order in which the three points are added is not part
    // of what is tested.
    const int32_t gp = Grading().FindGradePoint(point);
    ASSERT_GE(gp, 1);
    EXPECT_EQ(Rule(gp), "18:P" + std::to_string(gp) + "=vex(P" + std::to_string(gp) + ",P1,2)");
  }
}

TEST_F(PointRuleCommandTest, ASymmetricPartnerIsFoundWithinTheTolerance) {
  struct Row {
    float dx;
    bool found;
  };
  // Point 2 (10, 0) mirrored in x = 20 lands at (30, 0): point 7 lies dx right of it.
  for (const Row& row : {Row{0.004f, true}, Row{0.006f, false}}) {
    // The mirror line is x = 20, through point 6, so x = 10 goes to 2 * 20 - 10 = 30. An offset of
    // 0.004 still matches and 0.006 does not.
    SCOPED_TRACE(row.dx);
    ClearGrading();
    data.Point(s, 6, 20, 20, 1, 1);
    data.Point(s, 7, 30 + row.dx, 0, 1, 1);
    CGeoRef refs[20];
    refs[0] = Pick(2);
    refs[1] = Pick(6);
    // Finding no partner still returns 0; just the rule is left out. A missing reference point, by
    // contrast, returns 1.
    EXPECT_EQ(RunPointRules(27, refs), 0);
    // The partner is made a grade point first.
    EXPECT_EQ(RuleOfPoint(2), row.found ? "30:P2=mov(P2,-x(P1),y(P1))" : "");
  }
}

TEST_F(PointRuleCommandTest, AMissingReferencePointEndsTheCommandWithoutStepGrading) {
  // With the switch on, step grading would post a refresh, so a count of 0 shows that the command
  // ended before reaching it.
  WriteStepGrading(1);
  for (int16_t sub : {27, 28, 29}) {
    SCOPED_TRACE(sub);
    CGeoRef refs[20];
    refs[0] = Pick(2);
    const FPoint nowhere{50, 50};
    refs[1] = g_geometry.MakeTaggedPoint(1, &nowhere, &nowhere, 0, -1, 99, nullptr);
    host.refreshes = 0;
    EXPECT_EQ(RunPointRules(sub, refs), 1);
    EXPECT_EQ(host.refreshes, 0);
  }
}

TEST_F(PointRuleCommandTest, TwoPointSymmetryNamesThePartnerAndTheAxis) {
  // The axis is the diagonal from point 1 (0, 0) to point 3 (10, 10): 2 and 4 mirror.
  GradePoints({1, 3});
  // Input 0 is the point to grade, inputs 1 and 2 are the ends of the axis. Point 3 is the second
  // grade point, which is why the rule text calls it P2.
  CGeoRef refs[20];
  refs[0] = Pick(2);
  refs[1] = Pick(1);
  refs[2] = Pick(3);
  EXPECT_EQ(RunPointRules(29, refs), 0);
  const int32_t two = Grading().FindGradePoint(2), four = Grading().FindGradePoint(4);
  ASSERT_GE(two, 1);
  ASSERT_GE(four, 1);
  EXPECT_EQ(RuleOfPoint(2), "44:P" + std::to_string(two) + "=SPS(P" + std::to_string(two) + ",P" +
                                std::to_string(four) + ",P1,P2)");
}

TEST_F(PointRuleCommandTest, DeletingTheLastRuleTakesTheRulelessGradePointsBeforeIt) {
  // Once point 4 loses its rule, the tail of the list is cleared back to the nearest grade point
  // with a rule, here the first.
  GradePoints({1, 2, 3, 4});
  SetRule(1, 1, "P1=0,0");
  SetRule(4, 1, "P4=0,0");
  CGeoRef refs[20];
  refs[0] = Pick(4);
  Run(25, refs);
  EXPECT_EQ(Grading().GetGradePointCount(), 1) << "2 and 3 had no rule";
  EXPECT_EQ(Rule(1), "1:P1=0,0");

  // Here a grade point with a rule follows the emptied one, so nothing is removed and P3 keeps its
  // position.
  ClearGrading();
  GradePoints({1, 2, 3});
  for (int gp : {1, 2, 3}) SetRule(gp, 1, "P=0,0");
  refs[0] = Pick(2);
  Run(25, refs);
  EXPECT_EQ(Grading().GetGradePointCount(), 3);
  EXPECT_EQ(Rule(2), "");
  EXPECT_EQ(Rule(3), "1:P=0,0");
}

TEST_F(PointRuleCommandTest, DeletingAllRulesAsksFirst) {
  WriteStepGrading(1);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    ClearGrading();
    GradePoints({1, 2});
    SetRule(1, 1, "P1=0,0");
    SetRule(2, 2, "P2=mov(P2,1,1)");
    host.yes = yes;
    // The host outlives the loop pass, so its counters must start from 0 each time.
    host.refreshes = host.redraws = 0;
    CGeoRef refs[20];
    Run(26, refs);
    EXPECT_EQ(Grading().GetGradePointCount(), yes ? 0 : 2);
    EXPECT_EQ(host.redraws, yes ? 1 : 0);
    EXPECT_EQ(host.refreshes, yes ? 1 : 0) << "No runs no step grading";
  }
}

TEST_F(PointRuleCommandTest, StepGradingRefreshesTheViewOnlyWhenItsSwitchIsOne) {
  struct Row {
    int16_t file;  // -1: no file
    int refreshes;
  };
  for (const Row& row : {Row{-1, 0}, Row{0, 0}, Row{2, 0}, Row{1, 1}}) {
    SCOPED_TRACE(row.file);
    // Removing the file first keeps a row from reading the switch of the row before; -1 stands for
    // no file at all.
    std::remove(ParPath("$$StepGrd").c_str());
    if (row.file >= 0) WriteStepGrading(row.file);
    host.refreshes = 0;
    CGeoRef refs[20];
    Run(2, refs);  // no point picked: no rule, yet step grading runs
    EXPECT_EQ(host.refreshes, row.refreshes);
  }
}

TEST_F(PointRuleCommandTest, OtherGradingTypesLeaveThePatternAndThePool) {
  GradePoints({1});
  SetRule(1, 1, "P1=0,0");
  const std::string before = PatternStreamBytes(data);
  // Type 1 is left out because it is the point-rule command. The check holds for sub-operation 2
  // with this one pick; type 5, for example, does change the pattern under sub-operation 12.
  for (int16_t type : {0, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(type);
    {
      // Declared before refs, the scope is destroyed after them, so the picks are released while
      // it is still open.
      CPoolScope pool(g_geometry);
      CGeoRef refs[20];
      refs[0] = Pick(2);
      Run(2, refs, type);
    }
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
  ExpectPoolBalanced();
}

}  // namespace
