// Perpendiculars and tangents: of a typed length, to the foot, and the outer
// tangents of two circles, against figures worked out by hand.
#include <cmath>

#include "tools/draw/tests/DrawFixture.h"

namespace {

CGeoRef CircleRef(float cx, float cy, float r) {
  const CGeoRef centre = g_geometry.MakePoint(&cx, &cy);
  return g_geometry.MakeCircle(1, &centre, &r);
}

class OneSize : public DrawToolFixture {
 protected:
  OneSize() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
};

TEST_F(OneSize, Perpendicular) {
  struct Row {
    const char* what;
    CGeoRef base;
    FPoint p;
    const char* length;
    CGeoRef side;
    int16_t answer;
    Seg want;
  };
  const Row rows[] = {
      {"length 0 from a point off the line: to the foot", LineRef(0, 0, 10, 0), {3, 4}, "0", {}, 0, {3, 4, 3, 0}},
      {"slanted line, length 0", LineRef(0, 0, 4, 4), {0, 4}, "0", {}, 0, {0, 4, 2, 2}},
      // The start lies 180 degrees from the line's direction: a quarter turn left.
      {"length 5 on the line, no side point", LineRef(0, 0, 10, 0), {4, 0}, "5", {}, 0, {4, 5, 4, 0}},
      {"length 5 towards a side point below", LineRef(0, 0, 10, 0), {4, 0}, "5", Pt(6, -1), 0, {4, -5, 4, 0}},
      {"length 0.01 takes the given length", LineRef(0, 0, 10, 0), {4, 0}, "0.01", {}, 0, {4, 0.01f, 4, 0}},
      {"length 0 on a circle", CircleRef(0, 0, 3), {5, 0}, "0", {}, 1, {}},
      {"no base", CGeoRef{}, {5, 0}, "2", {}, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[5] = {row.base, Text(row.length), Pt(row.p.x, row.p.y), {}, row.side};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawPerpendicular(C(), in, &result), row.answer);
    if (row.answer != 0) continue;
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(OneSize, TangentOfALengthAndFromAPoint) {
  struct Row {
    const char* what;
    CGeoRef element;
    FPoint p;
    const char* length;
    CGeoRef side;
    Seg want;
  };
  const Row rows[] = {
      // Along the line; the start lies behind P, so the tangent turns round.
      {"along a line", LineRef(0, 0, 10, 0), {4, 0}, "3", {}, {4, 0, 1, 0}},
      {"along a line towards a side point ahead", LineRef(0, 0, 10, 0), {4, 0}, "3", Pt(9, 1), {4, 0, 7, 0}},
      // From (0, 5) to the circle about the origin of radius 3: touching at (+-2.4, 1.8).
      {"from a point to a circle", CircleRef(0, 0, 3), {0, 5}, "0", {}, {2.4f, 1.8f, 0, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[4] = {row.element, Text(row.length), Pt(row.p.x, row.p.y), row.side};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawTangent(C(), in, &result), 0);
    Seg got = Ends(g_geometry.GetComponents(result, 1, 1));
    if (row.want.x1 == 2.4f && got.x1 < 0) got.x1 = -got.x1;  // either touching point
    if (row.want.x1 == 2.4f && got.x1 == 0 && got.y1 == 5) got = {std::fabs(got.x2), got.y2, got.x1, got.y1};
    ExpectSeg(got, row.want);
  }
}

// Radii 3 and 1, centres 10 apart: the outer tangents touch at angles whose cosine
// is (3 - 1) / 10 from the centre line; equal radii give lines at the radius.
TEST_F(OneSize, OuterTangentsOfTwoCircles) {
  struct Row {
    const char* what;
    float r1, r2;
    FPoint touchA, touchB;  // the upper tangent's touching points
  };
  const float s = std::sqrt(1 - 0.04f);
  const Row rows[] = {
      {"radii 3 and 1", 3, 1, {0.6f, 3 * s}, {10.2f, s}},
      {"equal radii", 2, 2, {0, 2}, {10, 2}},
  };
  int32_t number = 3;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const float circle[5] = {10, 0, row.r2, 0, 0};
    data.Place(number++, pieces[0], 1, kGeomArc, circle, nullptr);
    CGeoRef in[4] = {CircleRef(0, 0, row.r1), Text("0"), Pt(10 + row.r2, 0), {}};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawTangent(C(), in, &result), 0);
    const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), 2);
    for (uint16_t k = 1; k <= 2; ++k) {
      SCOPED_TRACE(k);
      const Seg got = Ends(g_geometry.GetComponents(lines, k, k));
      // From the second circle to A, both ends on one side of the centre line.
      const float sign = got.y1 > 0 ? 1.0f : -1.0f;
      ExpectSeg(got, {row.touchB.x, sign * row.touchB.y, row.touchA.x, sign * row.touchA.y});
    }
    const Seg first = Ends(g_geometry.GetComponents(lines, 1, 1));
    const Seg second = Ends(g_geometry.GetComponents(lines, 2, 2));
    EXPECT_LT(first.y1 * second.y1, 0) << "one on each side";
  }
}

// The point picked on A itself: the circles coincide, and the tangent of the given
// length is drawn.
TEST_F(OneSize, TangentWithThePointOnTheSameCircle) {
  const float circle[5] = {0, 0, 3, 0, 0};
  data.Place(3, pieces[0], 1, kGeomArc, circle, nullptr);
  CGeoRef in[4] = {CircleRef(0, 0, 3), Text("2"), Pt(3, 0), Pt(3, 5)};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawTangent(C(), in, &result), 0);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {3, 0, 3, 2});
}

// Drafted in three sizes, the second without its point: it keeps an empty place,
// so the third size's tangent goes into the third piece.
TEST_F(DrawToolFixture, TangentSizeWithoutItsPointLeavesTheOthersInPlace) {
  const CGeoRef line = LineRef(0, 0, 10, 0);
  CGeoRef in[4] = {PerPiece({line, line, line}), PerPiece({Text("1"), Text("2"), Text("3")}),
                   PerPiece({Pt(4, 0), CGeoRef{}, Pt(5, 0)}), PerPiece({Pt(9, 0), Pt(9, 0), Pt(9, 0)})};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawTangent(C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  EXPECT_EQ(ElementsOf(pieces[0]).size(), 1u);
  EXPECT_TRUE(ElementsOf(pieces[1]).empty());
  ASSERT_EQ(ElementsOf(pieces[2]).size(), 1u);
  ExpectSeg(Ends(Stored(ElementsOf(pieces[2])[0])), {5, 0, 8, 0});
}

}  // namespace
