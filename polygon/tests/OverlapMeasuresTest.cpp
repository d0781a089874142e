// Overlap beyond a tolerance and contact length on the figures they were laid down with.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "OutlineKit.h"
#include "polygon/OverlapMeasures.h"

namespace {

int16_t Overlap(const Outline& a, const Outline& b, float tolerance) {
  const std::vector<float> boxA = BoundsOf(a), boxB = BoundsOf(b);
  return TestOverlapBeyondTolerance(a.data(), static_cast<int>(a.size()), boxA.data(), b.data(),
                                    static_cast<int>(b.size()), boxB.data(), tolerance);
}

// Six corners, so that the four-corner shortcut stays out of the way.
Outline Hexagon(float x0, float y0, float x1, float y1) {
  const float xm = (x0 + x1) / 2;
  return {{x0, y0}, {xm, y0}, {x1, y0}, {x1, y1}, {xm, y1}, {x0, y1}, {x0, y0}};
}

struct ToleranceCase {
  const char* what;
  Outline a, b;
  float tolerance;
  int16_t result;  // both ways round
};

TEST(OverlapBeyondTolerance, FiguresBothWaysRound) {
  // Two thin triangles crossing 0.05 from a vertex of each.
  const Outline spikeA{{0, 0}, {10, 0.05f}, {10, -0.05f}, {0, 0}};
  const Outline arrow{{9.95f, -3}, {9.95f, 3}, {20, 0}, {9.95f, -3}};
  // An L whose box centre lies inside the other square: the shortcut alone finds it.
  const Outline lShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}};
  // A 1 cm deep overlap whose every corner lies within 0.05 of the other's edges: only
  // the stretches of the edges between the crossings run deep.
  const Outline trapezoid{{57.868629f, 36.978748f}, {65.868629f, 36.978748f}, {64.868629f, 37.978748f},
                          {58.868629f, 37.978748f}, {57.868629f, 36.978748f}};
  const Outline chamfered{{57.868629f, 35}, {61.868629f, 35}, {61.868629f, 37}, {60.868629f, 38},
                          {57.868629f, 38}, {57.868629f, 35}};
  const std::vector<ToleranceCase> cases = {
      {"sharing an edge, 0.01", Box(0, 0, 1, 1), Box(1, 0, 2, 1), 0.01f, 0},
      {"sharing an edge, 0.1", Box(0, 0, 1, 1), Box(1, 0, 2, 1), 0.1f, 0},
      {"0.05 into each other, 0.1", Box(0, 0, 1, 1), Box(0.95f, 0, 1.95f, 1), 0.1f, 0},
      {"0.05 into each other, 0.03", Box(0, 0, 1, 1), Box(0.95f, 0, 1.95f, 1), 0.03f, 1},
      {"six corners 0.05 into each other, 0.03", Hexagon(0, 0, 1, 1),
       Hexagon(0.95f, 0, 1.95f, 1), 0.03f, 1},
      {"six corners 0.05 into each other, 0.1", Hexagon(0, 0, 1, 1),
       Hexagon(0.95f, 0, 1.95f, 1), 0.1f, 0},
      {"boxes apart", Box(0, 0, 1, 1), Box(3, 0, 4, 1), 0.1f, 0},
      {"small inside large", Hexagon(3, 3, 5, 5), Hexagon(0, 0, 10, 10), 0.1f, 1},
      {"crossing 0.05 from a vertex, 0.1", spikeA, arrow, 0.1f, 0},
      {"the same crossing, 0.01", spikeA, arrow, 0.01f, 1},
      {"small square in the L's corner", Box(0.5f, 0.5f, 0.9f, 0.9f),
       lShape, 0.1f, 1},
      {"corners near the edges, deep between them", trapezoid, chamfered, 0.05f, 1},
  };
  for (const ToleranceCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Overlap(c.a, c.b, c.tolerance), c.result);
    EXPECT_EQ(Overlap(c.b, c.a, c.tolerance), c.result);
  }
}

TEST(OverlapBeyondTolerance, FourCornerShortcutTestsAPointInsideThePiece) {
  // A dart whose box centre (5, 5) lies outside itself, and a square around that
  // centre that the dart never reaches: the centre is not the dart's, so none of the
  // dart's forms overlaps it, whether its second edge is axis-parallel or not.
  const Outline dart{{0, 0}, {10, 0}, {10, 10}, {9, 1}, {0, 0}};         // second edge vertical
  const Outline dartTurned{{10, 0}, {10, 10}, {9, 1}, {0, 0}, {10, 0}};  // second edge slanted
  const Outline dartSix{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {9, 1}, {0, 0}};
  const Outline square = Hexagon(3, 3, 7, 7);
  for (const Outline* d : {&dart, &dartTurned, &dartSix}) {
    EXPECT_EQ(Overlap(*d, square, 0.1f), 0);
    EXPECT_EQ(Overlap(square, *d, 0.1f), 0);
  }
}

TEST(ContactLength, RectangleOnTheFabricBottom) {
  const Outline fabric = Box(0, 0, 500, 150);  // the empty fabric, counter-clockwise
  const Outline piece = Box(20, 0, 30, 5);     // 10 x 5 on the bottom edge
  float contact = -1, ratio = -1;
  ASSERT_EQ(MeasureContactLength(fabric.data(), 5, piece.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 10);
  EXPECT_FLOAT_EQ(ratio, 10.0f / 30.0f);

  Outline clockwise(piece.rbegin(), piece.rend());
  ASSERT_EQ(MeasureContactLength(fabric.data(), 5, clockwise.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 0);
  EXPECT_FLOAT_EQ(ratio, 0);

  // In the corner two edges touch; a piece well inside touches nothing.
  const Outline corner = Box(0, 0, 10, 5);
  ASSERT_EQ(MeasureContactLength(fabric.data(), 5, corner.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 15);
  const Outline middle = Box(100, 50, 110, 60);
  ASSERT_EQ(MeasureContactLength(fabric.data(), 5, middle.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 0);
  EXPECT_FLOAT_EQ(ratio, 0);
}

TEST(ContactLength, CoveredEdgeCountsItsLengthOnce) {
  // The bottom edge is covered by three free edges; it still counts 10, not more,
  // and the band's 1.2 lets a free edge 1 below count while one 2 below does not.
  const Outline free{{0, 0}, {22, 0}, {24, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}};
  const Outline piece = Box(20, 0, 30, 5);
  float contact = -1, ratio = -1;
  ASSERT_EQ(MeasureContactLength(free.data(), 7, piece.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 10);
  EXPECT_LE(ratio, 1.0f);
  const Outline lifted = Box(20, 1, 30, 6), raised = Box(20, 2, 30, 7);
  ASSERT_EQ(MeasureContactLength(free.data(), 7, lifted.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 10);
  ASSERT_EQ(MeasureContactLength(free.data(), 7, raised.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_FLOAT_EQ(contact, 0);
  // Half the edge over free fabric edge: the part beside the band counts.
  const Outline shortFree{{0, 0}, {25, 0}, {25, 20}, {0, 20}, {0, 0}};
  ASSERT_EQ(MeasureContactLength(shortFree.data(), 5, piece.data(), 5, 1.2f, &contact, &ratio), 0);
  EXPECT_NEAR(contact, 5, 1e-4);
}

}  // namespace
