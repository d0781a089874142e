// Operation codes: the name table and its argument slots, and where each code places
// its point in the graded size of the fixture's square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "formula/GradedGeometry.h"
#include "formula/tests/GradingFixture.h"

namespace {

constexpr FormulaError kOk = FormulaError::kNone;

// The names as rule texts write them, by the codes the rules are evaluated with,
// written out here rather than taken from the table: a name moved to another code, or
// two names swapped, would grade every stored rule with the wrong operation.
TEST(OperationTable, EveryCodeIsFoundByItsNameAndNoOther) {
  static const char* const kNames[] = {"",    "MOV", "ETP", "RMO", "DSH", "DSV", "DSE", "PLH", "PLV", "PLE",
                                       "PMD", "PMP", "PMR", "VEX", "PER", "ART", "DRT", "EPI", "EEP", "NWR",
                                       "REF", "PEV", "ELE", "DLH", "DLV", "ELH", "ELV", "SPS", "VEY", "EER"};
  ASSERT_EQ(kOperationCodeCount, static_cast<int>(std::size(kNames)));
  for (int code = 1; code <= kOperationCodeCount; ++code) {
    const OperationInfo* info = GetOperationInfo(code);
    ASSERT_NE(info, nullptr);
    SCOPED_TRACE(kNames[code - 1]);
    EXPECT_EQ(static_cast<int>(info->code), code);
    EXPECT_STREQ(info->text, kNames[code - 1]);
    char name[5] = {};
    std::strncpy(name, kNames[code - 1], 4);
    EXPECT_EQ(FindOperationCode(name), code);
  }
  EXPECT_EQ(GetOperationInfo(0), nullptr);
  EXPECT_EQ(GetOperationInfo(31), nullptr);
  const char eer[5] = "EER", move[5] = "MOVE", lower[5] = "mov";
  EXPECT_EQ(FindOperationCode(eer), 30);
  EXPECT_EQ(FindOperationCode(move), 0);   // a cut five-letter name matches nothing
  EXPECT_EQ(FindOperationCode(lower), 0);  // the lexer upper-cases before the lookup
}

// The dispatch table holds a handler for every code of the list and for no other.
TEST(OperationTable, EveryCodeHasAHandlerAndNoOtherCodeDoes) {
  for (int code = 1; code <= kOperationCodeCount; ++code) {
    SCOPED_TRACE(GetOperationInfo(code)->text);
    EXPECT_NE(FindOperationHandler(code), nullptr);
  }
  for (int code : {-1, 0, kOperationCodeCount + 1, 127}) EXPECT_EQ(FindOperationHandler(code), nullptr) << code;
}

TEST(OperationTable, ArgumentSlots) {
  struct Row {
    const char* name;
    int count;
    int kinds[5];
  };
  const Row rows[] = {
      {"MOV", 3, {11, 21, 22}},
      {"DSE", 4, {11, 13, 12, 21}},  // the second written argument goes to P3
      {"NWR", 4, {11, 21, 22, 23}},
      {"PEV", 5, {11, 12, 13, 14, 21}},
      {"EER", 3, {11, 21, 22}},
      {"", 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char name[5] = {};
    std::strncpy(name, row.name, 4);
    const OperationInfo* info = GetOperationInfo(FindOperationCode(name));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->argumentCount, row.count);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(info->kinds[i], row.kinds[i]);
  }
}

TEST(OperationTable, RuleTemplates) {
  struct Row {
    int type;
    const char* text;
  };
  const Row rows[] = {
      {1, "?1=0,0"},          {4, "?1=mov(\\1,#2)"},          {3, "?1=nwr(\\1,#2)"},
      {11, "?1=dse(\\1,&3,&2,#4)"}, {31, "?1=mov(\\1,x(&2),y(&2))"}, {51, "?1=mov(\\1,x(&2),y(&2))"},
      {62, "?1=mov(\\1,-$2)"}, {44, "?1=SPS(\\1,&2,&3,&4)"},
      {7, nullptr},            {45, nullptr},                {50, nullptr}, {63, nullptr}, {0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const char* text = GetGradingRuleTemplate(row.type);
    if (row.text == nullptr)
      EXPECT_EQ(text, nullptr);
    else
      EXPECT_STREQ(text, row.text);
  }
}

// In grading, P1 and P2 are the points 1 and 2; P3 is point 4 (the fixture's third
// grading entry) and P4 point 3.
struct PlaceRow {
  const char* text;
  int32_t key;  // the point of piece b the assignment writes
  FPoint placed;
  FormulaError error;
  int16_t baseFlag;
};

TEST_F(GradingFixture, OperationsPlaceTheirPoint) {
  // ELE: the circles of radius 11 about (0, 0) and (12, 13) cross nearest (10, 0).
  const float half = std::sqrt(42.75f), d = std::sqrt(313.0f);
  const FPoint ele{6.0f + half * 13.0f / d, 6.5f - half * 12.0f / d};
  const PlaceRow rows[] = {
      {"P1=MOV(P1,1,2)", 1, {1, 2}, kOk, 0},
      {"P2=mov(P2,1,2)", 2, {13, 2}, kOk, 0},  // from the current position
      {"P2=MOV(P2,1,2)", 2, {11, 2}, kOk, 1},  // from the base position
      {"P1=REF(P1,2)", 1, {2, 0}, kOk, 0},
      {"P1=RMO(P1,P2,1,1)", 1, {3, 1}, kOk, 0},
      {"P1=NWR(P1,0,2,0)", 1, {0, 2}, kOk, 0},
      {"P1=NWR(P1,-1,0,0)", 1, {-1, 0}, kOk, 0},
      {"P1=NWR(P1,3,4,1.5707963)", 1, {-4, 3}, kOk, 0},
      {"P1=NWR(P1,0,-2,0)", 1, {0, -2}, kOk, 0},
      // PMP: at P2's base position the point moves exactly like P2, at P3's like P3
      {"P4=PMP(P2,P2,P3)", 3, {12, 0}, kOk, 0},
      {"P4=PMP(P3,P2,P3)", 3, {0, 13}, kOk, 0},
      {"P4=PMP(P4,P2,P3)", 3, {11, 11.5f}, kOk, 0},
      {"P1=PMP(P1,P1,P1)", 1, {0, 0}, FormulaError::kOperationFailed, 0},
      {"P1=SPS(P1,P2,P3,P4)", 1, {2, 6}, kOk, 0},
      {"P1=SPS(P1,P2,P1,P1)", 1, {2, 0}, kOk, 0},  // no mirror line: follows P2
      {"P1=PER(P1,P2,P4,0)", 1, {2, 0}, kOk, 0},
      {"P1=PER(P1,P2,P4,1)", 1, {1, 0}, kOk, 0},
      {"P2=PER(P2,P1,MOV(P1,20,0),5)", 2, {10, 0}, kOk, 0},  // on the line: N1 unused
      {"P1=DSH(P1,P2,P1,0)", 1, {2, 0}, kOk, 0},
      {"P1=DSH(P1,P2,P4,0)", 1, {0, 0}, FormulaError::kOperationFailed, 0},  // circle misses
      {"P1=DSV(P1,P3,P1,0)", 1, {0, 3}, kOk, 0},
      {"P1=DSE(P1,P2,P4,0)", 1, {12 - std::sqrt(31.0f), 0}, kOk, 0},
      {"P2=PLV(P2,P3)", 2, {12, 1}, kOk, 0},
      {"P2=PLH(P2,P4)", 2, {12, 0}, kOk, 0},
      {"P2=PLE(P2,P4,P2,P1)", 2, {12, 0}, kOk, 0},
      {"P2=PLE(P2,P1,P2,P1)", 2, {0, 0}, FormulaError::kOperationFailed, 0},  // parallel
      {"P4=EPI(P4,P2,P3)", 3, {12, 13}, kOk, 0},
      {"P1=EER(P1,1,2)", 1, {2, 0}, kOk, 0},  // moves by the crossing's displacement
      {"P4=EER(P4,2,3)", 3, {12, 13}, kOk, 0},
      {"P1=EER(P1,1,3)", 1, {0, 0}, FormulaError::kOperationFailed, 0},  // parallel
      {"P1=EER(P1,1,99)", 1, {0, 0}, FormulaError::kOperationFailed, 0},
      {"P4=EER(P4,12,15)", 3, {0, 0}, FormulaError::kOperationFailed, 0},  // code 30 runs: no such elements
      {"P1=EER(P1,1.4,1.6)", 1, {2, 0}, kOk, 0},  // element numbers rounded
      {"P2=ETP(P2,P1,1)", 2, {11, 0}, kOk, 0},
      {"P2=ETP(P2,P3,1)", 2, {0, 0}, FormulaError::kOperationFailed, 0},  // no element through both
      {"P2=VEY(P2,P4,1)", 2, {14, 1}, kOk, 0},
      {"P2=VEY(P2,P1,1)", 2, {0, 0}, FormulaError::kOperationFailed, 0},  // never reaches y = 1
      {"P2=VEX(P2,P1,1)", 2, {11, 0}, kOk, 0},
      {"P2=ART(P2,P1,90,0)", 2, {0, 10}, kOk, 0},
      {"P2=ART(P2,P1,90,1)", 2, {0, 11}, kOk, 0},
      {"P2=DRT(P2,P1,10,0)", 2, {7.0710678f, 7.0710678f}, kOk, 0},
      {"P1=PEV(P1,P2,P2,P4,0)", 1, {2, 0}, kOk, 0},
      {"P1=PEV(P1,P2,P2,P4,1)", 1, {1, 0}, kOk, 0},
      {"P2=PMD(P2,P1,P2,1)", 2, {11, 0}, kOk, 0},
      {"P2=PMR(P2,P1,P2)", 2, {12, 0}, kOk, 0},
      {"P2=DLH(P2,P1,1,0)", 2, {std::sqrt(99.0f), 1}, kOk, 0},
      {"P2=DLV(P2,P1,0,2)", 2, {10, std::sqrt(44.0f)}, kOk, 0},
      {"P2=ELH(P2,P1,1,0)", 2, {std::sqrt(99.0f), 1}, kOk, 0},
      {"P2=ELE(P2,P1,P4,1,1)", 2, ele, kOk, 0},
      {"P2=ELE(P2,P1,P4,0,1)", 2, {0, 0}, FormulaError::kOperationFailed, 0},  // fails, not kept
      // refusals of the frame
      {"P3=MOV(P3,1)", 4, {0, 0}, FormulaError::kArgumentCount, 0},
      {"P3=MOVE(P3,1,2)", 4, {0, 0}, FormulaError::kUnknownFunction, 0},
      {"P3=MOV(P3,P1,2)", 4, {0, 0}, FormulaError::kUnknownSymbol, 0},  // a point where a number goes
      {"P3=MOV(7,1,2)", 4, {0, 0}, FormulaError::kUnknownSymbol, 0},
  };
  for (const PlaceRow& row : rows) {
    SCOPED_TRACE(row.text);
    formula.SetGradingOrientation(row.baseFlag, 0, 0.0f, 0);
    const FPoint before = PointIn(b, row.key);
    EXPECT_EQ(Eval(row.text), 0.0f);
    EXPECT_EQ(formula.GetLastError(), row.error);
    const FPoint after = PointIn(b, row.key);
    if (row.error == kOk) {
      EXPECT_NEAR(after.x, row.placed.x, 2e-3f);
      EXPECT_NEAR(after.y, row.placed.y, 2e-3f);
    } else {
      EXPECT_EQ(after.x, before.x);  // a failed step writes nothing
      EXPECT_EQ(after.y, before.y);
    }
    data.GetPoints().MovePoint(b, row.key, before.x, before.y);
  }
}

TEST_F(GradingFixture, RotationAndMirrorTurnTheOffset) {
  struct Row {
    int16_t mirror;
    FPoint placed;
  };
  // Rotation 90: (1, 0) turns to (0, 1); mirror 2 (x changes sign) keeps it, mirror
  // 1 (y changes sign) takes it below.
  const Row rows[] = {{0, {0, 1}}, {2, {0, 1}}, {1, {0, -1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mirror);
    formula.SetGradingOrientation(0, 0, 90.0f, row.mirror);
    Eval("P1=MOV(P1,1,0)");
    ASSERT_EQ(formula.GetLastError(), kOk);
    const FPoint p = PointIn(b, 1);
    EXPECT_NEAR(p.x, row.placed.x, 1e-4f);
    EXPECT_NEAR(p.y, row.placed.y, 1e-4f);
    data.GetPoints().MovePoint(b, 1, 0, 0);
  }
}

TEST_F(GradingFixture, AnOperationAsAnArgumentHandsOnItsPoint) {
  // The inner PMP places point 3's stand-in at (11, 11.5); the outer MOV moves that.
  Eval("P4=MOV(PMP(P4,P2,P3),1,0)");
  ASSERT_EQ(formula.GetLastError(), kOk);
  const FPoint p = PointIn(b, 3);
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);  // not (1, 0): the registers live for the whole text
  EXPECT_NEAR(p.y, 11.5f, 1e-4f);
}

TEST_F(GradingFixture, TenResultsATextAndNoMore) {
  std::string ten = "P1", eleven;
  for (int i = 0; i < 10; ++i) ten = "MOV(" + ten + ",1,0)";
  Eval("P1=" + ten);
  EXPECT_EQ(formula.GetLastError(), kOk);
  EXPECT_NEAR(PointIn(b, 1).x, 10.0f, 1e-4f);
  eleven = "P1=MOV(" + ten + ",1,0)";
  Eval(eleven);
  EXPECT_EQ(formula.GetLastError(), FormulaError::kStackFull);
  // A text of its own starts from empty registers again.
  Eval("P1=MOV(P1,1,0)");
  EXPECT_EQ(formula.GetLastError(), kOk);
}

TEST_F(GradingFixture, OperationsNeedABoundPattern) {
  CPatternFormula unbound;
  const char text[] = "P1=MOV(P1,1,0)";
  EXPECT_EQ(unbound.EvaluateText(&context, text, sizeof text - 1), 0.0f);
  EXPECT_EQ(unbound.GetLastError(), FormulaError::kNoPatternBound);
  EXPECT_EQ(PointIn(b, 1).x, 0.0f);
}

TEST_F(GradingFixture, CurveLengthenedByEtpIsStoredInTheSize) {
  // E5: a curve from point 2 to point 3 bulging right, not yet graded in size b.
  const float points[8] = {10, 0, 11, 5, 10, 10, 0, 0};
  CShape curve;
  int16_t count = 3;
  ASSERT_EQ(curve.SetGeometry(kGeomSmoothCurve, points, &count), 0);
  for (int32_t piece : {a, b}) ASSERT_NE(data.AddElement(piece, 1, 5, curve), 0);
  ElementPoints unmoved;
  ASSERT_TRUE(ReadElementPoints(curve, &unmoved));

  // E5 and E2 both run through points 2 and 3: ETP needs exactly one element.
  Eval("P4=ETP(P4,P2,1)");
  EXPECT_EQ(formula.GetLastError(), FormulaError::kOperationFailed);
  ASSERT_EQ(data.DeleteElement(a, 2), 0);
  // Deleting drops the grading points that have no rules yet: enter them again.
  for (int32_t key : {1, 2, 4, 3})
    if (data.GetGrading().FindGradePoint(key) < 1) data.GetGrading().AddGradePoint(key);
  Eval("P4=ETP(P4,P2,1)");
  ASSERT_EQ(formula.GetLastError(), kOk);

  const int32_t id = PackElementId(5, b, 0);
  EXPECT_GE(formula.GetChangedElements().Find(id), 0);
  CShape stored;
  ASSERT_NE(data.GetElementShape(id, stored), 0);
  ElementPoints e;
  ASSERT_TRUE(ReadElementPoints(stored, &e));
  EXPECT_NEAR(ElementLength(e), ElementLength(unmoved) + 1.0f, 0.02f);  // one longer at its end
  // Moved with point 2 by (2, 0); point 3 sits at the new end.
  const std::vector<FPoint> course = SmoothedCourse(e);
  ASSERT_FALSE(course.empty());
  EXPECT_NEAR(course.front().x, 12.0f, 1e-3f);
  const FPoint end = PointIn(b, 3);
  EXPECT_NEAR(end.x, course.back().x, 1e-3f);
  EXPECT_NEAR(end.y, course.back().y, 1e-3f);
  EXPECT_GT(end.y, 10.5f);
}

}  // namespace
