// The placement step in a valley: the fit tests, sliding along an axis and into the
// pocket, the corner vertices and projections the gap score is built on, and whole
// candidates dropped into a pocket.
#include <gtest/gtest.h>

#include "base/GeomKernel.h"
#include "nesting/NestProfile.h"
#include "nesting/ValleyPlacement.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

constexpr float kW = 150;
constexpr float kFar = kNestFarEnd;
const NestFrame kFrame{kW, kFar, 500};

std::vector<FPoint> EmptyFabric() { return {{kFar, 0}, {0, 0}, {0, kW}, {kFar, kW}, {kFar, 0}}; }
// A free outline with material laid up to x 40 below y 60.
std::vector<FPoint> StepFabric() { return {{kFar, 0}, {40, 0}, {40, 60}, {0, 60}, {0, kW}, {kFar, kW}, {kFar, 0}}; }

struct Boxed {
  std::vector<FPoint> o;
  float box[4];
  explicit Boxed(std::vector<FPoint> outline) : o(std::move(outline)) { BoxOf(o, box); }
};

TEST(ValleyPlacement, FitTests) {
  const Boxed fabric(StepFabric());
  struct Row {
    const char* name;
    int mode;
    Outline piece;
    int16_t expected;
  };
  const Row rows[] = {
      {"vertex test, well inside", 0, Box(50, 10, 60, 20), 0},
      {"vertex test, a vertex in the laid material", 0, Box(35, 10, 60, 20), 1},
      {"vertex test, a vertex beyond the width", 0, Box(50, 140, 60, 155), 1},
      {"edges, touching the step and the bottom", 1, Box(40, 0, 60, 20), 0},
      {"edges, touching the step's top from above", 1, Box(10, 60, 30, 80), 0},
      {"edges, crossing into the laid material", 1, Box(30, 50, 50, 70), 1},
      // A piece slid onto the step's corner touches it there and nowhere else.
      {"edges, touching the step's corner at a vertex only", 1,
       Outline{{40, 60}, {42.5f, 5}, {60, 5}, {60, 70}, {45, 62.5f}, {40, 60}}, 0},
      {"edges, from the step's corner into the laid material", 1,
       Outline{{40, 60}, {30, 50}, {60, 50}, {60, 70}, {40, 60}}, 1},
      {"boxes apart", 1, Box(-50, 10, -40, 20), 1},
      {"centre outside", 1, Box(0, 0, 20, 20), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Boxed piece(row.piece);
    EXPECT_EQ(row.expected, TestOutlineFits(row.mode, piece.o, piece.box, fabric.o, fabric.box, kFrame));
  }
}

TEST(ValleyPlacement, SlideAlongAxisStopsAtTheBoundaryOrRefuses) {
  const Boxed fabric(StepFabric());
  struct Row {
    const char* name;
    Outline piece;
    int direction;
    int16_t expected;
    float dx, dy;
  };
  const Row rows[] = {
      {"left onto the step", Box(70, 10, 80, 20), kTowardsMinusX, 0, -30, 0},
      {"down onto the bottom", Box(70, 10, 80, 20), kTowardsMinusY, 0, 0, -10},
      {"already touching on the left", Box(40, 10, 50, 20), kTowardsMinusX, 1, 0, 0},
      {"left above the step onto the start", Box(20, 70, 30, 80), kTowardsMinusX, 0, -20, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Boxed piece(row.piece);
    FPoint position{};
    EXPECT_EQ(row.expected, SlideAlongAxis(row.direction, piece.o, piece.box, fabric.o, fabric.box, &position, kFrame));
    EXPECT_EQ(Moved(row.piece, row.dx, row.dy), piece.o);
  }
  // Nothing to the right of an open strip: the boundary has no facing side there.
  const Boxed strip(std::vector<FPoint>{{0, 0}, {0, kW}, {-10, kW}, {-10, 0}, {0, 0}});
  Boxed piece(Box(20, 10, 30, 20));
  FPoint position{};
  EXPECT_EQ(1, SlideAlongAxis(kTowardsPlusX, piece.o, piece.box, strip.o, strip.box, &position, kFrame));
  EXPECT_EQ(Box(20, 10, 30, 20), piece.o);
}

TEST(ValleyPlacement, ASlideStopsAtABoundaryVertexWhateverLiesBehindThePiece) {
  // Laid material below y 30 whose slanted right side pokes its corner (40, 5) into the
  // chamfer of a piece sliding left along the bottom; the free outline's far-end corner
  // lies behind the piece on the same line.
  const Boxed fabric(std::vector<FPoint>{{kFar, 0}, {40, 0}, {40, 5}, {30, 30}, {0, 30}, {0, kW}, {kFar, kW}, {kFar, 0}});
  const Outline chamfered{{55, 0}, {70, 0}, {70, 20}, {50, 20}, {50, 15}, {55, 0}};
  Boxed piece(chamfered);
  FPoint position{};
  ASSERT_EQ(0, SlideAlongAxis(kTowardsMinusX, piece.o, piece.box, fabric.o, fabric.box, &position, kFrame));
  // The chamfer meets the corner after 13.33, before the piece's corner (50, 15) would
  // reach the slanted side (14).
  const float dx = piece.o[0].x - chamfered[0].x;
  EXPECT_NEAR(-40.0f / 3, dx, 0.01f);
  EXPECT_EQ(0, TestOutlineFits(1, piece.o, piece.box, fabric.o, fabric.box, kFrame));
}

TEST(ValleyPlacement, SecondSlideDirections) {
  struct Row {
    const char* name;
    FPoint p, q;
    FPoint direction;
  };
  const Row rows[] = {
      {"vertical, upwards stored", {0, 0}, {0, 10}, {0, -10}},
      {"vertical, downwards stored", {0, 10}, {0, 0}, {0, -10}},
      {"rising", {0, 0}, {10, 5}, {-10, -5}},
      {"rising, stored backwards", {10, 5}, {0, 0}, {-10, -5}},
      {"falling steeply up-left", {10, 0}, {9, 10}, {1, -10}},
      {"falling, shallow to the left", {10, 0}, {0, 1}, {0.325f, -1}},
      {"falling, between", {10, 0}, {5, 8}, {-1, 0.325f}},
      {"falling to the right", {0, 10}, {10, 0}, {0.325f, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FPoint d = ChooseSecondSlideDirection(row.p, row.q);
    EXPECT_FLOAT_EQ(row.direction.x, d.x);
    EXPECT_FLOAT_EQ(row.direction.y, d.y);
  }
}

TEST(ValleyPlacement, NearestVerticesAndProjections) {
  // Ties within 0.01: mode 1 the lower, then the one further left; mode 2 the first.
  const std::vector<FPoint> diamond{{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  EXPECT_EQ(4, FindNearestVertex(1, {0, 0}, diamond));
  EXPECT_EQ(1, FindNearestVertex(2, {0, 0}, diamond));
  const std::vector<FPoint> level{{1, 0}, {0, 1}, {-1, 0}, {1, 0}};
  EXPECT_EQ(3, FindNearestVertex(1, {0, 0}, level)) << "level: the one further left";

  // The lower-right vertex moves off the lower-left one along the box's right side.
  const std::vector<FPoint> wedge{{0, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}};
  const float box[4] = {0, 0, 10, 10};
  int br = 0, tl = 0;
  ASSERT_EQ(0, FindOutlineCornerVertices(box, wedge, &br, &tl));
  EXPECT_EQ(2, br);
  EXPECT_EQ(4, tl);

  const std::vector<FPoint> step = StepFabric();
  FPoint hit{};
  int vertex = -1;
  ProjectOntoBoundary(1, {50, 20}, step, &hit, &vertex);
  EXPECT_EQ((FPoint{50, 0}), hit);
  EXPECT_EQ(2, vertex) << "the vertex after the bottom edge";
  ProjectOntoBoundary(2, {60, 30}, step, &hit, &vertex);
  EXPECT_EQ((FPoint{40, 30}), hit);
  EXPECT_EQ(2, vertex) << "the start of the step's edge";
  ProjectOntoBoundary(1, {20, 40}, step, &hit, &vertex);
  EXPECT_EQ(0, vertex) << "nothing below: the point lies in the laid material";
}

TEST(ValleyPlacement, GapScoreMeasuresTheWasteBelowAndLeft) {
  const std::vector<FPoint> pocket = StepFabric();
  // Flush in the corner of the step: no waste.
  const Boxed flush(Box(40, 0, 60, 20));
  float value = -1;
  ASSERT_EQ(0, CalcGapScore(flush.o, flush.box, pocket, &value));
  EXPECT_NEAR(0, value, 1e-3);
  // Raised by 5 and 10 away from the step: the L of waste (20 x 5 + 10 x 25) over its
  // span from below the lower-right corner to left of the upper-left one.
  const Boxed raised(Box(50, 5, 70, 25));
  ASSERT_EQ(0, CalcGapScore(raised.o, raised.box, pocket, &value));
  EXPECT_NEAR((30 * 25 - 20 * 20) / (30.0f + 25.0f), value, 1e-3);
}

TEST(ValleyPlacement, CandidatesComeToRestInThePocketCorner) {
  struct Row {
    const char* name;
    std::vector<FPoint> fabric;
    Outline piece;
    FPoint anchor;
    FPoint centre;
  };
  const Row rows[] = {
      {"empty fabric, a square", EmptyFabric(), Box(300, 300, 320, 320), {0, 0}, {10, 10}},
      {"empty fabric, a long strip", EmptyFabric(), Box(300, 300, 380, 310), {0, 0}, {40, 5}},
      {"beside the step", StepFabric(), Box(300, 300, 320, 320), {40, 0}, {50, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Boxed piece(row.piece);
    float score = -1;
    FPoint position{};
    ASSERT_EQ(0, EvaluateCandidate(2, 0, row.fabric, row.anchor, row.fabric, piece.o, piece.box, &score, &position,
                                   kFrame));
    EXPECT_NEAR(row.centre.x, position.x, 0.02f);
    EXPECT_NEAR(row.centre.y, position.y, 0.02f);
    EXPECT_NEAR(0, score, 1e-3);
  }
  // Taller than the fabric: nowhere to go.
  Boxed tall(Box(300, 0, 320, 160));
  float score = -1;
  FPoint position{};
  EXPECT_EQ(1, EvaluateCandidate(2, 0, EmptyFabric(), {0, 0}, EmptyFabric(), tall.o, tall.box, &score, &position,
                                 kFrame));
}

}  // namespace
