// The modify tool's commands on one piece: trimming, splitting, mutual cuts and
// corners, their symmetry partners, and the inputs they refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

class ModifyToolTest : public ModifyFixture {};

TEST_F(ModifyToolTest, TrimRemovesThePartWhoseEndIsNearerThePick) {
  struct Row {
    const char* name;
    float cutAt, pickAt;
    Seg kept;
  };
  const Row rows[] = {
      {"picked left of the cut", 6, 2, {6, 0, 10, 0}},
      {"picked right of the cut", 6, 8, {0, 0, 6, 0}},
      // The end (10, 0) is nearer the pick, so its side goes though the pick lies
      // on the other part.
      {"picked near the far end", 9, 7, {0, 0, 9, 0}},
  };
  int32_t n = 100;  // the new pieces take the numbers after the last one placed
  float y = 0;  // each row on its own level
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = Lines().size();
    Line(n, 0, y, 10, y);
    Line(n + 1, row.cutAt, y - 2, row.cutAt, y + 2);
    CGeoRef in[5] = {Pick(n + 1, row.cutAt, y + 1), Many({Pick(n, row.pickAt, y)}), {}, {}, {}};
    EXPECT_EQ(g_modifyTool.TrimElements(C(), in), 0);
    EXPECT_FALSE(Has(n)) << "the trimmed element keeps its old number";
    EXPECT_TRUE(HasLine({row.kept.x1, y, row.kept.x2, y})) << LinesText();
    EXPECT_EQ(Lines().size(), before + 2) << LinesText();
    n += 100;
    y += 5;
  }
}

TEST_F(ModifyToolTest, TrimRefusesACutterThatIsNoLineArcOrCurve) {
  Line(1, 0, 0, 10, 0);
  const float at[2] = {6, 0};
  data.Place(2, piece, 1, kGeomPoint, at, nullptr);
  CGeoRef in[5] = {Pick(2, 6, 0), Many({Pick(1, 2, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimElements(C(), in), 1);
  EXPECT_TRUE(Has(1));
  // No pick at all: refused as well.
  Line(30, 6, -2, 6, 2);
  CGeoRef none[5] = {Pick(30, 6, 1), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimElements(C(), none), 1);
  EXPECT_TRUE(Has(1));
}

TEST_F(ModifyToolTest, TrimLeavesAPickThatDoesNotCrossTheCutter) {
  Line(1, 0, 0, 10, 0);
  Line(2, 0, 3, 10, 3);
  Line(3, 0, 8, 10, 8);  // above the cutter's top end: its line would cross, it does not
  Line(4, 6, -2, 6, 5);
  CGeoRef in[5] = {Pick(4, 6, 1), Many({Pick(1, 2, 0), Pick(2, 9, 3), Pick(3, 2, 8)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimElements(C(), in), 0);
  EXPECT_TRUE(HasLine({6, 0, 10, 0})) << LinesText();
  EXPECT_TRUE(HasLine({0, 3, 6, 3})) << LinesText();
  EXPECT_TRUE(Has(3));
  EXPECT_TRUE(HasLine({0, 8, 10, 8}));
}

TEST_F(ModifyToolTest, AnArcCrossedTwiceSplitsIntoTwoArcs) {
  const float arc[5] = {0, 0, 5, 0, 180};  // the upper half circle
  data.Place(1, piece, 1, kGeomArc, arc, nullptr);
  Line(2, -6, 3, 6, 3);
  CGeoRef in[5] = {Many({Pick(1, 0, 5)}), Pick(2, 5, 3), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 1, in), 0);
  EXPECT_FALSE(Has(1));
  const std::vector<int32_t> arcs = Numbers(kGeomArc);
  ASSERT_EQ(arcs.size(), 2u);
  // Both pieces lie on the old circle and meet at the crossings (+-4, 3).
  for (int32_t n : arcs) {
    CShape shape;
    C().GetElement(Id(n), shape);
    int16_t type = 0;
    HeapBlock<float> p;
    HeapBlock<void> count;
    ASSERT_EQ(shape.CopyPoints(&type, p.out(), count.out()), 0);
    EXPECT_NEAR(p.get()[2], 5, kTol);
    const float a0 = p.get()[3], a1 = p.get()[4];
    const float crossing1 = std::atan2(3.0f, 4.0f) * 57.29578f, crossing2 = 180 - crossing1;
    for (float a : {a0, a1})
      EXPECT_TRUE(std::fabs(a - crossing1) < 0.01f || std::fabs(a - crossing2) < 0.01f) << a;
  }
}

TEST_F(ModifyToolTest, MutualCutLeavesATouchingEndWhole) {
  // A T: line 2 ends on line 1, which is cut there; line 2 is not.
  Line(1, 0, 0, 10, 0);
  Line(2, 4, 0, 4, 6);
  CGeoRef in[5] = {Many({Pick(1, 1, 0), Pick(2, 4, 5)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.CutElementsMutually(C(), in), 0);
  EXPECT_TRUE(HasLine({0, 0, 4, 0})) << LinesText();
  EXPECT_TRUE(HasLine({4, 0, 10, 0})) << LinesText();
  EXPECT_TRUE(HasLine({4, 0, 4, 6})) << LinesText();
  EXPECT_EQ(Lines().size(), 3u) << LinesText();
}

TEST_F(ModifyToolTest, SplitAtACrossingAndAtAPoint) {
  Line(1, 0, 0, 10, 0);
  Line(2, 4, -1, 4, 1);
  Line(3, 0, 5, 10, 5);  // not crossed: it stays as it is
  CGeoRef in[5] = {Many({Pick(1, 2, 0), Pick(3, 2, 5)}), Pick(2, 4, 0.5f), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 1, in), 0);
  EXPECT_FALSE(Has(1));
  EXPECT_TRUE(HasLine({0, 0, 4, 0})) << LinesText();
  EXPECT_TRUE(HasLine({4, 0, 10, 0})) << LinesText();
  EXPECT_TRUE(Has(3));

  Line(40, 0, 8, 10, 8);
  CGeoRef at[5] = {Pick(40, 1, 8), Pt(3, 8), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 2, at), 0);
  EXPECT_FALSE(Has(40));
  EXPECT_TRUE(HasLine({0, 8, 3, 8})) << LinesText();
  EXPECT_TRUE(HasLine({3, 8, 10, 8})) << LinesText();

  // No cutter: nothing done.
  CGeoRef empty[5] = {Many({Pick(3, 2, 5)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 1, empty), 1);
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 3, at), 1);
}

TEST_F(ModifyToolTest, TwoLinesInAnXAreCutIntoFour) {
  Line(1, 0, 0, 10, 10);
  Line(2, 0, 10, 10, 0);
  CGeoRef in[5] = {Many({Pick(1, 1, 1), Pick(2, 1, 9)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.CutElementsMutually(C(), in), 0);
  EXPECT_FALSE(Has(1));
  EXPECT_FALSE(Has(2));
  ASSERT_EQ(Lines().size(), 4u) << LinesText();
  for (const Seg& s : {Seg{0, 0, 5, 5}, Seg{5, 5, 10, 10}, Seg{0, 10, 5, 5}, Seg{5, 5, 10, 0}})
    EXPECT_TRUE(HasLine(s)) << s << " in " << LinesText();
  // Each old element's pieces in order from its start: the first new number starts there.
  const std::vector<int32_t> numbers = Numbers(kGeomLine);
  EXPECT_NEAR(Ends(numbers[0]).x1, 0, kTol);
  EXPECT_NEAR(Ends(numbers[0]).y1, 0, kTol);
}

// A line overlapping another's end (B over A from x = 5 to 10) and both crossed by a
// third at x = 7: B's piece from 5 to 7 runs along A and is dropped, so nothing of B
// starts at its start any more. The chaining must still end.
TEST_F(ModifyToolTest, MutualCutEndsWhenNoPieceStartsAtTheElementsStart) {
  Line(1, 0, 0, 10, 0);
  Line(2, 5, 0, 15, 0);
  Line(3, 7, -2, 7, 2);
  CGeoRef in[5] = {Many({Pick(1, 1, 0), Pick(2, 14, 0), Pick(3, 7, -1)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.CutElementsMutually(C(), in), 0);
  EXPECT_FALSE(Has(2));
  // What is left of B is kept, not lost.
  EXPECT_TRUE(HasLine({10, 0, 15, 0}) || HasLine({7, 0, 15, 0})) << LinesText();
}

TEST_F(ModifyToolTest, SharpCornerExtendsOrCutsBackToTheCrossing) {
  struct Row {
    const char* name;
    Seg a, b;
    FPoint pa, pb;
    Seg wantA, wantB;
  };
  const Row rows[] = {
      {"short of each other", {0, 0, 4, 0}, {5, 1, 5, 6}, {3.5f, 0}, {5, 1.5f}, {0, 0, 5, 0}, {5, 0, 5, 6}},
      {"crossing, picked beyond", {0, 0, 6, 0}, {5, -1, 5, 6}, {5.8f, 0}, {5, -0.8f}, {0, 0, 5, 0}, {5, 0, 5, 6}},
  };
  int32_t n = 100;  // the new pieces take the numbers after the last one placed
  float y = 0;  // each row on its own level
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = Lines().size();
    Line(n, row.a.x1, row.a.y1 + y, row.a.x2, row.a.y2 + y);
    Line(n + 1, row.b.x1, row.b.y1 + y, row.b.x2, row.b.y2 + y);
    CGeoRef in[5] = {Many({Pick(n, row.pa.x, row.pa.y + y), Pick(n + 1, row.pb.x, row.pb.y + y)}), {}, {}, {}, {}};
    EXPECT_EQ(g_modifyTool.MakeCorners(C(), 1, in), 0);
    EXPECT_TRUE(HasLine({row.wantA.x1, row.wantA.y1 + y, row.wantA.x2, row.wantA.y2 + y})) << LinesText();
    EXPECT_TRUE(HasLine({row.wantB.x1, row.wantB.y1 + y, row.wantB.x2, row.wantB.y2 + y})) << LinesText();
    EXPECT_EQ(Lines().size(), before + 2);
    n += 100;
    y += 10;
  }
  // One pick only: refused.
  CGeoRef one[5] = {Many({Pick(1, 1, 0)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 1, one), 1);
}

// Where the ends of elements are numbered points, an element pick brings the point of
// the element's nearer end along: a tag whose id is the point's number, without a
// piece part. The commands take the elements and pass those points over, and a
// point is never taken for the element that has its number in the piece.
TEST_F(ModifyToolTest, NumberedPointsThatComeWithPicksAreNotTakenForElements) {
  const auto point = [](int32_t number, float x, float y) {
    const FPoint p{x, y};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, -1, number, nullptr);
  };
  // Trim: element 18 crosses the cutter as well, and point 18 comes with the cutter.
  Line(1, 0, 0, 10, 0);
  Line(2, 6, -2, 6, 2);
  Line(18, 0, -1, 10, -1);
  CGeoRef trim[5] = {Many({Pick(2, 6, 1), point(18, 6, 2)}), Many({Pick(1, 2, 0), point(19, 0, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimElements(C(), trim), 0);
  EXPECT_TRUE(HasLine({6, 0, 10, 0})) << LinesText();
  EXPECT_TRUE(Has(18) && HasLine({0, -1, 10, -1})) << LinesText();
  // Sharp corner: two elements, each with its point, are the two picks.
  Line(30, 0, 10, 4, 10);
  Line(31, 5, 11, 5, 16);
  CGeoRef corner[5] = {Many({Pick(30, 3.5f, 10), point(40, 4, 10), Pick(31, 5, 11.5f), point(41, 5, 11)}), {}, {}, {},
                       {}};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 1, corner), 0);
  EXPECT_TRUE(HasLine({0, 10, 5, 10})) << LinesText();
  EXPECT_TRUE(HasLine({5, 10, 5, 16})) << LinesText();
  // Trim between: two boundaries with their points make one pair.
  Line(50, 0, 20, 10, 20);
  Line(51, 3, 18, 3, 22);
  Line(52, 7, 18, 7, 22);
  CGeoRef between[5] = {Many({Pick(51, 3, 21), point(60, 3, 22), Pick(52, 7, 21), point(61, 7, 22)}),
                        Many({Pick(50, 5, 20), point(62, 10, 20)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimBetweenBoundaries(C(), between), 0);
  EXPECT_TRUE(HasLine({3, 20, 7, 20})) << LinesText();
  EXPECT_FALSE(Has(50));
}

TEST_F(ModifyToolTest, FilletAtDistanceOneIsAQuarterCircleCurve) {
  Line(1, 0, 0, 5, 0);
  Line(2, 0, 5, 0, 0);
  CGeoRef in[5] = {Many({Pick(1, 0.5f, 0), Pick(2, 0, 0.5f)}), Pt(2, 0), {}, {}, Text("1")};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 2, in), 0);
  EXPECT_TRUE(HasLine({1, 0, 5, 0})) << LinesText();
  EXPECT_TRUE(HasLine({0, 1, 0, 5})) << LinesText();
  const std::vector<int32_t> curves = Numbers(kGeomSmoothCurve);
  ASSERT_EQ(curves.size(), 1u);
  CShape curve;
  ASSERT_NE(C().GetElement(Id(curves[0]), curve), 0);
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> count;
  ASSERT_EQ(curve.CopyPoints(&type, points.out(), count.out()), 0);
  ASSERT_EQ(*static_cast<const int16_t*>(count.get()), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::hypot(points.get()[2 * i] - 1, points.get()[2 * i + 1] - 1), 1, kTol);
  }
  // It runs from one tangent point to the other.
  const FPoint first{points.get()[0], points.get()[1]}, last{points.get()[6], points.get()[7]};
  EXPECT_NEAR(std::fmin(std::hypot(first.x - 1, first.y), std::hypot(last.x - 1, last.y)), 0, kTol);
  EXPECT_NEAR(std::fmin(std::hypot(first.x, first.y - 1), std::hypot(last.x, last.y - 1)), 0, kTol);
}

TEST_F(ModifyToolTest, FilletAtDistanceZeroTouchesAtTheGivenPoint) {
  Line(1, 0, 0, 5, 0);
  Line(2, 0, 5, 0, 0);
  // The point's foot on the first line, (2, 0), is where the fillet starts.
  CGeoRef in[5] = {Many({Pick(1, 0.5f, 0), Pick(2, 0, 0.5f)}), Pt(2, 0.3f), {}, {}, Text("0")};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 2, in), 0);
  EXPECT_TRUE(HasLine({2, 0, 5, 0})) << LinesText();
  EXPECT_TRUE(HasLine({0, 2, 0, 5})) << LinesText();
  EXPECT_EQ(Numbers(kGeomSmoothCurve).size(), 1u);
}

TEST_F(ModifyToolTest, FilletTooSmallStopsAfterTheSharpCorner) {
  Line(1, 0, 0, 5, 0);
  Line(2, 0, 5, 0, 0);
  CGeoRef in[5] = {Many({Pick(1, 0.5f, 0), Pick(2, 0, 0.5f)}), Pt(2, 0), {}, {}, Text("0.05")};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 2, in), 1);
  EXPECT_TRUE(Numbers(kGeomSmoothCurve).empty());
  EXPECT_TRUE(HasLine({0, 0, 5, 0})) << LinesText();
}

TEST_F(ModifyToolTest, CurvedCornerEndsBothElementsOnTheCuttingLine) {
  Line(1, 0, 0, 6, 0);
  Line(2, 6, 0, 6, 6);
  CGeoRef in[5] = {Pick(1, 5, 0), Pt(3, -1), Pick(2, 6, 5), Pt(7, 3), {}};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 3, in), 0);
  // The line through (3, -1) and (7, 3) crosses them at (4, 0) and (6, 2).
  EXPECT_TRUE(HasLine({0, 0, 4, 0})) << LinesText();
  EXPECT_TRUE(HasLine({6, 2, 6, 6})) << LinesText();
  const std::vector<int32_t> curves = Numbers(kGeomSmoothCurve);
  ASSERT_EQ(curves.size(), 1u);
  CShape curve;
  C().GetElement(Id(curves[0]), curve);
  float p[4] = {};
  curve.GetPoints(p);
  EXPECT_NEAR(p[0], 4, kTol);
  EXPECT_NEAR(p[1], 0, kTol);
}

TEST_F(ModifyToolTest, SymmetryPartnersFollowAboutALineAxis) {
  Axis(9, 10, -5, 10, 20);
  Line(1, 0, 0, 8, 0);
  Line(2, 12, 0, 20, 0);  // line 1's mirror image
  Line(3, 3, -2, 3, 2);
  CGeoRef in[5] = {Pick(3, 3, 1), Many({Pick(1, 1, 0)}), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.TrimElements(C(), in), 0);
  EXPECT_TRUE(HasLine({3, 0, 8, 0})) << LinesText();
  EXPECT_FALSE(Has(2));
  EXPECT_TRUE(HasLine({12, 0, 17, 0})) << LinesText();

  // An X and its mirror image: each side cut into four.
  Line(111, 0, 10, 4, 14);
  Line(112, 0, 14, 4, 10);
  Line(113, 20, 10, 16, 14);
  Line(114, 20, 14, 16, 10);
  CGeoRef x[5] = {Many({Pick(111, 1, 11), Pick(112, 1, 13)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.CutElementsMutually(C(), x), 0);
  EXPECT_FALSE(Has(113));
  EXPECT_FALSE(Has(114));
  EXPECT_TRUE(HasLine({20, 10, 18, 12})) << LinesText();
  EXPECT_TRUE(HasLine({18, 12, 16, 10})) << LinesText();
}

TEST_F(ModifyToolTest, CornerPartnersFollowAboutAPointAxisOfBothKinds) {
  // Four mirror images of an L around (10, 10): each gets the corner.
  const float at[2] = {10, 10};
  CShape axis;
  ASSERT_EQ(axis.SetGeometry(kGeomPoint, at, nullptr), 0);
  axis.m_markKind = 20;  // mirrors across, up and through the point
  data.Place(9, piece, 1, axis);
  C().m_symmetryRef = 9;
  int n = 1;
  for (float sx : {1.0f, -1.0f})
    for (float sy : {1.0f, -1.0f}) {
      Line(n++, 10 + sx * 2, 10 + sy * 2, 10 + sx * 6, 10 + sy * 2);  // short of the corner at (7, 2)
      Line(n++, 10 + sx * 7, 10 + sy * 3, 10 + sx * 7, 10 + sy * 8);
    }
  CGeoRef in[5] = {Many({Pick(1, 15.5f, 12), Pick(2, 17, 13.5f)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 1, in), 0);
  for (float sx : {1.0f, -1.0f})
    for (float sy : {1.0f, -1.0f}) {
      SCOPED_TRACE(testing::Message() << sx << ", " << sy);
      EXPECT_TRUE(HasLine({10 + sx * 2, 10 + sy * 2, 10 + sx * 7, 10 + sy * 2})) << LinesText();
      EXPECT_TRUE(HasLine({10 + sx * 7, 10 + sy * 2, 10 + sx * 7, 10 + sy * 8})) << LinesText();
    }
}

TEST_F(ModifyToolTest, SplitPartnersFollowAboutAPointAxisOfBothKinds) {
  // A line and its three images about (10, 10), each crossed by a cutter's image.
  const float at[2] = {10, 10};
  CShape axis;
  ASSERT_EQ(axis.SetGeometry(kGeomPoint, at, nullptr), 0);
  axis.m_markKind = 20;
  data.Place(9, piece, 1, axis);
  C().m_symmetryRef = 9;
  int32_t n = 11;
  for (float sx : {1.0f, -1.0f})
    for (float sy : {1.0f, -1.0f}) {
      Line(n++, 10 + sx * 2, 10 + sy * 4, 10 + sx * 8, 10 + sy * 4);
      Line(n++, 10 + sx * 5, 10 + sy * 3, 10 + sx * 5, 10 + sy * 5);
    }
  CGeoRef in[5] = {Many({Pick(11, 13, 14)}), Pick(12, 15, 14.5f), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.SplitElements(C(), 1, in), 0);
  for (float sx : {1.0f, -1.0f})
    for (float sy : {1.0f, -1.0f}) {
      SCOPED_TRACE(testing::Message() << sx << ", " << sy);
      EXPECT_TRUE(HasLine({10 + sx * 2, 10 + sy * 4, 10 + sx * 5, 10 + sy * 4})) << LinesText();
      EXPECT_TRUE(HasLine({10 + sx * 5, 10 + sy * 4, 10 + sx * 8, 10 + sy * 4})) << LinesText();
    }
  for (int32_t old : {11, 13, 15, 17}) EXPECT_FALSE(Has(old)) << old;
}

// With an axis but no mirror image of the picked pair, the pair is cornered once: the
// elements do not stand in as their own partners with mirrored picks (which would
// take the other end of the vertical line to the corner and leave it of no length).
TEST_F(ModifyToolTest, ACornerWithoutPartnersIsNotMadeAgainOnItself) {
  Axis(9, -5, 10, 30, 10);
  Line(1, 0, 0, 4, 0);
  Line(2, 5, 1, 5, 6);
  CGeoRef in[5] = {Many({Pick(1, 3.5f, 0), Pick(2, 5, 1.5f)}), {}, {}, {}, {}};
  EXPECT_EQ(g_modifyTool.MakeCorners(C(), 1, in), 0);
  EXPECT_TRUE(HasLine({0, 0, 5, 0})) << LinesText();
  EXPECT_TRUE(HasLine({5, 0, 5, 6})) << LinesText();
}

}  // namespace
