// The marker program's style-piece and style actions recorded through a layer's
// history, and the nearest point of an element.
#include "marker/StyleActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "marker/MarkerLayer.h"

namespace {

// The four per-layer slots a style piece's getter gives.
using SlotGetter = void (CStylePiece::*)(int, int32_t*) const;
std::vector<int32_t> Slots(const CStylePiece& p, SlotGetter get, int layer) {
  std::vector<int32_t> out(CStylePiece::kSlots);
  (p.*get)(layer, out.data());
  return out;
}
std::vector<int32_t> Placed(const CStylePiece& p, int layer) { return Slots(p, &CStylePiece::GetLayerPlacedCounts, layer); }
std::vector<int32_t> Quotas(const CStylePiece& p, int layer) { return Slots(p, &CStylePiece::GetLayerQuotas, layer); }

std::unique_ptr<CMarkerAction83> Placing(int32_t layer, int32_t setFlag, int32_t side, int32_t change) {
  auto a = std::make_unique<CMarkerAction83>();
  a->SetFields(layer, setFlag, side, change);
  return a;
}

}  // namespace

TEST(StyleActionsTest, ConstructorsFixTheTypeCodes) {
  EXPECT_EQ(CMarkerAction81().GetType(), 81);
  EXPECT_EQ(CMarkerAction82().GetType(), 82);
  EXPECT_EQ(CMarkerAction83().GetType(), 83);
  EXPECT_EQ(CMarkerAction84().GetType(), 84);
  EXPECT_EQ(CMarkerAction85().GetType(), 85);
  EXPECT_EQ(CMarkerAction86().GetType(), 86);
  EXPECT_EQ(CMarkerAction87().GetType(), 87);
  EXPECT_EQ(CMarkerAction88().GetType(), 88);
  EXPECT_EQ(CMarkerAction89().GetType(), 89);
  EXPECT_EQ(CMarkerAction90().GetType(), 90);
  EXPECT_EQ(CMarkerAction61().GetType(), 61);
  EXPECT_EQ(CMarkerAction62().GetType(), 62);
  EXPECT_EQ(CMarkerAction63().GetType(), 63);
  EXPECT_EQ(CMarkerAction64().GetType(), 64);
}

// Each field lands where the style piece reads it: a field in the wrong slot moves
// another count, or none.
TEST(StyleActionsTest, PlacedCountSlotChangesAndUndoes) {
  struct Row {
    const char* name;
    int32_t setFlag, side;
    std::vector<int32_t> after;
  };
  const Row rows[] = {{"side 1 normal", 0, 1, {4, 0, 0, 0}},
                      {"side 2 normal", 0, 2, {0, 4, 0, 0}},
                      {"side 1 reversed", 1, 1, {0, 0, 4, 0}},
                      {"side 2 reversed", 1, 2, {0, 0, 0, 4}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CStylePiece piece;
    const int32_t zero[4] = {0, 0, 0, 0};
    piece.SetLayerPlacedCounts(3, zero);
    CMarkerLayer layer;
    ASSERT_EQ(layer.RecordStylePieceAction(&piece, Placing(3, row.setFlag, row.side, 4)), 0);
    layer.CommitStep();
    EXPECT_EQ(Placed(piece, 3), row.after);
    ASSERT_EQ(layer.Undo(), 0);
    EXPECT_EQ(Placed(piece, 3), (std::vector<int32_t>{0, 0, 0, 0}));
  }
}

TEST(StyleActionsTest, LayersOutsideTheRangeChangeNothing) {
  for (int32_t bad : {0, 51}) {
    SCOPED_TRACE(bad);
    CStylePiece piece;
    const std::vector<int32_t> before = Placed(piece, 1), quotasBefore = Quotas(piece, 1);
    CMarkerLayer layer;
    ASSERT_EQ(layer.RecordStylePieceAction(&piece, Placing(bad, 0, 1, 1)), 0);
    auto quota = std::make_unique<CMarkerAction90>();
    quota->SetFields(bad, 0, 1, 1);
    ASSERT_EQ(layer.RecordStylePieceAction(&piece, std::move(quota)), 0);
    layer.CommitStep();
    for (int l = 1; l <= 50; ++l) ASSERT_EQ(Placed(piece, l), before) << l;
    EXPECT_EQ(Quotas(piece, 1), quotasBefore);
    layer.Undo();
    EXPECT_EQ(Placed(piece, 1), before);
  }
}

TEST(StyleActionsTest, ExchangingActionsTakeTheirValuesAndGiveThemBack) {
  CStylePiece piece;
  CMarkerLayer layer;
  const int32_t quotas[4] = {1, 2, 3, 4};
  auto q = std::make_unique<CMarkerAction84>();
  q->SetFields(2, quotas);
  auto used = std::make_unique<CMarkerAction85>();
  used->SetFields(2, 7);
  auto id = std::make_unique<CMarkerAction87>();
  id->SetFields(42);
  auto counts = std::make_unique<CMarkerAction89>();
  counts->SetFields(5, 3, 8);
  ASSERT_EQ(layer.RecordStylePieceAction(&piece, std::move(q)), 0);
  ASSERT_EQ(layer.RecordStylePieceAction(&piece, std::move(used)), 0);
  ASSERT_EQ(layer.RecordStylePieceAction(&piece, std::move(id)), 0);
  ASSERT_EQ(layer.RecordStylePieceAction(&piece, std::move(counts)), 0);
  layer.CommitStep();
  EXPECT_EQ(Quotas(piece, 2), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(piece.GetLayerUsed(7), 2);
  EXPECT_EQ(piece.GetId(), 42);
  int32_t second = 0, first = 0;
  piece.GetLayerQuantity(5, &second, &first);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 8);

  ASSERT_EQ(layer.Undo(), 0);
  EXPECT_EQ(Quotas(piece, 2), (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(piece.GetLayerUsed(7), -1);
  EXPECT_EQ(piece.GetId(), 0);
  piece.GetLayerQuantity(5, &second, &first);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  ASSERT_EQ(layer.Redo(), 0);
  EXPECT_EQ(piece.GetId(), 42);
}

TEST(StyleActionsTest, SetFlagsRedoThenUndoRestoresTheFlags) {
  CMarkerStyle style;
  style.SetSizeNames({CString("S"), CString("M")});
  const int32_t counts[2] = {2, 1};
  const int32_t flags[4] = {0, 1, 0, 0};
  ASSERT_EQ(style.SetLayerSets(4, counts, 2, flags), 0);
  CMarkerLayer layer;
  auto action = std::make_unique<CMarkerAction64>();
  const int32_t newFlags[3] = {1, 1, 1};
  action->SetFields(4, 1, 3, newFlags);
  CMarkerAction64* held = action.get();
  ASSERT_EQ(layer.RecordStyleAction(&style, std::move(action)), 0);
  layer.CommitStep();
  EXPECT_EQ(style.GetSetCount(4, 1), 3);
  EXPECT_EQ(held->m_flags.GetCount(), 2);  // the flags it replaced
  ASSERT_EQ(layer.Undo(), 0);
  EXPECT_EQ(style.GetSetCount(4, 1), 2);
  EXPECT_EQ(style.GetSetFlag(4, 1, 1), 0);
  EXPECT_EQ(style.GetSetFlag(4, 1, 2), 1);
  EXPECT_EQ(held->m_flags.GetCount(), 3);
  EXPECT_EQ(style.GetSetCount(4, 2), 1);  // the other size untouched

  // A negative count and a size without a list change nothing.
  CMarkerAction64 negative;
  negative.SetFields(4, 1, -1, nullptr);
  style.Redo(&negative);
  EXPECT_EQ(style.GetSetCount(4, 1), 2);
  CMarkerAction64 noList;
  noList.SetFields(4, 9, 1, newFlags);
  style.Redo(&noList);
  EXPECT_EQ(style.GetSetCount(4, 1), 2);
}

// The sanitizers' leak check catches a piece that neither the style nor the action
// deletes, and a use after free one that both do.
TEST(StyleActionsTest, AddedPieceBelongsToTheActionOnlyWhileUndone) {
  CMarkerStyle style;
  CStylePiece* kept = nullptr;
  {
    auto piece = std::make_unique<CStylePiece>();
    piece->GetKey().Set(1, 5, 2, 1);
    CStylePiece* added = piece.get();
    CMarkerAction61 action;
    action.SetPiece(std::move(piece));
    style.Redo(&action);
    ASSERT_EQ(style.GetPieceCount(), 1);
    EXPECT_EQ(action.m_piece, nullptr);
    style.Undo(&action);
    EXPECT_EQ(style.GetPieceCount(), 0);
    EXPECT_EQ(action.m_piece.get(), added);
  }  // undone, then destroyed: the action deletes its piece
  EXPECT_EQ(style.GetPieceCount(), 0);
  {
    auto piece = std::make_unique<CStylePiece>();
    piece->GetKey().Set(1, 6, 1, 1);
    kept = piece.get();
    CMarkerAction61 action;
    action.SetPiece(std::move(piece));
    style.Redo(&action);
  }  // destroyed after redo: the piece stays the style's
  ASSERT_EQ(style.GetPieceCount(), 1);
  EXPECT_EQ(style.GetPiece(0), kept);
  EXPECT_EQ(kept->GetPieceNumber(), 6);
}

TEST(NearestElementPointTest, Cases) {
  FPoint out;
  // A polyline wholly 9999 or more away: index 0 and the first point.
  const float far[6] = {20000, 0, 0, 20000, 15000, 15000};
  EXPECT_EQ(NearestElementPoint(8, FPoint{0, 0}, far, 3, &out), 0);
  EXPECT_EQ(out, (FPoint{20000, 0}));
  // The nearest point; of equal ones the first.
  const float line[8] = {0, 0, 10, 0, 4, 3, 4, -3};
  EXPECT_EQ(NearestElementPoint(7, FPoint{4, 0}, line, 4, &out), 2);
  EXPECT_EQ(out, (FPoint{4, 3}));
  EXPECT_EQ(NearestElementPoint(2, FPoint{9, 0}, line, 2, &out), 1);
  EXPECT_EQ(out, (FPoint{10, 0}));
  // No points: the query point.
  EXPECT_EQ(NearestElementPoint(8, FPoint{1, 2}, nullptr, 0, &out), 0);
  EXPECT_EQ(out, (FPoint{1, 2}));
  // An arc with both ends equally far: the start angle's end; otherwise the nearer.
  const float arc[5] = {0, 0, 10, 0, 180};
  EXPECT_EQ(NearestElementPoint(3, FPoint{0, 5}, arc, 0, &out), 0);
  EXPECT_NEAR(out.x, 10.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.0f, 1e-5f);
  NearestElementPoint(3, FPoint{-8, 1}, arc, 0, &out);
  EXPECT_NEAR(out.x, -10.0f, 1e-5f);
  // A point element, or any other kind: the query point and 0.
  const float point[2] = {5, 5};
  EXPECT_EQ(NearestElementPoint(1, FPoint{3, 4}, point, 1, &out), 0);
  EXPECT_EQ(out, (FPoint{3, 4}));
}
