// The marker layer's undo history and its layer actions.
#include <gtest/gtest.h>

#include <memory>

#include <vector>

#include "marker/LayerAction.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

namespace {

// A step of one set-count exchange: the layer's set count becomes `value`.
void CommitSetCount(CMarkerLayer& layer, float value) {
  CMarkerStep step(layer);
  auto action = std::make_unique<CSetCountAction>();
  action->m_setCount = value;
  ASSERT_EQ(layer.RecordLayerAction(&layer, std::move(action)), 0);
  step.Commit();
}

// A piece with a grain line centred at (x, y), on bed 1, with the serial number.
CPlacedPiece* PieceAt(float x, float y, int32_t serial) {
  auto* piece = new CPlacedPiece;
  const FPoint outline[] = {{x - 10, y - 5}, {x + 10, y - 5}, {x + 10, y + 5}, {x - 10, y + 5}, {x - 10, y - 5}};
  piece->SetOutline(5, outline);
  const float box[4] = {x - 10, y - 5, x + 10, y + 5};
  piece->BuildGrainLine(x, y, box);
  piece->SetSerialNumber(serial);
  piece->SetPlaced(true);
  piece->SetBedNumber(1);
  return piece;
}

TEST(MarkerHistoryTest, HundredStepsAreKeptAndTheOldestDropped) {
  CMarkerLayer layer;
  for (int step = 1; step <= 101; ++step) CommitSetCount(layer, float(step));
  EXPECT_EQ(layer.GetStepCount(), 100);
  EXPECT_EQ(layer.GetCurrentStep(), 100);
  EXPECT_EQ(layer.GetHistory().GetSize(), 100);
  int undone = 0;
  while (layer.Undo() == 0) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(layer.GetSetCount(), 1.0f);  // step 1 can no longer be undone
  EXPECT_FALSE(layer.CanUndo());
  while (layer.Redo() == 0) {
  }
  EXPECT_EQ(layer.GetSetCount(), 101.0f);
}

TEST(MarkerHistoryTest, StepActionsUndoBackwardsAndRedoForwards) {
  CMarkerLayer layer;
  // Five exchanges in one step: only the reverse order gives 0 back.
  for (int i = 1; i <= 5; ++i) {
    auto* action = new CSetCountAction;
    action->m_setCount = float(i);
    layer.RecordLayerAction(&layer, std::unique_ptr<CSetCountAction>(action));
  }
  layer.CommitStep();
  EXPECT_EQ(layer.GetSetCount(), 5.0f);
  EXPECT_EQ(layer.Undo(), 0);
  EXPECT_EQ(layer.GetSetCount(), 0.0f);
  EXPECT_EQ(layer.Undo(), 1);
  EXPECT_EQ(layer.Redo(), 0);
  EXPECT_EQ(layer.GetSetCount(), 5.0f);
  EXPECT_EQ(layer.Redo(), 1);
}

TEST(MarkerHistoryTest, CommittingAfterUndoDropsTheRedoTail) {
  CMarkerLayer layer;
  for (int step = 1; step <= 4; ++step) CommitSetCount(layer, float(step));
  layer.Undo();
  layer.Undo();
  EXPECT_TRUE(layer.CanRedo());
  CommitSetCount(layer, 9);
  EXPECT_FALSE(layer.CanRedo());
  EXPECT_EQ(layer.GetStepCount(), 3);
  EXPECT_EQ(layer.GetHistory().GetSize(), 3);
  layer.Undo();
  EXPECT_EQ(layer.GetSetCount(), 2.0f);
}

TEST(MarkerHistoryTest, EmptyFirstStepCannotBeUndone) {
  CMarkerLayer layer;
  layer.CommitStep();
  EXPECT_EQ(layer.GetStepCount(), 1);
  EXPECT_FALSE(layer.CanUndo());
  EXPECT_EQ(layer.Undo(), 1);
}

// Layer actions of codes the layer's table holds no class for.
struct StrayLayerAction : CLayerAction {
  explicit StrayLayerAction(int32_t type) : CLayerAction(type) {}
};
struct StrayStyleAction : CStyleAction {
  explicit StrayStyleAction(int32_t type) : CStyleAction(type) {}
};
struct StrayStylePieceAction : CStylePieceAction {
  explicit StrayStylePieceAction(int32_t type) : CStylePieceAction(type) {}
};

TEST(MarkerHistoryTest, RecordingRefusesOtherTargetsAndTypes) {
  CMarkerLayer layer, other;
  auto action = std::make_unique<CSetCountAction>();
  action->m_setCount = 7;
  EXPECT_EQ(layer.RecordLayerAction(&other, std::move(action)), 1);
  EXPECT_EQ(layer.RecordLayerAction(&layer, std::make_unique<StrayLayerAction>(55)), 1);
  EXPECT_EQ(layer.RecordLayerAction(&layer, nullptr), 1);
  EXPECT_EQ(layer.GetSetCount(), 0);
  EXPECT_EQ(layer.RecordPieceAction(nullptr, std::make_unique<CPieceBedAction>(2)), 1);
  CMarkerStyle style;
  EXPECT_EQ(layer.RecordStyleAction(&style, std::make_unique<StrayStyleAction>(60)), 1);
  EXPECT_EQ(layer.RecordStyleAction(nullptr, std::make_unique<StrayStyleAction>(62)), 1);
  CStylePiece stylePiece;
  EXPECT_EQ(layer.RecordStylePieceAction(&stylePiece, std::make_unique<StrayStylePieceAction>(91)), 1);
  EXPECT_EQ(layer.GetPending().GetSize(), 0);

  // Accepted: the reserved type 41 does nothing; a style action reaches its style.
  EXPECT_EQ(layer.RecordLayerAction(&layer, std::make_unique<StrayLayerAction>(41)), 0);
  EXPECT_EQ(layer.RecordStyleAction(&style, std::make_unique<StrayStyleAction>(62)), 0);
  EXPECT_EQ(layer.RecordStylePieceAction(&stylePiece, std::make_unique<StrayStylePieceAction>(81)), 0);
  EXPECT_EQ(layer.GetPending().GetSize(), 3);
  EXPECT_EQ(layer.CommitStep(), 0);
  EXPECT_EQ(layer.Undo(), 0);
}

TEST(MarkerHistoryTest, DragsOfOnePieceMergeIntoOneTransform) {
  CMarkerLayer layer;
  CPlacedPiece* a = PieceAt(50, 20, 1);
  CPlacedPiece* b = PieceAt(150, 20, 2);
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(a));
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(b));
  for (int i = 0; i < 10; ++i) layer.RecordPieceAction(a, std::make_unique<CPieceTransformAction>(1.0f, 0.5f));
  layer.RecordPieceAction(b, std::make_unique<CPieceBedAction>(2));
  layer.CommitStep();
  ASSERT_EQ(layer.GetHistory().GetSize(), 2);
  auto* merged = dynamic_cast<CPieceTransformAction*>(layer.GetHistory().GetActionAt(0));
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetTarget(), a);
  EXPECT_EQ(merged->GetTransform(), CPieceTransform(10.0f, 5.0f));
  EXPECT_EQ(layer.GetHistory().GetActionAt(1)->GetType(), 4);
  EXPECT_EQ(a->GetTransform(), CPieceTransform(10.0f, 5.0f));

  // A, B, A in one run: A's two moves composed, then B.
  layer.RecordPieceAction(a, std::make_unique<CPieceTransformAction>(90.0f));
  layer.RecordPieceAction(b, std::make_unique<CPieceTransformAction>(3.0f, 0.0f));
  layer.RecordPieceAction(a, std::make_unique<CPieceTransformAction>(int32_t{1}));
  layer.CommitStep();
  ASSERT_EQ(layer.GetHistory().GetSize(), 4);
  auto* first = dynamic_cast<CPieceTransformAction*>(layer.GetHistory().GetActionAt(2));
  auto* second = dynamic_cast<CPieceTransformAction*>(layer.GetHistory().GetActionAt(3));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTarget(), a);
  EXPECT_EQ(first->GetTransform().GetAngle(), 90.0f);
  EXPECT_EQ(first->GetTransform().GetFlip(), 1);
  EXPECT_EQ(second->GetTarget(), b);

  // Undoing the merged step puts A back where the separate moves left it.
  FPoint before[5], after[5];
  layer.Undo();
  a->GetOutline(before);
  layer.Undo();
  layer.Redo();
  a->GetOutline(after);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(before[i].x, after[i].x, 1e-3);
    EXPECT_NEAR(before[i].y, after[i].y, 1e-3);
  }
  EXPECT_EQ(b->GetBedNumber(), 2);
}

TEST(MarkerHistoryTest, CancelPendingRevertsTheOpenStep) {
  CMarkerLayer layer;
  CPlacedPiece* a = PieceAt(50, 20, 1);
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(a));
  layer.RecordPieceAction(a, std::make_unique<CPieceBedAction>(4));
  layer.RecordPieceAction(a, std::make_unique<CPieceTransformAction>(5.0f, 5.0f));
  EXPECT_EQ(a->GetBedNumber(), 4);
  EXPECT_EQ(layer.CancelPending(), 0);
  EXPECT_EQ(a->GetBedNumber(), 1);
  EXPECT_TRUE(a->GetTransform().IsIdentity());
  EXPECT_EQ(layer.GetPending().GetSize(), 0);
  // Undo also cancels what is open first.
  layer.RecordPieceAction(a, std::make_unique<CPieceBedAction>(3));
  EXPECT_EQ(layer.Undo(), 1);
  EXPECT_EQ(a->GetBedNumber(), 1);
}

TEST(MarkerHistoryTest, AddPieceUndoRestoresTheOwnersSerialNumber) {
  CMarkerFile owner;
  owner.SetLastSerialNumber(5);
  CMarkerLayer layer;
  layer.SetOwner(&owner);
  auto* add = new CAddPieceAction;
  CPlacedPiece* piece = PieceAt(10, 10, 9);
  add->m_piece.reset(piece);
  add->m_serialNumber = 9;
  layer.RecordLayerAction(&layer, std::unique_ptr<CAddPieceAction>(add));
  layer.CommitStep();
  EXPECT_EQ(owner.GetLastSerialNumber(), 9);
  EXPECT_EQ(layer.FindPieceBySerialNumber(9), piece);
  layer.Undo();
  EXPECT_EQ(owner.GetLastSerialNumber(), 5);  // restored, not 9 - 1
  EXPECT_EQ(layer.GetPieceCount(), 0);
  EXPECT_EQ(add->m_piece.get(), piece);  // held, not deleted
  layer.Redo();
  EXPECT_EQ(layer.FindPieceBySerialNumber(9), piece);
  EXPECT_EQ(owner.GetLastSerialNumber(), 9);
  // Undone and then dropped with the redo tail: the piece goes with its action.
  layer.Undo();
  CommitSetCount(layer, 1);
  EXPECT_EQ(layer.GetPieceCount(), 0);
}

TEST(MarkerHistoryTest, RulesOriginUndoRestoresTheEarlierOrigins) {
  CMarkerLayer layer;
  layer.GetRules().SetOrigins(3, 1.5f, 4, 2.5f);
  auto* action = new CRulesOriginAction;
  action->m_mode1 = 1;
  action->m_origin1 = 7;
  action->m_mode2 = 2;
  action->m_origin2 = -1;  // stored as 0
  layer.RecordLayerAction(&layer, std::unique_ptr<CRulesOriginAction>(action));
  layer.CommitStep();
  int16_t mode;
  float origin;
  layer.GetRules().GetOption(&mode, &origin);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(origin, 7);
  layer.GetRules().GetOption2(&mode, &origin);
  EXPECT_EQ(origin, 0);
  layer.Undo();
  layer.GetRules().GetOption(&mode, &origin);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(origin, 1.5f);
  layer.GetRules().GetOption2(&mode, &origin);
  EXPECT_EQ(mode, 4);
  EXPECT_EQ(origin, 2.5f);
  layer.Redo();
  layer.GetRules().GetOption(&mode, &origin);
  EXPECT_EQ(origin, 7);
}

TEST(MarkerHistoryTest, MatchRecordsSharingAKeyEachGetTheirOwnStateBack) {
  CMarkerLayer layer;
  const int16_t enabled[] = {0, 1, 0};
  const int32_t values[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    auto* r = new CMatchRecord;
    r->m_matchNumber = 2;
    r->m_sizeNumber = 1;
    r->m_setNumber = 1;
    r->m_family = 1;
    r->m_enabled = enabled[i];
    r->m_value = values[i];
    layer.GetMatchRecords().Add(std::unique_ptr<CMatchRecord>(r));
  }
  auto* other = new CMatchRecord;  // another family: untouched
  other->m_matchNumber = 2;
  other->m_sizeNumber = 1;
  other->m_setNumber = 1;
  other->m_family = 2;
  other->m_value = 99;
  layer.GetMatchRecords().Add(std::unique_ptr<CMatchRecord>(other));
  auto* action = new CMatchRecordAction;
  action->m_matchNumber = 2;
  action->m_sizeNumber = 1;
  action->m_setNumber = 1;
  action->m_family = 1;
  action->m_enabled = 1;
  action->m_value = 77;
  layer.RecordLayerAction(&layer, std::unique_ptr<CMatchRecordAction>(action));
  layer.CommitStep();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layer.GetMatchRecords().GetAt(i)->m_value, 77);
    EXPECT_EQ(layer.GetMatchRecords().GetAt(i)->m_enabled, 1);
  }
  EXPECT_EQ(other->m_value, 99);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    layer.Undo();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(layer.GetMatchRecords().GetAt(i)->m_value, values[i]);
      EXPECT_EQ(layer.GetMatchRecords().GetAt(i)->m_enabled, enabled[i]);
    }
    layer.Redo();
    EXPECT_EQ(layer.GetMatchRecords().GetAt(2)->m_value, 77);
  }
}

CLengthMark* Mark(float position, const char* text) {
  auto* mark = new CLengthMark;
  mark->m_kind = 1;
  mark->m_position = position;
  mark->m_firstText = text;
  return mark;
}

std::vector<std::string> MarkTexts(CMarkerLayer& layer) {
  std::vector<std::string> out;
  for (int k = 1; k <= layer.GetLengthMarks().GetCount(); ++k)
    out.push_back(layer.GetLengthMarks().GetAt(k)->m_firstText.GetString());
  return out;
}

TEST(MarkerHistoryTest, LengthMarkActions) {
  CMarkerLayer layer;
  for (const char* text : {"a", "b", "c", "d"}) {
    auto* add = new CAddLengthMarkAction;
    add->m_mark.reset(Mark(10, text));
    layer.RecordLayerAction(&layer, std::unique_ptr<CAddLengthMarkAction>(add));
  }
  auto* add = new CAddLengthMarkAction;
  add->m_mark.reset(Mark(50, "e"));
  layer.RecordLayerAction(&layer, std::unique_ptr<CAddLengthMarkAction>(add));
  layer.CommitStep();
  EXPECT_EQ(MarkTexts(layer), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  struct Row {
    int index;
    std::vector<std::string> after;
  };
  const Row rows[] = {{3, {"a", "b", "d", "e"}}, {5, {"a", "b", "c", "d"}}, {0, {"a", "b", "c", "d", "e"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    auto* del = new CDeleteLengthMarkAction;
    del->m_index = row.index;
    layer.RecordLayerAction(&layer, std::unique_ptr<CDeleteLengthMarkAction>(del));
    layer.CommitStep();
    EXPECT_EQ(MarkTexts(layer), row.after);
    layer.Undo();
    EXPECT_EQ(MarkTexts(layer), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  }

  auto* texts = new CLengthMarkTextAction;
  texts->m_index = 2;
  texts->m_firstText = "B1";
  texts->m_secondText = "B2";
  layer.RecordLayerAction(&layer, std::unique_ptr<CLengthMarkTextAction>(texts));
  layer.CommitStep();
  EXPECT_EQ(layer.GetLengthMarks().GetAt(2)->m_secondText, "B2");
  layer.Undo();
  EXPECT_EQ(layer.GetLengthMarks().GetAt(2)->m_firstText, "b");

  // Undoing the whole first step takes every added mark back out.
  while (layer.Undo() == 0) {
  }
  EXPECT_EQ(layer.GetLengthMarks().GetCount(), 0);
}

TEST(MarkerHistoryTest, PieceListFlagAndFabricActions) {
  CMarkerLayer layer;
  layer.SetWidth(150);
  layer.SetLength(400);
  CPlacedPiece* a = PieceAt(50, 20, 1);
  CPlacedPiece* b = PieceAt(90, 20, 2);
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(a));
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(b));

  auto* unplace = new CUnplacePiecesAction;
  unplace->m_pieces.Add(a);
  auto* size = new CFabricSizeAction;
  size->m_width = 120;
  size->m_length = 900;
  auto* group = new CGroupCounterAction;
  group->m_groupCounter = 6;
  auto* exchange = new CExchangePiecesAction;
  CPlacedPiece* copy = PieceAt(500, 100, 2);
  copy->SetBedNumber(7);
  exchange->m_copies.Adopt(std::unique_ptr<CPlacedPiece>(copy));
  exchange->m_serialNumbers.push_back(2);
  auto* replace = new CReplacePiecesAction;
  replace->m_pieces.Adopt(std::unique_ptr<CPlacedPiece>(PieceAt(1, 1, 3)));
  replace->m_shrinkage.Set(1, 2, 3);
  for (CLayerAction* action : std::vector<CLayerAction*>{unplace, size, group, exchange}) {
    ASSERT_EQ(layer.RecordLayerAction(&layer, std::unique_ptr<CLayerAction>(action)), 0);
  }
  layer.CommitStep();
  EXPECT_FALSE(a->IsPlaced());
  EXPECT_EQ(layer.GetWidth(), 120);
  EXPECT_EQ(layer.GetLength(), 900);
  EXPECT_EQ(layer.GetGroupCounter(), 6);
  EXPECT_EQ(b->GetBedNumber(), 7);  // the layer's piece took the copy's contents
  EXPECT_EQ(copy->GetBedNumber(), 1);

  layer.RecordLayerAction(&layer, std::unique_ptr<CReplacePiecesAction>(replace));
  layer.CommitStep();
  ASSERT_EQ(layer.GetPieceCount(), 1);
  EXPECT_EQ(layer.GetPieces().GetAt(0)->GetSerialNumber(), 3);
  int32_t mode;
  float s1, s2;
  EXPECT_EQ(layer.GetShrinkage(&mode, &s1, &s2), 0);
  EXPECT_EQ(s2, 3);

  layer.Undo();
  layer.Undo();
  EXPECT_EQ(layer.GetPieceCount(), 2);
  EXPECT_EQ(layer.GetShrinkage(&mode, &s1, &s2), 1);
  EXPECT_TRUE(a->IsPlaced());
  EXPECT_EQ(layer.GetWidth(), 150);
  EXPECT_EQ(layer.GetLength(), 400);
  EXPECT_EQ(layer.GetGroupCounter(), 0);
  EXPECT_EQ(b->GetBedNumber(), 1);

  auto* place = new CPlacePiecesAction;
  place->m_pieces.Add(b);
  b->SetPlaced(false);
  layer.RecordLayerAction(&layer, std::unique_ptr<CPlacePiecesAction>(place));
  EXPECT_TRUE(b->IsPlaced());
  layer.CancelPending();
  EXPECT_FALSE(b->IsPlaced());
}

TEST(MarkerHistoryTest, ExchangeActionWithoutPiecesIsHarmless) {
  CMarkerLayer layer;
  layer.RecordLayerAction(&layer, std::make_unique<CExchangePiecesAction>());
  layer.CommitStep();
  EXPECT_EQ(layer.Undo(), 0);
  layer.ClearHistory();
  EXPECT_EQ(layer.GetStepCount(), 0);
  EXPECT_FALSE(layer.CanRedo());
}

}  // namespace
