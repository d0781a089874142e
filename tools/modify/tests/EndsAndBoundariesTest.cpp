// Moving element ends, stretching by a window and trimming between boundary pairs on
// one piece, with their symmetry partners and the inputs they refuse.
#include <gtest/gtest.h>

#include "base/ElementKinds.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

// Drives the modify tool's entries for moving an element's end, stretching by a window and
// trimming between boundary pairs, each called directly on g_modifyTool. A test places lines on
// the fixture's piece, packs its picks and points into an array of five references whose slots
// mean something different for each entry, and then reads the stored lines back. An answer of 0
// means the command ran, 1 that it refused its inputs. Tests with an axis at x = 15 expect a point
// at x to have its mirror image at 30 - x.
class EndsAndBoundariesTest : public ModifyFixture {};

// The pick's x chooses the end that moves: 9 is nearer (10, 0), 1 is nearer (0, 0). The opposite
// end has to stay where it was in every row.
TEST_F(EndsAndBoundariesTest, MoveEndTurnsAndScalesAboutTheOtherEnd) {
  struct Row {
    const char* name;
    float pickX;
    CGeoRef target, offset;
    Seg want;
  };
  const Row rows[] = {
      {"picked near (10, 0), onto (10, 5)", 9, Pt(10, 5), {}, {0, 0, 10, 5}},
      {"picked near (0, 0), onto (2, -3)", 1, Pt(2, -3), {}, {2, -3, 10, 0}},
      // No target point: the nearer end moves by the typed offset, 5 across.
      {"offset 5 followed by a comma", 9, {}, Text("5,"), {0, 0, 15, 0}},
      {"offset of 0 across and 2 up", 9, {}, Text(",2"), {0, 0, 10, 2}},
      // The key-in's axis forms: "x..y.." and "dx..dy.." are offsets, a place is none.
      {"x3y2", 9, {}, Text("x3y2"), {0, 0, 13, 2}},
      {"dx-2,dy1", 9, {}, Text("dx-2,dy1"), {0, 0, 8, 1}},
      {"y4 alone", 9, {}, Text("y4"), {0, 0, 10, 4}},
      {"ax5ay5 is a place, not an offset", 9, {}, Text("ax5ay5"), {0, 0, 10, 0}},
  };
  // All rows draw over the same place, so each gets a number of its own and is checked by that
  // number; a search by coordinates could be satisfied by a line left from an earlier row.
  int32_t n = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Line(n, 0, 0, 10, 0);
    // Slot 2 holds the target point and slot 3 the typed offset; a row fills one of them and
    // leaves the other empty.
    CGeoRef in[5] = {Many({Pick(n, row.pickX, 0)}), {}, row.target, row.offset, {}};
    ASSERT_EQ(g_modifyTool.MoveElementEnd(C(), in), 0);
    const Seg s = Ends(n);
    EXPECT_NEAR(s.x1, row.want.x1, kTol);
    EXPECT_NEAR(s.y1, row.want.y1, kTol);
    EXPECT_NEAR(s.x2, row.want.x2, kTol);
    EXPECT_NEAR(s.y2, row.want.y2, kTol);
    ++n;
  }
  // A target alone is not enough: with nothing picked the answer is 1.
  CGeoRef none[5] = {{}, {}, Pt(1, 1), {}, {}};
  EXPECT_EQ(g_modifyTool.MoveElementEnd(C(), none), 1);
}

TEST_F(EndsAndBoundariesTest, MoveEndOnCopiesLeavesThePickAndMirrorsTheCopy) {
  Axis(9, 15, -5, 15, 20);
  Line(1, 0, 0, 10, 0);
  CGeoRef picks = Many({Pick(1, 9, 0)});
  // The flag on the picks' reference asks for copies, so the picked line has to survive beside its
  // moved copy.
  picks.flags = 1;
  CGeoRef in[5] = {picks, {}, Pt(10, 5), {}, {}};
  ASSERT_EQ(g_modifyTool.MoveElementEnd(C(), in), 0);
  EXPECT_TRUE(HasLine({0, 0, 10, 0})) << LinesText();
  EXPECT_TRUE(HasLine({0, 0, 10, 5})) << LinesText();
  // The mirrored copy: (0, 0) goes to (30, 0) and the moved end (10, 5) to (20, 5).
  EXPECT_TRUE(HasLine({30, 0, 20, 5})) << LinesText();
}

TEST_F(EndsAndBoundariesTest, MoveEndCarriesThePartnerAlong) {
  Axis(9, 15, -5, 15, 20);
  Line(1, 0, 0, 10, 0);
  Line(2, 20, 0, 30, 0);
  CGeoRef in[5] = {Many({Pick(1, 9, 0)}), {}, Pt(10, 5), {}, {}};
  ASSERT_EQ(g_modifyTool.MoveElementEnd(C(), in), 0);
  EXPECT_TRUE(HasLine({0, 0, 10, 5})) << LinesText();
  EXPECT_TRUE(HasLine({30, 0, 20, 5})) << LinesText();
}

TEST_F(EndsAndBoundariesTest, StretchMovesOnlyThePointsInsideTheWindow) {
  Line(1, 0, 0, 10, 0);
  Line(2, 6, 5, 9, 5);
  // The window holds line 1's right end and the whole of line 2; its border counts.
  CGeoRef in[5] = {Many({Pick(1, 5, 0), Pick(2, 7, 5), Pt(11, 5), Pt(5, -1)}), Many({Pt(0, 0), Pt(2, 1)}), {}, {}, {}};
  ASSERT_EQ(g_modifyTool.StretchWindow(C(), in), 0);
  EXPECT_TRUE(HasLine({0, 0, 12, 1})) << LinesText();
  EXPECT_TRUE(HasLine({8, 6, 11, 6})) << LinesText();
  // One window corner where two are needed.
  CGeoRef few[5] = {Many({Pick(1, 5, 0), Pt(-1, -1)}), Many({Pt(0, 0), Pt(2, 1)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.StretchWindow(C(), few), 1);
}

TEST_F(EndsAndBoundariesTest, TrimBetweenKeepsThePartsBetweenPairs) {
  struct Row {
    const char* name;
    std::vector<float> bounds;  // x of vertical boundaries
    bool inverted;
    std::vector<Seg> kept;
  };
  const Row rows[] = {
      {"one pair", {3, 7}, false, {{3, 0, 7, 0}}},
      {"one pair inverted", {3, 7}, true, {{0, 0, 3, 0}, {7, 0, 10, 0}}},
      {"two pairs", {1, 3, 6, 8}, false, {{1, 0, 3, 0}, {6, 0, 8, 0}}},
      {"two pairs inverted", {1, 3, 6, 8}, true, {{0, 0, 1, 0}, {3, 0, 6, 0}, {8, 0, 10, 0}}},
  };
  int32_t n = 100;
  // Boundaries reach 2 above and below their row's line and the rows lie 5 apart, so no boundary
  // crosses a line of another row.
  float y = 0;  // each row on its own level
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = Lines().size();
    Line(n, 0, y, 10, y);
    std::vector<CGeoRef> bounds;
    for (size_t i = 0; i < row.bounds.size(); ++i) {
      const int32_t number = n + 1 + static_cast<int32_t>(i);
      Line(number, row.bounds[i], y - 2, row.bounds[i], y + 2);
      bounds.push_back(Pick(number, row.bounds[i], y + 1));
    }
    CGeoRef set = Many(bounds);
    // The trim reads its inverting choice from the flags of the boundary set. Boundaries 1, 3, 6,
    // 8 then pair up as start to 1, 3 to 6 and 8 to the end.
    if (row.inverted) set.flags = 1;
    CGeoRef in[5] = {set, Many({Pick(n, 5, y)}), {}, {}, {}};
    ASSERT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), in), 0);
    // The kept parts are stored under other numbers, so the picked number itself has to be gone.
    EXPECT_FALSE(Has(n));
    for (const Seg& k : row.kept) EXPECT_TRUE(HasLine({k.x1, y, k.x2, y})) << k << ": " << LinesText();
    // The count catches surplus parts that the search for wanted lines would miss: two pairs
    // inverted add 4 boundaries and 3 parts, 7 lines in all.
    EXPECT_EQ(Lines().size(), before + row.bounds.size() + row.kept.size()) << LinesText();
    n += 100;
    y += 5;
  }
}

TEST_F(EndsAndBoundariesTest, TrimBetweenRefusesAnOddOrForeignSetAndDropsAnUncrossedPick) {
  Line(1, 0, 0, 10, 0);
  Line(2, 3, -2, 3, 2);
  Line(3, 7, -2, 7, 2);
  Line(4, 5, -2, 5, 2);
  const float at[2] = {6, 0};
  // A point element can be picked like a line, but only lines, arcs and smooth curves are accepted
  // as boundaries.
  data.Place(5, piece, 1, kGeomPoint, at, nullptr);
  CGeoRef odd[5] = {Many({Pick(2, 3, 1), Pick(3, 7, 1), Pick(4, 5, 1)}), Many({Pick(1, 5, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), odd), 1);
  CGeoRef point[5] = {Many({Pick(2, 3, 1), Pick(5, 6, 0)}), Many({Pick(1, 5, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), point), 1);
  CGeoRef none[5] = {Many({Pick(2, 3, 1), Pick(3, 7, 1)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), none), 1);
  EXPECT_TRUE(HasLine({0, 0, 10, 0}));
  // A line parallel to both boundaries meets neither: it goes.
  Line(6, 20, -5, 20, 5);
  CGeoRef apart[5] = {Many({Pick(2, 3, 1), Pick(3, 7, 1)}), Many({Pick(6, 20, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), apart), 0);
  EXPECT_FALSE(Has(6));
}

TEST_F(EndsAndBoundariesTest, TrimBetweenGivesThePartnerTheMirroredPart) {
  Axis(9, 15, -5, 15, 20);
  Line(1, 0, 0, 10, 0);
  Line(2, 20, 0, 30, 0);
  Line(3, 3, -2, 3, 2);
  Line(4, 7, -2, 7, 2);
  CGeoRef in[5] = {Many({Pick(3, 3, 1), Pick(4, 7, 1)}), Many({Pick(1, 5, 0)}), {}, {}, {}};
  ASSERT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), in), 0);
  EXPECT_TRUE(HasLine({3, 0, 7, 0})) << LinesText();
  EXPECT_TRUE(HasLine({23, 0, 27, 0})) << LinesText();
  EXPECT_FALSE(Has(2));
}

}  // namespace
