// The studio's pattern model: the parametric pattern's link records, the links a
// deleted element takes with it, and a replay against a temporary base size that
// leaves the pattern's sizes as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/StudioPatternModel.h"
#include "formula/CommandContext.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "pattern/PieceTable.h"
#include "platform/core/String.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"
#include "testkit/InstanceSamples.h"

namespace {

// A controller whose replay hook notes what the replay finds when it starts.
class ReplayWatcher : public CCommandContext, public CCommandRunner {
 public:
  void BeginCommandRun(CHistoryStep*, int16_t) override {}
  void EndCommandRun() override {}
  int16_t ExecuteCommand(const int16_t[3], CGeoRef*, int32_t) override { return 0; }
  int16_t ExecuteOldCommand(const int16_t[3], CGeoRef*, int32_t) override { return 0; }
  void FinishCommand() override {}
  void RebuildSizeList() override {}
  int32_t GetReplayField() const override {
    CPatternData* data = GetModel()->GetPatternData();
    const CPieceTable& table = data->GetPieceTable();
    seen.current = table.GetCurrentPiece();
    seen.master = data->GetMasterPiece();
    CString name;
    table.GetPieceName(seen.current, name);
    seen.name = static_cast<const char*>(name);
    const int row = table.GetPieceIndex(seen.current);
    seen.row = {data->GetSizeTable().GetCell(row, 1), data->GetSizeTable().GetCell(row, 2)};
    const CIntArray& list = const_cast<ReplayWatcher*>(this)->GetSizeList();
    for (int i = 0; i < list.GetSize(); ++i) seen.sizes.push_back(list.GetAt(i));
    seen.target = m_targetPiece;
    return 0;
  }
  void SetReplayField(int32_t) override {}

  struct Seen {
    int32_t current = 0, master = 0, target = 0;
    std::string name;
    std::vector<float> row;
    std::vector<int32_t> sizes;
  };
  mutable Seen seen;
};

ParamLinkData Link(std::vector<int32_t> first, std::vector<int32_t> second) {
  ParamLinkData d;
  d.countA = static_cast<int16_t>(first.size());
  for (size_t i = 0; i < first.size(); ++i) d.elementsA[i] = first[i];
  d.countB = static_cast<int16_t>(second.size());
  for (size_t i = 0; i < second.size(); ++i) d.elementsB[i] = second[i];
  return d;
}

class StudioModelFixture : public ::testing::Test {
 protected:
  StudioModelFixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    data.GetPieceTable().RebuildShownList();
    data.AddPieceToLayer(a, 1);
    data.AddPieceToLayer(b, 1);
    model.SetPatternData(&data);
    context.SetModel(&model);
  }

  // The first element number of each link record, in list order.
  std::vector<int32_t> FirstElements() const {
    std::vector<int32_t> out;
    for (int i = 0; i < model.GetLinkRecordCount(); ++i) out.push_back(model.GetLinkRecord(i)->Data().elementsA[0]);
    return out;
  }

  CParametricPattern data;
  CStudioPatternModel model;
  CCommandContext context;
  int32_t a = 0, b = 0;
};

TEST_F(StudioModelFixture, LinkRecordsAreAddedAtTheEndAndReadByIndex) {
  EXPECT_EQ(model.AddLinkRecord(Link({1}, {2})), 0);
  EXPECT_EQ(model.AddLinkRecord(Link({3}, {4})), 1);
  EXPECT_EQ(model.GetLinkRecordCount(), 2);
  EXPECT_EQ(FirstElements(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(model.GetLinkRecord(2), nullptr);
  EXPECT_EQ(model.GetLinkRecord(-1), nullptr);

  // A plain container has no link records.
  CPatternData plain;
  CStudioPatternModel other;
  other.SetPatternData(&plain);
  EXPECT_EQ(other.AddLinkRecord(Link({1}, {2})), -1);
  EXPECT_EQ(other.GetLinkRecordCount(), 0);
  EXPECT_EQ(other.GetLinkRecord(0), nullptr);
}

TEST_F(StudioModelFixture, RemovingLinksToAnElementRemovesEveryRecordThatNamesIt) {
  // Two records in a row name 5: a walk that steps on after a removal skips the
  // second. 5 stands in either group and at any place of it.
  model.AddLinkRecord(Link({5}, {9}));
  model.AddLinkRecord(Link({6, 5}, {9}));
  model.AddLinkRecord(Link({7}, {9}));
  model.AddLinkRecord(Link({8}, {1, 2, 5}));
  model.AddLinkRecord(Link({10}, {11}));
  // A number beyond a group's count is not one of its elements.
  ParamLinkData stale = Link({12}, {13});
  stale.elementsA[1] = 5;
  model.AddLinkRecord(stale);
  EXPECT_EQ(model.RemoveLinksTo(5), 0);
  EXPECT_EQ(FirstElements(), (std::vector<int32_t>{7, 10, 12}));
  model.RemoveLinksTo(99);
  EXPECT_EQ(model.GetLinkRecordCount(), 3);
}

TEST_F(StudioModelFixture, DeletingAnElementTakesItsLinksWithIt) {
  CShape line;
  MakeLine(line, 0, 0, 10, 0);
  ASSERT_NE(data.AddElement(a, 1, 3, line), 0);
  ASSERT_NE(data.AddElement(a, 1, 4, line), 0);
  model.AddLinkRecord(Link({3}, {4}));
  model.AddLinkRecord(Link({4}, {8}));
  const int16_t saved = g_drawState.GetCurrentSize();
  g_drawState.SetCurrentSize(static_cast<int16_t>(a));
  EXPECT_NE(model.DeleteElementCascade(nullptr, PackElementId(3, a, 0)), 0);
  g_drawState.SetCurrentSize(saved);
  EXPECT_EQ(FirstElements(), (std::vector<int32_t>{4}));
}

TEST_F(StudioModelFixture, ReplayWithSizeValuesLeavesTheSizesAsTheyWere) {
  // A size table of a row per piece entry and two columns.
  CLabeledTable& sizes = data.GetSizeTable();
  for (const char* column : {"W", "H"}) ASSERT_EQ(sizes.AppendColumn(1, column), 0);
  for (const char* row : {"S", "M"}) ASSERT_EQ(sizes.AppendRow(1, row), 0);
  sizes.SetCell(1, 1, 40), sizes.SetCell(1, 2, 90), sizes.SetCell(2, 1, 42), sizes.SetCell(2, 2, 94);
  data.GetPieceTable().SetCurrentPiece(b);
  data.SetMasterPiece(b);
  const int lastId = data.GetPieceTable().GetLastPieceId();

  CIntArray pieces;
  pieces.Add(b), pieces.Add(a), pieces.Add(b);
  const float values[2] = {44, 98};
  ReplayWatcher watcher;
  watcher.SetModel(&model);
  EXPECT_EQ(model.ReplayWithSizeValues(&watcher, b, pieces, values), 0);

  // While it replays: the temporary size, named "TMP", is the current and master
  // piece, its size row holds the values, and the sizes run from it, through the
  // others, to pieceId.
  const int32_t temporary = lastId + 1;
  EXPECT_EQ(watcher.seen.current, temporary);
  EXPECT_EQ(watcher.seen.master, temporary);
  EXPECT_EQ(watcher.seen.name, "TMP");
  EXPECT_EQ(watcher.seen.row, (std::vector<float>{44, 98}));
  EXPECT_EQ(watcher.seen.sizes, (std::vector<int32_t>{temporary, a, b, b}));
  EXPECT_EQ(watcher.seen.target, b);

  CPieceTable& table = data.GetPieceTable();
  EXPECT_EQ(table.GetPieceCount(), 2);
  EXPECT_EQ(table.GetPieceIdAt(1), a);
  EXPECT_EQ(table.GetPieceIdAt(2), b);
  EXPECT_EQ(table.GetCurrentPiece(), b);
  EXPECT_EQ(data.GetMasterPiece(), b);
  EXPECT_TRUE(table.IsPieceShown(b));
  EXPECT_EQ(watcher.m_targetPiece, 0);
  int rows = 0, columns = 0;
  sizes.GetSize(&rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(sizes.GetCell(2, 2), 94);
  EXPECT_EQ(sizes.GetCell(3, 1), 0);  // no third row left behind
}

TEST(StudioPatternModel, ReplayWithoutPatternDataDoesNothing) {
  CStudioPatternModel model;
  CCommandContext context;
  CIntArray pieces;
  EXPECT_EQ(model.ReplayWithSizeValues(&context, 1, pieces, nullptr), 1);
  EXPECT_EQ(context.GetSizeList().GetSize(), 0);
}

}  // namespace
