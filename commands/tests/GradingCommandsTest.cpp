// The point-grading commands as the command table has them, through the headless
// driver with the program's grading group: picks of points of a square in three
// sizes, the value from a prepared "$$PointRule", the rule in the grading-rule table;
// saved and read back the table is the same, and one undo gives back the bytes from
// before the command. Every authored command runs once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/ElementKinds.h"
#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/SymbolBranchPort.h"
#include "commands/tests/SizedCommands.h"
#include "control/KeyInSteps.h"
#include "control/StepConstructions.h"
#include "control/ParamBranches.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceDrawing.h"
#include "platform/tests/TempFolder.h"
#include "testkit/InstanceSamples.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/SplitInfo.h"

namespace {

class CAnsweringHost : public CGradingHost {
 public:
  bool AskYesNo(const char*) override { return ++questions, true; }
  void ShowMessage(const char*) override {}
  void RedrawView() override {}
  void PostRefresh() override { ++refreshes; }
  void FocusMainWindow() override { ++focused; }
  int RunPartInformationDialog(SplitRecord&) override { return 1; }
  std::vector<SplitRecord>* GetPartInformationList() override { return &parts; }
  int questions = 0, refreshes = 0, focused = 0;
  std::vector<SplitRecord> parts;
};

std::string ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

void WritePointRule(const char* value, int word = -1, int16_t choice = 0) {
  char record[80] = {};
  std::snprintf(record, sizeof record, "%s", value);
  int16_t words[12] = {};
  if (word >= 0) words[word] = choice;
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$PointRule").c_str(), nullptr, 0, record, 80, 1, words, 12), 0);
}

// The key-in bar as the variant steps ask it: the variant the user chose.
class CChoosingBar : public CKeyInBarPort {
 public:
  void SetRunningCommand(int32_t) override {}
  void ShowBar(bool) override {}
  void BeginRuleInput(int16_t) override {}
  void Measure(int16_t, const CGeoRef&, const CGeoRef&) override {}
  void Refresh() override {}
  int16_t ChosenVariant(uint16_t) override { return variant; }
  void CheckMenuItem(int32_t) override {}
  int16_t variant = 0;
};

// Every grade point's key and its kind-0 rules, as "key: type text; ...".
std::string RuleTable(const CPatternData& data) {
  const CPatternGrading& g = data.GetGrading();
  std::string out;
  for (int gp = 1; gp <= g.GetGradePointCount(); ++gp) {
    out += std::to_string(g.GetGradePointKey(gp)) + ":";
    for (int r = 1; r <= g.GetGradeRuleCount(gp, 0); ++r) {
      int32_t piece = 0, stamp = 0;
      int16_t type = 0;
      char text[kGradeRuleTextSize + 1] = {};
      g.GetGradeRule(gp, 0, r, &piece, &type, text, &stamp);
      out += " " + std::to_string(type) + " " + text;
    }
    out += "; ";
  }
  return out;
}

// `from` saved to a file and read into `into`.
void ReadBack(CPatternData& from, CPatternData& into) {
  TempFolder dir;
  const std::string path = dir / "pattern.pac";
  ASSERT_EQ(from.SaveFile(path.c_str()), 0);
  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0, false));
  ASSERT_EQ(into.Read(in), 0);
}

class GradingCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    m_kind = g_sysAttr.m_words[piece_drawing::kGradingKindWord];
    m_several = g_sysAttr.m_words[68];
    g_sysAttr.m_words[piece_drawing::kGradingKindWord] = 0;
    g_sysAttr.m_words[68] = 0;
    const FPoint p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int32_t piece : pieces)
      for (int k = 0; k < 4; ++k) {
        CShape line;
        MakeLine(line, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
        sized.AddElement(piece, 1, k + 1, line);
      }
    // Two short lines whose outer ends give the symmetric references their axes.
    for (int32_t piece : pieces) {
      CShape up, left;
      MakeLine(up, 5, 10, 5, 12);
      MakeLine(left, 0, 5, -2, 5);
      sized.AddElement(piece, 1, 5, up);
      sized.AddElement(piece, 1, 6, left);
    }
    sized.CommitJournalStep(0);
  }
  void TearDown() override {
    g_sysAttr.m_words[piece_drawing::kGradingKindWord] = m_kind;
    g_sysAttr.m_words[68] = m_several;
    std::remove(ParPath("$$PointRule").c_str());
    SizedCommandsTest::TearDown();
  }
  // The driver with the program's groups, the grading tool over these windows.
  struct Run : CSizedCommandRun {
    Run(CPatternData& data, const CCommandTable& table, CGradingHost& grading) : CSizedCommandRun(data, table) {
      groups.Unregister(driver.Controller());
      groups.Tools().grading = &grading;
      groups.Register(driver.Controller());
    }
  };

  CAnsweringHost host;

 private:
  int16_t m_kind = 0, m_several = 0;
};

TEST_F(GradingCommandsTest, MoveAndFixedPointStoreTheirRulesWhichSurviveASaveAndOneUndoTakesBack) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    const char* table;  // the rule table afterwards
  };
  const Row rows[] = {
      {14001, {{'P', 10, 10}, {'R', 10, 10}}, "3: 1 P1=0,0; "},
      {14002, {{'P', 10, 10}, {'R', 10, 10}, {'T', 0, 0, "1.5,0.8"}}, "3: 2 P1=mov(P1,1.5,0.8); "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    WritePointRule("1.5,0.8");
    Run run(data, table, host);
    const std::string before = PatternBytes(data);
    host.focused = 0;
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_EQ(host.focused, 1);
    EXPECT_EQ(RuleTable(data), row.table);

    TestPattern reread;
    ASSERT_NO_FATAL_FAILURE(ReadBack(data, reread));
    EXPECT_EQ(RuleTable(reread), row.table);

    EXPECT_TRUE(OneUndoGivesBack(data, before));
    EXPECT_EQ(RuleTable(data), "");
  }
}

TEST_F(GradingCommandsTest, EachAuthoredCommandRunsOnceAndOneUndoGivesBackTheBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    const char* value;   // "$$PointRule"'s text
    bool graded;         // grade point 3 holds a rule first (for the deletions)
  };
  // Points: 1 (0, 0), 2 (10, 0), 3 (10, 10), 4 (0, 10).
  const Input pick3{'P', 10, 10}, end3{'R', 10, 10}, pick1{'P', 0, 0}, pick2{'P', 10, 0}, pick4{'P', 0, 10};
  const Input typed{'T', 0, 0, "go"};
  const Row rows[] = {
      {14001, {pick3, end3}, "", false},
      {14002, {pick3, end3, typed}, "1,1", false},
      {14004, {pick3, end3, typed}, "1,0", false},
      {14027, {pick3, end3, typed}, "0,1", false},
      {14006, {pick3, end3, pick1, typed}, "1,1", false},
      {14016, {pick3, end3, pick2, pick4}, "", false},
      {14015, {pick3, end3, pick2, pick4, typed}, "2", false},
      {14017, {pick3, end3, pick2, pick4}, "", false},
      {14012, {pick3, end3, pick1, pick2, pick4}, "", false},
      {14005, {pick3, end3, pick1, pick2, pick4}, "", false},
      {14024, {pick3, end3, typed}, "<FRONT>", false},
      {14025, {pick3, end3}, "", true},
      {14026, {}, "", true},
      {14028, {pick2, end3, {'P', 5, 12}}, "", false},   // the axis x = 5 mirrors 2 onto 1
      {14029, {pick4, end3, {'P', -2, 5}}, "", false},   // y = 5 mirrors 4 onto 1
      {14030, {pick2, end3, pick1, pick3}, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    Run run(data, table, host);
    if (row.graded) {
      WritePointRule("");
      run.driver.Start(14001);
      Feed(run.driver, {pick3, end3});
      run.Finish();
    }
    WritePointRule(row.value);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_TRUE(OneUndoGivesBack(data, before)) << RuleTable(data);
  }
}

// The commands whose variant the key-in bar chooses: the bar's variant takes the
// command to its inputs, the option word of "$$PointRule" to the operation.
TEST_F(GradingCommandsTest, TheChosenVariantTakesItsInputsAndItsOperation) {
  struct Row {
    int32_t command;
    int16_t variant;
    int word;                    // the option word the bar writes with it
    std::vector<Input> partners; // the variant's inputs
    const char* rule;            // the start of point 3's rule: its type and operation
  };
  const Input pick1{'P', 0, 0}, pick2{'P', 10, 0};
  const Row rows[] = {
      {14008, 1, 5, {pick1}, "18 P2=vex(P2,P1,7)"},
      {14008, 3, 5, {pick1}, "8 P2=etp(P2,P1,7)"},
      {14009, 2, 1, {pick1, pick2}, "10 P3=dsv(P3,P2,P1,7)"},
      {14019, 2, 4, {pick1, pick2}, "19 P3=per(P3,P2,P1,7)"},
      {14020, 2, 6, {pick1}, "21 P2=drt(P2,P1,7)"},
      {14022, 3, 7, {pick1, pick2}, "26 P3=ele(P3,P2,P1,7)"},
      {14023, 4, 8, {pick1}, "30 P2=elh(P2,P1,7)"},
      {14007, 1, 9, {pick1}, "30 P2=mov(P2,x(P1),y(P1))"},
  };
  CChoosingBar bar;
  CKeyInSteps steps(&bar);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.command << " variant " << row.variant);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    Run run(data, table, host);
    run.driver.Controller().SetStepFamily(ActionFamily::kGradingKeyIn, &steps);
    bar.variant = row.variant;
    WritePointRule("7", row.word, row.variant);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    run.driver.Type("7");  // the bar's apply
    Feed(run.driver, {{'P', 10, 10}, {'R', 10, 10}});
    Feed(run.driver, row.partners);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    const std::string table = RuleTable(data);
    EXPECT_NE(table.find("3: " + std::string(row.rule)), std::string::npos) << table;
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

// The grade-point information: a window of two clicks round a grade point, its
// number into "$$14302" for the move-point dialog, and the dialog's choice carried
// out when the command completes. A window with no numbered point in it asks for the
// window again without the dialog.
TEST_F(GradingCommandsTest, TheGradePointInformationTakesTheNumberedPointInItsWindow) {
  struct Window {
    FPoint from, to;
  };
  struct Row {
    const char* what;
    std::vector<Window> misses;  // windows before, which open no dialog
    Window hit;                  // round point 3 at (10, 10)
    bool graded;                 // point 3 holds a rule first
    int32_t entry;               // its grade point as "$$14302" gives it
  };
  const Row rows[] = {
      {"no rule yet", {}, {{9, 9}, {11, 11}}, false, -1},
      {"its grade point the first, dragged the other way", {}, {{11, 11}, {9, 9}}, true, 1},
      {"after a window across the right side only: an element, no point", {{{9, 4}, {11, 6}}}, {{9, 9}, {11, 11}},
       false, -1},
      {"after a window with nothing inside", {{{15, 15}, {17, 17}}}, {{9, 9}, {11, 11}}, false, -1},
  };
  // The dialog as the move-point dialog ends with a move: the point's place in S, M
  // and L, in piece-table order.
  const float places[6] = {10, 10, 11, 10.5f, 12, 11};
  auto window = [](const Window& w) {
    return std::vector<Input>{{'P', w.from.x, w.from.y}, {'P', w.to.x, w.to.y}};
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    Run run(data, table, host);
    // The program's record branches: the grade points are those of the running
    // controller's pattern.
    CRecordBranchSteps branches(&SymbolBranchPort());
    run.driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    if (row.graded) {
      WritePointRule("");
      run.driver.Start(14001);
      Feed(run.driver, {{'P', 10, 10}, {'R', 10, 10}});
      run.Finish();
    }
    std::remove(ParPath("$$14302").c_str());
    int32_t seenPoint = 0, seenEntry = 0;
    run.driver.AnswerDialog(14302, [&] {
      int32_t leading = 0;
      uint8_t record[20] = {};
      if (ReadWriteParFile(-1, ParPath("$$14302").c_str(), &leading, 1, record, 20, 1, nullptr, 0) == 0) {
        seenPoint = RecI32(record, 8);
        seenEntry = RecI32(record, 12);
      }
      int16_t words[5] = {1, 0, 0, 0, 0};
      std::vector<int32_t> raw(6);
      std::memcpy(raw.data(), places, sizeof places);
      ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5);
      ReadWriteParFile(2, ParPath("$$14302_2").c_str(), raw.data(), 6, nullptr, 0, 0, nullptr, 0);
    });
    const std::string before = PatternBytes(data);
    const size_t shown = run.driver.DialogsShown().size();
    run.driver.Start(14302);
    for (const Window& miss : row.misses) {
      Feed(run.driver, window(miss));
      EXPECT_EQ(run.driver.DialogsShown().size(), shown);
      const CCommandScript* script = run.driver.Controller().GetCurrentScript();
      ASSERT_NE(script, nullptr);
      EXPECT_EQ(script->m_currentStep, 0) << "the window is asked for again";
      EXPECT_TRUE(PatternBytes(data) == before);
    }
    Feed(run.driver, window(row.hit));
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_EQ(run.driver.DialogsShown().size(), shown + 1);
    EXPECT_EQ(run.driver.Controller().GetCurrentScript(), nullptr) << "the dialog's answer ends the command";
    run.Finish();
    EXPECT_EQ(seenPoint, 3);
    EXPECT_EQ(seenEntry, row.entry);
    // The move: point 3's one rule moves it by two new value columns, the places'
    // movements from S.
    const int32_t gp = data.GetGrading().FindGradePoint(3);
    ASSERT_GE(gp, 1);
    const std::string p = "P" + std::to_string(gp);
    EXPECT_EQ(RuleTable(data), "3: 2 " + p + "=mov(" + p + ",D1,D2); ");
    const CLabeledTable& values = data.GetGradeRules().GetValueTable(0);
    EXPECT_NEAR(values.GetCell(2, 1), 1, 1e-5);
    EXPECT_NEAR(values.GetCell(2, 2), 0.5f, 1e-5);
    EXPECT_NEAR(values.GetCell(3, 1), 2, 1e-5);
    EXPECT_NEAR(values.GetCell(3, 2), 1, 1e-5);
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
  for (const char* name : {"$$14302", "$$14302_1", "$$14302_2"}) std::remove(ParPath(name).c_str());
}

// The graded-layer commands: a second square on layer 2 of S alone (its right edge
// split at (30, 5)) and a kind-0 cut line at x = 25 whose end amounts are 1 and 3 in
// L (0.5 and 1.5 in M).
class GradedLayerCommandsTest : public GradingCommandsTest {
 protected:
  void SetUp() override {
    GradingCommandsTest::SetUp();
    for (int16_t w : {65, 66, 67}) m_words.push_back(g_sysAttr.m_words[w]);
    const FPoint p[5] = {{20, 0}, {30, 0}, {30, 5}, {30, 10}, {20, 10}};
    for (int k = 0; k < 5; ++k) {
      CShape line;
      MakeLine(line, p[k].x, p[k].y, p[(k + 1) % 5].x, p[(k + 1) % 5].y);
      sized.AddElement(pieces[0], 2, 11 + k, line);
    }
    CSpecialElementEdit& edit = sized.GetSpecialElementEdit();
    const float chain[4] = {25, -5, 25, 15};
    const int32_t number = edit.AddSpecialElement(0, chain, 2);
    const float bottom[3] = {0, 0.5f, 1}, top[3] = {0, 1.5f, 3};
    char name[80] = {};
    edit.AddCutPoint(number, 25, -5, 3, bottom, name);
    edit.AddCutPoint(number, 25, 15, 3, top, name);
    sized.CommitJournalStep(0);
    std::remove(ParPath("$$GrdedLayer").c_str());
    std::remove(ParPath("$$StepGrd").c_str());
  }
  void TearDown() override {
    int k = 0;
    for (int16_t w : {65, 66, 67}) g_sysAttr.m_words[w] = m_words[static_cast<size_t>(k++)];
    std::remove(ParPath("$$GrdedLayer").c_str());
    std::remove(ParPath("$$StepGrd").c_str());
    GradingCommandsTest::TearDown();
  }
  static void Words(int16_t cuts, int16_t rules) {
    g_sysAttr.m_words[65] = cuts;
    g_sysAttr.m_words[66] = rules;
    g_sysAttr.m_words[67] = 0;
  }
  // Where the point of S at (x, y) lies in the piece.
  static FPoint In(CPatternData& data, int32_t piece, float x, float y) {
    FPoint p{-99, -99};
    int32_t mapped = 0;
    data.GetPoints().MapPointToPiece(data.GetPieceTable().GetCurrentPiece(),
                                     data.GetPoints().FindPointAt(data.GetPieceTable().GetCurrentPiece(), x, y),
                                     piece, &mapped, &p.x, &p.y);
    return p;
  }
  static std::vector<uint8_t> GradedFile() {
    std::vector<uint8_t> bytes;
    ReadWholeFile(ParPath("$$GrdedLayer").c_str(), bytes, false);
    return bytes;
  }
  static std::vector<uint8_t> FileOf(std::vector<int32_t> ids) {
    CByteWriter w;
    w.WriteI32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) w.WriteI32(id);
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
  }

 private:
  std::vector<int16_t> m_words;
};

TEST_F(GradedLayerCommandsTest, TheLayerIsSpreadInEverySizeListedAndTakenBackByOneUndo) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    float cornerM;  // the M point of (30, 10)
  };
  // In the layer's own box the line's ends sit at y = 0 and 10; in the window at -5
  // and 15, where the amounts hold.
  const Row rows[] = {
      {14202, {}, 31.5f},
      {14203, {{'P', 15, -5}, {'P', 35, 15}, {'P', -1, -1}}, 31.25f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    Words(1, 0);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    data.GetWorkingLayers().Add(2);
    Run run(data, table, host);
    const std::string before = PatternBytes(data);
    host.refreshes = 0;
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_EQ(host.refreshes, 1);
    const FPoint middle = In(data, pieces[2], 30, 5), corner = In(data, pieces[1], 30, 10);
    EXPECT_NEAR(middle.x, 32, 1e-4) << "L: half way between the amounts 1 and 3";
    EXPECT_NEAR(corner.x, row.cornerM, 1e-4);
    EXPECT_NEAR(In(data, pieces[2], 20, 5).x, -99, 0) << "no point there";
    EXPECT_NEAR(In(data, pieces[2], 20, 10).x, 20, 1e-4) << "the fixed side stays";
    EXPECT_EQ(GradedFile(), FileOf({pieces[1], pieces[2]}));

    TestPattern reread;
    ASSERT_NO_FATAL_FAILURE(ReadBack(data, reread));
    EXPECT_NEAR(In(reread, pieces[2], 30, 5).x, 32, 1e-4);

    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

TEST_F(GradedLayerCommandsTest, WithStepGradingAPointRuleMovesTheLayerInEverySizeAndTheViewRefreshesAfter) {
  Words(0, 1);
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$StepGrd").c_str(), nullptr, 0, nullptr, 0, 0,
                             std::vector<int16_t>{1}.data(), 1), 0);
  TestPattern data;
  ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
  data.GetWorkingLayers().Add(2);
  WritePointRule("1.5,0.8");
  Run run(data, table, host);
  const std::string before = PatternBytes(data);
  host.refreshes = 0;
  run.driver.Start(14002);
  Feed(run.driver, {{'P', 30, 10}, {'R', 30, 10}, {'T', 0, 0, "1.5,0.8"}});
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  EXPECT_EQ(host.refreshes, 1);
  for (size_t k : {1u, 2u}) {
    SCOPED_TRACE(k);
    const FPoint p = In(data, pieces[k], 30, 10);
    EXPECT_NEAR(p.x, 31.5f, 1e-4);
    EXPECT_NEAR(p.y, 10.8f, 1e-4);
  }
  EXPECT_EQ(GradedFile(), FileOf({pieces[1], pieces[2]}));
  EXPECT_TRUE(OneUndoGivesBack(data, before));
}

// The checks after the layer is graded: move amounts shown at a picked point and
// deleted again, the layer's outline linked to a copy of itself in every size and
// unlinked, each from its authored script and taken back by one undo; the alignment's
// script led by its dialog's mode to the picks of that mode; the layer hidden.
TEST_F(GradedLayerCommandsTest, TheCheckCommandsRunFromTheTableAndOneUndoGivesBack) {
  Words(1, 0);
  TestPattern data;
  ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
  data.GetWorkingLayers().Add(2);
  Run run(data, table, host);
  run.driver.Start(14202);
  run.Finish();
  data.CommitJournalStep(0);
  ASSERT_NEAR(In(data, pieces[1], 30, 10).x, 31.5f, 1e-4);

  auto labels = [&] {
    std::string out;
    const CIdBuffer& list = data.GetGradingLabels();
    for (int i = 0; i < list.GetCount(); ++i) {
      const uint8_t* r = list.GetAt(i);
      out += std::to_string(RecI16(r, 4)) + " " + reinterpret_cast<const char*>(r + 14) + " " +
             reinterpret_cast<const char*>(r + 94) + "; ";
    }
    return out;
  };
  auto linked = [&] {
    CIntArray copies;
    data.GetLayerPieceIdList(pieces[2], 2, 2, copies);
    return copies.GetSize();
  };
  char alignPath[kPathBufferSize];
  BuildFilePath("$$14301", g_folders.Path(CDataFolders::kPar), ".par", alignPath);
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    std::function<bool()> done;
  };
  const Input around[2] = {{'P', 15, -5}, {'P', 35, 15}};
  const Row rows[] = {
      {14815, {{'P', 30, 10}, {'R', 30, 10}}, [&] { return labels() == "4 1.50 0.00; "; }},
      {14822, {around[0], around[1]}, [&] { return linked() == 5; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_TRUE(row.done()) << labels() << " links " << linked();
    const std::string after = PatternBytes(data);
    EXPECT_TRUE(OneUndoGivesBack(data, before));
    data.Redo();
    EXPECT_TRUE(PatternBytes(data) == after);
  }
  // The alignment dialog's mode leads the script to the picks of that mode, through
  // the program's record branches.
  CRecordBranchSteps branches(&SymbolBranchPort());
  run.driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  // The picks are in the base; the controller hands each over as the point in every
  // size. Every mode here puts the graded corner (30, 10) of M and L back on the base's
  // (the reference point on the ungraded layer 1 stays put in every size).
  struct Mode {
    int32_t direction, reference;
    int16_t step;  // 0-based: its input
    std::vector<Input> picks;
  };
  const Mode modes[] = {
      {0, 0, 2, {{'P', 30, 10}}},
      {0, 1, 3, {{'P', 30, 10}, {'P', 10, 10}}},
      {1, 0, 5, {{'P', 30, 10}, {'P', 20, 10}}},
      {1, 1, 7, {{'P', 30, 10}, {'P', 20, 10}, {'P', 10, 10}, {'P', 0, 10}}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(std::to_string(mode.direction) + "," + std::to_string(mode.reference));
    // The dialog closed with OK on the mode.
    std::vector<uint8_t> record(10, 0);
    record[0] = 7;
    std::memcpy(record.data() + 2, &mode.direction, 4);
    std::memcpy(record.data() + 6, &mode.reference, 4);
    run.driver.AnswerDialog(14301, record);
    const std::string before = PatternBytes(data);
    run.driver.Start(14301);
    const CCommandScript* script = run.driver.Controller().GetCurrentScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_currentStep, mode.step);
    Feed(run.driver, mode.picks);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    for (size_t k : {1u, 2u}) {
      SCOPED_TRACE(k);
      const FPoint p = In(data, pieces[k], 30, 10);
      EXPECT_NEAR(p.x, 30, 1e-4);
      EXPECT_NEAR(p.y, 10, 1e-4);
    }
    EXPECT_NEAR(In(data, pieces[2], 10, 10).x, 10, 1e-4) << "the reference layer stays";
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
  std::remove(alignPath);
  // By the centres of the layer's boxes: L's layer, 3 wider to the right at the top,
  // moves left by half of that, and not up or down.
  {
    const std::string before = PatternBytes(data);
    const float right = In(data, pieces[2], 30, 10).x;
    ASSERT_NEAR(right, 33, 1e-4);
    run.driver.Start(14304);
    Feed(run.driver, {{'P', 30, 10}});
    run.Finish();
    EXPECT_NEAR(In(data, pieces[2], 20, 10).x, 18.5f, 1e-4);
    EXPECT_NEAR(In(data, pieces[2], 30, 10).x, 31.5f, 1e-4);
    EXPECT_NEAR(In(data, pieces[2], 30, 10).y, 10, 1e-4);
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
  // The labels of the picked point go; the links and lists come off again.
  for (const Row& row : {Row{14816, {{'P', 30, 10}, {'R', 30, 10}}, [&] { return labels().empty(); }},
                         Row{14821, {around[0], around[1]}, [&] { return linked() == 0; }}}) {
    SCOPED_TRACE(row.command);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_TRUE(row.done());
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
  // Hiding the layer changes only what is shown.
  run.driver.Start(14308);
  Feed(run.driver, {around[0], around[1]});
  run.Finish();
  EXPECT_EQ(data.GetWorkingLayers().Find(2), -1);
}

}  // namespace

namespace {

// "$$CutLine1" and "$$CutLine2" with amounts as texts, and "$$ElementRule".
void WriteCutTexts(std::vector<std::string> texts) {
  int16_t words[3] = {static_cast<int16_t>(texts.size()), 0, 0};
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, words, 3), 0);
  std::vector<char> records(80 * texts.size());
  for (size_t k = 0; k < texts.size(); ++k) std::snprintf(&records[80 * k], 80, "%s", texts[k].c_str());
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), nullptr, 0, records.data(), 80,
                             static_cast<int16_t>(texts.size()), nullptr, 0),
            0);
}
void WriteElementRule(const char* amounts, int16_t mode) {
  char records[160] = {};
  std::snprintf(records, 80, "%s", amounts);
  int16_t words[12] = {};
  words[10] = mode;
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$ElementRule").c_str(), nullptr, 0, records, 80, 2, words, 12), 0);
}

// Cut lines with their cut points and the element rules, as "number: (x,y)... [text@(x,y)...]; ".
std::string CutLinesAndRules(const CPatternData& data) {
  const CSpecialElementEdit& e = data.GetSpecialElementEdit();
  std::string out;
  char one[256];
  for (int i = 0; i < e.GetSpecialElementCount(); ++i) {
    const int32_t n = e.GetSpecialElementNumber(i);
    float raw[40] = {};
    int16_t count = 0;
    e.GetSpecialElementPoints(n, &count, raw);
    std::snprintf(one, sizeof one, "%X k%d:", static_cast<unsigned>(n), e.GetSpecialElementTag(n));
    out += one;
    for (int k = 0; k < count; ++k) {
      std::snprintf(one, sizeof one, " (%g,%g)", raw[2 * k], raw[2 * k + 1]);
      out += one;
    }
    for (int k = 1; k <= e.GetCutPointCount(n); ++k) {
      float x = 0, y = 0;
      int32_t column = 0;
      char name[81] = {};
      e.GetCutPoint(n, k, &x, &y, &column, name);
      std::snprintf(one, sizeof one, " %s@(%g,%g)", name, x, y);
      out += one;
    }
    out += "; ";
  }
  const CPatternGrading& g = data.GetGrading();
  for (int i = 0; i < g.GetElementRuleCount(); ++i) {
    uint8_t texts[kElementRuleDataSize] = {};
    int16_t mode = 0, side = 0, end = 0;
    int32_t r1 = 0, r2 = 0;
    const int32_t key = g.GetElementRuleKey(i);
    g.GetElementRule(key, texts, &mode, &side, &end, &r1, &r2);
    std::snprintf(one, sizeof one, "rule %d %.80s|%.80s %d %d %d; ", key, reinterpret_cast<char*>(texts),
                  reinterpret_cast<char*>(texts + 80), mode, side, end);
    out += one;
  }
  return out;
}

TEST_F(GradingCommandsTest, CutLineAndElementRuleCommandsRunOnceEachAndOneUndoGivesBackTheBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    std::vector<std::string> amounts;  // "$$CutLine2"'s texts
    int prepared;                      // cut points the line across y = 5 holds first (-1: no line)
    const char* expected;              // the cut lines and rules afterwards
  };
  const Input typed{'T', 0, 0, "go"}, endPick{'R', 20, 20};
  const Row rows[] = {
      {14101, {{'P', 2, 3}, {'P', 8, 3}, {'R', 8, 3}}, {}, -1, "FFFFE k0: (2,3) (8,3); "},
      {14102, {{'P', 3, 2}, {'P', 3, 8}, {'R', 3, 8}}, {}, -1, "FFFFE k1: (3,2) (3,8); "},
      {14103, {{'P', 2, 2}, {'P', 8, 7}, {'P', 9, 9}, {'R', 9, 9}}, {}, -1, "FFFFE k2: (2,2) (8,7) (9,9); "},
      {14105, {{'P', 2, 5}, endPick, typed}, {"1", "2"}, 0, "FFFFE k1: (-2,5) (12,5) 1@(-2,5) 2@(12,5); "},
      {14110, {{'P', 4, 5}, endPick, typed}, {"3"}, 2, "FFFFE k1: (-2,5) (12,5) a@(-2,5) b@(12,5) 3@(4,5); "},
      {14106, {{'P', 5, 5}, typed}, {"4"}, 3, "FFFFE k1: (-2,5) (12,5) a@(-2,5) b@(12,5) 4@(5,5); "},
      {14108, {{'P', 5, 5}}, {}, 3, "FFFFE k1: (-2,5) (12,5) a@(-2,5) b@(12,5); "},
      {14109, {{'P', 5, 5}}, {}, 3, "FFFFE k1: (-2,5) (12,5); "},
      {14113, {{'P', 5, 5}, endPick}, {}, 3, ""},
      {14107, {}, {}, 3, ""},
      {14114, {{'P', 4, 5}, endPick, {'P', 7, 1}, typed}, {"5"}, 2,
       "FFFFE k1: (-2,5) (12,5) a@(-2,5) b@(12,5) 5@(7,5); "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    if (row.prepared >= 0) {
      // A kind-1 line across the square at y = 5, with its end amounts and one between.
      const float chain[4] = {-2, 5, 12, 5};
      const int32_t n = data.GetSpecialElementEdit().AddSpecialElement(1, chain, 2);
      char a[] = "a", b[] = "b", m[] = "m";
      if (row.prepared >= 1) data.GetSpecialElementEdit().AddCutPoint(n, -2, 5, 0, nullptr, a);
      if (row.prepared >= 2) data.GetSpecialElementEdit().AddCutPoint(n, 12, 5, 0, nullptr, b);
      if (row.prepared >= 3) data.GetSpecialElementEdit().AddCutPoint(n, 5, 5, 0, nullptr, m);
      data.CommitJournalStep(0);
    }
    if (!row.amounts.empty()) WriteCutTexts(row.amounts);
    Run run(data, table, host);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_EQ(CutLinesAndRules(data), row.expected);

    TestPattern reread;
    ASSERT_NO_FATAL_FAILURE(ReadBack(data, reread));
    EXPECT_EQ(CutLinesAndRules(reread), row.expected);
    EXPECT_TRUE(OneUndoGivesBack(data, before)) << CutLinesAndRules(data);
  }
  std::remove(ParPath("$$CutLine1").c_str());
  std::remove(ParPath("$$CutLine2").c_str());
}

TEST_F(GradingCommandsTest, ElementRuleCommandsSetAndDeleteRules) {
  CChoosingBar bar;
  CKeyInSteps steps(&bar);
  TestPattern data;
  ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
  Run run(data, table, host);
  run.driver.Controller().SetStepFamily(ActionFamily::kGradingKeyIn, &steps);
  bar.variant = 1;
  WriteElementRule("1.5,-0.5", 1);
  std::string before = PatternBytes(data);
  // The element (the bottom line, element 1), the side above it, no reference.
  run.driver.Start(14701);
  run.driver.Type("1.5,-0.5");
  Feed(run.driver, {{'P', 4, 0}, {'P', 5, 3}, {'R', 20, 20}});
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  EXPECT_EQ(CutLinesAndRules(data), "rule 1 1.5|-0.5 1 1 0; ");
  TestPattern reread;
  ASSERT_NO_FATAL_FAILURE(ReadBack(data, reread));
  EXPECT_EQ(CutLinesAndRules(reread), "rule 1 1.5|-0.5 1 1 0; ");
  EXPECT_TRUE(OneUndoGivesBack(data, before));

  for (int32_t command : {14705, 14706}) {
    SCOPED_TRACE(command);
    data.GetGrading().SetElementRule(1, nullptr, 1, 1, 0, 0, 0);
    data.CommitJournalStep(0);
    before = PatternBytes(data);
    run.driver.Start(command);
    Feed(run.driver, {{'P', 4, 0}, {'R', 20, 20}});
    run.Finish();
    EXPECT_EQ(CutLinesAndRules(data), "");
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
  std::remove(ParPath("$$ElementRule").c_str());
}

// The steps' view ports as the tests need them: the pattern's special elements and
// grade points, nothing drawn; the marker's direction kept.
class CGradingStepsDouble : public CMarkerPort, public CSpecialPointsPort, public CSpecialElementPort {
 public:
  explicit CGradingStepsDouble(CPatternData& data) : m_data(data) {}
  float WorldLength(CDesignController&, int pixels) override { return 0.05f * static_cast<float>(pixels); }
  bool GradePoint(const CGeoRef& component, FPoint* p) override {
    CPatternData* owner = nullptr;
    int32_t id = 0;
    const int32_t number = g_geometry.GetTagPoint(component, &owner, &id);
    return number > 0 && m_data.GetPoints().GetPointCoords(m_data.GetPieceTable().GetCurrentPiece(), number, &p->x,
                                                           &p->y) == 0;
  }
  void StartRubberLine(CDesignController&, FPoint, FPoint) override {}
  void DrawInverted(CDesignController&, const CGeoRef&) override { ++inverted; }
  void SetDirection(float radians) override { direction = radians; }
  void SetRepaintBox(CDesignController&, FPoint, FPoint, int) override {}
  bool SpecialPoints(int32_t number, std::vector<FPoint>& points) override {
    int16_t count = 0;
    float chain[40] = {};
    if (m_data.GetSpecialElementEdit().GetSpecialElementPoints(number, &count, chain) != 0) return false;
    points.clear();
    for (int i = 0; i < count; ++i) points.push_back({chain[2 * i], chain[2 * i + 1]});
    return true;
  }
  void DrawSpecialElement(CDesignController&, int32_t, int16_t) override {}
  bool CurrentPieceShown(CDesignController&) override { return true; }
  void DrawStoredCurves(CDesignController&, int16_t) override {}
  CGeoRef SpecialPolyline(const CGeoRef& component) override {
    CPatternData* owner = nullptr;
    int32_t id = 0;
    std::vector<FPoint> points;
    if (!SpecialPoints(g_geometry.GetTagPoint(component, &owner, &id), points) || points.size() < 2) return {};
    const int16_t counts[2] = {static_cast<int16_t>(points.size()), 0};
    return g_geometry.MakeElement(kGeomPolyline, counts, &points[0].x);
  }
  void StartRubberBand(CDesignController&, FPoint, int16_t) override {}
  void EraseFeedback(CDesignController&, const CGeoRef&) override {}
  void DrawFeedback(CDesignController&, const CGeoRef&) override {}
  void MirrorInPlace(const CGeoRef& element, FPoint a, FPoint b) override {
    g_geometry.MirrorInPlace(element, g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y));
  }
  int inverted = 0;
  float direction = -1;

 private:
  CPatternData& m_data;
};

TEST_F(GradingCommandsTest, TheObliqueMoveTakesItsDirectionFromTheMarkerTurnedByTheClick) {
  TestPattern data;
  ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
  Run run(data, table, host);
  CGradingStepsDouble ports(data);
  CChoosingBar bar;
  CGradingDirectionSteps marker(&ports, &bar);
  run.driver.Controller().SetStepFamily(ActionFamily::kGradingDirection, &marker);
  // The key-in bar writes the amounts and the direction behind them.
  WritePointRule("1.5,0.8,0.785");
  const std::string before = PatternBytes(data);
  run.driver.Start(14003);
  // Grade point 3 (10, 10), the direction clicked at the origin: 45 degrees.
  Feed(run.driver, {{'P', 10, 10}, {'P', 0, 0}, {'T', 0, 0, "go"}});
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  EXPECT_NEAR(ports.direction, 0.7853982f, 1e-4);
  EXPECT_EQ(ports.inverted, 2);  // drawn at the point, then turned
  EXPECT_EQ(RuleTable(data), "3: 3 P1=nwr(P1,1.5,0.8,0.785); ");
  EXPECT_TRUE(OneUndoGivesBack(data, before));
}

TEST_F(GradingCommandsTest, CutLinePointsMoveAndCutLinesMirrorInPlaceOrAsCopies) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    const char* expected;
  };
  const Input endPick{'R', 20, 20};
  const Row rows[] = {
      // The line's right end moved up, its amount with it; a right click ends.
      {14104, {{'P', 5, 5}, {'P', 12, 5}, {'P', 12, 8}, endPick}, "FFFFE k1: (-2,5) (12,8) a@(-2,5) b@(12,8); "},
      // Mirrored about the vertical through its centre (Ctrl at the click).
      {14111, {{'P', 5, 5}, endPick, {'C', 5, 5}}, "FFFFE k1: (12,5) (-2,5) a@(12,5) b@(-2,5); "},
      // Picked with Ctrl: a mirrored copy beside the original.
      {14111, {{'C', 5, 5}, endPick, {'C', 5, 5}},
       "FFFFE k1: (-2,5) (12,5) a@(-2,5) b@(12,5); FFFFD k1: (12,5) (-2,5) a@(12,5) b@(-2,5); "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    const float chain[4] = {-2, 5, 12, 5};
    const int32_t n = data.GetSpecialElementEdit().AddSpecialElement(1, chain, 2);
    char a[] = "a", b[] = "b";
    data.GetSpecialElementEdit().AddCutPoint(n, -2, 5, 0, nullptr, a);
    data.GetSpecialElementEdit().AddCutPoint(n, 12, 5, 0, nullptr, b);
    data.CommitJournalStep(0);
    Run run(data, table, host);
    CGradingStepsDouble ports(data);
    CSpecialPointMoveSteps move(&ports);
    CSpecialMirrorSteps mirror(&ports);
    run.driver.Controller().SetStepFamily(ActionFamily::kSpecialPointMove, &move);
    run.driver.Controller().SetStepFamily(ActionFamily::kSpecialMirror, &mirror);
    const std::string before = PatternBytes(data);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    EXPECT_EQ(CutLinesAndRules(data), row.expected);
    EXPECT_TRUE(OneUndoGivesBack(data, before)) << CutLinesAndRules(data);
  }
}

TEST_F(GradingCommandsTest, PieceSplitInformationOfEverySizeOrOfOnePieceIsKept) {
  struct Row {
    int32_t command;
    size_t pieces;  // the records of sizes kept
  };
  for (const Row& row : {Row{14811, 3}, Row{14812, 1}}) {
    SCOPED_TRACE(row.command);
    TestPattern data;
    ASSERT_NO_FATAL_FAILURE(ReadBack(sized, data));
    // Layer 2 of every size: a rectangle right of the square, its outline list 1, a
    // line across it at x = 25.
    for (int32_t piece : pieces) {
      const FPoint p[4] = {{20, 0}, {30, 0}, {30, 4}, {20, 4}};
      CIntArray ids;
      for (int k = 0; k < 4; ++k) {
        CShape line;
        MakeLine(line, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
        data.AddElement(piece, 2, 20 + k, line);
        ids.Add(20 + k);
      }
      CShape across;
      MakeLine(across, 25, -1, 25, 5);
      data.AddElement(piece, 2, 30, across);
      ASSERT_EQ(data.SetLayerPieceList(piece, 2, 1, ids), 0);
    }
    data.GetWorkingLayers().RemoveAll();
    data.GetWorkingLayers().Add(1);
    data.GetWorkingLayers().Add(2);
    data.CommitJournalStep(0);
    host.parts.clear();
    Run run(data, table, host);
    run.driver.Start(row.command);
    Feed(run.driver, {{'P', 22, 2}, {'P', 25, 3}, {'R', 40, 40}});
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    ASSERT_EQ(host.parts.size(), 1u);
    ASSERT_EQ(host.parts[0].pieces.size(), row.pieces);
    for (const PieceSplitRecord& r : host.parts[0].pieces) {
      ASSERT_EQ(r.partAreas.size(), 2u);
      EXPECT_NEAR(r.partAreas[0].first, 20, 1e-3);
    }
  }
}

}  // namespace
