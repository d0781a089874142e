// The edit tool's transforms on a pattern of three sizes, checked against
// coordinates worked out by hand; undo gives back the pattern's bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>
#include <string>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceElement.h"
#include "testkit/InstanceSamples.h"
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
      {"move by offsets as the key-in bar hands them over",
       [&](EditFixture& f, CGeoRef* in) {
         in[3] = per(Text("[x]2.5[y]-1"));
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

namespace {

FPoint Turned(FPoint p, FPoint c, float degrees) {
  const double a = degrees * 3.14159265358979 / 180, dx = p.x - c.x, dy = p.y - c.y;
  return {static_cast<float>(c.x + dx * std::cos(a) - dy * std::sin(a)),
          static_cast<float>(c.y + dx * std::sin(a) + dy * std::cos(a))};
}

// The reference line is the element itself, from (0,0) at z degrees, the pivot its
// start; M and L lie one and two to the right and turn by S's turn about S's pivot.
TEST_F(EditFixture, StraightenTurnsByTheMastersTurnInEverySize) {
  struct Row {
    int16_t mode;  // 1 upright, 2 level
    float z;
    float turn;
  };
  const Row rows[] = {{2, 30, -30}, {2, 200, -20}, {2, 300, 60}, {1, 100, -10}, {1, 250, 20}, {1, 30, 60}};
  int32_t number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + " at " + std::to_string(row.z));
    ++number;
    const double r = row.z * 3.14159265358979 / 180;
    const FPoint end{static_cast<float>(2 * std::cos(r)), static_cast<float>(2 * std::sin(r))};
    PlaceLine(number, {0, 0, end.x, end.y}, 1, 1);
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);
    CGeoRef in[20] = {};
    in[0] = EverySize({number});
    in[1] = EverySize({number});
    in[2] = PerPiece({Pt(0, 0), Pt(0, 0), Pt(0, 0)});
    ASSERT_EQ(g_editTool.StraightenElements(row.mode, C(), in), 0);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const float d = static_cast<float>(k);
      const FPoint a = Turned({d, 0}, {0, 0}, row.turn), b = Turned({end.x + d, end.y}, {0, 0}, row.turn);
      ExpectSeg(LineOf(number, k), {a.x, a.y, b.x, b.y});
    }
    data.CommitJournalStep(0);
    data.Undo();
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
}

// Nothing to do is no step of the history: the dispatcher is told nothing changed.
TEST_F(EditFixture, ACommandThatChangesNothingAnswersNothingDone) {
  PlaceLine(1, {1, 0, 3, 0});
  CGeoRef in[20] = {};
  in[0] = EverySize({1});
  in[3] = PerPiece({Text("x0y0"), Text("x0y0"), Text("x0y0")});
  EXPECT_EQ(g_editTool.MoveElements(4, C(), in), 1) << "a move by nothing";
  CGeoRef none[20] = {};
  EXPECT_EQ(g_editTool.FlipElements(2, C(), none), 1) << "no elements picked";
  EXPECT_EQ(g_editTool.DeleteElements(C(), CGeoRef{}), 1);
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
}

// A chord longer than the diameter (or twice the line) has no angle: the piece is
// refused and nothing is built from a NaN.
// Along two lines by a walked length 5: the target element at s2 = (20,0) running
// towards e2 = (23,0) is the quarter arc about (20,10), radius 10, from (20,0) to
// (30,10) (from its far end back to s2 it points 45 degrees off e2's direction, line 4
// going down 90), so T2 is 0.5 rad round the arc and r = 20 sin(0.25); the circle
// about s1 = (0,0) cuts the source line (0,0)-(10,0) at (r,0). The chord s2-T2 leans
// 0.25 rad: the source is laid s1 onto s2 and turned by that, in every size. Without
// the walk it is laid along (20,0)-(23,0). A source too short to meet the circle is
// refused.
TEST_F(EditFixture, MoveAlongTwoLinesMeetsAtTheWalkedLength) {
  struct Row {
    const char* name;
    float walk;
    Seg source;
    int16_t answer;
    Seg want;
  };
  const double t = 0.25;
  const Row rows[] = {
      {"walked 5 along the arc", 5, {0, 0, 10, 0}, 0,
       {20, 0, static_cast<float>(20 + 10 * std::cos(t)), static_cast<float>(10 * std::sin(t))}},
      {"no walk: laid along the picked line", 0.005f, {0, 0, 10, 0}, 0, {20, 0, 30, 0}},
      {"a source shorter than the circle's radius", 5, {0, 0, 2, 0}, 1, {0, 0, 2, 0}},
  };
  // Each row's figure 100 higher than the last, its elements numbered 10 on.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t n = static_cast<int32_t>(&row - rows) * 10;
    const float y = static_cast<float>(n) * 10;
    auto up = [y](Seg q) { return Seg{q.x1, q.y1 + y, q.x2, q.y2 + y}; };
    PlaceLine(1 + n, up(row.source));
    PlaceLine(4 + n, up({20, -6, 20, 0}));
    const float arc[5] = {20, 10 + y, 10, 270, 360};
    for (size_t k = 0; k < pieces.size(); ++k) data.Place(5 + n, pieces[k], 1, kGeomArc, arc, nullptr);
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);
    CParRecord memory(16);
    memory.SetFloat(2, row.walk);
    ASSERT_TRUE(memory.Write(10405));
    CGeoRef in[20] = {};
    in[0] = EverySize({1 + n});
    const CGeoRef l1 = Points({{0, y}, {1, y}}), l2 = Points({{20, y}, {23, y}});
    in[1] = PerPiece({l1, l1, l1}), in[2] = PerPiece({l2, l2, l2});
    EXPECT_EQ(g_editTool.MoveElements(3, C(), in), row.answer);
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(k);
      ExpectSeg(LineOf(1 + n, k), up(row.want));
    }
    ExpectSeg(LineOf(4 + n), up({20, -6, 20, 0}));
    if (row.answer == 0) {
      data.CommitJournalStep(0);
      data.Undo();
    }
    EXPECT_TRUE(PatternStreamBytes(data) == before);
    std::remove(CParRecord::PathOf(10405).c_str());
  }
}

// Measuring two lines with a walked length: the source element laid from line A onto
// line B meets the target where the walk ends. Line A (0,0)-(1,0) on the line
// (0,0)-(10,0); line B leans 0.25 rad above the arc about (20,10) from (20,0): laid
// there, the line cuts the arc again 20 sin 0.25 from its start. The line (40,0)-(50,0)
// as the target meets it nowhere else; without a walk nothing is walked.
TEST_F(EditFixture, MeasuringTwoLinesFindsWhereTheWalkEnds) {
  const float t = 0.25f;
  struct Row {
    const char* name;
    float walk;
    bool arc;
    float walked;
  };
  const Row rows[] = {
      {"along an arc", 5, true, 20 * std::sin(t)},
      {"along a line it leaves", 5, false, 0},
      {"no walk", 0, true, 0},
  };
  PlaceLine(1, {0, 0, 10, 0});
  const float arc[5] = {20, 10, 10, 270, 360};
  for (size_t k = 0; k < pieces.size(); ++k) data.Place(5, pieces[k], 1, kGeomArc, arc, nullptr);
  PlaceLine(6, {40, 0, 50, 0});
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParRecord memory(16);
    memory.SetWord(0, 3);
    memory.SetFloat(2, row.walk);
    ASSERT_TRUE(memory.Write(10405, 7));
    const float x = row.arc ? 20 : 40;
    CGeoRef in[20] = {};
    in[0] = Selection({1});
    in[1] = Points({{0, 0}, {1, 0}});
    in[2] = Points({{x, 0}, {x + std::cos(t), std::sin(t)}});
    EXPECT_EQ(g_editTool.RotateElements(1, C(), 2, in), 0);
    CParRecord measured(16);
    ASSERT_TRUE(measured.Read(10405));
    EXPECT_EQ(measured.Word(0), 3) << "the option is kept";
    EXPECT_NEAR(measured.Float(2), row.walked, 1e-3);
    EXPECT_NEAR(measured.Float(6), t * 57.29578f, 1e-3);
    EXPECT_NEAR(measured.Float(10), 2 * std::sin(t / 2), 1e-4);
    EXPECT_TRUE(PatternStreamBytes(data) == before) << "measuring changes nothing";
  }
  std::remove(CParRecord::PathOf(10405).c_str());
}

TEST_F(EditFixture, AChordLongerThanTheDiameterIsRefused) {
  PlaceLine(1, {1, 0, 3, 0});
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  CGeoRef in[20] = {};
  in[0] = EverySize({1});
  const CGeoRef centre = Pt(1, 0), circle = Pt(3, 0), chord = Text("5");
  in[1] = PerPiece({centre, centre, centre}), in[2] = PerPiece({circle, circle, circle});
  in[6] = PerPiece({chord, chord, chord});
  EXPECT_EQ(g_editTool.RotateElements(2, C(), 3, in), 1);
  EXPECT_TRUE(PatternStreamBytes(data) == before);

  // Move along two lines, turned by the chord 5 of the 2 long line (1,0)-(3,0).
  CParRecord memory(16);
  memory.SetWord(0, 2);
  memory.SetFloat(10, 5);
  ASSERT_TRUE(memory.Write(10405));
  CGeoRef move[20] = {};
  move[0] = EverySize({1});
  const CGeoRef l1 = Points({{1, 0}, {3, 0}}), l2 = Points({{5, 5}, {5, 7}});
  move[1] = PerPiece({l1, l1, l1}), move[2] = PerPiece({l2, l2, l2});
  EXPECT_EQ(g_editTool.MoveElements(3, C(), move), 1);
  EXPECT_TRUE(PatternStreamBytes(data) == before);
  for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(std::isnan(LineOf(1, k).x2));
  std::remove(CParRecord::PathOf(10405).c_str());
}

}  // namespace

namespace {

// A square piece (elements 1 to 4) drawn on layer 4 in every size with its outline
// list, the pattern using layers 1 to 6 (element 9 on layer 6), and a loose line 5.
class PieceFixture : public EditFixture {
 public:
  PieceFixture() {
    PlaceLine(1, {0, 0, 4, 0}, 4);
    PlaceLine(2, {4, 0, 4, 4}, 4);
    PlaceLine(3, {4, 4, 0, 4}, 4);
    PlaceLine(4, {0, 4, 0, 0}, 4);
    PlaceLine(5, {0, 6, 4, 6}, 1, 1);
    PlaceLine(9, {20, 20, 21, 20}, 6);
    CIntArray outline;
    for (int32_t n : {1, 2, -3, 4}) outline.Add(n);
    for (int32_t piece : pieces) data.SetLayerPieceList(piece, 4, 1, outline);
    data.CommitJournalStep(0);
  }
  std::vector<int32_t> Outline(size_t k, int32_t layer) {
    CIntArray list;
    data.GetLayerPieceIdList(pieces[k], layer, 1, list);
    return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
  }
};

// The whole piece copied and moved: a new layer 7 in every size, the copies carrying
// one number each in all sizes, the outline naming the copies; the originals stay.
TEST_F(PieceFixture, AWholePieceCopiedGoesOntoTheNextFreeLayerInEverySize) {
  const std::string before = PatternStreamBytes(data);
  CGeoRef in[20] = {};
  in[0] = EverySize({1, 2, 3, 4}, true);
  in[1] = PerPiece({Points({{0, 0}, {10, 0}}), Points({{0, 0}, {10, 0}}), Points({{0, 0}, {10, 0}})});
  ASSERT_EQ(g_editTool.MoveElements(2, C(), in), 0);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ExpectSeg(LineOf(1, k), {0, 0, 4, 0});  // the original stays
    for (int32_t n = 10; n <= 13; ++n) {
      ASSERT_TRUE(Exists(n, k)) << n;
      EXPECT_EQ(data.GetElementLayer(pieces[k], n), 7);
    }
    ExpectSeg(LineOf(10, k), {10, 0, 14, 0});
    ExpectSeg(LineOf(12, k), {14, 4, 10, 4});
    EXPECT_EQ(Outline(k, 7), (std::vector<int32_t>{10, 11, -12, 13}));
    EXPECT_FALSE(Exists(14, k));
  }
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

// Mirrored copies keep the outline's turning sense: the list runs backwards with
// every sign inverted.
TEST_F(PieceFixture, AMirroredCopyOfAPieceReversesItsOutline) {
  CGeoRef in[20] = {};
  in[0] = EverySize({1, 2, 3, 4}, true);
  in[1] = PerPiece({Pt(10, 0), Pt(10, 0), Pt(10, 0)});
  ASSERT_EQ(g_editTool.FlipElements(2, C(), in), 0);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ExpectSeg(LineOf(10, k), {20, 0, 16, 0});
    EXPECT_EQ(Outline(k, 7), (std::vector<int32_t>{-13, 12, -11, -10}));
  }
}

// The piece's first edge carries an attachment link naming its neighbours and the
// loose line 5 (not copied). Copied with the piece, the copy's link names the
// copies (line 5 stays itself); mirrored, its sign turns and its start and end
// values, positions, amounts and factors change places, its kinds and ids do not.
class AttachmentFixture : public PieceFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AttachmentFixture, ACopiedEdgesAttachmentNamesTheCopiesAndTurnsWhenMirrored) {
  struct Row {
    bool mirrored;
  };
  {
    const Row row{GetParam()};
    for (size_t k = 0; k < pieces.size(); ++k) {
      uint8_t link[LinkRec::kSize38] = {};
      RecSetI16(link, LinkRec::kSide, 1);
      RecSetI16(link, LinkRec::kStartValue, 2);
      RecSetI16(link, LinkRec::kEndValue, 3);
      RecSetI32(link, LinkRec::kId1, PackElementId(2, pieces[k], 0));
      RecSetI32(link, LinkRec::kId2, -PackElementId(4, pieces[k], 0));
      RecSetI32(link, LinkRec::kStartId, PackElementId(4, pieces[k], 0));
      RecSetI32(link, LinkRec::kEndId, PackElementId(5, pieces[k], 0));
      RecSetF32(link, LinkRec::kStartLength, 0.5f);
      RecSetF32(link, LinkRec::kEndLength, 1.5f);
      RecSetI16(link, LinkRec::kStartKind, 13);
      RecSetI16(link, LinkRec::kEndKind, 99);
      RecSetF32(link, LinkRec::kStartAmount, 10);
      RecSetF32(link, LinkRec::kStartFactor, 1);
      RecSetF32(link, LinkRec::kEndAmount, 20);
      RecSetF32(link, LinkRec::kEndFactor, 2);
      RecSetI32(link, LinkRec::kLastId, PackElementId(3, pieces[k], 0));
      const int32_t first = PackElementId(1, pieces[k], 0);
      ASSERT_EQ(data.AddElementLink(pieces[k], first, kLinkAttach, link), 0);
    }
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);
    CGeoRef in[20] = {};
    in[0] = EverySize({1, 2, 3, 4}, true);
    if (row.mirrored) {
      in[1] = PerPiece({Pt(10, 0), Pt(10, 0), Pt(10, 0)});
      ASSERT_EQ(g_editTool.FlipElements(2, C(), in), 0);
    } else {
      in[1] = PerPiece({Points({{0, 0}, {10, 0}}), Points({{0, 0}, {10, 0}}), Points({{0, 0}, {10, 0}})});
      ASSERT_EQ(g_editTool.MoveElements(2, C(), in), 0);
    }
    const int16_t m = row.mirrored ? -1 : 1;
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(k);
      CShape copy;
      ASSERT_NE(C().GetElement(PackElementId(10, pieces[k], 0), copy), 0);
      HeapBlock<void> got;
      ASSERT_EQ(copy.GetLink(got.out()), kLinkAttach);
      ASSERT_TRUE(got);
      const uint8_t* l = static_cast<const uint8_t*>(got.get());
      auto id = [&](int32_t n) { return PackElementId(n, pieces[k], 0); };
      EXPECT_EQ(RecI16(l, LinkRec::kSide), m);
      EXPECT_EQ(RecI16(l, LinkRec::kStartValue), row.mirrored ? 3 : 2);
      EXPECT_EQ(RecI16(l, LinkRec::kEndValue), row.mirrored ? 2 : 3);
      EXPECT_EQ(RecI32(l, LinkRec::kId1), id(11));
      EXPECT_EQ(RecI32(l, LinkRec::kId2), -id(13));
      EXPECT_EQ(RecI32(l, LinkRec::kStartId), id(13));
      EXPECT_EQ(RecI32(l, LinkRec::kEndId), id(5)) << "an element not copied stays itself";
      EXPECT_EQ(RecI32(l, LinkRec::kLastId), id(12));
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kStartLength), row.mirrored ? 1.5f : 0.5f);
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kEndLength), row.mirrored ? 0.5f : 1.5f);
      EXPECT_EQ(RecI16(l, LinkRec::kStartKind), 13);
      EXPECT_EQ(RecI16(l, LinkRec::kEndKind), 99);
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kStartAmount), row.mirrored ? 20 : 10);
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kStartFactor), row.mirrored ? 2 : 1);
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kEndAmount), row.mirrored ? 10 : 20);
      EXPECT_FLOAT_EQ(RecF32(l, LinkRec::kEndFactor), row.mirrored ? 1 : 2);
    }
    data.CommitJournalStep(0);
    data.Undo();
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
}

INSTANTIATE_TEST_SUITE_P(MovedAndMirrored, AttachmentFixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "mirrored" : "moved"; });

// The whole-layer list belongs to one command. Aligning the sizes never visits the
// shown master piece; it once took the list the last master command left, so a
// whole piece nobody picked moved with the picked line.
TEST_F(PieceFixture, AligningSizesMovesOnlyThePickedElementsAfterAWholePieceMoved) {
  CGeoRef in[20] = {};
  in[0] = EverySize({1, 2, 3, 4});
  in[3] = PerPiece({Text("x1"), Text("x1"), Text("x1")});
  ASSERT_EQ(g_editTool.MoveElements(4, C(), in), 0);
  ExpectSeg(LineOf(1, 1), {1, 0, 5, 0});
  data.CommitJournalStep(0);

  // Line 5 ends at (4,6) in S, (5,6) in M and (6,6) in L: they are stacked on S.
  const FPoint end{4, 6};
  CGeoRef align[20] = {};
  align[0] = PerPiece({Selection({5}, 0)});
  align[1] = g_geometry.MakeTaggedPoint(2, &end, &end, 0, GetPatternHandle(&data), 0, "END(E5,2,0)");
  ASSERT_EQ(g_editTool.AlignSizesAtPoint(C(), align), 0);
  ExpectSeg(LineOf(5, 1), {0, 6, 4, 6});
  ExpectSeg(LineOf(5, 2), {0, 6, 4, 6});
  SCOPED_TRACE("the piece was not picked");
  ExpectSeg(LineOf(1, 1), {1, 0, 5, 0});
  ExpectSeg(LineOf(1, 2), {1, 0, 5, 0});
}

}  // namespace

namespace {

// Random selections of eight lines in three sizes, their ends graded: a move by v
// then by -v, a turn by a then by -a and a flip done twice each give the geometry
// back within 1e-4 and the grading rules as they were.
TEST_F(EditFixture, TransformsUndoneByTheirInverseGiveEverythingBack) {
  std::mt19937 random(47);
  std::uniform_real_distribution<float> coordinate(-8, 8), angle(-180, 180);
  for (int32_t n = 1; n <= 8; ++n) {
    const float x = coordinate(random), y = coordinate(random), dx = coordinate(random), dy = coordinate(random);
    for (size_t k = 0; k < pieces.size(); ++k) {
      CShape line;
      const float p[4] = {x + static_cast<float>(k), y, x + dx, y + dy};
      line.SetGeometry(kGeomLine, p, nullptr);
      data.AddElement(pieces[k], 1, n, line);
    }
    int32_t links[2] = {0, 0};
    data.GetElementLinks(pieces[0], n, &links[0], &links[1]);
    const int entry = data.GetGrading().AddGradePoint(links[0]);
    CIntArray sizes;
    sizes.Add(pieces[0]);
    const std::string text = "P" + std::to_string(entry) + "=mov(P" + std::to_string(entry) + ",1,2)";
    data.GetGrading().SetGradeRules(entry, 0, sizes, 2, text.c_str(), 0);
  }
  data.CommitJournalStep(0);
  auto geometry = [&] {
    std::vector<float> all;
    for (size_t k = 0; k < pieces.size(); ++k)
      for (int32_t n = 1; n <= 8; ++n) {
        const Seg s = LineOf(n, k);
        all.insert(all.end(), {s.x1, s.y1, s.x2, s.y2});
      }
    return all;
  };
  auto rules = [&] {
    std::vector<float> all;
    for (int e = 1; e <= data.GetGrading().GetGradePointCount(); ++e) {
      float amount = 0;
      uint16_t mode = 0;
      data.GetGrading().GetGradeRuleAmount(e, 0, 1, &amount, &mode);
      all.insert(all.end(), {amount, static_cast<float>(mode)});
    }
    return all;
  };
  auto per = [](const CGeoRef& v) { return PerPiece({v, v, v}); };
  const std::vector<float> shape = geometry(), graded = rules();
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::vector<int32_t> picked;
    for (int32_t n = 1; n <= 8; ++n)
      if (random() % 2 == 0) picked.push_back(n);
    if (picked.empty()) picked.push_back(1 + static_cast<int32_t>(random() % 8));
    std::vector<CGeoRef> each;
    for (size_t k = 0; k < pieces.size(); ++k) {
      CIntArray ids;
      for (int32_t n : picked) ids.Add(PackElementId(n, pieces[k], 0));
      each.push_back(g_geometry.MakeTaggedPointsForIds(&data, ids));
    }
    const CGeoRef selection = PerPiece(each);
    const float vx = coordinate(random), vy = coordinate(random), a = angle(random);
    const FPoint centre{coordinate(random), coordinate(random)};
    for (int kind = 0; kind < 3; ++kind) {
      for (int twice = 0; twice < 2; ++twice) {
        CGeoRef in[20] = {};
        in[0] = selection;
        const float sign = twice == 0 ? 1.0f : -1.0f;
        if (kind == 0) {
          in[1] = per(Points({{0, 0}, {sign * vx, sign * vy}}));
          ASSERT_EQ(g_editTool.MoveElements(2, C(), in), 0);
        } else if (kind == 1) {
          const std::string typed = std::to_string(sign * a);
          in[1] = per(Pt(centre.x, centre.y)), in[6] = per(Text(typed.c_str()));
          ASSERT_EQ(g_editTool.RotateElements(1, C(), 3, in), 0);
        } else {
          in[1] = per(Points({{centre.x, centre.y}, {centre.x + vx, centre.y + vy}}));
          ASSERT_EQ(g_editTool.FlipElements(3, C(), in), 0);
        }
        data.CommitJournalStep(0);
        if (twice == 0) {
          const std::vector<float> moved = geometry();
          float most = 0;
          for (size_t i = 0; i < moved.size(); ++i) most = std::max(most, std::fabs(moved[i] - shape[i]));
          EXPECT_GT(most, 1e-2) << "kind " << kind << " changed nothing";
        }
      }
      const std::vector<float> now = geometry(), now2 = rules();
      for (size_t i = 0; i < now.size(); ++i) ASSERT_NEAR(now[i], shape[i], 1e-4) << "kind " << kind << " at " << i;
      for (size_t i = 0; i < now2.size(); ++i) ASSERT_NEAR(now2[i], graded[i], 1e-3) << "kind " << kind << " rule " << i;
    }
  }
}

}  // namespace

namespace {

// Each size loses the elements picked in it; a size with nothing picked keeps its
// own, and picks beyond the target pieces are passed over.
TEST_F(EditFixture, DeleteTakesEachSizesOwnPicks) {
  PlaceLine(1, {0, 0, 1, 0});
  PlaceLine(2, {0, 1, 1, 1});
  data.CommitJournalStep(0);
  const CGeoRef extra = Selection({1}, 0);
  const CGeoRef input = PerPiece({Selection({1}, 0), Selection({2}, 1), CGeoRef{}, extra});
  ASSERT_EQ(g_editTool.DeleteElements(C(), input), 0);
  EXPECT_FALSE(Exists(1, 0));
  EXPECT_TRUE(Exists(2, 0));
  EXPECT_TRUE(Exists(1, 1));
  EXPECT_FALSE(Exists(2, 1));
  EXPECT_TRUE(Exists(1, 2));
  EXPECT_TRUE(Exists(2, 2));
}

// Marks follow their host; a layer whose visible shapes are all picked goes whole,
// hidden shapes included; with one visible shape left out only the picks move.
TEST_F(PieceFixture, HiddenShapesGoWithAWholePieceAndOnlyThen) {
  // Element 7 on the piece's layer is its piece information, which the filter hides
  // while none of the piece information's parts is shown.
  std::vector<uint8_t> block(1194, 0);
  for (int32_t piece : pieces) {
    const float p[6] = {1, 1, 1, 3, 2, 2};
    data.Place(7, piece, 4, kGeomPieceInfo, p, block.data());
  }
  const uint32_t saved = g_elementFilter.GetMask();
  g_elementFilter.SetMask(saved & ~(0x20u | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x2000000 | 0x4000000));
  data.CommitJournalStep(0);
  struct Row {
    const char* name;
    std::initializer_list<int32_t> picked;
    bool whole;
  };
  const Row rows[] = {{"every visible shape", {1, 2, 3, 4}, true}, {"one left out", {1, 2, 3}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternStreamBytes(data);
    CGeoRef in[20] = {};
    in[0] = EverySize(row.picked);
    in[3] = PerPiece({Text("x5"), Text("x5"), Text("x5")});
    ASSERT_EQ(g_editTool.MoveElements(4, C(), in), 0);
    CShape hidden;
    C().GetElement(PackElementId(7, pieces[1], 0), hidden);
    float p[6] = {};
    hidden.GetPoints(p);
    EXPECT_FLOAT_EQ(p[0], row.whole ? 6 : 1) << "the hidden polyline";
    ExpectSeg(LineOf(4, 1), row.whole ? Seg{5, 4, 5, 0} : Seg{0, 4, 0, 0});
    data.CommitJournalStep(0);
    data.Undo();
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
  g_elementFilter.SetMask(saved);
}

}  // namespace

namespace {

// Mark 8 stands on line 1 in every size.
class MarkFixture : public EditFixture {
 public:
  MarkFixture() {
    PlaceLine(1, {0, 0, 4, 0});
    for (int32_t piece : pieces) {
      CShape mark;
      MakeMark37(mark, 2, 0, PackElementId(1, piece, 0), 0);
      data.Place(8, piece, 1, mark);
    }
    data.CommitJournalStep(0);
  }
  FPoint MarkAt(int32_t number, size_t k = 0) {
    CShape mark;
    C().GetElement(PackElementId(number, pieces[k], 0), mark);
    float p[2] = {};
    mark.GetPoints(p);
    return {p[0], p[1]};
  }
  int32_t HostOf(int32_t number, size_t k = 0) {
    const CPieceElement* mark = data.FindPieceElement(pieces[k], number);
    const uint8_t* rec = mark != nullptr ? static_cast<const uint8_t*>(mark->GetGeomDataPtr()) : nullptr;
    return rec != nullptr ? GetElementIdNumber(RecI32(rec, Mark37Rec::kId1)) : 0;
  }
  int16_t MoveUp(std::initializer_list<int32_t> picked, bool copy) {
    CGeoRef in[20] = {};
    in[0] = EverySize(picked, copy);
    in[3] = PerPiece({Text("y3"), Text("y3"), Text("y3")});
    return g_editTool.MoveElements(4, C(), in);
  }
};

TEST_F(MarkFixture, AMarkMovesWithItsHost) {
  ASSERT_EQ(MoveUp({1}, false), 0);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(MarkAt(8, k).y, 3);
    EXPECT_FLOAT_EQ(MarkAt(8, k).x, 2);
  }
}

TEST_F(MarkFixture, ACopiedHostTakesACopyOfItsMarkThatStandsOnTheCopy) {
  ASSERT_EQ(MoveUp({1}, true), 0);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(MarkAt(8, k).y, 0) << "the old mark stays";
    ASSERT_TRUE(Exists(10, k));  // the copy of the line is 9, of the mark 10
    EXPECT_FLOAT_EQ(MarkAt(10, k).y, 3);
    EXPECT_EQ(HostOf(10, k), 9);
    EXPECT_EQ(HostOf(8, k), 1);
  }
}

TEST_F(MarkFixture, AMarkAloneIsNotCopiedButMovesAlone) {
  EXPECT_EQ(MoveUp({8}, true), 1) << "nothing to copy";
  EXPECT_FALSE(Exists(9));
  ASSERT_EQ(MoveUp({8}, false), 0);
  EXPECT_FLOAT_EQ(MarkAt(8).y, 3);
  ExpectSeg(LineOf(1), {0, 0, 4, 0});
}

}  // namespace

namespace {

// The piece on layer 4 with its piece information (element 7), whose grain line
// runs level from (1,1) to (2,1): the piece turns about the grain line's middle so
// that the grain takes the direction its word asks for; a word of 0 passes it over.
TEST_F(PieceFixture, APieceTurnsAsItsGrainDirectionWordAsks) {
  struct Row {
    int16_t word;
    float turn;  // degrees; 0 with nothing done
  };
  const Row rows[] = {{2, -90}, {3, 45}, {4, 135}, {0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    TestPattern& pattern = data;
    for (int32_t piece : pieces) {
      CShape info;
      MakePieceInfo(info, "Front", 1, 1);
      RecSetI16(static_cast<uint8_t*>(info.GetGeomDataPtr()), PieceRec::kDirection, row.word);
      if (pattern.FindPieceElement(piece, 7) != nullptr) pattern.ModifyElement(piece, PackElementId(7, piece, 0), info);
      else pattern.Place(7, piece, 4, info);
    }
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);
    CGeoRef in[20] = {};
    in[0] = EverySize({7});
    ASSERT_EQ(g_editTool.StraightenElements(3, C(), in), row.turn == 0 ? 1 : 0);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const FPoint a = Turned({0, 0}, {1.5f, 1}, row.turn), b = Turned({4, 0}, {1.5f, 1}, row.turn);
      ExpectSeg(LineOf(1, k), {a.x, a.y, b.x, b.y});
    }
    if (row.turn != 0) {
      data.CommitJournalStep(0);
      data.Undo();
    }
    EXPECT_TRUE(PatternStreamBytes(data) == before);
  }
}

}  // namespace

namespace {

// Lines 6-9 make a square in every size and fills 3, 4 and 5 lie over it, their start
// formulas naming line 9 as "E9". A copy of all seven makes line 9's copy 13, so each
// formula names "E13", as long as its text still fits its 255 characters: a text
// that would outgrow its room keeps its old number.
TEST_F(EditFixture, ACopiedFillsFormulaNamesTheCopiesWithinItsRoom) {
  PlaceLine(6, {0, 0, 4, 0});
  PlaceLine(7, {4, 0, 4, 4});
  PlaceLine(8, {4, 4, 0, 4});
  PlaceLine(9, {0, 4, 0, 0});
  struct Row {
    int32_t fill;
    std::string seed;
    std::string copied;
  };
  const std::string pad252(252, ' '), pad253(253, ' ');
  const Row rows[] = {{3, "FRM(E9,0.5)", "FRM(E13,0.5)"}, {4, pad252 + "E9", pad252 + "E13"}, {5, pad253 + "E9", pad253 + "E9"}};
  for (const Row& row : rows) {
    std::vector<uint8_t> rec(FillRec::kSize, 0);
    RecSetI16(rec.data(), FillRec::kSetMarker, 1);
    RecSetI16(rec.data(), FillRec::kIdCount, 4);
    for (size_t k = 0; k < 4; ++k) RecSetI32(rec.data(), FillRec::kIds + 4 * k, static_cast<int32_t>(k + 6));
    RecSetI16(rec.data(), FillRec::kStyle, 3);
    std::memcpy(rec.data() + FillRec::kSeedText, row.seed.data(), row.seed.size());
    const float anchor[2] = {1, 1};
    for (int32_t piece : pieces) data.Place(row.fill, piece, 1, kGeomFill, anchor, rec.data());
  }
  data.CommitJournalStep(0);
  CGeoRef in[20] = {};
  in[0] = EverySize({6, 7, 8, 9, 3, 4, 5}, true);
  in[3] = PerPiece({Text("y5"), Text("y5"), Text("y5")});
  ASSERT_EQ(g_editTool.MoveElements(4, C(), in), 0);
  const auto seedOf = [&](int32_t number, size_t k) {
    const CPieceElement* fill = data.FindPieceElement(pieces[k], number);
    const auto* rec = fill != nullptr ? static_cast<const uint8_t*>(fill->GetGeomDataPtr()) : nullptr;
    if (rec == nullptr) return std::string("<none>");
    return std::string(reinterpret_cast<const char*>(rec + FillRec::kSeedText),
                       strnlen(reinterpret_cast<const char*>(rec + FillRec::kSeedText), FillRec::kTextRoom));
  };
  ASSERT_TRUE(Exists(13)) << "line 9's copy";
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    for (size_t r = 0; r < 3; ++r) {
      SCOPED_TRACE(rows[r].fill);
      EXPECT_EQ(seedOf(14 + static_cast<int32_t>(r), k), rows[r].copied);
      EXPECT_EQ(seedOf(rows[r].fill, k), rows[r].seed) << "the original stays";
    }
  }
}

}  // namespace
