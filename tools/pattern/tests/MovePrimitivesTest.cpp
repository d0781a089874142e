// The move-and-turn parameters, the strip preview and the dart moves' working chain:
// where a part lands for every type, and that both iterations give back the spans
// they are meant to keep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "geometry/GeometryEngine.h"
#include "testkit/RecordingPainter.h"
#include "tools/pattern/DartMoveChain.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;

CGeoRef Line(float x1, float y1, float x2, float y2) { return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2); }
CGeoRef Point(float x, float y) { return g_geometry.MakePoint(&x, &y); }

FPoint Turned(FPoint p, FPoint pivot, FPoint target, float degrees) {
  const double r = degrees / 57.29578;
  const double dx = p.x - pivot.x, dy = p.y - pivot.y;
  return {static_cast<float>(target.x + dx * std::cos(r) - dy * std::sin(r)),
          static_cast<float>(target.y + dx * std::sin(r) + dy * std::cos(r))};
}

class MoveTransformTest : public ::testing::Test {
 protected:
  MoveTransformTest() : scope(g_geometry) {}
  CPoolScope scope;
  CPatternToolBase tool;
};

// Types 2 to 5 move along an axis by the first distance; a move under 0.001 is
// refused and leaves the outputs as they were.
TEST_F(MoveTransformTest, AxisMovesAndTheShortestMove) {
  struct Row {
    const char* name;
    int16_t type;
    float distance;
    int16_t result;
    FPoint to;
  };
  const Row rows[] = {
      {"up", 2, 2.0f, 0, {0, 2}},        {"down", 3, 2.0f, 0, {0, -2}},
      {"left", 4, 1.5f, 0, {-1.5f, 0}},  {"right", 5, 1.5f, 0, {1.5f, 0}},
      {"negative up", 2, -1.0f, 0, {0, -1}}, {"too short", 2, 0.0005f, 1, {7, 7}},
      {"too short negative", 5, -0.0009f, 1, {7, 7}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tool.m_moveDistance = row.distance;
    tool.m_turnAngle = 9;
    FPoint from{7, 7}, to{7, 7};
    EXPECT_EQ(tool.ComputeMoveTransform(row.type, Line(0, 0, 1, 0), {}, {}, &from, &to), row.result);
    EXPECT_NEAR(to.x, row.to.x, kTol);
    EXPECT_NEAR(to.y, row.to.y, kTol);
    EXPECT_EQ(tool.m_turnAngle, 0.0f);  // set to 0 before anything else
    if (row.result == 0) {
      EXPECT_EQ(from, (FPoint{0, 0}));
    }
  }
}

// The inputs a type needs: a always, c for types 6, 9 and 10.
TEST_F(MoveTransformTest, MissingInputsAreRefused) {
  tool.m_moveDistance = 2;
  FPoint from{7, 7}, to{7, 7};
  EXPECT_EQ(tool.ComputeMoveTransform(2, {}, {}, {}, &from, &to), 1);
  for (int16_t type : {6, 9, 10}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(tool.ComputeMoveTransform(type, Line(0, 0, 10, 0), Point(0, 0), {}, &from, &to), 1);
  }
  EXPECT_EQ(from, (FPoint{7, 7}));
  EXPECT_EQ(to, (FPoint{7, 7}));
}

// Types 7 and 9 turn about the chain's end nearer b; the side point on the right of
// the near-to-far chord turns the other way. Mirrored rows: the same line walked
// from its other end, b at that end.
TEST_F(MoveTransformTest, TurnsAboutTheNearEndBySide) {
  struct Row {
    const char* name;
    int16_t type;
    CGeoRef a;
    FPoint b, c;
    float distance;
    FPoint pivot;
    float turn;
  };
  // A chord of 2 over a radius of 10 is 2 * asin(0.1).
  const float chord = 2 * std::asin(0.1f) * 57.29578f;
  const Row rows[] = {
      {"7 left", 7, Line(0, 0, 10, 0), {0, 0}, {5, 3}, 30, {0, 0}, 30},
      {"7 right", 7, Line(0, 0, 10, 0), {0, 0}, {5, -3}, 30, {0, 0}, -30},
      {"7 from the other end", 7, Line(0, 0, 10, 0), {10, 0}, {5, -3}, 30, {10, 0}, 30},
      {"9 left", 9, Line(0, 0, 10, 0), {0.2f, 0}, {5, 3}, 2, {0, 0}, chord},
      {"9 right", 9, Line(0, 0, 10, 0), {0.2f, 0}, {5, -3}, 2, {0, 0}, -chord},
      {"9 negative", 9, Line(0, 0, 10, 0), {0.2f, 0}, {5, 3}, -2, {0, 0}, -chord},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tool.m_moveDistance = row.distance;
    FPoint from, to;
    ASSERT_EQ(tool.ComputeMoveTransform(row.type, row.a, Point(row.b.x, row.b.y), Point(row.c.x, row.c.y), &from, &to), 0);
    EXPECT_NEAR(from.x, row.pivot.x, kTol);
    EXPECT_NEAR(from.y, row.pivot.y, kTol);
    EXPECT_EQ(from, to);
    EXPECT_NEAR(tool.m_turnAngle, row.turn, kTol);
  }
}

// Type 10 opens a line by one amount at its near end and another at its far end,
// both across it towards the side point: the far end travels exactly the second
// amount, the near end the first, and the moved line keeps its length.
TEST_F(MoveTransformTest, OpeningByTwoAmounts) {
  struct Row {
    const char* name;
    FPoint s, u, side;
    float upper, lower;
  };
  const Row rows[] = {
      {"left, wider below", {0, 0}, {0, 10}, {-4, 5}, 1, 3},
      {"right, wider below", {0, 0}, {0, 10}, {4, 5}, 1, 3},
      {"left, narrower below", {2, 1}, {12, 6}, {3, 8}, 2.5f, 0.5f},
      {"parallel", {0, 0}, {10, 0}, {5, -5}, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tool.m_moveDistance = row.upper;
    tool.m_moveDistance2 = row.lower;
    FPoint from, to;
    ASSERT_EQ(tool.ComputeMoveTransform(10, Line(row.s.x, row.s.y, row.u.x, row.u.y), Point(row.s.x, row.s.y),
                                        Point(row.side.x, row.side.y), &from, &to),
              0);
    EXPECT_NEAR(from.x, row.s.x, kTol);
    EXPECT_NEAR(from.y, row.s.y, kTol);
    const FPoint nearEnd = Turned(row.s, from, to, tool.m_turnAngle);
    const FPoint farEnd = Turned(row.u, from, to, tool.m_turnAngle);
    EXPECT_NEAR(std::hypot(nearEnd.x - row.s.x, nearEnd.y - row.s.y), row.upper, kTol);
    EXPECT_NEAR(std::hypot(farEnd.x - row.u.x, farEnd.y - row.u.y), row.lower, kTol);
    // Both ends move to the side point's side of the line.
    const auto cross = [&](FPoint p) { return (row.u.x - row.s.x) * (p.y - row.s.y) - (row.u.y - row.s.y) * (p.x - row.s.x); };
    EXPECT_GT(cross(nearEnd) * cross(row.side), 0);
    EXPECT_GT(cross(farEnd) * cross(row.side), 0);
  }
}

// Type 1 moves from the pair's first point to its second; type 8 turns about a's end
// nearer b by the counter-clockwise angle between the directions to the pair's two
// points, 0 to 360; type 6 goes across a at its point nearest b, to c's side.
TEST_F(MoveTransformTest, PairAndAcrossTypes) {
  FPoint from, to;
  tool.m_pairRef = Line(1, 2, 4, 6);
  ASSERT_EQ(tool.ComputeMoveTransform(1, Line(0, 0, 1, 0), {}, {}, &from, &to), 0);
  EXPECT_EQ(from, (FPoint{1, 2}));
  EXPECT_EQ(to, (FPoint{4, 6}));
  EXPECT_EQ(tool.m_turnAngle, 0.0f);

  tool.m_pairRef = Line(10, 1, 9, 10);  // seen from (10, 0): 90 degrees, then just past 90
  ASSERT_EQ(tool.ComputeMoveTransform(8, Line(0, 0, 10, 0), Point(9, 0), {}, &from, &to), 0);
  EXPECT_EQ(from, (FPoint{10, 0}));
  EXPECT_EQ(from, to);
  EXPECT_NEAR(tool.m_turnAngle, std::atan2(10.0f, -1.0f) * 57.29578f - 90.0f, kTol);
  tool.m_pairRef = Line(9, 10, 10, 1);  // the other way round: the long way
  ASSERT_EQ(tool.ComputeMoveTransform(8, Line(0, 0, 10, 0), Point(9, 0), {}, &from, &to), 0);
  EXPECT_NEAR(tool.m_turnAngle, 360.0f - (std::atan2(10.0f, -1.0f) * 57.29578f - 90.0f), kTol);

  tool.m_moveDistance = 2;
  ASSERT_EQ(tool.ComputeMoveTransform(6, Line(0, 0, 10, 10), Point(3, 5), Point(0, 8), &from, &to), 0);
  EXPECT_EQ(from, (FPoint{3, 5}));
  EXPECT_NEAR(to.x, 3 - std::sqrt(2.0f), kTol);
  EXPECT_NEAR(to.y, 5 + std::sqrt(2.0f), kTol);
}

// Each record draws its four sides in the order 1-2, 3-4, 1-3, 2-4 with the mode as
// the colour; no record draws nothing.
TEST(QuadOutlinesTest, FourSidesPerRecord) {
  CRecordingPainter painter;
  const float quads[16] = {0, 0, 1, 0, 0, 1, 1, 1, 5, 5, 6, 5, 5, 7, 6, 7};
  CPatternToolBase::DrawQuadOutlines(&painter, quads, 0, 7);
  EXPECT_TRUE(painter.calls.empty());
  CPatternToolBase::DrawQuadOutlines(&painter, quads, 2, 7);
  ASSERT_EQ(painter.calls.size(), 8u);
  const std::vector<float> first[4] = {{0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(painter.calls[k].type, kGeomLine);
    EXPECT_EQ(painter.calls[k].points, first[k]);
    EXPECT_EQ(painter.calls[k].colour, 7);
  }
  EXPECT_EQ(painter.calls[4].points, (std::vector<float>{5, 5, 6, 5}));
}

// ---- the working chain

DartChain Chain(std::initializer_list<FPoint> points) {
  DartChain c;
  c.p = points;
  return c;
}

// A dart closed by the ratio move gives its width to the other entries by their
// ratios; the outer and inner spans come back within 0.05 and the first outer point
// stays where it was.
TEST(DartChainTest, RatioMoveKeepsTheSpans) {
  struct Row {
    const char* name;
    DartChain chain;
    std::vector<int> darts;
    std::vector<float> ratios;
  };
  // A dart of width 2 at x 9..11 with its apex at (10, 10) on a top edge at y 20, and
  // slash lines from the edge down to y 12.
  const Row rows[] = {
      {"dart then slash line",
       Chain({{9, 20}, {10, 10}, {11, 20}, {10, 10}, {16, 20}, {16, 12}, {16, 20}, {16, 12}}),
       {0},
       {1, 1}},
      {"slash line then dart",
       Chain({{4, 20}, {4, 12}, {4, 20}, {4, 12}, {9, 20}, {10, 10}, {11, 20}, {10, 10}}),
       {1},
       {1, 3}},
      {"zero ratio",
       Chain({{9, 20}, {10, 10}, {11, 20}, {10, 10}, {16, 20}, {16, 12}, {16, 20}, {16, 12}}),
       {0},
       {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DartChain c = row.chain;
    const size_t n = c.Entries() - 1;
    const FPoint p0 = c.OuterA(0);
    const float outer = PointGap(c.OuterA(0), c.OuterB(n));
    const float inner = PointGap(c.InnerA(0), c.InnerB(n));
    float sum = 0;
    for (float r : row.ratios) sum += r;
    ASSERT_TRUE(IterateRatioChain(c, row.darts, row.ratios, sum));
    EXPECT_NEAR(PointGap(c.OuterA(0), c.OuterB(n)), outer, 0.05f);
    EXPECT_NEAR(PointGap(c.InnerA(0), c.InnerB(n)), inner, 0.05f);
    EXPECT_NEAR(c.OuterA(0).x, p0.x, kTol);
    EXPECT_NEAR(c.OuterA(0).y, p0.y, kTol);
  }
}

// A record whose ratios sum to nothing, or that holds no entry, is refused.
TEST(DartChainTest, RatioMoveRefusesAnEmptyRecord) {
  DartChain c = Chain({{9, 20}, {10, 10}, {11, 20}, {10, 10}});
  EXPECT_FALSE(IterateRatioChain(c, {0}, {0}, 0.00005f));
  DartChain none;
  EXPECT_FALSE(IterateRatioChain(none, {}, {}, 1));
}

// The division move on a dart of width 4 (legs from (10, 10) to (12, 20) and (8,
// 20)), a first line to the side edge x = 20 at y 10 and n lines between: the chain
// closes the dart (the first leg's end lands on the second's), and the first line
// opens by the same amount as each division line.
TEST(DartChainTest, DivisionMoveClosesTheDart) {
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    DivisionInput in;
    in.corner = {20, 10};
    in.apex = {10, 10};
    in.e3 = {20, 20};
    in.a1 = {12, 20};
    in.q0 = in.apex;
    in.b1 = {8, 20};
    in.width = 4;
    for (int k = 1; k <= n; ++k) {
      const float share = static_cast<float>(n + 1 - k) / static_cast<float>(n + 1);
      in.inner.push_back({12 - 2 * share, 20 - 10 * share});
      in.outer.push_back({20, 20 - 10 * share});
    }
    std::vector<float> amounts(static_cast<size_t>(n), 4.0f / static_cast<float>(n + 1));
    DartChain c;
    ASSERT_TRUE(IterateDivisionChain(in, c, amounts));
    const size_t last = static_cast<size_t>(n);
    EXPECT_NEAR(c.InnerA(0).x, 10, kTol);
    EXPECT_NEAR(c.InnerA(0).y, 10, kTol);
    EXPECT_LT(PointGap(c.InnerB(last), in.b1), 0.02f);
    // The first line's opening at the corner: the corner's distance from it.
    const FPoint a = c.InnerA(0), b = c.OuterA(0);
    const float gap = std::fabs((b.x - a.x) * (in.corner.y - a.y) - (b.y - a.y) * (in.corner.x - a.x)) / PointGap(a, b);
    EXPECT_NEAR(gap, amounts[0], 0.02f);
  }
}

}  // namespace
