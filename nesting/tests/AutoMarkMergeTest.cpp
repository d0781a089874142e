// The automatic marker's merge of a moved piece into the free outline: the outline left
// around it, pockets kept as holes only when larger than the smallest piece, a piece
// touching nothing, holes cut by a piece laid in them, and outlines beyond capacity.
#include <gtest/gtest.h>

#include <vector>

#include "base/GeomKernel.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/AutoMarkMerge.h"

using namespace nesting;

namespace {

constexpr float kFar = 10000.0f;
constexpr float kW = 150.0f;
const float kFrame[2] = {kW, kFar};

using Points = std::vector<FPoint>;

Points Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// The free outline of an empty fabric, clockwise from the far-end corner.
Points EmptyFree() { return {{kFar, 0}, {0, 0}, {0, kW}, {kFar, kW}, {kFar, 0}}; }

struct Merged {
  int16_t result = 0;
  Points free;
  int32_t count = 0;
  CAutoMarkHoleList holes;
  ~Merged() { holes.DeleteAll(); }
};

// Merges with the free outline as the region (flag 0); the count's high half is set so
// that only the low half is seen to change.
void MergeIntoFree(const Points& free, const Points& piece, float smallest, Merged& out) {
  out.free.assign(kMergeCapacity, FPoint{});
  std::copy(free.begin(), free.end(), out.free.begin());
  out.count = static_cast<int32_t>(0x00070000 | free.size());
  out.result = MergePieceIntoFreeOutline(kFar, nullptr, 0, 0, piece.data(), static_cast<int16_t>(piece.size()),
                                         out.holes, &out.count, out.free.data(), kFrame, smallest);
}

Points Head(const Merged& m) { return Points(m.free.begin(), m.free.begin() + (m.count & 0xFFFF)); }

float Area(const Points& o, int* orientation) {
  float a = 0;
  CalcPolygonArea(o.data(), static_cast<int>(o.size()), &a, orientation);
  return a;
}

Points Holed(const CAutoMarkHole& hole) {
  return Points(hole.outline.GetData(), hole.outline.GetData() + hole.outline.GetSize());
}

TEST(AutoMarkMerge, ARectangleInTheCornerLeavesTheFabricAroundIt) {
  Merged m;
  MergeIntoFree(EmptyFree(), Rect(0, 0, 20, 10), 1.0f, m);
  EXPECT_EQ(kMergeDone, m.result);
  const Points expected{{kFar, 0}, {20, 0}, {20, 10}, {0, 10}, {0, kW}, {kFar, kW}, {kFar, 0}};
  EXPECT_EQ(expected, Head(m));
  EXPECT_EQ(0x00070000, m.count & ~0xFFFF) << "the high half of the count is not the merge's";
  EXPECT_EQ(0, m.holes.GetCount());
}

TEST(AutoMarkMerge, APocketBecomesAHoleOnlyWhenLargerThanTheSmallestArea) {
  // The frontier at x 50 has a 20 x 20 notch at y 40..60; the piece closes its mouth.
  const Points free{{kFar, 0}, {50, 0},  {50, 40},  {30, 40}, {30, 60},
                    {50, 60},  {50, kW}, {kFar, kW}, {kFar, 0}};
  const Points piece = Rect(50, 30, 70, 70);
  const Points expected{{kFar, 0}, {50, 0}, {50, 30}, {70, 30}, {70, 70}, {50, 70}, {50, kW}, {kFar, kW}, {kFar, 0}};
  struct Row {
    const char* name;
    float smallest;
    int holes;
  };
  const Row rows[] = {
      {"pocket of exactly the smallest area is dropped", 400.0f, 0},
      {"pocket above the smallest area is kept", 399.5f, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Merged m;
    MergeIntoFree(free, piece, row.smallest, m);
    EXPECT_EQ(kMergeDone, m.result);
    EXPECT_EQ(expected, Head(m));
    ASSERT_EQ(row.holes, m.holes.GetCount());
    if (row.holes == 0) continue;
    const CAutoMarkHole& hole = *m.holes.GetAt(0);
    int orientation = 0;
    EXPECT_FLOAT_EQ(400.0f, Area(Holed(hole), &orientation));
    EXPECT_EQ(1, orientation) << "holes are kept counter-clockwise";
    EXPECT_FLOAT_EQ(400.0f, hole.area);
    EXPECT_FLOAT_EQ(20.0f, hole.width);
    EXPECT_FLOAT_EQ(20.0f, hole.height);
    EXPECT_EQ(5, hole.outline.GetSize());
  }
}

TEST(AutoMarkMerge, APieceTouchingTheOutlineAtOnePlaceOrNoneIsBridged) {
  struct Row {
    const char* name;
    Points piece;
  };
  const Row rows[] = {
      {"floating free", Rect(40, 40, 60, 60)},
      {"one corner on the start line", Points{{0, 50}, {10, 45}, {20, 50}, {10, 55}, {0, 50}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Merged m;
    MergeIntoFree(EmptyFree(), row.piece, 1.0f, m);
    EXPECT_EQ(kMergeBridged, m.result);
    EXPECT_EQ(0, m.holes.GetCount());
    // The bridged loop still reaches the far end: the fabric with the piece cut out,
    // less the bridge's sliver (a step of one unit beside the piece's nearest vertex).
    int orientation = 0;
    const Points head = Head(m);
    EXPECT_NEAR(150.0f * kFar - Area(row.piece, &orientation), Area(head, &orientation), 40.0f);
    EXPECT_GT(head.size(), EmptyFree().size() + row.piece.size() - 1);
    EXPECT_EQ(head.front(), head.back());
  }
}

TEST(AutoMarkMerge, APieceLaidInAHoleCutsItIntoPocketsOnly) {
  // A 40 x 30 hole, handed over clockwise; the 10 x 10 piece lies in its corner.
  const Points hole{{0, 0}, {0, 30}, {40, 30}, {40, 0}, {0, 0}};
  const Points piece = Rect(0, 0, 10, 10);
  struct Row {
    const char* name;
    float smallest;
    int holes;
  };
  const Row rows[] = {{"remainder kept", 50.0f, 1}, {"remainder too small", 1100.0f, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Points out(kMergeCapacity);
    std::copy(hole.begin(), hole.end(), out.begin());
    int32_t count = static_cast<int32_t>(hole.size());
    CAutoMarkHoleList holes;
    const int16_t result = MergePieceIntoFreeOutline(kFar, hole.data(), static_cast<int16_t>(hole.size()), -1,
                                                     piece.data(), static_cast<int16_t>(piece.size()), holes,
                                                     &count, out.data(), kFrame, row.smallest);
    EXPECT_EQ(kMergeDone, result);
    EXPECT_EQ(static_cast<int32_t>(hole.size()), count) << "no loop of a hole reaches the far end";
    ASSERT_EQ(row.holes, holes.GetCount());
    if (row.holes == 1) {
      int orientation = 0;
      EXPECT_FLOAT_EQ(1100.0f, Area(Holed(*holes.GetAt(0)), &orientation));
      EXPECT_EQ(1, orientation);
      EXPECT_FLOAT_EQ(40.0f, holes.GetAt(0)->width);
      EXPECT_FLOAT_EQ(30.0f, holes.GetAt(0)->height);
    }
    holes.DeleteAll();
  }
}

TEST(AutoMarkMerge, OutlinesBeyondTheWorkingCapacityAreRejected) {
  Points piece;
  for (int i = 0; i < kMergeCapacity; ++i) piece.push_back({static_cast<float>(i) * 0.01f, 0});
  piece.push_back({0, 5});
  piece.push_back(piece.front());
  Merged m;
  MergeIntoFree(EmptyFree(), piece, 1.0f, m);
  EXPECT_EQ(kMergeBridged, m.result);
  EXPECT_EQ(EmptyFree(), Head(m)) << "nothing written";
}

TEST(AutoMarkHoleList, AddRefusesNullAndDuplicatesAndGetOutsideGivesNull) {
  CAutoMarkHole a, b;
  CAutoMarkHoleList list;
  EXPECT_EQ(0, list.Add(nullptr));
  EXPECT_EQ(1, list.Add(&a));
  EXPECT_EQ(0, list.Add(&a));
  EXPECT_EQ(1, list.Add(&b));
  EXPECT_EQ(2, list.GetCount());
  EXPECT_EQ(1, list.IndexOf(&b));
  EXPECT_EQ(nullptr, list.GetAt(2));
  EXPECT_EQ(nullptr, list.GetAt(-1));
  CAutoMarkHoleList copy;
  copy.Copy(list);
  EXPECT_EQ(1, list.Remove(&a));
  EXPECT_EQ(0, list.Remove(&a));
  EXPECT_EQ(0, list.IndexOf(&b));
  EXPECT_EQ(2, copy.GetCount()) << "a copy holds its own pointers";
}

}  // namespace
