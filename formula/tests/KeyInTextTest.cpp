// Key-in texts normalised for a command step: pairs split into x and y, lengths
// converted from the display unit, names bracketed; texts that do not fit refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/UnitSetting.h"
#include "formula/Formula.h"

namespace {

constexpr int16_t kPointStep = 1;  // any code but 6 and 7
constexpr int16_t kPairless = 6;
constexpr int16_t kUnitless = 7;

TEST(KeyInText, Normalised) {
  struct Row {
    const char* typed;
    int16_t step;
    int16_t unit;
    const char* expected;
  };
  const Row rows[] = {
      {"3,4", kPointStep, kUnitCM, "x  3.000y4.000"},  // padded to seven but the last
      {"3,4", kPointStep, kUnitMM, "x  0.300y0.400"},
      {"x3y4", kPointStep, kUnitCM, "x  3.000y4.000"},
      {"3,y4", kPointStep, kUnitCM, "x  3.000y4.000"},
      {"3, 4", kPointStep, kUnitCM, "x  3.000y4.000"},  // blanks go first
      {"x3", kPointStep, kUnitCM, "x3.000"},
      {",4", kPointStep, kUnitCM, "y4.000"},
      {"y4", kPointStep, kUnitCM, "y4.000"},
      {"-2,-1.5", kPointStep, kUnitCM, "x-  2.000y-1.500"},
      {"x", kPointStep, kUnitCM, ""},
      {"y", kPointStep, kUnitCM, ""},
      {"12.5", kPointStep, kUnitMM, "1.250"},
      // A product or quotient counts whole in the display unit, its names turned into
      // display units first; in centimetres it stays as typed.
      {"2*3", kPointStep, kUnitMM, "(2*3)*0.1"},
      {"10/4+2", kPointStep, kUnitMM, "(10/4+2)*0.1"},
      {"10/4", kPointStep, kUnitInch, "(10/4)*2.54"},
      {"[W]*2", kPointStep, kUnitMM, "(([W]/0.1)*2)*0.1"},
      {"2*3,5", kPointStep, kUnitMM, "x(2*3)*0.1y0.500"},
      {"dx10/4,dy1", kPointStep, kUnitInch, "dx(10/4)*2.54dy2.540"},
      // Function names and parentheses are no names; a comma inside them splits nothing.
      {"SIN(30)*10", kPointStep, kUnitCM, "(SIN(30)*10)"},
      {"SIN(30)*10", kPointStep, kUnitMM, "(SIN(30)*10)*0.1"},
      {"2*(3+4)", kPointStep, kUnitCM, "(2*(3+4))"},
      {"2*(3+4),W", kPointStep, kUnitMM, "x(2*(3+4))*0.1y[W]"},
      {"MAX(2,3)", kPointStep, kUnitCM, "(MAX(2,3))"},
      // Blanks inside brackets belong to the name.
      {"[Back waist]+1", kPointStep, kUnitMM, "[Back waist]+0.100"},
      {"[Back waist]/2, 3", kPointStep, kUnitCM, "x[Back waist]/2y3.000"},
      {"W*2", kPointStep, kUnitCM, "[W]*2"},
      {"W+20", kPointStep, kUnitMM, "[W]+2.000"},
      {"Waist/2,3", kPointStep, kUnitCM, "x[Waist]/2y3.000"},
      {"[W]+1", kPointStep, kUnitCM, "[W]+1.000"},  // already bracketed: left so
      {"[W1]+1", kPointStep, kUnitMM, "[W1]+0.100"},  // digits inside brackets are no lengths
      {"1.2.3", kPointStep, kUnitCM, "1.2.3"},  // a malformed number stays malformed
      {"3,4", kPairless, kUnitCM, "x  3.000y4.000"},
      {"x3", kPairless, kUnitCM, "[x]3.000"},  // no pair splitting for this step
      {"12.5", kUnitless, kUnitMM, "12.5"},  // no conversion for this step
      {"3,4", kUnitless, kUnitMM, "x3y4"},
      {"", kPointStep, kUnitCM, ""},
      // Absolute and relative prefixes stay where a coordinate begins; only their
      // expressions are bracketed and converted.
      {"ax3,ay4", kPointStep, kUnitCM, "ax  3.000ay4.000"},
      {"ax30,ay40", kPointStep, kUnitMM, "ax  3.000ay4.000"},
      {"dx3", kPointStep, kUnitCM, "dx3.000"},
      {"dy-1", kPointStep, kUnitCM, "dy-1.000"},
      {"ax3,4", kPointStep, kUnitCM, "ax  3.000ay4.000"},  // the partner takes the other axis
      {"dx[W]/2,dy1", kPointStep, kUnitCM, "dx[W]/2dy1.000"},  // a name after a prefix is bracketed
      {"axle+1", kPointStep, kUnitCM, "[axle]+1.000"},  // a name beginning so is a name, a plain value as "W+1"
      // An x or y within a name, or inside brackets, splits nothing.
      {"[Body]+1", kPointStep, kUnitCM, "[Body]+1.000"},
      {"Body/2,3", kPointStep, kUnitCM, "x[Body]/2y3.000"},
      {"x[Hyx]y[Wx]", kPointStep, kUnitCM, "x[Hyx]y[Wx]"},
      {"3y[Body]", kPointStep, kUnitCM, "x3.000y[Body]"},
      {"Hip+1,Body", kPointStep, kUnitCM, "x[Hip]+1.000y[Body]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.typed + "\" step " + std::to_string(row.step));
    CUnitSetting units;
    units.SetUnit(row.unit);
    char text[256] = {};
    std::strcpy(text, row.typed);
    EXPECT_EQ(CFormula::NormalizeKeyInText(row.step, units, text, sizeof text),
              static_cast<int16_t>(std::strlen(row.expected)));
    EXPECT_STREQ(text, row.expected);
  }
}

TEST(KeyInText, ATextThatDoesNotFitIsLeftAsTyped) {
  CUnitSetting units;
  char text[14] = "3,4";  // the result needs 15 bytes
  EXPECT_EQ(CFormula::NormalizeKeyInText(kPointStep, units, text, sizeof text), -1);
  EXPECT_STREQ(text, "3,4");
  char exact[15] = "3,4";
  EXPECT_EQ(CFormula::NormalizeKeyInText(kPointStep, units, exact, sizeof exact), 14);

  char unterminated[4] = {'3', ',', '4', '4'};
  EXPECT_EQ(CFormula::NormalizeKeyInText(kPointStep, units, unterminated, sizeof unterminated), -1);
  EXPECT_EQ(std::memcmp(unterminated, "3,44", 4), 0);
  EXPECT_EQ(CFormula::NormalizeKeyInText(kPointStep, units, nullptr, 8), -1);

  // Seven characters are a minimum, not a cut: a long number keeps its digits.
  char big[64] = "123456789,1";
  EXPECT_GT(CFormula::NormalizeKeyInText(kPointStep, units, big, sizeof big), 0);
  EXPECT_STREQ(big, "x123456792.000y1.000");
}

}  // namespace
