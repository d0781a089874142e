// Cutting a piece in two along a line, with and without an allowance along the cut.
#include "nesting/PieceCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/StylePiece.h"
#include "nesting/ElementOps.h"
#include "pattern/Shape.h"

namespace {

std::unique_ptr<CShape> Element(int16_t type, std::vector<FPoint> pts, int16_t link) {
  auto s = std::make_unique<CShape>();
  const int16_t n = int16_t(pts.size());
  // The points are passed as one run of floats, x and y in turn. A line needs no count because it
  // has two points; other types pass theirs.
  EXPECT_EQ(s->SetGeometry(type, &pts[0].x, type == kGeomLine ? nullptr : &n), 0);
  // The link record's size depends on the link kind, so the zeroed buffer is sized to match before
  // SetLink reads it.
  std::vector<uint8_t> rec(link == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39, 0);
  s->SetLink(link, rec.data());
  return s;
}

std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2, int16_t link = kLinkAttach) {
  return Element(kGeomLine, {{x1, y1}, {x2, y2}}, link);
}

void AddRectangle(CShapeGroup& g, float x0, float y0, float x1, float y1, int16_t link) {
  // Four separate lines, each starting where the last one ended, so they close into a ring.
  g.AddShape(Line(x0, y0, x1, y0, link));
  g.AddShape(Line(x1, y0, x1, y1, link));
  g.AddShape(Line(x1, y1, x0, y1, link));
  g.AddShape(Line(x0, y1, x0, y0, link));
}

struct Counted {
  int net = 0, cutting = 0;
  int netAt[2] = {0, 0};      // net lines lying along x = at[k]
  int cuttingAt[2] = {0, 0};  // cutting lines lying along x = at[k]
};

Counted Count(const CStylePiece& piece, const float at[2]) {
  Counted c;
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape& s = *piece.GetShape(i);
    // The link kind tells the outlines apart: kLinkAttach is net, every other kind counts as
    // cutting.
    const bool isNet = s.GetLinkKind() == kLinkAttach;
    (isNet ? c.net : c.cutting)++;
    FPoint a, b;
    // An element without end points stays in the totals but cannot lie along an edge. Both ends
    // must be within 0.01 of the x, so a side that only touches the edge is not counted.
    if (!elementops::EndPoints(s, &a, &b)) continue;
    for (int k = 0; k < 2; ++k)
      if (std::fabs(a.x - at[k]) < 0.01f && std::fabs(b.x - at[k]) < 0.01f) (isNet ? c.netAt : c.cuttingAt)[k]++;
  }
  return c;
}

CBoundBox OutlineBox(const CStylePiece& piece) {
  CBoundBox box;
  const CPointArray& o = piece.GetOutlinePoints();
  // Each point joins as a box of no size, so the result spans exactly the outline's points.
  for (int i = 0; i < o.GetSize(); ++i) box.Union(CBoundBox(o[i].x, o[i].y, o[i].x, o[i].y));
  return box;
}

TEST(PieceCut, RectangleCutAcrossWithoutAllowance) {
  CShapeGroup g;
  AddRectangle(g, 0, 0, 40, 20, kLinkAttach);
  g.AddShape(Line(15, -5, 15, 25));  // longer than the piece: trimmed to it
  CStylePiece left, right;
  // The 5 counts the four sides and the cutting line, which must be the last shape.
  ASSERT_EQ(CutPieceByLine(g, 5, 0, &left, &right), 0);
  const float at[2] = {15, 15};
  for (const CStylePiece* piece : {&left, &right}) {
    const Counted c = Count(*piece, at);
    // Each part has one whole side, two sides trimmed at x = 15 and the cut edge.
    EXPECT_EQ(c.net, 4);
    EXPECT_EQ(c.cutting, 0);
    EXPECT_EQ(c.netAt[0], 1);  // the shared cut edge
  }
  const CBoundBox l = OutlineBox(left), r = OutlineBox(right);
  EXPECT_NEAR(l.xmin, 0, 0.01f);
  EXPECT_NEAR(l.xmax, 15, 0.01f);
  EXPECT_NEAR(r.xmin, 15, 0.01f);
  EXPECT_NEAR(r.xmax, 40, 0.01f);
  EXPECT_NEAR(l.ymax, 20, 0.01f);
  CIntArray ids;
  EXPECT_EQ(left.GetIdList(1, ids), 4);
}

TEST(PieceCut, AllowanceStandsEachCutEdgeOffItsPart) {
  struct Row {
    const char* what;
    bool ownCutting;  // the piece has a cutting outline 1.0 outside its net outline
    float allowance;
    float leftEdge, rightEdge;  // x of the cutting outlines' cut edges
    float leftMin, rightMax;    // the nested outline's far sides
  };
  // Each part's cutting edge lies past the cut by the allowance: with 1.0 the left part reaches 15
  // + 1 = 16 and the right one starts at 15 - 1 = 14. The far sides move out to -1 and 41 only
  // when the piece has its own cutting outline.
  const Row rows[] = {
      {"allowance added", false, 1.0f, 16, 14, 0, 40},
      {"own cutting outline, allowance 0", true, 0.0f, 15, 15, -1, 41},
      {"own cutting outline, allowance 0.5", true, 0.5f, 15.5f, 14.5f, -1, 41},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CShapeGroup g;
    AddRectangle(g, 0, 0, 40, 20, kLinkAttach);
    if (row.ownCutting) AddRectangle(g, -1, -1, 41, 21, kLinkOutline);
    g.AddShape(Line(15, -5, 15, 25));
    CStylePiece left, right;
    ASSERT_EQ(CutPieceByLine(g, g.GetShapeCount(), row.allowance, &left, &right), 0);
    const float at[2] = {row.leftEdge, row.rightEdge};
    const Counted l = Count(left, at), r = Count(right, at);
    EXPECT_EQ(l.net, 4);
    // Four cutting lines are expected in the first row too, where the piece came with net lines
    // only.
    EXPECT_EQ(l.cutting, 4);
    EXPECT_EQ(l.cuttingAt[0], 1);
    EXPECT_EQ(r.cuttingAt[1], 1);
    const CBoundBox lb = OutlineBox(left), rb = OutlineBox(right);
    // The nested outline is the cutting outline, its sides lengthened to the edge.
    EXPECT_NEAR(lb.xmax, row.leftEdge, 0.01f);
    EXPECT_NEAR(rb.xmin, row.rightEdge, 0.01f);
    EXPECT_NEAR(lb.xmin, row.leftMin, 0.01f);
    EXPECT_NEAR(rb.xmax, row.rightMax, 0.01f);
  }
}

TEST(PieceCut, RefusedCuts) {
  struct Row {
    const char* what;
    std::vector<std::unique_ptr<CShape>> shapes;  // the piece, then the cutting line
  };
  // Filled by moving rows in, because a row holds unique_ptrs and an initializer list would have
  // to copy them.
  std::vector<Row> rows;
  {
    Row r{"a line missing the piece", {}};
    r.shapes.push_back(Line(0, 0, 10, 0));
    r.shapes.push_back(Line(10, 0, 10, 10));
    r.shapes.push_back(Line(10, 10, 0, 0));
    // The piece ends at x = 10, so a line at x = 20 does not meet it.
    r.shapes.push_back(Line(20, -5, 20, 25));
    rows.push_back(std::move(r));
  }
  {
    Row r{"an element crossed twice", {}};
    r.shapes.push_back(Element(kGeomPolyline, {{0, 0}, {10, 10}, {20, 0}}, kLinkAttach));
    r.shapes.push_back(Line(20, 0, 0, 0));
    // At y = 5 the line meets the single polyline at x = 5 and again at x = 15.
    r.shapes.push_back(Line(-5, 5, 25, 5));
    rows.push_back(std::move(r));
  }
  {
    Row r{"a cutting line of a point", {}};
    r.shapes.push_back(Line(0, 0, 10, 0));
    auto point = std::make_unique<CShape>();
    const float p[2] = {5, 0};
    point->SetGeometry(kGeomPoint, p, nullptr);
    r.shapes.push_back(std::move(point));
    rows.push_back(std::move(r));
  }
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    CShapeGroup g;
    // Taken before the shapes are moved into the group; the count includes the cutting line at the
    // end.
    const int n = int(row.shapes.size());
    for (auto& s : row.shapes) g.AddShape(std::move(s));
    CStylePiece left, right;
    EXPECT_EQ(CutPieceByLine(g, n, 0, &left, &right), 1);
  }
  CShapeGroup g;
  CStylePiece left, right;
  EXPECT_EQ(CutPieceByLine(g, 1, 0, &left, &right), 1);  // no cutting line at all
}

}  // namespace
