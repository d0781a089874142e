// Rule texts rewritten for a copied point, and the rules that follow a transform.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "pattern/GradeRuleTable.h"
#include "pattern/PatternGrading.h"
#include "tools/edit/EditTool.h"
#include "tools/edit/tests/EditFixture.h"

namespace {

TEST(RewriteRuleText, EachKindNamesTheNewPoint) {
  struct Row {
    const char* name;
    int16_t kind;
    const char* text;
    bool ok;
    const char* want;
  };
  // 78 characters in; renamed for P12 the text grows by two: 79 fit, 80 do not.
  const std::string fits = "P7=mov(P7," + std::string(64, '1') + ",2)";
  const std::string fitsOut = "P12=mov(P12," + std::string(64, '1') + ",2)";
  const std::string tooLong = "P7=mov(P7," + std::string(65, '1') + ",2)";
  const Row rows[] = {
      {"zero rule", 1, "P7=0,0", true, "P12=0,0"},
      {"move", 2, "P7=mov(P7,1.5,-0.2)", true, "P12=mov(P12,1.5,-0.2)"},
      {"move with a formula", 2, "P7=mov(P7,[S]*0.5,-(2))", true, "P12=mov(P12,[S]*0.5,-(2))"},
      {"nwr keeps three values", 3, "P7=nwr(P7,1,2,3)", true, "P12=nwr(P12,1,2,3)"},
      {"ref keeps its commas", 24, "P7=ref(P7,P3,1,2)", true, "P12=ref(P12,P3,1,2)"},
      {"move without a second comma", 2, "P7=mov(P7,1.5)", false, ""},
      {"nwr with two values", 3, "P7=nwr(P7,1,2)", false, ""},
      {"ref without a comma", 24, "P7=ref(P7)", false, ""},
      {"another kind", 5, "P7=abc(P7,1,2)", false, ""},
      {"a text that just fits the field", 2, fits.c_str(), true, fitsOut.c_str()},
      {"a text one too long for the field", 2, tooLong.c_str(), false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    EXPECT_EQ(CEditTool::RewriteRuleText(row.kind, row.text, 12, out), row.ok);
    if (row.ok) {
      EXPECT_EQ(out, row.want);
    }
  }
}

}  // namespace

namespace {

// Line 1 made as the editing model makes elements (its ends numbered points, linked),
// its end point graded by grade point 7 "P7=mov(P7,1.5,-0.2)" after six others, with
// rules of frame angle 10 and mirror bits 1 in the second list.
class GradedLineFixture : public EditFixture {
 public:
  GradedLineFixture() {
    for (int32_t piece : pieces) {
      CShape line;
      const float p[4] = {1, 0, 3, 0};
      line.SetGeometry(kGeomLine, p, nullptr);
      data.AddElement(piece, 1, 1, line);
    }
    int32_t links[2] = {0, 0};
    data.GetElementLinks(pieces[0], 1, &links[0], &links[1]);
    end = links[1];
    CPatternGrading& g = data.GetGrading();
    for (int32_t key = 901; key <= 906; ++key) g.AddGradePoint(key);
    entry = g.AddGradePoint(end);
    CIntArray sizes;
    sizes.Add(pieces[0]);
    g.SetGradeRules(entry, 0, sizes, 2, "P7=mov(P7,1.5,-0.2)", 0);
    GradeRule turned;
    turned.pieceId = pieces[0];
    turned.code = 3;
    std::strcpy(turned.text, "P7=nwr(P7,1,2,3)");
    turned.amount = 10;
    turned.mode = 1;
    g.ReplaceGradeRules(entry, 1, &turned, 1);
    for (int32_t key = 907; key <= 910; ++key) g.AddGradePoint(key);
    data.CommitJournalStep(0);
  }
  struct Read {
    std::string text;
    int32_t stamp;
    float angle;
    uint16_t mirror;
  };
  Read Rule(int position, int16_t kind) {
    Read r{};
    int32_t piece = 0;
    int16_t code = 0;
    char text[kGradeRuleTextSize + 1] = {};
    data.GetGrading().GetGradeRule(position, kind, 1, &piece, &code, text, &r.stamp);
    data.GetGrading().GetGradeRuleAmount(position, kind, 1, &r.angle, &r.mirror);
    r.text = text;
    return r;
  }
  int32_t end = 0;
  int entry = 0;
};

// A copied line's end point gets its own grade point (12, after the eleven there)
// with the rules renamed for it and numbered on from the pattern's counter.
TEST_F(GradedLineFixture, ACopiedPointGetsItsOldPointsRulesUnderItsOwnNumber) {
  ASSERT_EQ(entry, 7);
  const int32_t counter = data.GetGrading().GetGradeChangeCounter();
  const std::string before = PatternStreamBytes(data);
  CGeoRef in[20] = {};
  in[0] = EverySize({1}, true);
  in[3] = PerPiece({Text("x0y5"), Text("x0y5"), Text("x0y5")});
  ASSERT_EQ(g_editTool.MoveElements(4, C(), in), 0);
  int32_t links[2] = {0, 0};
  ASSERT_EQ(data.GetElementLinks(pieces[0], 2, &links[0], &links[1]), 2);
  EXPECT_EQ(data.GetGrading().FindGradePoint(links[0]), -1) << "the start had no rules";
  ASSERT_EQ(data.GetGrading().FindGradePoint(links[1]), 12);
  const Read moved = Rule(12, 0), framed = Rule(12, 1);
  EXPECT_EQ(moved.text, "P12=mov(P12,1.5,-0.2)");
  EXPECT_EQ(moved.stamp, counter + 1);
  EXPECT_EQ(framed.text, "P12=nwr(P12,1,2,3)");
  EXPECT_EQ(framed.stamp, counter + 2);
  EXPECT_FLOAT_EQ(framed.angle, 10);
  EXPECT_EQ(framed.mirror, 1);
  EXPECT_EQ(data.GetGrading().GetGradeChangeCounter(), counter + 2);
  EXPECT_EQ(Rule(7, 0).text, "P7=mov(P7,1.5,-0.2)") << "the old point keeps its rules";
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

// Turned and mirrored in place: the rules' frames follow. Rotating by 30 adds 30 to
// a rule's angle and takes 30 from one whose mirror bits are 1; flipping about the
// vertical axis toggles mirror bit 1; about the horizontal axis bit 2; about a line
// the angle turns by twice its direction and bit 1 toggles.
TEST_F(GradedLineFixture, RulesTurnAndMirrorWithTheirPoints) {
  struct Row {
    const char* name;
    std::function<int16_t(CGeoRef*)> run;
    float angle0, angle1;     // the rules' angles after (before: 0 and 10)
    uint16_t mirror0, mirror1;  // their mirror bits (before: 0 and 1)
  };
  auto per = [](const CGeoRef& v) { return PerPiece({v, v, v}); };
  const Row rows[] = {
      {"rotate 30", [&](CGeoRef* in) {
         in[1] = per(Pt(0, 0)), in[6] = per(Text("30"));
         return g_editTool.RotateElements(1, C(), 3, in);
       }, 30, -20, 0, 1},
      {"flip about the vertical axis", [&](CGeoRef* in) {
         in[1] = per(Pt(10, 0));
         return g_editTool.FlipElements(2, C(), in);
       }, 0, 10, 1, 0},
      {"flip about the horizontal axis", [&](CGeoRef* in) {
         in[1] = per(Pt(0, 10));
         return g_editTool.FlipElements(1, C(), in);
       }, 0, 10, 2, 3},
      {"flip about the line (0,0)-(1,1)", [&](CGeoRef* in) {
         in[1] = per(Points({{0, 0}, {1, 1}}));
         return g_editTool.FlipElements(3, C(), in);
       }, 90, -80, 1, 0},
      {"move", [&](CGeoRef* in) {
         in[3] = per(Text("x1y1"));
         return g_editTool.MoveElements(4, C(), in);
       }, 0, 10, 0, 1},
  };
  const std::string before = PatternStreamBytes(data);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef in[20] = {};
    in[0] = EverySize({1});
    ASSERT_EQ(row.run(in), 0);
    const Read a = Rule(entry, 0), b = Rule(entry, 1);
    EXPECT_NEAR(a.angle, row.angle0, 1e-3);
    EXPECT_NEAR(b.angle, row.angle1, 1e-3);
    EXPECT_EQ(a.mirror, row.mirror0);
    EXPECT_EQ(b.mirror, row.mirror1);
    EXPECT_EQ(a.text, "P7=mov(P7,1.5,-0.2)");
    data.CommitJournalStep(0);
    data.Undo();
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
}

}  // namespace
