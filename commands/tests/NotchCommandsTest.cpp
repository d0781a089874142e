// The notch commands as the command table has them, run through the headless driver
// with the program's pattern tool: notches at distances in every size of a pattern
// of three, their records through a pattern file, the notch modify preset, and each
// command once with one undo giving back the pattern's bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "control/ToolGeometry.h"
#include "formula/ParametricPattern.h"
#include "geometry/EngineModelPort.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"
#include "tools/piece/SeamRegradePort.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;
constexpr float kTol = 2e-3f;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The distances record: both marks on, widths 0.5, depths 1, the texts, chained,
// closed with OK.
std::vector<uint8_t> DistanceRecord(const std::vector<const char*>& texts, int16_t ends = 0) {
  std::vector<uint8_t> r(CPatternTool::kNotchRecordSize, 0);
  RecSetI16(r.data(), 0, 1);
  RecSetI16(r.data(), 2, 1);
  RecSetF32(r.data(), 8, 0.5f);
  RecSetF32(r.data(), 12, 0.5f);
  RecSetF32(r.data(), 16, 1.0f);
  RecSetF32(r.data(), 20, 1.0f);
  RecSetI16(r.data(), 26, static_cast<int16_t>(texts.size()));
  for (size_t k = 0; k < texts.size(); ++k) std::memcpy(r.data() + 28 + 80 * k, texts[k], std::strlen(texts[k]));
  RecSetI16(r.data(), 4828, 1);
  RecSetI16(r.data(), 4874, ends);
  RecSetI16(r.data(), 4876, 7);  // closed with OK
  return r;
}

// The 28-byte marks record of the single notches: both marks on, depth 1, width 0.5,
// closed with OK.
std::vector<uint8_t> MarksRecord() {
  std::vector<uint8_t> r(28, 0);
  RecSetI16(r.data(), 0, 1);
  RecSetI16(r.data(), 2, 1);
  RecSetI16(r.data(), 4, 1);
  RecSetF32(r.data(), 8, 1.0f);
  RecSetF32(r.data(), 12, 1.0f);
  RecSetF32(r.data(), 16, 0.5f);
  RecSetF32(r.data(), 20, 0.5f);
  RecSetI16(r.data(), 26, 7);  // closed with OK
  return r;
}

struct Notch {
  int32_t number;
  FPoint anchor;
  std::vector<uint8_t> record;
};

class NotchCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> commands = ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_apply = g_sysAttr.m_words[kWordApplyChecked];
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Tools().pattern = &g_patternTool;
    groups.Register(driver->Controller());
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
  }
  void TearDown() override {
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_apply;
  }
  void Finish() {
    driver->EndCommands();
  }
  // The notch at 3 from the first end of line 1, (0, 0) to (10, 0), in every size.
  void NotchAtThreeOnALine() {
    for (int32_t piece : pieces) data.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
    driver->AnswerDialog(11601, DistanceRecord({"3"}));
    driver->Start(11601);
    driver->Click(1, 0);
    driver->RightClick(1, 0);
    driver->Click(6, 3);
    Finish();
  }
  // The notches of a piece, by number.
  std::vector<Notch> Notches(int32_t piece) {
    std::vector<Notch> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (driver->Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || !mark.Read(shape)) continue;
      out.push_back({n, mark.Anchor(), std::vector<uint8_t>(mark.Bytes(), mark.Bytes() + Mark37Rec::kSize)});
    }
    return out;
  }
  std::string Bytes() {
    return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); });
  }

  CCommandTable table;
  TestPattern data;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;

 private:
  int16_t m_apply = 0;
};

// "3", "2", "5" in centimetres on a 20 cm line give notches at 3, 5 and 10 from the
// picked end in every size, each standing on the line with its own number in its
// record and its mark 2 across the line on the side point's side; the records come
// back unchanged from a pattern file, and one undo gives back the pattern's bytes.
TEST_F(NotchCommandsTest, DistancesPlaceNotchesInEverySizeAndSurviveTheFile) {
  for (int32_t piece : pieces) data.Place(1, piece, 1, *LineGeom(0, 0, 20, 0));
  const std::string before = Bytes();
  driver->AnswerDialog(11601, DistanceRecord({"3", "2", "5"}));
  driver->Start(11601);
  driver->Click(1, 0);
  driver->RightClick(1, 0);
  driver->Click(6, 3);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Notch> notches = Notches(piece);
    ASSERT_EQ(notches.size(), 3u);
    const float at[] = {3, 5, 10};
    for (size_t k = 0; k < 3; ++k) {
      const uint8_t* r = notches[k].record.data();
      EXPECT_NEAR(notches[k].anchor.x, at[k], kTol);
      EXPECT_NEAR(notches[k].anchor.y, 0, kTol);
      EXPECT_EQ(RecI32(r, Mark37Rec::kId1), PackElementId(1, piece, 0));
      EXPECT_EQ(RecI32(r, Mark37Rec::kId2), PackElementId(notches[k].number, piece, 0));
      EXPECT_EQ(RecI16(r, Mark37Rec::kEnd), 1);
      EXPECT_EQ(RecI16(r, Mark37Rec::kSide), 1);
      EXPECT_EQ(RecI16(r, Mark37Rec::kMode), 1);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kDistance), at[k], kTol);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kV1), 0, kTol);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kV1 + 4), 2, kTol);
      EXPECT_NEAR(RecF32(r, Mark37Rec::kLength1), 1, kTol);
      EXPECT_NEAR(RecF32(r, 48), 0.5f, kTol);
    }
    // Each size's notches share their numbers.
    EXPECT_EQ(notches[0].number, Notches(pieces[0])[0].number);
  }

  // Through a pattern file and back.
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "notches.pac";
  {
    CFileStream out;
    ASSERT_TRUE(out.Open(file.string().c_str(), 1, false));
    ASSERT_EQ(data.CPatternData::Write(out), 0);
    out.Close();
  }
  TestPattern reread;
  CFileStream in;
  ASSERT_TRUE(in.Open(file.string().c_str(), 0, false));
  ASSERT_EQ(reread.Read(in), 0);
  in.Close();
  std::filesystem::remove(file);
  for (int32_t piece : pieces) {
    for (const Notch& n : Notches(piece)) {
      CShape shape;
      MarkShape mark;
      ASSERT_GT(reread.GetElementShape(PackElementId(n.number, piece, 0), shape), 0);
      ASSERT_TRUE(mark.Read(shape));
      EXPECT_EQ(std::vector<uint8_t>(mark.Bytes(), mark.Bytes() + Mark37Rec::kSize), n.record);
    }
  }

  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(Bytes() == before);
}

// Graded to 12 the notch at 3 from the first end stays there; graded to 2 it no
// longer fits and the refit says so, leaving the notch as it was.
TEST_F(NotchCommandsTest, RefitFollowsTheGradedLine) {
  NotchAtThreeOnALine();
  const int32_t piece = pieces[1];
  ASSERT_EQ(Notches(piece).size(), 1u);
  const int32_t number = Notches(piece)[0].number;
  struct Row {
    const char* what;
    float x1, y1, x2, y2;
    int16_t result;
    FPoint at;
  } rows[] = {
      {"lengthened to 12", 0, 0, 12, 0, 0, {3, 0}},
      {"moved and turned", 2, 1, 2, 13, 0, {2, 4}},
      {"shortened to 2", 0, 0, 2, 0, 1, {3, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CShape line;
    const float ends[4] = {row.x1, row.y1, row.x2, row.y2};
    ASSERT_EQ(line.SetGeometry(kGeomLine, ends, nullptr), 0);
    ASSERT_NE(driver->Controller().GetModel()->UpdateElement(kUpdateGeometry, PackElementId(1, piece, 0), line), 0);
    CShape shape;
    ASSERT_NE(driver->Controller().GetElement(PackElementId(number, piece, 0), shape), 0);
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    EXPECT_EQ(g_patternTool.RefitNotch(driver->Controller(), 0, shape), row.result);
    MarkShape mark;
    ASSERT_TRUE(mark.Read(shape));
    EXPECT_NEAR(mark.Anchor().x, row.at.x, kTol);
    EXPECT_NEAR(mark.Anchor().y, row.at.y, kTol);
    if (row.result == 0) {
      // The mark stands across the line, 2 long, on its side.
      const FPoint v{RecF32(mark.Bytes(), Mark37Rec::kV1), RecF32(mark.Bytes(), Mark37Rec::kV1 + 4)};
      const float dx = row.x2 - row.x1, dy = row.y2 - row.y1, len = std::hypot(dx, dy);
      EXPECT_NEAR(v.x, -2 * dy / len, kTol);
      EXPECT_NEAR(v.y, 2 * dx / len, kTol);
    }
  }
}

// The grading pass refits notches through the program's regrading port: the notch
// at 3 from the first end of its line follows the line moved and turned in one size
// and turned in another; on a line shortened to 2 it no longer fits and goes.
TEST_F(NotchCommandsTest, GradingPassRefitsNotchesThroughTheRegradePort) {
  NotchAtThreeOnALine();
  for (int32_t piece : pieces) ASSERT_EQ(Notches(piece).size(), 1u);
  const int32_t number = Notches(pieces[0])[0].number;
  struct Row {
    const char* what;
    float line[4];
    bool kept;
    FPoint at;
  } rows[] = {{"moved and turned", {2, 1, 2, 13}, true, {2, 4}},
              {"turned", {0, 0, 0, 12}, true, {0, 3}},
              {"shortened to 2", {0, 0, 2, 0}, false, {}}};
  CDesignController& c = driver->Controller();
  for (size_t k = 0; k < pieces.size(); ++k) {
    CShape line;
    ASSERT_EQ(line.SetGeometry(kGeomLine, rows[k].line, nullptr), 0);
    ASSERT_NE(c.GetModel()->UpdateElement(kUpdateGeometry, PackElementId(1, pieces[k], 0), line), 0);
  }
  c.SetRegradePort(&g_seamRegradePort);
  data.SetChangeFlag(1);
  data.GetChangedElements().RemoveAll();
  data.GetChangedElements().Add(number);
  CIntArray sizes;
  c.GetApplySizes(sizes);
  EXPECT_EQ(c.RegradeChangedElements(sizes, 0), 0);
  c.SetRegradePort(nullptr);
  for (size_t k = 0; k < pieces.size(); ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.what);
    CShape shape;
    const bool present = c.GetElement(PackElementId(number, pieces[k], 0), shape) != 0 && shape.GetType() > 0;
    ASSERT_EQ(present, row.kept);
    if (!row.kept) continue;
    MarkShape mark;
    ASSERT_TRUE(mark.Read(shape));
    EXPECT_NEAR(mark.Anchor().x, row.at.x, kTol);
    EXPECT_NEAR(mark.Anchor().y, row.at.y, kTol);
  }
}

// The preset reads the notches of the picked element measured from the picked end:
// 5, 12 and 20 on a 20 line give three rows, 5, 7 and 8, in every size's column, the
// numbers in that order. More notches than the record holds stop at its ten, leaving
// the words after the numbers alone.
TEST_F(NotchCommandsTest, ModifyPresetReadsTheNotchesAndStopsAtTheRecordsRoom) {
  for (int32_t piece : pieces) data.Place(1, piece, 1, *LineGeom(0, 0, 20, 0));
  driver->AnswerDialog(11601, DistanceRecord({"12", "-7", "15"}));
  driver->Start(11601);
  driver->Click(1, 0);
  driver->RightClick(1, 0);
  driver->Click(6, 3);
  Finish();
  ASSERT_EQ(Notches(pieces[0]).size(), 3u);
  std::vector<uint8_t> record(CPatternTool::kNotchRecordSize, 0);
  const FPoint near{1, 0};
  const CGeoRef tag = g_geometry.MakeTaggedPoint(1, &near, &near, 0, GetPatternHandle(&data),
                                                 PackElementId(1, pieces[0], 0), nullptr);
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieces[0]));
  ASSERT_EQ(g_patternTool.LoadNotchModifyRecord(driver->Controller(), g_geometry.MakeCompositeFromArray(&tag, 1),
                                                record.data()),
            0);
  EXPECT_EQ(RecI16(record.data(), 4874), 0);
  EXPECT_EQ(RecI16(record.data(), 26), 3);
  for (int q = 0; q < 3; ++q) {
    EXPECT_NEAR(RecF32(record.data(), 828 + 4 * (0 * 100 + q)), 5, kTol) << q;
    EXPECT_NEAR(RecF32(record.data(), 828 + 4 * (1 * 100 + q)), 7, kTol) << q;
    EXPECT_NEAR(RecF32(record.data(), 828 + 4 * (2 * 100 + q)), 8, kTol) << q;
  }
  const std::vector<Notch> notches = Notches(pieces[0]);
  const auto numberAt = [&](float x) {
    for (const Notch& n : notches)
      if (std::fabs(n.anchor.x - x) < kTol) return n.number;
    return 0;
  };
  EXPECT_EQ(RecI32(record.data(), 4832), numberAt(5));
  EXPECT_EQ(RecI32(record.data(), 4836), numberAt(12));
  EXPECT_EQ(RecI32(record.data(), 4840), numberAt(20));

  // Eleven notches on the line: ten are taken, the direction word stays.
  driver->AnswerDialog(11601, DistanceRecord({"1", "1", "1", "1", "1", "1", "1", "1"}));
  driver->Start(11601);
  driver->Click(1, 0);
  driver->RightClick(1, 0);
  driver->Click(6, 3);
  Finish();
  ASSERT_EQ(Notches(pieces[0]).size(), 11u);
  std::vector<uint8_t> full(CPatternTool::kNotchRecordSize, 0);
  RecSetI16(full.data(), 4872, 2);
  ASSERT_EQ(g_patternTool.LoadNotchModifyRecord(driver->Controller(), g_geometry.MakeCompositeFromArray(&tag, 1),
                                                full.data()),
            0);
  EXPECT_EQ(RecI16(full.data(), 4872), 2);
  EXPECT_LE(RecI16(full.data(), 26), 10);
}

// Notch modify reads at most ten notch numbers: with ten distances and both ends the
// list holds twelve, and the words after the numbers (direction and ends) must not
// be taken for the number of a notch.
TEST_F(NotchCommandsTest, ModifyTakesNoNumberPastTheTenthNotch) {
  for (int32_t piece : pieces) data.Place(1, piece, 1, *LineGeom(0, 0, 20, 0));
  // A notch whose number the direction and ends words spell (0 and 2: 2 x 65536).
  const int32_t stray = 2 * 65536;
  driver->AnswerDialog(11601, DistanceRecord({"15"}));
  driver->Start(11601);
  driver->Click(1, 0);
  driver->RightClick(1, 0);
  driver->Click(6, 3);
  Finish();
  for (int32_t piece : pieces) {
    CShape shape;
    ASSERT_NE(driver->Controller().GetElement(PackElementId(Notches(piece)[0].number, piece, 0), shape), 0);
    data.Place(stray, piece, 1, shape);
  }
  std::vector<uint8_t> r = DistanceRecord({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}, 2);
  RecSetI16(r.data(), 4872, 0);
  driver->AnswerDialog(11604, r);
  driver->Start(11604);
  driver->Click(1, 0);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (int32_t piece : pieces) {
    CShape shape;
    MarkShape mark;
    ASSERT_NE(driver->Controller().GetElement(PackElementId(stray, piece, 0), shape), 0);
    ASSERT_TRUE(mark.Read(shape));
    EXPECT_NEAR(mark.Anchor().x, 15, kTol) << "the notch the words name stays where it was";
  }
}

// The cut notch through the driver: a square corner of two edges with their cut
// lines 1 outside gets two notches in every size, each on one edge at the corner with
// its cut-line mark where the other edge's line meets this edge's cut line; one undo
// takes them all back.
TEST_F(NotchCommandsTest, CutNotchesAtACornerInEverySize) {
  const auto edge = [&](int32_t number, int32_t piece, const float* p, int32_t cut, int32_t before, int32_t after) {
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(kGeomLine, p, nullptr), 0);
    std::vector<uint8_t> link(LinkRec::kSize38, 0);
    RecSetI32(link.data(), LinkRec::kId1, PackElementId(cut, piece, 0));
    RecSetI32(link.data(), LinkRec::kStartId, PackElementId(before, piece, 0));
    RecSetI32(link.data(), LinkRec::kEndId, PackElementId(after, piece, 0));
    shape.SetLink(kLinkAttach, link.data());
    data.Place(number, piece, 1, shape);
  };
  for (int32_t piece : pieces) {
    const float hem[4] = {0, 0, 20, 0}, side[4] = {20, 0, 20, 12};
    edge(1, piece, hem, 11, 0, 2);
    edge(2, piece, side, 12, 1, 0);
    data.Place(11, piece, 1, *LineGeom(-1, -1, 21, -1));
    data.Place(12, piece, 1, *LineGeom(21, -1, 21, 13));
  }
  const std::string before = Bytes();
  std::vector<uint8_t> corner(12, 0);
  RecSetF32(corner.data(), 2, 1.0f);
  RecSetF32(corner.data(), 6, 0.2f);
  RecSetI16(corner.data(), 10, 7);
  driver->AnswerDialog(11804, corner);
  driver->Start(11804);
  driver->Click(19.5f, 0);
  driver->RightClick(19.5f, 0);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Notch> notches = Notches(piece);
    ASSERT_EQ(notches.size(), 2u);
    for (const Notch& n : notches) {
      EXPECT_NEAR(n.anchor.x, 20, kTol);
      EXPECT_NEAR(n.anchor.y, 0, kTol);
      const bool onHem = RecI32(n.record.data(), Mark37Rec::kId1) == PackElementId(1, piece, 0);
      EXPECT_NEAR(RecF32(n.record.data(), Mark37Rec::kP2), onHem ? 20 : 21, kTol);
      EXPECT_NEAR(RecF32(n.record.data(), Mark37Rec::kP2 + 4), onHem ? -1 : 0, kTol);
    }
  }
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(Bytes() == before);
}

// What a row feeds its command: 'P' a click, 'R' a right click.
struct Input {
  char kind;
  float x, y;
};

// Each command once on the sample bodice in all its sizes, on a line B (0, 6)-(8, 6)
// crossed by a line C (6, 4)-(6, 12) and with a notch at 5 on B: the pattern changes,
// and one undo gives back its bytes.
TEST_F(NotchCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    int16_t dialog;
    std::vector<uint8_t> record;
    bool changes = true;
  };
  // Rows marked `false` change nothing on the sample yet: the command's picks there
  // reach no change (its tool's command path, not this test, is at fault). Before a
  // command that changes nothing left no empty undo step, they passed on that step's
  // bytes alone; once their command works they fail here and must expect the change.
  std::vector<uint8_t> replace = MarksRecord();
  RecSetI16(replace.data(), 4, 2);
  std::vector<uint8_t> sleeve(220, 0);
  RecSetF32(sleeve.data(), 4, 0.5f);
  RecSetF32(sleeve.data(), 8, 0.5f);
  RecSetF32(sleeve.data(), 12, 1.0f);
  RecSetF32(sleeve.data(), 16, 1.0f);
  for (size_t at : {24u, 56u, 120u, 152u}) RecSetF32(sleeve.data(), at, 1.5f);
  RecSetI16(sleeve.data(), 218, 7);
  // Notch modify: the notch at 5 (its number found below) moved to 3.
  std::vector<uint8_t> modify = DistanceRecord({"3"});
  const Row rows[] = {
      {11601, {{'P', 1, 6}, {'R', 1, 6}, {'P', 3, 8}}, 11601, DistanceRecord({"2"})},
      {11603, {{'P', 1, 6}, {'R', 1, 6}, {'P', 6, 10}, {'R', 6, 10}, {'P', 1, 6}, {'R', 1, 6}, {'P', 6, 10},
               {'R', 6, 10}}, 11603, sleeve},
      {11604, {{'P', 1, 6}}, 11604, modify},
      {11611, {{'P', 1, 6}, {'P', 3, 8}, {'P', 2, 6.5f}}, 11611, MarksRecord()},
      {11805, {{'P', 6, 10}, {'R', 6, 10}, {'P', 1, 6}}, 11805, MarksRecord()},
      {11608, {{'P', 5, 6.5f}, {'R', 5, 6.5f}}, 11608, replace},
      {11610, {{'P', 5, 6.5f}, {'R', 5, 6.5f}}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern sample;
    CFileStream in;
    ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false));
    ASSERT_EQ(sample.Read(in), 0);
    in.Close();
    CCommandDriver run(sample, table);
    CCommandGroups own;
    own.Tools().draw = &g_drawTool;
    own.Tools().pattern = &g_patternTool;
    own.Register(run.Controller());
    CIntArray sizes;
    run.Controller().GetApplySizes(sizes);
    ASSERT_GT(sizes.GetSize(), 1) << "every size of the sample";
    run.Controller().SetSizeList(sizes);
    const auto finish = [&] {
      while (run.Controller().GetCurrentScript() != nullptr) run.Controller().EndCommand();
    };
    const auto feed = [&](int32_t command, const std::vector<Input>& inputs) {
      run.Start(command);
      for (const Input& input : inputs) {
        if (input.kind == 'P') run.Click(input.x, input.y);
        if (input.kind == 'R') run.RightClick(input.x, input.y);
      }
      finish();
    };
    feed(10203, {{'P', 0, 6}, {'P', 8, 14}});
    feed(10204, {{'P', 6, 4}, {'P', 8, 12}});
    run.AnswerDialog(11601, DistanceRecord({"5"}));
    feed(11601, {{'P', 1, 6}, {'R', 1, 6}, {'P', 3, 8}});
    const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return sample.CPatternData::Write(out); }); };
    const std::string before = bytes();
    std::vector<uint8_t> record = row.record;
    if (row.command == 11604) {
      for (int32_t n = 1; n <= sample.GetMaxElementNumber(); ++n) {
        CShape shape;
        MarkShape mark;
        if (run.Controller().GetElement(PackElementId(n, sample.GetMasterPiece(), 0), shape) != 0 && mark.Read(shape) &&
            std::fabs(mark.Anchor().x - 5) < kTol && std::fabs(mark.Anchor().y - 6) < kTol)
          RecSetI32(record.data(), 4832, n);
      }
      ASSERT_NE(RecI32(record.data(), 4832), 0);
    }
    if (row.dialog != 0) run.AnswerDialog(row.dialog, record);
    feed(row.command, row.inputs);
    EXPECT_FALSE(run.RanAway());
    const std::string after = bytes();
    if (!row.changes) {
      EXPECT_TRUE(after == before) << "the command changes the sample now: expect it";
      continue;
    }
    EXPECT_TRUE(after != before) << "the command changed nothing";
    if (row.command == 11608 || row.command == 11610) {
      // The click on the notch took the notch, not B beneath it.
      std::vector<int16_t> outlineStyles;
      for (int32_t n = 1; n <= sample.GetMaxElementNumber(); ++n) {
        CShape shape;
        MarkShape mark;
        if (run.Controller().GetElement(PackElementId(n, sample.GetMasterPiece(), 0), shape) != 0 && mark.Read(shape) &&
            std::fabs(mark.Anchor().x - 5) < kTol && std::fabs(mark.Anchor().y - 6) < kTol)
          outlineStyles.push_back(RecI16(mark.Bytes(), Mark37Rec::kArm1));
      }
      // Replaced: the outline mark takes style 2 of the record (stored one up).
      EXPECT_TRUE(row.command == 11610 ? outlineStyles.empty() : outlineStyles == std::vector<int16_t>{3});
    }
    ASSERT_TRUE(sample.CanUndo());
    sample.Undo();
    EXPECT_TRUE(bytes() == before);
  }
}

}  // namespace
