// The dimension commands and the match move as the command table has them, run
// through the headless driver with the program's tools: marks set and cleared in
// every size of a pattern of three, the match move placing the part at the same ratio
// along each size's target line, and each command once on the sample bodice, one undo
// giving back the pattern's bytes (the ruler changes nothing stored).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr float kTol = 2e-3f;

// The mark dialog's record with check boxes 2 and 4 and division style 3 on.
std::vector<uint8_t> MarkRecord() {
  std::vector<uint8_t> r(MarkRec::kSize, 0);
  RecSetI16(r.data(), MarkRec::kWidth, 1);
  RecSetI16(r.data(), MarkRec::kChord, 1);
  RecSetI16(r.data(), MarkRec::kDivision, 31);
  RecSetI16(r.data(), MarkRec::kExit, 7);
  return r;
}

class DimensionCommands {
 public:
  DimensionCommands(CPatternData& data, const CCommandTable& table) : driver(data, table) {
    groups.Tools().draw = &g_drawTool;
    groups.Tools().modify = &g_modifyTool;
    groups.Tools().edit = &g_editTool;
    groups.Tools().dimension = &g_dimensionTool;
    groups.Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
  }
  void Finish() {
    driver.EndCommands();
  }
  uint32_t Flags(int32_t number, int32_t piece) {
    CShape shape;
    driver.Controller().GetElement(PackElementId(number, piece, 0), shape);
    return shape.GetFlags();
  }
  // The piece's lines by element number, each as (x1, y1, x2, y2).
  std::vector<std::pair<int32_t, std::vector<float>>> Lines(int32_t piece) {
    std::vector<std::pair<int32_t, std::vector<float>>> out;
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() != kGeomLine)
        continue;
      std::vector<float> p(4);
      shape.GetPoints(p.data());
      out.push_back({n, p});
    }
    return out;
  }
  bool HasLine(int32_t piece, float x1, float y1, float x2, float y2) {
    const auto near = [](float a, float b) { return std::fabs(a - b) < kTol; };
    for (const auto& [n, p] : Lines(piece))
      if ((near(p[0], x1) && near(p[1], y1) && near(p[2], x2) && near(p[3], y2)) ||
          (near(p[0], x2) && near(p[1], y2) && near(p[2], x1) && near(p[3], y1)))
        return true;
    return false;
  }
  std::string Text(int32_t piece) {
    std::string out;
    for (const auto& [n, p] : Lines(piece)) {
      char one[96];
      std::snprintf(one, sizeof one, "%d:(%g, %g)-(%g, %g) ", n, p[0], p[1], p[2], p[3]);
      out += one;
    }
    return out;
  }

  CCommandDriver driver;
  CCommandGroups groups;
};

class DimensionCommandsTest : public SizedCommandsTest {
 protected:
  void TearDown() override {
    SizedCommandsTest::TearDown();
    for (int32_t file : {12401, 12416}) std::remove(CParRecord::PathOf(file).c_str());
  }
};

// Boxes 2 and 4 with word 10 = 31 give each size's picked line 4 + 16 + 64 + 0x10000 +
// 0x40000; clearing the picks takes them off again in every size.
TEST_F(DimensionCommandsTest, MarksAreSetAndClearedInEverySize) {
  ThreeSizes();
  for (size_t k = 0; k < pieces.size(); ++k) {
    sized.Place(1, pieces[k], 1, *LineGeom(0, 0, 10.0f + k, 0));
    sized.Place(2, pieces[k], 1, *LineGeom(0, 5, 10, 5));
  }
  DimensionCommands run(sized, table);
  run.driver.AnswerDialog(12401, MarkRecord());
  run.driver.Start(12401);
  run.driver.Click(3, 0);
  run.driver.RightClick(3, 0);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(run.Flags(1, piece), 4u + 16 + 64 + 0x10000 + 0x40000);
    EXPECT_EQ(run.Flags(2, piece), 0u);
  }
  run.driver.Start(12402);
  run.driver.Click(3, 0);
  run.driver.RightClick(3, 0);
  run.Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(run.Flags(1, piece), 0u);
  }
}

// The match move's two elements in every size (a line along x from the origin and one
// up from it) and its target line, element `target`, from (20, 0) up by length(k) in
// the k-th size.
template <class Length>
void PlaceMatchMoveLines(TestPattern& data, const std::vector<int32_t>& sizes, int32_t target, Length length) {
  for (size_t k = 0; k < sizes.size(); ++k) {
    data.Place(1, sizes[k], 1, *LineGeom(0, 0, 4, 0));
    data.Place(2, sizes[k], 1, *LineGeom(0, 0, 0, 2));
    data.Place(target, sizes[k], 1, *LineGeom(20, 0, 20, length(k)));
  }
}

// The match move's clicks up to its target line: the two elements, the source line
// and its start, then the target line.
void PickUpToTheTargetLine(CCommandDriver& driver) {
  driver.Start(10417);
  driver.Click(2, 0);
  driver.Click(0, 1);
  driver.RightClick(0, 1);  // the elements
  driver.Click(2, 0);       // the source line
  driver.RightClick(2, 0);  // its start
  driver.Click(20, 5);      // the target line
}

// Target lines of 10, 20 and 30 in the three sizes, the target point picked 3 along
// the first: every size gets the part at 0.3 of its own line, its source line along it.
TEST_F(DimensionCommandsTest, TheMatchMovePlacesThePartAtTheSameRatioInEverySize) {
  ThreeSizes();
  PlaceMatchMoveLines(sized, pieces, 3, [](size_t k) { return 10.0f * (k + 1); });
  DimensionCommands run(sized, table);
  CDesignController& c = run.driver.Controller();
  PickUpToTheTargetLine(run.driver);
  run.driver.Click(20, 3);      // the target point
  ASSERT_NE(c.GetCurrentScript(), nullptr);
  EXPECT_EQ(c.GetCurrentScript()->m_currentStep, 6) << "waiting for a click that slides";
  EXPECT_NEAR(g_dimensionTool.GetTargetPoint().y, 3, kTol);
  run.driver.RightClick(20, 3);  // no slide
  run.driver.Type("1");
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    const float y = 3.0f * (k + 1);
    EXPECT_TRUE(run.HasLine(pieces[k], 20, y, 20, y + 4)) << run.Text(pieces[k]);
    EXPECT_TRUE(run.HasLine(pieces[k], 20, y, 18, y)) << run.Text(pieces[k]);
  }
}

// Clicks at the slide step move the meeting point to each click's foot on the target
// line, a later click measured again from the first target point; the right click
// then goes on to the action, a flip first or not. Every size gets the part at the
// slid ratio, the source line's own point as far along it as the slide.
TEST_F(DimensionCommandsTest, TheMatchMovePlacesThePartWhereTheClicksSlidIt) {
  struct Row {
    const char* name;
    std::vector<float> slideYs;  // clicks beside the first size's target line
    bool flip;
    float ratio;   // of each size's target line, from its start
    float slide;   // along the source line, from its start
    float side;    // where the second element's far end lies across the target line
  };
  const Row rows[] = {
      {"one slide", {5}, false, 0.5f, 2, -2},
      {"two slides", {5, 6}, false, 0.6f, 3, -2},
      {"a slide back", {8, 4}, false, 0.4f, 1, -2},
      {"a slide, then a flip", {5}, true, 0.5f, 2, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern data;
    const std::vector<int32_t> sizes = ThreeSizesOf(data);
    PlaceMatchMoveLines(data, sizes, 3, [](size_t k) { return 10.0f * (k + 1); });
    DimensionCommands run(data, table);
    CDesignController& c = run.driver.Controller();
    PickUpToTheTargetLine(run.driver);
    run.driver.Click(20, 3);      // the target point
    for (float y : row.slideYs) {
      run.driver.Click(21, y);
      ASSERT_NE(c.GetCurrentScript(), nullptr);
      EXPECT_EQ(c.GetCurrentScript()->m_currentStep, 6) << "a slide waits for the next click";
      EXPECT_NEAR(g_dimensionTool.GetTargetPoint().y, y, kTol);
    }
    run.driver.RightClick(21, 5);
    if (row.flip) {
      run.driver.Type("3");
      ASSERT_NE(c.GetCurrentScript(), nullptr);
      EXPECT_EQ(c.GetCurrentScript()->m_currentStep, 6) << "a flip goes back to the clicks";
      run.driver.RightClick(21, 5);
    }
    ASSERT_NE(c.GetCurrentScript(), nullptr);
    EXPECT_EQ(c.GetCurrentScript()->m_currentStep, 8) << "the right click goes on to the action";
    run.driver.Type("1");
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    for (size_t k = 0; k < sizes.size(); ++k) {
      SCOPED_TRACE(k);
      const float y = row.ratio * 10.0f * (k + 1), from = y - row.slide;
      EXPECT_TRUE(run.HasLine(sizes[k], 20, from, 20, from + 4)) << run.Text(sizes[k]);
      EXPECT_TRUE(run.HasLine(sizes[k], 20, from, 20 + row.side, from)) << run.Text(sizes[k]);
    }
  }
}

// The texts of the point record the running command's history step keeps for input
// 11 (argument 10); none when it keeps no such record.
std::vector<std::string> RecordedPosition() {
  std::vector<std::string> texts;
  const CHistoryStep* step = g_stepStack.GetCurrentStep();
  for (int16_t k = 0; step != nullptr && k < step->GetRecordCount(); ++k) {
    const auto* point = dynamic_cast<const CPointRecord*>(step->GetRecord(k));
    if (point == nullptr || point->GetArgumentIndex() != 10) continue;
    texts.clear();
    for (int t = 0; t < point->GetCount(); ++t) texts.push_back(point->GetText(t).value_or(""));
  }
  return texts;
}

// The position the match move answers is kept in the history as the ratio along the
// target line (element 7) from its end nearer the target point. A flip keeps the
// command running, so the record can be read while it runs.
TEST_F(DimensionCommandsTest, TheMatchMoveKeepsItsPositionInTheHistory) {
  struct Row {
    float targetY;         // the target point clicked on the line from (20, 0) to (20, 10)
    const char* recorded;  // the record at the flip
  };
  const Row rows[] = {{3, "RAT(E7,1,0.3000)"}, {8, "RAT(E7,2,0.2000)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.recorded);
    TestPattern data;
    PlaceMatchMoveLines(data, ThreeSizesOf(data), 7, [](size_t) { return 10.0f; });
    DimensionCommands run(data, table);
    CDesignController& c = run.driver.Controller();
    PickUpToTheTargetLine(run.driver);
    run.driver.Click(20, row.targetY);
    run.driver.RightClick(20, row.targetY);  // no slide
    run.driver.Type("3");
    EXPECT_FALSE(run.driver.RanAway());
    ASSERT_NE(c.GetCurrentScript(), nullptr) << "a flip goes back to the clicks";
    EXPECT_EQ(c.GetCurrentScript()->m_currentStep, 6);
    EXPECT_EQ(RecordedPosition(), std::vector<std::string>{row.recorded});
    run.Finish();
  }
}

TEST_F(DimensionCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    bool changes;          // the ruler draws only
    bool marked = false;   // marks set first, so that clearing has something to do
  };
  // Line B from (0, 6) to (8, 6) and line C from (6, 4) to (6, 12).
  const Row rows[] = {
      {12401, {{'P', 2, 6}, {'R', 2, 6}}, true},
      {12402, {{'P', 2, 6}, {'R', 2, 6}}, true, true},
      {12403, {}, true, true},
      {12404, {{'P', 2, 6}}, false},
      {12416, {{'P', 0, 6}, {'P', 8, 6}, {'P', 4, 8}}, true},
      {10417, {{'P', 6, 10}, {'R', 6, 10}, {'P', 6, 10}, {'R', 6, 10}, {'P', 2, 6}, {'P', 3, 6}, {'R', 3, 6},
               {'T', 0, 0, "1"}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data, "Bodice.pac"));
    DimensionCommands run(data, table);
    for (int32_t draw : {10203, 10204}) {
      run.driver.Start(draw);
      run.driver.Click(draw == 10203 ? 0 : 6, draw == 10203 ? 6 : 4);
      run.driver.Click(8, draw == 10203 ? 14 : 12);
      run.Finish();
    }
    const int32_t master = data.GetMasterPiece();
    ASSERT_TRUE(run.HasLine(master, 0, 6, 8, 6) && run.HasLine(master, 6, 4, 6, 12)) << run.Text(master);
    run.driver.AnswerDialog(12401, MarkRecord());
    run.driver.AnswerDialog(12416, MarkRecord());
    if (row.marked) {
      run.driver.Start(12401);
      run.driver.Click(2, 6);
      run.driver.RightClick(2, 6);
      run.Finish();
    }
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    EXPECT_FALSE(run.driver.RanAway());
    run.Finish();
    if (!row.changes) {
      EXPECT_TRUE(PatternBytes(data) == before) << "the ruler stored something";
      continue;
    }
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

}  // namespace
