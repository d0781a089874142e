// Style pieces: defaults, per-layer tables and their range, criteria, moving and
// turning with the grid points, and the undoable style-piece actions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "marker/MarkerLayer.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "pattern/Shape.h"

namespace {

std::vector<int32_t> Quotas(const CStylePiece& p, int layer) {
  // q is left unset, so the getter has to write all four slots even for a bad layer, where the
  // range test expects zeros. The slot is 2 * kind + side - 1: kind 1 with side 2 is slot 3.
  int32_t q[4];
  p.GetLayerQuotas(layer, q);
  return {q[0], q[1], q[2], q[3]};
}

std::vector<int32_t> Placed(const CStylePiece& p, int layer) {
  int32_t q[4];
  p.GetLayerPlacedCounts(layer, q);
  return {q[0], q[1], q[2], q[3]};
}

TEST(StylePieceTest, NewPieceHasTheNeutralLayerValues) {
  CStylePiece p;
  for (int layer : {1, 25, 50}) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(Quotas(p, layer), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(Placed(p, layer), (std::vector<int32_t>{-1, -1, -1, -1}));
    // Starting at 9, which is no default, exposes a getter that writes nothing. GetLayerQuantity
    // takes the second number before the first.
    int32_t first = 9, second = 9;
    p.GetLayerQuantity(layer, &second, &first);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(p.GetLayerUsed(layer), -1);
    EXPECT_EQ(p.GetLayerTiltLimit(layer), -1.0f);
    EXPECT_EQ(p.GetLayerNoFlip(layer), -1);
    EXPECT_EQ(p.GetLayerNoTurn(layer), -1);
    int32_t mode = 9;
    float a = 9, b = 9;
    p.GetLayerShrinkage(layer, &mode, &a, &b);
    EXPECT_EQ(mode, 0);
  }
  EXPECT_EQ(p.GetKey().GetSide(), 1);
  EXPECT_FALSE(p.IsUsed());
}

TEST(StylePieceTest, LayerNumbersOutsideTheRangeReadNeutralAndChangeNothing) {
  CStylePiece p;
  const int32_t q[4] = {1, 2, 3, 4};
  const float box[4] = {1, 2, 3, 4};
  // Layers run from 1 to 50. A bad layer reads its quotas and placed counts as 0, not as the -1 of
  // a layer never set, so the two cases can be told apart.
  for (int layer : {0, 51, -3}) {
    SCOPED_TRACE(layer);
    p.SetLayerQuotas(layer, q);
    p.SetLayerPlacedCounts(layer, q);
    p.SetLayerRegionBox(layer, box);
    p.SetLayerUsed(layer, layer);
    EXPECT_EQ(Quotas(p, layer), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Placed(p, layer), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(p.GetLayerUsed(layer), -1);
    CGridPoint g;
    EXPECT_EQ(p.SetLayerMainGridPoint(layer, g), 1);
  }
  // Layer 50 is the last valid one, next to 51: the writes above must not reach it, and it must
  // still accept its own.
  EXPECT_EQ(Quotas(p, 50), (std::vector<int32_t>{-1, -1, -1, -1}));
  p.SetLayerQuotas(50, q);
  EXPECT_EQ(Quotas(p, 50), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(StylePieceTest, UsedLayersAndCriteria) {
  CStylePiece p;
  p.GetKey().Set(2, 3, 4, 1);
  p.SetId(7);
  p.SetParentId(5);
  p.SetLevel(1);
  p.SetLayerUsed(7, 7);
  p.SetLayerUsed(12, 12);
  int32_t used[50];
  ASSERT_EQ(p.CollectUsedLayers(used), 2);
  EXPECT_EQ(used[0], 7);
  EXPECT_EQ(used[1], 12);
  EXPECT_EQ(used[2], 0);
  // The argument here counts from 0: 6 asks for layer 7, which was set, and 7 for layer 8, which
  // was not. GetLayerUsed counts from 1.
  EXPECT_TRUE(p.IsLayerUsed(6));
  EXPECT_FALSE(p.IsLayerUsed(7));

  // The used flag is separate from the per-layer table: layers 7 and 12 are set, yet the piece is
  // still unused.
  EXPECT_EQ(p.MatchesCriterion(1, 0), 0);
  EXPECT_EQ(p.MatchesCriterion(5, 7), 2);  // unused style pieces are passed over
  p.SetUsed(true);
  // 1 is a match, 0 is none, and 2 means the question does not apply, as for layer 60 or criterion
  // 6. Criterion 3 compares the size and 4 the piece number, the reverse of their order in Set(2,
  // 3, 4, 1).
  const struct { int criterion; int32_t value; int want; } rows[] = {
      {1, 0, 1}, {2, 2, 1}, {2, 3, 0}, {3, 4, 1}, {4, 3, 1}, {5, 7, 1}, {5, 8, 0}, {5, 60, 2},
      {9, 5, 1}, {10, 7, 1}, {11, 1, 1}, {11, 2, 0}, {0, 0, 2}, {6, 0, 2}, {12, 0, 2}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "criterion " << r.criterion << " value " << r.value);
    EXPECT_EQ(p.MatchesCriterion(r.criterion, r.value), r.want);
  }
}

TEST(StylePieceTest, OutlineSetsTheAreaAndTheBox) {
  CStylePiece p;
  // The first point is repeated to close the outline and is counted and kept, so 5 points come
  // back. The area is 4 * 2 = 8.
  const FPoint square[] = {{1, 1}, {5, 1}, {5, 3}, {1, 3}, {1, 1}};
  p.SetOutline(5, square);
  EXPECT_FLOAT_EQ(p.GetArea(), 8.0f);
  EXPECT_FLOAT_EQ(p.GetOutlineWidth(), 4.0f);
  EXPECT_FLOAT_EQ(p.GetOutlineHeight(), 2.0f);
  CPointArray out;
  EXPECT_EQ(p.GetOutline(&out), 5);
}

// fx ties the point to its style piece: with 1 it follows Move and Rotate, with 0 it stays where
// it is.
CGridPoint Flagged(float x, float y, int16_t fx) {
  CGridPoint g;
  g.SetPoint(x, y);
  g.SetFlags(fx, 0);
  return g;
}

FPoint MainPoint(const CStylePiece& p, int layer) {
  CGridPoint g;
  p.GetLayerMainGridPoint(layer, &g);
  FPoint q;
  g.GetPoint(&q);
  return q;
}

FPoint ListPoint(const CStylePiece& p, int layer, int i) {
  FPoint q;
  p.GetLayerGridPointList(layer)->GetAt(i)->GetPoint(&q);
  return q;
}

TEST(StylePieceTest, MoveAndRotateTakeFlaggedGridPointsAlong) {
  CStylePiece p;
  p.SetLayerMainGridPoint(2, Flagged(10, 0, 1));
  p.SetLayerMainGridPoint(3, Flagged(10, 0, 0));  // unflagged: stays
  CGridPointList list;
  list.Add(std::unique_ptr<CGridPoint>(new CGridPoint(Flagged(4, 0, 1))));
  list.Add(std::unique_ptr<CGridPoint>(new CGridPoint(Flagged(6, 0, 0))));
  p.SetLayerGridPoints(3, list);

  // A positive angle turns counter-clockwise: (10, 0) becomes (0, 10), and the list's (4, 0)
  // becomes (0, 4).
  p.Rotate(90, FPoint{0, 0});
  EXPECT_NEAR(MainPoint(p, 2).x, 0, 1e-4);
  EXPECT_NEAR(MainPoint(p, 2).y, 10, 1e-4);
  EXPECT_EQ(MainPoint(p, 3), (FPoint{10, 0}));
  // A flagged list point turns even where the layer's main point is not flagged, as
  // it moves in Move.
  EXPECT_NEAR(ListPoint(p, 3, 0).x, 0, 1e-4);
  EXPECT_NEAR(ListPoint(p, 3, 0).y, 4, 1e-4);
  EXPECT_EQ(ListPoint(p, 3, 1), (FPoint{6, 0}));

  // Move takes a from point and a to point, so the shift is (2, -1). It acts on the turned
  // positions: (0, 10) goes to (2, 9).
  p.Move(FPoint{1, 1}, FPoint{3, 0});
  EXPECT_NEAR(MainPoint(p, 2).x, 2, 1e-4);
  EXPECT_NEAR(MainPoint(p, 2).y, 9, 1e-4);
  EXPECT_NEAR(ListPoint(p, 3, 0).x, 2, 1e-4);
  EXPECT_EQ(ListPoint(p, 3, 1), (FPoint{6, 0}));
}

TEST(StylePieceTest, CopyFromIsEqualAndIndependent) {
  CStylePiece p;
  p.GetKey().Set(1, 2, 3, 2);
  p.SetName("Front");
  p.SetLevel(2);
  const int32_t q[4] = {1, 2, 3, 4};
  p.SetLayerQuotas(5, q);
  CGridPointList list;
  list.Add(std::unique_ptr<CGridPoint>(new CGridPoint(Flagged(4, 0, 1))));
  p.SetLayerGridPoints(5, list);
  CStylePiece c;
  c.CopyFrom(p);
  EXPECT_EQ(c.GetName(), CString("Front"));
  EXPECT_EQ(c.GetLevel(), 2);
  EXPECT_TRUE(c.GetKey().Matches(p.GetKey(), CPieceKey::kAll));
  EXPECT_EQ(Quotas(c, 5), Quotas(p, 5));
  ASSERT_EQ(c.GetLayerGridPointList(5)->GetSize(), 1);
  // Different addresses show that the grid point was duplicated; if shared, moving the copy would
  // also move the original's.
  EXPECT_NE(c.GetLayerGridPointList(5)->GetAt(0), p.GetLayerGridPointList(5)->GetAt(0));
}

TEST(StylePieceActionTest, EachTypeRedoesAndUndoes) {
  CStylePiece p;
  // Clearing takes the placed counts from -1 to 0, so that changes add up from there. The quotas
  // stay at -1.
  p.ClearLayerCounts();
  const int32_t q[4] = {1, 2, 3, 4};
  p.SetLayerQuotas(4, q);

  // The values are layer, kind, side and change. Type 83 adds the change to one placed count, here
  // slot 3, and undo takes it off again.
  CStylePieceChangeAction place(83, 3, 1, 2, 1);
  p.DoAction(&place);
  EXPECT_EQ(Placed(p, 3), (std::vector<int32_t>{0, 0, 0, 1}));
  p.UndoAction(&place);
  EXPECT_EQ(Placed(p, 3), (std::vector<int32_t>{0, 0, 0, 0}));

  // Type 90 does the same to a quota: kind 0 with side 2 is slot 1, so 2 + 5 = 7.
  CStylePieceChangeAction quota(90, 4, 0, 2, 5);
  p.DoAction(&quota);
  EXPECT_EQ(Quotas(p, 4), (std::vector<int32_t>{1, 7, 3, 4}));
  p.UndoAction(&quota);
  EXPECT_EQ(Quotas(p, 4), (std::vector<int32_t>{1, 2, 3, 4}));

  // Type 84 swaps instead of adding. After DoAction the action holds the old quotas from
  // m_values[1] on, behind the layer, so undo needs the very same action object to swap them back.
  CStylePieceChangeAction quotas(84, 4, 9, 8, 7, 6);
  p.DoAction(&quotas);
  EXPECT_EQ(Quotas(p, 4), (std::vector<int32_t>{9, 8, 7, 6}));
  EXPECT_EQ(quotas.m_values[1], 1);
  p.UndoAction(&quotas);
  EXPECT_EQ(Quotas(p, 4), (std::vector<int32_t>{1, 2, 3, 4}));

  CStylePieceChangeAction counts(89, 4, 2, 1);
  p.DoAction(&counts);
  int32_t first = 0, second = 0;
  p.GetLayerQuantity(4, &second, &first);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(counts.m_values[1], 0);
  p.UndoAction(&counts);
  p.GetLayerQuantity(4, &second, &first);
  EXPECT_EQ(first, 0);

  // Type 85 has its value second and the layer third, while the types above start with the layer.
  CStylePieceChangeAction used(85, 0, 6, 6);
  p.DoAction(&used);
  EXPECT_EQ(p.GetLayerUsed(6), 6);
  p.UndoAction(&used);
  EXPECT_EQ(p.GetLayerUsed(6), -1);

  const struct { int type; int32_t (CStylePiece::*get)() const; } exchanges[] = {
      {86, &CStylePiece::GetParentId}, {87, &CStylePiece::GetId}, {88, &CStylePiece::GetLevel}};
  for (const auto& e : exchanges) {
    SCOPED_TRACE(e.type);
    CStylePieceChangeAction a(e.type, 0, 11);
    p.DoAction(&a);
    EXPECT_EQ((p.*e.get)(), 11);
    p.UndoAction(&a);
    EXPECT_EQ((p.*e.get)(), 0);
  }

  CStylePieceChangeAction use(81), unuse(82);
  p.DoAction(&use);
  EXPECT_TRUE(p.IsUsed());
  p.DoAction(&unuse);
  EXPECT_FALSE(p.IsUsed());
  p.UndoAction(&unuse);
  EXPECT_TRUE(p.IsUsed());
}

TEST(StylePieceActionTest, OutOfRangeLayerKindOrSideChangesNothing) {
  CStylePiece p;
  p.ClearLayerCounts();
  // Each row breaks one limit: layer 1 to 50, kind 0 or 1, side 1 or 2. Unchecked, kind 1 with
  // side 3 would give slot 4, past the layer's four, so all 50 layers are looked at.
  const struct { int type; int32_t layer, kind, side; } rows[] = {
      {83, 0, 0, 1}, {83, 51, 0, 1}, {83, 1, 2, 1}, {83, 1, -1, 1}, {83, 1, 0, 0}, {83, 1, 0, 3},
      {90, 51, 0, 1}, {90, 1, 2, 2}, {90, 1, 1, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.type << " " << r.layer << " " << r.kind << " " << r.side);
    CStylePieceChangeAction a(r.type, r.layer, r.kind, r.side, 5);
    p.DoAction(&a);
    for (int layer = 1; layer <= 50; ++layer) {
      ASSERT_EQ(Placed(p, layer), (std::vector<int32_t>{0, 0, 0, 0}));
      ASSERT_EQ(Quotas(p, layer), (std::vector<int32_t>{-1, -1, -1, -1}));
    }
  }
  CStylePieceChangeAction used(85, 0, 3, 51);
  p.DoAction(&used);
  // Nothing was exchanged for layer 51, so the action still holds its own 3.
  EXPECT_EQ(used.m_values[1], 3);
}

TEST(StylePieceActionTest, LayerHistoryUndoesAStylePieceAction) {
  CMarkerLayer layer;
  CStylePiece p;
  auto* a = new CStylePieceChangeAction(88, 0, 4);
  ASSERT_EQ(layer.RecordStylePieceAction(&p, std::unique_ptr<CStylePieceChangeAction>(a)), 0);
  // Recording already carries the action out; CommitStep then closes the step that Undo and Redo
  // work on.
  EXPECT_EQ(p.GetLevel(), 4);
  layer.CommitStep();
  layer.Undo();
  EXPECT_EQ(p.GetLevel(), 0);
  layer.Redo();
  EXPECT_EQ(p.GetLevel(), 4);
}

// ---- the list

struct StylePieces {
  // owned keeps the pieces alive, and list refers to them by plain pointer. Declared first, owned
  // is destroyed last, so the pieces outlive the list.
  std::vector<std::unique_ptr<CStylePiece>> owned;
  CStylePieceList list;
  CStylePiece* Make(int32_t piece, int32_t size, int32_t id = 0, int32_t parent = 0, int32_t level = 0) {
    // Growing the vector moves the unique_ptrs, not the pieces, so pointers from earlier calls
    // stay valid.
    owned.push_back(std::make_unique<CStylePiece>());
    CStylePiece* p = owned.back().get();
    p->GetKey().Set(1, piece, size, 1);
    p->SetId(id);
    p->SetParentId(parent);
    p->SetLevel(level);
    list.Add(p);
    return p;
  }
};

TEST(StylePieceListTest, KeyLookupComparesPieceAndSizeOnly) {
  StylePieces f;
  CStylePiece* a = f.Make(3, 4);
  a->GetKey().SetSide(2);
  CPieceKey key;
  // The first key number is 2 against 1 and the side 1 against 2, yet the piece is found.
  key.Set(2, 3, 4, 1);
  EXPECT_EQ(f.list.FindByKey(key), a);
  EXPECT_EQ(f.list.FindBySizeAndPiece(4, 3), a);
  EXPECT_EQ(f.list.FindBySizeAndPiece(3, 4), nullptr);
  EXPECT_EQ(f.list.Add(a), 0);
  EXPECT_EQ(f.list.Add(nullptr), 0);
}

TEST(StylePieceListTest, DistinctPiecesKeepTheFirstOfTheSmallestSize) {
  StylePieces f;
  f.Make(1, 3);
  CStylePiece* b = f.Make(2, 1);
  CStylePiece* c = f.Make(1, 2);
  f.Make(1, 2);
  f.Make(3, 1, 5, 2, 1);  // a cut part: passed over
  CStylePieceList out;
  // Piece 1 comes in sizes 3, 2 and 2: c wins as the first of size 2, and the equal one added
  // later does not replace it.
  ASSERT_EQ(f.list.SelectDistinctPieces(out), 2);
  EXPECT_EQ(out.GetAt(0), c);
  EXPECT_EQ(out.GetAt(1), b);
}

TEST(StylePieceListTest, SelectByCriterionAndKindFilter) {
  StylePieces f;
  CStylePiece* a = f.Make(1, 1, 1);
  CStylePiece* b = f.Make(1, 2, 3, 1, 1);
  // Without the used flag criterion 5 would answer 2, and such a piece is selected neither as a
  // match (last argument 1) nor as a non-match (0).
  a->SetUsed(true);
  b->SetUsed(true);
  a->SetLayerUsed(2, 2);
  CStylePieceList out;
  EXPECT_EQ(f.list.Select(5, 60, out, 0, 1), 0);
  EXPECT_EQ(f.list.Select(6, 0, out, 0, 0), 0);
  EXPECT_EQ(f.list.Select(5, 2, out, 0, 1), 1);
  EXPECT_EQ(out.GetAt(0), a);
  EXPECT_EQ(f.list.Select(5, 2, out, 0, 0), 1);
  EXPECT_EQ(out.GetAt(0), b);
  // With criterion 0 only the kind filter decides: kind 2 takes b, the cut part at level 1.
  EXPECT_EQ(f.list.Select(0, 0, out, 1, 1), 1);
  EXPECT_EQ(f.list.Select(0, 0, out, 2, 1), 1);
  EXPECT_EQ(out.GetAt(0), b);
}

TEST(StylePieceListTest, CutFamilyWalks) {
  StylePieces f;
  CStylePiece* x = f.Make(1, 1, 3, 0, 0);
  CStylePiece* p5 = f.Make(1, 1, 5, 3, 1);
  CStylePiece* p6 = f.Make(1, 1, 6, 3, 1);
  CStylePiece* p7 = f.Make(1, 1, 7, 6, 2);
  f.Make(1, 1, 8, 6, 2);
  CStylePieceList out;
  ASSERT_EQ(f.list.SelectAncestors(p7, out), 2);
  EXPECT_EQ(out.GetAt(0), p6);
  EXPECT_EQ(out.GetAt(1), x);
  // p6 is the one piece below x that has parts of its own; 5, 7 and 8 have none and are left out.
  ASSERT_EQ(f.list.SelectDescendants(x, out), 1);
  EXPECT_EQ(out.GetAt(0), p6);
  ASSERT_EQ(f.list.SelectChildren(x, out), 2);
  EXPECT_EQ(out.GetAt(0), p5);
  EXPECT_EQ(out.GetAt(1), p6);
  EXPECT_EQ(f.list.FindParent(p7), p6);
  EXPECT_EQ(f.list.FindParent(x), nullptr);

  StylePieces g;
  // 9 and 10 share parent 2 and level 1, which is enough for partners although no piece with id 2
  // is in the list.
  CStylePiece* nine = g.Make(1, 1, 9, 2, 1);
  CStylePiece* ten = g.Make(1, 1, 10, 2, 1);
  EXPECT_EQ(g.list.FindPartner(nine), ten);
  EXPECT_EQ(g.list.FindPartner(ten), nine);
  nine->SetLevel(0);
  EXPECT_EQ(g.list.FindPartner(nine), nullptr);
}

TEST(StylePieceListTest, AncestorWalkEndsOnAParentCycle) {
  StylePieces f;
  // Each piece names the other as its parent, so following parents alone would never end. The main
  // point is that the call returns; 3 is just an upper limit.
  CStylePiece* a = f.Make(1, 1, 1, 2, 1);
  f.Make(1, 1, 2, 1, 1);
  CStylePieceList out;
  EXPECT_LE(f.list.SelectAncestors(a, out), 3);
}

TEST(StylePieceListTest, SortByArea) {
  StylePieces f;
  for (float side : {2.0f, 5.0f, 1.0f}) {
    CStylePiece* p = f.Make(1, 1);
    p->SetArea(side);
  }
  // 1 sorts the largest area first, 0 the smallest.
  f.list.SortByArea(1);
  EXPECT_EQ(f.list.GetAt(0)->GetArea(), 5.0f);
  EXPECT_EQ(f.list.GetAt(2)->GetArea(), 1.0f);
  f.list.SortByArea(0);
  EXPECT_EQ(f.list.GetAt(0)->GetArea(), 1.0f);
}

}  // namespace
