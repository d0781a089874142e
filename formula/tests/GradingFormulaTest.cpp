// The pattern formula: names written into symbols, binding a size in construction
// and in grading, named formulas in the order their references need, point symbols
// and assignments.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "formula/tests/GradingFixture.h"
#include "pattern/PatternHandle.h"

namespace {

constexpr FormulaError kOk = FormulaError::kNone;

struct ExposedFormula : CPatternFormula {
  using CPatternFormula::PrepareText;
};

class NamedFixture : public GradingFixture {
 protected:
  NamedFixture() {
    // Listed before the formula it reads: it must still see that formula's value.
    data.GetNamedFormulaList().Add("h", "[w]+1");
    data.GetNamedFormulaList().Add("w", "LEN(E1)");
    data.GetNamedFormulaList().Add("L", "7");  // a size is also called L
    CLabeledTable& rules = data.GetNamedRules().GetTable();
    rules.Reset(0, 0, 16, 16);
    rules.AppendColumn(6, "back\n2");
    rules.AppendColumn(10, "back\nS1+1");
    rules.AppendRow(5, "Front");
    rules.AppendRow(5, "Front");
  }
};

TEST_F(NamedFixture, NamesBecomeSymbols) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"[M]+1", "S1+1"},
      {"[Medium]", "S1"},  // the label's second line names the size as well
      {"[L]*[M]", "S2*S1"},  // sizes before named formulas: L is the size
      {"[w]+[h]", "V2+V1"},
      {"<back>/2", "R1/2"},
      {"[m]+[x]+<w>", "[m]+[x]+<w>"},  // case-sensitive; unknown names stay
  };
  ExposedFormula f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    char text[CFormula::kMaxTextLength + 2] = {};
    std::strncpy(text, row.in, sizeof text - 1);
    f.PrepareText(&data, text, sizeof text);
    EXPECT_STREQ(text, row.out);
  }
}

TEST_F(NamedFixture, ConstructionBindingEvaluatesNamedFormulasInDependencyOrder) {
  formula.BindSize(&context, a);
  EXPECT_EQ(formula.GetMode(), 1);
  struct Row {
    const char* text;
    float value;
  };
  const Row rows[] = {{"S1", 10}, {"S2", 20}, {"V1", 11}, {"V2", 10}, {"V3", 7}, {"[h]*2", 22}, {"[Medium]+[L]", 30}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_NEAR(Eval(row.text), row.value, 1e-4f);
    EXPECT_EQ(formula.GetLastError(), kOk);
  }
  EXPECT_EQ(formula.GetCyclicFormulaCount(), 0);
}

TEST_F(NamedFixture, FormulasInAReferenceCycleReadZeroAndAreCounted) {
  data.GetNamedFormulaList().Add("c1", "[c2]+1");
  data.GetNamedFormulaList().Add("c2", "[c1]+1");
  data.GetNamedFormulaList().Add("d", "[c1]+5");  // reached by the cycle
  formula.BindSize(&context, a);
  EXPECT_EQ(formula.GetCyclicFormulaCount(), 3);
  EXPECT_EQ(Eval("V4"), 0.0f);
  EXPECT_EQ(Eval("V6"), 0.0f);
  EXPECT_NEAR(Eval("V1"), 11.0f, 1e-4f);  // the others keep their values
}

TEST_F(NamedFixture, GradingBindingGivesGrowthOverTheReference) {
  struct Row {
    const char* text;
    float value;
  };
  // Without a named-value table the V values read 0 rather than stray memory.
  formula.BindGrading(&context, b);
  EXPECT_EQ(formula.GetMode(), 2);
  EXPECT_EQ(Eval("V2"), 0.0f);
  EXPECT_EQ(formula.GetLastError(), kOk);

  formula.BuildNamedValueTable(&context);
  EXPECT_NEAR(formula.GetNamedValue(1, 1), 10.0f, 1e-4f);  // w in size a
  EXPECT_NEAR(formula.GetNamedValue(2, 0), 13.0f, 1e-4f);  // h in size b
  EXPECT_EQ(formula.GetNamedValue(3, 0), 0.0f);            // rows beyond the table
  EXPECT_EQ(formula.GetNamedValue(1, 3), 0.0f);
  EXPECT_EQ(formula.GetNamedValue(0, 0), 0.0f);
  EXPECT_EQ(g_drawState.GetCurrentSize(), a);  // the drawing state's size comes back

  formula.BindGrading(&context, b);
  const Row graded[] = {{"S1", 2}, {"S2", 5}, {"V1", 2}, {"V2", 2}, {"V3", 0}, {"X(P2)", 2}, {"Y(P3)", 3}, {"Y(P4)", 3}};
  for (const Row& row : graded) {
    SCOPED_TRACE(row.text);
    EXPECT_NEAR(Eval(row.text), row.value, 1e-4f);
    EXPECT_EQ(formula.GetLastError(), kOk);
  }
  formula.BindGrading(&context, a);  // the reference size grows by nothing
  for (const char* text : {"S1", "S2", "V1", "V2"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Eval(text), 0.0f);
  }
}

TEST_F(NamedFixture, NamedRulesFillR) {
  formula.BindSize(&context, a);
  EXPECT_EQ(formula.LoadValueTable(&context, a, 3), 0);
  EXPECT_NEAR(Eval("R1"), 2.0f, 1e-4f);
  EXPECT_EQ(formula.LoadValueTable(&context, a, 4), 1);
  EXPECT_EQ(formula.LoadValueTable(nullptr, a, 3), 1);
}

struct AssignRow {
  const char* text;
  FormulaError error;
  int32_t key;  // the point of the bound piece written (0: none)
  FPoint placed;
};

void CheckAssignments(GradingFixture& t, CPatternFormula& formula, int32_t piece, const AssignRow* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const AssignRow& row = rows[i];
    SCOPED_TRACE(row.text);
    FPoint before[4];
    for (int k = 0; k < 4; ++k) before[k] = t.PointIn(piece, k + 1);
    EXPECT_EQ(formula.EvaluateText(&t.context, row.text, static_cast<int>(std::strlen(row.text))), 0.0f);
    EXPECT_EQ(formula.GetLastError(), row.error);
    for (int k = 0; k < 4; ++k) {
      const FPoint now = t.PointIn(piece, k + 1);
      const FPoint want = k + 1 == row.key ? row.placed : before[k];
      EXPECT_NEAR(now.x, want.x, 1e-4f) << "point " << k + 1;
      EXPECT_NEAR(now.y, want.y, 1e-4f) << "point " << k + 1;
      t.data.GetPoints().MovePoint(piece, k + 1, before[k].x, before[k].y);
    }
  }
}

TEST_F(GradingFixture, AssignmentsInConstruction) {
  formula.BindSize(&context, a);
  // P4 is point 4 on both sides of "=": grading entry 4 (point 3) plays no part.
  const AssignRow rows[] = {
      {"P4=2,3", kOk, 4, {2, 3}},
      {"P4=P2", kOk, 4, {10, 0}},
      {"P4=P2,1,-1", kOk, 4, {11, -1}},
      {"P4=MOV(P2,1,1)", kOk, 4, {11, 1}},
      {"S3=10", kOk, 0, {}},  // accepted, nothing stored
      {"V1=2*3", kOk, 0, {}},
      {"S0=1", FormulaError::kSymbolNumber, 0, {}},
      {"S3=1,2", FormulaError::kMisplacedAssignment, 0, {}},
      {"Q1=2", FormulaError::kMisplacedAssignment, 0, {}},
      {"P4=1,2,3,4", FormulaError::kMisplacedAssignment, 0, {}},
      {"P0=1,2", FormulaError::kSymbolNumber, 0, {}},
      {"P4=P2,1", FormulaError::kUnknownSymbol, 0, {}},
      {"P4=", FormulaError::kMisplacedAssignment, 0, {}},
      {"P4=P0", FormulaError::kSymbolNumber, 0, {}},  // no operation result to read
  };
  CheckAssignments(*this, formula, a, rows, std::size(rows));
  EXPECT_EQ(formula.GetAssignedPoints().GetSize(), 0);
}

TEST_F(GradingFixture, AssignmentsInGradingStartFromTheReference) {
  const AssignRow rows[] = {
      {"P4=2,3", kOk, 3, {12, 13}},   // point 3 at (10, 10) moved by (2, 3)
      {"P1=P2", kOk, 1, {2, 0}},      // follows P2's displacement
      {"P1=P2,1,1", kOk, 1, {3, 1}},
      {"P1=MOV(P2,1,1)", kOk, 1, {13, 1}},  // an operation's result is taken as it is
  };
  CheckAssignments(*this, formula, b, rows, std::size(rows));
  const CIntArray& assigned = formula.GetAssignedPoints();
  ASSERT_EQ(assigned.GetSize(), 4);
  EXPECT_EQ(assigned.GetAt(0), 3);
  EXPECT_EQ(assigned.GetAt(1), 1);
}

// A rule naming a point the pattern lacks reads it as (0, 0), as rules always have,
// and the evaluator names the rule and the point for the grading command.
TEST_F(GradingFixture, RulesNamingAMissingPointAreReported) {
  formula.SetGradingOrientation(0, 7, 0.0f, 0);
  Eval("P2=MOV(P99,1,0)");
  EXPECT_EQ(formula.GetLastError(), kOk);
  EXPECT_NEAR(PointIn(b, 2).x, 1.0f, 1e-4f);  // the value is kept
  EXPECT_NEAR(PointIn(b, 2).y, 0.0f, 1e-4f);
  using Missing = CPatternFormula::MissingPoint;
  ASSERT_EQ(formula.GetMissingPoints().size(), 1u);
  EXPECT_EQ(formula.GetMissingPoints()[0], (Missing{7, 99}));

  // Points that exist add nothing; the same rule and point are named once; another
  // rule's missing point (here the target) is named with that rule.
  formula.SetGradingOrientation(0, 8, 0.0f, 0);
  Eval("P1=MOV(P2,1,0)");
  formula.SetGradingOrientation(0, 7, 0.0f, 0);
  Eval("P2=MOV(P99,1,0)");
  formula.SetGradingOrientation(0, 9, 0.0f, 0);
  Eval("P98=MOV(P1,1,0)");
  ASSERT_EQ(formula.GetMissingPoints().size(), 2u);
  EXPECT_EQ(formula.GetMissingPoints()[1], (Missing{9, 98}));
  formula.ClearMissingPoints();
  EXPECT_TRUE(formula.GetMissingPoints().empty());
}

}  // namespace

namespace {

class BuilderFixture : public NamedFixture {
 public:
  // A tagged point on element `number` carrying `tag`.
  CGeoRef Tagged(int32_t number, float x, float y, const char* tag) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, a, 0), tag);
  }
  CGeoRef Pair(CGeoRef first, CGeoRef second) {
    const CGeoRef both[2] = {first, second};
    return g_geometry.MakeComposite(CGeoRef{}, both, 2);
  }
  CGeoRef Name(const char* text) { return g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text))); }
  // The text of the named formula added last, "" when none was added.
  std::string Added(int before) {
    const char* text = "";
    if (data.GetNamedFormulaList().GetCount() == before + 1) data.GetNamedFormulaList().GetAt(before, nullptr, &text);
    return text;
  }
};

TEST_F(BuilderFixture, MeasurementsBecomeNamedFormulas) {
  const CGeoRef start = Tagged(1, 0, 0, "END(E1,1,0)"), end = Tagged(1, 10, 0, "END(E1,2,0)");
  const CGeoRef corner = Tagged(2, 10, 10, "END(E2,2,0)");
  const CGeoRef lines = Pair(Tagged(1, 5, 0, ""), Tagged(2, 10, 5, ""));
  const float x = 5, y = 10;
  const CGeoRef other = Pair(Tagged(3, 5, 10, ""), g_geometry.MakePoint(&x, &y));  // no element
  struct Row {
    const char* name;
    std::function<void(CGeoRef)> build;
    const char* text;  // "" for nothing added
  };
  const Row rows[] = {
      {"dis", [&](CGeoRef n) { formula.AddMeasureFormula(&data, 1, Pair(start, end), n); }, "DIS(END(E1,1,0), END(E1,2,0))"},
      {"xds", [&](CGeoRef n) { formula.AddMeasureFormula(&data, 2, Pair(start, end), n); }, "XDS(END(E1,1,0), END(E1,2,0))"},
      {"ang", [&](CGeoRef n) { formula.AddMeasureFormula(&data, 9, Pair(start, end), n); }, "ANG(END(E1,1,0), END(E1,2,0))"},
      {"y", [&](CGeoRef n) { formula.AddCoordinateFormula(&data, 2, start, n); }, "Y(END(E1,1,0))"},
      // Point 3 lies at (10, 10); the text names its grading key, 4.
      {"rx", [&](CGeoRef n) { formula.AddCoordinateFormula(&data, 3, corner, n); }, "RX(P4)"},
      {"none", [&](CGeoRef n) { formula.AddCoordinateFormula(&data, 4, Tagged(1, 3, 0, ""), n); }, ""},
      {"sum", [&](CGeoRef n) { formula.AddLengthSumFormula(&data, lines, n); }, "LEN(E1)+LEN(E2)"},
      {"diff", [&](CGeoRef n) { formula.AddLengthDifferenceFormula(&data, lines, Tagged(3, 5, 10, ""), n); },
       "LEN(E1)+LEN(E2)-LEN(E3)"},
      {"empty second", [&](CGeoRef n) { formula.AddLengthDifferenceFormula(&data, lines, other, n); }, ""},
      {"lnp", [&](CGeoRef n) { formula.AddPointAtLengthFormula(&data, Tagged(1, 5, 0, ""), Pair(start, end), n); },
       "LNP(E1,END(E1,1,0),END(E1,2,0))"},
      {"untagged", [&](CGeoRef n) { formula.AddMeasureFormula(&data, 1, Pair(start, CGeoRef{}), n); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int before = data.GetNamedFormulaList().GetCount();
    row.build(Name(row.name));
    EXPECT_EQ(Added(before), row.text);
    if (row.text[0] != '\0') {
      const char* name = "";
      data.GetNamedFormulaList().GetAt(before, &name, nullptr);
      EXPECT_STREQ(name, row.name);
    }
  }
  // Without a text element for its name nothing is stored.
  const int before = data.GetNamedFormulaList().GetCount();
  formula.AddMeasureFormula(&data, 1, Pair(start, end), start);
  EXPECT_EQ(data.GetNamedFormulaList().GetCount(), before);
  // What is stored is a formula the pattern evaluates by name.
  formula.BindSize(&context, a);
  EXPECT_NEAR(Eval("[dis]+[sum]"), 10.0f + 20.0f, 1e-4f);
  EXPECT_EQ(formula.GetLastError(), kOk);
}

}  // namespace
