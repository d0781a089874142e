// Scaling picked elements about the centre of their box: the ways of the scale
// record, the point-pair modes, the values refused, and scaling back.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "testkit/InstanceSamples.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

class ScaleTest : public ModifyFixture {
 protected:
  // Lines 1 (0, 0)-(10, 0) and 2 (0, 4)-(10, 4): the box is 10 by 4 about (5, 2).
  void TwoLines() {
    Line(1, 0, 0, 10, 0);
    Line(2, 0, 4, 10, 4);
  }
  CGeoRef Both() { return Many({Pick(1, 5, 0), Pick(2, 5, 4)}); }
};

void ExpectSeg(const Seg& got, const Seg& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x1, want.x1, tol);
  EXPECT_NEAR(got.y1, want.y1, tol);
  EXPECT_NEAR(got.x2, want.x2, tol);
  EXPECT_NEAR(got.y2, want.y2, tol);
}

TEST_F(ScaleTest, EachWayScalesAboutTheBoxCentre) {
  struct Row {
    const char* name;
    int16_t mode;
    float h, v;
    float sx, sy;  // the factors expected; added lengths as factors of 10 and 4
  };
  const Row rows[] = {
      {"5 % added each way", 4, 5, 5, 1.05f, 1.05f},
      {"5 % shrinkage compensated", 5, 5, 5, 100.0f / 95, 100.0f / 95},
      {"factors 2 and 0.5", 1, 2, 0.5f, 2, 0.5f},
      {"2 added across only", 3, 2, 0, 1.2f, 1},
      {"a shrinkage below 0 reduces", 5, -25, 0, 0.8f, 1},
  };
  int32_t n = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row on its own box, 10 by 4 about (5, 2): scaled alone.
    Line(n, 0, 0, 10, 0);
    Line(n + 1, 0, 4, 10, 4);
    CGeoRef in[5] = {Many({Pick(n, 5, 0), Pick(n + 1, 5, 4)}), ValueCell(row.h), ValueCell(row.v), {}, {}};
    ASSERT_EQ(g_modifyTool.ScaleElements(C(), row.mode, in), 0);
    const auto map = [&](const Seg& s) {
      return Seg{5 + (s.x1 - 5) * row.sx, 2 + (s.y1 - 2) * row.sy, 5 + (s.x2 - 5) * row.sx, 2 + (s.y2 - 2) * row.sy};
    };
    ExpectSeg(Ends(n), map({0, 0, 10, 0}));
    ExpectSeg(Ends(n + 1), map({0, 4, 10, 4}));
    n += 10;
  }
}

// A mark standing at the middle of a scaled line is still at its middle: its distance
// grows with the line.
TEST_F(ScaleTest, AMarkAtMidLineStaysAtMidLine) {
  Line(1, 0, 0, 10, 0);
  CShape mark;
  MakeMark37(mark, 5, 0, Id(1), Id(2));
  int16_t type = 0;
  HeapBlock<void> block;
  ASSERT_EQ(mark.GetGeomData(&type, block.out()), 0);
  auto* rec = static_cast<uint8_t*>(block.get());
  RecSetI16(rec, Mark37Rec::kEnd, 1);
  RecSetF32(rec, Mark37Rec::kDistance, 5);
  const float at[2] = {5, 0};
  ASSERT_EQ(mark.SetGeometry(kGeomTwoArmMark, at, rec), 0);
  data.Place(2, piece, 1, mark);
  CGeoRef in[5] = {Many({Pick(1, 5, 0)}), ValueCell(5), ValueCell(5), {}, {}};
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 4, in), 0);
  ExpectSeg(Ends(1), {-0.25f, 0, 10.25f, 0});
  CShape after;
  ASSERT_NE(C().GetElement(Id(2), after), 0);
  HeapBlock<void> moved;
  ASSERT_EQ(after.GetGeomData(&type, moved.out()), 0);
  EXPECT_NEAR(RecF32(static_cast<const uint8_t*>(moved.get()), Mark37Rec::kDistance), 5.25f, 1e-4);
  float p[4] = {};
  after.GetPoints(p);
  EXPECT_NEAR(p[0], 5, 1e-4);
  EXPECT_NEAR(p[1], 0, 1e-4);
}

TEST_F(ScaleTest, ValuesWithoutASizeAreRefusedAndChangeNothing) {
  struct Row {
    const char* name;
    int16_t mode;
    float h, v;
  };
  const Row rows[] = {
      {"shrinkage of 100 %", 5, 100, 5},
      {"shrinkage above 100 % would mirror", 5, 5, 150},
      {"-100 % added collapses", 4, -100, 5},
      {"a factor of 0", 1, 1, 0},
  };
  TwoLines();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef in[5] = {Both(), ValueCell(row.h), ValueCell(row.v), {}, {}};
    EXPECT_EQ(g_modifyTool.ScaleElements(C(), row.mode, in), 1);
    ExpectSeg(Ends(1), {0, 0, 10, 0}, 1e-6f);
    ExpectSeg(Ends(2), {0, 4, 10, 4}, 1e-6f);
    ASSERT_FALSE(C().GetNotes().empty());
    EXPECT_NE(C().GetNotes().back().find("refused"), std::string::npos);
  }
}

TEST_F(ScaleTest, PointPairsGiveFactorsOrASimilarity) {
  TwoLines();
  // A vertical present span keeps the horizontal factor 1; 4 onto 8 doubles heights.
  CGeoRef pairs[5] = {Both(), Many({Pt(3, 0), Pt(3, 4)}), Many({Pt(0, 0), Pt(1, 8)}), {}, {}};
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 2, pairs), 0);
  ExpectSeg(Ends(1), {0, -2, 10, -2});
  ExpectSeg(Ends(2), {0, 6, 10, 6});
  // The same pairs on both sides: nothing moves.
  CGeoRef same[5] = {Both(), Many({Pt(1, 1), Pt(4, 2)}), Many({Pt(1, 1), Pt(4, 2)}), {}, {}};
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 9, same), 0);
  ExpectSeg(Ends(1), {0, -2, 10, -2});
  // (0, -2)-(10, -2) onto (0, 0)-(0, 5): turned a quarter and halved.
  CGeoRef turn[5] = {Many({Pick(1, 5, -2)}), Many({Pt(0, -2), Pt(10, -2)}), Many({Pt(0, 0), Pt(0, 5)}), {}, {}};
  ASSERT_EQ(g_modifyTool.ScaleElements(C(), 9, turn), 0);
  ExpectSeg(Ends(1), {0, 0, 0, 5});
  CGeoRef one[5] = {Both(), Many({Pt(1, 1)}), Many({Pt(1, 1), Pt(4, 2)}), {}, {}};
  EXPECT_EQ(g_modifyTool.ScaleElements(C(), 9, one), 1);
  CGeoRef none[5] = {{}, ValueCell(1), ValueCell(1), {}, {}};
  EXPECT_EQ(g_modifyTool.ScaleElements(C(), 1, none), 1);
}

// Scaling by f and then by 1 / f about the same centre gives the geometry back, over
// random selections of random lines.
TEST_F(ScaleTest, ScalingByAFactorAndBackGivesTheGeometryBack) {
  std::mt19937 random(50);
  std::uniform_real_distribution<float> coordinate(-30, 30), factor(0.2f, 5);
  std::bernoulli_distribution chosen(0.6);
  constexpr int kLines = 12;
  for (int32_t n = 1; n <= kLines; ++n)
    Line(n, coordinate(random), coordinate(random), coordinate(random), coordinate(random));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<CGeoRef> picks;
    std::vector<std::pair<int32_t, Seg>> before;
    for (int32_t n = 1; n <= kLines; ++n) {
      before.push_back({n, Ends(n)});
      if (!chosen(random)) continue;
      const Seg s = Ends(n);
      picks.push_back(Pick(n, (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2));
    }
    if (picks.empty()) continue;
    const float fx = factor(random), fy = factor(random);
    CGeoRef there[5] = {Many(picks), ValueCell(fx), ValueCell(fy), {}, {}};
    ASSERT_EQ(g_modifyTool.ScaleElements(C(), 1, there), 0);
    CGeoRef back[5] = {Many(picks), ValueCell(1 / fx), ValueCell(1 / fy), {}, {}};
    ASSERT_EQ(g_modifyTool.ScaleElements(C(), 1, back), 0);
    for (const auto& [n, s] : before) ExpectSeg(Ends(n), s, 1e-4f);
  }
}

}  // namespace
