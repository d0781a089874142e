// Seam definitions written from the working seam state, and the width change along
// a run of edges, on a stored square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "control/ParamBranches.h"
#include "pattern/PatternHandle.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

class SeamDefinitions : public PieceFixture {
 public:
  // The square's edges as the working outline, every one forward.
  void State() {
    g_pieceTool.ResetSeamState(nullptr);
    for (int32_t k = 1; k <= 4; ++k) {
      g_pieceTool.m_outlineEdges.Add(Id(k));
      g_pieceTool.m_edgeDirections[k - 1] = 1;
    }
  }
  void CornerRecord(int side, int32_t number, int16_t type, float p1, float p2, int32_t reference = 0) {
    const int r = g_pieceTool.m_cornerEdges[side].GetSize();
    g_pieceTool.m_cornerEdges[side].Add(Id(number));
    g_pieceTool.m_cornerTypes[side][r] = type;
    g_pieceTool.m_cornerParams[side][r][0] = p1;
    g_pieceTool.m_cornerParams[side][r][1] = p2;
    g_pieceTool.m_cornerRefElements[side][r] = reference;
  }
  CGeoRef Picks(const std::vector<std::pair<int32_t, FPoint>>& picks) {
    std::vector<CGeoRef> list;
    for (const auto& [number, p] : picks)
      list.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), ""));
    if (list.empty()) return {};
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  // Seam lines for the square's links, as the grading pass builds them.
  void Grade() {
    for (int mode = 1; mode <= 2; ++mode)
      for (int32_t number = 1; number <= 4; ++number) {
        CShape shape;
        ASSERT_NE(C().GetElement(Id(number), shape), 0);
        g_pieceTool.RegradeSeam(static_cast<int16_t>(mode), C(), shape);
        if (mode == 1) C().GetModel()->UpdateElement(kUpdateLink, Id(number), shape);
      }
  }
  bool Ends(int32_t number, FPoint* a, FPoint* b) {
    CShape shape;
    if (number == 0 || C().GetElement(Id(number), shape) == 0 || shape.GetType() < 0) return false;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(shape), &r1, &r2, a, b);
    return true;
  }
};

TEST_F(SeamDefinitions, StateBecomesEdgeLinks) {
  Square();
  State();
  // Edge 2 has widths of its own; edge 3 a mirrored type-12 corner at its end
  // (reference: edge 1); edge 1 no allowance from its start.
  g_pieceTool.m_widthEdges.Add(Id(2));
  g_pieceTool.m_edgeWidths[0][0] = 2;
  g_pieceTool.m_edgeWidths[0][1] = 3;
  CornerRecord(1, 3, 12, 1.0f, 0, -Id(1));
  CornerRecord(0, 1, 13, 0, 0);
  CornerRecord(1, 2, 8, 1.0f, 135);
  g_pieceTool.WriteSeamDefinitions(C());

  const CSeamEdgeLink e1 = EdgeLink(1), e2 = EdgeLink(2), e3 = EdgeLink(3), e4 = EdgeLink(4);
  EXPECT_FLOAT_EQ(e2.width[0], 2);
  EXPECT_FLOAT_EQ(e2.width[1], 3);
  EXPECT_FLOAT_EQ(e1.width[0], kWidth);
  for (const CSeamEdgeLink* l : {&e1, &e2, &e3, &e4}) {
    EXPECT_EQ(l->offsetSide, -1);
    EXPECT_EQ(l->buildState[0], kSeamBuildAll);
    EXPECT_EQ(l->seamLine, 0);
  }
  EXPECT_EQ(e1.neighbour[0], 4);
  EXPECT_EQ(e1.neighbour[1], 2);
  // The mirrored reference keeps its sign, so the corner rebuild mirrors the copy.
  EXPECT_EQ(e3.cornerType[1], 12);
  EXPECT_EQ(e3.SecondInt(1), -1);
  EXPECT_EQ(e4.cornerType[0], -12) << "the neighbour at that vertex receives the corner";
  // No allowance on edge 1: both its ends 13, a plain corner for the neighbour across.
  EXPECT_EQ(e1.cornerType[0], 13);
  EXPECT_EQ(e1.cornerType[1], 13);
  // Edge 2's own start corner is plain; its end carries type 8 with its angle.
  EXPECT_EQ(e2.cornerType[1], 8);
  EXPECT_FLOAT_EQ(e2.SecondFloat(1), 135);
  EXPECT_EQ(EdgeLink(3).cornerType[0], -8);

  // A second write keeps the widths an edge's link already has.
  g_pieceTool.m_widthEdges.RemoveAll();
  g_pieceTool.WriteSeamDefinitions(C());
  EXPECT_FLOAT_EQ(EdgeLink(2).width[1], 3);
}

// New widths along a run: rebuilt at once on the side the grading pass uses, so a
// later rebuild of the same edge keeps them there.
TEST_F(SeamDefinitions, WidthRunKeepsTheGradingSide) {
  Square();
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  Grade();
  const std::string width = "3";
  const CGeoRef text = g_geometry.MakeText(width.c_str(), static_cast<int16_t>(width.size()));
  CGeoRef block[4] = {Picks({{1, {5, 0}}, {2, {10, 5}}, {3, {5, 10}}}), {}, Picks({{2, {10, 5}}}),
                      g_geometry.MakeCompositeFromArray(&text, 1)};
  ASSERT_EQ(g_pieceTool.ChangeSeamWidths(C(), block), 0);
  FPoint a, b;
  ASSERT_TRUE(Ends(EdgeLink(2).seamLine, &a, &b));
  EXPECT_NEAR(a.x, 7, 1e-3) << "inside, as the grading pass puts it";
  EXPECT_NEAR(b.x, 7, 1e-3);
  EXPECT_NEAR(a.y, kWidth, 1e-3) << "joined to the bottom edge's seam line";
  EXPECT_NEAR(b.y, 10 - kWidth, 1e-3) << "and to the top edge's";
  ASSERT_TRUE(Ends(EdgeLink(1).seamLine, &a, &b));
  EXPECT_NEAR(b.x, 7, 1e-3);
  // The edge edited later: its seam line comes back at the new width, same side.
  CSeamEdgeLink link = EdgeLink(2);
  link.buildState[0] = link.buildState[1] = kSeamBuildAll;
  SetEdgeLink(2, link);
  CShape edge;
  ASSERT_NE(C().GetElement(Id(2), edge), 0);
  g_pieceTool.RegradeSeam(1, C(), edge);
  ASSERT_TRUE(Ends(EdgeLink(2).seamLine, &a, &b));
  EXPECT_NEAR(a.x, 7, 1e-3);
}

// An edge taken out of the run goes with its seam line; its neighbours in the run
// are joined across its place and their corner there is kept as made.
TEST_F(SeamDefinitions, WidthRunWithAnExcludedEdge) {
  Square();
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  Grade();
  const int32_t oldLine = EdgeLink(2).seamLine;
  CGeoRef block[4] = {Picks({{1, {5, 0}}, {2, {10, 5}}, {3, {5, 10}}}), Picks({{2, {10, 5}}}), {}, {}};
  ASSERT_EQ(g_pieceTool.ChangeSeamWidths(C(), block), 0);
  CShape shape;
  EXPECT_TRUE(C().GetElement(Id(2), shape) == 0 || shape.GetType() < 0) << "the excluded edge is deleted";
  EXPECT_TRUE(C().GetElement(Id(oldLine), shape) == 0 || shape.GetType() < 0) << "with its seam line";
  EXPECT_EQ(EdgeLink(1).neighbour[1], 3);
  EXPECT_EQ(EdgeLink(1).cornerType[1], 99);
  EXPECT_EQ(EdgeLink(3).neighbour[0], 1);
  EXPECT_EQ(EdgeLink(3).cornerType[0], 99);
}

}  // namespace

namespace {

// The corner change reads its dialog's record: a missing file, or a record of a
// dialog not closed with OK, changes no corner (else type 0 would go to both ends,
// a corner neither edge builds).
TEST_F(SeamDefinitions, CornerChangeNeedsItsDialogClosedWithOk) {
  Square();
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  struct Row {
    const char* name;
    bool file;
    int16_t closing;
    int16_t expected;
  };
  for (const Row& row : {Row{"no file", false, 7, 1}, Row{"cancelled", true, 8, 1}, Row{"ok", true, 7, 3}}) {
    SCOPED_TRACE(row.name);
    std::remove(CParRecord::PathOf(CPieceTool::kCornerCommand).c_str());
    if (row.file) {
      CParRecord record(CPieceTool::kCornerRecordSize);
      record.SetWord(0, 3);
      record.SetFloat(2 + 4 * 2, 1.5f);
      record.SetWord(84, row.closing);
      ASSERT_TRUE(record.Write(CPieceTool::kCornerCommand, 86));
    }
    CGeoRef refs[20];
    refs[0] = Picks({{1, {9, 0}}});
    ASSERT_EQ(g_pieceTool.SeamCommand(C(), 3, refs), 0);
    EXPECT_EQ(EdgeLink(1).cornerType[1], row.expected);
    EXPECT_EQ(EdgeLink(2).cornerType[0], -row.expected);
  }
  EXPECT_FLOAT_EQ(EdgeLink(1).param1[1], 1.5f);
}

}  // namespace
