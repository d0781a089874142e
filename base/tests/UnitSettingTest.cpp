#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "base/UnitSetting.h"
#include "platform/sys/Profile.h"

namespace {

CUnitSetting Setting(int unit, int resolution) {
  CUnitSetting s;
  s.SetUnit(unit);
  s.SetResolution(resolution);
  return s;
}

std::string Format(const CUnitSetting& s, float cm) {
  char text[kLengthTextSize];
  s.FormatDisplayLength(&cm, text);
  return text;
}

// One display step in centimetres: the last decimal shown, or 1/R inch for an
// inch fraction.
float StepCm(const CUnitSetting& s) {
  static const float kUnitCm[4] = {0.1f, 1.0f, 3.3333f, 2.54f};
  const int r = s.GetResolution();
  bool powerOfTen = false;
  int step = 1;
  for (int p = 1; p <= r; p *= 10) {
    step = p;
    powerOfTen = powerOfTen || p == r;
  }
  if (s.GetUnit() == kUnitInch && !powerOfTen) step = r;
  return kUnitCm[s.GetUnit()] / static_cast<float>(step);
}

}  // namespace

TEST(UnitSetting, StartsInCentimetresAndRefusesUnknownUnitsAndResolutions) {
  CUnitSetting s;
  EXPECT_EQ(s.GetUnit(), kUnitCM);
  EXPECT_EQ(s.GetResolution(), 1000);
  s.SetUnit(3);
  s.SetUnit(4);
  s.SetUnit(-1);
  EXPECT_EQ(s.GetUnit(), kUnitInch);
  s.SetResolution(16);
  s.SetResolution(0);
  s.SetResolution(-8);
  s.SetResolution(100000);
  EXPECT_EQ(s.GetResolution(), 16);
}

// Format a length in centimetres, read the text back: the value returns within
// one display step, and formats to the same text again.
TEST(UnitSetting, LengthTextsInEveryUnitRoundTrip) {
  struct Row { const char* name; int unit, resolution; float cm; const char* text; };
  static const Row rows[] = {
      {"mm", kUnitMM, 1000, 12.5f, "125"},
      {"mm negative", kUnitMM, 100, -0.456f, "-4.56"},
      {"cm", kUnitCM, 1000, 12.5f, "12.5"},
      {"cm trailing zeros go", kUnitCM, 1000, 12.0004f, "12"},
      {"cm whole negative", kUnitCM, 1000, -3.0f, "-3"},
      {"cm half away from zero", kUnitCM, 100, 2.345f, "2.35"},
      {"cm half away from zero, negative", kUnitCM, 100, -2.345f, "-2.35"},
      {"cm one decimal", kUnitCM, 16, 0.26f, "0.3"},
      {"cm no decimals", kUnitCM, 1, 12.5f, "13"},
      {"cm four decimals", kUnitCM, 10000, 1.23456f, "1.2346"},
      {"jog", kUnitJog, 1000, 10.0f, "3"},
      {"jog fraction", kUnitJog, 100, 5.0f, "1.5"},
      {"inch decimal whole", kUnitInch, 1000, 2.54f, "1"},
      {"inch decimal", kUnitInch, 1000, 3.81f, "1.5"},
      {"inch decimal negative", kUnitInch, 100, -1.905f, "-0.75"},
      {"inch whole", kUnitInch, 16, 2.54f, "1"},
      {"inch half", kUnitInch, 16, 1.27f, "1/2"},
      {"inch and fraction", kUnitInch, 16, 8.41375f, "3'5/16"},
      {"under one inch, negative", kUnitInch, 16, -0.79375f, "-5/16"},
      {"negative inch and fraction", kUnitInch, 16, -3.81f, "-1'1/2"},
      {"numerator rolls over to the next inch", kUnitInch, 16, 7.5565f, "3"},
      {"sixty-fourths", kUnitInch, 64, 0.396875f, "5/32"},
      {"128ths", kUnitInch, 128, 25.419844f, "10'1/128"},
      {"twelfths keep an odd denominator", kUnitInch, 12, 1.6933333f, "2/3"},
      {"eighths, cut down not rounded", kUnitInch, 8, 1.5f, "1/2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CUnitSetting s = Setting(r.unit, r.resolution);
    const std::string text = Format(s, r.cm);
    EXPECT_EQ(text, r.text);
    const float back = s.ParseLength(text.c_str());
    EXPECT_LE(std::fabs(back - r.cm), StepCm(s) * 1.001f) << "parsed " << back;
    EXPECT_EQ(Format(s, back), text);
  }
}

TEST(UnitSetting, TinyValuesGiveTheEmptyText) {
  const CUnitSetting s = Setting(kUnitCM, 1000);
  EXPECT_EQ(Format(s, 0.0f), "");
  EXPECT_EQ(Format(s, 0.000009f), "");
  EXPECT_EQ(Format(s, NAN), "");
  EXPECT_EQ(Format(s, -0.0004f), "0");  // not "-0"
  EXPECT_EQ(Format(Setting(kUnitInch, 16), -0.003f), "");  // no lone minus sign
}

TEST(UnitSetting, ConvertInchFractionValues) {
  const CUnitSetting s = Setting(kUnitInch, 16);
  float v = 8.41375f;
  s.Convert(2, &v);
  EXPECT_NEAR(v, 3.05f, 1e-5f);
  s.Convert(1, &v);
  EXPECT_NEAR(v, 8.41375f, 1e-4f);
  v = 7.5565f;  // 2 and 15.6/16 inch
  s.Convert(2, &v);
  EXPECT_EQ(v, 3.0f);
  v = -7.5565f;
  s.Convert(2, &v);
  EXPECT_EQ(v, -3.0f);

  const CUnitSetting jog = Setting(kUnitJog, 1000);
  v = 1.0f;
  jog.Convert(1, &v);
  EXPECT_EQ(v, 3.3333f);
  jog.Convert(2, &v);
  EXPECT_EQ(v, 3.3333f * 0.300003f);  // the factors are not exact reciprocals

  float mm = 12.5f;
  char text[kLengthTextSize];
  Setting(kUnitMM, 1000).FormatDisplayLength(&mm, text);
  EXPECT_EQ(mm, 125.0f);  // the caller's value is converted
}

TEST(UnitSetting, ParseLengthTexts) {
  struct Row { const char* name; int unit, resolution; const char* text; float cm; };
  static const Row rows[] = {
      {"mm", kUnitMM, 1000, "125", 12.5f},
      {"leading blanks", kUnitCM, 1000, "  7.25", 7.25f},
      {"fraction alone is under an inch", kUnitInch, 16, "1/2", 1.27f},
      {"negative fraction alone", kUnitInch, 16, "-5/16", -0.79375f},
      {"negative whole and fraction", kUnitInch, 16, "-1'1/2", -3.81f},
      {"negative zero and fraction", kUnitInch, 16, "-0'1/4", -0.635f},
      {"thirds at a resolution of 16", kUnitInch, 16, "1'1/3", 3.3866667f},
      {"finer than the resolution", kUnitInch, 16, "1'1/32", 2.619375f},
      {"inch and fraction", kUnitInch, 16, "3'5/16", 8.41375f},
      {"fraction in decimal inches", kUnitInch, 1000, "1'1/2", 3.81f},
      {"fraction of a centimetre", kUnitCM, 16, "1/4", 0.25f},
      {"no denominator adds nothing", kUnitInch, 16, "3'5", 7.62f},
      {"apostrophe alone", kUnitInch, 16, "2'", 5.08f},
      {"zero denominator", kUnitInch, 16, "3'5/0", 0.0f},
      {"denominator not a number", kUnitInch, 16, "3'5/x", 0.0f},
      {"no number", kUnitCM, 1000, "abc", 0.0f},
      {"empty", kUnitCM, 1000, "", 0.0f},
      {"not finite", kUnitCM, 1000, "inf", 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(Setting(r.unit, r.resolution).ParseLength(r.text), r.cm, 1e-4f);
  }
  const CUnitSetting cm = Setting(kUnitCM, 1000);
  EXPECT_EQ(cm.ParseLength(nullptr), 0.0f);
  EXPECT_EQ(cm.ParseLength((std::string(254, ' ') + "5").c_str()), 5.0f);
  EXPECT_EQ(cm.ParseLength((std::string(256, ' ') + "5").c_str()), 0.0f);
}

TEST(UnitSetting, IntegerAndFloatTexts) {
  char text[16];
  struct Row { int value; const char* text; };
  static const Row rows[] = {
      {42, "42"}, {-42, "-42"}, {99999, "99999"}, {-99999, "-99999"},
      {123456, "  123456"}, {-100000, " -100000"}, {INT_MIN, "-2147483648"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    CUnitSetting::FormatInteger(r.value, text);
    EXPECT_STREQ(text, r.text);
  }
  EXPECT_EQ(CUnitSetting::ParseInteger(" 12abc"), 12);
  EXPECT_EQ(CUnitSetting::ParseInteger("-7"), -7);
  EXPECT_EQ(CUnitSetting::ParseInteger("x1"), 0);
  EXPECT_EQ(CUnitSetting::ParseInteger("99999999999"), INT_MAX);
  EXPECT_EQ(CUnitSetting::ParseFloat("2.5cm"), 2.5f);
  EXPECT_EQ(CUnitSetting::ParseFloat(""), 0.0f);
  EXPECT_EQ(CUnitSetting::ParseFloat("nan"), 0.0f);
}

// A typed length is one length as a whole: what ParseLength would read of a text it
// only begins with ("12,5" as 12) or of no number at all (0) is refused.
TEST(UnitSetting, AWholeLengthIsTheWholeText) {
  struct Row {
    const char* text;
    int unit;
    bool length;
    float cm;
  };
  const Row rows[] = {
      {"12.5", kUnitCM, true, 12.5f},      {" 125 ", kUnitMM, true, 12.5f},    {"3'5/16", kUnitInch, true, 8.41375f},
      {"-5/16", kUnitInch, true, -0.79375f}, {"-1'1/2", kUnitInch, true, -3.81f}, {"2'", kUnitInch, true, 5.08f},
      {"12,5", kUnitCM, false, 0},         {"abc", kUnitCM, false, 0},         {"", kUnitCM, false, 0},
      {"nan", kUnitCM, false, 0},          {"inf", kUnitCM, false, 0},         {"1e39", kUnitCM, false, 0},
      {"5/0", kUnitInch, false, 0},        {"1/2/3", kUnitInch, false, 0},     {"1'a/2", kUnitInch, false, 0},
      {"x'1/2", kUnitInch, false, 0},      {"2.5cm", kUnitCM, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const CUnitSetting units = Setting(row.unit, row.unit == kUnitInch ? 16 : 100);
    float cm = -99;
    EXPECT_EQ(ParseWholeLength(units, row.text, &cm), row.length);
    if (row.length) EXPECT_NEAR(cm, row.cm, 1e-4);
    else EXPECT_EQ(cm, -99.0f);
  }
}

TEST(UnitSetting, AFiniteNumberIsTheWholeText) {
  struct Row {
    const char* text;
    bool number;
    float value;
  };
  const Row rows[] = {
      {"12.5", true, 12.5f}, {" 2 ", true, 2.0f},  {"-0.25", true, -0.25f}, {"1e3", true, 1000.0f},
      {"12,5", false, 0},    {"abc", false, 0},    {"", false, 0},          {"   ", false, 0},
      {"nan", false, 0},     {"inf", false, 0},    {"1e39", false, 0},      {"2.5cm", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    float v = -99;
    EXPECT_EQ(CUnitSetting::ParseFiniteNumber(row.text, &v), row.number);
    EXPECT_EQ(v, row.number ? row.value : -99.0f);
  }
  EXPECT_FALSE(CUnitSetting::ParseFiniteNumber(nullptr, nullptr));
}

// The default program folder's Attribute.ini names a unit word the studio knows
// and a resolution the setting takes.
TEST(DefaultProgramFolder, AttributeIniNamesAUnitAndAResolution) {
  const std::string file = std::string(VK_TEST_PROGRAM_DIR) + "/Attribute.ini";
  char type[32];
  GetPrivateProfileString("Unit", "Type", "", type, sizeof type, file.c_str());
  const std::string word = type;
  EXPECT_TRUE(word == "MM" || word == "CM" || word == "Jog" || word == "Inch") << word;
  const UINT precision = GetPrivateProfileInt("Unit", "Precision", 0, file.c_str());
  CUnitSetting s;
  s.SetResolution(16);
  s.SetResolution(static_cast<int>(precision));
  EXPECT_EQ(s.GetResolution(), static_cast<int16_t>(precision));
}
