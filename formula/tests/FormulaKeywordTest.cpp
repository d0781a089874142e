// Keyword functions: value functions that measure and point functions that construct
// a point, over the fixture's elements of the current size, and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/tests/KeywordFixture.h"

namespace {

constexpr FormulaError kOk = FormulaError::kNone;

struct ValueRow {
  std::string text;
  float value;
  FormulaError error;
};

TEST_F(KeywordFixture, ValueFunctions) {
  const ValueRow rows[] = {
      {"X(3,4)", 3, kOk},
      {"Y(3,4)", 4, kOk},
      {"X(END(E5,2,0))", 10, kOk},  // a point function counts as two arguments
      {"DIS(0,0,3,4)", 5, kOk},
      {"XDS(5,1,2,9)", 3, kOk},
      {"YDS(5,1,2,9)", 8, kOk},
      {"ANG(0,0,0,1)", 90, kOk},
      {"ANG(0,0,-1,-1)", 225, kOk},
      {"ANG(1,1,1.00005,1)", 0, kOk},  // within 0.0001: no direction
      {"DIS(END(E5,1,0),END(E5,2,0))", 10, kOk},
      {"LEN(E5)", 10, kOk},
      {"len(e6)", 15.70796f, kOk},  // the half circle of radius 5
      {"LEN(E5)/2+X(MID(E5,1,0))", 10, kOk},
      {"LNP(E5,2,3,7,-1)", 5, kOk},  // between the feet (2, 0) and (7, 0)
      {"LNP(E5,7,-1,2,3)", 5, kOk},
      {"LENGTH(E5)", 10, kOk},  // the first three characters name the keyword
      // refusals
      {"X(3)", 0, FormulaError::kArgumentCount},  // construction mode wants x and y
      {"DIS(0,0,3)", 0, FormulaError::kArgumentCount},
      {"DIS(0,0,3,4,5)", 0, FormulaError::kArgumentCount},
      {"LEN(E999)", 0, FormulaError::kMissingElement},
      {"LEN(E0)", 0, FormulaError::kMissingElement},
      {"LEN(E1048581)", 0, FormulaError::kMissingElement},  // not E5 in the packed id's 20 bits
      {"LEN(E5,E6)", 0, FormulaError::kArgumentCount},
      {"LNP(E999,0,0,1,1)", 0, FormulaError::kMissingElement},
      {"ISE(1,2,3,4,5)", 0, FormulaError::kUnknownFunction},  // reserved, not evaluated
      {"RX(3)", 0, FormulaError::kUnknownSymbol},  // a point symbol is wanted
      {"DIS(0,0,Q1,4)", 0, FormulaError::kUnknownSymbol},
      {"ZZZ(1)", 0, FormulaError::kUnknownFunction},
      // The call takes up a value typed beside another: reported, the value kept.
      {"DIS(0,0(3),4)", 5, FormulaError::kMissingOperator},
  };
  for (const ValueRow& row : rows) {
    SCOPED_TRACE(row.text);
    const float value = Eval(row.text);
    EXPECT_EQ(formula.GetLastError(), row.error);
    EXPECT_NEAR(value, row.value, 1e-4f);
  }
}

struct PointRow {
  std::string text;
  FPoint point;
};

TEST_F(KeywordFixture, PointFunctionsLeaveTheirPoint) {
  const PointRow rows[] = {
      {"END(E5,1,0)", {0, 0}},
      {"END(E5,2,0)", {10, 0}},
      {"END(E5,1,2)", {2, 0}},
      {"END(E5,2,2)", {8, 0}},
      {"END(E5,7,2)", {8, 0}},  // any end but 1 is the end
      {"END(E5,1,-1)", {-1, 0}},  // beyond the start
      {"ENDX(E5,2,0)", {10, 0}},
      {"MID(E5,1,0)", {5, 0}},
      {"MID(E5,2,1)", {4, 0}},
      {"PRJ(E5,0.5)", {5, 0}},
      {"RAT(E5,2,0.25)", {7.5f, 0}},
      {"RAT(E5,1,0.25)", {2.5f, 0}},
      {"END(E6,1,0)", {5, 0}},  // an arc's ends from its angles
      {"END(E6,2,0)", {-5, 0}},
      {"MID(E6,1,0)", {0, 5}},
      {"INT(E5,E8,0.5)", {5, 0}},
      {"INT(E11,E6,0)", {5, 0}},  // two crossings: the one nearest the arc's start
      {"INT(E11,E6,1)", {-5, 0}},  // and nearest its end
      {"FIX(1,-2)", {1, -2}},
      {"CRV(3,4)", {3, 4}},
      {"LST(3,4)", {3, 4}},
      {"VRF(1,2,3,4)", {4, 6}},
      {"VRF(END(E5,2,0),1,1)", {11, 1}},
      {"VRD(0,0,10,0,15)", {15, 0}},
      {"VRC(0,0,10,0,1)", {6, 0}},
      {"VRR(0,0,10,0,1,0.5)", {6, 0}},
      {"VRD(END(E8,1,0),END(E8,2,0),2)", {5, -3}},
      {"VRE(3,2,E5,1,1)", {4, 0}},  // foot (3, 0): 3 from the start, one more
      {"VRE(3,2,E5,2,1)", {2, 0}},  // 7 from the end, one more
  };
  for (const PointRow& row : rows) {
    SCOPED_TRACE(row.text);
    const float noContext[6] = {};
    formula.SetContext(noContext);
    const float value = Eval(row.text);
    ASSERT_EQ(formula.GetLastError(), kOk);
    EXPECT_NEAR(formula.GetResultPoint().x, row.point.x, 1e-4f);
    EXPECT_NEAR(formula.GetResultPoint().y, row.point.y, 1e-4f);
    EXPECT_NEAR(value, row.point.y, 1e-4f);  // the text's value is the last pushed, y
  }
}

TEST_F(KeywordFixture, PointFunctionsRefuse) {
  struct Row {
    std::string text;
    FormulaError error;
  };
  const Row rows[] = {
      // A missing element is an error, not the previous point.
      {"END(E999,1,0)", FormulaError::kMissingElement},
      {"MID(E0,1,0)", FormulaError::kMissingElement},
      {"INT(E5,E999,0)", FormulaError::kMissingElement},
      {"VRE(0,0,E999,1,0)", FormulaError::kMissingElement},
      {"INT(E5,E10,0.5)", FormulaError::kNoPoint},  // parallel lines
      {"PNT(999)", FormulaError::kNoPoint},
      {"END(E5,1)", FormulaError::kArgumentCount},
      {"PRJ(E5,1,2)", FormulaError::kArgumentCount},
      {"VRD(0,0,10,0)", FormulaError::kArgumentCount},  // fewer would read the call's marker
      {"VRR(0,0,10,0,1)", FormulaError::kArgumentCount},
      {"PNT()", FormulaError::kArgumentCount},
      {"FIX(1,Q2)", FormulaError::kUnknownSymbol},
      {"VRR(0,0,3*10^38,0,0,2)", FormulaError::kNotFinite},
  };
  const FPoint before{7, 7};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Eval("FIX(7,7)");
    EXPECT_EQ(Eval(row.text), 0.0f);
    EXPECT_EQ(formula.GetLastError(), row.error);
    EXPECT_EQ(formula.GetResultPoint(), before);  // no half-built point left behind
  }
}

TEST_F(KeywordFixture, ElementsAreThoseOfTheCurrentSize) {
  UseSize(b);
  EXPECT_FLOAT_EQ(Eval("LEN(E5)"), 12);
  Eval("INT(E5,E8,0.5)");
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{6, 0}));
  Eval("LEN(E6)");  // the arc has no instance in b
  EXPECT_EQ(formula.GetLastError(), FormulaError::kMissingElement);
}

TEST_F(KeywordFixture, ContextBasePointAndFrame) {
  const float context[6] = {2, 3, 10, 20, 30, 60};
  formula.SetContext(context);
  struct Row {
    std::string text;
    FPoint point;
  };
  const Row rows[] = {
      {"FRM(0.5,0.5)", {20, 40}},
      {"FRM(0,1)", {10, 60}},
      {"DXY(0,1,2)", {3, 5}},
      {"DXY(0,0,0)", {2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Eval(row.text);
    ASSERT_EQ(formula.GetLastError(), kOk);
    EXPECT_EQ(formula.GetResultPoint(), row.point);
  }
}

TEST_F(KeywordFixture, PatternPointsMapFromTheMasterPieceToTheCurrentSize) {
  int32_t start = 0, end = 0;
  ASSERT_EQ(data.GetElementLinks(a, 5, &start, &end), 2);
  const float context[6] = {100, 100, 0, 0, 0, 0};
  formula.SetContext(context);
  UseSize(b);
  Eval("PNT(" + std::to_string(end) + ")");
  ASSERT_EQ(formula.GetLastError(), kOk);
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{12, 0}));  // E5's end in size b
  // DXY with a point replaces the base point, so a later DXY(0,...) starts there.
  Eval("DXY(" + std::to_string(end) + ",1,2)");
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{13, 2}));
  Eval("DXY(0,1,1)");
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{13, 1}));
  // A point that is not found keeps the base point for DXY.
  Eval("DXY(999,1,1)");
  ASSERT_EQ(formula.GetLastError(), kOk);
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{13, 1}));
}

// A grading evaluator's point symbols: P<n> lies at (n, 2n) in the reference piece
// and 0.5 further in x and 1 further in y in the bound piece.
struct GradingFormula : CFormula {
  GradingFormula() { m_mode = 2; }
  FormulaError ResolvePoint(const FormulaToken& token, int32_t* number, FPoint* reference, FPoint* bound) override {
    if (token.name[0] != 'P') return FormulaError::kUnknownSymbol;
    *number = token.symbolNumber;
    *reference = {static_cast<float>(*number), 2.0f * static_cast<float>(*number)};
    *bound = {reference->x + 0.5f, reference->y + 1.0f};
    return FormulaError::kNone;
  }
  void Construction() { m_mode = 1; }
};

TEST(FormulaKeywords, PointShiftsInGradingMode) {
  GradingFormula grading;
  struct Row {
    std::string text;
    float value;
    FormulaError error;
  };
  const Row gradingRows[] = {
      {"X(P4)", 0.5f, kOk},
      {"Y(P4)", 1, kOk},
      {"RY(P9)*2", 2, kOk},
      {"X(3,4)", 0, FormulaError::kArgumentCount},
      {"X(Q4)", 0, FormulaError::kUnknownSymbol},
  };
  for (const Row& row : gradingRows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(grading.Evaluate(nullptr, row.text.c_str(), static_cast<int>(row.text.size())), row.value);
    EXPECT_EQ(grading.GetLastError(), row.error);
  }
  grading.Construction();
  EXPECT_EQ(grading.Evaluate(nullptr, "RX(P4)+X(3,4)", 13), 3.5f);  // RX grades in either mode
  EXPECT_EQ(grading.Evaluate(nullptr, "X(P4)", 5), 0.0f);
  EXPECT_EQ(grading.GetLastError(), FormulaError::kArgumentCount);
}

TEST(FormulaKeywords, WithoutAPatternElementsAreMissing) {
  CFormula formula;
  EXPECT_EQ(formula.Evaluate(nullptr, "LEN(E5)", 7), 0.0f);
  EXPECT_EQ(formula.GetLastError(), FormulaError::kMissingElement);
  EXPECT_EQ(formula.Evaluate(nullptr, "VRC(0,0,4,0,1)", 14), 0.0f);  // y of (3, 0)
  EXPECT_EQ(formula.GetLastError(), kOk);
  EXPECT_EQ(formula.GetResultPoint(), (FPoint{3, 0}));
}

TEST(FormulaSyntax, KeywordTablesAgreeWithTheirNames) {
  EXPECT_STREQ(GetValueFunctionInfo(ValueFunction::kLnp).text, "LNP");
  EXPECT_EQ(GetValueFunctionInfo(ValueFunction::kX).arguments, -1);
  EXPECT_STREQ(GetPointFunctionInfo(PointFunction::kVrr).text, "VRR");
  EXPECT_EQ(GetPointFunctionInfo(PointFunction::kVrr).arguments, 6);
  EXPECT_EQ(static_cast<int>(ValueFunction::kCount), 11);
  EXPECT_EQ(static_cast<int>(PointFunction::kCount), 16);
  // No keyword hides behind a math function or an earlier keyword (first three
  // characters).
  std::vector<std::string> seen = {"SIN", "COS", "TAN", "SQR", "MAX", "MIN"};
  auto add = [&](const char* text) {
    const std::string key = std::string(text).substr(0, 3);
    for (const std::string& s : seen) EXPECT_NE(s, key) << text;
    seen.push_back(key);
  };
  for (int f = 0; f < static_cast<int>(ValueFunction::kCount); ++f)
    add(GetValueFunctionInfo(static_cast<ValueFunction>(f)).text);
  for (int f = 0; f < static_cast<int>(PointFunction::kCount); ++f)
    add(GetPointFunctionInfo(static_cast<PointFunction>(f)).text);
}

}  // namespace
