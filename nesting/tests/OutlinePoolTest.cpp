// The outline pool: order by decreasing area, one disabled record given up per
// insertion, marks that survive moves, and record numbers out of range refused.
#include <gtest/gtest.h>

#include "nesting/OutlinePool.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

// A square hole of the given side, so its area is side * side.
int16_t InsertSquare(NestOutlinePool& pool, float side, float at = 0) {
  // Box closes the square, so five points go in. The call writes the new record's place, counted
  // from 1, into index.
  std::vector<FPoint> o = Box(at, 0, at + side, side);
  int count = static_cast<int>(o.size());
  int16_t index = 0;
  EXPECT_EQ(0, OutlinePoolOp(0, pool, kPoolInsert, &index, &o, &count));
  return index;
}

NestOutlinePool MakePool() {
  NestOutlinePool pool;
  int16_t index = 0;
  // The 3 gives room for 30 records, which the growth test below goes beyond.
  OutlinePoolOp(3, pool, kPoolCreate, &index, nullptr, nullptr);
  return pool;
}

std::vector<float> Areas(const NestOutlinePool& pool) {
  std::vector<float> a;
  // Disabled records are listed too; they keep their place and area until an insertion removes
  // them.
  for (int i = 0; i < pool.recordCount; ++i) a.push_back(pool.records[i].area);
  return a;
}

TEST(OutlinePool, InsertKeepsDecreasingAreaAndRecordsItsExtent) {
  NestOutlinePool pool = MakePool();
  EXPECT_EQ(1, InsertSquare(pool, 5));
  EXPECT_EQ(1, InsertSquare(pool, 10)) << "the larger one goes first";
  EXPECT_EQ(3, InsertSquare(pool, 2)) << "smaller than every record: appended";
  // Side 7 has area 49 and goes between 100 and 25, moving 25 and 4 one place down.
  EXPECT_EQ(2, InsertSquare(pool, 7));
  EXPECT_EQ((std::vector<float>{100, 49, 25, 4}), Areas(pool));
  // Records that were moved must be renumbered, so the number stays one more than the array index.
  for (int i = 0; i < pool.recordCount; ++i) EXPECT_EQ(i + 1, pool.records[i].positionId);
  EXPECT_FLOAT_EQ(7, pool.records[1].width);
  EXPECT_FLOAT_EQ(7, pool.records[1].height);
}

TEST(OutlinePool, EqualAreasPutTheNewerFirst) {
  NestOutlinePool pool = MakePool();
  InsertSquare(pool, 4, 0);
  // Same area but starting at x = 50, so the first point read back tells which square leads.
  EXPECT_EQ(1, InsertSquare(pool, 4, 50));
  std::vector<FPoint> pts;
  int count = 0;
  int16_t index = 1;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolGetPoints, &index, &pts, &count));
  EXPECT_EQ(5, count);
  EXPECT_FLOAT_EQ(50, pts[0].x);
}

TEST(OutlinePool, InsertionRemovesOneDisabledRecord) {
  NestOutlinePool pool = MakePool();
  InsertSquare(pool, 10);
  InsertSquare(pool, 8);
  InsertSquare(pool, 6);
  int16_t index = 1;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolDisable, &index, nullptr, nullptr));
  index = 3;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolDisable, &index, nullptr, nullptr));
  // The areas were 100, 64, 36 with the first and third disabled. The insertion drops 100, then
  // puts 81 in front of 64 and 36.
  EXPECT_EQ(1, InsertSquare(pool, 9)) << "the first disabled record went, then 9 leads";
  EXPECT_EQ(3, pool.recordCount) << "one removed, one added";
  EXPECT_EQ((std::vector<float>{81, 64, 36}), Areas(pool));
  // A negative point count is what marks a record as disabled.
  EXPECT_LT(pool.records[2].pointCount, 0) << "the second disabled record waits for the next insertion";
  int active = -1;
  OutlinePoolOp(0, pool, kPoolCountActive, &index, nullptr, &active);
  EXPECT_EQ(2, active);
}

TEST(OutlinePool, NextSkipsMarkedAndDisabledUntilMarksClear) {
  NestOutlinePool pool = MakePool();
  int16_t index = 0;
  float extent[3];
  EXPECT_EQ(1, OutlinePoolOp(0, pool, kPoolNext, &index, nullptr, nullptr, extent)) << "empty pool";
  int active = -1;
  EXPECT_EQ(0, OutlinePoolOp(0, pool, kPoolCountActive, &index, nullptr, &active));
  EXPECT_EQ(0, active);

  InsertSquare(pool, 10);
  InsertSquare(pool, 8);
  InsertSquare(pool, 6);
  index = 1;
  OutlinePoolOp(0, pool, kPoolMark, &index, nullptr, nullptr);
  index = 2;
  OutlinePoolOp(0, pool, kPoolDisable, &index, nullptr, nullptr);
  index = 0;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolNext, &index, nullptr, nullptr, extent));
  // Record 1 is marked and record 2 disabled, so the search from 0 ends at 3, the square of side
  // 6. Its area comes back in extent[2].
  EXPECT_EQ(3, index);
  EXPECT_FLOAT_EQ(36, extent[2]);
  EXPECT_EQ(1, OutlinePoolOp(0, pool, kPoolNext, &index, nullptr, nullptr, extent));
  OutlinePoolOp(0, pool, kPoolCountActive, &index, nullptr, &active);
  EXPECT_EQ(2, active) << "marked counts, disabled does not";

  // For the mark code, index 0 names no record and clears all marks.
  index = 0;
  OutlinePoolOp(0, pool, kPoolMark, &index, nullptr, nullptr);
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolNext, &index, nullptr, nullptr, extent));
  EXPECT_EQ(1, index) << "marks cleared";
}

TEST(OutlinePool, AMarkedRecordMovedByAnInsertionStaysMarked) {
  NestOutlinePool pool = MakePool();
  InsertSquare(pool, 5);
  int16_t index = 1;
  OutlinePoolOp(0, pool, kPoolMark, &index, nullptr, nullptr);
  InsertSquare(pool, 9);
  // The sign carries the mark and the size the place: -1 became -2 when the larger square went in
  // front. Renumbering must keep the sign.
  EXPECT_EQ(-2, pool.records[1].positionId);
  EXPECT_FLOAT_EQ(25, pool.records[1].area);
}

TEST(OutlinePool, RecordNumbersOutOfRangeAreRefused) {
  NestOutlinePool pool = MakePool();
  InsertSquare(pool, 5);
  std::vector<FPoint> pts;
  int count = 0;
  struct Row {
    int code;
    int16_t index;
  };
  // With one record in the pool, 2 is the first number past the end. Index 0 is tried only for
  // reading points and disabling, since the next and mark codes accept it.
  for (const Row& row : {Row{kPoolNext, -1}, Row{kPoolNext, 2}, Row{kPoolGetPoints, 0}, Row{kPoolGetPoints, 2},
                         Row{kPoolDisable, 0}, Row{kPoolDisable, 2}, Row{kPoolMark, 2}, Row{kPoolMark, -1}}) {
    SCOPED_TRACE(testing::Message() << "code " << row.code << " index " << row.index);
    int16_t index = row.index;
    EXPECT_EQ(1, OutlinePoolOp(0, pool, row.code, &index, &pts, &count));
  }
  // A positive point count and position show that the refused calls neither disabled nor marked
  // the record.
  EXPECT_GT(pool.records[0].pointCount, 0);
  EXPECT_EQ(1, pool.records[0].positionId);
}

TEST(OutlinePool, GrowsBeyondItsRoomAndLongOutlines) {
  NestOutlinePool pool = MakePool();  // room for 30
  // Each square is larger than those before it, so every insertion goes to the front and moves all
  // records, also while the pool grows.
  for (int i = 0; i < 45; ++i) InsertSquare(pool, 1.0f + i);
  EXPECT_EQ(45, pool.recordCount);
  EXPECT_FLOAT_EQ(45.0f * 45.0f, pool.records[0].area);
  std::vector<FPoint> ring;
  // A zigzag of 1200 points, then a corner and the closing point: 1202 in all, which must come
  // back unshortened.
  for (int i = 0; i < 1200; ++i) ring.push_back({static_cast<float>(i), i % 2 ? 1.0f : 0.0f});
  ring.push_back({1199, 50});
  ring.push_back(ring.front());
  int count = static_cast<int>(ring.size());
  int16_t index = 0;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolInsert, &index, &ring, &count));
  std::vector<FPoint> back;
  int backCount = 0;
  ASSERT_EQ(0, OutlinePoolOp(0, pool, kPoolGetPoints, &index, &back, &backCount));
  EXPECT_EQ(ring, back);
  OutlinePoolOp(0, pool, kPoolFree, &index, nullptr, nullptr);
  EXPECT_EQ(0, pool.recordCount);
  EXPECT_FALSE(pool.allocated);
}

}  // namespace
