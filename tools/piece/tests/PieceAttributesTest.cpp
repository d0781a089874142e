// The piece attribute change on stored pieces of one size: which pieces it changes,
// and when it keeps the grain line.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "pattern/PatternHandle.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

class PieceAttributes : public PieceFixture {
 public:
  // Square piece p (from 0) on layer p + 2: lines 10p + 1 to 10p + 4, information
  // element 10p + 9 with a grain line from (0, 0) to (1, 0).
  void Piece(int p) {
    const float x = 20.0f * static_cast<float>(p);
    const int32_t base = 10 * p, layer = p + 2;
    data.Place(base + 1, piece, layer, *LineGeom(x, 0, x + 10, 0));
    data.Place(base + 2, piece, layer, *LineGeom(x + 10, 0, x + 10, 10));
    data.Place(base + 3, piece, layer, *LineGeom(x + 10, 10, x, 10));
    data.Place(base + 4, piece, layer, *LineGeom(x, 10, x, 0));
    CIntArray outline;
    for (int32_t n = 1; n <= 4; ++n) outline.Add(base + n);
    data.SetLayerPieceList(piece, layer, 1, outline);
    CShape info;
    uint8_t block[PieceRec::kSize] = {};
    const float points[6] = {x, 0, x + 1, 0, x + 0.5f, 0.5f};
    ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, points, block), 0);
    data.Place(base + 9, piece, layer, info);
  }
  void Settings(int pieces, int16_t mode) {
    CParRecord record(25118);
    for (int k = 0; k < pieces; ++k) record.SetWord(1196 + 1194 * static_cast<size_t>(k) + PieceRec::kDirection, mode);
    ASSERT_TRUE(record.Write(CPieceTool::kAttributeCommand, 0));
  }
  CGeoRef Picks(const std::vector<int32_t>& numbers) {
    std::vector<CGeoRef> list;
    for (int32_t number : numbers) {
      const FPoint p{0, 0};
      list.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), ""));
    }
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  // The grain line's start, end and arrow point; none when the element is missing.
  std::vector<float> Grain(int p) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> record;
    if (C().GetElement(Id(10 * p + 9), shape) == 0 || shape.CopyPoints(&type, points.out(), record.out()) != 0 ||
        !points)
      return {};
    return std::vector<float>(points.get(), points.get() + 6);
  }
};

// Two pieces whose stored grain settings are those chosen: only the attributes are
// written, so a grain line placed by hand stays. (Compared one-sidedly, equal
// lengths would rebuild it.)
TEST_F(PieceAttributes, EqualGrainSettingsKeepTheGrainLine) {
  Piece(0);
  Piece(1);
  // Horizontal through each centre.
  Settings(2, 1);
  ASSERT_EQ(g_pieceTool.ModifyPieceAttributes(C(), Picks({1, 12, 3}), {}, {}), 0);
  std::vector<float> g = Grain(1);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_NEAR(g[1], 5, 1e-3);
  EXPECT_NEAR(g[0], 20, 1e-3);
  EXPECT_NEAR(g[2], 30, 1e-3);
  // The first piece's grain line moved by hand, then the same settings again.
  CShape info;
  ASSERT_NE(C().GetElement(Id(9), info), 0);
  const uint8_t* block = static_cast<const uint8_t*>(info.GetGeomDataPtr());
  ASSERT_NE(block, nullptr);
  std::vector<uint8_t> kept(block, block + PieceRec::kSize);
  const float moved[6] = {2, 2, 8, 2, 7.5f, 2.5f};
  ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, moved, kept.data()), 0);
  ASSERT_NE(C().GetModel()->UpdateElement(kUpdateGeometry, Id(9), info), 0);
  ASSERT_EQ(g_pieceTool.ModifyPieceAttributes(C(), Picks({1, 12}), {}, {}), 0);
  g = Grain(0);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_FLOAT_EQ(g[1], 2) << "the grain line placed by hand stays";
}

// The record holds blocks for 20 pieces: picks on 21 pieces change none of them.
TEST_F(PieceAttributes, MoreThanTwentyPiecesAreRefused) {
  for (int p = 0; p < 21; ++p) Piece(p);
  Settings(20, 1);
  std::vector<int32_t> picks;
  for (int p = 0; p < 21; ++p) picks.push_back(10 * p + 1);
  const std::vector<float> before = Grain(0);
  ASSERT_EQ(before.size(), 6u);
  ASSERT_EQ(g_pieceTool.ModifyPieceAttributes(C(), Picks(picks), {}, {}), 0);
  EXPECT_EQ(Grain(0), before);
  picks.pop_back();
  ASSERT_EQ(g_pieceTool.ModifyPieceAttributes(C(), Picks(picks), {}, {}), 0);
  EXPECT_NE(Grain(0), before) << "twenty pieces are changed";
}

}  // namespace
