// A command recorded through the step stack and replayed by the record manager over a
// real pattern: the point it placed follows the element its snap named, keeps its
// element number and its layer, and a size-table step's values are in the size table
// while the steps after it run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceElement.h"
#include "testkit/CommandFileBytes.h"
#include "testkit/HistoryBytes.h"
#include "testkit/InstanceSamples.h"

namespace {

constexpr int16_t kPointCommand = 10301;
constexpr int32_t kSnapLayer = 3;  // the layer of E5, which the new point joins

// The controller as the tool frame would give it, with one command: a point element
// at argument 0's point in every size of the size list, on the script's result layer.
// The master piece comes first and gives the number; the other sizes take it through
// the renumbering map, whose marks are cleared before each of them. A command run of
// its own (flag 0) is committed as an undo level when it ends; a replayed one is not.
class PointController : public CCommandContext, public CCommandRunner, public CClickHandler {
 public:
  // A replayed click: the handler may draw on a layer of its own.
  int16_t HandleClick(CCommandContext*, CGeoRef*, int16_t) override {
    ++clicks;
    g_drawState.SetCurrentLayer(clickLayer);
    return 0;
  }
  void BeginCommandRun(CHistoryStep*, int16_t flag) override { m_flag = flag; }
  void EndCommandRun() override {
    if (m_flag == 0 && data != nullptr) data->CommitJournalStep(0);
  }
  int16_t ExecuteCommand(const int16_t[3], CGeoRef* inputs, int32_t) override {
    layersSeen.push_back(g_drawState.GetCurrentLayer());
    masterRows.push_back(MasterRow());
    const CIntArray& list = GetSizeList();
    const int32_t layer = GetCurrentScript()->m_stepOne;
    for (int k = 0; k < list.GetSize(); ++k) {
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(inputs[0], static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 1)), x);
      if (!x.HasArrays()) return kCommandCancelled;
      const FPoint p = x.First();
      CShape point;
      const float xy[2] = {p.x, p.y};
      const int16_t one = 1;
      if (point.SetGeometry(kGeomPoint, xy, &one) != 0) return kCommandCancelled;
      if (k > 0) data->ResetRenumberMarks();
      made.push_back(GetModel()->InsertElement(0, 0, PackElementId(layer, list.GetAt(k), 0), point));
    }
    return 0;
  }
  int16_t ExecuteOldCommand(const int16_t[3], CGeoRef*, int32_t) override { return kCommandNotRun; }
  void FinishCommand() override {}
  void RebuildSizeList() override {}
  int32_t GetReplayField() const override { return 0; }
  void SetReplayField(int32_t) override {}

  // The master piece's size row as the command sees it: the cells by column label.
  std::vector<std::pair<std::string, float>> MasterRow() const {
    CLabeledTable table;
    data->GetSizeTable(table);
    int rows = 0, columns = 0;
    table.GetSize(&rows, &columns);
    std::vector<char> names(static_cast<size_t>(columns + 1) * kTableNameSlot, '\0');
    std::vector<float> values(static_cast<size_t>(columns + 1), 0.0f);
    const int n = data->GetPieceSizeRow(data->GetMasterPiece(), names.data(), values.data());
    std::vector<std::pair<std::string, float>> row;
    for (int c = 0; c < n; ++c) row.emplace_back(&names[static_cast<size_t>(c) * kTableNameSlot], values[static_cast<size_t>(c)]);
    return row;
  }

  CParametricPattern* data = nullptr;
  int clicks = 0;
  int32_t clickLayer = 7;
  std::vector<int32_t> layersSeen;  // the current layer at each execution
  std::vector<std::vector<std::pair<std::string, float>>> masterRows;
  std::vector<int32_t> made;  // packed ids of the points, in insertion order

 private:
  int16_t m_flag = 0;
};

class HistoryReplayTest : public ::testing::Test {
 protected:
  HistoryReplayTest() {
    // Words after the id: 1, the command numbers, history mode 1 (recorded), then the
    // argument (1-based) whose first point chooses the result layer.
    const uint16_t words[9] = {1, 301, 0, 0, 1, 1, 0, 0, 0};
    const std::vector<uint8_t> commands = CommandFileBytes(1).Record(8000, kPointCommand, words, "D").Bytes();
    const std::string keys = "1\n0,10301,8000,point\n";
    const std::vector<uint8_t> keyBytes(keys.begin(), keys.end());
    g_commandTable.LoadBytes(&commands, &keyBytes);

    data.GetPieceTable().SetSizeRange(3, 1);
    data.GetPieceTable().AddPiece("Front");
    for (int i = 1; i <= 3; ++i) sizes.push_back(data.GetPieceTable().GetPieceIdAt(i));
    data.GetPieceTable().SetCurrentPiece(sizes[0]);
    data.SetMasterPiece(sizes[0]);
    data.EnableJournal(true);
    model.SetPatternData(&data);
    controller.SetModel(&model);
    controller.SetFormula(&formula);
    controller.data = &data;
    for (int32_t s : sizes) controller.GetSizeList().Add(s);
    stack.SetDefaultStep(&own);
    m_savedSize = g_drawState.GetCurrentSize();
    m_savedLayer = g_drawState.GetCurrentLayer();
    g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[0]));
    Draft();
  }
  ~HistoryReplayTest() override {
    stack.SetDefaultStep(nullptr);
    g_drawState.SetCurrentSize(m_savedSize);
    g_drawState.SetCurrentLayer(m_savedLayer);
    g_commandTable.Free();
  }

  // No elements but E5 along x, 10, 11 and 12 long in the three sizes, and E9
  // elsewhere on layer 1; no history.
  void Draft() {
    data.ClearContents();
    data.GetStepList().Clear();
    for (int k = 0; k < 3; ++k) {
      Line(sizes[k], kSnapLayer, 5, 10.0f + static_cast<float>(k));
      Put(sizes[k], 1, 9, {0, 20, 5, 20});
    }
  }
  void Put(int32_t size, int32_t layer, int32_t number, std::vector<float> p) {
    CShape shape;
    MakeLine(shape, p[0], p[1], p[2], p[3]);
    ASSERT_NE(data.AddElement(size, layer, number, shape), 0);
  }
  void Line(int32_t size, int32_t layer, int32_t number, float length) { Put(size, layer, number, {0, 0, length, 0}); }

  // The point command run as the user gives it: a snap 2 in from the end of E5, then
  // the end of its script.
  int16_t RecordPointCommand() {
    CCommandScript* script = controller.LoadRootCommand(kPointCommand);
    TranslateCommandTexts(script);  // the step codes of the letters
    stack.BeginStep(&controller);
    const FPoint at{8, 0};
    script->m_currentStep = 0;
    script->m_pickedFirst[0] = g_geometry.MakeTaggedPoint(2, &at, &at, 0, GetPatternHandle(&data), 0, "END(E5,2,2)");
    stack.RecordInput(&controller);
    script->m_currentStep = 1;
    stack.RecordInput(&controller);
    CGeoRef inputs[CCommandScript::kPickedRoom];
    return stack.RunCommand(&controller, inputs, 0);
  }

  // The point element `number` in the size, or no point.
  bool PointOf(int32_t number, int32_t size, FPoint* p, int32_t* layer) const {
    CShape shape;
    if (data.GetElementShape(PackElementId(number, size, 0), shape) == 0 || shape.GetType() != kGeomPoint) return false;
    const std::vector<float> xy = PointsOf(shape);
    if (xy.size() < 2) return false;
    *p = {xy[0], xy[1]};
    const CPieceElement* e = model.FindElement(PackElementId(number, size, 0));
    *layer = e != nullptr ? e->m_layerNumber : 0;
    return true;
  }

  CParametricPattern data;
  std::vector<int32_t> sizes;
  CParamPatternModel model;
  PointController controller;
  CFormula formula;
  CStepStack stack;
  CHistoryStep own;

 private:
  int16_t m_savedSize = 1;
  int32_t m_savedLayer = 1;
  CPoolScope m_pool{g_geometry};
};

TEST_F(HistoryReplayTest, RecordedPointFollowsItsElementAndKeepsItsNumber) {
  struct Case {
    const char* name;
    bool rebuild;        // the elements cleared and E5 put back alone, as for a new size
    int32_t laterUntil;  // elements 11 up to this number added after the command
    int32_t highest;     // the pattern's highest element number after the replay
  } cases[] = {
      {"later elements kept", false, 20, 20},
      {"elements rebuilt from the history", true, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draft();
    controller.layersSeen.clear();
    controller.made.clear();
    ASSERT_EQ(RecordPointCommand(), 0);
    // The command's run: the current layer was the one the step-end record chose, and
    // the point is E10 (after E9) in every size, 2 in from the end of that size's E5.
    ASSERT_EQ(data.GetStepList().GetStepCount(), 1);
    const CHistoryStep* step = data.GetStepList().GetStep(0);
    ASSERT_EQ(step->GetRecordCount(), 2);
    EXPECT_EQ(step->m_elementCounter, 9);
    EXPECT_EQ(controller.layersSeen, std::vector<int32_t>{kSnapLayer});
    for (int k = 0; k < 3; ++k) {
      FPoint p{};
      int32_t layer = 0;
      ASSERT_TRUE(PointOf(10, sizes[k], &p, &layer)) << k;
      EXPECT_FLOAT_EQ(p.x, 8.0f + static_cast<float>(k));
      EXPECT_EQ(layer, kSnapLayer);
    }

    // E5 lengthened by 4 in every size.
    if (c.rebuild) {
      data.ClearContents();
      for (int k = 0; k < 3; ++k) Line(sizes[k], kSnapLayer, 5, 14.0f + static_cast<float>(k));
    } else {
      for (int k = 0; k < 3; ++k) {
        CShape longer;
        MakeLine(longer, 0, 0, 14.0f + static_cast<float>(k), 0);
        ASSERT_NE(model.UpdateElement(kUpdateGeometry, PackElementId(5, sizes[k], 0), longer), 0);
      }
      for (int32_t n = 11; n <= c.laterUntil; ++n) Put(sizes[0], 1, n, {0, 30, 1, 30});
    }
    const int32_t before = data.GetMaxElementNumber();

    CRecordManager manager(&stack);
    manager.ReplayAll(&controller);
    ASSERT_EQ(controller.made.size(), 6u);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(GetElementIdNumber(controller.made[i]), 10) << i;
    for (int k = 0; k < 3; ++k) {
      FPoint p{};
      int32_t layer = 0;
      ASSERT_TRUE(PointOf(10, sizes[k], &p, &layer)) << k;
      EXPECT_FLOAT_EQ(p.x, 12.0f + static_cast<float>(k)) << k;
      EXPECT_FLOAT_EQ(p.y, 0.0f);
      EXPECT_EQ(layer, kSnapLayer);
    }
    EXPECT_EQ(data.GetMaxElementNumber(), std::max(before, 10));
    EXPECT_EQ(data.GetMaxElementNumber(), c.highest);
    // The replay added no level and left the step list as it was.
    EXPECT_EQ(data.GetStepList().GetTotalCount(), 1);
    EXPECT_EQ(stack.GetDefaultStep(), &own);
  }
}

// A step whose snap named an element deleted since still places its point, where the
// point function last left it, the same in every size (the replay never fails on a
// lost reference); the record manager names the step so that the user can be told.
TEST_F(HistoryReplayTest, StepThatLostItsElementIsReported) {
  ASSERT_EQ(RecordPointCommand(), 0);
  CRecordManager manager(&stack);
  manager.ReplayAll(&controller);
  EXPECT_TRUE(manager.GetStepsWithLostReferences().empty()) << "E5 is there";

  // E5 deleted in every size; E9 stays.
  data.ClearContents();
  for (int k = 0; k < 3; ++k) Put(sizes[k], 1, 9, {0, 20, 5, 20});
  controller.made.clear();
  manager.ReplayAll(&controller);
  EXPECT_EQ(manager.GetStepsWithLostReferences(), std::vector<int>{1});
  ASSERT_EQ(controller.made.size(), 3u) << "the point is still made";
  FPoint first{};
  int32_t layer = 0;
  ASSERT_TRUE(PointOf(10, sizes[0], &first, &layer));
  for (int k = 1; k < 3; ++k) {
    FPoint p{};
    ASSERT_TRUE(PointOf(10, sizes[k], &p, &layer)) << k;
    EXPECT_EQ(p, first) << "one stale position in every size, size " << k;
  }

  // E5 back: the next replay names no step.
  for (int k = 0; k < 3; ++k) Line(sizes[k], kSnapLayer, 5, 10.0f + static_cast<float>(k));
  manager.ReplayAll(&controller);
  EXPECT_TRUE(manager.GetStepsWithLostReferences().empty());
}

// A size-table step writes its values into the master piece's row, each into the
// column at its own position that carries its label, for the steps after it; the
// table is given back when the replay ends.
TEST_F(HistoryReplayTest, SizeTableStepValuesAreInTheTableForTheStepsAfterIt) {
  CString master, other;
  ASSERT_EQ(data.GetPieceTable().GetPieceName(sizes[0], master), 0);
  ASSERT_EQ(data.GetPieceTable().GetPieceName(sizes[1], other), 0);
  CLabeledTable table;
  ASSERT_EQ(table.Reset(0, 0, 16, 16), 0);
  for (const char* label : {"Waist", "Hip", "Neck"}) table.AppendColumn(static_cast<int>(std::strlen(label)), label);
  table.AppendRow(static_cast<int>(std::strlen(master.GetString())), master.GetString());
  table.AppendRow(static_cast<int>(std::strlen(other.GetString())), other.GetString());
  for (int r = 1; r <= 2; ++r)
    for (int col = 1; col <= 3; ++col) table.SetCell(r, col, static_cast<float>(10 * r + col));
  data.SetSizeTable(table);

  // The values step of a new pattern comes first; its second label is not the second
  // column's, and it has nothing for the third.
  CHistoryStep values;
  values.m_commandId = kSizeTableCommand;
  values.m_version = StepVersion::kRecorded;
  values.AddSizeEntry("Waist", 70);
  values.AddSizeEntry("Chest", 5);
  values.AddRecord(CreateConstructionRecord(kRecordStepEnd));
  data.GetStepList().AddCommittedCopy(values);
  ASSERT_EQ(RecordPointCommand(), 0);
  ASSERT_EQ(data.GetStepList().GetStepCount(), 2);
  const auto unchanged = controller.MasterRow();
  ASSERT_EQ(unchanged.size(), 3u);
  EXPECT_FLOAT_EQ(unchanged[0].second, 11.0f);

  // Through the file: the values travel with the step.
  const std::string bytes = WrittenToMemory([&](CFileStream& f) { return data.Write(f); });
  CParametricPattern back;
  ASSERT_EQ(ReadFromMemory(bytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  ASSERT_FALSE(back.HasDamagedHistory()) << back.GetHistoryReadError().Describe();
  const CHistoryStep* read = back.GetStepList().GetStep(0);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetSizeEntryCount(), 2);
  EXPECT_STREQ(read->GetSizeLabel(0), "Waist");
  EXPECT_FLOAT_EQ(read->GetSizeValue(0), 70.0f);

  controller.masterRows.clear();
  CRecordManager manager(&stack);
  manager.ReplayAll(&controller);
  ASSERT_EQ(controller.masterRows.size(), 1u);  // the values step ran no command
  const std::vector<std::pair<std::string, float>> during = {{"Waist", 70.0f}, {"Hip", 12.0f}, {"Neck", 13.0f}};
  EXPECT_EQ(controller.masterRows[0], during);
  CLabeledTable after;
  data.GetSizeTable(after);
  for (int r = 1; r <= 2; ++r)
    for (int col = 1; col <= 3; ++col) EXPECT_FLOAT_EQ(after.GetCell(r, col), static_cast<float>(10 * r + col));
}

// A step whose command the command table does not hold is not run, and the replay
// goes on with the steps after it.
TEST_F(HistoryReplayTest, StepOfACommandNoLongerKnownIsNotRun) {
  ASSERT_EQ(RecordPointCommand(), 0);
  CHistoryStep unknown;
  unknown.CopyFrom(*data.GetStepList().GetStep(0));
  unknown.m_commandId = kPointCommand + 1;
  data.GetStepList().AddPendingCopy(unknown);
  data.GetStepList().AddPendingCopy(*data.GetStepList().GetStep(0));
  data.CommitJournalStep(0);
  ASSERT_EQ(data.GetStepList().GetStepCount(), 3);
  controller.made.clear();
  EXPECT_EQ(stack.ReplayStep(&controller, data.GetStepList().GetStep(1)), kCommandNotRun);
  EXPECT_TRUE(controller.made.empty());
  CRecordManager manager(&stack);
  manager.ReplayAll(&controller);
  EXPECT_EQ(controller.made.size(), 6u);  // the two steps of the known command
}

// What a record's evaluation changes of the drawing state goes back with the size
// when the re-evaluation ends.
TEST_F(HistoryReplayTest, ReevaluationGivesBackTheLayerAClickChanged) {
  CHistoryStep step;
  auto click = CreateConstructionRecord(kRecordClick);
  click->SetArgumentIndex(0);
  step.AddRecord(std::move(click));
  g_drawState.SetCurrentLayer(2);
  g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[1]));
  CGeoRef args[1];
  EXPECT_EQ(step.ReevaluateOverSizes(&controller, args, 1), 0);
  EXPECT_EQ(controller.clicks, 3);  // once per size
  EXPECT_EQ(g_drawState.GetCurrentLayer(), 2);
  EXPECT_EQ(g_drawState.GetCurrentSize(), sizes[1]);
}

}  // namespace
