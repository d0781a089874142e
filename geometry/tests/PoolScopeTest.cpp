// CPoolScope: engine marks pushed and popped by a scope.
#include <gtest/gtest.h>

#include "geometry/GeometryEngine.h"

namespace {

void AppendCell(CGeometryEngine& e) {
  GeoCell c{};
  int32_t at = 0;
  e.PoolAccess(kPoolAppend, &at, 1, &c, 1);
}

// Cells appended under a scope; the work stops early when asked.
void Work(CGeometryEngine& e, bool stopEarly) {
  const CPoolScope pool(e);
  AppendCell(e);
  if (stopEarly) return;
  AppendCell(e);
  AppendCell(e);
}

}  // namespace

// Catches a mark left pushed (or cells kept) on the normal path or an early return.
TEST(PoolScope, ReleasesItsCellsOnEveryPath) {
  for (bool stopEarly : {false, true}) {
    SCOPED_TRACE(stopEarly ? "early return" : "normal");
    CGeometryEngine e;
    e.PoolMark(kMarkCreate);
    AppendCell(e);
    Work(e, stopEarly);
    EXPECT_EQ(e.GetCellCount(), 1);
    EXPECT_EQ(e.GetMarkDepth(), 0);
  }
}

// Inner scopes give back only their own cells.
TEST(PoolScope, NestedScopesReleaseInnerFirst) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  {
    const CPoolScope outer(e);
    AppendCell(e);
    {
      const CPoolScope inner(e);
      AppendCell(e);
      AppendCell(e);
      EXPECT_EQ(e.GetMarkDepth(), 2);
    }
    EXPECT_EQ(e.GetCellCount(), 1);
    EXPECT_EQ(e.GetMarkDepth(), 1);
  }
  EXPECT_EQ(e.GetCellCount(), 0);
  EXPECT_EQ(e.GetMarkDepth(), 0);
}

// A scope whose push the full mark stack refuses pops nothing: the enclosing
// scope's mark stays, and its own cells go when that scope ends.
TEST(PoolScope, RefusedPushLeavesTheEnclosingMark) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  for (int i = 0; i < kMarkSlots - 2; ++i) e.PoolMark(kMarkPush);
  AppendCell(e);
  {
    const CPoolScope outer(e);
    ASSERT_EQ(e.GetMarkDepth(), kMarkSlots - 1);
    AppendCell(e);
    {
      const CPoolScope inner(e);
      EXPECT_EQ(e.GetMarkDepth(), kMarkSlots - 1);
      AppendCell(e);
    }
    EXPECT_EQ(e.GetMarkDepth(), kMarkSlots - 1);
    EXPECT_EQ(e.GetCellCount(), 3);
  }
  EXPECT_EQ(e.GetMarkDepth(), kMarkSlots - 2);
  EXPECT_EQ(e.GetCellCount(), 1);
}
