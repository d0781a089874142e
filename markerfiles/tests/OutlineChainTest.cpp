#include "markerfiles/OutlineChain.h"

#include <gtest/gtest.h>

#include <vector>

#include "markerfiles/tests/PieceShapesKit.h"

namespace {

struct Segment {
  FPoint a, b;
};

std::vector<int32_t> Values(const CIntArray& list) {
  return {list.GetData(), list.GetData() + list.GetSize()};
}

}  // namespace

TEST(OutlineChain, ChainsClosedOutlinesAndLeavesOthers) {
  struct Row {
    const char* what;
    std::vector<Segment> shapes;
    std::vector<int32_t> list;
    int result;
    std::vector<int32_t> after;
  };
  const Row rows[] = {
      {"a square in order", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}},
       {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
      {"shuffled, one edge drawn backwards",
       {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {10, 10}}, {{0, 10}, {0, 0}}},
       {1, 3, 2, 4}, 0, {1, 2, -3, 4}},
      // The second shape's start lies 0.004 away: taken at once though the third
      // starts exactly at the end; the chain then closes without the third.
      {"ends within 0.005 join at once", {{{0, 0}, {10, 0}}, {{10.004f, 0}, {0, 0}}, {{10, 0}, {5, 5}}},
       {1, 2, 3}, 0, {1, 2}},
      // Neither within 0.005: the nearer of the two (0.03 against 0.08) joins.
      {"the nearest end below 0.1 joins",
       {{{0, 0}, {10, 0}}, {{10.08f, 0}, {5, 5}}, {{10.03f, 0}, {0, 0.05f}}},
       {1, 2, 3}, 0, {1, 3}},
      {"an end 0.1 from the start stays open", {{{0, 0}, {10, 0}}, {{10, 0}, {0, 0.1f}}}, {1, 2}, 1, {1, 2}},
      {"no usable shape", {{{0, 0}, {10, 0}}}, {0, 5}, 1, {0, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CShapeGroup piece;
    for (const Segment& s : row.shapes) piece.AddShape(LineShape(s.a, s.b));
    CIntArray list;
    list.SetData(static_cast<int>(row.list.size()), row.list.data());
    EXPECT_EQ(ChainOutline(piece, list), row.result);
    EXPECT_EQ(Values(list), row.after);
  }
}
