// The checks of the graded sizes over the three-size square: move-amount labels made,
// renewed, deleted and retyped, kept through a save and undone with the journal; the
// layers a window touches hidden; a grade point's move rule written from its per-size
// places and its rules replaced by edited records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

// Runs grading sub-operations of type 5 on the scene's square in three sizes S, M and L, and
// checks the pattern, its journal and what the host was asked to show. A test first moves points
// in single sizes or writes the dialog's "$$" files, then calls Run, then reads the result back
// from the pattern. The files are the only way typed input reaches sub-operations 3 and 10, so
// they are removed before and after each test; one left behind would feed the next test. Tests
// that undo first close the journal step, so that the undo covers just the command under test.
class CheckCommandsTest : public GradingScene {
 protected:
  CheckCommandsTest() {
    for (const char* name : kFiles) std::remove(ParPath(name).c_str());
  }
  ~CheckCommandsTest() override {
    for (const char* name : kFiles) std::remove(ParPath(name).c_str());
  }
  static constexpr const char* kFiles[] = {"$$14302", "$$14302_1", "$$14302_2", "$$14820"};

  // A new tool is made for each run, so whatever carries over from one run to the next lies in the
  // pattern, the host or the files, not in the tool.
  int16_t Run(int16_t sub, CGeoRef* refs) {
    CGradingTool tool(&host);
    return tool.RunGradingType(Controller(), 5, sub, refs);
  }
  int16_t RunWith(int16_t sub, const CGeoRef& input) {
    CGeoRef refs[20];
    refs[0] = input;
    return Run(sub, refs);
  }
  // The base point `number` moved in the piece by (dx, dy).
  void MoveIn(int32_t piece, int32_t number, float dx, float dy) {
    // Point numbers belong to a piece, so the number in S is first mapped to the other size. The
    // mapping also gives the point's present place there, so moves add up: 1 and then -3 leaves it
    // at -2.
    int32_t mapped = 0;
    FPoint p;
    ASSERT_EQ(data.GetPoints().MapPointToPiece(s, number, piece, &mapped, &p.x, &p.y), 0);
    ASSERT_EQ(data.GetPoints().MovePoint(piece, mapped, p.x + dx, p.y + dy), 0);
  }
  struct Label {
    int32_t point = 0;
    int16_t code = 0;
    FPoint anchor;
    std::string x, y;
  };
  // A label record is packed: the point at byte 0, the code at 4, the anchor at 6 and 10, and the
  // two texts at 14 and 94, 80 bytes each. The fields are therefore read by offset.
  static std::vector<Label> LabelsOf(CPatternData& pattern) {
    std::vector<Label> out;
    const CIdBuffer& list = pattern.GetGradingLabels();
    for (int i = 0; i < list.GetCount(); ++i) {
      const uint8_t* r = list.GetAt(i);
      out.push_back({RecI32(r, 0), RecI16(r, 4), {RecF32(r, 6), RecF32(r, 10)},
                     reinterpret_cast<const char*>(r + 14), reinterpret_cast<const char*>(r + 94)});
    }
    return out;
  }
  std::vector<Label> Labels() { return LabelsOf(data); }
  int32_t PointAt(float x, float y) { return data.GetPoints().FindPointAt(s, x, y); }
};

TEST_F(CheckCommandsTest, ALabelShowsTheMoveToTheNextSizeAsMagnitudesWithItsDirectionCode) {
  const int32_t corner = PointAt(10, 10);
  // Only M decides the texts: (1.234, -0.5) gives "1.23" and "0.50" without a sign, and right and
  // down gives code 5. L's different move shows that the size after the next one is not used.
  MoveIn(m, corner, 1.234f, -0.5f);
  MoveIn(l, corner, 2, 3);
  // Closes the step with the two moves, so that the later undo takes back the label alone and the
  // bytes kept here can be compared.
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  EXPECT_EQ(RunWith(8, Picks({corner})), 0);
  std::vector<Label> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].point, corner);
  EXPECT_EQ(labels[0].code, 5);
  EXPECT_EQ(labels[0].x, "1.23");
  EXPECT_EQ(labels[0].y, "0.50");
  // It stands where the point lies in the last shown piece.
  EXPECT_NEAR(labels[0].anchor.x, 12, 1e-4);
  // L's corner went from (10, 10) by (2, 3) to (12, 13), so the anchor follows L although the
  // texts come from M.
  EXPECT_NEAR(labels[0].anchor.y, 13, 1e-4);
  EXPECT_EQ(host.redraws, 1);

  // Through a save and a read the label is the same.
  const std::string bytes = PatternStreamBytes(data);
  CFileStream stream;
  ASSERT_TRUE(stream.OpenBytes(bytes.data(), bytes.size()));
  TestPattern again;
  ASSERT_EQ(again.Read(stream), 0);
  const std::vector<Label> read = LabelsOf(again);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].code, 5);
  EXPECT_EQ(read[0].x, "1.23");
  EXPECT_EQ(read[0].y, "0.50");

  // One undo takes the label away.
  data.CommitJournalStep(0);
  // The label's step was committed just before, so one undo must bring back the exact bytes from
  // before the command, with the moves in M and L still in them.
  data.Undo();
  EXPECT_TRUE(Labels().empty());
  EXPECT_TRUE(PatternStreamBytes(data) == before);
}

TEST_F(CheckCommandsTest, TheDirectionCodeGoesRoundTheCompassAndASmallMoveHasNone) {
  struct Row {
    float dx, dy;
    int16_t code;
  };
  // Codes run clockwise from 1 at the upper left to 8 at the left. A component counts as a move
  // from 0.01 on: (0.005, -0.009) has neither and gives 0, while 0.01 to the right alone already
  // gives 4.
  const Row rows[] = {{-1, 1, 1},    {0, 1, 2},      {1, 1, 3},     {1, 0, 4},       {1, -1, 5},
                      {0, -1, 6},    {-1, -1, 7},    {-1, 0, 8},    {0.005f, -0.009f, 0}, {0.01f, 0, 4},
                      {0, -0.01f, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dx) + ", " + std::to_string(row.dy));
    EXPECT_EQ(MoveDirectionCode(row.dx, row.dy), row.code);
  }
}

TEST_F(CheckCommandsTest, LabelsAreRenewedNotDoubledAndAPointThatStaysKeepsItsOldOne) {
  const int32_t moving = PointAt(10, 10), still = PointAt(0, 0);
  MoveIn(m, moving, 1, 0);
  RunWith(8, Picks({moving, still}));
  ASSERT_EQ(Labels().size(), 1u) << "a point that does not move gets no label";
  // M stood at +1, so it is now at -2 in x. The 0.004 in y is below the 0.01 limit and gives no up
  // or down part, hence code 8 (left) and not 1.
  MoveIn(m, moving, -3, 0.004f);
  RunWith(8, Picks({moving}));
  std::vector<Label> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].code, 8);
  EXPECT_EQ(labels[0].x, "2.00") << "the newer movement, as a magnitude";
  // Moved back to the base: no new label, the old one stays as it was.
  MoveIn(m, moving, 2, -0.004f);
  // The offsets add up to 1 - 3 + 2 = 0 in x and 0 in y. Without a movement the command neither
  // writes a label nor removes the one that is there, so "2.00" stays although it no longer
  // matches the points.
  RunWith(8, Picks({moving}));
  labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].x, "2.00");
}

TEST_F(CheckCommandsTest, WithTheBaseLastTheLabelShowsBaseMinusThePreviousSize) {
  // With L as the base there is no next size to compare with, so the difference is taken from the
  // size before it.
  data.GetPieceTable().SetCurrentPiece(l);
  const int32_t inL = data.GetPoints().FindPointAt(l, 10, 0);
  int32_t inM = 0;
  FPoint p;
  ASSERT_EQ(data.GetPoints().MapPointToPiece(l, inL, m, &inM, &p.x, &p.y), 0);
  ASSERT_EQ(data.GetPoints().MovePoint(m, inM, 9, 0), 0);
  CGeoRef pick;
  {
    FPoint at{10, 0};
    // The pick carries the point's number in L, the current piece, and not its number in S.
    pick = g_geometry.MakeTaggedPoint(1, &at, &at, 0, -1, inL, nullptr);
  }
  RunWith(8, pick);
  std::vector<Label> labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].code, 4) << "L at 10 less M at 9: +1 in x";
  EXPECT_EQ(labels[0].x, "1.00");
}

TEST_F(CheckCommandsTest, LabelsOfPickedPointsGoAndOneLabelTakesTheTypedTexts) {
  const int32_t a = PointAt(10, 10), b = PointAt(10, 0);
  MoveIn(m, a, 1, 1);
  MoveIn(m, b, 1, 1);
  RunWith(8, Picks({a, b}));
  ASSERT_EQ(Labels().size(), 2u);

  // New texts for b's label from "$$14820"; an id without a label changes nothing.
  auto write = [&](int32_t point, const char* x, const char* y) {
    // Both texts go into one buffer as two records of 80 bytes, x first and y second.
    char texts[160] = {};
    std::snprintf(texts, 80, "%s", x);
    std::snprintf(texts + 80, 80, "%s", y);
    // The file carries the point number as two 16-bit words, the low half first: point 99 becomes
    // 99 and 0.
    int16_t halves[2] = {static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>(point >> 16)};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14820").c_str(), nullptr, 0, texts, 80, 2, halves, 2), 0);
  };
  write(b, "1 cm", "one");
  CGeoRef none[20];
  // Sub-operation 10 finds its label by the number in the file, so the inputs stay empty. The
  // texts are stored as typed; they need not be numbers.
  Run(10, none);
  std::vector<Label> labels = Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1].x, "1 cm");
  EXPECT_EQ(labels[1].y, "one");
  EXPECT_EQ(labels[1].code, 3) << "the code and the anchor stay";
  const int redraws = host.redraws;
  write(99, "x", "y");
  Run(10, none);
  EXPECT_EQ(Labels()[1].x, "1 cm");
  EXPECT_EQ(host.redraws, redraws) << "no label: no redraw";

  // Ends the step that made and retyped the labels, so that the undo below brings back just the
  // deleted one.
  data.CommitJournalStep(0);
  // The point at (0, 0) has no label; picking it along with a is harmless and b's label is left
  // alone.
  RunWith(9, Picks({a, PointAt(0, 0)}));
  labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].point, b);
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_EQ(Labels().size(), 2u) << "the deletion is undone";
}

TEST_F(CheckCommandsTest, AWindowHidesTheLayersItTouchesAndNothingElse) {
  CShape far;
  MakeLine(far, 50, 50, 60, 50);
  data.AddElement(s, 2, 20, far);
  // The list of shown layers is set to exactly 1 and 2, so its size and order after a run tell
  // which layer was hidden.
  data.GetWorkingLayers().RemoveAll();
  data.GetWorkingLayers().Add(1);
  data.GetWorkingLayers().Add(2);
  // The two corners are passed in the order of the drag, not sorted, so the command itself has to
  // cope with a window drawn backwards.
  auto window = [&](FPoint a, FPoint b) {
    std::vector<CGeoRef> list = {g_geometry.MakePoint(&a.x, &a.y), g_geometry.MakePoint(&b.x, &b.y)};
    return g_geometry.MakeCompositeFromArray(list.data(), 2);
  };
  RunWith(7, window({20, 20}, {30, 30}));
  EXPECT_EQ(data.GetWorkingLayers().GetSize(), 2);
  EXPECT_EQ(host.redraws, 0) << "nothing touched: no redraw";
  // Dragged from upper right to lower left, touching the square's corner only.
  RunWith(7, window({15, 15}, {10, 10}));
  // The window reaches from (15, 15) to (10, 10) and shares a single point with the square, so
  // touching the border is enough to hide layer 1. The line on layer 2 starts at (50, 50) and
  // stays shown.
  ASSERT_EQ(data.GetWorkingLayers().GetSize(), 1);
  EXPECT_EQ(data.GetWorkingLayers().GetAt(0), 2);
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(CheckCommandsTest, TheMoveRuleOfAPointComesFromItsPlaceInEverySize) {
  ClearGrading();
  const int32_t corner = PointAt(10, 10);
  // The dialog's files: the point without a grade point, action 1, its place per piece.
  auto writePoint = [&](int32_t entry) {
    int32_t leading = 0;
    uint8_t record[20] = {};
    // Byte 8 holds the point's number in the base piece and byte 12 its grade point, where 0 means
    // that it has none yet.
    RecSetI32(record, 8, corner);
    RecSetI32(record, 12, entry);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302").c_str(), &leading, 1, record, 20, 1, nullptr, 0), 0);
    int16_t words[5] = {1, 0, 0, 0, 0};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
  };
  const float places[6] = {10, 10, 11.5f, 10.25f, 13, 9};
  std::vector<int32_t> raw(6);
  // The file takes 32-bit integers, so the floats go in by their bit patterns; a numeric
  // conversion would lose the fractions. They are x, y pairs in the order S, M, L.
  std::memcpy(raw.data(), places, sizeof places);
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_2").c_str(), raw.data(), 6, nullptr, 0, 0, nullptr, 0), 0);
  data.GetPieceTable().SetPieceChecked(l, 0);  // L is not checked: it gets 0
  writePoint(0);
  data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(data);
  CGeoRef none[20];
  Run(3, none);
  const int32_t gp = Grading().FindGradePoint(corner);
  ASSERT_GE(gp, 1) << "the grade point is made";
  const std::string rule = Rule(gp);
  EXPECT_EQ(rule, "2:P" + std::to_string(gp) + "=mov(P" + std::to_string(gp) + ",D1,D2)");
  const CLabeledTable& values = data.GetGradeRules().GetValueTable(0);
  struct Cell {
    int row, column;
    float value;
  };
  // Rows are the sizes, column 1 is x and column 2 is y, each as the distance from S. M gives 11.5
  // - 10 = 1.5 and 10.25 - 10 = 0.25; L would give 3 and -1 but is not checked, so it holds 0.
  for (const Cell& cell : {Cell{1, 1, 0}, {2, 1, 1.5f}, {3, 1, 0}, {1, 2, 0}, {2, 2, 0.25f}, {3, 2, 0}}) {
    SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
    EXPECT_NEAR(values.GetCell(cell.row, cell.column), cell.value, 1e-6);
  }
  const int32_t order = Grading().GetGradeChangeCounter();
  // Again on the same grade point: two more columns, the rule replaced.
  writePoint(gp);
  Run(3, none);
  // New columns are added behind D1 and D2 instead of overwriting them. The rule count stays 1,
  // because the new rule takes the old one's place.
  EXPECT_EQ(Rule(gp), "2:P" + std::to_string(gp) + "=mov(P" + std::to_string(gp) + ",D3,D4)");
  EXPECT_EQ(Grading().GetGradeRuleCount(gp, 0), 1);
  EXPECT_EQ(Grading().GetGradeChangeCounter(), order + 1);
  data.CommitJournalStep(0);
  // The test commits no step between the two runs, so this one undo takes back both.
  data.Undo();
  EXPECT_TRUE(PatternStreamBytes(data) == before) << "the grade point, the columns and the rule go with undo";

  // In grading kind 1 the columns go to kind 1's table and so does the rule.
  g_sysAttr.m_words[kWordKind] = 1;
  // The undo removed the grade point, so the file names entry 0 again and the run has to make a
  // new one, this time with its rule in kind 1 only.
  writePoint(0);
  Run(3, none);
  const int32_t again = Grading().FindGradePoint(corner);
  ASSERT_GE(again, 1);
  EXPECT_EQ(Grading().GetGradeRuleCount(again, 0), 0);
  EXPECT_EQ(Grading().GetGradeRuleCount(again, 1), 1);
}

TEST_F(CheckCommandsTest, ThePlacesGoToTheRuleTableInPointModeAndNothingChangesHere) {
  const float places[6] = {10, 10, 11.5f, 10.25f, 13, 9};
  std::vector<int32_t> raw(6);
  std::memcpy(raw.data(), places, sizeof places);
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_2").c_str(), raw.data(), 6, nullptr, 0, 0, nullptr, 0), 0);
  // Actions 3 and 4 hand the places to an editor of the host, so the pattern's bytes must be the
  // same after either run.
  for (int16_t action : {3, 4}) {
    SCOPED_TRACE(action);
    int16_t words[5] = {action, 0, 0, 0, 0};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
    data.CommitJournalStep(0);
    const std::string before = PatternStreamBytes(data);
    CGeoRef none[20];
    Run(3, none);
    EXPECT_EQ(PatternStreamBytes(data), before);
  }
  // Only action 4 opens the rule table, with the point's place in every size.
  EXPECT_EQ(host.pointRuleTables, 1);
  EXPECT_EQ(host.pointRuleTable, std::vector<float>(places, places + 6));
  EXPECT_EQ(host.sizeTables, 1) << "action 3 opens the size table editor";
}

// Action 3: the size table editor gets a column of x and one of y movements from the
// base (S) per piece-table position, each only when a checked size moves that way by
// more than 0.001; a size not checked shows 0.
TEST_F(CheckCommandsTest, TheSizeTableEditorShowsThePointsMovementsAsColumns) {
  struct Row {
    const char* what;
    float places[6];
    bool lChecked;
    std::vector<std::vector<float>> columns;
  };
  // In "only x" the y moves are 0 and 0.0005, within the 0.001 limit, so there is no second
  // column. In "L not checked" only L moves, and a size that is not checked cannot cause a column.
  const Row rows[] = {
      {"both ways", {10, 10, 11.5f, 10.25f, 13, 9}, true, {{0, 1.5f, 3}, {0, 0.25f, -1}}},
      {"only x", {10, 10, 11.5f, 10, 13, 10.0005f}, true, {{0, 1.5f, 3}}},
      {"L not checked", {10, 10, 10, 10, 13, 9}, false, {}},
      {"within 0.001 of the base", {10, 10, 10.0009f, 9.9995f, 10, 10}, true, {}},
  };
  int16_t words[5] = {3, 0, 0, 0, 0};
  ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int32_t> raw(6);
    std::memcpy(raw.data(), row.places, sizeof row.places);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_2").c_str(), raw.data(), 6, nullptr, 0, 0, nullptr, 0), 0);
    data.GetPieceTable().SetPieceChecked(l, row.lChecked ? 1 : 0);
    // The host's counter runs on through the rows, so each row checks for one more call and not
    // for a fixed number.
    const int before = host.sizeTables;
    CGeoRef none[20];
    Run(3, none);
    ASSERT_EQ(host.sizeTables, before + 1);
    ASSERT_EQ(host.sizeTableColumns.size(), row.columns.size());
    for (size_t c = 0; c < row.columns.size(); ++c)
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(host.sizeTableColumns[c][k], row.columns[c][k], 1e-5) << c << "," << k;
  }
}

TEST_F(CheckCommandsTest, EditedRuleRecordsBecomeThePointsRulesOfBothKinds) {
  ClearGrading();
  const int32_t corner = PointAt(10, 10);
  GradePoints({corner});
  // The point starts with one rule in each kind, so the counts below show whether old rules are
  // replaced or merely added to.
  SetRule(1, 2, "P1=mov(P1,1,1)");
  SetRule(1, 2, "P1=mov(P1,5,5)", 1, s);
  auto write = [&](int32_t kind0, int32_t kind1, std::vector<std::string> texts) {
    int32_t leading = 0;
    uint8_t record[20] = {};
    RecSetI32(record, 8, corner);
    RecSetI32(record, 12, 1);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302").c_str(), &leading, 1, record, 20, 1, nullptr, 0), 0);
    // The action and the two rule counts are packed into ten bytes. The counts start at bytes 2
    // and 6, across word borders, so the bytes are built first and then copied into the five
    // words.
    uint8_t packed[10] = {};
    RecSetI16(packed, 0, 2);
    RecSetI32(packed, 2, kind0);
    RecSetI32(packed, 6, kind1);
    int16_t words[5];
    std::memcpy(words, packed, sizeof packed);
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
    // At least one record is written, zeroed if there are no texts. The counts in "$$14302_1"
    // decide how many records are used, not the length of this file.
    std::vector<uint8_t> records(96 * std::max<size_t>(texts.size(), 1), 0);
    for (size_t k = 0; k < texts.size(); ++k) {
      uint8_t* r = &records[96 * k];
      RecSetI32(r, 0, s);
      RecSetI16(r, 4, 2);
      std::snprintf(reinterpret_cast<char*>(r + 6), 80, "%s", texts[k].c_str());
      RecSetI32(r, 86, 7);
    }
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$14302_2").c_str(), nullptr, 0, records.data(), 96,
                               static_cast<int16_t>(std::max<size_t>(texts.size(), 1)), nullptr, 0),
              0);
  };
  CGeoRef none[20];
  // The records of kind 0 come first and those of kind 1 follow: with counts 2 and 1, the first
  // two texts go to kind 0 and the third to kind 1.
  write(2, 1, {"P1=mov(P1,2,0)", "P1=mov(P1,0,2)", "P1=mov(P1,3,3)"});
  Run(3, none);
  EXPECT_EQ(Grading().GetGradeRuleCount(1, 0), 2);
  EXPECT_EQ(Rule(1, 0, 2), "2:P1=mov(P1,0,2)");
  EXPECT_EQ(Rule(1, 1), "2:P1=mov(P1,3,3)");
  // A count of 0 clears that kind's rules, and the first record then already belongs to kind 1.
  write(0, 1, {"P1=mov(P1,4,4)"});
  Run(3, none);
  EXPECT_EQ(Grading().GetGradeRuleCount(1, 0), 0);
  EXPECT_EQ(Rule(1, 1), "2:P1=mov(P1,4,4)");
  write(0, 0, {});
  Run(3, none);
  EXPECT_EQ(Grading().GetGradeRuleCount(1, 0), 0);
  EXPECT_EQ(Grading().GetGradeRuleCount(1, 1), 0);
  EXPECT_EQ(Grading().FindGradePoint(corner), 1) << "the grade point stays";
}

}  // namespace
