// Drafting that the pattern remembers: the studio's drafting, curve, modify, pattern,
// piece and text commands run through the headless driver on a parametric pattern of
// three sizes are kept as construction steps, typed formulas over the size table's
// measures as formulas. A changed measure replays them into every size; the steps
// saved and replayed into an empty pattern give the same drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/ParFile.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/PatternStepsPort.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "control/StepConstructions.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "pattern/JournalStep.h"
#include "pattern/Shape.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/pattern/PatternTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamLinks.h"
#include "tools/piece/SeamRegradePort.h"
#include "tools/text/tests/TextRecords.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr float kWaist[3] = {60, 70, 80};
constexpr float kWider[3] = {64, 76, 80};  // the waist changed in the size table

class CRecordedRun : public CSizedCommandRun {
 public:
  CRecordedRun(CPatternData& data, const CCommandTable& table) : CSizedCommandRun(data, table) {
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  }
  // Every step of the list replayed in the checked sizes, as the step player does.
  void ReplayAll(CParametricPattern& data) {
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
    driver.Controller().ReplaySteps(1, data.GetStepList().GetStepCount());
  }
  // The points element `number` is stored by in a size.
  std::vector<FPoint> Points(int32_t piece, int32_t number) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return {};
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return {};
    const int count = type == kGeomLine ? 2 : second ? *static_cast<const int16_t*>(second.get()) : 1;
    std::vector<FPoint> all;
    for (int k = 0; k < count; ++k) all.push_back({points.get()[2 * k], points.get()[2 * k + 1]});
    return all;
  }
  // The first and last point of element `number` in a size.
  std::vector<float> Ends(int32_t piece, int32_t number) {
    const std::vector<FPoint> p = Points(piece, number);
    if (p.empty()) return {};
    return {p.front().x, p.front().y, p.back().x, p.back().y};
  }
  CRecordBranchSteps branches;
};

class RecordedDraftingTest : public SizedCommandsTest {
 protected:
  // Three sizes S, M and L (S the master), all checked and drafted together, and a
  // size table of one measure, the waist, a row a size.
  static void ThreeMeasuredSizes(CParametricPattern& data, std::vector<int32_t>& ids, const float waist[3]) {
    const char* names[3] = {"S", "M", "L"};
    for (const char* name : names) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      ids.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(ids.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(ids[0]);
    data.SetMasterPiece(ids[0]);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    CLabeledTable& sizes = data.GetSizeTable();
    sizes.AppendColumn(5, "Waist");
    for (int i = 0; i < 3; ++i) {
      sizes.AppendRow(1, names[i]);
      sizes.SetCell(i + 1, 1, waist[i]);
    }
  }
  // New waist measures, through the tables' undoable setter as the size table sets them.
  static void SetWaist(CParametricPattern& data, const float waist[3]) {
    CLabeledTable sizes, special, elementRules, namedRules, grade0, grade1;
    data.GetTables(sizes, special, elementRules, namedRules, grade0, grade1);
    for (int i = 0; i < 3; ++i) sizes.SetCell(i + 1, 1, waist[i]);
    CPieceTable pieces;
    data.GetPieceTable().CopyTo(pieces);
    data.SetTables(pieces, sizes, special, elementRules, namedRules, grade0, grade1);
  }
  // The run of the studio's commands on m_data, three sizes of the first waists.
  CRecordedRun& Measured() {
    ThreeMeasuredSizes(m_data, m_ids, kWaist);
    m_run = std::make_unique<CRecordedRun>(m_data, table);
    return *m_run;
  }
  // The check of the measures drafted (no note said), then again after the wider
  // waist replayed into every size.
  template <class Check>
  static void FollowsTheWiderWaist(CParametricPattern& data, CRecordedRun& run, Check check) {
    for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
    check(kWaist);
    SetWaist(data, kWider);
    run.ReplayAll(data);
    for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
    check(kWider);
  }
  // The draw menu's block: a waist line from (2, 2) a quarter waist long, typed as a
  // formula; a parallel to it a twentieth of the waist below; a perpendicular of 5
  // from the waist line's end, picked in the point mode that takes an end.
  void DraftBlock(CRecordedRun& run) {
    run.driver.Start(10203);
    run.driver.Click(2, 2);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
    run.driver.Start(10210);
    run.driver.Type("[Waist]/20");
    run.driver.Click(6, 2);
    run.driver.Click(6, 8);
    run.Finish();
    run.driver.Start(10212);
    run.driver.Click(6, 2);
    run.driver.Type("5");
    run.driver.Start(13113);  // the point at a distance from an end: none typed, the end
    run.driver.Click(17, 2);
    run.driver.Start(13111);  // the side: a free point again
    run.driver.Click(17, 6);
    run.Finish();
  }
  // A line across two uprights, the second a parallel a tenth of the waist from the
  // first, trimmed between them: what stays runs from x 2 to 2 + waist / 10.
  static void DraftTrim(CRecordedRun& run) {
    run.Draw(10202, {2, 0}, {2, 10});
    run.driver.Start(10210);
    run.driver.Type("[Waist]/10");
    run.driver.Click(2, 1);
    run.driver.Click(9, 1);
    run.Finish();
    run.Draw(10202, {0, 5}, {20, 5});
    run.driver.Start(10854);
    run.driver.Click(2, 1);
    run.driver.Click(8, 1);
    run.driver.RightClick(30, 30);
    run.driver.Click(5, 5);
    run.driver.RightClick(30, 30);
    run.Finish();
  }
  // Where the block's elements lie in a size of this waist: the waist line, the
  // parallel, the perpendicular from the waist line's end.
  static std::vector<std::vector<float>> Expected(float waist) {
    const float end = 2 + waist / 4, below = 2 + waist / 20;
    return {{2, 2, end, 2}, {2, below, end, below}, {end, 2, end, 7}};
  }
  void ExpectBlock(CRecordedRun& run, const std::vector<int32_t>& ids, const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const auto want = Expected(waist[i]);
      for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::vector<float> got = run.Ends(ids[static_cast<size_t>(i)], n);
        ASSERT_EQ(got.size(), 4u);
        std::vector<float> w = want[static_cast<size_t>(n - 1)];
        // The perpendicular runs from the line's end either way: its ends in order.
        if (n == 3) {
          if (got[1] > got[3]) std::swap(got[0], got[2]), std::swap(got[1], got[3]);
          if (got[1] < 2 - 1e-3f) w = {w[0], -3, w[2], 2};
        }
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[static_cast<size_t>(k)], w[static_cast<size_t>(k)], 1e-3f) << k;
      }
    }
  }

  // A figure drafted by recorded commands, and the number of steps it records.
  struct ReplayRow {
    const char* name;
    std::function<void(CRecordedRun&)> draft;
    int steps;
  };
  // What a drawing must hold besides the same points (every size of the pattern).
  using DrawnCheck = std::function<void(CRecordedRun&, CPatternData&, const std::vector<int32_t>&)>;
  // Each row drafted on three sizes of the first waists, its tools wired by `wire`:
  // the steps replayed into an empty pattern give the same bytes; with the waist
  // widened, the replay draws what a live run on the wider waist draws, which is not
  // what was drafted. `drawn` looks at the drafted, the replayed and the live wider
  // drawings.
  void ReplaysAsTheLiveRunDraws(const std::vector<ReplayRow>& rows, const std::function<void(CRecordedRun&)>& wire,
                                const DrawnCheck& drawn = nullptr);
  // The steps of `recorded` (drafted on three sizes of the first waists) replayed
  // into an empty pattern of those sizes give its bytes; `drawn` looks at the replay.
  void ReplayedIntoAnEmptyPatternDrawsTheSame(CParametricPattern& recorded, const std::function<void(CRecordedRun&)>& wire,
                                              const DrawnCheck& drawn = nullptr);

  CParametricPattern m_data;
  std::vector<int32_t> m_ids;
  std::unique_ptr<CRecordedRun> m_run;
};

TEST_F(RecordedDraftingTest, ABlockDraftedFromFormulasFollowsAChangedMeasureInEverySize) {
  CRecordedRun& run = Measured();
  DraftBlock(run);
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 3);
  ExpectBlock(run, m_ids, kWaist);
  // The typed length is kept as its formula, not its number.
  bool formula = false;
  const CHistoryStep* first = m_data.GetStepList().GetStep(0);
  for (int16_t k = 0; k < first->GetRecordCount(); ++k)
    if (const auto* point = dynamic_cast<const CPointRecord*>(first->GetRecord(k)))
      for (int t = 0; t < point->GetCount(); ++t)
        formula = formula || point->GetText(t).value_or("").find("[Waist]/4") != std::string::npos;
  EXPECT_TRUE(formula);

  // The size table edited as the studio's size table does it: the new measures and
  // the replay are one undo step.
  const std::string drafted = PatternBytes(m_data);
  {
    CJournalStep step(m_data);
    SetWaist(m_data, kWider);
    run.ReplayAll(m_data);
    step.Commit();
  }
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  EXPECT_EQ(m_data.GetStepList().GetStepCount(), 3) << "a replay keeps the steps";
  ExpectBlock(run, m_ids, kWider);

  ASSERT_TRUE(m_data.CanUndo());
  m_data.Undo();
  ExpectBlock(run, m_ids, kWaist);
  EXPECT_TRUE(PatternBytes(m_data) == drafted);
}

// Saved and opened again the steps are kept; replayed into an empty pattern of the
// same sizes they draw the same pattern.
TEST_F(RecordedDraftingTest, TheStepsReplayedIntoAnEmptyPatternGiveTheSameBytes) {
  CParametricPattern recorded;
  std::vector<int32_t> ids;
  ThreeMeasuredSizes(recorded, ids, kWaist);
  {
    CRecordedRun run(recorded, table);
    DraftBlock(run);
  }
  // Saved and opened again, the pattern keeps its three steps and their formulas.
  const std::string saved = WrittenToMemory([&](CFileStream& out) { return recorded.Write(out); });
  CParametricPattern reopened;
  ASSERT_EQ(ReadFromMemory(saved, [&](CFileStream& in) { return reopened.Read(in); }), 0);
  ASSERT_EQ(reopened.GetStepList().GetStepCount(), 3);
  const auto texts = [](const CHistoryStep& step) {
    std::string all;
    for (int16_t k = 0; k < step.GetRecordCount(); ++k)
      if (const auto* point = dynamic_cast<const CPointRecord*>(step.GetRecord(k)))
        for (int t = 0; t < point->GetCount(); ++t) all += point->GetText(t).value_or("") + ";";
    return all;
  };
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(texts(*reopened.GetStepList().GetStep(i)), texts(*recorded.GetStepList().GetStep(i))) << i;

  CParametricPattern empty;
  std::vector<int32_t> emptyIds;
  ThreeMeasuredSizes(empty, emptyIds, kWaist);
  // The steps as the file keeps them, with the drawing state they were drafted in.
  const std::string steps = WrittenToMemory([&](CFileStream& out) { return recorded.GetStepList().Write(out); });
  ASSERT_EQ(ReadFromMemory(steps, [&](CFileStream& in) { return empty.GetStepList().Read(in); }), 0);
  ASSERT_EQ(empty.GetStepList().GetStepCount(), 3);
  CRecordedRun run(empty, table);
  run.ReplayAll(empty);
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  ExpectBlock(run, emptyIds, kWaist);
  // The drawing, not the undo steps' bookkeeping: the live drafting kept one undo step
  // a command, the replay none of its own.
  empty.GetChangeHistory().Clear();
  recorded.GetChangeHistory().Clear();
  EXPECT_TRUE(PatternBytes(empty) == PatternBytes(recorded));
}

// The curve commands: a curve through three clicked points fitted to a fifth of the
// waist in every size, then replayed with a wider waist; the ends stay where they were
// clicked and the length follows the measure.
TEST_F(RecordedDraftingTest, ACurveFittedToAMeasureFollowsItsChange) {
  CRecordedRun& run = Measured();
  run.groups.Tools().curve = &g_curveEditTool;
  run.groups.Register(run.driver.Controller());
  run.driver.Start(10208);
  for (const FPoint& p : {FPoint{0, 0}, FPoint{5, 3}, FPoint{10, 0}}) run.driver.Click(p.x, p.y);
  run.driver.RightClick(10, 0);
  run.Finish();
  run.driver.Start(11237);
  run.driver.Click(5, 3);
  run.driver.Type("[Waist]/5");
  run.Finish();
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 2);
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      CShape shape;
      ASSERT_NE(run.driver.Controller().GetElement(PackElementId(1, m_ids[static_cast<size_t>(i)], 0), shape), 0);
      EXPECT_NEAR(g_geometry.GetLength(g_geometry.MakeElementFromShape(shape)), waist[i] / 5, 0.02f);
      const std::vector<float> ends = run.Ends(m_ids[static_cast<size_t>(i)], 1);
      ASSERT_EQ(ends.size(), 4u);
      EXPECT_NEAR(ends[0], 0, 1e-3f);
      EXPECT_NEAR(ends[2], 10, 1e-3f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
}

// The modify commands: a line drawn from (0, 0) to (10, 0) given the horizontal extent
// of a fifth of the waist through the length dialog, picked near its changing end;
// replayed with a wider waist its end moves by the difference in every size.
TEST_F(RecordedDraftingTest, ALengthChangedToAMeasureFollowsItsChange) {
  CRecordedRun& run = Measured();
  run.groups.Tools().modify = &g_modifyTool;
  run.groups.Register(run.driver.Controller());
  run.Draw(10202, {0, 0}, {10, 0});
  // The dialog's record: one value, measure 0, its text; OK in the last word.
  std::vector<uint8_t> record(328, 0);
  const int16_t one = 1, ok = 7;
  const char value[] = "[Waist]/5";
  std::memcpy(record.data(), &one, 2);
  std::memcpy(record.data() + 166, value, sizeof value - 1);
  std::memcpy(record.data() + 326, &ok, 2);
  run.driver.AnswerDialog(10808, record);
  run.driver.Start(10808);
  run.driver.Click(9, 0);
  run.driver.RightClick(9, 0);
  run.Finish();
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 2);
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::vector<float> ends = run.Ends(m_ids[static_cast<size_t>(i)], 1);
      ASSERT_EQ(ends.size(), 4u);
      EXPECT_NEAR(ends[0], 0, 1e-3f);
      EXPECT_NEAR(ends[2], waist[i] / 5, 1e-3f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
}

// The pattern constructions: a dart a thirtieth of the waist wide, its centre line
// drawn first from (8, 0) toward (8, 9) on a line drafted from (0, 0) to (20, 0), its
// legs meeting 5 up. Replayed with a wider waist, the legs' feet move apart by the
// difference in every size.
TEST_F(RecordedDraftingTest, ADartOfAMeasuredWidthFollowsItsChange) {
  CRecordedRun& run = Measured();
  run.groups.Tools().pattern = &g_patternTool;
  run.groups.Register(run.driver.Controller());
  CPatternPerSizeSteps perSize{&PatternStepsPort()};
  run.driver.Controller().SetStepFamily(ActionFamily::kPatternPerSize, &perSize);
  run.Draw(10202, {0, 0}, {20, 0});
  std::vector<uint8_t> record(CPatternTool::kDartRecordSize, 0);
  const int16_t words[9] = {1, 1, 1, 1, 1, 1, 2, 1, 1};  // built in place, no spreading
  for (size_t k = 0; k < 9; ++k) RecSetI16(record.data(), 2 * k, words[k]);
  const char width[] = "[Waist]/30";
  std::memcpy(record.data() + 18, width, sizeof width - 1);
  std::memcpy(record.data() + 146, "5", 1);
  RecSetF32(record.data(), 276, 1.0f);
  RecSetI16(record.data(), 284, 1);  // the centre line drawn first
  RecSetI16(record.data(), 308, 7);
  run.driver.AnswerDialog(11250, record);
  run.driver.Start(11250);
  run.driver.Click(8, 0);
  run.driver.Click(8, 9);
  run.Finish();
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 2);
  // The feet of the legs on y = 0: the ends of lines meeting at the apex (8, 5).
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      std::vector<float> feet;
      for (int32_t n = 1; n <= m_data.GetMaxElementNumber(); ++n) {
        const std::vector<float> e = run.Ends(m_ids[static_cast<size_t>(i)], n);
        if (e.size() != 4) continue;
        const bool fromApex = std::hypot(e[0] - 8, e[1] - 5) < 2e-3f, toApex = std::hypot(e[2] - 8, e[3] - 5) < 2e-3f;
        if (fromApex != toApex) feet.push_back(fromApex ? e[2] : e[0]);
      }
      std::sort(feet.begin(), feet.end());
      ASSERT_EQ(feet.size(), 2u) << "two legs from the apex";
      EXPECT_NEAR(feet[0], 8 - waist[i] / 60, 2e-3f);
      EXPECT_NEAR(feet[1], 8 + waist[i] / 60, 2e-3f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
  run.driver.Controller().SetStepFamily(ActionFamily::kPatternPerSize, nullptr);
}

// The piece commands: an outline a quarter waist wide and 15 high, its right side
// drawn between the ends of the level lines, made a piece through the piece dialog.
// Replayed with a wider waist, every size keeps the piece on its layer and its grain
// line moves with the outline's middle.
TEST_F(RecordedDraftingTest, APieceMadeFromAMeasuredOutlineFollowsItsChange) {
  CRecordedRun& run = Measured();
  run.groups.Tools().piece = &g_pieceTool;
  run.groups.Register(run.driver.Controller());
  for (float y : {0.0f, 15.0f}) {
    run.driver.Start(10203);
    run.driver.Click(0, y);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
  }
  run.Draw(10202, {0, 0}, {0, 15});
  run.driver.Start(10202);
  run.driver.Start(13113);  // the ends of the level lines
  run.driver.Click(14.9f, 0);
  run.driver.Click(14.9f, 15);
  run.Finish();
  std::vector<uint8_t> record(25118, 0);
  std::strncpy(reinterpret_cast<char*>(record.data() + PieceRec::kPieceName), "Front", PieceRec::kMaxName);
  RecSetI16(record.data(), PieceRec::kGrainType, 3);
  RecSetI16(record.data(), PieceRec::kDirection, 2);
  std::memcpy(record.data() + 1196, record.data(), 1194);
  RecSetI16(record.data(), 25116, 7);
  run.driver.AnswerDialog(11233, record);
  run.driver.Start(11233);
  for (const FPoint& p : {FPoint{7, 0}, FPoint{15, 7}, FPoint{7, 15}, FPoint{0, 7}}) run.driver.Click(p.x, p.y);
  run.driver.RightClick(7, 0);
  run.Finish();
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 5);
  const int32_t layer = m_data.GetElementLayer(m_ids[0], 1);
  ASSERT_GT(layer, 1) << "the outline is a piece's";
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const int32_t piece = m_ids[static_cast<size_t>(i)];
      EXPECT_EQ(m_data.GetElementLayer(piece, 1), layer);
      const std::vector<float> right = run.Ends(piece, 4);
      ASSERT_EQ(right.size(), 4u);
      EXPECT_NEAR(right[0], waist[i] / 4, 1e-3f);
      EXPECT_NEAR(right[2], waist[i] / 4, 1e-3f);
      const auto grain = PieceInfoPoints(m_data, piece, layer);
      ASSERT_EQ(grain.size(), 1u);
      EXPECT_NEAR(grain[0][0], waist[i] / 8, 1e-2f);
      EXPECT_NEAR(grain[0][2], waist[i] / 8, 1e-2f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
}

// The text commands: a label put at the end of the waist line, picked in the point
// mode that takes an end. Replayed with a wider waist it stands at the new end.
TEST_F(RecordedDraftingTest, ATextPutAtAnEndFollowsTheChangedMeasure) {
  CRecordedRun& run = Measured();
  run.groups.Tools().text = &g_textTool;
  run.groups.Register(run.driver.Controller());
  run.driver.Start(10203);
  run.driver.Click(2, 2);
  run.driver.Type("[Waist]/4,0");
  run.Finish();
  run.driver.AnswerDialog(11001, TextDialog(0, "Waist", 1));
  run.driver.Start(11001);
  run.driver.Start(13113);
  run.driver.Click(16.9f, 2);
  run.driver.RightClick(16.9f, 2);
  run.Finish();
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 2);
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::vector<float> at = run.Ends(m_ids[static_cast<size_t>(i)], 2);
      ASSERT_EQ(at.size(), 4u);
      EXPECT_NEAR(at[0], 2 + waist[i] / 4, 1e-3f);
      EXPECT_NEAR(at[1], 2, 1e-3f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
}

// The smart lines with their second point or length typed as a formula over the
// waist: a chain of segments and a smooth curve from a typed offset, a horizontal
// and an upright of a typed length. Replayed with a wider waist, the typed point
// moves with the measure in every size. A point clicked after it is a free point of
// the chain: it keeps its offset from the typed point, as in every drafted chain.
TEST_F(RecordedDraftingTest, ASmartLineTypedFromAMeasureFollowsItsChange) {
  struct Row {
    const char* name;
    int32_t command;
    const char* typed;
    bool chain;  // a third point clicked at (30, 10), a right click ending the line
    // The first element's first and last point in a size of this waist (the first
    // segment of the chain of segments).
    std::vector<float> (*ends)(float waist);
  };
  const Row rows[] = {
      {"segments", 10230, "x[Waist]/4y3", true, [](float w) { return std::vector<float>{2, 2, 2 + w / 4, 5}; }},
      {"curve", 10224, "x[Waist]/4y3", true, [](float w) { return std::vector<float>{2, 2, 15 + w / 4, 10}; }},
      {"horizontal", 10231, "[Waist]/4", false, [](float w) { return std::vector<float>{2, 2, 2 + w / 4, 2}; }},
      {"upright", 10232, "[Waist]/10", false, [](float w) { return std::vector<float>{2, 2, 2, 2 + w / 10}; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParametricPattern data;
    std::vector<int32_t> ids;
    ThreeMeasuredSizes(data, ids, kWaist);
    CRecordedRun run(data, table);
    run.driver.Start(row.command);
    run.driver.Click(2, 2);
    run.driver.Type(row.typed);
    if (row.chain) {
      run.driver.Click(30, 10);
      run.driver.RightClick(30, 10);
    }
    run.Finish();
    ASSERT_EQ(data.GetStepList().GetStepCount(), 1);
    // The curve's ends are the clicks; the typed point is one of the points it is
    // drawn through.
    const auto expect = [&](const float waist[3]) {
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int32_t piece = ids[static_cast<size_t>(i)];
        const std::vector<float> got = run.Ends(piece, 1);
        ASSERT_EQ(got.size(), 4u);
        const std::vector<float> want = row.ends(waist[i]);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)], 1e-3f) << k;
        if (row.command != 10224) continue;
        const std::vector<FPoint> through = run.Points(piece, 1);
        const bool passes = std::any_of(through.begin(), through.end(), [&](const FPoint& p) {
          return std::hypot(p.x - (2 + waist[i] / 4), p.y - 5) < 1e-3f;
        });
        EXPECT_TRUE(passes) << "the curve runs through the typed point";
      }
    };
    FollowsTheWiderWaist(data, run, expect);
  }
}

// Every element of every size: its number and the points it is stored by.
using Drawing = std::vector<std::pair<int32_t, std::vector<FPoint>>>;
Drawing DrawingOf(CRecordedRun& run, const CPatternData& data, const std::vector<int32_t>& ids) {
  Drawing all;
  for (const int32_t piece : ids)
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      std::vector<FPoint> points = run.Points(piece, n);
      if (!points.empty()) all.emplace_back(PackElementId(n, piece, 0), std::move(points));
    }
  return all;
}

bool SameDrawing(const Drawing& a, const Drawing& b, std::string* why) {
  if (a.size() != b.size()) return *why = std::to_string(a.size()) + " elements and " + std::to_string(b.size()), false;
  for (size_t i = 0; i < a.size(); ++i) {
    bool same = a[i].first == b[i].first && a[i].second.size() == b[i].second.size();
    for (size_t k = 0; same && k < a[i].second.size(); ++k)
      same = std::hypot(a[i].second[k].x - b[i].second[k].x, a[i].second[k].y - b[i].second[k].y) < 2e-3f;
    if (!same) return *why = "element " + std::to_string(a[i].first & 0xFFFF) + " differs", false;
  }
  return true;
}

void RecordedDraftingTest::ReplayedIntoAnEmptyPatternDrawsTheSame(CParametricPattern& recorded,
                                                                   const std::function<void(CRecordedRun&)>& wire,
                                                                   const DrawnCheck& drawn) {
  SCOPED_TRACE("replayed into an empty pattern");
  CParametricPattern empty;
  std::vector<int32_t> emptyIds;
  ThreeMeasuredSizes(empty, emptyIds, kWaist);
  const std::string steps = WrittenToMemory([&](CFileStream& out) { return recorded.GetStepList().Write(out); });
  ASSERT_EQ(ReadFromMemory(steps, [&](CFileStream& in) { return empty.GetStepList().Read(in); }), 0);
  CRecordedRun replay(empty, table);
  wire(replay);
  replay.ReplayAll(empty);
  for (const std::string& note : replay.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  if (drawn) drawn(replay, empty, emptyIds);
  empty.GetChangeHistory().Clear();
  CParametricPattern copy;
  const std::string bytes = WrittenToMemory([&](CFileStream& out) { return recorded.Write(out); });
  ASSERT_EQ(ReadFromMemory(bytes, [&](CFileStream& in) { return copy.Read(in); }), 0);
  copy.GetChangeHistory().Clear();
  EXPECT_TRUE(PatternBytes(empty) == PatternBytes(copy)) << "the replay draws what was drafted";
}

void RecordedDraftingTest::ReplaysAsTheLiveRunDraws(const std::vector<ReplayRow>& rows,
                                                    const std::function<void(CRecordedRun&)>& wire,
                                                    const DrawnCheck& drawn) {
  for (const ReplayRow& row : rows) {
    SCOPED_TRACE(row.name);
    CParametricPattern recorded;
    std::vector<int32_t> ids;
    ThreeMeasuredSizes(recorded, ids, kWaist);
    CRecordedRun run(recorded, table);
    wire(run);
    row.draft(run);
    EXPECT_FALSE(run.driver.RanAway());
    for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
    ASSERT_EQ(recorded.GetStepList().GetStepCount(), row.steps);
    const Drawing drafted = DrawingOf(run, recorded, ids);
    if (drawn) {
      SCOPED_TRACE("drafted");
      drawn(run, recorded, ids);
    }

    ReplayedIntoAnEmptyPatternDrawsTheSame(recorded, wire, drawn);

    SetWaist(recorded, kWider);
    run.ReplayAll(recorded);
    for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
    const Drawing replayed = DrawingOf(run, recorded, ids);
    if (drawn) {
      SCOPED_TRACE("replayed with the wider waist");
      drawn(run, recorded, ids);
    }

    CParametricPattern wider;
    std::vector<int32_t> widerIds;
    ThreeMeasuredSizes(wider, widerIds, kWider);
    CRecordedRun live(wider, table);
    wire(live);
    row.draft(live);
    std::string why;
    EXPECT_TRUE(SameDrawing(replayed, DrawingOf(live, wider, widerIds), &why)) << why;
    EXPECT_FALSE(SameDrawing(replayed, drafted, &why)) << "the wider waist moved nothing";
    run.driver.Controller().SetStepFamily(ActionFamily::kPatternPerSize, nullptr);
    live.driver.Controller().SetStepFamily(ActionFamily::kPatternPerSize, nullptr);
  }
}

// The commands that take their picks in batches (the spreads, the dart moved by a
// ratio, each batch with its amount typed, one over the waist) and in pairs (the
// trim between boundaries, one boundary a parallel at a measured distance), each
// drafted on a figure of recorded lines. Recorded, the steps replayed into an empty
// pattern give the same bytes; with the waist widened, the replay draws what a live
// run on the wider waist draws, which is not what was drafted.
TEST_F(RecordedDraftingTest, BatchedAndPairedPicksReplayAsTheLiveRunDrawsThem) {
  const auto panel = [](CRecordedRun& run) {
    for (const auto& [a, b] : std::vector<std::pair<FPoint, FPoint>>{{{0, 0}, {20, 0}},
                                                                     {{20, 0}, {20, 20}},
                                                                     {{20, 20}, {0, 20}},
                                                                     {{0, 20}, {0, 0}},
                                                                     {{7, 0}, {7, 20}},
                                                                     {{14, 0}, {14, 20}}})
      run.Draw(10202, a, b);
  };
  // The panel's slash lines and outline picked, then the waist as the base line.
  const auto spread = [panel](CRecordedRun& run, int32_t command, bool edge) {
    panel(run);
    run.driver.Start(command);
    for (const FPoint& p : {FPoint{7, 5}, FPoint{14, 5}, FPoint{3, 0}, FPoint{20, 15}, FPoint{3, 20}, FPoint{0, 15}})
      run.driver.Click(p.x, p.y);
    run.driver.RightClick(30, 24);
    run.driver.Click(1, 20);
    if (edge) run.driver.Click(0, 15);
    run.driver.Click(7, 10);
    run.driver.RightClick(30, 24);
    run.driver.Type("[Waist]/30");
    run.driver.Click(14, 10);
    run.driver.RightClick(30, 24);
    run.driver.Type("1");
    run.driver.RightClick(30, 24);
    run.Finish();
  };
  const std::vector<ReplayRow> rows = {
      {"spread on both sides", [&](CRecordedRun& run) { spread(run, 11204, false); }, 7},
      {"spread on one side", [&](CRecordedRun& run) { spread(run, 11205, true); }, 7},
      {"dart moved by a ratio",
       [](CRecordedRun& run) {
         for (const auto& [a, b] : std::vector<std::pair<FPoint, FPoint>>{{{0, 0}, {20, 0}},
                                                                          {{20, 0}, {20, 20}},
                                                                          {{20, 20}, {11, 20}},
                                                                          {{9, 20}, {0, 20}},
                                                                          {{0, 20}, {0, 0}},
                                                                          {{9, 20}, {10, 10}},
                                                                          {{10, 10}, {11, 20}},
                                                                          {{16, 20}, {16, 12}}})
           run.Draw(10202, a, b);
         run.driver.Start(11211);
         for (const FPoint p : {FPoint{5, 0}, FPoint{20, 10}, FPoint{13, 20}, FPoint{5, 20}, FPoint{0, 10},
                                FPoint{9.5f, 15}, FPoint{10.5f, 15}, FPoint{16, 16}})
           run.driver.Click(p.x, p.y);
         run.driver.RightClick(30, 30);
         run.driver.Click(9.5f, 15);
         run.driver.Click(10.5f, 15);
         run.driver.RightClick(30, 30);
         run.driver.Type("[Waist]/60");
         run.driver.RightClick(30, 30);
         run.driver.Click(16, 16);
         run.driver.Type("1");
         run.driver.RightClick(30, 30);
         run.Finish();
       },
       9},
      {"trim between boundaries", DraftTrim, 4},
  };
  CPatternPerSizeSteps perSize{&PatternStepsPort()};
  const auto wire = [&perSize](CRecordedRun& run) {
    run.groups.Tools().modify = &g_modifyTool;
    run.groups.Tools().pattern = &g_patternTool;
    run.groups.Register(run.driver.Controller());
    run.driver.Controller().SetStepFamily(ActionFamily::kPatternPerSize, &perSize);
  };
  ReplaysAsTheLiveRunDraws(rows, wire);
}

// The seam of every outline edge of a size: its link, its seam line and the corner
// pieces at its ends.
struct EdgeSeam {
  int32_t edge = 0;
  CSeamEdgeLink link;
  std::vector<std::pair<FPoint, FPoint>> pieces;  // the seam line first, then its corners
  int corners = 0;
};
std::vector<EdgeSeam> SeamsOf(CRecordedRun& run, const CPatternData& data, int32_t piece) {
  CToolController& c = run.driver.Controller();
  const auto ends = [&](int32_t number, std::pair<FPoint, FPoint>* out) {
    const std::vector<FPoint> p = number > 0 ? run.Points(piece, number) : std::vector<FPoint>{};
    if (p.empty()) return false;
    CShape shape;
    c.GetElement(PackElementId(number, piece, 0), shape);
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e, &r1, &r2, &out->first, &out->second);
    return true;
  };
  std::vector<EdgeSeam> all;
  for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
    CShape shape;
    HeapBlock<void> record;
    if (c.GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetLink(record.out()) != kLinkAttach || !record)
      continue;
    EdgeSeam seam;
    seam.edge = n;
    seam.link.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
    std::pair<FPoint, FPoint> line;
    if (ends(seam.link.seamLine, &line)) {
      seam.pieces.push_back(line);
      CShape seamShape;
      HeapBlock<void> lineRecord;
      CSeamLineLink kl;
      c.GetElement(PackElementId(seam.link.seamLine, piece, 0), seamShape);
      if (seamShape.GetLink(lineRecord.out()) == kLinkOutline && lineRecord &&
          kl.Read(static_cast<const uint8_t*>(lineRecord.get()), CSeamLineLink::kSize))
        for (int32_t corner : {kl.startCorner[0], kl.startCorner[1], kl.endCorner[0], kl.endCorner[1]})
          if (ends(corner, &line)) seam.pieces.push_back(line), ++seam.corners;
    }
    all.push_back(seam);
  }
  return all;
}

// The widest gap of a cutting line: for every end of its pieces, the distance to the
// nearest end of another piece.
float WidestGap(const std::vector<EdgeSeam>& seams) {
  std::vector<std::pair<FPoint, FPoint>> pieces;
  for (const EdgeSeam& s : seams) pieces.insert(pieces.end(), s.pieces.begin(), s.pieces.end());
  float widest = 0;
  for (size_t i = 0; i < pieces.size(); ++i)
    for (const FPoint& p : {pieces[i].first, pieces[i].second}) {
      float nearest = 1e9f;
      for (size_t j = 0; j < pieces.size(); ++j)
        if (j != i)
          for (const FPoint& q : {pieces[j].first, pieces[j].second})
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
      widest = std::max(widest, nearest);
    }
  return widest;
}

// A rectangle a quarter waist wide and 15 high (its bottom and top typed over the
// waist, its right side drawn between their ends), made a piece with a seam
// allowance of 1 by picks at its sides: the seam of a measured outline, five steps.
void SeamedOutline(CRecordedRun& run) {
  for (float y : {0.0f, 15.0f}) {
    run.driver.Start(10203);
    run.driver.Click(0, y);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
  }
  run.Draw(10202, {0, 0}, {0, 15});
  run.driver.Start(10202);
  run.driver.Start(13113);
  run.driver.Click(14.9f, 0);
  run.driver.Click(14.9f, 15);
  run.Finish();
  CIntArray sizes;
  run.driver.Controller().GetApplySizes(sizes);
  for (int k = 0; k < sizes.GetSize(); ++k) {
    g_pieceTool.ResetSeamState(nullptr);
    ASSERT_TRUE(g_pieceTool.SaveSeamState(k));
  }
  run.driver.Start(11802);
  for (const FPoint& p : {FPoint{7, 0}, FPoint{15.5f, 7}, FPoint{7, 15}, FPoint{0, 7}}) run.driver.Click(p.x, p.y);
  run.driver.RightClick(7, 0);
  run.Finish();
}

// The piece with seam allowance, the widths typed over a measure and the corner
// change, each on the seam of a measured outline. Recorded, they replay as the live
// run draws them: replayed over its own earlier run the piece keeps its attribute
// element and numbers. In every size every edge's seam is built: its seam line
// there, cut back to its neighbours' or to the corner's piece, nothing left marked
// to be built; the typed width is the measure's share in each size.
TEST_F(RecordedDraftingTest, SeamCornersAndTypedWidthsReplayAsTheLiveRunBuildsThem) {
  const float width = g_sysAttr.GetValue(19), one = 1;
  g_sysAttr.SetValue(&one, 19);
  struct Row {
    ReplayRow replay;
    bool typedWidth;  // the bottom edge (element 1) takes a fortieth of the waist
    int corners;      // corner pieces a size's cutting line holds
  };
  const Row rows[] = {
      {{"piece with seam allowance", [](CRecordedRun& run) { SeamedOutline(run); }, 5}, false, 0},
      {{"widths by text",
        [](CRecordedRun& run) {
          SeamedOutline(run);
          run.driver.Start(11813);
          run.driver.Click(2, 0);
          run.driver.RightClick(2, 0);
          run.driver.Type("[Waist]*0.025");
          run.Finish();
        },
        6},
       true, 0},
      {{"square cut corner",
        [](CRecordedRun& run) {
          SeamedOutline(run);
          // The corner dialog's record as the dialog leaves it, its size a float ahead
          // of it: a square cut of 1.5, closed with OK.
          run.driver.AnswerDialog(11803, std::function<void()>([] {
            std::vector<uint8_t> record(CPieceTool::kCornerRecordSize, 0);
            const int16_t type = 3, ok = 7;
            const float cut = 1.5f, size = static_cast<float>(record.size());
            std::memcpy(record.data(), &type, 2);
            std::memcpy(record.data() + 2 + 4 * (type - 1), &cut, 4);
            std::memcpy(record.data() + 84, &ok, 2);
            int32_t head = 0;
            std::memcpy(&head, &size, 4);
            ReadWriteParFile(0, CParRecord::PathOf(CPieceTool::kCornerCommand).c_str(), &head, 1, record.data(),
                             static_cast<int16_t>(record.size()), 1, nullptr, 0);
          }));
          run.driver.Start(11803);
          run.driver.Click(13, 0);  // the bottom edge, near its right end
          run.driver.RightClick(13, 0);
          run.driver.RightClick(13, 0);
          run.Finish();
          // The dialog's settings file gone: a replay runs with the values its step keeps.
          std::remove(CParRecord::PathOf(CPieceTool::kCornerCommand).c_str());
        },
        6},
       false, 1},
  };
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().piece = &g_pieceTool;
    run.groups.Register(run.driver.Controller());
    run.driver.Controller().SetRegradePort(&g_seamRegradePort);
  };
  for (const Row& row : rows) {
    const auto built = [&row](CRecordedRun& run, CPatternData& data, const std::vector<int32_t>& ids) {
      CLabeledTable sizes;
      data.GetSizeTable(sizes);
      for (size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "size " << k);
        const std::vector<EdgeSeam> seams = SeamsOf(run, data, ids[k]);
        ASSERT_EQ(seams.size(), 4u) << "every outline edge has its seam";
        int corners = 0;
        for (const EdgeSeam& seam : seams) {
          SCOPED_TRACE(testing::Message() << "edge " << seam.edge);
          EXPECT_EQ(seam.link.buildState[0] + seam.link.buildState[1], 0) << "left marked to be built";
          EXPECT_FALSE(seam.pieces.empty()) << "no seam line";
          corners += seam.corners;
          const float waist = sizes.GetCell(static_cast<int>(k) + 1, 1);
          const float want = row.typedWidth && seam.edge == 1 ? waist * 0.025f : 1.0f;
          EXPECT_NEAR(seam.link.width[0], want, 1e-4f);
          EXPECT_NEAR(seam.link.width[1], want, 1e-4f);
        }
        EXPECT_EQ(corners, row.corners);
        EXPECT_LT(WidestGap(seams), 2e-3f) << "the cutting line is open";
        EXPECT_EQ(PieceInfoPoints(data, ids[k], data.GetElementLayer(ids[k], 1)).size(), 1u) << "the attribute element";
      }
    };
    ReplaysAsTheLiveRunDraws({row.replay}, wire, built);
  }
  g_sysAttr.SetValue(&width, 19);
}

// The piece copy's outline: a rectangle a quarter waist wide and 15 high (its bottom
// and top typed over the waist, its sides drawn between their ends) with a label at
// (3, 7) inside it, copied with the label and made a piece, its centre dragged to
// (30, 12), flipped first by a Ctrl click there when `flip` says. Six steps: the four
// sides, the label and the copy.
void CopiedOutline(CRecordedRun& run, bool flip) {
  for (float y : {0.0f, 15.0f}) {
    run.driver.Start(10203);
    run.driver.Click(0, y);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
  }
  run.Draw(10202, {0, 0}, {0, 15});
  run.driver.Start(10202);
  run.driver.Start(13113);
  run.driver.Click(14.9f, 0);
  run.driver.Click(14.9f, 15);
  run.driver.Start(13111);  // free points again
  run.Finish();
  run.driver.AnswerDialog(11001, TextDialog(0, "Front", 1));
  run.driver.Start(11001);
  run.driver.Click(3, 7);
  run.driver.RightClick(3, 7);
  run.Finish();
  // The copy's dialog: texts come along, the copy is made a piece with its grain line
  // across (which asks for nothing more); OK.
  std::vector<uint8_t> record(25118, 0);
  std::strncpy(reinterpret_cast<char*>(record.data() + PieceRec::kPieceName), "Copy", PieceRec::kMaxName);
  RecSetI16(record.data(), PieceRec::kGrainType, 3);
  RecSetI16(record.data(), 34, 1);
  RecSetI16(record.data(), 25082, 1);
  RecSetI16(record.data(), 25084, 1);
  RecSetI16(record.data(), 25116, 7);
  run.driver.AnswerDialog(11246, record);
  run.driver.Start(11246);
  for (const FPoint& p : {FPoint{7, 0}, FPoint{15.5f, 7}, FPoint{7, 15}, FPoint{0, 7}}) run.driver.Click(p.x, p.y);
  run.driver.RightClick(7, 0);  // the outline closes
  run.driver.RightClick(7, 0);  // no other outline
  if (flip) run.driver.Click(30, 12, kMouseControl);
  run.driver.Click(30, 12);
  run.Finish();
  // The dialog's settings file gone: a replay runs with the options its step keeps.
  std::remove(CParRecord::PathOf(11246).c_str());
}

// The piece copy replays as the live run places it: the outline, the label inside
// and the drag from the outline's middle to the placing click are the step's, so a
// wider waist copies the wider outline with its label, its middle again at the click
// in the first size and every size moved as far as the first.
TEST_F(RecordedDraftingTest, APieceCopyReplaysAsTheLiveRunPlacesIt) {
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().piece = &g_pieceTool;
    run.groups.Tools().text = &g_textTool;
    run.groups.Register(run.driver.Controller());
  };
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped" : "as it is");
    // In every size the copy moved as far as the first size's middle is from the
    // click, then, flipped, mirrored about the upright through the click.
    const auto placed = [flip](CRecordedRun& run, CPatternData& data, const std::vector<int32_t>& ids) {
      CLabeledTable sizes;
      data.GetSizeTable(sizes);
      const float shift = 30 - sizes.GetCell(1, 1) / 8;
      const auto x = [flip](float moved) { return flip ? 60 - moved : moved; };
      for (size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "size " << k);
        const float waist = sizes.GetCell(static_cast<int>(k) + 1, 1);
        std::vector<int32_t> lines, labels;
        int32_t layer = 0;
        for (int32_t n = 6; n <= data.GetMaxElementNumber(); ++n) {
          CShape shape;
          if (run.driver.Controller().GetElement(PackElementId(n, ids[k], 0), shape) == 0) continue;
          if (shape.GetType() == kGeomLine) lines.push_back(n);
          if (shape.GetType() == kGeomText) labels.push_back(n);
          if (shape.GetType() == kGeomLine && layer == 0) layer = data.GetElementLayer(ids[k], n);
        }
        ASSERT_EQ(lines.size(), 4u) << "the copied outline";
        ASSERT_EQ(labels.size(), 1u) << "the label inside comes along";
        EXPECT_GT(layer, 1) << "the copy is a piece";
        EXPECT_EQ(data.GetElementLayer(ids[k], labels[0]), layer);
        float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
        for (int32_t n : lines)
          for (const FPoint& p : run.Points(ids[k], n)) {
            xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
          }
        EXPECT_NEAR(xmin, std::min(x(shift), x(shift + waist / 4)), 1e-3f);
        EXPECT_NEAR(xmax, std::max(x(shift), x(shift + waist / 4)), 1e-3f);
        EXPECT_NEAR(ymin, 4.5f, 1e-3f);
        EXPECT_NEAR(ymax, 19.5f, 1e-3f);
        const std::vector<FPoint> label = run.Points(ids[k], labels[0]);
        ASSERT_FALSE(label.empty());
        EXPECT_NEAR(label[0].x, x(3 + shift), 1e-3f);
        EXPECT_NEAR(label[0].y, 11.5f, 1e-3f);
      }
    };
    ReplaysAsTheLiveRunDraws({{"piece copy", [flip](CRecordedRun& run) { CopiedOutline(run, flip); }, 6}}, wire, placed);
  }
}

// The region transfer's figure: the piece copy's rectangle (a quarter waist wide, 15
// high), a label at (3, 7) inside it, one at (16.5, 12) inside only where the waist
// is over 66, one at (25, 3) outside and a line at y 10 from x 2 to 30 that leaves it
// through its right side. The region is outlined by its
// four sides, closed by a right click and dropped with its centre at (26, 20); a
// `factor` other than 1 is turned in with Ctrl and the wheel first, as the pattern
// view does it: the factor in the command's settings file, the scale's step told.
// Nine steps: the four sides, the labels, the line and the transfer.
void TransferredRegion(CRecordedRun& run, float factor) {
  for (float y : {0.0f, 15.0f}) {
    run.driver.Start(10203);
    run.driver.Click(0, y);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
  }
  run.Draw(10202, {0, 0}, {0, 15});
  run.driver.Start(10202);
  run.driver.Start(13113);
  run.driver.Click(14.9f, 0);
  run.driver.Click(14.9f, 15);
  run.driver.Start(13111);  // free points again
  run.Finish();
  struct Label {
    const char* name;
    float x, y;
  };
  for (const Label& label : {Label{"Front", 3, 7}, Label{"Side", 16.5f, 12}, Label{"Back", 25, 3}}) {
    run.driver.AnswerDialog(11001, TextDialog(0, label.name, 1));
    run.driver.Start(11001);
    run.driver.Click(label.x, label.y);
    run.driver.RightClick(label.x, label.y);
    run.Finish();
  }
  run.Draw(10202, {2, 10}, {30, 10});
  run.driver.Start(10221);
  for (const FPoint& p : {FPoint{7, 0}, FPoint{15.5f, 7}, FPoint{7, 15}, FPoint{0, 7}}) run.driver.Click(p.x, p.y);
  run.driver.RightClick(-3, 20);  // the region closes
  if (factor != 1) {
    CParRecord wheel(6);
    wheel.Read(10221);
    wheel.SetFloat(0, factor);
    ASSERT_TRUE(wheel.Write(10221, 0x40C00000));
    g_stepStack.UpdateStepRecords(&run.driver.Controller(), CGeoRef{}, 8);
  }
  run.driver.Click(26, 20);
  run.Finish();
  // The settings file gone: a replay scales by what its step keeps.
  std::remove(CParRecord::PathOf(10221).c_str());
}

// The region transfer replays as the live run copies it: the region's sides, what
// lies inside it, the click and the wheel's scale are the step's, so a wider waist
// copies the wider rectangle with the labels inside it in each size and the inside
// part of the line, moved as far as the first size's centre is from the click and
// scaled about the click; the label outside stays where it is.
TEST_F(RecordedDraftingTest, ARegionTransferReplaysAsTheLiveRunCopiesIt) {
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().text = &g_textTool;
    run.groups.Register(run.driver.Controller());
  };
  for (const float factor : {1.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "scaled by " << factor);
    const auto copied = [factor](CRecordedRun& run, CPatternData& data, const std::vector<int32_t>& ids) {
      CLabeledTable sizes;
      data.GetSizeTable(sizes);
      const float centre = sizes.GetCell(1, 1) / 8;  // the first size's, along x
      const auto at = [&](float x, float y) { return FPoint{26 + factor * (x - centre), 20 + factor * (y - 7.5f)}; };
      for (size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "size " << k);
        const float right = sizes.GetCell(static_cast<int>(k) + 1, 1) / 4;
        std::vector<int32_t> lines, labels;
        for (int32_t n = 9; n <= data.GetMaxElementNumber(); ++n) {  // after the figure's eight
          CShape shape;
          if (run.driver.Controller().GetElement(PackElementId(n, ids[k], 0), shape) == 0) continue;
          if (shape.GetType() == kGeomLine) lines.push_back(n);
          if (shape.GetType() == kGeomText) labels.push_back(n);
        }
        ASSERT_EQ(lines.size(), 5u) << "the four sides and the inside part of the line";
        const bool side = right > 16.5f;
        ASSERT_EQ(labels.size(), side ? 2u : 1u) << "only the labels inside come along";
        const FPoint low = at(0, 0), high = at(right, 15), crossing = at(2, 10);
        float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
        bool cut = false;
        for (int32_t n : lines) {
          const std::vector<FPoint> p = run.Points(ids[k], n);
          for (const FPoint& q : p) {
            xmin = std::min(xmin, q.x), xmax = std::max(xmax, q.x);
            ymin = std::min(ymin, q.y), ymax = std::max(ymax, q.y);
          }
          if (std::fabs(p[0].y - crossing.y) < 1e-3f && std::fabs(p[1].y - crossing.y) < 1e-3f)
            cut = std::fabs(std::min(p[0].x, p[1].x) - crossing.x) < 1e-3f &&
                  std::fabs(std::max(p[0].x, p[1].x) - high.x) < 1e-3f;
        }
        EXPECT_NEAR(xmin, low.x, 1e-3f);
        EXPECT_NEAR(xmax, high.x, 1e-3f);
        EXPECT_NEAR(ymin, low.y, 1e-3f);
        EXPECT_NEAR(ymax, high.y, 1e-3f);
        EXPECT_TRUE(cut) << "the line is copied as far as the right side";
        std::vector<FPoint> want = {at(3, 7)};
        if (side) want.push_back(at(16.5f, 12));
        for (size_t j = 0; j < labels.size(); ++j) {
          const std::vector<FPoint> label = run.Points(ids[k], labels[j]);
          ASSERT_FALSE(label.empty());
          EXPECT_NEAR(label[0].x, want[j].x, 1e-3f);
          EXPECT_NEAR(label[0].y, want[j].y, 1e-3f);
        }
      }
      // The largest size, to look at: the figure and its copy.
      Picture(data, ids.back(), {-5, -5, 45, 35},
              "region_transfer_scaled_" + std::to_string(static_cast<int>(factor * 10)) + "_waist_" +
                  std::to_string(static_cast<int>(sizes.GetCell(1, 1))));
    };
    ReplaysAsTheLiveRunDraws({{"region transfer", [factor](CRecordedRun& run) { TransferredRegion(run, factor); }, 9}},
                             wire, copied);
  }
}

// The match move's part: a line from (0, y) to (4, y), its source line, and one from
// (0, y) up to (0, y + 2).
void MatchMovePart(CRecordedRun& run, float y) {
  run.Draw(10202, {0, y}, {4, y});
  run.Draw(10202, {0, y}, {0, y + 2});
}

// The part at height y picked and moved onto the target line through (x, ty): the
// source line's start on the target point, which `target` picks (nothing: the
// target line's start), then the clicks that slide and the actions typed.
// `keys`: the mouse key flags of the two element clicks.
void MatchMoveOnto(CRecordedRun& run, float y, float x, float ty, const std::function<void()>& target,
                   const std::vector<float>& slides, const std::vector<const char*>& actions,
                   const std::pair<int32_t, int32_t>& keys = {0, 0}) {
  run.driver.Start(10417);
  run.driver.Click(2, y, keys.first);
  run.driver.Click(0, y + 1, keys.second);
  run.driver.RightClick(0, y + 1);  // the elements
  run.driver.Click(2, y);           // the source line
  run.driver.RightClick(2, y);      // from its start
  run.driver.Click(x, ty);          // the target line
  if (target) target();
  else run.driver.RightClick(x, ty);
  for (float at : slides) run.driver.Click(at, ty + 0.5f);
  for (const char* action : actions) {
    run.driver.RightClick(x, ty);  // no more slides
    run.driver.Type(action);
  }
  run.Finish();
}

// A match move onto the middle of a line a quarter waist long, flipped before it is
// carried out: the ratio it records is the middle's, so the replay with a wider
// waist puts the part at the middle of every size's wider line, as a live run on
// that waist does.
TEST_F(RecordedDraftingTest, AMatchMoveOntoAMeasuredLineReplaysAsTheLiveRunPlacesIt) {
  const auto draft = [](CRecordedRun& run) {
    run.driver.Start(10203);
    run.driver.Click(0, 20);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
    MatchMovePart(run, 0);
    const auto middle = [&run] {
      run.driver.Start(13114);  // the point mode of a middle
      run.driver.Click(5, 20);
      run.driver.Start(13111);
    };
    MatchMoveOnto(run, 0, 5, 20, middle, {}, {"3", "1"});
  };
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().dimension = &g_dimensionTool;
    run.groups.Register(run.driver.Controller());
  };
  // The part at the middle of each size's target line, along it, its upright
  // mirrored below it.
  const auto placed = [](CRecordedRun& run, CPatternData& data, const std::vector<int32_t>& ids) {
    CLabeledTable sizes;
    data.GetSizeTable(sizes);
    for (size_t k = 0; k < ids.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "size " << k);
      const float middle = sizes.GetCell(static_cast<int>(k) + 1, 1) / 8;
      const std::vector<std::vector<float>> want = {{middle, 20, middle + 4, 20}, {middle, 20, middle, 18}};
      for (int32_t n = 2; n <= 3; ++n) {
        const std::vector<float> got = run.Ends(ids[k], n);
        ASSERT_EQ(got.size(), 4u) << n;
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[static_cast<size_t>(n - 2)][i], 1e-3f) << n << " " << i;
      }
    }
  };
  ReplaysAsTheLiveRunDraws({{"onto the middle, flipped", draft, 4}}, wire, placed);
}

// Ctrl on an element click copies the part: the copies stay where the part was
// while the part goes onto the middle of the measured line, in every size, in a
// replay into an empty pattern and with a wider waist. Ctrl on the first click
// alone is enough: the second pick keeps it. Without Ctrl, two lines drawn
// elsewhere under the numbers of the part's far ends stay where they are.
TEST_F(RecordedDraftingTest, AMatchMoveWithCtrlLeavesItsCopiesWhereThePartWas) {
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().dimension = &g_dimensionTool;
    run.groups.Register(run.driver.Controller());
  };
  // Elements 4 and 5: the copies of lines 2 and 3, or the two lines from (20, 5).
  struct Row {
    const char* name;
    std::pair<int32_t, int32_t> keys;
    bool copies;
    const char* picture;
  };
  const Row rows[] = {
      {"Ctrl on both element clicks", {kMouseControl, kMouseControl}, true, "match_move_ctrl_both"},
      {"Ctrl on the first element click", {kMouseControl, 0}, true, "match_move_ctrl_first"},
      {"no Ctrl, two other lines", {0, 0}, false, "match_move_no_ctrl"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto draft = [&row](CRecordedRun& run) {
      run.driver.Start(10203);
      run.driver.Click(0, 20);
      run.driver.Type("[Waist]/4,0");
      run.Finish();
      MatchMovePart(run, 0);
      if (!row.copies) {
        run.Draw(10202, {20, 5}, {24, 5});
        run.Draw(10202, {20, 5}, {20, 7});
      }
      const auto middle = [&run] {
        run.driver.Start(13114);  // the point mode of a middle
        run.driver.Click(5, 20);
        run.driver.Start(13111);
      };
      MatchMoveOnto(run, 0, 5, 20, middle, {}, {"1"}, row.keys);
    };
    // Lines 2 and 3 at the middle of each size's target line; 4 and 5 where they
    // were drawn (the copies where lines 2 and 3 were); nothing else.
    const auto placed = [&row](CRecordedRun& run, CPatternData& data, const std::vector<int32_t>& ids) {
      CLabeledTable sizes;
      data.GetSizeTable(sizes);
      EXPECT_EQ(data.GetMaxElementNumber(), 5);
      const float x = row.copies ? 0 : 20, y = row.copies ? 0 : 5;
      for (size_t k = 0; k < ids.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "size " << k);
        const float middle = sizes.GetCell(static_cast<int>(k) + 1, 1) / 8;
        const std::vector<std::vector<float>> want = {
            {middle, 20, middle + 4, 20}, {middle, 20, middle, 22}, {x, y, x + 4, y}, {x, y, x, y + 2}};
        for (int32_t n = 2; n <= 5; ++n) {
          const std::vector<float> got = run.Ends(ids[k], n);
          ASSERT_EQ(got.size(), 4u) << n;
          for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[static_cast<size_t>(n - 2)][i], 1e-3f) << n << " " << i;
        }
      }
      // To look at: every size's part over the first size's waist.
      Picture(data, ids.back(), {-5, -5, 35, 35},
              std::string(row.picture) + "_waist_" + std::to_string(static_cast<int>(sizes.GetCell(1, 1))));
    };
    ReplaysAsTheLiveRunDraws({{row.name, draft, row.copies ? 4 : 6}}, wire, placed);
  }
}

// Two match moves, each slid along its target line by its own clicks (3 and 1 from
// the lines' starts): each is replayed with the slide it was drafted with, into an
// empty pattern giving the same bytes; and with a wider waist each part goes to the
// same ratio of its wider line, its source point slid as far as before.
TEST_F(RecordedDraftingTest, EachMatchMoveReplaysWithItsOwnSlide) {
  const auto wire = [](CRecordedRun& run) {
    run.groups.Tools().dimension = &g_dimensionTool;
    run.groups.Register(run.driver.Controller());
  };
  CParametricPattern recorded;
  std::vector<int32_t> ids;
  ThreeMeasuredSizes(recorded, ids, kWaist);
  CRecordedRun run(recorded, table);
  wire(run);
  for (float y : {18.0f, 23.0f}) {
    run.driver.Start(10203);
    run.driver.Click(10, y);
    run.driver.Type("[Waist]/4,0");
    run.Finish();
  }
  MatchMovePart(run, 0);
  MatchMovePart(run, 10);
  MatchMoveOnto(run, 0, 12, 18, nullptr, {13}, {"1"});
  MatchMoveOnto(run, 10, 12, 23, nullptr, {11}, {"1"});
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  ASSERT_EQ(recorded.GetStepList().GetStepCount(), 8);
  // The part's source line in each size: its slid point (3 and 1 along it) at the
  // ratio the slide gave on the first size's target line (3 and 1 of 15).
  const auto placed = [](CRecordedRun& r, CPatternData& data, const std::vector<int32_t>& sizeIds) {
    CLabeledTable sizes;
    data.GetSizeTable(sizes);
    for (size_t k = 0; k < sizeIds.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "size " << k);
      const float length = sizes.GetCell(static_cast<int>(k) + 1, 1) / 4;
      const struct {
        int32_t line;
        float y, slide;
      } parts[] = {{3, 18, 3}, {5, 23, 1}};
      for (const auto& part : parts) {
        const float at = 10 + part.slide / 15 * length;
        const std::vector<float> got = r.Ends(sizeIds[k], part.line);
        ASSERT_EQ(got.size(), 4u) << part.line;
        EXPECT_NEAR(got[0], at - part.slide, 1e-3f) << part.line;
        EXPECT_NEAR(got[1], part.y, 1e-3f) << part.line;
        EXPECT_NEAR(got[2], at - part.slide + 4, 1e-3f) << part.line;
        EXPECT_NEAR(got[3], part.y, 1e-3f) << part.line;
      }
    }
  };
  placed(run, recorded, ids);
  ReplayedIntoAnEmptyPatternDrawsTheSame(recorded, wire, placed);
  SetWaist(recorded, kWider);
  run.ReplayAll(recorded);
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  placed(run, recorded, ids);
}

// The trim between boundaries keeps the part of the line between them; one boundary
// is a parallel a tenth of the waist from the other, so the kept part follows it.
TEST_F(RecordedDraftingTest, ATrimBetweenAMeasuredBoundaryFollowsItsChange) {
  CRecordedRun& run = Measured();
  run.groups.Tools().modify = &g_modifyTool;
  run.groups.Register(run.driver.Controller());
  DraftTrim(run);
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 4);
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const int32_t piece = m_ids[static_cast<size_t>(i)];
      std::vector<std::vector<float>> level;
      for (int32_t n = 1; n <= m_data.GetMaxElementNumber(); ++n) {
        const std::vector<float> e = run.Ends(piece, n);
        if (e.size() == 4 && std::fabs(e[1] - 5) < 1e-3f && std::fabs(e[3] - 5) < 1e-3f) level.push_back(e);
      }
      ASSERT_EQ(level.size(), 1u) << "one part of the line stays";
      EXPECT_NEAR(std::min(level[0][0], level[0][2]), 2, 1e-3f);
      EXPECT_NEAR(std::max(level[0][0], level[0][2]), 2 + waist[i] / 10, 1e-3f);
    }
  };
  FollowsTheWiderWaist(m_data, run, expect);
}

// The block's parallel and perpendicular are both drawn from the waist line: the
// first step is used by the two after it, the parallel by none.
TEST_F(RecordedDraftingTest, TheStepsThatUseADraftedLineAreFoundFromTheirPicks) {
  CRecordedRun& run = Measured();
  DraftBlock(run);
  ASSERT_EQ(m_data.GetStepList().GetStepCount(), 3);
  EXPECT_EQ(run.driver.Controller().StepsUsingHistoryStep(1), (std::vector<int>{2, 3}));
  EXPECT_TRUE(run.driver.Controller().StepsUsingHistoryStep(2).empty());
  EXPECT_TRUE(run.driver.Controller().StepsUsingHistoryStep(3).empty()) << "the last step";
}

// The parametric sample laid into the program folder: its four steps keep their
// formulas, it saves to the bytes it was read from, and a wider waist in its size
// table moves the waist line's end and the side seam's top in every size.
TEST_F(RecordedDraftingTest, TheSampleBlockFollowsAWaistChangedInItsSizeTable) {
  const std::string path = std::string(VK_TEST_PROGRAM_DIR) + "/Data/Block.pac";
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty()) << path;
  CParametricPattern sample;
  ASSERT_EQ(ReadFromMemory(file, [&](CFileStream& stream) { return sample.Read(stream); }), 0);
  EXPECT_TRUE(WrittenToMemory([&](CFileStream& out) { return sample.Write(out); }) == file);
  ASSERT_EQ(sample.GetStepList().GetStepCount(), 4);
  std::string texts;
  for (int i = 0; i < 4; ++i) {
    const CHistoryStep& step = *sample.GetStepList().GetStep(i);
    for (int16_t k = 0; k < step.GetRecordCount(); ++k)
      if (const auto* point = dynamic_cast<const CPointRecord*>(step.GetRecord(k)))
        for (int t = 0; t < point->GetCount(); ++t) texts += point->GetText(t).value_or("") + ";";
  }
  EXPECT_NE(texts.find("[Waist]/4"), std::string::npos) << texts;
  EXPECT_NE(texts.find("[Hip]/4"), std::string::npos) << texts;

  std::vector<int32_t> ids;
  for (int i = 1; i <= 3; ++i) ids.push_back(sample.GetPieceTable().GetPieceIdAt(i));
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  CRecordedRun run(sample, table);
  const float hip[3] = {90, 96, 102};
  const auto expect = [&](const float waist[3]) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const int32_t piece = ids[static_cast<size_t>(i)];
      const std::vector<float> waistLine = run.Ends(piece, 1), side = run.Ends(piece, 4);
      ASSERT_EQ(waistLine.size(), 4u);
      ASSERT_EQ(side.size(), 4u);
      EXPECT_NEAR(waistLine[2], 2 + waist[i] / 4, 1e-3f);
      EXPECT_NEAR(std::max(side[1], side[3]), 20, 1e-3f);
      const bool upward = side[3] > side[1];
      EXPECT_NEAR(upward ? side[2] : side[0], 2 + waist[i] / 4, 1e-3f) << "the seam's top";
      EXPECT_NEAR(upward ? side[0] : side[2], 2 + hip[i] / 4, 1e-3f) << "the seam's foot";
    }
  };
  const float waist[3] = {64, 70, 76}, wider[3] = {68, 74, 82};
  expect(waist);
  SetWaist(sample, wider);
  run.ReplayAll(sample);
  for (const std::string& note : run.driver.Controller().GetNotes()) ADD_FAILURE() << note;
  expect(wider);
}

}  // namespace
