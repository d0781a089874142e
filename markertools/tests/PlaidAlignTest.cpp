// Plaid alignment of a dropped group: the period arithmetic, the reflected phase of a
// mirrored piece, the one-family lines and the nine crossings of two families, and the
// match records written for the matching points.
#include "marker/LayerParts.h"
#include "marker/PieceValues.h"
#include "markertools/PlaidAlign.h"
#include "markertools/tests/ToolKit.h"

using namespace markertools;

namespace {

class PlaidAlignTest : public tooltest::ToolTest {
 protected:
  // Family 1 horizontal lines, family 2 vertical lines, 10 apart from 0.
  void Rules(bool first = true, bool second = true) {
    CPlacementRules& rules = Layer()->GetRules();
    rules.SetRotations(1, 0, 2, 90);
    rules.SetOrigins(0, 0, 0, 0);
    const float ten = 10;
    if (first) rules.SetSpacings(1, &ten);
    if (second) rules.SetSpacings2(1, &ten);
  }
  // A 4 x 4 piece whose main matching point at its centre asks for the phases.
  CPlacedPiece* Matched(float cx, float cy, FPoint phases, int16_t flag1, int16_t flag2) {
    CPlacedPiece* piece = AddBox(cx - 2, cy - 2, cx + 2, cy + 2);
    CGridPoint g;
    const int16_t numbers[2] = {0, 0};
    g.SetAll(cx, cy, phases, numbers);
    g.SetFlags(flag1, flag2);
    piece->SetMainGridPoint(g);
    return piece;
  }
  int Align(CPlacedPiece* piece, FPoint* d) {
    CPlacedPieceList group;
    group.Add(piece);
    const float none[3] = {-1, -1, -1};
    return AlignToPlaidGrid(*Ctx(), *Layer(), 1, group, none, -1, true, d);
  }
};

TEST_F(PlaidAlignTest, PeriodAndReflectedPhase) {
  EXPECT_EQ(ReduceToGridPeriod(Layer(), 1, 1, 2), 0.0f);  // no rules yet
  CPlacementRules& rules = Layer()->GetRules();
  const float two = 2;
  rules.SetSpacings(1, &two);
  EXPECT_NEAR(ReduceToGridPeriod(Layer(), 1, -1.0f, 0.5f), 1.5f, 1e-6);
  EXPECT_NEAR(ReduceToGridPeriod(Layer(), 1, 3.0f, 2.5f), 1.5f, 1e-6);
  EXPECT_EQ(ReduceToGridPeriod(Layer(), 2, 3.0f, 2.5f), 0.0f);  // family 2 has no lines
  EXPECT_EQ(ReduceToGridPeriod(nullptr, 1, 3.0f, 2.5f), 0.0f);
  EXPECT_NEAR(ReflectPhase(7, 5, 6), 3, 1e-6);
  EXPECT_NEAR(ReflectPhase(2, 5, 6), 3, 1e-6);
}

TEST_F(PlaidAlignTest, NothingToAlignKeepsTheSlidPosition) {
  CPlacedPiece* piece = Matched(52, 51.4f, {2, 3}, 1, 1);
  FPoint d{9, 9};
  // No placement rules.
  EXPECT_EQ(Align(piece, &d), 1);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  // Rules, but a piece without matching points.
  Rules();
  CPlacedPiece* plain = AddBox(10, 10, 14, 14);
  d = FPoint{9, 9};
  EXPECT_EQ(Align(plain, &d), 1);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(Layer()->GetMatchRecords().GetCount(), 0);
}

TEST_F(PlaidAlignTest, OneFamilyTakesTheNearestFreeLine) {
  Rules(true, false);
  CPlacedPiece* piece = Matched(52, 51.4f, {2, 0}, 1, 0);
  FPoint d{};
  // Lines at phase 2: y = 42, 52, 62; the nearest is 0.6 up.
  ASSERT_EQ(Align(piece, &d), 1);
  EXPECT_NEAR(d.x, 0, 1e-3);
  EXPECT_NEAR(d.y, 0.6f, 1e-3);
  // A strip along the whole fabric takes y = 52 and 62 away: 9.4 down wins.
  AddBox(0, 53, kLength, 70);
  ASSERT_EQ(Align(piece, &d), 1);
  EXPECT_NEAR(d.x, 0, 1e-3);
  EXPECT_NEAR(d.y, -9.4f, 1e-3);
}

TEST_F(PlaidAlignTest, TwoFamiliesTakeTheNearestFreeCrossing) {
  Rules();
  // Phases: 2 above a horizontal line, 3 right of a vertical one. Crossings at
  // x = 43, 53, 63 and y = 42, 52, 62; the nearest (53, 52) is taken when free.
  CPlacedPiece* piece = Matched(52, 51.4f, {2, 3}, 1, 1);
  FPoint d{};
  ASSERT_EQ(Align(piece, &d), 1);
  EXPECT_NEAR(d.x, 1, 1e-3);
  EXPECT_NEAR(d.y, 0.6f, 1e-3);
  // Taken: the next nearest (43, 52) wins although (63, 62) is free too.
  AddBox(54.5f, 50, 60, 56);
  ASSERT_EQ(Align(piece, &d), 1);
  EXPECT_NEAR(d.x, -9, 1e-3);
  EXPECT_NEAR(d.y, 0.6f, 1e-3);
  // All nine taken: no position.
  AddBox(30, 30, 80, 80);
  d = FPoint{5, 5};
  EXPECT_EQ(Align(piece, &d), 0);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
}

TEST_F(PlaidAlignTest, MatchRecordsOfTheOtherPoints) {
  Rules();
  CPlacedPiece* piece = Matched(52, 51.4f, {2, 3}, 1, 1);
  // A further point on line 4 of family 1, 1.5 above the piece's centre.
  CGridPointList points;
  auto g = std::make_unique<CGridPoint>();
  const int16_t numbers[2] = {4, 0};
  g->SetAll(52, 52.9f, FPoint{0, 0}, numbers);
  g->SetFlags(1, 0);
  points.Add(std::move(g));
  piece->SetGridPoints(points);
  FPoint d{};
  ASSERT_EQ(Align(piece, &d), 1);
  // Moved by (1, 0.6) the point lies 3.5 above the line y = 50.
  float value = 0;
  ASSERT_EQ(Layer()->GetMatchValue(1, 4, piece->GetSizeNumber(), piece->GetSetNumber(), &value), 0);
  EXPECT_NEAR(value, 3.5f, 1e-3);
  // A later piece on that line takes the recorded phase: 3.5 + 0 above a line.
  CPlacedPiece* later = AddBox(100, 20, 104, 24);
  CGridPoint main;
  main.SetAll(102, 22, FPoint{0, 0}, numbers);
  main.SetFlags(1, 0);
  later->SetMainGridPoint(main);
  Layer()->GetRules().SetSpacings2(0, nullptr);
  ASSERT_EQ(Align(later, &d), 1);
  EXPECT_NEAR(d.y, 1.5f, 1e-3);
}

}  // namespace
