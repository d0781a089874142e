#include <gtest/gtest.h>

#include <cstring>

#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "testkit/TwoSizePattern.h"

namespace {

// A cut line through (0,0), (10,0), (10,10) with cut points inside the first
// segment, on the middle vertex and inside the second segment.
struct CutLine : TwoSizePattern {
  CutLine() {
    const float chain[] = {0, 0, 10, 0, 10, 10};
    number = data.GetSpecialElements().Add(0, chain, 3);
    uint8_t* block = static_cast<uint8_t*>(data.GetSpecialElements().Find(number)->GetGeomDataPtr());
    const float cuts[][2] = {{4, 0}, {10, 0}, {10, 5}};
    for (int k = 0; k < 3; ++k) {
      RecSetF32(block, CutRec::kPositions + 8 * k, cuts[k][0]);
      RecSetF32(block, CutRec::kPositions + 8 * k + 4, cuts[k][1]);
    }
    RecSetI16(block, CutRec::kCutCount, 3);
  }

  FPoint Cut(int k) {
    const uint8_t* block = static_cast<const uint8_t*>(data.GetSpecialElements().Find(number)->GetGeomDataPtr());
    return FPoint{RecF32(block, CutRec::kPositions + 8 * k), RecF32(block, CutRec::kPositions + 8 * k + 4)};
  }

  int32_t number = 0;
};

}  // namespace

// Cut points keep their share of their segment, vertices go to the new vertex, and
// a cut point whose segment or vertex the new chain lacks stays where it was.
TEST(SpecialElementEdit, CutPointsFollowTheNewChain) {
  struct Row {
    const char* name;
    int16_t count;
    float chain[6];
    FPoint cuts[3];
  };
  static const Row rows[] = {
      {"doubled", 3, {0, 0, 20, 0, 20, 20}, {{8, 0}, {20, 0}, {20, 10}}},
      {"two points: the second segment is gone", 2, {0, 0, 0, 30, 0, 0}, {{0, 12}, {0, 30}, {10, 5}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CutLine t;
    const std::string before = t.Bytes();
    ASSERT_EQ(t.data.GetSpecialElementEdit().SetSpecialElementGeometry(t.number, row.count, row.chain), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(t.Cut(k).x, row.cuts[k].x) << k;
      EXPECT_FLOAT_EQ(t.Cut(k).y, row.cuts[k].y) << k;
    }
    t.ExpectUndoAndRedo(before);
  }
}

// The editing operation that changes an element's geometry hands a cut line's new
// chain to the special-element table; what it cannot use changes nothing.
TEST(SpecialElementEdit, ModifyElementChangesACutLine) {
  CutLine t;
  const float chain[] = {0, 0, 20, 0, 20, 20};
  uint8_t block[CutRec::kSize] = {};
  RecSetI16(block, CutRec::kChainCount, 3);
  CShape shape;
  ASSERT_EQ(shape.SetGeometry(kGeomMarkChain, chain, block), 0);
  ASSERT_EQ(t.data.ModifyElement(t.a, t.number, shape), 0);
  EXPECT_FLOAT_EQ(t.Cut(0).x, 8);
  EXPECT_FLOAT_EQ(t.Cut(2).y, 10);
  EXPECT_EQ(t.data.GetPendingRecordCount(), 4);  // three cut points, then the chain

  CShape line;
  const float ends[] = {0, 0, 5, 5};
  ASSERT_EQ(line.SetGeometry(kGeomLine, ends, nullptr), 0);
  const std::string before = t.Bytes();
  EXPECT_EQ(t.data.ModifyElement(t.a, t.number, line), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().SetSpecialElementGeometry(t.number + 1, 3, chain), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().SetSpecialElementGeometry(t.number, 21, chain), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().SetSpecialElementGeometry(t.number, 1, chain), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().SetSpecialElementGeometry(t.number, 2, nullptr), 1);
  EXPECT_EQ(t.data.GetPendingRecordCount(), 4);
  EXPECT_TRUE(t.Bytes() == before);
}
