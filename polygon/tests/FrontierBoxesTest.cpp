// The box staircase: its merge of one box, its smoothing on a bed, and, against
// shapely, that every box of a random bed lies left of it in its band.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/tests/FrontierTestKit.h"

namespace {

using Box = std::array<float, 4>;  // xmin, ymin, xmax, ymax


// Holds one marker whose bed is 150 wide. Tests that need several beds call CreateLayers again
// before each one, since their expected staircases count on starting without earlier boxes.
class BoxBed : public ::testing::Test {
 protected:
  BoxBed() { m_file.CreateLayers(1, 150, 1000); }
  // Turns the box into a closed counter-clockwise outline. The serial keeps rising across beds
  // within a test, so no two pieces added there share a number.
  CPlacedPiece* Add(const Box& b) {
    return AddBedPiece(*m_file.GetLayer(0),
                       {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}, {b[0], b[1]}}, ++m_serial);
  }
  std::vector<FPoint> Build(const CPlacedPieceList* exclude = nullptr) {
    std::vector<FPoint> out;
    EXPECT_EQ(BuildBoxFrontier(m_file, 1, exclude, &out), 0);
    return out;
  }
  CMarkerFile m_file;
  int32_t m_serial = 0;
};

TEST_F(BoxBed, StaircasesOfSmallBeds) {
  struct Row {
    const char* name;
    std::vector<Box> boxes;
    std::vector<FPoint> steps;  // between (10000, 150) and (10000, 0)
  };
  // Steps read from the top selvedge down, two points to a step. For "one box", x is 0 from y 150
  // to 40, 20 from 40 to 10, and 0 again down to 0. In "jog of 2" the steps at 20 and 22 become
  // one at 22, while the "narrow peak" is also only 2 high but reaches out to 50 and so stays.
  const Row rows[] = {
      {"no pieces", {}, {{0, 150}, {0, 0}}},
      {"one box", {{0, 10, 20, 40}}, {{0, 150}, {0, 40}, {20, 40}, {20, 10}, {0, 10}, {0, 0}}},
      // The band of height 1 between them goes to the upper neighbour, farther right.
      {"notch between two boxes",
       {{0, 20, 30, 40}, {0, 5, 25, 19}},
       {{0, 150}, {0, 40}, {30, 40}, {30, 19}, {25, 19}, {25, 5}, {0, 5}, {0, 0}}},
      {"narrow peak", {{0, 10, 20, 30}, {0, 30, 50, 32}, {0, 32, 20, 60}},
       {{0, 150}, {0, 60}, {20, 60}, {20, 32}, {50, 32}, {50, 30}, {20, 30}, {20, 10}, {0, 10}, {0, 0}}},
      {"below the selvedge", {{0, -5, 20, 20}}, {{0, 150}, {0, 20}, {20, 20}, {20, 0}}},
      {"jog of 2", {{0, 10, 20, 40}, {0, 40, 22, 70}}, {{0, 150}, {0, 70}, {22, 70}, {22, 10}, {0, 10}, {0, 0}}},
      {"box behind another", {{0, 10, 20, 40}, {0, 15, 10, 30}},
       {{0, 150}, {0, 40}, {20, 40}, {20, 10}, {0, 10}, {0, 0}}},
      {"across the width", {{0, 0, 40, 150}}, {{40, 150}, {40, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_file.CreateLayers(1, 150, 1000);
    for (const Box& b : row.boxes) Add(b);
    // The rows leave out the two end points at x 10000, which the built frontier has at both
    // selvedges.
    std::vector<FPoint> expected = {{10000, 150}};
    expected.insert(expected.end(), row.steps.begin(), row.steps.end());
    expected.push_back({10000, 0});
    ExpectPoints(Build(), expected, 0);
  }
}

// The piece stays on the bed and is only named in the exclusion list, yet the result is that of an
// empty bed.
TEST_F(BoxBed, LeftOutPiecesAreNotThere) {
  CPlacedPiece* p = Add({0, 10, 20, 40});
  CPlacedPieceList skip;
  skip.Add(p);
  ExpectPoints(Build(&skip), {{10000, 150}, {0, 150}, {0, 0}, {10000, 0}}, 0);
}

// Works on the bare step list, without a bed and without the end points at x 10000 that a built
// frontier carries.
TEST(BoxMerge, LowStepsJoinANeighbour) {
  struct Row {
    const char* name;
    std::vector<FPoint> before;
    Box box;
    std::vector<FPoint> after;
  };
  // In the last row the box's top strip, 40 to 40.05, would stand at x 20; it takes 30 from the
  // step below, so that step's top rises to 40.05. Only a strip at the very bottom has no step
  // below it and looks upward instead.
  const Row rows[] = {
      {"left of the staircase", {{0, 150}, {0, 40}, {30, 40}, {30, 10}, {0, 10}, {0, 0}}, {0, 15, 25, 35},
       {{0, 150}, {0, 40}, {30, 40}, {30, 10}, {0, 10}, {0, 0}}},
      // A sliver of 0.05 below the step at 30 takes the next step's x.
      {"sliver above the next", {{0, 150}, {0, 40}, {30, 40}, {30, 10}, {0, 10}, {0, 0}}, {0, 9.95f, 20, 30},
       {{0, 150}, {0, 40}, {30, 40}, {30, 10}, {0, 10}, {0, 0}}},
      // A last step of 0.05 takes the x of the one before.
      {"sliver at the bottom", {{0, 150}, {0, 0}}, {0, 0.05f, 20, 20}, {{0, 150}, {0, 20}, {20, 20}, {20, 0}}},
      {"sliver under the top step", {{0, 150}, {0, 40}, {30, 40}, {30, 10}, {0, 10}, {0, 0}}, {0, 10, 20, 40.05f},
       {{0, 150}, {0, 40.05f}, {30, 40.05f}, {30, 10}, {0, 10}, {0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<FPoint> steps = row.before;
    EXPECT_EQ(MergeBoxIntoFrontier(row.box.data(), &steps), 0);
    ExpectPoints(steps, row.after, 0);
  }
}


TEST_F(BoxBed, EveryBoxLiesLeftOfTheStaircase) {
  // Asked early but acted on only at the end, so the checks that need no shapely still run on a
  // machine without it.
  const bool oracle = HaveShapely();
  std::string cases;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    m_file.CreateLayers(1, 150, 1000);
    std::mt19937 rng(seed);
    // Boxes at least 3 high within the width (lower bands are smoothed away by
    // design), some across a selvedge, some behind others.
    std::uniform_real_distribution<float> ux(0, 200), uy(-10, 150), uw(1, 40), uh(3, 50);
    std::uniform_int_distribution<int> count(1, 25);
    // This list is grown by single merges alongside the bed and checked only for its form; the
    // staircase sent to shapely is the one Build returns.
    std::vector<FPoint> steps = {{0, 150}, {0, 0}};
    std::string boxes;
    for (int n = count(rng); n > 0; --n) {
      const float x = ux(rng), y = uy(rng);
      const Box b = {x, y, x + uw(rng), y + uh(rng)};
      // Height is counted inside 0..150: a box from y -10 to 2 has only 2 left and is dropped. A
      // dropped box still uses up one of the count, so a bed can end up with fewer boxes than
      // drawn, or none.
      if (std::min(b[3], 150.0f) - std::max(b[1], 0.0f) < 3) continue;
      Add(b);
      // Merging one box at a time never breaks the staircase.
      EXPECT_EQ(MergeBoxIntoFrontier(b.data(), &steps), 0);
      // Points 0 and 1 form the first step, so each pair from index 1 is the level join between
      // one step and the next.
      for (size_t i = 1; i + 1 < steps.size(); i += 2) ASSERT_EQ(steps[i].y, steps[i + 1].y) << i;
      char buf[96];
      std::snprintf(buf, sizeof buf, "box %.6f %.6f %.6f %.6f\n", double(b[0]), double(b[1]), double(b[2]),
                    double(b[3]));
      boxes += buf;
    }
    const std::vector<FPoint> stairs = Build();
    ASSERT_GE(stairs.size(), 4u);
    EXPECT_EQ(stairs.front(), (FPoint{10000, 150}));
    EXPECT_EQ(stairs.back(), (FPoint{10000, 0}));
    // Here index 0 is the end point at x 10000, so steps start at index 1: (1, 2), (3, 4) and so
    // on. The last step has no successor, hence the inner bound check; an empty bed gives four
    // points and one step.
    for (size_t i = 1; i + 2 < stairs.size(); i += 2) {
      EXPECT_EQ(stairs[i].x, stairs[i + 1].x) << "a step stands upright";
      if (i + 3 < stairs.size()) EXPECT_EQ(stairs[i + 1].y, stairs[i + 2].y) << "steps meet";
    }
    // All 40 beds go into one text, so shapely is run once, and the seed in the case name tells
    // which bed a failure belongs to.
    cases += "case seed" + std::to_string(seed) + " 0\n" + boxes + CaseLine("staircase", stairs);
  }
  if (!oracle) GTEST_SKIP() << "python3-shapely is not installed";
  CheckWithShapely(cases, "box_frontier_cases.txt");
}

}  // namespace
