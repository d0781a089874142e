// Marks along a chain: measured from the chain's start and placed back.
#include <gtest/gtest.h>

#include <vector>

#include "formula/ElementRelations.h"

namespace {

ChainElement Line(FPoint a, FPoint b, std::vector<ChainMark> marks) {
  return MakeChainElement(MakeLinePoints(a, b), std::move(marks));
}

TEST(ChainMarks, MeasuredFromTheChainStart) {
  struct Row {
    const char* name;
    std::vector<ChainElement> chain;
    std::vector<float> distances;
  };
  const Row rows[] = {
      // 10 + 20, the second line run forwards: its mark 3 from its start is at 13
      {"forwards", {Line({0, 0}, {10, 0}, {}), Line({10, 0}, {30, 0}, {{1, 3}})}, {13}},
      // the second line drawn the other way: run backwards, 10 + 20 - 3
      {"backwards", {Line({0, 0}, {10, 0}, {}), Line({30, 0}, {10, 0}, {{1, 3}})}, {27}},
      {"from the end", {Line({0, 0}, {10, 0}, {{2, 4}}), Line({10, 0}, {30, 0}, {{2, 5}})}, {6, 25}},
      // distance -1: the far end
      {"far end", {Line({0, 0}, {10, 0}, {}), Line({10, 0}, {30, 0}, {{1, -1}})}, {30}},
      {"far end backwards", {Line({0, 0}, {10, 0}, {}), Line({30, 0}, {10, 0}, {{1, -1}})}, {10}},
      // a missing element adds no length and keeps the running point
      {"missing", {Line({0, 0}, {10, 0}, {}), ChainElement{false, {}, {}, 0, {{1, 1}}}, Line({10, 0}, {30, 0}, {{1, 3}})}, {13}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float distances[10] = {};
    const int n = MeasureMarksAlongChain(row.chain, {0, 0}, distances, 10);
    ASSERT_EQ(n, static_cast<int>(row.distances.size()));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(distances[i], row.distances[static_cast<size_t>(i)], 1e-4f);
  }
}

TEST(ChainMarks, PlacedBackInPlaceAndBoundedByTheRoom) {
  std::vector<ChainElement> chain = {Line({0, 0}, {10, 0}, {{1, 2}, {2, -1}}), Line({30, 0}, {10, 0}, {{1, 3}})};
  float distances[3] = {};
  ASSERT_EQ(MeasureMarksAlongChain(chain, {0, 0}, distances, 3), 3);
  EXPECT_EQ(PlaceMarksAlongChain(chain, {0, 0}, 3, distances), 3);
  float again[3] = {};
  ASSERT_EQ(MeasureMarksAlongChain(chain, {0, 0}, again, 3), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(again[i], distances[i], 1e-4f);
  // The backwards line's mark now counts from its end: 30 - 3 - 10 = 17.
  EXPECT_EQ(chain[1].marks[0].end, 2);
  EXPECT_NEAR(chain[1].marks[0].distance, 17.0f, 1e-4f);

  // Room for two: the third mark is neither measured nor written past the room.
  float room[3] = {-5, -5, -5};
  EXPECT_EQ(MeasureMarksAlongChain(chain, {0, 0}, room, 2), 2);
  EXPECT_EQ(room[2], -5.0f);
  // Fewer distances than marks: the extra marks stay where they are.
  const ChainMark before = chain[1].marks[0];
  const float two[2] = {1, 2};
  EXPECT_EQ(PlaceMarksAlongChain(chain, {0, 0}, 2, two), 2);
  EXPECT_EQ(chain[1].marks[0].distance, before.distance);
  EXPECT_EQ(chain[0].marks[0].distance, 1.0f);
}

}  // namespace
