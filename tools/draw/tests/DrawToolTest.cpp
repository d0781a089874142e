// The draw tool's figures on a pattern of three sizes, checked against coordinates
// worked out by hand, and the per-piece results inserted as the draw group does.
#include "tools/draw/tests/DrawFixture.h"

namespace {

// ---- entry 8: curve through picked points

TEST_F(DrawToolFixture, CurveGivesOneFigurePerChainEachInItsPiece) {
  const CGeoRef chains = PerPiece({Points({{0, 0}, {2, 3}, {5, 4}}), Points({{1, 1}, {6, 2}}),
                                   Points({{0, 0}, {3, 5}, {6, 5}, {9, 1}})});
  CGeoRef in[3] = {chains, {}, {}};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCurve(C(), in, &result), 0);
  ASSERT_EQ(result.kind, kRefJoined);
  ASSERT_EQ(result.count, 3);
  EXPECT_EQ(g_geometry.GetComponents(result, 1, 1).kind, kGeomSmoothCurve);
  const CGeoRef line = g_geometry.GetComponents(result, 2, 2);
  ASSERT_EQ(line.kind, kGeomLine);  // two points make a line, not a curve
  ExpectSeg(Ends(line), {1, 1, 6, 2});
  EXPECT_EQ(g_geometry.GetComponents(result, 3, 3).kind, kGeomSmoothCurve);

  Insert(result);
  // One element number in all three pieces; the line went into the second.
  const std::vector<int32_t> s = ElementsOf(pieces[0]), m = ElementsOf(pieces[1]), l = ElementsOf(pieces[2]);
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(GetElementIdNumber(s[0]), GetElementIdNumber(m[0]));
  EXPECT_EQ(GetElementIdNumber(s[0]), GetElementIdNumber(l[0]));
  ExpectSeg(Ends(Stored(m[0])), {1, 1, 6, 2});
}

TEST_F(DrawToolFixture, CurveRefusesInputsWithoutAChain) {
  struct Row {
    const char* what;
    CGeoRef input;
    int16_t answer;
  };
  const Row rows[] = {
      {"empty input", CGeoRef{}, 1},
      {"one chain of a single point", PerPiece({Points({{0, 0}})}), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[1] = {row.input};
    CGeoRef result = Pt(9, 9);
    EXPECT_EQ(g_drawTool.DrawCurve(C(), in, &result), row.answer);
  }
}

// A live command's chain (a plain composite) is one chain for every target piece:
// three curves through the same points, one in each size.
TEST_F(DrawToolFixture, CurveThroughAPlainChainIsDrawnInEverySize) {
  CGeoRef in[1] = {Points({{0, 0}, {1, 1}, {2, 0}})};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCurve(C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  for (int32_t piece : pieces) {
    const std::vector<int32_t> made = ElementsOf(piece);
    ASSERT_EQ(made.size(), 1u);
    CGeoRef a, b;
    FPoint s, e;
    g_geometry.GetEndPoints(Stored(made[0]), &a, &b, &s, &e);
    EXPECT_NEAR(s.x, 0, kTol);
    EXPECT_NEAR(e.x, 2, kTol);
  }
}

// A chain too short in the first piece keeps its place: the second chain's figure
// still goes into the second piece, and the first piece gets nothing.
TEST_F(DrawToolFixture, CurveChainTooShortKeepsTheOthersInTheirPieces) {
  CGeoRef in[1] = {PerPiece({Points({{0, 0}}), Points({{1, 1}, {6, 2}}), Points({{2, 2}, {4, 4}})})};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCurve(C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  EXPECT_TRUE(ElementsOf(pieces[0]).empty());
  ASSERT_EQ(ElementsOf(pieces[1]).size(), 1u);
  ExpectSeg(Ends(Stored(ElementsOf(pieces[1])[0])), {1, 1, 6, 2});
  ASSERT_EQ(ElementsOf(pieces[2]).size(), 1u);
  ExpectSeg(Ends(Stored(ElementsOf(pieces[2])[0])), {2, 2, 4, 4});
}

// ---- entries 2-4: lines

TEST_F(DrawToolFixture, LineThroughPoints) {
  CGeoRef result;
  {
    SCOPED_TRACE("three picked points and a last one: three lines");
    CGeoRef in[3] = {Points({{0, 0}, {1, 2}, {3, 2}}), {}, Pt(4, 0)};
    ASSERT_EQ(g_drawTool.DrawLine(C(), 1, in, &result), 0);
    // Picked once, drawn in each of the three sizes.
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
    const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), 3);
    const Seg want[3] = {{0, 0, 1, 2}, {1, 2, 3, 2}, {3, 2, 4, 0}};
    for (int k = 0; k < 3; ++k) ExpectSeg(Ends(g_geometry.GetComponents(lines, k + 1, k + 1)), want[k]);
  }
  {
    SCOPED_TRACE("a single point in all: no line");
    CGeoRef in[3] = {Pt(1, 1), {}, {}};
    EXPECT_EQ(g_drawTool.DrawLine(C(), 1, in, &result), 1);
  }
}

TEST_F(DrawToolFixture, HorizontalAndVerticalLines) {
  struct Row {
    int16_t variant;
    Seg want;
  };
  const Row rows[] = {{2, {2, 3, 7, 3}}, {3, {2, 3, 2, 9}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant);
    CGeoRef in[3] = {Pt(2, 3), {}, Pt(7, 9)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLine(C(), row.variant, in, &result), 0);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 3, 3)), row.want);
  }
  CGeoRef in[3] = {Pt(2, 3), {}, Text("7")};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawLine(C(), 2, in, &result), 1) << "the end is no point";
}

// The end placed on a slanted line (4,0)-(8,8) at (7,6): the horizontal line from
// (2,3) stops where it meets that line, (5.5,3), not below the pick.
TEST_F(DrawToolFixture, HorizontalLineStopsOnTheElementItsEndWasPlacedOn) {
  const float line[4] = {4, 0, 8, 8};
  data.Place(5, pieces[0], 1, kGeomLine, line, nullptr);
  const FPoint q{7, 6};
  // A point step's answer when it snaps onto an element: a point whose tag names it.
  const CGeoRef snapped = g_geometry.MakeTaggedPoint(2, &q, &q, 0, 0, 0, "PRJ(E5,0.7500)");
  CGeoRef in[3] = {Pt(2, 3), {}, snapped};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawLine(C(), 2, in, &result), 0);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {2, 3, 5.5f, 3});
}

// ---- entries 5-7: circles

TEST_F(DrawToolFixture, CirclesByPointsInOneSize) {
  g_sysAttr.m_words[kWordApplyChecked] = 0;
  struct Row {
    const char* what;
    int16_t variant;
    std::vector<FPoint> points;
    int16_t answer;
    ArcRecord want;
  };
  const Row rows[] = {
      {"centre and point", 1, {{1, 1}, {4, 5}}, 0, {1, 1, 5, 0, 0}},
      {"diameter", 2, {{0, 0}, {6, 8}}, 0, {3, 4, 5, 0, 0}},
      {"three points", 1, {{0, 0}, {1, 1}, {2, 2}}, 1, {}},
      {"one point", 2, {{0, 0}}, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[3] = {Points(row.points), {}, {}};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawCircle(row.variant, C(), in, &result), row.answer);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    if (row.answer != 0) {
      EXPECT_EQ(g_geometry.GetComponents(result, 1, 1).kind, kRefEmpty);
      continue;
    }
    const ArcRecord a = Arc(g_geometry.GetComponents(result, 1, 1));
    EXPECT_NEAR(a.cx, row.want.cx, kTol);
    EXPECT_NEAR(a.cy, row.want.cy, kTol);
    EXPECT_NEAR(a.radius, row.want.radius, kTol);
  }
}

// The radius typed per size; a refused radius (0) in the first size leaves that size
// empty and puts nothing of the others' circles into it.
TEST_F(DrawToolFixture, RadiusCircleInEverySizeKeepsEachSizesCircle) {
  const int16_t size = g_drawState.GetCurrentSize();
  CGeoRef in[3] = {PerPiece({Pt(1, 1), Pt(2, 2), Pt(3, 3)}), PerPiece({Text("0"), Text("2"), Text("3")}), {}};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCircle(3, C(), in, &result), 0);
  EXPECT_EQ(g_drawState.GetCurrentSize(), size) << "the current size comes back";
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  EXPECT_TRUE(ElementsOf(pieces[0]).empty());
  const float want[3][3] = {{0, 0, 0}, {2, 2, 2}, {3, 3, 3}};
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<int32_t> ids = ElementsOf(pieces[i]);
    ASSERT_EQ(ids.size(), 1u);
    const ArcRecord a = Arc(Stored(ids[0]));
    EXPECT_NEAR(a.cx, want[i][0], kTol);
    EXPECT_NEAR(a.cy, want[i][1], kTol);
    EXPECT_NEAR(a.radius, want[i][2], kTol);
  }
}

TEST_F(DrawToolFixture, RadiusCircleRefusedEverywhereAnswersOne) {
  CGeoRef in[3] = {PerPiece({Pt(1, 1), Pt(2, 2), Pt(3, 3)}), PerPiece({Text("0"), Text("0"), Text("0.0005")}), {}};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawCircle(3, C(), in, &result), 1);
}

}  // namespace
