// The edit tool's transforms on a pattern of three sizes, checked against
// coordinates worked out by hand; undo gives back the pattern's bytes.
#include <cmath>
#include <functional>
#include <string>

#include "tools/edit/tests/EditFixture.h"

namespace {

// Kind 2 with D (0,0)-(1,0) and G (5,5)-(5,6): moved by (5,5), turned a quarter
// about (5,5). Undo gives the bytes back.
TEST_F(EditFixture, MoveAndTurnLaysTheFromLineOnTheToLine) {
  PlaceLine(1, {1, 0, 2, 0});
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  ASSERT_EQ(g_editTool.MoveRotateSelection(C(), Selection({1}), 2, LineRef(0, 0, 1, 0), LineRef(5, 5, 5, 6), false), 0);
  ExpectSeg(LineOf(1), {5, 6, 5, 7});
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

}  // namespace

namespace {

// Each command in all three sizes on line 1, (1,0)-(3,0) in S and shifted one right
// per size; the picks are free, so every size takes the first size's move, axis,
// centre or angle. `map` is the transform worked out by hand.
TEST_F(EditFixture, CommandsChangeEverySizeByTheFirstSizesNumbers) {
  using Run = std::function<int16_t(EditFixture&, CGeoRef*)>;
  using Map = std::function<FPoint(FPoint)>;
  struct Row {
    const char* name;
    Run run;
    Map map;
  };
  auto per = [](const CGeoRef& v) { return PerPiece({v, v, v}); };
  auto turn = [](FPoint p, FPoint c, float degrees) {
    const double a = degrees * 3.14159265358979 / 180, dx = p.x - c.x, dy = p.y - c.y;
    return FPoint{static_cast<float>(c.x + dx * std::cos(a) - dy * std::sin(a)),
                  static_cast<float>(c.y + dx * std::sin(a) + dy * std::cos(a))};
  };
  const Row rows[] = {
      {"move by two points",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Points({{0, 0}, {2, 3}}));
         return g_editTool.MoveElements(2, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.x + 2, p.y + 3}; }},
      {"move by typed offsets x2.5y-1",
       [&](EditFixture& f, CGeoRef* in) {
         in[3] = per(Text("x2.5y-1"));
         return g_editTool.MoveElements(4, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.x + 2.5f, p.y - 1}; }},
      {"move by the typed offset y3 alone",
       [&](EditFixture& f, CGeoRef* in) {
         in[3] = per(Text("y3"));
         return g_editTool.MoveElements(4, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.x, p.y + 3}; }},
      // S's box centre (2,0) goes to (12,5); the others move by the same vector.
      {"move centre to point",
       [&](EditFixture& f, CGeoRef* in) {
         in[3] = Pt(12, 5);
         return g_editTool.MoveElements(1, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.x + 10, p.y + 5}; }},
      {"flip about x = 10",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(10, 0));
         return g_editTool.FlipElements(2, f.C(), in);
       },
       [](FPoint p) { return FPoint{20 - p.x, p.y}; }},
      {"flip about y = 2",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(0, 2));
         return g_editTool.FlipElements(1, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.x, 4 - p.y}; }},
      {"flip about the line (0,0)-(1,1)",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Points({{0, 0}, {1, 1}}));
         return g_editTool.FlipElements(3, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.y, p.x}; }},
      {"flip about a picked line (0,0)-(1,1)",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(LineRef(0, 0, 1, 1));
         return g_editTool.FlipElements(4, f.C(), in);
       },
       [](FPoint p) { return FPoint{p.y, p.x}; }},
      {"rotate +90 from three points",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(0, 0)), in[2] = per(Pt(1, 0)), in[5] = per(Pt(0, 1));
         return g_editTool.RotateElements(1, f.C(), 3, in);
       },
       [&](FPoint p) { return turn(p, {0, 0}, 90); }},
      {"rotate -90 from three points",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(0, 0)), in[2] = per(Pt(0, 1)), in[5] = per(Pt(1, 0));
         return g_editTool.RotateElements(2, f.C(), 3, in);
       },
       [&](FPoint p) { return turn(p, {0, 0}, -90); }},
      {"rotate by a typed angle",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(1, 0)), in[2] = per(Pt(3, 0)), in[6] = per(Text("30"));
         return g_editTool.RotateElements(1, f.C(), 3, in);
       },
       [&](FPoint p) { return turn(p, {1, 0}, 30); }},
      // r = 2 and chord 2: 60 degrees.
      {"rotate by a chord",
       [&](EditFixture& f, CGeoRef* in) {
         in[1] = per(Pt(1, 0)), in[2] = per(Pt(3, 0)), in[6] = per(Text("2"));
         return g_editTool.RotateElements(2, f.C(), 3, in);
       },
       [&](FPoint p) { return turn(p, {1, 0}, 60); }},
  };
  PlaceLine(1, {1, 0, 3, 0}, 1, 1);
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef in[20] = {};
    in[0] = EverySize({1});
    ASSERT_EQ(row.run(*this, in), 0);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const float d = static_cast<float>(k);
      const FPoint a = row.map({1 + d, 0}), b = row.map({3 + d, 0});
      ExpectSeg(LineOf(1, k), {a.x, a.y, b.x, b.y});
    }
    data.CommitJournalStep(0);
    data.Undo();
    EXPECT_TRUE(PatternStreamBytes(data) == before) << "undo gives back the bytes";
  }
}

}  // namespace
