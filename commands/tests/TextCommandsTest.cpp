// The text, text table and symbol commands as the command table has them, run through
// the headless driver with the program's tools on a pattern of three sizes: leader
// texts, texts at points and in a box, replacing and deleting by text, the table laid
// out in a box, symbols along a line; what each size makes lands in that size even
// when a size before it made nothing; and each command once on the sample bodice,
// one undo giving back the pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "commands/SymbolBranchPort.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "draw/SymbolLibrary.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawTool.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTable.h"
#include "tools/text/TextTool.h"
#include "tools/text/tests/TextRecords.h"

namespace {

constexpr float kTol = 2e-3f;

// The replace dialog's record: mode 0 replace, 1 delete.
std::vector<uint8_t> ReplaceDialog(int16_t mode, const char* search, const char* replacement) {
  std::vector<uint8_t> r(TextParams::kSize, 0);
  RecSetI16(r.data(), TextParams::kMode, mode);
  std::memcpy(r.data() + TextParams::kSearch, search, std::strlen(search));
  std::memcpy(r.data() + TextParams::kReplacement, replacement, std::strlen(replacement));
  RecSetI16(r.data(), TextParams::kState, 7);
  return r;
}

// A user symbol of two crossing strokes saved in the symbol folder; `turns` sets its
// directional byte.
void SaveUserSymbol(const char* name, bool turns) {
  std::filesystem::create_directories(std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef");
  CSymbolItem symbol;
  symbol.SetName(name);
  symbol.m_kind = CSymbolItem::kKindUser;
  symbol.m_scale = 1;
  symbol.m_count = 2;
  symbol.m_attributes[2] = turns ? 1 : 0;
  const float strokes[2][4] = {{-1, -1, 1, 1}, {-1, 1, 1, -1}};
  for (int i = 0; i < 2; ++i) {
    symbol.m_primitives[i].kind = kGeomLine;
    std::memcpy(symbol.m_primitives[i].values, strokes[i], sizeof strokes[i]);
  }
  ASSERT_EQ(symbol.Save(), 0);
}

struct Made {
  int32_t number;
  int16_t type;
  std::vector<float> points;
  std::vector<uint8_t> data;  // a text's or a symbol's record
  std::string Text() const {
    return type == kGeomText ? std::string(reinterpret_cast<const char*>(data.data() + TextRec::kText)) : "";
  }
};

class TextCommands {
 public:
  TextCommands(CPatternData& data, const CCommandTable& table) : driver(data, table) {
    groups.Tools().draw = &g_drawTool;
    groups.Tools().text = &g_textTool;
    groups.Tools().mark = &g_markTool;
    groups.Register(driver.Controller());
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
  }
  void Finish() {
    driver.EndCommands();
  }
  void Run(int32_t command, const std::vector<Input>& inputs) {
    driver.Start(command);
    Feed(driver, inputs);
    EXPECT_FALSE(driver.RanAway());
    Finish();
  }
  // The piece's elements of a type (0: any), by number.
  std::vector<Made> Of(int32_t piece, int16_t type) {
    std::vector<Made> out;
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      if (type != 0 && shape.GetType() != type) continue;
      Made m{n, shape.GetType(), std::vector<float>(8, 0), {}};
      shape.GetPoints(m.points.data());
      const size_t bytes = type == kGeomText ? TextRec::kSize : type == kGeomSymbol ? SymbolRec::kSize : 0;
      if (bytes != 0 && shape.GetGeomDataPtr() != nullptr) {
        const auto* d = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
        m.data.assign(d, d + bytes);
      }
      out.push_back(m);
    }
    return out;
  }
  bool HasLine(int32_t piece, float x1, float y1, float x2, float y2) {
    const auto near = [](float a, float b) { return std::fabs(a - b) < kTol; };
    for (const Made& m : Of(piece, kGeomLine)) {
      const float* p = m.points.data();
      if ((near(p[0], x1) && near(p[1], y1) && near(p[2], x2) && near(p[3], y2)) ||
          (near(p[0], x2) && near(p[1], y2) && near(p[2], x1) && near(p[3], y1)))
        return true;
    }
    return false;
  }

  CCommandDriver driver;
  CCommandGroups groups;
  CRecordBranchSteps branches{&SymbolBranchPort()};  // as the program registers them
};

class TextCommandsTest : public SizedCommandsTest {
 protected:
  void TearDown() override {
    SizedCommandsTest::TearDown();
    for (int32_t file : {11001, 11004, 11005, 11010, 11107, 11109}) std::remove(CParRecord::PathOf(file).c_str());
    std::filesystem::remove_all(std::string(g_folders.Path(CDataFolders::kSymbol)) + "/UserDef");
    std::remove((std::string(g_folders.Path(CDataFolders::kText)) + "/label.wzf").c_str());
  }
  // Every size holds the one text "ABCD" fitted into the box (0, 0)-(10, 2):
  // horizontal, 2 high, centred, not turned.
  void ExpectFittedInEverySize(TextCommands& run) {
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const std::vector<Made> texts = run.Of(piece, kGeomText);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NEAR(texts[0].points[0], 5, kTol);
      EXPECT_NEAR(texts[0].points[1], 1, kTol);
      const uint8_t* rec = texts[0].data.data();
      EXPECT_NEAR(RecF32(rec, TextRec::kHeight), 2, kTol);
      EXPECT_EQ(RecI16(rec, TextRec::kQuarterTurn), 0);
      EXPECT_EQ(RecF32(rec, TextRec::kAngle), 0.0f);
      EXPECT_EQ(RecF32(rec, TextRec::kAngle2), 0.0f);
      EXPECT_EQ(texts[0].Text(), "ABCD");
    }
  }
  // A joined input: one point list a size.
  static CGeoRef PerSize(const std::vector<std::vector<FPoint>>& sizes) {
    CGeoRef joined;
    for (const auto& points : sizes) {
      std::vector<CGeoRef> refs;
      for (FPoint p : points) refs.push_back(g_geometry.MakePoint(&p.x, &p.y));
      const CGeoRef one = refs.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
      joined = g_geometry.JoinElements(joined, &one, 1);
    }
    return joined;
  }
};

// The leader from P1 to P2 = (5, 5) with "ABC" at height 1: the underline runs three
// half-heights away from P1's side, and the text starts at its left end.
TEST_F(TextCommandsTest, ALeaderTextSitsOnItsUnderlineInEverySize) {
  struct Row {
    const char* name;
    FPoint p1;
    float underlineEnd, textX;
  };
  const Row rows[] = {{"from the left", {0, 0}, 6.5f, 5}, {"from the right", {10, 0}, 3.5f, 3.5f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestPattern pattern;
    const std::vector<int32_t> ids = ThreeSizesOf(pattern);
    TextCommands run(pattern, table);
    run.driver.AnswerDialog(11001, TextDialog(2, "ABC", 1));
    run.Run(11001, {{'P', row.p1.x, row.p1.y}, {'P', 5, 5}, {'R', 5, 5}});
    int32_t number = 0;
    for (int32_t piece : ids) {
      SCOPED_TRACE(piece);
      EXPECT_TRUE(run.HasLine(piece, row.p1.x, row.p1.y, 5, 5));
      EXPECT_TRUE(run.HasLine(piece, 5, 5, row.underlineEnd, 5));
      const std::vector<Made> texts = run.Of(piece, kGeomText);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NEAR(texts[0].points[0], row.textX, kTol);
      EXPECT_NEAR(texts[0].points[1], 5, kTol);
      EXPECT_EQ(texts[0].Text(), "ABC");
      if (number == 0) number = texts[0].number;
      EXPECT_EQ(texts[0].number, number) << "one element in every size";
    }
  }
}

// A size factor set from the view scales this placing once, in every size, and is
// cleared in the file; a text at several points is one text each.
TEST_F(TextCommandsTest, TextsAtPointsTakeTheSizeFactorOnce) {
  ThreeSizes();
  TextCommands run(sized, table);
  std::vector<uint8_t> dialog = TextDialog(0, "AB", 2);
  RecSetF32(dialog.data(), TextParams::kFactor, 1.1f);
  RecSetF32(dialog.data(), TextParams::kRotation, 30);
  run.driver.AnswerDialog(11001, dialog);
  run.Run(11001, {{'P', 1, 1}, {'P', 4, 1}, {'P', 7, 1}, {'R', 7, 1}});
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> texts = run.Of(piece, kGeomText);
    ASSERT_EQ(texts.size(), 3u);
    for (const Made& t : texts) {
      EXPECT_NEAR(RecF32(t.data.data(), TextRec::kHeight), 2.2f, 1e-4f) << "scaled once, not once a size";
      EXPECT_NEAR(RecF32(t.data.data(), TextRec::kAngle2), 30, 1e-4f);
    }
  }
  CParRecord after(TextParams::kSize);
  ASSERT_TRUE(after.Read(11001));
  EXPECT_EQ(after.Float(TextParams::kFactor), 0.0f);
  EXPECT_EQ(RecF32(after.Bytes().data() + TextParams::kRecord, TextRec::kHeight), 2.0f) << "the dialog's height stays";
}

// Fitted into a box 10 wide and 2 high: horizontal, as high as the box, centred; a box
// 0.05 high makes nothing.
TEST_F(TextCommandsTest, ATextFittedIntoABox) {
  ThreeSizes();
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11001, TextDialog(1, "ABCD", 5));
  run.Run(11001, {{'P', 0, 0}, {'P', 10, 2}});
  CGeoRef refs[20];
  refs[TextSlots::kFitBox] = PerSize({{{0, 5}, {10, 5.05f}}, {{0, 5}, {10, 5.05f}}, {{0, 5}, {10, 5.05f}}});
  ASSERT_EQ(g_textTool.InputText(run.driver.Controller(), refs), 0);
  ExpectFittedInEverySize(run);
}

// The step before placing sends the script to the step its dialog's mode (or the
// table's layout) asks for; texts at points and tables by height are shown at the
// cursor as the dragged feedback, boxes and leaders are not.
TEST_F(TextCommandsTest, TheStepBeforePlacingChoosesTheInputAndShowsWhatIsPlaced) {
  ThreeSizes();
  std::vector<uint8_t> table(TextTableSettings::kSize, 0);
  std::memcpy(table.data(), "label", 5);
  RecSetI16(table.data(), TextTableSettings::kState, 7);
  uint8_t* file = table.data() + TextTableSettings::kFile;
  file[TextTableFile::kInUse] = 1;
  RecSetF32(file, TextTableFile::kHeight, 1);
  std::memcpy(file + TextTableFile::kText, "ROW", 3);
  CTextTableLayout io;
  ASSERT_EQ(io.WriteFile("label", table.data()), 0);
  std::vector<uint8_t> byArea = table;
  RecSetI32(byArea.data() + TextTableSettings::kFile, TextTableFile::kLayout, 1);
  struct Row {
    const char* name;
    int32_t command;
    std::vector<uint8_t> record;
    int16_t step;  // 0-based, where the script waits
    bool shown;
  };
  const Row rows[] = {
      {"text at points", 11001, TextDialog(0, "AB", 1), TextSlots::kAtPoints, true},
      {"text in a box", 11001, TextDialog(1, "AB", 1), TextSlots::kFitBox, false},
      {"leader text", 11001, TextDialog(2, "AB", 1), TextSlots::kLeader, false},
      {"table by height", 11010, table, TextSlots::kTablePoints, true},
      {"table by area", 11010, byArea, TextSlots::kTableBox, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TextCommands run(sized, this->table);
    run.driver.AnswerDialog(static_cast<int16_t>(row.command), row.record);
    run.driver.Start(row.command);
    const CCommandScript* script = run.driver.Controller().GetCurrentScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_currentStep, row.step);
    EXPECT_EQ(!script->m_element.IsEmpty(), row.shown);
    if (row.shown) {
      EXPECT_EQ(script->m_feedbackMode, kFeedbackElementMove);
    }
    run.Finish();
  }
}

// Re-arranged into the box (0, 0)-(10, 2): the picked text's rotations give way to a
// horizontal fit, centred, in every size.
TEST_F(TextCommandsTest, ARearrangedTextIsFittedIntoTheBox) {
  ThreeSizes();
  TextCommands run(sized, table);
  std::vector<uint8_t> dialog = TextDialog(0, "ABCD", 0.5f);
  RecSetF32(dialog.data(), TextParams::kRotation, 30);
  run.driver.AnswerDialog(11001, dialog);
  run.Run(11001, {{'P', 1, 4}, {'R', 1, 4}});
  const std::vector<Made> placed = run.Of(pieces[0], kGeomText);
  ASSERT_EQ(placed.size(), 1u);
  const FPoint at{1, 4};
  const CGeoRef pick = g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&sized),
                                                  PackElementId(placed[0].number, pieces[0], 0), nullptr);
  CGeoRef refs[20];
  refs[TextSlots::kPicked] = g_geometry.MakeCompositeFromArray(&pick, 1);
  refs[TextSlots::kBox] = PerSize({{{0, 0}, {10, 2}}, {{0, 0}, {10, 2}}, {{0, 0}, {10, 2}}});
  ASSERT_EQ(g_textTool.EditTexts(3, run.driver.Controller(), refs), 0);
  ExpectFittedInEverySize(run);
}

// A cancelled dialog sends the script to its end: nothing is made.
TEST_F(TextCommandsTest, ACancelledTextDialogMakesNothing) {
  ThreeSizes();
  TextCommands run(sized, table);
  std::vector<uint8_t> dialog = TextDialog(0, "AB", 1);
  RecSetI16(dialog.data(), TextParams::kState, 8);
  CParRecord cancelled(TextParams::kSize);
  cancelled.Bytes() = dialog;
  ASSERT_TRUE(cancelled.Write(11001));
  run.driver.Start(11001);
  // The dialog step itself reads the file; whatever it answers, no text comes of clicks.
  run.driver.Click(1, 1);
  run.driver.RightClick(1, 1);
  run.Finish();
  for (int32_t piece : pieces) EXPECT_TRUE(run.Of(piece, kGeomText).empty());
}

// Replace takes texts that equal the search text, not longer ones beginning with it;
// delete removes them.
TEST_F(TextCommandsTest, ReplaceAndDeleteByTheWholeText) {
  ThreeSizes();
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11001, TextDialog(0, "A", 1));
  run.Run(11001, {{'P', 1, 1}, {'R', 1, 1}});
  run.driver.AnswerDialog(11001, TextDialog(0, "AB", 1));
  run.Run(11001, {{'P', 4, 1}, {'R', 4, 1}});
  run.driver.AnswerDialog(11005, ReplaceDialog(0, "A", "Z"));
  run.Run(11005, {});
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    std::vector<std::string> texts;
    for (const Made& t : run.Of(piece, kGeomText)) texts.push_back(t.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Z", "AB"}));
  }
  run.driver.AnswerDialog(11005, ReplaceDialog(1, "Z", ""));
  run.Run(11005, {});
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> texts = run.Of(piece, kGeomText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text(), "AB");
  }
}

// The table file named in the settings, laid out by area in the box (0, 0)-(10, 4):
// two rows, the longer 5 bytes, gap 0.5, give rows 1.5 high in every size; as one
// shape with a frame it holds the rows, four frame lines and one row line.
TEST_F(TextCommandsTest, ATextTableLaidOutInABox) {
  for (int16_t output : {0, 1}) {
    SCOPED_TRACE(output);
    TestPattern pattern;
    const std::vector<int32_t> ids = ThreeSizesOf(pattern);
    std::vector<uint8_t> settings(TextTableSettings::kSize, 0);
    std::memcpy(settings.data(), "label", 5);
    RecSetI16(settings.data(), TextTableSettings::kState, 7);
    uint8_t* file = settings.data() + TextTableSettings::kFile;
    for (int j = 0; j < 2; ++j) {
      file[TextTableFile::kInUse + j] = 1;
      RecSetF32(file, TextTableFile::kHeight + 4 * j, 1);
    }
    std::memcpy(file + TextTableFile::kText, "ABCDE", 5);
    std::memcpy(file + TextTableFile::kText + TextTableFile::kRowRoom, "AB", 2);
    RecSetI32(file, TextTableFile::kLayout, 1);
    RecSetF32(file, TextTableFile::kGap, 0.5f);
    file[TextTableFile::kFrame] = 1;
    RecSetI16(file, TextTableFile::kOutput, output);
    CTextTableLayout io;
    ASSERT_EQ(io.WriteFile("label", settings.data()), 0);
    // The settings' own copy of the table is not what is placed: the file is.
    std::memset(file, 0, TextTableFile::kSize);
    RecSetI32(file, TextTableFile::kLayout, 1);
    TextCommands run(pattern, table);
    run.driver.AnswerDialog(11010, settings);
    run.Run(11010, {{'P', 0, 0}, {'P', 10, 4}});
    for (int32_t piece : ids) {
      SCOPED_TRACE(piece);
      if (output == 0) {
        const std::vector<Made> texts = run.Of(piece, kGeomText);
        ASSERT_EQ(texts.size(), 2u);
        for (const Made& t : texts) EXPECT_NEAR(RecF32(t.data.data(), TextRec::kHeight), 1.5f, kTol);
        EXPECT_EQ(run.Of(piece, kGeomLine).size(), 5u);
        continue;
      }
      const std::vector<Made> blocks = run.Of(piece, kGeomDrawBlock);
      ASSERT_EQ(blocks.size(), 1u);
      CShape shape;
      ASSERT_NE(run.driver.Controller().GetElement(PackElementId(blocks[0].number, piece, 0), shape), 0);
      const auto* block = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(RecI32(block, DrawBlock::kValue), 2);
      ASSERT_EQ(RecI32(block, DrawBlock::kCount), 7);
      const uint8_t* second = block + DrawBlock::kHeaderSize + DrawBlock::kSubSize;
      EXPECT_EQ(RecI16(second, DrawBlock::kSubType), kGeomText);
      EXPECT_NEAR(RecF32(second + DrawBlock::kSubData, TextRec::kHeight), 1.5f, kTol);
      const uint8_t* last = block + DrawBlock::kHeaderSize + 6 * DrawBlock::kSubSize;
      EXPECT_EQ(RecI16(last, DrawBlock::kSubType), kGeomLine);
      EXPECT_EQ(RecI16(last, DrawBlock::kSubData), 2);
    }
  }
}

// By height, each picked centre gets a table of its own: a row "AB" 1 high with gap 0
// is 1 wide, so its anchor lies half a unit left of the centre.
TEST_F(TextCommandsTest, ATableAtEachPickedCentre) {
  ThreeSizes();
  std::vector<uint8_t> settings(TextTableSettings::kSize, 0);
  std::memcpy(settings.data(), "label", 5);
  RecSetI16(settings.data(), TextTableSettings::kState, 7);
  uint8_t* file = settings.data() + TextTableSettings::kFile;
  file[TextTableFile::kInUse] = 1;
  RecSetF32(file, TextTableFile::kHeight, 1);
  std::memcpy(file + TextTableFile::kText, "AB", 2);
  CTextTableLayout io;
  ASSERT_EQ(io.WriteFile("label", settings.data()), 0);
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11010, settings);
  run.Run(11010, {{'P', 2, 2}, {'P', 6, 2}, {'P', 10, 4}, {'R', 10, 4}});
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> texts = run.Of(piece, kGeomText);
    ASSERT_EQ(texts.size(), 3u);
    const FPoint anchors[3] = {{1.5f, 2}, {5.5f, 2}, {9.5f, 4}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(texts[i].points[0], anchors[i].x, kTol);
      EXPECT_NEAR(texts[i].points[1], anchors[i].y, kTol);
    }
  }
}

// Three symbols of equal division along (0, 0)-(10, 0) sit at 0, 5 and 10, one
// element each over the sizes.
TEST_F(TextCommandsTest, SymbolsAlongALineByEqualDivision) {
  ThreeSizes();
  SaveUserSymbol("cross", false);
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11109, SymbolDialog(1, 1, 1, 3, "cross", {0.5f}));
  run.Run(11109, {{'P', 0, 0}, {'P', 10, 0}});
  std::vector<int32_t> numbers;
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> symbols = run.Of(piece, kGeomSymbol);
    ASSERT_EQ(symbols.size(), 3u);
    std::vector<int32_t> these;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(symbols[i].points[0], 5.0f * static_cast<float>(i), kTol);
      EXPECT_NEAR(symbols[i].points[1], 0, kTol);
      EXPECT_NEAR(RecF32(symbols[i].data.data(), SymbolRec::kSizeValue), 0.5f, 1e-5f);
      these.push_back(symbols[i].number);
    }
    if (numbers.empty()) numbers = these;
    EXPECT_EQ(these, numbers);
  }
}

// A symbol that turns asks for the point it turns toward after the line's two points,
// and each symbol along the line turns across it to that point's side.
TEST_F(TextCommandsTest, ASymbolThatTurnsAsksForItsDirectionPoint) {
  ThreeSizes();
  SaveUserSymbol("arrow", true);
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11109, SymbolDialog(1, 1, 1, 2, "arrow", {1}));
  run.Run(11109, {{'P', 0, 0}, {'P', 10, 0}, {'P', 5, 3}});
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> symbols = run.Of(piece, kGeomSymbol);
    ASSERT_EQ(symbols.size(), 2u);
    for (const Made& m : symbols) {
      EXPECT_NEAR(RecF32(m.data.data(), SymbolRec::kVector), 0, kTol);
      EXPECT_NEAR(RecF32(m.data.data(), SymbolRec::kVector + 4), 2, kTol);
    }
  }
}

// Replacing gives picked symbols the new symbol at the record's size (a float) and
// keeps the direction each was turned to.
TEST_F(TextCommandsTest, ReplacedSymbolsKeepTheirDirection) {
  ThreeSizes();
  SaveUserSymbol("cross", false);
  SaveUserSymbol("ring", false);
  TextCommands run(sized, table);
  run.driver.AnswerDialog(11109, SymbolDialog(2, 0, 0, 0, "cross", {1}));
  run.Run(11109, {{'P', 2, 2}, {'P', 2, 8}});
  const std::vector<Made> before = run.Of(pieces[0], kGeomSymbol);
  ASSERT_EQ(before.size(), 1u);
  ASSERT_NEAR(RecF32(before[0].data.data(), SymbolRec::kVector + 4), 6, kTol);
  std::vector<CGeoRef> picks;
  const FPoint at{2, 2};
  picks.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&sized),
                                             PackElementId(before[0].number, pieces[0], 0), nullptr));
  CGeoRef refs[20];
  refs[0] = g_geometry.MakeCompositeFromArray(picks.data(), 1);
  std::vector<uint8_t> record = SymbolDialog(1, 0, 0, 0, "ring", {2.5f});
  CParRecord replace(SymbolParams::kSize);
  replace.Bytes() = record;
  ASSERT_TRUE(replace.Write(11107));
  EXPECT_EQ(run.driver.Controller().ExecuteGroup(3, 2, 3, refs), GroupResult::kDone);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> after = run.Of(piece, kGeomSymbol);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(RecF32(after[0].data.data(), SymbolRec::kSizeValue), 2.5f, 1e-5f);
    EXPECT_NEAR(RecF32(after[0].data.data(), SymbolRec::kVector), 0, kTol);
    EXPECT_NEAR(RecF32(after[0].data.data(), SymbolRec::kVector + 4), 6, kTol) << "the direction stays";
  }
}

// A symbol file that cannot be opened places nothing (the command ends as done).
TEST_F(TextCommandsTest, AnUnopenableSymbolPlacesNothing) {
  ThreeSizes();
  TextCommands run(sized, table);
  CParRecord record(SymbolParams::kSize);
  record.Bytes() = SymbolDialog(1, 0, 0, 0, "missing", {1});
  ASSERT_TRUE(record.Write(11109));
  CGeoRef refs[20];
  refs[2] = PerSize({{{1, 1}}, {{1, 1}}, {{1, 1}}});
  EXPECT_EQ(run.driver.Controller().ExecuteGroup(3, 2, 2, refs), GroupResult::kDone);
  for (int32_t piece : pieces) EXPECT_TRUE(run.Of(piece, kGeomSymbol).empty());
}

// The view's redraws, the one window a symbol command asks for.
class CRedrawCount : public CGroupWindowPort {
 public:
  bool ChooseFile(bool, bool, const char*, const char*, char[256]) override { return false; }
  void RedrawView() override { ++redraws; }
  bool AskYesNo(const char*) override { return false; }
  void ClearPattern() override {}
  bool ShowsSleeveRelation() const override { return false; }
  int redraws = 0;
};

// A record naming no text or symbol row does nothing and says so; a replacement by a
// symbol that cannot be loaded fails (17) and still redraws the view; placed by the
// library word 2, a symbol wants exactly two points of the first size.
TEST_F(TextCommandsTest, RowsOutsideTheTablesFailedReplacementsAndTwoPointPlacement) {
  ThreeSizes();
  SaveUserSymbol("cross", false);
  TextCommands run(sized, table);
  CRedrawCount windows;
  run.groups.Tools().windows = &windows;
  CDesignController& c = run.driver.Controller();
  CGeoRef refs[20];
  for (int16_t first : {1, 2}) {
    const size_t notes = c.GetNotes().size();
    EXPECT_EQ(c.ExecuteGroup(3, first, 5, refs), GroupResult::kDone);
    ASSERT_EQ(c.GetNotes().size(), notes + 1);
    EXPECT_NE(c.GetNotes().back().find("names no operation"), std::string::npos);
  }
  CParRecord replace(SymbolParams::kSize);
  replace.Bytes() = SymbolDialog(1, 0, 0, 0, "missing", {1});
  ASSERT_TRUE(replace.Write(11107));
  EXPECT_EQ(c.ExecuteGroup(3, 2, 3, refs), 17);
  EXPECT_EQ(windows.redraws, 1);

  CParRecord place(SymbolParams::kSize);
  place.Bytes() = SymbolDialog(2, 0, 0, 0, "cross", {1});
  ASSERT_TRUE(place.Write(11109));
  refs[5] = PerSize({{{1, 1}, {1, 4}, {1, 6}}, {{1, 1}, {1, 4}, {1, 6}}, {{1, 1}, {1, 4}, {1, 6}}});
  EXPECT_EQ(c.ExecuteGroup(3, 2, 2, refs), GroupResult::kDone);
  for (int32_t piece : pieces) EXPECT_TRUE(run.Of(piece, kGeomSymbol).empty()) << "three points place nothing";
  refs[5] = PerSize({{{1, 1}, {1, 4}}, {{1, 1}, {1, 4}}, {{1, 1}, {1, 4}}});
  EXPECT_EQ(c.ExecuteGroup(3, 2, 2, refs), GroupResult::kDone);
  for (int32_t piece : pieces) EXPECT_EQ(run.Of(piece, kGeomSymbol).size(), 1u) << piece;
}

// A size that makes nothing (a leader of one point) leaves the later sizes' texts in
// their own sizes.
TEST_F(TextCommandsTest, ASizeThatMakesNothingShiftsNoLaterSize) {
  ThreeSizes();
  TextCommands run(sized, table);
  CParRecord record(TextParams::kSize);
  record.Bytes() = TextDialog(2, "AB", 1);
  ASSERT_TRUE(record.Write(11001));
  CGeoRef refs[20];
  refs[TextSlots::kLeader] = PerSize({{{0, 0}, {5, 5}}, {{1, 1}}, {{0, 0}, {7, 7}}});
  ASSERT_EQ(g_textTool.InputText(run.driver.Controller(), refs), 0);
  const std::vector<Made> s = run.Of(pieces[0], kGeomText), m = run.Of(pieces[1], kGeomText),
                          l = run.Of(pieces[2], kGeomText);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(m.empty()) << "the size with one leader point makes nothing";
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NEAR(s[0].points[0], 5, kTol);
  EXPECT_NEAR(l[0].points[0], 7, kTol) << "L's own leader, not S's or M's";
  EXPECT_EQ(l[0].number, s[0].number);
}

// Modify: the picked texts take the dialog's records in pick order; a picked line uses
// none, and texts past the 100 records stay as they were.
TEST_F(TextCommandsTest, PickedTextsTakeTheRecordsInOrder) {
  ThreeSizes();
  sized.Place(1, pieces[0], 1, *LineGeom(0, -1, 10, -1));
  TextCommands run(sized, table);
  constexpr int kTexts = TextParams::kMaxPicked + 1;
  std::vector<CGeoRef> points;
  for (int i = 0; i < kTexts; ++i) {
    const float x = static_cast<float>(i % 20), y = static_cast<float>(i / 20);
    points.push_back(g_geometry.MakePoint(&x, &y));
  }
  CParRecord input(TextParams::kSize);
  input.Bytes() = TextDialog(0, "old", 0.5f);
  ASSERT_TRUE(input.Write(11001));
  CGeoRef refs[20];
  refs[TextSlots::kAtPoints] = g_geometry.MakeCompositeFromArray(points.data(), kTexts);
  ASSERT_EQ(g_textTool.InputText(run.driver.Controller(), refs), 0);
  const std::vector<Made> texts = run.Of(pieces[0], kGeomText);
  ASSERT_EQ(texts.size(), static_cast<size_t>(kTexts));
  CIntArray ids;
  ids.Add(PackElementId(1, pieces[0], 0));  // the line first
  for (const Made& t : texts) ids.Add(PackElementId(t.number, pieces[0], 0));
  CParRecord modify(TextParams::kSize);
  for (int i = 0; i < TextParams::kMaxPicked; ++i) {
    uint8_t* rec = modify.Bytes().data() + TextParams::kRecords + TextRec::kSize * static_cast<size_t>(i);
    RecSetF32(rec, TextRec::kHeight, 1);
    const std::string text = "R" + std::to_string(i);
    std::memcpy(rec + TextRec::kText, text.data(), text.size());
  }
  ASSERT_TRUE(modify.Write(11004));
  refs[TextSlots::kPicked] = g_geometry.MakeTaggedPointsForIds(&sized, ids);
  ASSERT_EQ(g_textTool.EditTexts(1, run.driver.Controller(), refs), 0);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<Made> after = run.Of(piece, kGeomText);
    ASSERT_EQ(after.size(), static_cast<size_t>(kTexts));
    for (int i = 0; i < kTexts; ++i)
      ASSERT_EQ(after[static_cast<size_t>(i)].Text(), i < TextParams::kMaxPicked ? "R" + std::to_string(i) : "old") << i;
  }
}

// More symbols in a later size than in the first get numbers of their own; an equal
// division of more than the record's 24 places stops at 24.
TEST_F(TextCommandsTest, SymbolCountsAreBounded) {
  ThreeSizes();
  SaveUserSymbol("cross", false);
  TextCommands run(sized, table);
  CGeoRef place[3];
  place[0] = PerSize({{{1, 1}}, {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}}});
  const std::vector<uint8_t> atPoints = SymbolDialog(1, 0, 0, 0, "cross", {1});
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, run.driver.Controller(), atPoints.data(), place[0], {}, {}), 0);
  const std::vector<size_t> counts = {1, 3, 2};
  std::vector<int32_t> all;
  for (size_t k = 0; k < 3; ++k) {
    const std::vector<Made> symbols = run.Of(pieces[k], kGeomSymbol);
    EXPECT_EQ(symbols.size(), counts[k]);
    for (const Made& m : symbols) all.push_back(m.number);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.size(), 3u) << "the j-th symbol of every size is one element";

  const std::vector<uint8_t> many = SymbolDialog(1, 1, 1, 30, "cross", {1});
  const CGeoRef line = PerSize({{{0, 5}, {29, 5}}, {{0, 5}, {29, 5}}, {{0, 5}, {29, 5}}});
  ASSERT_EQ(g_markTool.PlaceSymbols(nullptr, run.driver.Controller(), many.data(), line, {}, {}), 0);
  size_t along = 0;
  for (const Made& m : run.Of(pieces[0], kGeomSymbol)) along += std::fabs(m.points[1] - 5) < kTol ? 1 : 0;
  EXPECT_EQ(along, static_cast<size_t>(SymbolParams::kMaxPositions));
}

// Each command once on the sample bodice: one undo gives back the pattern's bytes.
TEST_F(TextCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  SaveUserSymbol("cross", false);
  std::vector<uint8_t> settings(TextTableSettings::kSize, 0);
  std::memcpy(settings.data(), "label", 5);
  RecSetI16(settings.data(), TextTableSettings::kState, 7);
  uint8_t* file = settings.data() + TextTableSettings::kFile;
  file[TextTableFile::kInUse] = 1;
  RecSetF32(file, TextTableFile::kHeight, 1);
  std::memcpy(file + TextTableFile::kText, "? [M]@", 6);
  file[TextTableFile::kFrame] = 1;
  CTextTableLayout io;
  ASSERT_EQ(io.WriteFile("label", settings.data()), 0);
  struct Row {
    int32_t command;
    int32_t dialog;
    std::vector<uint8_t> record;
    std::vector<Input> inputs;
    bool textFirst = false;  // "FRONT" placed at (2, 2) first
  };
  const Row rows[] = {
      {11001, 11001, TextDialog(0, "FRONT", 1), {{'P', 2, 2}, {'R', 2, 2}}},
      // "FRONT" re-arranged into the box (1, 20)-(11, 22).
      {11006, 0, {}, {{'P', 2, 2}, {'P', 1, 20}, {'P', 11, 22}}, true},
      {11001, 11001, TextDialog(2, "Fold", 0.8f), {{'P', 2, 2}, {'P', 4, 4}, {'P', 6, 4}}},
      {11010, 11010, settings, {{'P', 3, 3}, {'R', 3, 3}}},
      {11109, 11109, SymbolDialog(1, 1, 1, 4, "cross", {0.4f}), {{'P', 1, 1}, {'P', 7, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data, "Bodice.pac"));
    TextCommands run(data, table);
    if (row.textFirst) {
      run.driver.AnswerDialog(11001, TextDialog(0, "FRONT", 1));
      run.Run(11001, {{'P', 2, 2}, {'R', 2, 2}});
      run.Finish();
    }
    if (row.dialog != 0) run.driver.AnswerDialog(static_cast<int16_t>(row.dialog), row.record);
    const std::string before = PatternBytes(data);
    run.Run(row.command, row.inputs);
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

}  // namespace
