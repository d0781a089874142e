// The commands of these groups as the command table has them, each run once through
// the headless driver on the sample bodice: one undo gives back the pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "control/ControllerMessages.h"
#include "control/ParamBranches.h"
#include "draw/ShapeBlockFile.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "formula/HistoryStep.h"
#include "formula/ConstructionRecords.h"
#include "platform/tests/TempFolder.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternGrading.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditTool.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Words(std::initializer_list<int16_t> words, size_t size) {
  std::vector<uint8_t> out(size, 0);
  size_t at = 0;
  for (int16_t w : words) out[at] = static_cast<uint8_t>(w & 0xFF), out[at + 1] = static_cast<uint8_t>(w >> 8), at += 2;
  out[size - 2] = 7;  // the exit word: OK
  return out;
}

// What a row feeds its command: a click on the chosen line, a click at a point
// beside it, a typed text.
struct Input {
  Input(char k, const char* t = "") : kind(k), text(t) {}
  char kind;  // 'E' the line, 'P' a point, 'G' a graded point, 'T' typed
  const char* text;
};

struct Row {
  Row(int32_t c, std::vector<Input> in, int16_t d = 0, std::vector<uint8_t> r = {}, size_t at = 0, bool first = false)
      : command(c), inputs(std::move(in)), dialog(d), record(std::move(r)), pathAt(at), symmetryPointFirst(first) {}
  int32_t command;
  std::vector<Input> inputs;
  int16_t dialog;  // answered with `record`
  std::vector<uint8_t> record;
  size_t pathAt;   // where the record takes the part file's path (0: none)
  bool symmetryPointFirst;  // a symmetry point is set before the command
};

class AuthoredCommandsTest : public ::testing::Test {
 protected:
  // The pattern's bytes: its elements, pieces and tables as the file keeps them, and
  // its named formulas. The construction history's own bookkeeping (its undo levels,
  // the undone steps kept for redo) is left out.
  static std::string Bytes(CParametricPattern& data) {
    return WrittenToMemory([&](CFileStream& out) {
      return data.CPatternData::Write(out) != 0 ? 1 : data.GetNamedFormulaList().Write(out);
    });
  }
  void SetUp() override {
    const std::vector<uint8_t> commands = ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_words.assign(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words));
    // The runs on the sample as its file has it draft in the current size alone
    // (the program folder ships the all-sizes option on); the runs in every size
    // turn it on (ReadSampleInEverySize).
    g_sysAttr.m_words[61] = 0;
    // A part of one line for the pastes.
    part = dir.Path() + "/mark.pbu";
    CShapeFile file;
    auto line = std::make_unique<CShape>();
    const float p[4] = {0, 0, 2, 1};
    line->SetGeometry(kGeomLine, p, nullptr);
    file.Add(std::move(line));
    ASSERT_EQ(file.Save(part.c_str()), 0);
  }
  void TearDown() override { std::copy(m_words.begin(), m_words.end(), std::begin(g_sysAttr.m_words)); }

  // The sample bodice, as its file has it.
  static bool ReadSample(CParametricPattern& data) {
    CFileStream in;
    if (!in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false)) return false;
    const bool read = data.Read(in) == 0;
    in.Close();
    return read;
  }
  // A line of the base size inside the driver's view, and its middle.
  bool FindLine(CParametricPattern& data, CCommandDriver& driver, FPoint* middle) {
    const int32_t master = data.GetMasterPiece();
    for (int32_t n = 1; n < 500; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, master, 0), shape) == 0 || shape.GetType() != kGeomLine)
        continue;
      float p[4] = {};
      shape.GetPoints(p);
      const FPoint mid{(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
      if (mid.x > -4 && mid.x < 34 && mid.y > -4 && mid.y < 24 && std::hypot(p[2] - p[0], p[3] - p[1]) > 2) {
        *middle = mid;
        return true;
      }
    }
    return false;
  }

  CCommandTable table;
  std::vector<int16_t> m_words;
  TempFolder dir;
  std::string part;
};

TEST_F(AuthoredCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  const Row rows[] = {
      {12201, {{'E'}}, 12201, Words({5}, 4)},
      {12216, {}, 12216, Words({2}, 356)},
      {12217, {{'T', "3"}}},
      {12215, {{'E'}}, 12215, Words({1}, 356)},
      {12203, {{'E'}, {'T', "2"}}},
      {12805, {{'E'}}},
      {12804, {{'E'}}},
      {12801, {{'E'}}},
      {12802, {}, 0, {}, 0, true},
      {12803, {{'T', "0.5"}, {'P'}}},
      {12806, {{'P'}}, 12806, Words({0, 0, 1}, 8)},
      {12701, {{'E'}}},
      {12702, {{'P'}, {'P'}}, 12702, Words({0}, 260), 2},
      {12703, {{'P'}}, 12703, Words({0, 1}, 280), 22},
      {12001, {{'P'}, {'T', "vx"}}},
      {12002, {{'P'}, {'T', "vy"}}},
      {12003, {{'P'}, {'P'}, {'T', "vd"}}},
      {12004, {{'E'}, {'T', "vl"}}},
      {12005, {{'P'}, {'P'}, {'T', "vdx"}}},
      {12006, {{'P'}, {'P'}, {'T', "vdy"}}},
      {12007, {{'P'}, {'P'}, {'T', "va"}}},
      {12008, {{'E'}, {'P'}, {'P'}, {'T', "vlp"}}},
      {12010, {{'G'}, {'T', "vrx"}}},
      {12011, {{'G'}, {'T', "vry"}}},
      {12012, {{'E'}, {'E'}, {'T', "vld"}}},
      {12013, {{'E'}, {'T', "vls"}}},
      {13001, {{'E'}, {'T', "1"}}},
      {13002, {{'E'}}, 13002, Words({}, 42)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Register(driver.Controller());
    CRecordBranchSteps branches;  // as the program registers them
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    FPoint line;
    ASSERT_TRUE(FindLine(data, driver, &line));
    if (row.symmetryPointFirst) {
      driver.AnswerDialog(12806, Words({0, 0, 0}, 8));
      driver.Start(12806);
      driver.Click(line.x + 2, line.y + 2);
      ASSERT_NE(driver.Controller().m_symmetryRef, 0);
      driver.EndCommands();
    }
    // The sample has no grading points: for the rule values each point of the base size
    // becomes one, in number order, and the first inside the driver's view is clicked.
    FPoint graded{-100, -100};
    int32_t gradedNumber = 0;
    const bool grades = std::any_of(row.inputs.begin(), row.inputs.end(), [](const Input& i) { return i.kind == 'G'; });
    const int32_t master = data.GetMasterPiece();
    for (int32_t n = 1; grades && n <= data.GetPointTable().GetPointCount(master); ++n) {
      ASSERT_EQ(data.GetGrading().AddGradePoint(n), n);
      float x = 0, y = 0;
      if (gradedNumber == 0 && data.GetPointTable().GetPointCoords(master, n, &x, &y) == 0 && x > -4 && x < 34 &&
          y > -4 && y < 24)
        graded = {x, y}, gradedNumber = n;
    }
    if (grades) data.CommitJournalStep(0);
    const std::string before = Bytes(data);
    std::vector<uint8_t> record = row.record;
    if (row.pathAt != 0) std::memcpy(record.data() + row.pathAt, part.c_str(), part.size());
    if (row.dialog != 0) driver.AnswerDialog(row.dialog, record);
    driver.Start(row.command);
    int clicks = 0;
    for (const Input& input : row.inputs) {
      if (input.kind == 'E') driver.Click(line.x, line.y);
      if (input.kind == 'P') driver.Click(line.x + 1.0f + static_cast<float>(clicks++), line.y + 3.0f);
      if (input.kind == 'G') {
        ASSERT_GT(graded.x, -99) << "the sample has a graded point in view";
        driver.Click(graded.x, graded.y);
      }
      if (input.kind == 'T') driver.Type(input.text);
    }
    EXPECT_FALSE(driver.RanAway());
    // The command ran to its end, or waits again at its first step for the next.
    CCommandScript* script = driver.Controller().GetCurrentScript();
    if (script != nullptr) {
      EXPECT_EQ(script->m_currentStep, 0);
    }
    driver.EndCommands();
    const std::string after = Bytes(data);
    // The commands that change the pattern did: elements, or a named value (the
    // settings and the register leave it as it was).
    const std::vector<int32_t> changing = {12201, 12215, 12203, 12805, 12804, 12802, 12803, 12806, 12702,
                                           12703, 12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008,
                                           12010, 12011, 12012, 12013, 13001, 13002};
    EXPECT_EQ(after != before, std::find(changing.begin(), changing.end(), row.command) != changing.end());
    if (grades) {
      // The value names the clicked point's grading point.
      const char *name = nullptr, *text = nullptr;
      const CNamedFormulaList& values = data.GetNamedFormulaList();
      ASSERT_TRUE(values.GetCount() > 0 && values.GetAt(values.GetCount() - 1, &name, &text));
      EXPECT_EQ(std::string(text),
                std::string(row.command == 12010 ? "RX(P" : "RY(P") + std::to_string(gradedNumber) + ")");
    }
    if (data.CanUndo() && after != before) data.Undo();
    const std::string undone = Bytes(data);
    size_t at = 0;
    while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
    EXPECT_TRUE(undone == before) << "the bytes differ from offset " << at;
  }
  std::remove(CParRecord::PathOf(10405).c_str());
}

// The placed copy from its script on the sample: a line picked, the turn step passed
// with the keys of the row, the copy placed at a click. The copy is one drawing block
// in piece 999 with the line's middle at the click, flipped as the keys asked (each
// press flips once more); one undo takes it back.
TEST_F(AuthoredCommandsTest, APlacedCopyGoesWhereItIsClickedFlippedAsTheKeysAsk) {
  struct Row {
    const char* name;
    std::vector<int32_t> keys;  // pressed at the turn step
    int16_t leftRight, upDown;  // the record's flips afterwards
    bool rightClick = false;    // the turn step passed over with the right button
  };
  const Row rows[] = {
      {"no key", {}, 0, 0},
      {"the turn passed over", {}, 0, 0, true},
      {"Shift flips left to right", {kKeyShift}, 1, 0},
      {"Ctrl flips upside down", {kKeyControl}, 0, 1},
      {"Shift twice is no flip", {kKeyShift, kKeyShift}, 0, 0},
      {"Shift, then Ctrl", {kKeyShift, kKeyControl}, 1, 1},
  };
  const FPoint target{20, 10};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Register(driver.Controller());
    CRecordBranchSteps branches;
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    FPoint middle;
    ASSERT_TRUE(FindLine(data, driver, &middle));
    float ends[4] = {};
    for (int32_t n = 1; n < 500 && ends[0] == 0 && ends[2] == 0; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0 ||
          shape.GetType() != kGeomLine)
        continue;
      float p[4] = {};
      shape.GetPoints(p);
      if (std::fabs((p[0] + p[2]) / 2 - middle.x) < 1e-4f && std::fabs((p[1] + p[3]) / 2 - middle.y) < 1e-4f)
        std::copy(p, p + 4, ends);
    }
    const std::string before = Bytes(data);
    driver.Start(13003);
    driver.Click(middle.x, middle.y);
    driver.RightClick(middle.x, middle.y);
    for (int32_t key : row.keys) {
      driver.Press(key);
      driver.Release(key);
    }
    if (row.rightClick) {
      driver.RightClick(middle.x + 3, middle.y + 3);
    } else {
      driver.Click(middle.x + 3, middle.y + 3);  // the turn step: no drag in the driver, no turn
    }
    driver.Click(target.x, target.y);
    EXPECT_FALSE(driver.RanAway());
    const CCommandScript* script = driver.Controller().GetCurrentScript();
    EXPECT_EQ(script == nullptr ? 0 : script->m_currentStep, 0) << "the command waits at its first step again";
    driver.EndCommands();
    CParRecord record(10);
    ASSERT_TRUE(record.Read(13003));
    EXPECT_EQ(record.Word(0), row.leftRight);
    EXPECT_EQ(record.Word(2), row.upDown);
    // The copy's ends: the line's half length either side of the click, flipped.
    float hx = (ends[2] - ends[0]) / 2, hy = (ends[3] - ends[1]) / 2;
    if (row.leftRight != 0) hx = -hx;
    if (row.upDown != 0) hy = -hy;
    std::vector<std::array<float, 4>> blocks;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, 999, 0), shape) == 0 || shape.GetType() != kGeomDrawBlock)
        continue;
      EXPECT_EQ(shape.GetFlags() & 0x808000u, 0x808000u);
      const auto* bytes = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
      int32_t count = 0;
      std::memcpy(&count, bytes + DrawBlock::kCount, 4);
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* sub = bytes + DrawBlock::kHeaderSize + static_cast<size_t>(i) * DrawBlock::kSubSize;
        std::array<float, 4> g{};
        std::memcpy(g.data(), sub + DrawBlock::kSubGeometry, sizeof g);
        blocks.push_back(g);
      }
    }
    ASSERT_EQ(blocks.size(), 1u) << "one part: the line";
    EXPECT_NEAR(blocks[0][0], target.x - hx, 1e-3f);
    EXPECT_NEAR(blocks[0][1], target.y - hy, 1e-3f);
    EXPECT_NEAR(blocks[0][2], target.x + hx, 1e-3f);
    EXPECT_NEAR(blocks[0][3], target.y + hy, 1e-3f);
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == before) << "one undo takes the copy back";
  }
  std::remove(CParRecord::PathOf(13003).c_str());
}

// The mode switches as the table has them, each started while delete elements waits
// for its picks on the sample: the waiting command takes the pick or point mode and
// locks it, the nearest pick (mode 0) as well. Nothing of the pattern changes.
TEST_F(AuthoredCommandsTest, ModeSwitchesSetTheWaitingCommandsMode) {
  struct Row {
    int32_t command;
    int16_t pickMode, pointMode;  // -1: as the waiting step has it
    int16_t lock;
  };
  const Row rows[] = {
      {13101, 0, -1, 1},  {13102, 1, -1, 1}, {13103, 2, -1, 1}, {13104, 3, -1, 1}, {13105, 4, -1, 1},
      {13106, 5, -1, 1},  {13111, -1, 0, 2}, {13113, -1, 2, 2}, {13114, -1, 3, 2}, {13115, -1, 4, 2},
      {13116, -1, 5, 2},  {13117, -1, 6, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Register(driver.Controller());
    const std::string before = Bytes(data);
    driver.Start(10403);
    CCommandScript* waiting = driver.Controller().GetCurrentScript();
    ASSERT_NE(waiting, nullptr);
    const int16_t pick = waiting->m_pickMode, point = waiting->m_pointMode;
    driver.Start(row.command);
    ASSERT_EQ(driver.Controller().GetCurrentScript(), waiting) << "the switch ended, the command waits on";
    EXPECT_EQ(waiting->m_pickMode, row.pickMode < 0 ? pick : row.pickMode);
    EXPECT_EQ(waiting->m_pointMode, row.pointMode < 0 ? point : row.pointMode);
    EXPECT_EQ(waiting->m_modeLock, row.lock);
    EXPECT_EQ(waiting->m_currentStep, 0);
    driver.EndCommands();
    EXPECT_TRUE(Bytes(data) == before);
  }
}

// The style's history remembers a pasted part's file name only when something was
// pasted from it.
TEST_F(AuthoredCommandsTest, APastedPartIsRememberedByItsNameOnlyWhenPasted) {
  CParametricPattern data;
  ASSERT_TRUE(ReadSample(data));
  CCommandDriver driver(data, table);
  CCommandGroups groups;
  groups.Register(driver.Controller());
  const int before = data.GetStepList().GetPbuCount();
  for (const std::string& path : {dir.Path() + "/missing.pbu", part}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> record = Words({0}, 260);
    std::memcpy(record.data() + 2, path.c_str(), path.size());
    driver.AnswerDialog(12702, record);
    driver.Start(12702);
    driver.Click(2, 2);
    driver.Click(6, 4);
    driver.EndCommands();
  }
  ASSERT_EQ(data.GetStepList().GetPbuCount(), before + 1);
  EXPECT_STREQ(data.GetStepList().GetPbuName(before), "mark.pbu");
}

// The drafting commands with the program's draw tool: each run once on the sample
// from clicks at world points and typed values, the elements it made checked, and
// one undo giving back the pattern's bytes.
class AuthoredDrawingTest : public AuthoredCommandsTest {
 protected:
  // The draw tool handed to the groups, line A found (its middle through *a) and
  // line B drawn with the horizontal line from line A's (0, 6) to (8, 6).
  bool WithLineB(CParametricPattern& data, CCommandDriver& driver, CCommandGroups& groups, FPoint* a) {
    groups.Tools().draw = &g_drawTool;
    groups.Register(driver.Controller());
    if (!FindLine(data, driver, a)) return false;
    driver.Start(10203);
    driver.Click(0, 6);
    driver.Click(8, 14);
    driver.EndCommands();
    return true;
  }
  // The number of the base size's line whose middle is `mid` (0: none).
  static int32_t LineNumberAt(CParametricPattern& data, CCommandDriver& driver, const FPoint& mid) {
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      float p[4] = {};
      if (driver.Controller().GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0 ||
          shape.GetType() != kGeomLine)
        continue;
      shape.GetPoints(p);
      if (std::fabs((p[0] + p[2]) / 2 - mid.x) < 1e-4f && std::fabs((p[1] + p[3]) / 2 - mid.y) < 1e-4f) return n;
    }
    return 0;
  }
  // The sample with drafting in every checked size, every size checked, the base
  // size current.
  static bool ReadSampleInEverySize(CParametricPattern& data) {
    if (!ReadSample(data)) return false;
    g_sysAttr.m_words[61] = 1;
    CPieceTable& pieces = data.GetPieceTable();
    for (int k = 1; k <= pieces.GetShownPieceCount(); ++k) pieces.SetPieceChecked(pieces.GetShownPieceId(k), 1);
    pieces.SetCurrentPiece(data.GetMasterPiece());
    return true;
  }
  // How many elements of each type (line, arc, curve) the base size holds.
  static std::vector<int> Counts(CParametricPattern& data, CCommandDriver& driver) {
    std::vector<int> out(3, 0);
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0) continue;
      const int16_t type = shape.GetType();
      if (type == kGeomLine) ++out[0];
      if (type == kGeomArc) ++out[1];
      if (type == kGeomSmoothCurve) ++out[2];
    }
    return out;
  }
};

TEST_F(AuthoredDrawingTest, EachDrawsOnTheSampleAndOneUndoGivesBackItsBytes) {
  // What a row feeds: 'P' a click at its point (0: beside line A), 'A' and 'B' a
  // click on line A (the sample's line found first) or B (a horizontal line drawn
  // first), 'T' typed.
  struct Step {
    char kind = 0;
    float x = 0, y = 0;
    const char* text = nullptr;
  };
  struct DrawRow {
    int32_t command;
    std::vector<Step> steps;
    int lines, arcs, curves;  // the elements of each type it makes
    int16_t dialog;
    std::vector<uint8_t> record;
    std::vector<float> line = {};  // one new line's ends, when checked
  };
  auto texts = [](std::initializer_list<std::pair<size_t, const char*>> at, size_t size) {
    std::vector<uint8_t> out(size, 0);
    for (const auto& [offset, text] : at) std::memcpy(out.data() + offset, text, std::strlen(text));
    out[size - 2] = 7;  // the exit word: OK
    return out;
  };
  std::vector<uint8_t> triangle = texts({{0, "6"}, {256, "5"}, {512, "5"}}, 794);
  const DrawRow rows[] = {
      {10203, {{'P', 10, 10}, {'P', 14, 16}}, 1, 0, 0, 0, {}, {10, 10, 14, 10}},
      {10204, {{'P', 10, 10}, {'P', 14, 16}}, 1, 0, 0, 0, {}, {10, 10, 10, 16}},
      {10207, {{'P', 10, 10}, {'T', 0, 0, "3"}}, 0, 1, 0, 0, {}},
      // Four parts give five lines but the first, from A's start to B's start, would
      // lie along A (B starts on it): left out.
      {10216, {{'A'}, {'B'}, {'T', 0, 0, "4"}}, 4, 0, 0, 0, {}},
      {10225, {{'A'}, {'B'}, {'T', 0, 0, "2"}}, -1, 0, 0, 0, {}},
      {10226, {{'P', 10, 10}}, 4, 0, 0, 10226, texts({{0, "10"}, {128, "20"}, {256, "10"}}, 386),
       {0, 10, 5, 20}},
      {10229, {{'P', 10, 10}}, 3, 0, 0, 10229, triangle},
      {10215, {{'A'}, {'T', 0, 0, "5"}, {'P', 0, 0}, {'T', 0, 0, "90"}}, 1, 0, 0, 0, {}},
      {10213, {{'A'}, {'T', 0, 0, "4"}, {'A'}, {'P', 0, 0}}, 1, 0, 0, 0, {}},
      {10214, {{'P', 0, 0}, {'A'}, {'T', 0, 0, "3"}}, 1, 0, 0, 0, {}},
      // The foot is the click on line A at (0, 20.75), placed at the tenth: (0, 20.8).
      {10212, {{'A'}, {'T', 0, 0, "3"}, {'A'}, {'P', 0, 0}}, 1, 0, 0, 0, {}, {3, 20.8f, 0, 20.8f}},
  };
  for (const DrawRow& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    FPoint a;
    // Line B, drawn first with the horizontal line: from line A's (0, 6) to (8, 6).
    ASSERT_TRUE(WithLineB(data, driver, groups, &a));
    const FPoint b{5, 6};
    const std::string before = Bytes(data);
    const std::vector<int> counted = Counts(data, driver);
    if (row.dialog != 0) driver.AnswerDialog(row.dialog, row.record);
    driver.Start(row.command);
    for (const Step& step : row.steps) {
      if (step.kind == 'P') driver.Click(step.x == 0 ? a.x + 1 : step.x, step.y == 0 ? a.y + 1 : step.y);
      if (step.kind == 'A') driver.Click(a.x, a.y);
      if (step.kind == 'B') driver.Click(b.x, b.y);
      if (step.kind == 'T') driver.Type(step.text);
    }
    EXPECT_FALSE(driver.RanAway());
    EXPECT_EQ(driver.Controller().GetCurrentScript() == nullptr ? 0 : driver.Controller().GetCurrentScript()->m_currentStep, 0)
        << "the command waits inside its steps";
    driver.EndCommands();
    const std::vector<int> made = Counts(data, driver);
    if (row.lines >= 0) EXPECT_EQ(made[0] - counted[0], row.lines);
    else EXPECT_GT(made[0], counted[0]);
    EXPECT_EQ(made[1] - counted[1], row.arcs);
    EXPECT_EQ(made[2] - counted[2], row.curves);
    if (!row.line.empty()) {
      std::vector<std::vector<float>> made;
      for (int32_t n = 1; n < 2000; ++n) {
        CShape shape;
        if (driver.Controller().GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0 ||
            shape.GetType() != kGeomLine)
          continue;
        float p[4] = {};
        shape.GetPoints(p);
        made.push_back({p[0], p[1], p[2], p[3]});
      }
      const bool found = std::any_of(made.begin(), made.end(), [&](const std::vector<float>& m) {
        for (int k = 0; k < 4; ++k)
          if (std::fabs(m[k] - row.line[k]) > 0.01f) return false;
        return true;
      });
      EXPECT_TRUE(found) << "no line from (" << row.line[0] << ", " << row.line[1] << ") to (" << row.line[2] << ", "
                         << row.line[3] << ")";
    }
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == before);
  }
}

// The point-chain, parallel, bisector and arc-chain commands drafted in every size of
// the sample: each size gets the figure (its new elements' types counted, one box
// checked where the clicks fix it), and one undo gives back the pattern's bytes.
TEST_F(AuthoredDrawingTest, ChainAndParallelCommandsDrawInEverySize) {
  struct Step {
    // 'P' a click at (x, y) (0, 0: beside line A), 'F' 3 right of line A's middle,
    // 'A'/'B' on line A/B, 'R' a right click, 'T' typed
    char kind = 0;
    float x = 0, y = 0;
    const char* text = nullptr;
  };
  // A side of a box that is not checked.
  const float kAnyValue = std::numeric_limits<float>::quiet_NaN();
  struct DrawRow {
    int32_t command;
    std::vector<Step> steps;
    int lines, arcs, curves;
    std::vector<float> box;  // one new element's box (xmin, ymin, xmax, ymax) in every size
    int16_t waitsAt = 0;     // the step it waits at afterwards (a repeating command)
  };
  const DrawRow rows[] = {
      {10201, {{'P', 10, 10}, {'P', 14, 16}, {'P', 18, 10}, {'R', 18, 10}}, 2, 0, 0, {14, 10, 18, 16}},
      {10202, {{'P', 10, 10}, {'P', 14, 16}}, 1, 0, 0, {10, 10, 14, 16}},
      {10205, {{'P', 10, 10}, {'P', 13, 14}}, 0, 1, 0, {5, 5, 15, 15}},
      {10206, {{'P', 10, 10}, {'P', 16, 10}}, 0, 1, 0, {10, 7, 16, 13}},
      {10208, {{'P', 10, 10}, {'P', 14, 16}, {'P', 18, 10}, {'R', 18, 10}}, 0, 0, 1, {}},
      {10209, {{'P', 10, 10}, {'P', 14, 16}}, 4, 0, 0, {10, 16, 14, 16}},
      {10227, {{'P', 10, 10}, {'P', 20, 10}, {'R', 20, 10}, {'T', 0, 0, "2"}}, 0, 0, 1, {}},
      // Three half circles over 4, the first from (10, 10) to (14, 10) bulging 2 up.
      {10222, {{'P', 10, 10}, {'P', 22, 10}, {'T', 0, 0, "3"}}, 0, 3, 0, {10, 10, 14, 12}},
      // A chain of three points ended by a right click: the curve through them, from
      // (10, 10) to (18, 10) over the middle one (how far above it is the curve's).
      {10224, {{'P', 10, 10}, {'P', 14, 16}, {'P', 18, 10}, {'R', 18, 10}}, 0, 0, 1, {10, 10, 18, kAnyValue}},
      {10211, {{'A'}, {'P', 0, 0}}, 1, 0, 0, {}},
      {10210, {{'T', 0, 0, "2"}, {'A'}, {'P', 0, 0}}, 1, 0, 0, {}, 3},
      {10217, {{'A'}, {'B'}, {'T', 0, 0, "5"}}, 1, 0, 0, {}},
      // No length: from the point to its foot on line A (x = 0), the side not asked.
      {10212, {{'A'}, {'T', 0, 0, "0"}, {'F'}}, 1, 0, 0, {0, 0, 3, 0}},
  };
  for (const DrawRow& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSampleInEverySize(data));
    CCommandDriver driver(data, this->table);
    CCommandGroups groups;
    FPoint a;
    ASSERT_TRUE(WithLineB(data, driver, groups, &a));
    driver.Controller().SetToolSteps(&ToolStepsPort());
    CIntArray targets;
    driver.Controller().GetApplySizes(targets);
    ASSERT_GT(targets.GetSize(), 1);
    const FPoint b{5, 6};
    // The commands on picked elements draw only in the sizes that hold them: those
    // of line A's piece (the sample's other piece has no element of its number).
    const bool onElements = row.steps[0].kind == 'A' || row.steps[1].kind == 'A';
    const int32_t lineA = LineNumberAt(data, driver, a);
    ASSERT_NE(lineA, 0);
    int holding = 0;
    // What each size holds before: its elements by type.
    auto counts = [&](int32_t piece) {
      std::vector<int> out(3, 0);
      for (int32_t n = 1; n < 2000; ++n) {
        CShape shape;
        if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0) continue;
        const int16_t type = shape.GetType();
        out[0] += type == kGeomLine, out[1] += type == kGeomArc, out[2] += type == kGeomSmoothCurve;
      }
      return out;
    };
    std::vector<std::vector<int>> before;
    for (int k = 0; k < targets.GetSize(); ++k) before.push_back(counts(targets.GetAt(k)));
    const std::string bytes = Bytes(data);
    driver.Start(row.command);
    for (const Step& step : row.steps) {
      const bool beside = step.x == 0 && step.y == 0;
      if (step.kind == 'P') driver.Click(beside ? a.x + 1 : step.x, beside ? a.y + 1 : step.y);
      if (step.kind == 'F') driver.Click(a.x + 3, a.y);
      if (step.kind == 'A') driver.Click(a.x, a.y);
      if (step.kind == 'B') driver.Click(b.x, b.y);
      if (step.kind == 'R') driver.RightClick(step.x, step.y);
      if (step.kind == 'T') driver.Type(step.text);
    }
    EXPECT_FALSE(driver.RanAway());
    CCommandScript* script = driver.Controller().GetCurrentScript();
    EXPECT_EQ(script == nullptr ? 0 : script->m_currentStep, row.waitsAt) << "where the command waits";
    driver.EndCommands();
    for (int k = 0; k < targets.GetSize(); ++k) {
      const int32_t piece = targets.GetAt(k);
      SCOPED_TRACE(piece);
      CShape shapeA;
      const bool holds = driver.Controller().GetElement(PackElementId(lineA, piece, 0), shapeA) != 0 && shapeA.GetType() > 0;
      holding += holds;
      const int expected = !onElements || holds ? 1 : 0;
      const std::vector<int> after = counts(piece);
      EXPECT_EQ(after[0] - before[k][0], row.lines * expected);
      EXPECT_EQ(after[1] - before[k][1], row.arcs * expected);
      EXPECT_EQ(after[2] - before[k][2], row.curves * expected);
      if (expected == 0) continue;
      if (row.box.empty()) continue;
      std::vector<float> want = row.box;
      // The perpendicular's box is relative to line A's middle.
      if (row.command == 10212) want = {a.x + want[0], a.y + want[1], a.x + want[2], a.y + want[3]};
      bool found = false;
      for (int32_t n = 1; n < 2000 && !found; ++n) {
        CShape shape;
        float box[4] = {};
        if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || !shape.GetBoundingBox(box)) continue;
        found = true;
        for (int k = 0; k < 4; ++k) found = found && (std::isnan(want[k]) || std::fabs(box[k] - want[k]) < 0.06f);
      }
      EXPECT_TRUE(found) << "no element in the box (" << want[0] << ", " << want[1] << ", " << want[2] << ", " << want[3]
                         << ")";
    }
    EXPECT_GT(holding, 1) << "line A in more than one size";
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == bytes);
  }
}

// The smart line's forms, each from its own command in every size of the sample:
// the typed second point of the curve, the segments (shown while placed, inserted
// only at the end), and the lines across and upright to a clicked end or a typed
// length. The form's flags are kept in the history with their step for the replay.
TEST_F(AuthoredDrawingTest, SmartLineFormsFromTheirCommands) {
  struct Step {
    char kind;  // 'P' a click, 'R' a right click, 'T' typed
    float x = 0, y = 0;
    const char* text = nullptr;
  };
  struct SmartRow {
    const char* what;
    int32_t command;
    std::vector<Step> steps;
    int lines, curves;
    std::vector<std::array<float, 4>> ends;  // each new line's ends, in every size
    std::vector<float> box;                  // or the new curve's box
    uint16_t formFlags;                      // recorded with step 3 or 7 (0: no form step)
    int16_t formArg;
  };
  const SmartRow rows[] = {
      {"curve, the second point typed as an offset from the start",
       10224, {{'P', 10, 10}, {'T', 0, 0, "x4y6"}, {'P', 18, 10}, {'R', 18, 10}}, 0, 1, {}, {10, 10, 18, 16}, 0, 0},
      {"segments", 10230, {{'P', 10, 10}, {'P', 14, 16}, {'P', 18, 10}, {'R', 18, 10}}, 2, 0,
       {{10, 10, 14, 16}, {14, 16, 18, 10}}, {}, 2, 6},
      {"segments, the second point typed", 10230, {{'P', 10, 10}, {'T', 0, 0, "x4y6"}, {'P', 18, 10}, {'R', 18, 10}},
       2, 0, {{10, 10, 14, 16}, {14, 16, 18, 10}}, {}, 2, 6},
      {"across to a clicked end", 10231, {{'P', 10, 10}, {'P', 16, 13}}, 1, 0, {{10, 10, 16, 10}}, {}, 2, 2},
      {"across by a typed length", 10231, {{'P', 10, 10}, {'T', 0, 0, "5"}}, 1, 0, {{10, 10, 15, 10}}, {}, 2, 2},
      {"upright by a typed length", 10232, {{'P', 20, 2}, {'T', 0, 0, "3"}}, 1, 0, {{20, 2, 20, 5}}, {}, 1, 2},
      {"upright to a clicked end", 10232, {{'P', 20, 2}, {'P', 24, -3}}, 1, 0, {{20, 2, 20, -3}}, {}, 1, 2},
  };
  for (const SmartRow& row : rows) {
    SCOPED_TRACE(row.what);
    CParametricPattern data;
    ASSERT_TRUE(ReadSampleInEverySize(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().draw = &g_drawTool;
    groups.Register(driver.Controller());
    CDesignController& c = driver.Controller();
    CIntArray targets;
    c.GetApplySizes(targets);
    ASSERT_GT(targets.GetSize(), 1);
    // Each element's type with its box (a curve) or its ends (a line), in number order.
    struct Made {
      int16_t type;
      float at[4];
    };
    auto shapes = [&](int32_t piece) {
      std::vector<Made> out;
      for (int32_t n = 1; n < 2000; ++n) {
        CShape shape;
        if (c.GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
        Made made{shape.GetType(), {}};
        if (made.type == kGeomLine) shape.GetPoints(made.at);
        else shape.GetBoundingBox(made.at);
        out.push_back(made);
      }
      return out;
    };
    std::vector<size_t> before;
    for (int k = 0; k < targets.GetSize(); ++k) before.push_back(shapes(targets.GetAt(k)).size());
    const std::string bytes = Bytes(data);
    // The flags of the form step's record, read while the command runs (the history
    // step goes when the command completes).
    class CFormWatch : public CToolStepsAdapter {
     public:
      explicit CFormWatch(int16_t arg) : CToolStepsAdapter(g_drawTool), m_arg(arg) {}
      void ExecuteDrawStep(CDesignController& dc, CGeoRef* refs) override {
        CToolStepsAdapter::ExecuteDrawStep(dc, refs);
        const CHistoryStep* step = g_stepStack.GetCurrentStep();
        for (int16_t k = 0; k < step->GetRecordCount(); ++k)
          if (step->GetRecord(k)->GetArgumentIndex() == m_arg) m_flags = step->GetRecord(k)->GetResultFlags();
      }
      int16_t m_arg;
      int m_flags = -1;
    } watch(row.formArg);
    c.SetToolSteps(&watch);
    driver.Start(row.command);
    for (size_t k = 0; k < row.steps.size(); ++k) {
      const Step& step = row.steps[k];
      // Before the right click that ends it, nothing of the line is in the pattern
      // yet: the segments are only shown.
      if (step.kind == 'R') {
        EXPECT_EQ(shapes(targets.GetAt(0)).size(), before[0]) << "inserted before the end";
      }
      if (step.kind == 'P') driver.Click(step.x, step.y);
      if (step.kind == 'R') driver.RightClick(step.x, step.y);
      if (step.kind == 'T') driver.Type(step.text);
    }
    EXPECT_FALSE(driver.RanAway());
    EXPECT_EQ(c.GetCurrentScript() == nullptr ? 0 : c.GetCurrentScript()->m_currentStep, 0) << "the command completed";
    while (c.GetCurrentScript() != nullptr) c.EndCommand();
    c.SetToolSteps(nullptr);
    if (row.formFlags != 0) {
      EXPECT_EQ(watch.m_flags, row.formFlags) << "the form's flags in the history";
    }
    for (int k = 0; k < targets.GetSize(); ++k) {
      SCOPED_TRACE(targets.GetAt(k));
      const std::vector<Made> after = shapes(targets.GetAt(k));
      ASSERT_EQ(after.size(), before[k] + static_cast<size_t>(row.lines + row.curves));
      int lines = 0, curves = 0;
      for (size_t n = before[k]; n < after.size(); ++n) {
        const Made& shape = after[n];
        if (shape.type == kGeomSmoothCurve) {
          ++curves;
          const float* box = shape.at;
          // The curve runs from the start over the typed point (14, 16) to the end.
          EXPECT_NEAR(box[0], row.box[0], 0.06f);
          EXPECT_NEAR(box[1], row.box[1], 0.06f);
          EXPECT_NEAR(box[2], row.box[2], 0.06f);
          EXPECT_GE(box[3], row.box[3] - 0.06f);
          continue;
        }
        ASSERT_EQ(shape.type, kGeomLine);
        const float* p = shape.at;
        const std::array<float, 4>& want = row.ends[static_cast<size_t>(lines++)];
        for (int e = 0; e < 4; ++e) EXPECT_NEAR(p[e], want[static_cast<size_t>(e)], 1e-3f) << "end value " << e;
      }
      EXPECT_EQ(lines, row.lines);
      EXPECT_EQ(curves, row.curves);
    }
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == bytes);
  }
}

// The program's tool steps, with the texts of the history's record of one argument
// read just after each draw step (a command that completes at once clears them).
class CRecordWatch : public CToolStepsAdapter {
 public:
  explicit CRecordWatch(int16_t argIndex) : CToolStepsAdapter(g_drawTool), m_arg(argIndex) {}
  void ExecuteDrawStep(CDesignController& c, CGeoRef* refs) override {
    CToolStepsAdapter::ExecuteDrawStep(c, refs);
    m_texts.clear();
    const CHistoryStep* step = g_stepStack.GetCurrentStep();
    for (int16_t k = static_cast<int16_t>(step->GetRecordCount() - 1); k >= 0; --k) {
      const CConstructionRecord* record = step->GetRecord(k);
      if (record->GetArgumentIndex() != m_arg) continue;
      if (const auto* pick = dynamic_cast<const CElementPickRecord*>(record))
        for (int t = 0; t < pick->GetTextCount(); ++t) m_texts.push_back(pick->GetText(t).value_or(""));
      if (const auto* point = dynamic_cast<const CPointRecord*>(record))
        for (int t = 0; t < point->GetCount(); ++t) m_texts.push_back(point->GetText(t).value_or(""));
      if (const auto* typed = dynamic_cast<const CTextInputRecord*>(record))
        for (int t = 0; t < typed->GetCount(); ++t) m_texts.push_back(typed->GetText(t).value_or(""));
      break;
    }
  }
  int16_t m_arg;
  std::vector<std::string> m_texts;
};

// The draw tool's steps record what a replay needs while the command runs: the
// parallel's distance as step 1, a projection tag of the angle line's base start as
// step 6, those of the bisector's two arm starts (in the order picked) as step 4.
TEST_F(AuthoredDrawingTest, DrawToolStepsRecordWhatTheReplayNeeds) {
  CParametricPattern data;
  ASSERT_TRUE(ReadSample(data));
  CCommandDriver driver(data, table);
  CCommandGroups groups;
  FPoint a;
  ASSERT_TRUE(WithLineB(data, driver, groups, &a));
  CDesignController& c = driver.Controller();
  const int32_t lineA = LineNumberAt(data, driver, a);
  ASSERT_NE(lineA, 0);
  // Two arms of their own below the pattern, where a click hits nothing else: from
  // (26, -4) to (34, -4), and from (26, -4) to (34, 0).
  const std::array<std::array<float, 4>, 2> arms = {{{26, -4, 34, -4}, {26, -4, 34, 0}}};
  for (const auto& ends : arms) {
    driver.Start(10202);
    driver.Click(ends[0], ends[1]);
    driver.Click(ends[2], ends[3]);
    while (c.GetCurrentScript() != nullptr) c.EndCommand();
  }
  int32_t low = 0, slanted = 0;
  for (int32_t n = 1; n < 2000; ++n) {
    CShape shape;
    float p[4] = {};
    if (c.GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0 || shape.GetType() != kGeomLine) continue;
    shape.GetPoints(p);
    if (p[0] == 26 && p[1] == -4 && p[2] == 34) (p[3] == -4 ? low : slanted) = n;
  }
  ASSERT_NE(low, 0);
  ASSERT_NE(slanted, 0);
  const std::string prjA = "PRJ(E" + std::to_string(lineA) + ",";
  const std::string prjLow = "PRJ(E" + std::to_string(low) + ",", prjSlanted = "PRJ(E" + std::to_string(slanted) + ",";
  struct Row {
    const char* what;
    int32_t command;
    int16_t arg;
    std::vector<std::string> starts;  // what each recorded text starts with
  };
  const Row rows[] = {
      {"parallel", 10210, 0, {"2"}},
      {"angle line", 10215, 5, {prjA}},
      {"bisector, the slanted arm picked first", 10217, 3, {prjSlanted, prjLow}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CRecordWatch watch(row.arg);
    c.SetToolSteps(&watch);
    driver.Start(row.command);
    if (row.command == 10210) driver.Type("2");
    if (row.command == 10215) {
      driver.Click(a.x, a.y);
      driver.Type("5");
      driver.Click(a.x + 1, a.y + 1);
      driver.Type("90");
    }
    if (row.command == 10217) {
      driver.Click(32, -1);
      driver.Click(30, -4);
      driver.Type("5");
    }
    ASSERT_EQ(watch.m_texts.size(), row.starts.size());
    for (size_t k = 0; k < row.starts.size(); ++k) {
      const std::string& text = watch.m_texts[k];
      ASSERT_EQ(text.rfind(row.starts[k], 0), 0u) << text;
      // A tag's position along its element: 0 at the start (the place clicked
      // would give about a half).
      if (text.rfind("PRJ(", 0) == 0) {
        EXPECT_NEAR(std::atof(text.c_str() + row.starts[k].size()), 0, 1e-3) << text;
      }
    }
    while (c.GetCurrentScript() != nullptr) c.EndCommand();
  }
  c.SetToolSteps(nullptr);
}

}  // namespace

namespace {

// The edit menu's commands with the program's edit tool, on a pattern of one size
// whose lines are made as the editing model makes them: each run from clicks at
// world points and typed values, its figure checked, one undo giving back the bytes.
class AuthoredEditingTest : public AuthoredCommandsTest {
 protected:
  void Start(CParametricPattern& data) {
    data.GetPieceTable().AddPiece("S");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
  }
  int32_t Line(CParametricPattern& data, int32_t number, float x1, float y1, float x2, float y2, int32_t layer = 1) {
    CShape line;
    const float p[4] = {x1, y1, x2, y2};
    line.SetGeometry(kGeomLine, p, nullptr);
    return data.AddElement(piece, layer, number, line);
  }
  std::vector<float> Ends(CCommandDriver& driver, int32_t number) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return {};
    float p[4] = {};
    shape.GetPoints(p);
    return {p[0], p[1], p[2], p[3]};
  }
  int32_t piece = 0;
};

TEST_F(AuthoredEditingTest, TheEditCommandsFiguresFromClicksAndTypedValues) {
  // 'E' a pick at the point (Ctrl with 'C'), 'R' a right click, 'P' a click, 'T' typed.
  struct Step {
    char kind;
    float x = 0, y = 0;
    const char* text = nullptr;
  };
  struct EditRow {
    const char* name;
    int32_t command;
    float angle;  // the line from (1,0), 2 long, at this angle (degrees)
    std::vector<Step> steps;
    std::vector<float> want;  // element 1's ends afterwards
  };
  const float r3 = std::sqrt(3.0f);
  const EditRow rows[] = {
      {"move along two lines", 10409, 0,
       {{'E', 2, 0}, {'R'}, {'P', 1, 0}, {'P', 2, 0}, {'P', 5, 5}, {'P', 5, 6}}, {5, 5, 5, 7}},
      {"move by offsets", 10423, 0, {{'E', 2, 0}, {'R'}, {'T', 0, 0, "x2.5y-1"}}, {3.5f, -1, 5.5f, -1}},
      {"move by two points", 10408, 0, {{'E', 2, 0}, {'R'}, {'P', 10, 10}, {'P', 12, 13}}, {3, 3, 5, 3}},
      {"flip about x = 10", 10413, 0, {{'E', 2, 0}, {'R'}, {'P', 10, 7}}, {19, 0, 17, 0}},
      {"flip about y = 2", 10412, 0, {{'E', 2, 0}, {'R'}, {'P', 7, 2}}, {1, 4, 3, 4}},
      {"rotate +90 from three points", 10410, 0,
       {{'E', 2, 0}, {'R'}, {'P', 0, 0}, {'P', 5, 0}, {'P', 0, 5}}, {0, 1, 0, 3}},
      {"rotate by a typed angle", 10410, 0,
       {{'E', 2, 0}, {'R'}, {'P', 1, 0}, {'P', 8, 8}, {'R'}, {'T', 0, 0, "90"}}, {1, 0, 1, 2}},
      {"straighten level at 30", 10420, 30,
       {{'E', 1 + r3 / 2, 0.5f}, {'R'}, {'E', 1 + r3 / 2, 0.5f}, {'P', 1, 0}}, {1, 0, 3, 0}},
      {"straighten level at 200", 10420, 200,
       {{'E', 1 - 0.9397f, -0.3420f}, {'R'}, {'E', 1 - 0.9397f, -0.3420f}, {'P', 1, 0}}, {1, 0, -1, 0}},
      {"straighten level at 300", 10420, 300,
       {{'E', 1.5f, -r3 / 2}, {'R'}, {'E', 1.5f, -r3 / 2}, {'P', 1, 0}}, {1, 0, 3, 0}},
  };
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    CParametricPattern data;
    Start(data);
    const double a = row.angle * 3.14159265358979 / 180;
    ASSERT_GT(Line(data, 1, 1, 0, static_cast<float>(1 + 2 * std::cos(a)), static_cast<float>(2 * std::sin(a))), 0);
    data.CommitJournalStep(0);
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().edit = &g_editTool;
    groups.Register(driver.Controller());
    const std::string before = Bytes(data);
    driver.Start(row.command);
    for (const Step& step : row.steps) {
      if (step.kind == 'E' || step.kind == 'P') driver.Click(step.x, step.y);
      if (step.kind == 'C') driver.Click(step.x, step.y, kMouseControl);
      if (step.kind == 'R') driver.RightClick(step.x, step.y);
      if (step.kind == 'T') driver.Type(step.text);
    }
    EXPECT_FALSE(driver.RanAway());
    driver.EndCommands();
    for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
    const std::vector<float> got = Ends(driver, 1);
    ASSERT_EQ(got.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], row.want[k], 1e-3) << k;
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == before);
  }
}

// The driver with the program's edit tool on a pattern.
struct EditRun {
  EditRun(CPatternData& data, const CCommandTable& table) : driver(data, table) {
    groups.Tools().edit = &g_editTool;
    groups.Register(driver.Controller());
  }
  CCommandDriver driver;
  CCommandGroups groups;
};

// Line 1 picked for the move near its end (3, 0): the numbered point there comes
// along with the pick, and its number is no element number. Line 1 alone moves by
// (1, 1); line 2, numbered as that point, stays.
TEST_F(AuthoredEditingTest, AMoveTakesThePickedElementNotThePointBroughtAlong) {
  CParametricPattern data;
  Start(data);
  ASSERT_GT(Line(data, 1, 0, 0, 4, 0), 0);
  ASSERT_GT(Line(data, 2, 10, 10, 14, 10), 0);
  data.CommitJournalStep(0);
  EditRun run(data, table);
  CCommandDriver& driver = run.driver;
  driver.Start(10408);
  driver.Click(3, 0);
  driver.RightClick(20, 20);
  driver.Click(20, 20);
  driver.Click(21, 21);
  EXPECT_FALSE(driver.RanAway());
  driver.EndCommands();
  for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
  EXPECT_EQ(Ends(driver, 1), (std::vector<float>{1, 1, 5, 1}));
  EXPECT_EQ(Ends(driver, 2), (std::vector<float>{10, 10, 14, 10}));
}

// The move of the two lines at y = 0 and y = 5: both picked, then moved by the two
// points (10, 10) and (12, 13).
void MoveTheTwoLines(CCommandDriver& driver) {
  driver.Start(10408);
  driver.Click(2.8f, 0);
  driver.Click(1.2f, 5);
  driver.RightClick(20, 20);
  driver.Click(10, 10);
  driver.Click(12, 13);
}

// A recorded move of two picked lines by two points: the command's run re-evaluates
// its history records into its inputs, so the records must give back both picked
// lines (by number) and the two points (by their texts).
TEST_F(AuthoredEditingTest, ARecordedMoveGetsItsPickedLinesBackFromItsRecords) {
  CParametricPattern data;
  Start(data);
  ASSERT_GT(Line(data, 1, 1, 0, 3, 0), 0);
  ASSERT_GT(Line(data, 2, 1, 5, 3, 5), 0);
  data.CommitJournalStep(0);
  CCommandDriver driver(data, table);
  CCommandGroups groups;
  groups.Tools().edit = &g_editTool;
  groups.Register(driver.Controller());
  MoveTheTwoLines(driver);
  EXPECT_FALSE(driver.RanAway());
  driver.EndCommands();
  for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
  EXPECT_EQ(Ends(driver, 1), (std::vector<float>{3, 3, 5, 3}));
  EXPECT_EQ(Ends(driver, 2), (std::vector<float>{3, 8, 5, 8}));
  const CStepList& list = data.GetStepList();
  ASSERT_EQ(list.GetStepCount(), 1);
  const CHistoryStep* recorded = list.GetStep(0);
  ASSERT_GE(recorded->GetRecordCount(), 2);
  EXPECT_EQ(recorded->GetRecord(0)->GetTypeCode(), kRecordElementPick);
  EXPECT_EQ(recorded->GetRecord(1)->GetTypeCode(), kRecordPoint);
}

// The recorded move replayed, as the step player replays a history, onto a pattern in
// which the picked line 2 lies elsewhere: the line is found again by its number where
// it now lies and moved from there.
TEST_F(AuthoredEditingTest, ARecordedMoveReplaysOntoTheLinesWhereTheyNowLie) {
  CParametricPattern recorded;
  Start(recorded);
  ASSERT_GT(Line(recorded, 1, 1, 0, 3, 0), 0);
  ASSERT_GT(Line(recorded, 2, 1, 5, 3, 5), 0);
  recorded.CommitJournalStep(0);
  CCommandGroups groups;
  groups.Tools().edit = &g_editTool;
  {
    CCommandDriver driver(recorded, table);
    groups.Register(driver.Controller());
    MoveTheTwoLines(driver);
    driver.EndCommands();
    ASSERT_EQ(recorded.GetStepList().GetStepCount(), 1);
  }

  CParametricPattern changed;
  Start(changed);
  ASSERT_GT(Line(changed, 1, 1, 0, 3, 0), 0);
  ASSERT_GT(Line(changed, 2, 1, 7, 5, 7), 0);
  changed.CommitJournalStep(0);
  changed.GetStepList().AddCommittedCopy(*recorded.GetStepList().GetStep(0));
  CCommandDriver driver(changed, table);
  groups.Register(driver.Controller());
  // A replay runs in the sizes of the controller's size list, which the step player
  // sets to the master piece and the checked sizes.
  CIntArray sizes;
  driver.Controller().GetApplySizes(sizes);
  driver.Controller().SetSizeList(sizes);
  driver.Controller().ReplaySteps(1, 1);
  for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
  EXPECT_EQ(Ends(driver, 1), (std::vector<float>{3, 3, 5, 3}));
  EXPECT_EQ(Ends(driver, 2), (std::vector<float>{3, 10, 7, 10}));
  EXPECT_TRUE(g_recordManager.GetStepsWithLostReferences().empty());
}

}  // namespace

namespace {

// Every edit command once on the sample bodice, from picks of one of its lines:
// it runs to its end without a note, changes the pattern (flipping a line about
// itself aside) and one undo gives back its bytes.
TEST_F(AuthoredCommandsTest, EachEditCommandRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct EditRow {
    int32_t command;
    // E the line, R a right click, P a point beside it, T "1" and X "x1y1" typed, M the
    // point mode that takes an element's middle, I the sample's piece attribute element
    const char* inputs;
    bool changes;
    bool everySize = false;  // every size of the sample checked, the command applying to them all
  };
  const EditRow rows[] = {
      {10403, "ER", true},       {10407, "ERP", true},     {10408, "ERPP", true},   {10409, "ERPPPP", true},
      {10423, "ERX", true},      {10410, "ERPPP", true},   {10411, "ERPPRT", true}, {10412, "ERP", true},
      {10413, "ERP", true},      {10414, "ERPP", true},    {10418, "ERE", false},   {10419, "EREP", true},
      {10420, "EREP", true},     {10424, "ERME", true, true}, {10405, "ERPPPPP", true}, {10406, "ERPPP", true},
      {10404, "PPPP", false},
      // The sample's piece names no grain direction: straightening leaves it as it is.
      {10422, "I", false},
  };
  // The points clicked in turn beside the line: the centre, from and to of a turn
  // by a quarter; two lines and the click that lays the elements along the second.
  const FPoint beside[] = {{1, 3}, {3, 3}, {1, 1.5f}, {3, 1.5f}, {2, 4}};
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data));
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().edit = &g_editTool;
    groups.Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    FPoint line;
    ASSERT_TRUE(FindLine(data, driver, &line));
    if (row.everySize) {
      for (int k = 1; k <= data.GetPieceTable().GetMainPieceCount(); ++k)
        data.GetPieceTable().SetPieceChecked(data.GetPieceTable().GetMainPieceId(k), 1);
      data.GetPieceTable().RebuildShownList();
      g_sysAttr.m_words[61] = 1;
    }
    const std::string before = Bytes(data);
    driver.Start(row.command);
    int clicks = 0;
    for (const char* at = row.inputs; *at != 0; ++at) {
      if (*at == 'E') driver.Click(line.x, line.y);
      if (*at == 'R') driver.RightClick(line.x + 5, line.y + 5);
      if (*at == 'P') driver.Click(line.x + beside[clicks].x, line.y + beside[clicks].y), ++clicks;
      if (*at == 'T') driver.Type("1");
      if (*at == 'X') driver.Type("x1y1");
      if (*at == 'M') driver.Start(13114);
      if (*at == 'I') {
        // The middle of the grain line of the sample's piece attribute element.
        bool found = false;
        for (int32_t n = 1; n <= data.GetMaxElementNumber() && !found; ++n) {
          CShape shape;
          float p[6] = {};
          if (driver.Controller().GetElement(PackElementId(n, data.GetMasterPiece(), 0), shape) == 0 ||
              shape.GetType() != kGeomPieceInfo || shape.GetPoints(p) < 2)
            continue;
          driver.Click((p[0] + p[2]) / 2, (p[1] + p[3]) / 2);
          found = true;
        }
        ASSERT_TRUE(found) << "the sample has a piece attribute element";
      }
    }
    EXPECT_FALSE(driver.RanAway());
    const CCommandScript* script = driver.Controller().GetCurrentScript();
    EXPECT_EQ(script == nullptr ? 0 : script->m_currentStep, 0) << "the command waits inside its steps";
    driver.EndCommands();
    for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
    const std::string after = Bytes(data);
    if (row.changes) {
      EXPECT_TRUE(after != before) << "nothing changed";
    }
    if (data.CanUndo() && after != before) data.Undo();
    const std::string undone = Bytes(data);
    size_t at = 0;
    while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
    EXPECT_TRUE(undone == before) << "the bytes differ from offset " << at;
  }
}

}  // namespace

namespace {

// A line picked with Ctrl and moved by typed offsets is copied; the copy's end point
// gets grade point 12 (after the eleven there) with the old end's rule renamed for it
// and the next serial; the old point keeps its own. One undo gives the bytes back.
// Command 10421: a line picked in another open style (sizes S, M, L, M the master)
// is copied into this one (sizes A, B, A the master): M's line into A, L's into B,
// S's nowhere (no size before A); one number in both sizes, the centre of the picked
// box on the point clicked, and the end point's grading carried over from where the
// old point lies in each size. One undo gives back this style's bytes.
TEST_F(AuthoredEditingTest, CopyingFromAnotherStyleWritesEachSizeByItsPosition) {
  auto sized = [](CParametricPattern& data, int count, int master) {
    CPieceTable& table = data.GetPieceTable();
    table.SetSizeRange(count, 1);
    table.AddPiece("Front");
    std::vector<int32_t> ids;
    for (int k = 1; k <= count; ++k) {
      ids.push_back(table.GetPieceIdAt(k));
      table.SetPieceChecked(ids.back(), 1);
    }
    table.RebuildShownList();
    table.SetCurrentPiece(ids[static_cast<size_t>(master)]);
    data.SetMasterPiece(ids[static_cast<size_t>(master)]);
    return ids;
  };
  auto line = [](CParametricPattern& data, int32_t pieceId, int32_t number, float x1, float y1, float x2, float y2) {
    CShape shape;
    const float p[4] = {x1, y1, x2, y2};
    shape.SetGeometry(kGeomLine, p, nullptr);
    return data.AddElement(pieceId, 1, number, shape);
  };
  CParametricPattern source, here;
  const std::vector<int32_t> s = sized(source, 3, 1), d = sized(here, 2, 0);
  ASSERT_GT(line(source, s[0], 1, 0, 0, 4, 0), 0);
  ASSERT_GT(line(source, s[1], 1, 0, 0, 5, 0), 0);
  ASSERT_GT(line(source, s[2], 1, 0, 0, 6, 0), 0);
  int32_t links[2] = {0, 0};
  ASSERT_EQ(source.GetElementLinks(s[1], 1, &links[0], &links[1]), 2);
  CIntArray master;
  master.Add(s[1]);
  const int entry = source.GetGrading().AddGradePoint(links[1]);
  ASSERT_GE(entry, 1);
  ASSERT_EQ(source.GetGrading().SetGradeRules(entry, 0, master, 2, "P1=mov(P1,1,0)", 0), 0);
  source.CommitJournalStep(0);
  // Element 1 is taken here: the copy is numbered 2.
  ASSERT_GT(line(here, d[0], 1, 0, 10, 1, 10), 0);
  ASSERT_GT(line(here, d[1], 1, 0, 10, 1, 10), 0);
  here.CommitJournalStep(0);

  CCommandDriver driver(here, table);
  CCommandGroups groups;
  groups.Tools().edit = &g_editTool;
  groups.Register(driver.Controller());
  const std::string before = Bytes(here);
  // The pick in the other style's window, the target point in this one's.
  driver.Controller().AttachPatternData(&source);
  driver.Start(10421);
  driver.Click(2, 0);
  driver.RightClick(20, 20);
  driver.Controller().AttachPatternData(&here);
  driver.Click(10, 5);
  EXPECT_FALSE(driver.RanAway());
  driver.EndCommands();

  // M's line (0, 0)-(5, 0) has its centre at (2.5, 0): every size moves by (7.5, 5).
  const struct {
    int32_t piece;
    std::vector<float> ends;
  } sizes[] = {{d[0], {7.5f, 5, 12.5f, 5}}, {d[1], {7.5f, 5, 13.5f, 5}}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.piece);
    CShape shape;
    ASSERT_NE(driver.Controller().GetElement(PackElementId(2, size.piece, 0), shape), 0);
    float p[4] = {};
    shape.GetPoints(p);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], size.ends[static_cast<size_t>(k)], 1e-4f);
  }
  EXPECT_EQ(here.GetMaxElementNumber(), 2) << "no size of its own number";
  CShape untouched;
  ASSERT_NE(source.GetElementShape(PackElementId(1, s[1], 0), untouched), 0);
  float p[4] = {};
  untouched.GetPoints(p);
  EXPECT_EQ(p[2], 5) << "the other style keeps its line";
  // The copy's end point: at rest in A (M's place), 1 further right in B (L's).
  int32_t copied[2] = {0, 0};
  ASSERT_EQ(here.GetElementLinks(d[0], 2, &copied[0], &copied[1]), 2);
  const int32_t h = here.GetGrading().FindGradePoint(copied[1]);
  ASSERT_GE(h, 1);
  std::vector<std::string> rules;
  for (int k = 1; k <= here.GetGrading().GetGradeRuleCount(h, 0); ++k) {
    int32_t piece = 0, stamp = 0;
    int16_t code = 0;
    char text[kGradeRuleTextSize + 1] = {};
    here.GetGrading().GetGradeRule(h, 0, k, &piece, &code, text, &stamp);
    rules.push_back(std::string(piece == d[0] ? "A " : piece == d[1] ? "B " : "? ") + text);
  }
  const std::string hp = "P" + std::to_string(h);
  EXPECT_EQ(rules, (std::vector<std::string>{"A " + hp + "=0,0", "B " + hp + "=mov(" + hp + ",1.0000,0.0000)"}));
  ASSERT_TRUE(here.CanUndo());
  here.Undo();
  EXPECT_TRUE(Bytes(here) == before);
}

TEST_F(AuthoredEditingTest, ACopiedLinesEndTakesItsRuleUnderItsOwnNumber) {
  CParametricPattern data;
  Start(data);
  ASSERT_GT(Line(data, 1, 1, 0, 3, 0), 0);
  int32_t links[2] = {0, 0};
  ASSERT_EQ(data.GetElementLinks(piece, 1, &links[0], &links[1]), 2);
  CPatternGrading& grading = data.GetGrading();
  for (int32_t key = 901; key <= 906; ++key) grading.AddGradePoint(key);
  const int entry = grading.AddGradePoint(links[1]);
  ASSERT_EQ(entry, 7);
  CIntArray sizes;
  sizes.Add(piece);
  grading.SetGradeRules(entry, 0, sizes, 2, "P7=mov(P7,1.5,-0.2)", 0);
  for (int32_t key = 907; key <= 910; ++key) grading.AddGradePoint(key);
  data.CommitJournalStep(0);
  const int32_t serial = grading.GetGradeChangeCounter();

  CCommandDriver driver(data, table);
  CCommandGroups groups;
  groups.Tools().edit = &g_editTool;
  groups.Register(driver.Controller());
  const std::string before = Bytes(data);
  driver.Start(10423);
  driver.Click(2, 0, kMouseControl);
  driver.RightClick(8, 8);
  driver.Type("x0y5");
  driver.EndCommands();
  EXPECT_EQ(Ends(driver, 1), (std::vector<float>{1, 0, 3, 0})) << "the picked line stays";
  EXPECT_EQ(Ends(driver, 2), (std::vector<float>{1, 5, 3, 5}));
  int32_t copied[2] = {0, 0};
  ASSERT_EQ(data.GetElementLinks(piece, 2, &copied[0], &copied[1]), 2);
  ASSERT_EQ(grading.FindGradePoint(copied[1]), 12);
  int32_t rulePiece = 0, stamp = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize + 1] = {};
  grading.GetGradeRule(12, 0, 1, &rulePiece, &code, text, &stamp);
  EXPECT_STREQ(text, "P12=mov(P12,1.5,-0.2)");
  EXPECT_EQ(stamp, serial + 1);
  grading.GetGradeRule(7, 0, 1, &rulePiece, &code, text, &stamp);
  EXPECT_STREQ(text, "P7=mov(P7,1.5,-0.2)");
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(Bytes(data) == before);
}

}  // namespace

namespace {

// The stages the edit tool runs while a command's steps are collected, through the
// authored commands: the elements laid along two lines are shown (the step's
// feedback shape) before the click that lays them, the turn's copy is shown before
// its last point, and the measured alignment is kept in the options' file. The view
// before and after the preview goes to pictures/edit_preview_<row>_{before,after}.png.
TEST_F(AuthoredEditingTest, PreviewsShowTheElementsWhereTheCommandWillPutThem) {
  struct Row {
    const char* name;
    int32_t command;
    std::vector<FPoint> clicks;  // after picking line 1 and a right click
    FPoint last;                 // the click after the preview
    std::vector<float> shown;    // the feedback shape's ends
  };
  const Row rows[] = {
      {"laid from (1,0)-(2,0) onto (5,5)-(5,6)", 10405, {{1, 0}, {2, 0}, {5, 5}, {5, 6}}, {20, 20}, {5, 5, 5, 7}},
      {"laid onto a line pointing left", 10405, {{1, 0}, {2, 0}, {10, 3}, {9, 3}}, {20, 20}, {10, 3, 8, 3}},
      {"turned about (0,0) from (5,0) to (0,5)", 10406, {{0, 0}, {5, 0}}, {0, 5}, {1, 0, 3, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParametricPattern data;
    Start(data);
    ASSERT_GT(Line(data, 1, 1, 0, 3, 0), 0);
    data.CommitJournalStep(0);
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().edit = &g_editTool;
    groups.Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    const std::string before = Bytes(data);
    ASSERT_EQ(driver.Start(row.command), 0);
    // The pattern on the view, then the picks; the pictures are taken before and after
    // the click that brings the preview.
    data.DrawPieces(&driver.Painter(), nullptr, 0, 0);
    driver.Click(2, 0);
    driver.RightClick(8, 8);
    for (size_t k = 0; k + 1 < row.clicks.size(); ++k) driver.Click(row.clicks[k].x, row.clicks[k].y);
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    const std::string picture = (folder / ("edit_preview_" + std::to_string(&row - rows))).string();
    EXPECT_TRUE(driver.Raster().WritePng(picture + "_before.png"));
    driver.Click(row.clicks.back().x, row.clicks.back().y);
    EXPECT_TRUE(driver.Raster().WritePng(picture + "_after.png"));
    CCommandScript* script = driver.Controller().GetCurrentScript();
    ASSERT_NE(script, nullptr);
    ASSERT_FALSE(script->m_element.IsEmpty()) << "no feedback shape";
    CGeoRef a, b;
    FPoint s, e;
    g_geometry.GetEndPoints(g_geometry.GetComponents(script->m_element, 1, 1), &a, &b, &s, &e);
    const float shown[4] = {s.x, s.y, e.x, e.y};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(shown[k], row.shown[k], 1e-3) << k;
    EXPECT_EQ(Ends(driver, 1), (std::vector<float>{1, 0, 3, 0})) << "nothing moves before the last click";
    EXPECT_TRUE(Bytes(data) == before);
    driver.Click(row.last.x, row.last.y);
    driver.EndCommands();
    for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
    if (row.command == 10405) {
      const std::vector<float> got = Ends(driver, 1);
      ASSERT_EQ(got.size(), 4u);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], row.shown[k], 1e-3) << "laid as shown " << k;
    } else {
      const std::vector<float> got = Ends(driver, 1);
      ASSERT_EQ(got.size(), 4u);
      const float want[4] = {0, 1, 0, 3};
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-3) << k;
    }
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes(data) == before);
  }
}

// Line A from (0,0), 2 long; line B from (5,5) at the row's direction (ends on whole
// pixels of the view, so that the clicks land exactly): the angle
// between them, the chord that turns A's end (2 sin(angle / 2) x 2) and the walked
// length 0 are kept; the leading integer and the option word stay.
TEST_F(AuthoredEditingTest, MeasuringTwoLinesKeepsTheirAlignmentForTheMove) {
  struct Row {
    float direction;  // of line B, degrees
    float angle, chord;
  };
  const Row rows[] = {{90, 90, 2.828427f}, {180, 180, 4}, {0, 0, 0}, {270, 270, 2.828427f}, {36.869898f, 36.869898f, 1.264911f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.direction);
    CParRecord memory(16);
    memory.SetWord(0, 1);
    memory.SetFloat(6, 77);
    ASSERT_TRUE(memory.Write(10405, 42));
    CParametricPattern data;
    Start(data);
    ASSERT_GT(Line(data, 1, 1, 0, 3, 0), 0);
    data.CommitJournalStep(0);
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().edit = &g_editTool;
    groups.Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    const std::string before = Bytes(data);
    ASSERT_EQ(driver.Start(10404), 0);
    const double r = row.direction * 3.14159265358979 / 180;
    for (const FPoint& p : {FPoint{0, 0}, FPoint{2, 0}, FPoint{5, 5},
                            FPoint{static_cast<float>(5 + 3 * std::cos(r)), static_cast<float>(5 + 3 * std::sin(r))}})
      driver.Click(p.x, p.y);
    EXPECT_EQ(driver.Controller().GetCurrentScript(), nullptr) << "the command ends after measuring";
    for (const std::string& note : driver.Controller().GetNotes()) ADD_FAILURE() << note;
    EXPECT_TRUE(Bytes(data) == before) << "the pattern stays";
    int32_t leading = 0;
    CParRecord kept(16);
    ASSERT_EQ(ReadWriteParFile(-1, CParRecord::PathOf(10405).c_str(), &leading, 1, kept.Bytes().data(), 16, 1,
                               nullptr, 0), 0);
    EXPECT_EQ(leading, 42);
    EXPECT_EQ(kept.Word(0), 1);
    EXPECT_NEAR(kept.Float(2), 0, 1e-4);
    EXPECT_NEAR(kept.Float(6), row.angle, 1e-2);
    EXPECT_NEAR(kept.Float(10), row.chord, 1e-3);
    std::remove(CParRecord::PathOf(10405).c_str());
  }
}

}  // namespace
