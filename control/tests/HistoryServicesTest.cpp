// Whether the running command is one the history does not keep, and the history
// services of the construction-step replay dialog, through the command driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "control/tests/ControllerFixture.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternHandle.h"

namespace {

class UnrecordedCommandTest : public ControllerFixture {};

TEST_F(UnrecordedCommandTest, OnlyARunningCommandOfHistoryKindOneIsUnrecorded) {
  struct Row {
    const char* name;
    int16_t kind;
    bool unrecorded;
  };
  const Row rows[] = {{"kind 0", 0, false}, {"kind 1", 1, true}, {"kind 2", 2, false}, {"kind -1", -1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureCommand c{300, Chain("PP")};
    c.historyKind = row.kind;
    Load({c});
    EXPECT_FALSE(Controller().IsUnrecordedCommand());  // idle
    ASSERT_EQ(driver->Start(300), 0);
    EXPECT_EQ(Controller().IsUnrecordedCommand(), row.unrecorded);
    driver->Click(1, 1);  // still running, on its second step
    EXPECT_EQ(Controller().IsUnrecordedCommand(), row.unrecorded);
    driver.reset();  // ends the command
  }
}

// A nested command answers for itself, and the one below again once it ends.
TEST_F(UnrecordedCommandTest, TheNestedCommandDecidesWhileItRuns) {
  FixtureCommand outer{310, Chain("PP")};
  outer.historyKind = 1;
  FixtureCommand inner{311, Chain("P")};
  inner.historyMode = 0;  // runs nested
  Load({outer, inner});
  ASSERT_EQ(driver->Start(310), 0);
  EXPECT_TRUE(Controller().IsUnrecordedCommand());
  ASSERT_EQ(driver->Start(311), 0);
  ASSERT_EQ(Script()->GetCommandId(), 311);
  EXPECT_FALSE(Controller().IsUnrecordedCommand());
  Controller().EndCommand();
  ASSERT_EQ(Script()->GetCommandId(), 310);
  EXPECT_TRUE(Controller().IsUnrecordedCommand());
}

// Records the first parameter of every command it carries out: the steps replayed.
class CReplayedGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController&, int16_t first, int16_t, CGeoRef*) override {
    ran.push_back(first);
    return 0;
  }
  std::vector<int16_t> ran;
};

constexpr int kSteps = 5;
constexpr int16_t kFirstCommand = 8101;

// A parametric pattern of one size with five recorded steps, commands 8101 to 8105
// (group 3, first parameter 1 to 5), one element, and the global command table the
// history replays from.
class HistoryServicesTest : public ::testing::Test {
 protected:
  HistoryServicesTest() {
    CommandFileBytes bytes(kSteps);
    for (int k = 0; k < kSteps; ++k) {
      const uint16_t words[9] = {0, 3, static_cast<uint16_t>(k + 1), 0, 1, 0, 0, 0, 0};
      bytes.Record(1, static_cast<uint16_t>(kFirstCommand + k), words, "P");
    }
    g_commandTable.LoadBytes(&bytes.Bytes(), nullptr);
    data.GetPieceTable().AddPiece("S");
    size = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(size, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(size);
    data.SetMasterPiece(size);
    Record();
    CShape line;
    const float xy[4] = {0, 0, 5, 0};
    const int16_t two = 2;
    line.SetGeometry(kGeomLine, xy, &two);
    data.AddElement(size, 1, 1, line);
    driver = std::make_unique<CCommandDriver>(data, table);
    driver->Controller().SetCommandGroup(3, &group);
  }
  ~HistoryServicesTest() override {
    driver.reset();
    g_commandTable.Free();
  }

  // The five steps again, in place of what the list holds.
  void Record() {
    data.GetStepList().Clear();
    for (int k = 0; k < kSteps; ++k) {
      CHistoryStep step;
      step.m_commandId = static_cast<int16_t>(kFirstCommand + k);
      step.m_masterPiece = static_cast<int16_t>(size);
      step.AddRecord(std::make_unique<CStepEndRecord>());
      data.GetStepList().AddCommittedCopy(step);
    }
  }
  CDesignController& Controller() { return driver->Controller(); }
  std::vector<int16_t> Commands() const {
    std::vector<int16_t> ids;
    const CStepList& list = data.GetStepList();
    for (int i = 0; i < list.GetTotalCount(); ++i) ids.push_back(list.GetStep(i)->m_commandId);
    return ids;
  }
  std::vector<int16_t> Ids(std::initializer_list<int> offsets) const {
    std::vector<int16_t> ids;
    for (int o : offsets) ids.push_back(static_cast<int16_t>(kFirstCommand + o));
    return ids;
  }

  CParametricPattern data;
  int32_t size = 0;
  CCommandTable table;  // the driver's, for live commands: empty here
  CReplayedGroup group;
  std::unique_ptr<CCommandDriver> driver;
};

TEST_F(HistoryServicesTest, ReplayStepsRunsCountStepsFromFirst) {
  struct Row {
    const char* name;
    int first, count;
    std::vector<int16_t> ran;
  };
  const Row rows[] = {
      {"two from the second", 2, 2, {2, 3}},
      {"one, the first", 1, 1, {1}},
      {"all", 1, kSteps, {1, 2, 3, 4, 5}},
      {"past the end stops at the last", 4, 9, {4, 5}},
      {"none", 3, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    group.ran.clear();
    Controller().ReplaySteps(row.first, row.count);
    EXPECT_EQ(group.ran, row.ran);
    EXPECT_EQ(Commands().size(), static_cast<size_t>(kSteps));  // a replay keeps the steps
  }
}

TEST_F(HistoryServicesTest, AReplayedStepWhoseElementIsGoneIsTold) {
  // Steps 2 and 4 name element 9, which the pattern does not have: their points keep
  // their last place, and the replay now says which steps they are.
  CIntArray sizes;  // the records are evaluated in the sizes of the list
  sizes.Add(size);
  Controller().SetSizeList(sizes);
  data.GetStepList().Clear();
  for (int k = 0; k < kSteps; ++k) {
    CHistoryStep step;
    step.m_commandId = static_cast<int16_t>(kFirstCommand + k);
    step.m_masterPiece = static_cast<int16_t>(size);
    const FPoint at{1, 0};
    const char* tag = k == 1 || k == 3 ? "END(E9,1,0)" : "END(E1,1,0)";
    auto point = std::make_unique<CPointRecord>();
    point->Capture(&Controller(), g_geometry.MakeTaggedPoint(2, &at, &at, 0, GetPatternHandle(&data), 0, tag), 0);
    step.AddRecord(std::move(point));
    step.AddRecord(std::make_unique<CStepEndRecord>());
    data.GetStepList().AddCommittedCopy(step);
  }
  Controller().ReplaySteps(1, kSteps);
  EXPECT_EQ(driver->MessageBoxes(), (std::vector<std::string>{
                                        "Replayed steps 2, 4 lost the element their input named: their points stay "
                                        "where they last stood."}));
  Controller().ReplaySteps(1, 1);
  EXPECT_EQ(driver->MessageBoxes().size(), 1u);
}

TEST_F(HistoryServicesTest, GetHistoryStepCountsFromOne) {
  EXPECT_EQ(Controller().GetHistoryStep(1)->m_commandId, kFirstCommand);
  EXPECT_EQ(Controller().GetHistoryStep(kSteps)->m_commandId, kFirstCommand + kSteps - 1);
  EXPECT_EQ(Controller().GetHistoryStep(0), nullptr);
  EXPECT_EQ(Controller().GetHistoryStep(kSteps + 1), nullptr);
}

TEST_F(HistoryServicesTest, DeleteHistoryStepsAnswersTheStepsLeft) {
  struct Row {
    const char* name;
    int from, count;
    int left;
    std::vector<int16_t> kept;
  };
  const Row rows[] = {
      {"two in the middle", 2, 2, 3, Ids({0, 3, 4})},
      {"the last", 5, 1, 4, Ids({0, 1, 2, 3})},
      {"none", 2, 0, 5, Ids({0, 1, 2, 3, 4})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Record();
    EXPECT_EQ(Controller().DeleteHistorySteps(row.from, row.count), row.left);
    EXPECT_EQ(Commands(), row.kept);
  }
}

TEST_F(HistoryServicesTest, TruncateHistoryKeepsTheFirstStepsOrEmptiesThePattern) {
  Controller().TruncateHistory(kSteps + 2);  // nothing after it
  EXPECT_EQ(Commands(), Ids({0, 1, 2, 3, 4}));
  Controller().TruncateHistory(3);
  EXPECT_EQ(Commands(), Ids({0, 1, 2}));
  CShape shape;
  EXPECT_NE(data.GetElementShape(PackElementId(1, size, 0), shape), 0);  // the elements stay
  Controller().TruncateHistory(0);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(data.GetElementShape(PackElementId(1, size, 0), shape), 0);  // the elements go
  EXPECT_EQ(data.GetPieceTable().GetPieceIdAt(1), size);                  // the sizes stay
}

}  // namespace
