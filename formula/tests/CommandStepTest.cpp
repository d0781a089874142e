// Commands loaded from a small command table into a script, their texts and step
// codes, typed command names, and key-in texts parsed and applied for a step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"

namespace {

// The command file as the table reads it: a count, then each record with its steps.
struct Cm3 {
  std::vector<uint8_t> bytes;
  Cm3& U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Cm3& Text(const std::string& s) {
    U16(static_cast<uint16_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  Cm3& Record(uint16_t nameText, uint16_t id, const std::string& letters) {
    U16(nameText).Text("name").U16(id);
    for (int w = 1; w <= 9; ++w) U16(static_cast<uint16_t>(w));
    Text("sn").U16(0).U16(0);  // the short name, the 32-bit extra value
    U16(static_cast<uint16_t>(letters.size()));
    for (size_t s = 0; s < letters.size(); ++s) {
      bytes.push_back(static_cast<uint8_t>(letters[s]));
      bytes.insert(bytes.end(), 3, 0);
      U16(static_cast<uint16_t>(100 + s)).U16(static_cast<uint16_t>(9000 + s));  // value, prompt text
      bytes.insert(bytes.end(), 128, 0);
      for (int p = 1; p <= 7; ++p) U16(static_cast<uint16_t>(10 * (s + 1) + p));
    }
    return *this;
  }
};

class CommandStepTest : public ::testing::Test {
 protected:
  CommandStepTest() {
    const std::vector<uint8_t> commands =
        Cm3().U16(2).Record(8000, 10210, "PDEWOSQTXLNMUVZRA").Record(8001, 10212, "").bytes;
    const std::string keys = "2\n0,10210,8000,line\n1,10212,8001,arc\n";
    const std::vector<uint8_t> keyBytes(keys.begin(), keys.end());
    table.LoadBytes(&commands, &keyBytes);
    std::string texts = "8000,Line (two points)\n9000,First point\n9016,Last step\n";
    g_textTable.Parse(reinterpret_cast<const uint8_t*>(texts.data()), texts.size());
    savedUnit = g_unitSetting.GetUnit();
    context.SetFormula(&formula);
  }
  ~CommandStepTest() override {
    g_textTable.Reload();
    g_unitSetting.SetUnit(savedUnit);
  }

  // The root script runs a command of one step of the letter (parameters 3 and 6 given).
  CCommandScript& StepOf(char letter, int16_t param3 = 0, int16_t param6 = 0) {
    CCommandScript& s = *context.GetRootScript();
    s.ClearCommand();
    s.GetCommand().words[0] = 1;
    s.GetCommand().steps.assign(2, ScriptStep{});
    s.GetCommand().steps[0].letter[0] = letter;
    s.GetCommand().steps[0].code = StepCodeOfLetter(letter);
    s.GetCommand().steps[0].params[2] = param3;
    s.GetCommand().steps[0].params[5] = param6;
    s.GetCommand().steps[1].letter[0] = 'D';
    s.GetCommand().steps[1].code = StepCodeOfLetter('D');
    return s;
  }
  int16_t Parse(const std::string& text) { return context.ProcessKeyInText(text.c_str(), static_cast<int>(text.size())); }

  CCommandTable table;
  CCommandContext context;
  CFormula formula;
  int16_t savedUnit = 1;
};

TEST_F(CommandStepTest, ACommandLoadsWithItsTextsAndEveryLetterCode) {
  CCommandScript script;
  ASSERT_EQ(script.LoadCommand(10210, table), 0);
  EXPECT_EQ(script.GetCommandId(), 10210);
  EXPECT_EQ(script.GetCommand().nameNumber, 8000);
  EXPECT_EQ(script.GetCommand().words[9], 9);
  EXPECT_STREQ(script.GetCommand().shortName, "sn");
  ASSERT_EQ(script.GetStepCount(), 17);
  EXPECT_EQ(script.GetStep(0)->value, 100);
  EXPECT_EQ(script.GetStep(16)->Param(7), 177);

  EXPECT_EQ(TranslateCommandTexts(&script), 0);
  EXPECT_STREQ(script.m_name, "Line ");  // cut at its first "("
  EXPECT_STREQ(script.GetStep(0)->prompt, "First point");
  EXPECT_STREQ(script.GetStep(16)->prompt, "Last step");
  EXPECT_STREQ(script.GetStep(1)->prompt, "");  // a number the table lacks
  const int16_t codes[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 11, 12, 15, 16, 17};
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(script.GetStep(i)->letter);
    EXPECT_EQ(script.GetStep(i)->code, codes[i]);
  }
  EXPECT_EQ(StepCodeOfLetter('B'), 0);

  // The second command has no steps; an unknown id leaves the script empty.
  ASSERT_EQ(script.LoadCommand(10212, table), 0);
  EXPECT_EQ(TranslateCommandTexts(&script), 3);
  EXPECT_EQ(script.LoadCommand(4242, table), -1);
  EXPECT_EQ(script.GetCommandId(), 0);
  EXPECT_EQ(script.GetStepCount(), 0);
  CCommandTable empty;
  EXPECT_EQ(script.LoadCommand(10210, empty), -1);
}

TEST_F(CommandStepTest, TypedNamesFindTheirCommand) {
  EXPECT_EQ(LookupCommandByName(table, "line"), 10210);
  EXPECT_EQ(LookupCommandByName(table, "arc"), 10212);
  EXPECT_EQ(LookupCommandByName(table, "Line"), 0);  // byte for byte
  EXPECT_EQ(LookupCommandByName(table, "lin"), 0);
  EXPECT_EQ(LookupCommandByName(table, ""), 0);
  EXPECT_EQ(LookupCommandByName(table, nullptr), 0);
}

TEST_F(CommandStepTest, KeyInTextsSplitIntoExpressions) {
  struct Row {
    const char* name;
    char letter;
    int16_t unit;
    const char* text;
    int16_t result, kind;
    const char* x;
    const char* y;
  } rows[] = {
      {"pair in cm", 'D', kUnitCM, "3,4", 4, 2, "3.000", "4.000"},
      {"pair in mm", 'D', kUnitMM, "3,4", 4, 2, "0.300", "0.400"},
      {"plain value", 'D', kUnitCM, "12.5", 5, 5, "12.500", ""},
      {"element step", 'E', kUnitCM, "x1y2", 4, 2, "1.000", "2.000"},
      {"window step", 'W', kUnitCM, "y2", 4, 2, "", "2.000"},
      {"sizes are pairless", 'S', kUnitCM, "3", 3, 5, "3.000", ""},
      {"quantity", 'Q', kUnitCM, "7", 2, 5, "7", ""},
      {"text step keeps the text", 'T', kUnitCM, "abc", 1, 0, "", ""},
      {"text step, empty", 'T', kUnitCM, "", 0, 0, "", ""},
      {"x ordinate", 'O', kUnitCM, "5", 4, 2, "5.000", ""},
      {"a measurement name goes in brackets", 'D', kUnitCM, "q5", 5, 5, "[q]5.000", ""},
      {"no usable text", 'P', kUnitCM, "5", 0, 5, "5.000", ""},
      {"absolute pair", 'D', kUnitCM, "ax3,ay4", 4, 1, "3.000", "4.000"},
      // A y shorter than its x must not read the tail of the x text.
      {"long x, short y", 'D', kUnitCM, "123.456,1", 4, 2, "123.456", "1.000"},
      {"name in x, short y", 'D', kUnitCM, "W/2+10,3", 4, 2, "[W]/2+10.000", "3.000"},
      {"a name with a y", 'D', kUnitCM, "[Body]", 5, 5, "[Body]", ""},
      {"relative pair in mm", 'D', kUnitMM, "dx30,dy-10", 4, 3, "3.000", "-1.000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_unitSetting.SetUnit(row.unit);
    CCommandScript& s = StepOf(row.letter, 0, row.letter == 'O' ? 1 : 0);
    EXPECT_EQ(Parse(row.text), row.result);
    EXPECT_EQ(s.m_keyInKind, row.letter == 'O' && row.result == 4 ? 2 : row.kind);
    EXPECT_STREQ(s.m_xExpression, row.x);
    EXPECT_STREQ(s.m_yExpression, row.y);
  }
  // The text step copies the text as typed.
  StepOf('T');
  EXPECT_EQ(Parse("a, b"), 1);
  EXPECT_STREQ(context.GetRootScript()->m_keyInRaw, "a, b");
}

// The scan over a text as normalisation leaves it.
TEST(KeyInSplit, PrefixesTokensAndBrackets) {
  struct Row {
    const char* name;
    const char* text;
    int16_t kind;
    const char* x;
    const char* y;
  } rows[] = {
      {"absolute pair", "ax1ay2", 1, "1", "2"},
      {"a shorter y after a longer x", "x123.456y1", 2, "123.456", "1"},
      {"offset", "dx 2.5", 3, "2.5", ""},
      {"the letter a is ax", "a5", 1, "5", ""},
      {"the letter d is dx", "d-5", 3, "-5", ""},
      {"a later prefix gives the kind", "ax1dy2", 3, "1", "2"},
      {"an unknown token keeps no prefix", "x1q2", 0, "1", ""},
      {"an unknown token before a value", "q1", 0, "", ""},
      {"a comma is a token", "3,4", 0, "", ""},
      {"a plain expression", "(1+2)*3", 5, "(1+2)*3", ""},
      {"a prefix in brackets is expression", "x[dx]", 2, "[dx]", ""},
      {"blanks inside brackets stay", "[a b]+1", 5, "[a b]+1", ""},
      {"a prefix without expression", "x", 0, "", ""},
      {"nothing", "", 0, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char x[CCommandScript::kKeyInRoom], y[CCommandScript::kKeyInRoom];
    EXPECT_EQ(SplitKeyInText(row.text, x, y), row.kind);
    EXPECT_STREQ(x, row.x);
    EXPECT_STREQ(y, row.y);
  }
  char x[CCommandScript::kKeyInRoom], y[CCommandScript::kKeyInRoom];
  EXPECT_EQ(SplitKeyInText(std::string(255, '1').c_str(), x, y), 5);
  EXPECT_EQ(SplitKeyInText(std::string(256, '1').c_str(), x, y), -1);
  EXPECT_EQ(SplitKeyInText(("x" + std::string(256, 'q')).c_str(), x, y), -1);
}

TEST_F(CommandStepTest, ReferredStepsAndNoStep) {
  g_unitSetting.SetUnit(kUnitCM);

  // "Z" follows the step parameter 3 names: the second, a "D" step.
  StepOf('Z', 2);
  EXPECT_EQ(Parse("12.5"), 5);
  StepOf('Z', 0);
  EXPECT_EQ(Parse("12.5"), 0);
  StepOf('Z', 1);  // itself: no point step
  EXPECT_EQ(Parse("12.5"), 0);

  // Past the last step the text is kept whole.
  CCommandScript& past = StepOf('D');
  past.m_currentStep = 2;
  EXPECT_EQ(Parse("7"), 6);
  EXPECT_STREQ(past.m_keyInRaw, "7");
  EXPECT_EQ(Parse(""), 0);
  // No script at all.
  CCommandContext bare;
  EXPECT_EQ(bare.ProcessKeyInText("3,4", 3), 0);
}

// What does not fit the script's 256-byte buffers is refused, not cut into a value.
TEST_F(CommandStepTest, OverlongTextsAreRefused) {
  g_unitSetting.SetUnit(kUnitCM);
  CCommandScript& s = StepOf('D');
  const std::string longNumber(300, '1');
  EXPECT_EQ(Parse(longNumber), 0);
  EXPECT_STREQ(s.m_xExpression, "");
  // Short enough to type, too long once every number is padded to seven places.
  std::string many;
  for (int i = 0; i < 60; ++i) many += "1+";
  many += "1";
  EXPECT_EQ(Parse(many), 0);
}

TEST_F(CommandStepTest, KeyInValuesMoveTheInputPoint) {
  g_unitSetting.SetUnit(kUnitCM);
  CCommandScript& s = StepOf('D');
  s.m_inputs[0] = FPoint{10, 20};
  ASSERT_EQ(Parse("3,4"), 4);
  context.ApplyKeyInValues();
  EXPECT_EQ(s.m_inputs[0], (FPoint{13, 24}));
  // Absolute values (kind 1) replace the point, offsets (kind 3) add to it.
  std::strcpy(s.m_xExpression, "1");
  std::strcpy(s.m_yExpression, "2");
  s.m_keyInKind = 1;
  context.ApplyKeyInValues();
  EXPECT_EQ(s.m_inputs[0], (FPoint{1, 2}));
  s.m_inputIndex = 1;
  s.m_xExpression[0] = '\0';
  std::strcpy(s.m_yExpression, "2*3");
  s.m_keyInKind = 3;
  context.ApplyKeyInValues();
  EXPECT_EQ(s.m_inputs[1], (FPoint{0, 6}));
  // A plain value leaves the point alone.
  ASSERT_EQ(Parse("12.5"), 5);
  context.ApplyKeyInValues();
  EXPECT_EQ(s.m_inputs[1], (FPoint{0, 6}));
  float v = 0;
  context.EvaluateKeyInText("2+3*4", &v);
  EXPECT_EQ(v, 14);
}

TEST_F(CommandStepTest, TypedNumbersCountInTheDisplayUnitAsInTheToolDialogs) {
  // The key-in bar took a product's factor as a plain number: "3*2" in millimetres gave
  // 6 cm where a tool dialog gives 0.6, "10/4" in inches 2.5 cm for 6.35.
  struct Row {
    const char* text;
    int16_t unit;
    float cm;
  };
  const Row rows[] = {
      {"3*2", kUnitMM, 0.6f},          {"10/4", kUnitInch, 6.35f},        {"10/4+2", kUnitMM, 0.45f},
      {"2*(3+4)", kUnitMM, 1.4f},      {"2*(3+4)", kUnitCM, 14.0f},       {"SIN(30)*10", kUnitMM, 0.5f},
      {"SIN(30)*10", kUnitCM, 5.0f},   {"12.5", kUnitMM, 1.25f},          {"1+2", kUnitInch, 7.62f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " unit " + std::to_string(row.unit));
    g_unitSetting.SetUnit(row.unit);
    CCommandScript& s = StepOf('D');
    ASSERT_EQ(Parse(row.text), 5);
    float keyed = 0;
    context.EvaluateKeyInText(s.m_xExpression, &keyed);
    EXPECT_NEAR(keyed, row.cm, 1e-4) << s.m_xExpression;
    const float dialog = EvaluateTypedLength(row.text, g_unitSetting, [&](const std::string& t) {
      return formula.EvaluateText(&context, t.c_str(), static_cast<int>(t.size()));
    });
    EXPECT_NEAR(dialog, row.cm, 1e-4);
  }
}

}  // namespace
