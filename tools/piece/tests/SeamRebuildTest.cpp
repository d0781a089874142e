// Seam lines and corners rebuilt on stored elements: the grading hook's two modes on
// a square, the corner rebuild's ownership, hand-over and failure rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Memory.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

struct Seg {
  FPoint a, b;
};

class SeamRebuild : public PieceFixture {
 public:
  // The 10 x 10 square (counter-clockwise) with its seam links.
  void Piece() {
    Square();
    ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1, 2, 3, 4}), 0);
  }
  // One pass of the grading hook over the four edges in the mode, writing each edge
  // back as the grading pass does.
  void Pass(int16_t mode) {
    for (int32_t number = 1; number <= 4; ++number) {
      CShape shape;
      ASSERT_NE(C().GetElement(Id(number), shape), 0);
      g_pieceTool.RegradeSeam(mode, C(), shape);
      if (mode == 1 && shape.GetLinkKind() == kLinkAttach) C().GetModel()->UpdateElement(kUpdateLink, Id(number), shape);
    }
  }
  void Regrade() {
    Pass(1);
    Pass(2);
  }
  // The geometry of an element as its two end points (false when missing or empty).
  bool Ends(int32_t number, Seg* s) {
    CShape shape;
    if (number == 0 || C().GetElement(Id(number), shape) == 0 || shape.GetType() < 0) return false;
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    if (e.IsEmpty()) return false;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e, &r1, &r2, &s->a, &s->b);
    return true;
  }
  CSeamLineLink LineLink(int32_t number) {
    std::vector<uint8_t> bytes;
    CSeamLineLink link;
    if (Link(number, &bytes) == kLinkOutline) link.Read(bytes.data(), bytes.size());
    return link;
  }
  // Sets a corner type (and build state 3) at one end of an edge.
  void SetCorner(int32_t number, int end, int16_t type, float p1 = 0) {
    CSeamEdgeLink link = EdgeLink(number);
    link.cornerType[end] = type;
    link.param1[end] = p1;
    link.buildState[0] = link.buildState[1] = kSeamBuildAll;
    SetEdgeLink(number, link);
  }
  // The graded square with a square cut at the end of the bottom edge (the corner
  // at (10, 0)); the number of its corner piece.
  int32_t SquareCutAtTheBottomEdgesEnd() {
    Piece();
    Regrade();
    SetCorner(1, 1, 3, 1.0f);
    SetCorner(2, 0, -3);
    Regrade();
    const int32_t piece = LineLink(EdgeLink(1).seamLine).endCorner[0];
    EXPECT_GT(piece, 0);
    return piece;
  }
  int Elements() {
    int n = 0;
    for (int32_t k = 1; k < 200; ++k) {
      CShape shape;
      if (C().GetElement(Id(k), shape) != 0 && shape.GetType() > 0) ++n;
    }
    return n;
  }
};

bool Near(const FPoint& p, float x, float y) { return std::hypot(p.x - x, p.y - y) < 1e-3f; }
bool SameSeg(const Seg& s, FPoint a, FPoint b) {
  return (Near(s.a, a.x, a.y) && Near(s.b, b.x, b.y)) || (Near(s.a, b.x, b.y) && Near(s.b, a.x, a.y));
}

// The square drawn counter-clockwise has every edge running forward, so its seam
// lines lie on the +90 degree side of each edge: inside this square. Plain corners
// (type 1) cut each pair back to their crossing.
TEST_F(SeamRebuild, PlainSquareGetsFourSeamLinesMeetingAtTheirCrossings) {
  Piece();
  Regrade();
  const float w = kWidth;
  const Seg expected[4] = {{{w, w}, {10 - w, w}}, {{10 - w, w}, {10 - w, 10 - w}},
                           {{10 - w, 10 - w}, {w, 10 - w}}, {{w, 10 - w}, {w, w}}};
  for (int32_t number = 1; number <= 4; ++number) {
    SCOPED_TRACE(testing::Message() << "edge " << number);
    const CSeamEdgeLink link = EdgeLink(number);
    Seg s;
    ASSERT_TRUE(Ends(link.seamLine, &s));
    EXPECT_TRUE(SameSeg(s, expected[number - 1].a, expected[number - 1].b))
        << s.a.x << "," << s.a.y << " " << s.b.x << "," << s.b.y;
    EXPECT_EQ(link.buildState[0], kSeamBuildNothing);
    EXPECT_EQ(link.buildState[1], kSeamBuildNothing);
    EXPECT_EQ(link.cornerType[0], -1);
    EXPECT_EQ(link.cornerType[1], 1);
    EXPECT_EQ(Link(link.seamLine), kLinkOutline);
    EXPECT_EQ(LineLink(link.seamLine).owner, number);
  }
  // Mode 1 again only once the edge is pending: build state 0 changes nothing.
  const int before = Elements();
  Pass(1);
  EXPECT_EQ(Elements(), before);
}

TEST_F(SeamRebuild, RebuildingACornerTwiceKeepsOneSetOfPieces) {
  const int32_t piece = SquareCutAtTheBottomEdgesEnd();
  Seg cut;
  ASSERT_TRUE(Ends(piece, &cut));
  EXPECT_EQ(EdgeLink(2).cornerType[0], -3) << "the receiver holds the negation";
  const int count = Elements();
  SetCorner(1, 1, 3, 1.0f);
  Regrade();
  EXPECT_EQ(Elements(), count);
  EXPECT_FALSE(Ends(piece, &cut)) << "the first piece is gone";
  EXPECT_GT(LineLink(EdgeLink(1).seamLine).endCorner[0], 0);
}

// A corner whose construction cannot be completed leaves the corner built before.
TEST_F(SeamRebuild, AFailedConstructionKeepsTheOldCorner) {
  const int32_t piece = SquareCutAtTheBottomEdgesEnd();
  Seg cut;
  ASSERT_TRUE(Ends(piece, &cut));
  // Type 12 without a reference element cannot be built.
  SetCorner(1, 1, 12, 1.0f);
  CShape edge;
  ASSERT_NE(C().GetElement(Id(1), edge), 0);
  g_pieceTool.RebuildSeamCorner(C(), edge, {10, 0});
  EXPECT_TRUE(Ends(piece, &cut)) << "deleted before the corner was known to be possible";
  EXPECT_EQ(LineLink(EdgeLink(1).seamLine).endCorner[0], piece);
}

// Both edges at a vertex holding a negative type other than -1 would hand the corner
// to each other for ever; it is left unbuilt.
TEST_F(SeamRebuild, TwoNegativeTypesStopAfterOneHandOver) {
  Piece();
  Regrade();
  SetCorner(1, 1, -5);
  SetCorner(2, 0, -5);
  CShape edge;
  ASSERT_NE(C().GetElement(Id(1), edge), 0);
  g_pieceTool.RebuildSeamCorner(C(), edge, {10, 0});
  EXPECT_EQ(EdgeLink(1).cornerType[1], -5);
  EXPECT_EQ(EdgeLink(1).buildState[1], kSeamBuildAll);
}

TEST_F(SeamRebuild, CornersTheRebuildLeavesAlone) {
  struct Row {
    const char* name;
    int16_t type;
  };
  Piece();
  Regrade();
  for (const Row& row : {Row{"no allowance", 13}, Row{"kept joint", 99}}) {
    SCOPED_TRACE(row.name);
    SetCorner(1, 1, row.type);
    const std::vector<uint8_t> before = [&] {
      std::vector<uint8_t> b;
      Link(1, &b);
      return b;
    }();
    CShape edge;
    ASSERT_NE(C().GetElement(Id(1), edge), 0);
    g_pieceTool.RebuildSeamCorner(C(), edge, {10, 0});
    std::vector<uint8_t> after;
    Link(1, &after);
    EXPECT_EQ(after, before);
  }
}

// An edge of a single closed element is its own neighbour: its corner has no
// geometry, only the build state goes.
TEST_F(SeamRebuild, SingleClosedEdge) {
  Line(1, 0, 0, 10, 0);
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1}), 0);
  CShape edge;
  ASSERT_NE(C().GetElement(Id(1), edge), 0);
  g_pieceTool.RebuildSeamCorner(C(), edge, {10, 0});
  EXPECT_EQ(EdgeLink(1).buildState[1], kSeamBuildNothing);
  EXPECT_EQ(EdgeLink(1).buildState[0], kSeamBuildAll);
}

TEST_F(SeamRebuild, SeamLineRules) {
  // No allowance at one end: the seam line loses its geometry.
  Piece();
  Regrade();
  const int32_t line = EdgeLink(1).seamLine;
  SetCorner(1, 0, 13);
  Pass(1);
  Seg s;
  EXPECT_FALSE(Ends(line, &s));
  EXPECT_EQ(EdgeLink(1).seamLine, line);

}

// A seam line number that names a deleted element: a new seam line is made (the edge
// would otherwise never get one again).
TEST_F(SeamRebuild, AStaleSeamLineNumberGetsANewSeamLine) {
  Piece();
  Regrade();
  Seg s;
  const int32_t gone = EdgeLink(2).seamLine;
  C().GetModel()->DeleteElementCascade(nullptr, Id(gone));
  SetCorner(2, 0, -1);
  Pass(1);
  const int32_t made = EdgeLink(2).seamLine;
  EXPECT_NE(made, gone);
  ASSERT_TRUE(Ends(made, &s));
  EXPECT_NEAR(s.a.x, 10 - kWidth, 1e-3);
}

// A very short edge: its chord extended by the mean width at both ends.
TEST_F(SeamRebuild, AShortEdgeGetsItsChordExtended) {
  Line(1, 0, 0, 0.5f, 0);
  ASSERT_EQ(g_pieceTool.InitSeamEdgeLinks(C(), {1}), 0);
  CShape edge;
  ASSERT_NE(C().GetElement(Id(1), edge), 0);
  Seg s;
  g_pieceTool.RegradeSeam(1, C(), edge);
  CSeamEdgeLink made1;
  HeapBlock<void> record;
  ASSERT_EQ(edge.GetLink(record.out()), kLinkAttach);
  made1.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
  ASSERT_TRUE(Ends(made1.seamLine, &s));
  EXPECT_NEAR(std::hypot(s.a.x - s.b.x, s.a.y - s.b.y), 0.5f + 2 * kWidth, 1e-3);
}

}  // namespace
