// The amounts of a move formula and the tidying of formulas after values were put in.
#include <gtest/gtest.h>

#include <string>

#include "formula/Formula.h"
#include "tools/grading/RuleText.h"

namespace {

TEST(RuleText, ExtractMoveArgumentTakesEitherAmountOrLeavesTheTextAlone) {
  struct Row {
    const char* text;
    int part;
    int16_t result;
    const char* after;
  };
  const Row rows[] = {
      {"P3=mov(P3,a,b)", 0, 0, "a"},
      {"P3=mov(P3,a,b)", 1, 0, "b"},
      {"P3=mov(P3,-x(P7),y(P7))", 0, 0, "-x(P7)"},
      {"P3=mov(P3,-x(P7),y(P7))", 1, 0, "y(P7)"},
      {"P3=0,0", 1, 1, "P3=0,0"},            // one comma only
      {"P3=0,0", 0, 1, "P3=0,0"},
      {"P3=mov(P3,1,2", 1, 1, "P3=mov(P3,1,2"},  // no closing bracket
      {"", 0, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " part " + std::to_string(row.part));
    std::string text = row.text;
    EXPECT_EQ(ExtractMoveArgument(row.part, text), row.result);
    EXPECT_EQ(text, row.after);
  }
}

TEST(RuleText, NormaliseTouchesUnaryMinusesOnlyAndBracketsLongNegativeTerms) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"P3=mov(P3,--(1+D2),0)", "P3=mov(P3,1+D2,0)"},
      {"P3=mov(P3,-0.5,1)", "P3=mov(P3,-0.5,1)"},      // not a whole 0
      {"P3=mov(P3,-0,1)", "P3=mov(P3,0,1)"},
      {"P3=mov(P3,1,-05)", "P3=mov(P3,1,-05)"},        // 0 followed by a digit
      {"P3=mov(P3,--1.5,2)", "P3=mov(P3,1.5,2)"},
      // A minus between two operands is a subtraction: "2-0" stays, "3--2" adds.
      {"P3=mov(P3,2-0,1)", "P3=mov(P3,2-0,1)"},
      {"P3=mov(P3,3--2,1)", "P3=mov(P3,3+2,1)"},
      {"P3=mov(P3,3--(1+2),1)", "P3=mov(P3,3+(1+2),1)"},
      {"P3=mov(P3,1,-1.25+D2)", "P3=mov(P3,1,(-1.25+D2))"},
      {"P3=mov(P3,1,-1.25)", "P3=mov(P3,1,-1.25)"},    // four characters: no brackets
      {"P3=mov(P3,1,-D2+0.25)", "P3=mov(P3,1,-D2+0.25)"},
      {"P3=mov(P3,0,-y(P7))", "P3=mov(P3,0,-y(P7))"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    std::string text = row.in;
    EXPECT_EQ(NormaliseRuleText(text), 0);
    EXPECT_EQ(text, row.out);
  }
}

// The y amount of a move rule, evaluated with D1 = 3 and D2 = 5.
float MoveAmount(const std::string& rule) {
  std::string amount = rule;
  EXPECT_EQ(ExtractMoveArgument(1, amount), 0) << rule;
  CFormula formula;
  const float d[] = {3.0f, 5.0f};
  formula.SetValueArray(1, d, 2);
  const float v = formula.Evaluate(nullptr, amount.c_str(), static_cast<int>(amount.size()));
  EXPECT_EQ(formula.GetLastError(), FormulaError::kNone) << amount;
  return v;
}

TEST(RuleText, ANegativeTermWithBracketsInsideIsBracketedWholeAndKeepsItsValue) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Ended at the first ")" the term was regrouped: "-2+(3*4)*5" (58) read as
  // "(-2+(3*4))*5" (50), a partner amount "-((D1+D2)/2+0.5)" as "-((D1+D2))/2+0.5".
  const Row rows[] = {
      {"P3=mov(P3,1,-2+(3*4)*5)", "P3=mov(P3,1,(-2+(3*4)*5))"},
      {"P3=mov(P3,1,-((D1+D2)/2+0.5))", "P3=mov(P3,1,(-((D1+D2)/2+0.5)))"},
      {"P3=mov(P3,1,-(D1+D2)/2+0.5)", "P3=mov(P3,1,(-(D1+D2)/2+0.5))"},
      {"P3=mov(P3,1,-1+(2*(D1-1))-D2)", "P3=mov(P3,1,(-1+(2*(D1-1))-D2))"},
      {"P3=mov(P3,1,-(1+2))", "P3=mov(P3,1,(-(1+2)))"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    std::string text = row.in;
    const float before = MoveAmount(text);
    EXPECT_EQ(NormaliseRuleText(text), 0);
    EXPECT_EQ(text, row.out);
    EXPECT_FLOAT_EQ(MoveAmount(text), before);
  }
}

}  // namespace
