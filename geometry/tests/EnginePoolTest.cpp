// The engine's cell pool, its mark stack and element references.
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"

namespace {

// A cell whose four words carry the given tag, so copies can be told apart.
GeoCell TaggedCell(int32_t tag) {
  GeoCell c;
  const int32_t words[4] = {tag, tag + 1, tag + 2, tag + 3};
  std::memcpy(c.bytes, words, 16);
  return c;
}

int32_t TagOf(const GeoCell& c) {
  int32_t w;
  std::memcpy(&w, c.bytes, 4);
  return w;
}

int32_t AppendTagged(CGeometryEngine& e, int32_t tag) {
  GeoCell c = TaggedCell(tag);
  int32_t at = 0;
  e.PoolAccess(kPoolAppend, &at, 1, &c, 1);
  return at;
}

TEST(EnginePool, CreateThenFirstCellIsOne) {
  CGeometryEngine e;
  EXPECT_EQ(e.GetCapacity(), 0);
  e.PoolMark(kMarkCreate);
  EXPECT_EQ(e.GetCellCount(), 0);
  EXPECT_EQ(e.GetCapacity(), 65536);
  EXPECT_EQ(AppendTagged(e, 5), 1);
  int32_t count = -1;
  e.PoolAccess(kPoolCount, &count, 1, nullptr, 0);
  EXPECT_EQ(count, 1);
}

TEST(EnginePool, GrowsAtCell4096KeepingEarlierCells) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  for (int32_t i = 1; i <= 4095; ++i) ASSERT_EQ(AppendTagged(e, i * 10), i);
  EXPECT_EQ(e.GetCapacity(), 65536);  // cell 0 and cells 1..4095 fill the block
  EXPECT_EQ(AppendTagged(e, 40960), 4096);
  EXPECT_EQ(e.GetCapacity(), 131072);
  for (int32_t i = 1; i <= 4096; ++i) {
    GeoCell c;
    int32_t at = i;
    EXPECT_EQ(e.PoolAccess(kPoolRead, &at, 1, &c, 1), 16);
    ASSERT_EQ(TagOf(c), i * 10) << "cell " << i;
  }
}

// Whole 64 KB steps only would copy the pool once per 4096 cells appended; doubling
// keeps the copies logarithmic while every size stays a whole number of steps.
TEST(EnginePool, LongRunsOfAppendsDoubleTheStorage) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  int blocks = 0;
  for (int32_t i = 1; i <= 300000; ++i) {
    const int32_t before = e.GetCapacity();
    ASSERT_EQ(AppendTagged(e, i), i);
    if (e.GetCapacity() != before) {
      ++blocks;
      EXPECT_EQ(e.GetCapacity(), 2 * before) << "at cell " << i;
    }
  }
  EXPECT_EQ(blocks, 7);  // 64 KB doubled to 8 MB holds cell 300000 (4.8 MB)
  EXPECT_EQ(e.GetCapacity() % kPoolStep, 0);
  for (int32_t i = 1; i <= 300000; i += 9973) {
    GeoCell c;
    int32_t at = i;
    e.PoolAccess(kPoolRead, &at, 1, &c, 1);
    ASSERT_EQ(TagOf(c), i);
  }
}

TEST(EnginePool, AccessWithoutStorageGrowsIt) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  e.PoolMark(kMarkFree);
  EXPECT_EQ(e.GetCapacity(), 0);
  EXPECT_EQ(AppendTagged(e, 7), 1);
  EXPECT_EQ(e.GetCapacity(), 65536);
  // A write far beyond the count grows in whole steps: cell 10000 ends at byte 160016.
  GeoCell c = TaggedCell(99);
  int32_t at = 10000;
  e.PoolAccess(kPoolWrite, &at, 1, &c, 1);
  EXPECT_EQ(e.GetCapacity(), 196608);
  GeoCell back;
  e.PoolAccess(kPoolRead, &at, 1, &back, 1);
  EXPECT_EQ(TagOf(back), 99);
}

TEST(EnginePool, OffsetAddressesWithinRunAndAppendReportsCount) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  GeoCell run[3] = {TaggedCell(1), TaggedCell(2), TaggedCell(3)};
  int32_t at = 0;
  EXPECT_EQ(e.PoolAccess(kPoolAppend, &at, 1, run, 3), 3);
  EXPECT_EQ(at, 1);
  GeoCell c;
  e.PoolAccess(kPoolRead, &at, 3, &c, 1);
  EXPECT_EQ(TagOf(c), 3);
  GeoCell w = TaggedCell(20);
  e.PoolAccess(kPoolWrite, &at, 2, &w, 1);
  e.PoolAccess(kPoolRead, &at, 2, &c, 1);
  EXPECT_EQ(TagOf(c), 20);
  e.PoolAccess(kPoolClear, &at, 1, nullptr, 0);
  EXPECT_EQ(e.GetCellCount(), 0);
}

TEST(EnginePool, NegativeAddressReadsZerosAndWritesNothing) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  GeoCell c = TaggedCell(4);
  int32_t at = -3;
  e.PoolAccess(kPoolWrite, &at, 1, &c, 1);
  e.PoolAccess(kPoolRead, &at, 1, &c, 1);
  EXPECT_EQ(TagOf(c), 0);
}

TEST(EngineMarks, PopReleasesEveryCellAppendedSincePush) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  AppendTagged(e, 1);
  AppendTagged(e, 2);
  e.PoolMark(kMarkPush);
  for (int i = 0; i < 10; ++i) AppendTagged(e, 100 + i);
  e.PoolMark(kMarkPush);
  AppendTagged(e, 500);
  EXPECT_EQ(e.GetCellCount(), 13);
  e.PoolMark(kMarkPop);
  EXPECT_EQ(e.GetCellCount(), 12);
  e.PoolMark(kMarkPop);
  EXPECT_EQ(e.GetCellCount(), 2);
  EXPECT_EQ(e.GetMarkDepth(), 0);
  // The next append reuses the released cells.
  EXPECT_EQ(AppendTagged(e, 3), 3);
}

TEST(EngineMarks, NestingStopsAt49AndThePairedPopReleasesEarly) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  for (int i = 1; i <= 50; ++i) {
    AppendTagged(e, i);
    e.PoolMark(kMarkPush);
  }
  EXPECT_EQ(e.GetMarkDepth(), 49);
  AppendTagged(e, 51);
  EXPECT_EQ(e.GetCellCount(), 51);
  // The fiftieth push recorded nothing: its pop goes back to the 49th mark (49 cells).
  e.PoolMark(kMarkPop);
  EXPECT_EQ(e.GetCellCount(), 49);
  EXPECT_EQ(e.GetMarkDepth(), 48);
}

TEST(EngineMarks, PopWithoutMarkEmptiesThePool) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  for (int i = 0; i < 4; ++i) AppendTagged(e, i);
  e.PoolMark(kMarkPop);
  EXPECT_EQ(e.GetCellCount(), 0);
  EXPECT_EQ(e.GetMarkDepth(), 0);
  AppendTagged(e, 1);
  e.PoolMark(kMarkPush);
  AppendTagged(e, 2);
  e.PoolMark(kMarkPop);
  EXPECT_EQ(e.GetCellCount(), 1);
}

TEST(EngineRefs, MakeRefComponentCountAndEquality) {
  const CGeoRef line = CGeometryEngine::MakeRef(kGeomLine, 0, 1, 7);
  EXPECT_EQ(line.GetKind(), kGeomLine);
  EXPECT_EQ(line.GetFlags(), 0);
  EXPECT_EQ(line.GetPoolIndex(), 7);
  EXPECT_EQ(line.GetCount(), 1);

  struct Row {
    const char* name;
    CGeoRef ref;
    uint16_t components;
  };
  static const Row rows[] = {
      {"all zero", CGeoRef{}, 0},
      {"line", CGeometryEngine::MakeRef(kGeomLine, 0, 1, 7), 1},
      {"curve of 5", CGeometryEngine::MakeRef(kGeomSmoothCurve, 0, 5, 7), 1},
      {"composite of 4", CGeometryEngine::MakeRef(kRefComposite, 3, 4, 7), 4},
      {"composite of 0", CGeometryEngine::MakeRef(kRefComposite, 0, 0, 0), 0},
      {"joined of 2", CGeometryEngine::MakeRef(kRefJoined, 0, 2, 9), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CGeometryEngine::GetComponentCount(row.ref), row.components);
  }

  CGeoRef flagged = line;
  flagged.SetFlags(1);
  EXPECT_FALSE(flagged.IsEqual(line));
  CGeoRef padded = line;
  padded.unused = 0x55;
  EXPECT_TRUE(padded.IsEqual(line));
  EXPECT_FALSE(CGeometryEngine::MakeRef(kGeomLine, 1, 1, 7).IsEqual(line));
  EXPECT_FALSE(CGeometryEngine::MakeRef(kGeomLine, 0, 2, 7).IsEqual(line));
}

TEST(EngineRefs, CommitModeStaysAsLastSet) {
  CGeometryEngine e;
  EXPECT_EQ(e.GetCommitMode(), 0);
  EXPECT_EQ(e.SetCommitMode(1), 1);
  EXPECT_EQ(e.GetCommitMode(), 1);
  EXPECT_EQ(e.SetCommitMode(0), 0);
  EXPECT_EQ(e.GetDonePointCapacity(), 1024);
}

TEST(PatternHandles, RoundTripAndForget) {
  // The registry only keeps addresses; the objects are never touched.
  auto* a = reinterpret_cast<CPatternData*>(0x1000);
  auto* b = reinterpret_cast<CPatternData*>(0x2000);
  const int32_t ha = GetPatternHandle(a);
  const int32_t hb = GetPatternHandle(b);
  EXPECT_NE(ha, 0);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(GetPatternHandle(a), ha);
  EXPECT_EQ(PatternFromHandle(ha), a);
  EXPECT_EQ(PatternFromHandle(hb), b);
  EXPECT_EQ(GetPatternHandle(nullptr), 0);
  EXPECT_EQ(PatternFromHandle(0), nullptr);
  EXPECT_EQ(PatternFromHandle(-5), nullptr);
  ForgetPatternHandle(a);
  EXPECT_EQ(PatternFromHandle(ha), nullptr);
  // A forgotten handle is never reused for another container.
  EXPECT_NE(GetPatternHandle(a), ha);
  ForgetPatternHandle(a);
  ForgetPatternHandle(b);
}

}  // namespace

namespace {

// Storage that cannot grow (here: beyond what a 32-bit capacity can name) leaves the
// pool as it was: a write lands nowhere and a read gives zeros.
TEST(EnginePool, AccessBeyondTheLargestStorageIsRefused) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  AppendTagged(e, 8);
  GeoCell c = TaggedCell(6);
  int32_t at = 200000000;  // ends past 3.2 GB
  e.PoolAccess(kPoolWrite, &at, 1, &c, 1);
  EXPECT_EQ(e.GetCapacity(), 65536);
  EXPECT_EQ(e.PoolAccess(kPoolRead, &at, 1, &c, 1), 16);
  EXPECT_EQ(TagOf(c), 0);
  EXPECT_EQ(AppendTagged(e, 9), 2);
  // A read past the storage (a stale reference) gives zeros and grows nothing.
  c = TaggedCell(6);
  at = 5000;
  e.PoolAccess(kPoolRead, &at, 1, &c, 1);
  EXPECT_EQ(TagOf(c), 0);
  EXPECT_EQ(e.GetCapacity(), 65536);
}

}  // namespace
