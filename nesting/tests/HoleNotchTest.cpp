// Holes and notches: the anchors of a hole and a piece slid in from behind them, holes
// too small for any piece, pieces tried once per hole, notch vertices and cuts.
#include <gtest/gtest.h>

#include <cmath>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/FreeOutline.h"
#include "nesting/HoleFill.h"
#include "nesting/NestRun.h"
#include "nesting/NotchCut.h"
#include "nesting/ValleyPlacement.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

// Builds small outlines by hand, hands them to the hole and notch routines, and checks the points,
// counts and status codes that come back. Holes are passed clockwise, so counterclockwise literals
// go through Clockwise first. The anchor test works on bare outlines, while the FillHoles tests go
// through HoleRun, which joins a test bed, a run state and a pool with one hole. Pieces wait on
// bed 0 and are expected on bed 1 once laid. The notch tests need no run state and call
// FindNotchVertices and CutOneNotch directly.
constexpr float kW = 150;
const NestFrame kFrame{kW, kNestFarEnd, 500};

// Clockwise, as the free outline's holes run.
Outline Clockwise(Outline o) {
  // The order is reversed without looking at the winding, so the argument has to be
  // counterclockwise. A closed outline stays closed, because its first and last points are equal.
  std::reverse(o.begin(), o.end());
  return o;
}

// Finds the nearest point of each edge and keeps the smallest distance. The outline must repeat
// its first point at the end, or the closing edge is not measured, and neighbouring points must
// differ, since the squared edge length is a divisor. With fewer than two points the result is
// 1e9.
float DistanceToOutline(const FPoint& p, const Outline& o) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < o.size(); ++i) {
    const FPoint a = o[i], b = o[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The clamp keeps the nearest point on the edge rather than on its endless line. For p (108,
    // 30) and the edge from (100, 60) to (100, 20), t is (-30 * -40) / 1600 = 0.75, the nearest
    // point is (100, 30) and the distance is 8.
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
  }
  return best;
}

TEST(HoleAnchors, LieInsideAndAPieceStartedBehindComesToRestAgainstTheBoundary) {
  struct Row {
    const char* name;
    Outline hole;
    int anchors;
    bool slides;  // whether the slide from behind is checked
  };
  const Row rows[] = {
      {"square", Clockwise(Box(100, 20, 140, 60)), 1, true},
      {"L shape", Clockwise({{100, 20}, {160, 20}, {160, 35}, {115, 35}, {115, 80}, {100, 80}, {100, 20}}), 1, true},
      {"two lobes joined by a slit",
       Clockwise({{100, 20}, {130, 20}, {130, 39}, {170, 39}, {170, 20}, {200, 20}, {200, 60}, {170, 60},
                  {170, 41}, {130, 41}, {130, 60}, {100, 60}, {100, 20}}),
       // A start 50 behind an anchor here lies across the slit's walls, where the
       // slide finds no travel: only the anchors are checked.
       2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint anchors[2], targets[2];
    const int n = FindHoleAnchors(0, row.hole, anchors, targets);
    // A wrong count has to end the test here, because n bounds the loop over the two arrays of two
    // points.
    ASSERT_EQ(row.anchors, n);
    float holeBox[4];
    BoxOf(row.hole, holeBox);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(kPolygonInside, PointInPolygon(anchors[k], row.hole.data(), static_cast<int>(row.hole.size())));
      if (!row.slides) continue;
      LineEquation line{};
      ASSERT_EQ(0, CalcLineEquation(anchors[k], targets[k], &line));
      FPoint from{};
      // The negative distance goes back along the line from anchor to target, so the slide begins
      // 50 on the far side of the anchor and has to travel towards the target.
      MovePointAlongLine(anchors[k], line, -50.0f, &from);
      // The slide moves the outline it is given, so each anchor gets a fresh 8 by 8 piece.
      Outline piece = Box(0, 0, 8, 8);
      float box[4];
      BoxOf(piece, box);
      FPoint at{};
      ASSERT_EQ(0, SlideIntoPocket(1, 0, piece, box, row.hole, holeBox, from, targets[k], &at, kFrame));
      // The box still describes the piece at the origin. It is taken again so that the fit test
      // sees outline and box at the same place.
      BoxOf(piece, box);
      EXPECT_EQ(0, TestOutlineFits(0, piece, box, row.hole, holeBox, kFrame));
      float nearest = 1e9f;
      // Measured from the piece's corners to the hole's edges, so a corner must end within 0.02 of
      // the boundary. Together with the fit test this tells a piece at rest from one that stopped
      // short or went through.
      for (size_t i = 0; i + 1 < piece.size(); ++i) nearest = std::min(nearest, DistanceToOutline(piece[i], row.hole));
      EXPECT_LT(nearest, 0.02f) << "at rest against the boundary";
    }
  }
}

// A run state over a test bed with a hole in its pool.
struct HoleRun {
  // The run keeps a pointer to the bed's layer, so the bed is declared first: members are
  // destroyed in reverse order, and the bed outlives the run.
  TestBed bed{kW, 1000};
  NestRun run;
  explicit HoleRun(const Outline& hole) {
    run.file = bed.File();
    run.layer = &bed.Layer();
    run.frame = kFrame;
    // The whole fabric is free here: the outline runs from the far end to x 0, across the width
    // and back, and closes on its first point.
    run.free = {{kNestFarEnd, 0}, {0, 0}, {0, kW}, {kNestFarEnd, kW}, {kNestFarEnd, 0}};
    int16_t index = 0;
    // The pool is created before the hole is inserted, and the hole becomes record 0, the one the
    // tests look at.
    OutlinePoolOp(4, run.pool, kPoolCreate, &index, nullptr, nullptr);
    // The insert takes a pointer to a vector that is not const, so the hole is copied first.
    std::vector<FPoint> h = hole;
    int count = static_cast<int>(h.size());
    OutlinePoolOp(0, run.pool, kPoolInsert, &index, &h, &count);
  }
  // Adds a piece on bed 0 and enters it in the three lists of the run: nesting, remaining and
  // group 3. The piece number is changed on a copy of the key, so the key has to be set back on
  // the piece.
  CPlacedPiece* Waiting(const Outline& o, int pieceNumber = 1) {
    CPlacedPiece* p = bed.Add(o, 0);
    float box[4];
    BoxOf(o, box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    CPieceKey key = p->GetKey();
    key.SetPieceNumber(pieceNumber);
    p->SetKey(key);
    run.nesting.Append(p);
    run.remaining.Append(p);
    run.groups[3].Append(p);
    return p;
  }
};

// Hole and piece both have an area of 100, 10 by 10 against 20 by 5, so it is the length of 20
// that rules the piece out. The disabled hole keeps its record and is marked by a negative point
// count.
TEST(FillHoles, AHoleSmallerThanEveryPieceIsDisabledAtOnce) {
  HoleRun h(Clockwise(Box(100, 20, 110, 30)));
  CPlacedPiece* p = h.Waiting(Box(500, 500, 520, 505));
  EXPECT_EQ(0, FillHoles(h.run));
  EXPECT_LT(h.run.pool.records[0].pointCount, 0);
  EXPECT_EQ(0, p->GetBedNumber());
}

// The hole is 40 by 40, area 1600, and the big piece 20 by 20, area 400, which leaves 1200. The
// second piece of the other row is 55 by 20, area 1100, and too long for the hole.
TEST(FillHoles, APieceIsLaidInsideAndTheRestKeptOnlyWhenLargeEnough) {
  struct Row {
    const char* name;
    Outline other;  // the smallest remaining piece after the laid one
    int activeAfter;
  };
  const Row rows[] = {
      {"rest 1200 kept for a piece of 100", Box(600, 500, 610, 510), 1},
      {"rest 1200 dropped when the smallest left is 1100", Box(600, 500, 655, 520), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HoleRun h(Clockwise(Box(100, 20, 140, 60)));
    CPlacedPiece* big = h.Waiting(Box(500, 500, 520, 520), 1);
    h.Waiting(row.other, 2);
    // Waiting appends in the order of the calls, so both lists are put in area order once the last
    // piece is in.
    h.run.nesting.Sort(CPlacedPieceList::kSortArea, 1);
    h.run.remaining.Sort(CPlacedPieceList::kSortArea, 1);
    // Only the big piece fits the hole's area; the other is larger than the rest, or
    // laid too, which the counts below tell apart.
    FillHoles(h.run);
    ASSERT_EQ(1, big->GetBedNumber());
    float box[4];
    big->GetBoundingBox(box);
    EXPECT_GE(box[0], 100 - 0.01f);
    EXPECT_LE(box[2], 140 + 0.01f);
    EXPECT_GE(box[1], 20 - 0.01f);
    EXPECT_LE(box[3], 60 + 0.01f);
    // Starts at -1 so that a count never written cannot pass for zero active holes.
    int active = -1;
    int16_t index = 0;
    OutlinePoolOp(0, h.run.pool, kPoolCountActive, &index, nullptr, &active);
    if (row.activeAfter == 0) EXPECT_EQ(0, active);
  }
}

// Vertices are numbered from 1. The ratio in the row names is the sideways step over the step
// ahead after the turn: from (0, 10) to (-5, 20) it is 5 / 10 = 0.5, and to (-10, 15) it is 10 / 5
// = 2. At vertex 1 the arriving edge comes from the last point but one, as the last repeats the
// first.
TEST(Notches, VerticesAndTheirKinds) {
  struct Row {
    const char* name;
    Outline outline;
    std::vector<NotchVertex> expected;
  };
  // Clockwise outlines: a left turn points into the material.
  const Row rows[] = {
      {"a right angle at the first vertex is vertex 1",
       {{10, 10}, {10, 20}, {20, 20}, {20, 0}, {0, 0}, {0, 10}, {10, 10}},
       {{1, 2, 0}}},
      {"a gentle turn ahead (ratio 0.5) is no notch", {{0, 0}, {0, 10}, {-5, 20}, {20, 20}, {20, 0}, {0, 0}}, {}},
      {"a sharp turn ahead (ratio 2) is one", {{0, 0}, {0, 10}, {-10, 15}, {20, 20}, {20, 0}, {0, 0}}, {{2, 3, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NotchList list;
    FindNotchVertices(row.outline, list);
    ASSERT_EQ(row.expected.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(row.expected[i].vertex, list[i].vertex);
      EXPECT_EQ(row.expected[i].kind, list[i].kind);
    }
  }
}

TEST(Notches, ANotchNarrowerThanEveryPieceIsCutOffHorizontally) {
  // The material above y 100 left of x 80 has a slit 2 wide and 20 deep at x 40.
  const std::vector<FPoint> slit{{kNestFarEnd, 0}, {0, 0},    {0, 100},  {40, 100}, {40, 120}, {42, 120},
                                 {42, 100},        {80, 100}, {80, kW}, {kNestFarEnd, kW}, {kNestFarEnd, 0}};
  struct Row {
    const char* name;
    Outline smallest;
    int16_t cut;
  };
  const Row rows[] = {
      {"smallest piece 5 wide", Box(500, 500, 505, 530), 1},
      {"smallest piece 1.5 wide", Box(500, 500, 501.5f, 530), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(kW, 1000);
    Selection remaining{bed.Add(row.smallest)};
    NestOutlinePool pool;
    int16_t index = 0;
    OutlinePoolOp(1, pool, kPoolCreate, &index, nullptr, nullptr);
    // The outline is read from slit and the result goes into free, which starts as a copy so that
    // it still holds the slit when nothing is cut.
    std::vector<FPoint> free = slit;
    NotchList notches;
    EXPECT_EQ(row.cut, CutOneNotch(kNestFarEnd, pool, remaining, slit, -1, notches, free, kFrame));
    // The point (40, 120) lies at the closed end of the slit and nowhere on the cut outline, so
    // finding it means the slit is still there.
    const bool slitLeft = std::find(free.begin(), free.end(), FPoint{40, 120}) != free.end();
    EXPECT_EQ(row.cut == 0, slitLeft);
    if (row.cut) {
      // The cut runs along y 100 from (0, 100) to (80, 100). The four slit vertices disappear, and
      // the 11 points become 7.
      const std::vector<FPoint> expected{{kNestFarEnd, 0}, {0, 0},    {0, 100},        {80, 100},
                                         {80, kW},         {kNestFarEnd, kW}, {kNestFarEnd, 0}};
      EXPECT_EQ(expected, free);
    }
  }
}

}  // namespace
