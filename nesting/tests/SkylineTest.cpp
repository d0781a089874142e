// The box skyline of half-automatic placement: the seat search with its filling of
// small steps, the band cut of the free outline, and the staircase update with its
// tenths keys, narrow steps and short jogs.
#include <gtest/gtest.h>

#include "nesting/Skyline.h"

using nesting::AddBoxToSkyline;
using nesting::CutBandFromFreeRegion;
using nesting::FindSkylineSeat;
using nesting::MergeBoxIntoSkyline;

namespace {

using Points = std::vector<FPoint>;
constexpr float kW = 100;
constexpr float kFar = 10000;

Points Framed(Points steps) {
  steps.insert(steps.begin(), FPoint{kFar, kW});
  steps.push_back({kFar, 0});
  return steps;
}

TEST(Skyline, SeatSearch) {
  struct Row {
    const char* name;
    Points skyline;
    float hw, hh;
    int16_t result;
    FPoint seat;
  };
  const Row rows[] = {
      {"the first step is leftmost, deep and tall enough: its lower corner",
       Framed({{20, 100}, {20, 60}, {50, 60}, {50, 0}}), 5, 5, 0, {20, 60}},
      // The step at 10 stands only 20 in front of the one below: the nearer wall (30)
      // reaches up over it, which leaves a step 60 tall. Filling from the far wall (40)
      // would leave 40 and move the seat to 40.
      {"a notch narrower than the half width fills towards its nearer wall",
       Framed({{40, 100}, {40, 60}, {10, 60}, {10, 40}, {30, 40}, {30, 0}}), 25, 50, 0, {30, 0}},
      {"steps of the same depth on both sides close into one",
       Framed({{40, 100}, {40, 60}, {10, 60}, {10, 40}, {40, 40}, {40, 0}}), 35, 50, 0, {40, 0}},
      {"not framed at the top", Points{{kFar, kW}, {20, 99}, {20, 0}, {kFar, 0}}, 5, 5, -1, {}},
      {"not framed at the bottom", Points{{kFar, kW}, {20, 100}, {20, 1}, {kFar, 0}}, 5, 5, -1, {}},
      {"no step is tall enough: every step is filled, then -1",
       Framed({{20, 100}, {20, 60}, {50, 60}, {50, 0}}), 5, 1000, -1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint seat{-7, -7};
    EXPECT_EQ(row.result, FindSkylineSeat(row.skyline, row.hw, row.hh, &seat));
    const FPoint untouched{-7, -7};
    EXPECT_EQ(row.result == 0 ? row.seat : untouched, seat);
  }
}

TEST(Skyline, BandCut) {
  // Counter-clockwise free outline of a fabric 100 wide with a 20 x 30 piece at the
  // origin.
  const Points free{{kFar, 0}, {kFar, kW}, {0, kW}, {0, 30}, {20, 30}, {20, 0}, {kFar, 0}};
  struct Row {
    const char* name;
    float boxHeight, centre;
    int16_t result;
    Points band;
  };
  const Row rows[] = {
      {"the band covers the whole width: the outline itself", 50, 50, 0, free},
      {"a band within the width crosses the start edge only", 10, 50, 0,
       {{kFar, 38}, {kFar, 62}, {0, 62}, {0, 38}, {kFar, 38}}},
      {"a band above the width moves down keeping its height 24", 10, 95, 0,
       {{kFar, 76}, {kFar, 100}, {0, 100}, {0, 76}, {kFar, 76}}},
      {"a band below 0 moves up keeping its height", 10, 5, 0,
       {{kFar, 0}, {kFar, 24}, {20, 24}, {20, 0}, {kFar, 0}}},
      {"the outline between the crossings is kept", 10, 30, 0,
       {{kFar, 18}, {kFar, 42}, {0, 42}, {0, 30}, {20, 30}, {20, 18}, {kFar, 18}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float box[4] = {0, 0, 5, row.boxHeight};
    Points band{{-1, -1}};
    EXPECT_EQ(row.result, CutBandFromFreeRegion(free, box, kW, kFar, row.centre, 1.2f, &band));
    EXPECT_EQ(row.band, band);
  }
}

TEST(Skyline, BandCutWithoutCrossingsWritesNothing) {
  const Points corner{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
  const float box[4] = {0, 0, 5, 10};
  Points band{{-1, -1}};
  EXPECT_EQ(-1, CutBandFromFreeRegion(corner, box, kW, kFar, 50, 1.2f, &band));
  EXPECT_EQ((Points{{-1, -1}}), band);
}

TEST(Skyline, KeysCutStepsToWholeUnitsAndBoxesToTenths) {
  EXPECT_EQ(300, nesting::SkylineStepKey(30.9f));
  EXPECT_EQ(305, nesting::SkylineBoxKey(30.5f));
  EXPECT_EQ(-10, nesting::SkylineStepKey(-1.5f));
  EXPECT_EQ(-15, nesting::SkylineBoxKey(-1.5f));
}

TEST(Skyline, MergeBox) {
  struct Row {
    const char* name;
    Points steps;
    float box[4];
    Points merged;
  };
  const Row rows[] = {
      {"a box against the bare fabric splits its step in three",
       {{0, 100}, {0, 0}},
       {0, 10, 20, 30},
       {{0, 100}, {0, 30}, {20, 30}, {20, 10}, {0, 10}, {0, 0}}},
      {"a box within a step further right changes nothing", {{50, 100}, {50, 0}}, {0, 10, 20, 30}, {{50, 100}, {50, 0}}},
      {"a box under a step further right keeps below it, removes the covered step and cuts the lowest",
       {{40, 100}, {40, 60}, {10, 60}, {10, 40}, {5, 40}, {5, 0}},
       {0, 20, 30, 70},
       {{40, 100}, {40, 60}, {30, 60}, {30, 20}, {5, 20}, {5, 0}}},
      {"a box level with a lower step lifts its top", {{10, 100}, {10, 60}, {30, 60}, {30, 0}}, {0, 10, 30, 80},
       {{10, 100}, {10, 80}, {30, 80}, {30, 0}}},
      {"a box reaching past a step further right takes the band above it",
       {{10, 100}, {10, 50}, {60, 50}, {60, 0}},
       {0, 20, 30, 70},
       {{10, 100}, {10, 70}, {30, 70}, {30, 50}, {60, 50}, {60, 0}}},
      // Step 30.9 keys as 300, left of the box edge 305: the step is cut at 30.5.
      {"a step at 30.9 counts as left of a box edge at 30.5",
       {{30.9f, 100}, {30.9f, 0}},
       {0, 10, 30.5f, 30},
       {{30.9f, 100}, {30.9f, 30}, {30.5f, 30}, {30.5f, 10}, {30.9f, 10}, {30.9f, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Points steps = row.steps;
    EXPECT_EQ(0, MergeBoxIntoSkyline(row.box, &steps));
    EXPECT_EQ(row.merged, steps);
  }
}

TEST(Skyline, AddBoxTidiesNarrowStepsAndShortJogs) {
  struct Row {
    const char* name;
    Points steps;
    float box[4];
    Points result;
  };
  const Row rows[] = {
      {"the bare fabric split in three stays", {{0, 100}, {0, 0}}, {0, 10, 20, 30},
       {{0, 100}, {0, 30}, {20, 30}, {20, 10}, {0, 10}, {0, 0}}},
      {"a step 1.5 tall goes to the step above, further right",
       {{40, 100}, {40, 50}, {10, 50}, {10, 0}},
       {0, 48.5f, 25, 50},
       {{40, 100}, {40, 48.5f}, {10, 48.5f}, {10, 0}}},
      {"a jog of 1 joins two steps at the larger x",
       {{40, 100}, {40, 50}, {10, 50}, {10, 0}},
       {0, 20, 41, 50},
       {{41, 100}, {41, 20}, {10, 20}, {10, 0}}},
      // The cut at 30.5 is 0.4 from the step: the jog closes it again, and the wall
      // stays at 30.9 (two steps of one x, which the seat search joins).
      {"the 30.5 cut under a step at 30.9 vanishes as a short jog",
       {{30.9f, 100}, {30.9f, 0}},
       {0, 10, 30.5f, 30},
       {{30.9f, 100}, {30.9f, 10}, {30.9f, 10}, {30.9f, 0}}},
      {"a narrow first step gives its top to the next", {{50, 100}, {50, 99}, {20, 99}, {20, 0}}, {0, 0, 5, 5},
       {{20, 100}, {20, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Points steps = row.steps;
    EXPECT_EQ(0, AddBoxToSkyline(row.box, &steps));
    EXPECT_EQ(row.result, steps);
  }
}

}  // namespace
