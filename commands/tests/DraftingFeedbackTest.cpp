// Drafting as a pattern maker meets it, through the headless driver with the
// program's tools on three sizes: typed points and values, Escape, typed texts that
// are no command, the figures' dialogs with values that make no figure, and pieces
// made from a drafted rectangle. Every step draws its result or says why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "formula/ParametricPattern.h"
#include "pattern/LayerPiece.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamRegradePort.h"
#include "tools/modify/ModifyTool.h"

namespace {

class Drafting : public CSizedCommandRun {
 public:
  Drafting(CPatternData& data, const CCommandTable& table) : CSizedCommandRun(data, table) {
    groups.Tools().piece = &g_pieceTool;
    groups.Tools().modify = &g_modifyTool;
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  }
  // The elements of the master size past `after`, by type.
  std::vector<int16_t> Made(int32_t piece, int32_t after) {
    std::vector<int16_t> out;
    for (int32_t n = after + 1; n <= driver.Pattern().GetMaxElementNumber(); ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) != 0 && shape.GetType() > 0)
        out.push_back(shape.GetType());
    }
    return out;
  }
  // The rectangle from (0, 0) to (10, 15) from the Draw menu, its four sides
  // elements 1 to 4.
  void Rectangle() {
    driver.Start(10209);
    driver.Click(0, 0);
    driver.Click(10, 15);
    Finish();
  }
  // Make piece on the rectangle's four sides, its dialog answered with `record`.
  void MakePiece(std::vector<uint8_t> record) {
    driver.AnswerDialog(11233, std::move(record));
    driver.Start(11233);
    for (const FPoint& p : {FPoint{10, 7}, FPoint{5, 15}, FPoint{0, 7}, FPoint{5, 0}}) driver.Click(p.x, p.y);
    driver.RightClick(10, 7);
    Finish();
  }
  FPoint Start(int32_t piece, int32_t number) { return Point(piece, number, false); }
  // The name a piece's layer carries.
  std::string PieceName(int32_t piece, int32_t layer) {
    uint8_t info[CLayerPiece::kPieceInfoSize] = {};
    if (CLayerPiece* lp = driver.Pattern().FindLayerPiece(piece, layer)) lp->GetPieceInfo(info);
    const char* name = reinterpret_cast<const char*>(info + PieceRec::kPieceName);
    return std::string(name, strnlen(name, PieceRec::kNameRoom));
  }
  FPoint End(int32_t piece, int32_t number) { return Point(piece, number, true); }
  CRecordBranchSteps branches;

 private:
  FPoint Point(int32_t piece, int32_t number, bool last) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return {-999, -999};
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return {-999, -999};
    int count = type == kGeomLine ? 2 : second ? *static_cast<const int16_t*>(second.get()) : 1;
    const float* p = points.get() + (last ? 2 * (count - 1) : 0);
    return {p[0], p[1]};
  }
};

class DraftingFeedbackTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
  }
};

// A point typed after the first click of a line: two values with a comma (or x..y..)
// are an offset from the point before, "ax..ay.." a point where it lies; the line is
// drawn to it at once. A text that is no point is refused with the reason and the
// step's prompt, and the step still waits for its point.
TEST_F(DraftingFeedbackTest, APointTypedAfterTheFirstClickDrawsTheLine) {
  const struct Row {
    const char* name;
    int32_t command;
    const char* typed;
    FPoint end;
  } rows[] = {
      {"horizontal, comma", 10203, "25,0", {27, 2}},
      {"horizontal, x and y", 10203, "x25y0", {27, 2}},
      {"horizontal, where it lies", 10203, "ax30,ay9", {30, 2}},
      {"vertical, comma", 10204, "0,10", {2, 12}},
      {"horizontal, leftward", 10203, "-1.5,0", {0.5f, 2}},
      {"vertical, downward", 10204, "0,-1.5", {2, 0.5f}},
      {"smart line, comma", 10224, "25,0", {27, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern pattern;
    ThreeSizesOf(pattern);
    Drafting run(pattern, table);
    run.driver.Start(row.command);
    run.driver.Click(2, 2);
    run.driver.Type(row.typed);
    if (row.command == 10224) run.driver.RightClick(20, 20);
    run.Finish();
    const int32_t master = pattern.GetMasterPiece();
    ASSERT_EQ(run.Made(master, 0).size(), 1u) << g_statusText.m_prompt;
    const FPoint a = run.Start(master, 1), b = run.End(master, 1);
    EXPECT_NEAR(a.x, 2, 1e-3f);
    EXPECT_NEAR(a.y, 2, 1e-3f);
    EXPECT_NEAR(b.x, row.end.x, 1e-3f);
    EXPECT_NEAR(b.y, row.end.y, 1e-3f);
  }
}

TEST_F(DraftingFeedbackTest, ATextThatIsNoPointIsRefusedAndTheStepWaits) {
  Drafting run(sized, table);
  run.driver.Start(10203);
  run.driver.Click(2, 2);
  for (const char* typed : {"abc", "12", "x[nowhere]y0"}) {
    SCOPED_TRACE(typed);
    run.driver.Type(typed);
    EXPECT_TRUE(run.Made(pieces[0], 0).empty());
    const std::string prompt = g_statusText.m_prompt;
    EXPECT_NE(prompt.find(typed), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("Click the point the line runs to"), std::string::npos) << prompt;
    ASSERT_NE(run.driver.Controller().GetCurrentScript(), nullptr) << "the command ended";
  }
  run.driver.Click(12, 5);
  run.Finish();
  ASSERT_EQ(run.Made(pieces[0], 0).size(), 1u);
  EXPECT_NEAR(run.End(pieces[0], 1).x, 12, 0.2f);
}

// The circle's radius typed after its centre: a value draws the circle at once; a
// text that does not evaluate is refused and the radius is asked for again.
TEST_F(DraftingFeedbackTest, ACirclesTypedRadiusIsDrawnOrRefused) {
  Drafting run(sized, table);
  run.driver.Start(10207);
  run.driver.Click(10, 10);
  run.driver.Type("abc");
  EXPECT_TRUE(run.Made(pieces[0], 0).empty());
  EXPECT_NE(std::string(g_statusText.m_prompt).find("Type the radius"), std::string::npos) << g_statusText.m_prompt;
  ASSERT_NE(run.driver.Controller().GetCurrentScript(), nullptr);
  run.driver.Type("5");
  run.Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    CShape circle;
    ASSERT_NE(run.driver.Controller().GetElement(PackElementId(1, piece, 0), circle), 0);
    EXPECT_EQ(circle.GetType(), kGeomArc);
    float box[4] = {};
    ASSERT_TRUE(circle.GetBoundingBox(box));
    EXPECT_NEAR(box[2] - box[0], 10, 1e-2f);
    EXPECT_NEAR((box[0] + box[2]) / 2, 10, 1e-2f);
  }
}

// Two clicks on one spot on an empty pattern with its construction history, as the
// studio keeps it: a line between them (10202), a circle through its own centre
// (10205) or on a diameter whose ends are one point (10206). Nothing is made, the
// pattern's bytes (its history among them) do not change and there is no undo level.
TEST_F(DraftingFeedbackTest, AFigureOfNoSizeChangesNothing) {
  for (const int32_t command : {10202, 10205, 10206}) {
    SCOPED_TRACE(command);
    CParametricPattern pattern;
    const std::vector<int32_t> ids = ThreeSizesOf(pattern);
    Drafting run(pattern, table);
    const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return pattern.Write(out); }); };
    const std::string before = bytes();
    run.driver.Start(command);
    run.driver.Click(10, 10);
    run.driver.Click(10, 10);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_TRUE(run.Made(ids[0], 0).empty());
    EXPECT_EQ(pattern.GetStepList().GetStepCount(), 0) << "a history step for nothing";
    EXPECT_TRUE(bytes() == before) << "the pattern changed";
    EXPECT_FALSE(pattern.CanUndo()) << "an undo level for nothing";
  }
}

// Escape ends the smart line: the points placed are dropped, later clicks place
// nothing, and the view is drawn again (its band goes).
TEST_F(DraftingFeedbackTest, EscapeEndsTheSmartLine) {
  Drafting run(sized, table);
  run.driver.Start(10224);
  for (const FPoint& p : {FPoint{2, 2}, FPoint{10, 8}, FPoint{18, 3}}) run.driver.Click(p.x, p.y);
  ASSERT_NE(run.driver.Controller().GetCurrentScript(), nullptr);
  const int redraws = run.driver.Redraws();
  run.driver.Escape();
  EXPECT_EQ(run.driver.Controller().GetCurrentScript(), nullptr);
  EXPECT_GT(run.driver.Redraws(), redraws);
  run.driver.Click(25, 10);
  run.driver.RightClick(25, 10);
  EXPECT_TRUE(run.Made(pieces[0], 0).empty());
  EXPECT_FALSE(sized.CanUndo());
}

// Every committed step has the view drawn again from the pattern, so that what it
// made shows at once and the bands and pick marks of its input go.
TEST_F(DraftingFeedbackTest, EveryCommittedStepRedrawsTheView) {
  Drafting run(sized, table);
  int redraws = run.driver.Redraws();
  run.Draw(10203, {0, 0}, {10, 0});
  EXPECT_GT(run.driver.Redraws(), redraws);
  redraws = run.driver.Redraws();
  // The parallel at a distance starts again after each parallel: still running.
  run.driver.Start(10210);
  run.driver.Type("2");
  run.driver.Click(5, 0);
  run.driver.Click(5, 1);
  EXPECT_NE(run.driver.Controller().GetCurrentScript(), nullptr);
  EXPECT_EQ(run.Made(pieces[0], 1).size(), 1u);
  EXPECT_GT(run.driver.Redraws(), redraws);
  run.Finish();
}

// The trapezoid's dialog values: lengths draw the figure at the clicked point at once;
// a value that does not evaluate, a negative width or a length no garment has is refused
// with a message naming it, and nothing is drawn.
TEST_F(DraftingFeedbackTest, TheTrapezoidsDialogValuesDrawItOrSayWhyNot) {
  const struct Row {
    const char* top;
    const char* bottom;
    const char* height;
    const char* refused;  // the value the message names; null: drawn
    size_t lines = 0;     // drawn: its sides (no top side of width 0)
  } rows[] = {
      {"10", "20", "10", nullptr, 4},
      {"0", "20", "5", nullptr, 3},
      {"10", "20", "abc", "abc"},
      {"10", "1e30", "10", "1e30"},
      {"-10", "20", "10", "-10"},
      {"10", "20", "-10", nullptr, 4},  // opens below its edge
      {"10", "20", "100000", "100000"},
      {"0", "0", "10", "10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.top) + " " + row.bottom + " " + row.height);
    TestPattern pattern;
    ThreeSizesOf(pattern);
    Drafting run(pattern, table);
    std::vector<uint8_t> record(386, 0);
    std::strcpy(reinterpret_cast<char*>(record.data()), row.top);
    std::strcpy(reinterpret_cast<char*>(record.data() + 128), row.bottom);
    std::strcpy(reinterpret_cast<char*>(record.data() + 256), row.height);
    record[384] = 7;
    run.driver.AnswerDialog(10226, record);
    run.driver.Start(10226);
    run.driver.Click(10, 5);
    run.Finish();
    const int32_t master = pattern.GetMasterPiece();
    if (row.refused == nullptr) {
      EXPECT_EQ(run.Made(master, 0).size(), row.lines);
      EXPECT_TRUE(run.driver.MessageBoxes().empty());
      continue;
    }
    EXPECT_TRUE(run.Made(master, 0).empty());
    ASSERT_EQ(run.driver.MessageBoxes().size(), 1u);
    EXPECT_NE(run.driver.MessageBoxes()[0].find(std::string("\"") + row.refused + "\""), std::string::npos)
        << run.driver.MessageBoxes()[0];
    EXPECT_NE(std::string(g_statusText.m_prompt).find("Nothing was made"), std::string::npos) << g_statusText.m_prompt;
  }
}

// A typed text with no command running that names no command says so.
TEST_F(DraftingFeedbackTest, ATypedNameOfNoCommandSaysSo) {
  Drafting run(sized, table);
  run.driver.Type("abc");
  const std::string prompt = g_statusText.m_prompt;
  EXPECT_NE(prompt.find("No command"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("\"abc\""), std::string::npos) << prompt;
  EXPECT_EQ(run.driver.Controller().GetCurrentScript(), nullptr);
}

}  // namespace

namespace {

// The piece attribute record "$$11233" as the dialog writes it with a name, arrows at
// both ends and a vertical grain line.
std::vector<uint8_t> NamedPieceRecord(const char* name) {
  std::vector<uint8_t> r(25118, 0);
  std::strncpy(reinterpret_cast<char*>(r.data() + PieceRec::kPieceName), name, PieceRec::kMaxName);
  RecSetI16(r.data(), PieceRec::kGrainType, 3);
  RecSetI16(r.data(), PieceRec::kDirection, 2);
  std::memcpy(r.data() + 1196, r.data(), 1194);
  RecSetI16(r.data(), 25116, 7);
  return r;
}

// Curves > Make piece on a drafted rectangle with its dialog filled: in every size the
// rectangle becomes a piece of that name, its grain line upright, its arrows as
// chosen.
TEST_F(DraftingFeedbackTest, MakePieceTakesTheDialogsNameGrainAndArrows) {
  Drafting run(sized, table);
  run.Rectangle();
  run.MakePiece(NamedPieceRecord("Front"));
  EXPECT_TRUE(run.driver.MessageBoxes().empty());
  const int32_t layer = sized.GetElementLayer(pieces[0], 1);
  ASSERT_GT(layer, 1) << g_statusText.m_prompt;
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(run.PieceName(piece, layer), "Front");
    CLayerPiece* lp = sized.FindLayerPiece(piece, layer);
    ASSERT_NE(lp, nullptr);
    uint8_t info[CLayerPiece::kPieceInfoSize] = {};
    lp->GetPieceInfo(info);
    EXPECT_EQ(RecI16(info, PieceRec::kGrainType), 3);
    const auto infos = PieceInfoPoints(sized, piece, layer);
    ASSERT_EQ(infos.size(), 1u);
    const std::array<float, 6>& p = infos[0];
    EXPECT_NEAR(p[0], p[2], 1e-3f) << "the grain line stands upright";
    EXPECT_NEAR(std::fabs(p[3] - p[1]), 15, 1e-2f) << "across the whole piece";
  }
}

// Picks that close no outline make no piece: Make piece and the piece with seam
// allowance on one side of a rectangle, or on a rectangle whose top has a dart's gap
// without its legs, change nothing and say what to pick. With the dart's legs the
// outline closes and the piece is made.
TEST_F(DraftingFeedbackTest, PicksThatCloseNoOutlineMakeNoPieceAndSaySo) {
  using Lines = std::vector<std::pair<FPoint, FPoint>>;
  const Lines box = {{{0, 0}, {0, 15}}, {{10, 15}, {10, 0}}, {{10, 0}, {0, 0}}};
  const Lines gapTop = {{{0, 15}, {4, 15}}, {{6, 15}, {10, 15}}};
  const Lines legs = {{{4, 15}, {5, 10}}, {{5, 10}, {6, 15}}};
  const struct Row {
    const char* name;
    int32_t command;
    Lines lines;
    std::vector<FPoint> picks;
    bool made;
  } rows[] = {
      {"make piece, one side", 11233, {box[0], box[1], box[2], {{0, 15}, {10, 15}}}, {{10, 7}}, false},
      {"seam piece, one side", 11802, {box[0], box[1], box[2], {{0, 15}, {10, 15}}}, {{10, 7}}, false},
      {"seam piece, a dart's gap", 11802, {box[0], box[1], box[2], gapTop[0], gapTop[1]},
       {{0, 7}, {10, 7}, {5, 0}, {2, 15}, {8, 15}}, false},
      {"make piece, a dart's gap", 11233, {box[0], box[1], box[2], gapTop[0], gapTop[1]},
       {{0, 7}, {10, 7}, {5, 0}, {2, 15}, {8, 15}}, false},
      {"seam piece, the dart's legs too", 11802, {box[0], box[1], box[2], gapTop[0], gapTop[1], legs[0], legs[1]},
       {{0, 7}, {10, 7}, {5, 0}, {2, 15}, {8, 15}, {4.5f, 12.5f}, {5.5f, 12.5f}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern pattern;
    const std::vector<int32_t> ids = ThreeSizesOf(pattern);
    Drafting run(pattern, table);
    run.driver.Controller().SetRegradePort(&g_seamRegradePort);
    for (const auto& [a, b] : row.lines) run.Draw(10202, a, b);
    run.driver.AnswerDialog(11233, NamedPieceRecord(""));
    const std::string before = PatternBytes(pattern);
    run.driver.Start(row.command);
    for (const FPoint& p : row.picks) run.driver.Click(p.x, p.y);
    run.driver.RightClick(row.picks.back().x, row.picks.back().y);
    run.Finish();
    run.driver.Controller().SetRegradePort(nullptr);
    bool offBase = false;
    for (int32_t piece : ids)
      for (int32_t n = 1; n <= static_cast<int32_t>(row.lines.size()); ++n) offBase = offBase || pattern.GetElementLayer(piece, n) > 1;
    EXPECT_EQ(offBase, row.made);
    if (row.made) {
      EXPECT_TRUE(run.driver.MessageBoxes().empty());
      continue;
    }
    EXPECT_EQ(PatternBytes(pattern), before) << "nothing changes";
    ASSERT_EQ(run.driver.MessageBoxes().size(), 1u);
    EXPECT_NE(run.driver.MessageBoxes()[0].find("close no outline"), std::string::npos) << run.driver.MessageBoxes()[0];
  }
}

}  // namespace

namespace {

// Tools > Piece attributes with an upright grain on a piece made with a grain across:
// the grain line turns upright in every size (its last step asks for a grain line's
// two points; the right button goes on without them).
TEST_F(DraftingFeedbackTest, PieceAttributesTurnTheGrainLineAndShowIt) {
  Drafting run(sized, table);
  run.Rectangle();
  std::vector<uint8_t> across = NamedPieceRecord("Front");
  for (size_t block : {size_t{0}, size_t{1196}}) RecSetI16(across.data() + block, PieceRec::kDirection, 1);
  run.MakePiece(across);
  const auto grain = [&](int32_t piece, float p[6]) {
    for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (run.driver.Controller().GetElement(PackElementId(n, piece, 0), shape) != 0 && shape.GetType() == kGeomPieceInfo)
        return shape.GetPoints(p) >= 2;
    }
    return false;
  };
  float before[6] = {};
  ASSERT_TRUE(grain(pieces[0], before));
  ASSERT_NEAR(before[1], before[3], 1e-3f) << "made across";

  std::vector<uint8_t> upright = NamedPieceRecord("Front");
  RecSetI16(upright.data() + 1194, 0, 1);  // one piece block
  run.driver.AnswerDialog(12207, upright);
  run.driver.Start(12207);
  run.driver.Click(10, 7);
  run.driver.RightClick(10, 7);
  run.driver.RightClick(10, 7);
  run.Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    float p[6] = {};
    ASSERT_TRUE(grain(piece, p));
    EXPECT_NEAR(p[0], p[2], 1e-3f) << "upright";
    EXPECT_NEAR(std::fabs(p[3] - p[1]), 15, 1e-2f);
  }
}

}  // namespace
