// Slide to contact: pushes on small beds, the leading chain and its pieces, the ray
// cast at its tolerances.
#include <gtest/gtest.h>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

struct Push {
  Outline outline;
  float box[4];
  int16_t result;
};

Push Slide(TestBed& bed, const Outline& piece, FPoint start, FPoint target, int steps = 1,
           const CPlacedPieceList* exclude = nullptr, CViewTransform* view = nullptr) {
  CViewTransform own;
  Push p{piece, {}, 0};
  BoxOf(p.outline, p.box);
  const Outline fabric = bed.Fabric();
  p.result = SlidePieceToContact(view ? *view : own, bed.Layer(), 1, steps, p.outline.data(), int(p.outline.size()),
                                 p.box, fabric.data(), int(fabric.size()), start, target, exclude, nullptr, false);
  return p;
}

int16_t CollisionAt(TestBed& bed, const Push& p) {
  CPlacedPieceList pieces;
  GetPiecesOnFabric(bed.Layer(), 1, &pieces);
  const Outline fabric = bed.Fabric();
  return TestPieceCollision(0, pieces, p.outline.data(), int(p.outline.size()), p.box, fabric.data(),
                            int(fabric.size()), nullptr, nullptr);
}

TEST(SlideToContact, StraightPushesStopAtWhatIsAhead) {
  struct Row {
    const char* name;
    Outline neighbour;
    int neighbourBed;
    bool polyline;
    Outline piece;
    FPoint start, target;
    float dx, dy;  // the move expected
  };
  const Outline square = Box(0, 20, 10, 30);
  const Outline zigzag = {{12.2f, 17.92f}, {1.2f, 17.92f}, {0.2f, 15.92f}, {1.2f, 14.92f}, {1.2f, 12.92f},
                          {2.2f, 11.92f}, {6.2f, 12.92f}, {9.2f, 11.92f}, {12.2f, 12.92f}, {13.2f, 14.92f},
                          {12.2f, 17.92f}};
  const Outline notched = {{20, 0}, {30, 0}, {30, 4}, {27, 4}, {26, 2}, {24, 2}, {23, 4}, {20, 4}, {20, 0}};
  const Row rows[] = {
      {"empty bed: to the far end", {}, 1, false, square, {5, 25}, {6, 25}, 490, 0},
      {"empty bed along the lower selvedge", {}, 1, false, Box(0, 0, 10, 10), {5, 5}, {6, 5}, 490, 0},
      {"up to the upper selvedge", {}, 1, false, square, {5, 25}, {5, 26}, 0, 120},
      {"left to the start", {}, 1, false, Box(50, 20, 60, 30), {55, 25}, {54, 25}, -50, 0},
      {"a neighbour ahead", Box(50, 15, 70, 35), 1, false, square, {5, 25}, {6, 25}, 40, 0},
      {"a neighbour met by a corner", Box(50, 29, 70, 45), 1, false, square, {5, 25}, {6, 25}, 40, 0},
      {"a neighbour beside the strip", Box(50, 30.5f, 70, 45), 1, false, square, {5, 25}, {6, 25}, 490, 0},
      {"a neighbour already cut into", Box(8, 25, 20, 40), 1, false, square, {5, 25}, {6, 25}, 490, 0},
      {"a neighbour on another bed", Box(50, 15, 70, 35), 2, false, square, {5, 25}, {6, 25}, 490, 0},
      {"a polyline across the strip", {{100, 0}, {100, 150}}, 3, true, square, {5, 25}, {6, 25}, 90, 0},
      // The notch of the piece holds the neighbour's corner: the notch's far slope
      // stops it, though the near one reaches round the neighbour.
      {"a notch round a neighbour", Box(24.2f, 2.5f, 25.8f, 6), 1, false, notched, {25, 2}, {24, 2}, -0.45f, 0},
      {"leaving a neighbour it touches", Box(-10, 15, 0, 35), 1, false, square, {5, 25}, {6, 25}, 490, 0},
      // A hem zigzagging down away from a push to the left: its far slope rests on a
      // neighbour's corner, though the slope lies outside the leading chain.
      {"a corner under a zigzag hem", {{7.1f, 12.62f}, {0.1f, 11.62f}, {0.1f, 7.62f}, {7.1f, 5.62f}, {8.1f, 7.62f},
                                       {9.1f, 9.62f}, {8.1f, 10.62f}, {7.1f, 12.62f}}, 1, false, zigzag,
       {6, 15}, {5, 15}, 0, 0},
      // A right triangle pushed down onto another's diagonal: the box centre of each lies
      // on its own long edge, and the two touching along it collide with nothing.
      {"down onto a diagonal", {{10, 10}, {110, 10}, {10, 50}, {10, 10}}, 1, false,
       {{110, 15}, {110, 55}, {10, 55}, {110, 15}}, {60, 40}, {60, 39}, 0, -5},
      // Touching a rising edge by a hair (0.0025 inside, within the tolerance): stays.
      {"a hair into a rising edge", {{20, 0}, {60, 0}, {60, 25}, {20, 19.99f}, {20, 0}}, 1, false,
       Box(0, 21.24f, 30, 25), {15, 23}, {16, 23}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    if (row.polyline)
      bed.Layer().AddPolyline(1, row.neighbour.data(), int(row.neighbour.size()));
    else if (!row.neighbour.empty())
      bed.Add(row.neighbour, row.neighbourBed);
    const Push p = Slide(bed, row.piece, row.start, row.target, 2);
    ASSERT_EQ(p.result, kSlideMoved);
    EXPECT_NEAR(p.outline[0].x - row.piece[0].x, row.dx, 1e-4);
    EXPECT_NEAR(p.outline[0].y - row.piece[0].y, row.dy, 1e-4);
    float box[4];
    BoxOf(p.outline, box);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p.box[i], box[i]) << i;
    if (!row.polyline && row.neighbour.size() && row.name != std::string("a neighbour already cut into"))
      EXPECT_EQ(CollisionAt(bed, p), kCollisionFree);
  }
}

TEST(SlideToContact, ImpossiblePushesLeaveTheOutline) {
  TestBed bed(150, 500);
  const Outline square = Box(20, 20, 30, 30);
  const Push tiny = Slide(bed, square, {25, 25}, {25.0005f, 25});
  EXPECT_EQ(tiny.result, kSlideImpossible);
  EXPECT_EQ(tiny.outline, square);
  // A piece beyond the far end would have to travel backwards.
  const Push beyond = Slide(bed, Box(495, 20, 505, 30), {500, 25}, {501, 25});
  EXPECT_EQ(beyond.result, kSlideImpossible);
  EXPECT_EQ(beyond.outline, Box(495, 20, 505, 30));
}

TEST(SlideToContact, SmallSidewaysMoveIsDropped) {
  // A push nearly along x whose travel would drift by less than 0.01 in y stays on its row.
  TestBed bed(150, 500);
  const Outline square = Box(0, 20, 10, 30);
  const Push p = Slide(bed, square, {5, 25}, {1005, 25.005f});
  ASSERT_EQ(p.result, kSlideMoved);
  EXPECT_FLOAT_EQ(p.outline[0].y, 20);
  EXPECT_NEAR(p.box[2], 500, 0.01);
}

TEST(SlideToContact, DiagonalPushFollowsTheEdgeItMet) {
  TestBed bed(150, 500);
  bed.Add(Box(50, 0, 70, 100));
  const Outline square = Box(0, 20, 10, 30);
  const Push one = Slide(bed, square, {5, 25}, {6, 26}, 1);
  ASSERT_EQ(one.result, kSlideMoved);
  EXPECT_NEAR(one.box[2], 50, 1e-3);
  EXPECT_NEAR(one.box[1], 60, 1e-3);

  const Push two = Slide(bed, square, {5, 25}, {6, 26}, 2);
  ASSERT_EQ(two.result, kSlideMoved);
  EXPECT_NEAR(two.box[2], 50, 1e-3);  // still against the edge
  EXPECT_GT(two.box[1], one.box[1] + 1);  // gone on upwards along it
  EXPECT_EQ(CollisionAt(bed, two), kCollisionFree);

  // An axis push never takes the second step.
  const Push axis = Slide(bed, square, {5, 25}, {6, 25}, 2);
  EXPECT_NEAR(axis.box[2], 50, 1e-3);
  EXPECT_FLOAT_EQ(axis.box[1], 20);
}

TEST(SlideToContact, SecondStepThatWouldOverlapIsDropped) {
  TestBed bed(150, 500);
  bed.Add(Box(50, 0, 70, 100));
  bed.Add(Box(20, 75, 45, 90));  // sits over the way up along the edge, off the first strip
  const Outline square = Box(0, 20, 10, 30);
  const Push two = Slide(bed, square, {5, 25}, {6, 26}, 2);
  ASSERT_EQ(two.result, kSlideMoved);
  EXPECT_EQ(CollisionAt(bed, two), kCollisionFree);
  EXPECT_NEAR(two.box[2], 50, 1e-3);
}

TEST(SlideToContact, ViewClipBoxIsPutBack) {
  TestBed bed(150, 500);
  CViewTransform view;
  const float clip[4] = {1, 2, 3, 4};
  view.SetClipBox(clip);
  view.EnableClipBox(0);
  Slide(bed, Box(0, 20, 10, 30), {5, 25}, {6, 25}, 1, nullptr, &view);
  EXPECT_EQ(view.GetClipMode(), 0);
  EXPECT_FLOAT_EQ(view.GetClipBox().x0, 1);
  EXPECT_FLOAT_EQ(view.GetClipBox().y1, 4);
}

TEST(LeadingChain, ExtremesAndCyclicCopy) {
  const Outline square = Box(0, 0, 10, 10);  // (0,0) (10,0) (10,10) (0,10) (0,0)
  LineEquation right{};
  CalcLineEquation(FPoint{0, 5}, FPoint{1, 5}, &right);
  int left = -2, rightmost = -2;
  float hi = 0, lo = 0;
  FindExtremePointsAcrossLine(right, square.data(), int(square.size()), &left, &rightmost, &hi, &lo);
  // Ties within 0.01 keep the first point: (10, 10) leftmost of a push to +x, (0, 0) rightmost.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(rightmost, 0);
  EXPECT_FLOAT_EQ(hi, 5);
  EXPECT_FLOAT_EQ(lo, -5);

  FPoint out[8];
  EXPECT_EQ(CopyCyclicRange(square.data(), 5, 3, 1, out), 3);  // wraps past the closing point
  EXPECT_EQ(out[0], (FPoint{0, 10}));
  EXPECT_EQ(out[1], (FPoint{0, 0}));
  EXPECT_EQ(out[2], (FPoint{10, 0}));
  EXPECT_EQ(CopyCyclicRange(square.data(), 5, -1, 1, out), 0);

  // Pushed right, a counter-clockwise square leads with its right side.
  LineEquation up{};
  CalcLineEquation(FPoint{5, 0}, FPoint{5, 1}, &up);
  const int n = GetLeadingChain(1, right, square.data(), int(square.size()), out, &hi, &lo);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(out[0], (FPoint{0, 0}));
  EXPECT_EQ(out[1], (FPoint{10, 0}));
  EXPECT_EQ(out[2], (FPoint{10, 10}));
  EXPECT_EQ(GetLeadingChain(1, right, square.data(), 0, out, &hi, &lo), 0);
}

TEST(SignedTravel, AheadByYThenByX) {
  LineEquation right{}, down{};
  CalcLineEquation(FPoint{0, 0}, FPoint{1, 0}, &right);
  CalcLineEquation(FPoint{0, 0}, FPoint{0, -1}, &down);
  struct Row {
    const char* name;
    const LineEquation* line;
    FPoint q;
    float expected;
  };
  const Row rows[] = {
      {"ahead in x", &right, {3, 0}, 3},
      {"behind in x", &right, {-3, 0}, -3},
      {"the same point", &right, {0, 0}, 0},
      {"ahead going down", &down, {0, -2}, 2},
      {"behind going down", &down, {0, 2}, -2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(SignedTravelTo(*row.line, FPoint{0, 0}, row.q), row.expected);
  }
}

TEST(RayCast, ContactBeyondAndCollinear) {
  LineEquation right{};
  CalcLineEquation(FPoint{0, 0}, FPoint{1, 0}, &right);
  const FPoint chain[3] = {{10, 0}, {10, 5}, {10, 10}};
  FPoint edge[2] = {};
  float travel = kMaxTravel;
  const FPoint wall[2] = {{30, 2}, {30, 8}};
  EXPECT_EQ(ChainTravelToOutline(1, chain, 3, wall, 2, right, &travel, edge, 0.001f), 0);
  EXPECT_FLOAT_EQ(travel, 20);
  EXPECT_EQ(edge[0], wall[0]);
  // A wall behind a point: the chain already lies beyond it, nothing changes.
  const FPoint behind[2] = {{5, -5}, {5, 20}};
  travel = 7;
  EXPECT_EQ(ChainTravelToOutline(1, chain, 3, behind, 2, right, &travel, edge, 0.001f), 2);
  EXPECT_FLOAT_EQ(travel, 7);
  // Looking back from the wall finds the same travel, forwards.
  travel = kMaxTravel;
  EXPECT_EQ(ChainTravelToOutline(-1, wall, 2, chain, 3, right, &travel, edge, 0.001f), 0);
  EXPECT_FLOAT_EQ(travel, 20);
  EXPECT_EQ(edge[0], chain[0]);
  // Nothing met.
  const FPoint far[2] = {{30, 50}, {40, 60}};
  travel = kMaxTravel;
  EXPECT_EQ(ChainTravelToOutline(1, chain, 3, far, 2, right, &travel, edge, 0.001f), 1);
  EXPECT_FLOAT_EQ(travel, kMaxTravel);
}

}  // namespace
