// The fabric outline at the angles that matter and the box relation at its tolerance.
#include <gtest/gtest.h>

#include "polygon/FrontierFabric.h"

namespace {

// A tolerance of 0 demands the exact corners, which only the right angle row does.
struct FabricRow {
  const char* name;
  float angle;
  FPoint corners[4];  // P0 to P3; P4 repeats P0
  float tolerance;
};

// The top edge is shifted by 150 / tan(angle): 150 to the right at 45 degrees. At 135 degrees the
// shift is -150, and the whole outline moves right by 150 so that its smallest x is 0.
TEST(FabricOutline, RectangleOnlyAtExactlyNinety) {
  static const FabricRow rows[] = {
      {"right angle", 90.0f, {{500, 0}, {0, 0}, {0, 150}, {500, 150}}, 0},
      {"leaning forward", 45.0f, {{500, 0}, {0, 0}, {150, 150}, {650, 150}}, 1e-3f},
      {"leaning back", 135.0f, {{650, 0}, {150, 0}, {0, 150}, {500, 150}}, 1e-3f},
      // 150 / tan(89.999 degrees): a parallelogram all the same.
      {"nearly right", 89.999f, {{500, 0}, {0, 0}, {0.00262f, 150}, {500.00262f, 150}}, 2e-4f},
  };
  for (const FabricRow& row : rows) {
    SCOPED_TRACE(row.name);
    FPoint out[5];
    int16_t count = 0;
    BuildFabricOutline(150, 500, row.angle, out, &count);
    EXPECT_EQ(count, 5);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(out[i].x, row.corners[i].x, row.tolerance) << i;
      EXPECT_NEAR(out[i].y, row.corners[i].y, row.tolerance) << i;
    }
    EXPECT_EQ(out[4], out[0]);
  }
  FPoint out[5];
  int16_t count = 0;
  BuildFabricOutline(150, 500, 89.999f, out, &count);
  EXPECT_GT(out[2].x, 0.0f);  // not snapped to the rectangle
}

// The result is 2 when a gap on either axis exceeds 0.01, 0 when the first box lies inside the
// second grown by 0.01, and 1 otherwise. A gap of 0.005 therefore gives 1 and one of 0.02 gives 2.
// Argument order matters: swapping the boxes of "inside" gives "containing", and 0 becomes 1.
TEST(BoxRelation, ToleranceOfOneHundredth) {
  struct Row {
    const char* name;
    float a[4], b[4];
    int16_t expected;
  };
  static const Row rows[] = {
      {"touching within the tolerance", {0, 0, 10, 10}, {10.005f, 0, 20, 10}, 1},
      {"beyond the tolerance to the right", {0, 0, 10, 10}, {10.02f, 0, 20, 10}, 2},
      {"beyond the tolerance to the left", {10.02f, 0, 20, 10}, {0, 0, 10, 10}, 2},
      {"beyond the tolerance above", {0, 0, 10, 10}, {0, 10.02f, 10, 20}, 2},
      {"beyond the tolerance below", {0, 10.02f, 10, 20}, {0, 0, 10, 10}, 2},
      {"inside", {2, 2, 8, 8}, {0, 0, 10, 10}, 0},
      {"inside the grown box", {-0.005f, 0, 10.005f, 10}, {0, 0, 10, 10}, 0},
      {"containing", {0, 0, 10, 10}, {2, 2, 8, 8}, 1},
      {"overlapping a corner", {0, 0, 10, 10}, {5, 5, 15, 15}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClassifyBoxRelation(row.a, row.b), row.expected);
  }
}

}  // namespace
