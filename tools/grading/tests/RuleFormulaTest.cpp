// Rule formulas written for picked points: the templates expanded with grade point
// numbers, the amounts kept from an existing move rule, references taken by formula
// or by value, the refusals, and the proportional rules of points in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

class RuleFormulaTest : public GradingScene {
 protected:
  // Operation `op` for point `point` with partner points (arguments 2, 3, ...).
  void Apply(int16_t op, int32_t point, std::vector<int32_t> partners = {}, int16_t kind = 0) {
    CGeoRef args[20];
    args[0] = Pick(point);
    for (size_t k = 0; k < partners.size(); ++k) args[k + 1] = Pick(partners[k]);
    CGradingTool tool(&host);
    tool.ApplyOperationTemplate(Controller(), op, args, kind);
  }
};

TEST_F(RuleFormulaTest, TemplatesGiveTheFormulaOfTheGradePoints) {
  struct Row {
    const char* what;
    int16_t op;
    const char* value;      // the typed value text
    int16_t several;        // several-rules switch
    const char* existing;   // the rule grade point 3 has first, "" none
    const char* expected;   // rule type and text of grade point 3
  };
  // Point 3 is grade point 3, point 4 grade point 7.
  const Row rows[] = {
      {"move", 2, "1.5,0.8", 0, "", "2:P3=mov(P3,1.5,0.8)"},
      {"x only keeps y", 4, "2,0", 0, "P3=mov(P3,1.5,0.8)", "2:P3=mov(P3,2,0.8)"},
      {"y only keeps x", 5, "0,2.5", 0, "P3=mov(P3,1.5,0.8)", "2:P3=mov(P3,1.5,2.5)"},
      {"x only, no rule yet", 4, "2,0", 0, "", "2:P3=mov(P3,2,0)"},
      {"x only, several rules: added as typed", 4, "2,0", 1, "P3=mov(P3,1.5,0.8)", "2:P3=mov(P3,2,0)"},
      {"x only keeps a referenced y", 4, "2,0", 0, "P3=mov(P3,1,Y(P7))", "30:P3=mov(P3,2,Y(P7))"},
      {"mirrored partner", 32, "", 0, "", "30:P3=mov(P3,-x(P7),y(P7))"},
      {"partner's y, several rules", 42, "", 1, "", "30:P3=mov(P3,0,-Y(P7))"},
      {"partner's x keeps own y", 39, "", 0, "P3=mov(P3,1.5,0.8)", "30:P3=mov(P3,X(P7),0.8)"},
      {"fixed", 1, "", 0, "", "1:P3=0,0"},
      {"named rule", 24, "<FRONT>", 0, "", "24:P3=ref(P3,<FRONT>)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearGrading();
    GradePoints({1, 2, 3, 21, 22, 23, 4});
    if (row.existing[0] != '\0')
      SetRule(3, std::string(row.existing).find("Y(") != std::string::npos ? 30 : 2, row.existing);
    SetRule(7, 2, "P7=mov(P7,1,1)");
    g_sysAttr.m_words[kWordSeveral] = row.several;
    WritePointRule(row.value);
    Apply(row.op, 3, {4});
    EXPECT_EQ(Rule(3, 0, Grading().GetGradeRuleCount(3, 0)), row.expected);
  }
}

TEST_F(RuleFormulaTest, ReferenceValuesAreTakenFromThePartnersMoveRule) {
  struct Row {
    int16_t op;
    const char* partner;   // grade point 7's rule
    const char* expected;  // grade point 3's, "" none
    bool told;             // a message was shown
  };
  const Row rows[] = {
      {51, "P7=mov(P7,1.5,-0.5)", "2:P3=mov(P3,1.5,-0.5)", false},
      {52, "P7=mov(P7,-1.5,2)", "2:P3=mov(P3,1.5,2)", false},       // the double minus cancels
      // A compound amount after a minus keeps its brackets: -(-1.25+D2), not 1.25+D2.
      {53, "P7=mov(P7,1,-1.25+D2)", "2:P3=mov(P3,1,(-(-1.25+D2)))", false},
      // A bracket inside the amount stays inside the negated term.
      {53, "P7=mov(P7,1,(D1+D2)/2+0.5)", "2:P3=mov(P3,1,(-((D1+D2)/2+0.5)))", false},
      {55, "P7=0,0", "2:P3=mov(P3,0,0)", false},                    // a fixed point moves by nothing
      {51, "P7=pmr(P7,P1,P2)", "", true},                           // no amounts to take
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.op) + " " + row.partner);
    ClearGrading();
    GradePoints({1, 2, 3, 22, 23, 24, 4});
    SetRule(7, std::string(row.partner).find("pmr") != std::string::npos ? 17 : (std::string(row.partner) == "P7=0,0" ? 1 : 2),
            row.partner);
    host.messages.clear();
    Apply(row.op, 3, {4});
    EXPECT_EQ(RuleOfPoint(3), row.expected);
    EXPECT_EQ(!host.messages.empty(), row.told);
  }
}

TEST_F(RuleFormulaTest, APointOnALineBetweenTwoGradePointsFollowsThemInProportion) {
  // Point 5 on line 2, from point 2 (10, 0) to point 3 (10, 10).
  int32_t ends[2] = {0, 0};
  ASSERT_EQ(data.GetElementLinks(s, 2, &ends[0], &ends[1]), 2);
  ASSERT_EQ(ends[0], 2);
  ASSERT_EQ(ends[1], 3);
  data.Point(s, 5, 10, 5, 1, 2);
  GradePoints({1, 2});
  WritePointRule("1,1");
  Apply(2, 3);  // point 3 becomes grade point 3; 2 and 3 now bound line 2
  ASSERT_EQ(Grading().GetGradePointCount(), 4);
  EXPECT_EQ(Grading().GetGradePointKey(4), 5);
  EXPECT_EQ(Rule(4), "17:P4=pmr(P4,P2,P3)");
  EXPECT_EQ(Rule(3), "2:P3=mov(P3,1,1)");
}

TEST_F(RuleFormulaTest, InKindOneDifferingRulesOfTheChosenSizesRefuseWithAMessage) {
  g_sysAttr.m_words[kWordKind] = 1;
  GradePoints({1, 2, 3});
  SetRule(3, 2, "P3=mov(P3,1,1)", 1, s);
  CIntArray others;
  others.Add(m);
  Grading().SetGradeRules(3, 1, others, 2, "P3=mov(P3,2,2)", 1);
  WritePointRule("5,0");
  Apply(4, 3, {}, 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("P3"), std::string::npos);
  EXPECT_EQ(Grading().GetGradeRuleCount(3, 1), 2) << "nothing stored";
  EXPECT_EQ(Rule(3, 1), "2:P3=mov(P3,1,1)");
}

TEST_F(RuleFormulaTest, AnotherKindOfRuleIsReplacedOnlyWhenTheUserSaysYes) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    ClearGrading();
    GradePoints({1, 2, 3});
    SetRule(3, 17, "P3=pmr(P3,P1,P2)");
    host.yes = yes;
    host.questions.clear();
    WritePointRule("2,0");
    Apply(4, 3);
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(Rule(3), yes ? "2:P3=mov(P3,2,0)" : "17:P3=pmr(P3,P1,P2)");
  }
}

TEST_F(RuleFormulaTest, AFormulaBeyondEightyCharactersIsRefused) {
  WritePointRule(std::string(75, '1') + ",1");
  Apply(2, 3);
  EXPECT_EQ(RuleOfPoint(3), "");
}

}  // namespace
