#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pattern/Journal.h"
#include "pattern/PatternData.h"
#include "testkit/PatternSamples.h"

namespace {

float PointX(const CPatternData& data, int32_t number) {
  float x = -1, y = -1;
  data.GetPoints().GetPointCoords(1, number, &x, &y);
  return x;
}

// Moves point 1 of piece 1 to x, journalling the move.
void MovePoint(CPatternData& data, float x) { data.GetPoints().MovePoint(1, 1, x, 0); }

// A pattern with point 1 of piece 1 at the origin.
void AddPoint(CPatternData& data) {
  data.GetPointTable().AddPoint(1, 1, 1, 0, 0);
  data.GetPointTable().RaiseHighestNumber(1, 1);
}

std::vector<int32_t> Outline(const CPatternData& data, int which) {
  CIntArray ids;
  data.GetLayerPieceIdList(1, 1, which, ids);
  return std::vector<int32_t>(ids.GetData(), ids.GetData() + ids.GetSize());
}

}  // namespace

// Eleven steps moving a point to x = 1 .. 11: the first step is dropped, so ten
// undos take the point back to where step 1 left it, and redos bring it back.
TEST(Journal, UndoAndRedoApplyTheStepsInTurn) {
  CPatternData data;
  AddPoint(data);
  for (int step = 1; step <= 11; ++step) {
    MovePoint(data, static_cast<float>(step));
    data.CommitJournalStep(0);
  }
  for (int step = 10; step >= 1; --step) {
    ASSERT_TRUE(data.CanUndo());
    EXPECT_EQ(data.Undo(), 0);
    EXPECT_EQ(PointX(data, 1), static_cast<float>(step)) << "after undoing step " << step + 1;
  }
  EXPECT_FALSE(data.CanUndo());
  EXPECT_EQ(data.Undo(), 0);
  EXPECT_EQ(PointX(data, 1), 1.0f) << "nothing left to undo";
  for (int step = 2; step <= 11; ++step) {
    ASSERT_TRUE(data.CanRedo());
    data.Redo();
    EXPECT_EQ(PointX(data, 1), static_cast<float>(step));
  }
  EXPECT_FALSE(data.CanRedo());
}

// A step of several records is taken back last first and made again first first.
TEST(Journal, StepsOfSeveralRecordsKeepTheirOrder) {
  CPatternData data;
  AddPoint(data);
  MovePoint(data, 5);
  MovePoint(data, 7);
  auto layer = std::make_unique<CJournalRecordOp16>();
  layer->m_number = 1;
  layer->m_pieceId = 1;
  layer->m_oldLayer = 1;
  layer->m_newLayer = 4;
  data.GetPointTable().SetPointLayer(1, 1, 4);
  data.AddJournalRecord(std::move(layer));
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_EQ(PointX(data, 1), 0.0f);
  EXPECT_EQ(data.GetPoints().GetPointKind(1, 1), 1);
  data.Redo();
  EXPECT_EQ(PointX(data, 1), 7.0f);
  EXPECT_EQ(data.GetPoints().GetPointKind(1, 1), 4);
}

// Rolling back takes the pending records back last first: a point moved twice
// returns to where it started, not to where the first move put it.
TEST(Journal, RollbackTakesBackThePendingRecordsLastFirst) {
  CPatternData data;
  AddPoint(data);
  MovePoint(data, 5);
  data.CommitJournalStep(0);
  MovePoint(data, 6);
  MovePoint(data, 8);
  EXPECT_EQ(data.RollbackPending(0, 1), 0);
  EXPECT_EQ(PointX(data, 1), 8.0f) << "a set flag leaves the pending records";
  EXPECT_EQ(data.GetPendingRecordCount(), 2);
  EXPECT_EQ(data.RollbackPending(0, 0), 0);
  EXPECT_EQ(PointX(data, 1), 5.0f);
  EXPECT_EQ(data.GetPendingRecordCount(), 0);
  EXPECT_EQ(data.GetCurrentStep(), 1) << "the committed step stays";

  MovePoint(data, 9);  // undo rolls the pending records back first
  data.Undo();
  EXPECT_EQ(PointX(data, 1), 0.0f);
}

// With recording off the changes are not journalled: nothing to undo.
TEST(Journal, RecordingOffKeepsNothingToUndo) {
  CPatternData data;
  AddPoint(data);
  data.EnableJournal(false);
  MovePoint(data, 3);
  data.CommitJournalStep(0);
  EXPECT_EQ(data.GetCommittedRecordCount(), 0);
  EXPECT_FALSE(data.CanUndo()) << "an empty step has nothing to take back";
  data.Undo();
  EXPECT_EQ(PointX(data, 1), 3.0f);
}

// A layer piece's outline list is replaced and journalled; undo and redo exchange
// it, and a missing layer piece or list number changes and journals nothing.
TEST(Journal, LayerPieceListIsReplacedAndJournalled) {
  TestPattern data;
  data.Place(1, 1, 1, *LineGeom(0, 0, 1, 1));
  CIntArray first, second;
  first.Add(1);
  second.Add(-1);
  second.Add(2);
  EXPECT_EQ(data.SetLayerPieceList(1, 1, 2, first), 0);
  data.CommitJournalStep(0);
  EXPECT_EQ(data.SetLayerPieceList(1, 1, 2, second), 0);
  EXPECT_EQ(data.SetLayerPieceList(1, 2, 2, first), 1) << "no layer 2";
  EXPECT_EQ(data.SetLayerPieceList(2, 1, 2, first), 1) << "no piece 2 on layer 1";
  EXPECT_EQ(data.SetLayerPieceList(1, 1, 3, first), 1) << "lists 1 and 2 only";
  EXPECT_EQ(data.GetPendingRecordCount(), 1);
  data.CommitJournalStep(0);
  EXPECT_EQ(Outline(data, 2), (std::vector<int32_t>{-1, 2}));
  EXPECT_TRUE(Outline(data, 1).empty());
  data.Undo();
  EXPECT_EQ(Outline(data, 2), (std::vector<int32_t>{1}));
  data.Undo();
  EXPECT_TRUE(Outline(data, 2).empty());
  data.Redo();
  data.Redo();
  EXPECT_EQ(Outline(data, 2), (std::vector<int32_t>{-1, 2}));
}
