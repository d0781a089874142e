// Changing the length of picked elements: two amounts at the ends, the horizontal
// and vertical extents and the length along the element in its variants.
#include <gtest/gtest.h>

#include "base/ElementKinds.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

// Checks ChangeLength in its two forms: count 0 with an amount for each end, and count 1 with a
// single value that one measure of the line is brought to. Change places a line, runs the command
// on a pick of it and returns the resulting ends, which ExpectSeg compares with the wanted ones.
// The pick's position decides which end counts as the picked one.
class LengthsTest : public ModifyFixture {
 protected:
  // Changes line `number` from (x1, y1)-(x2, y2), picked at (px, py); its ends after.
  Seg Change(int32_t number, const Seg& line, FPoint pick, int32_t count, int32_t measure, int32_t variant,
             const char* a, const char* b, int16_t* answer = nullptr) {
    Line(number, line.x1, line.y1, line.x2, line.y2);
    CGeoRef in[5] = {Text(a), Text(b), Many({Pick(number, pick.x, pick.y)}), {}, {}};
    const int16_t r = g_modifyTool.ChangeLength(C(), count, measure, variant, in);
    if (answer != nullptr) *answer = r;
    const std::vector<int32_t> lines = Numbers(kGeomLine);
    // The result may be stored under a new number. Numbers lists upwards, so the last entry is the
    // line with the highest number, taken here as the result.
    return Has(number) ? Ends(number) : Ends(lines.back());
  }
};

// Compares start with start and end with end, so unlike HasLine it fails on a line that comes back
// reversed.
void ExpectSeg(const Seg& got, const Seg& want) {
  const bool same = std::fabs(got.x1 - want.x1) < 1e-3f && std::fabs(got.y1 - want.y1) < 1e-3f &&
                    std::fabs(got.x2 - want.x2) < 1e-3f && std::fabs(got.y2 - want.y2) < 1e-3f;
  EXPECT_TRUE(same) << got << " wanted " << want;
}

// A positive amount lengthens the line and a negative one shortens it. Picked at x = 9, the end
// goes from 10 to 12 and the start from 0 to 1; picked at x = 1, the start goes to -2 and the end
// to 9.
TEST_F(LengthsTest, TwoAmountsMoveThePickedAndTheOtherEnd) {
  struct Row {
    const char* name;
    FPoint pick;
    const char *a, *b;
    Seg want;
  };
  const Row rows[] = {
      {"2 at the picked end, -1 at the other", {9, 0}, "2", "-1", {1, 0, 12, 0}},
      {"picked near the start", {1, 0}, "2", "-1", {-2, 0, 9, 0}},
      {"only A: the other end stays", {9, 0}, "3", "", {0, 0, 13, 0}},
  };
  int32_t n = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectSeg(Change(n, {0, 0, 10, 0}, row.pick, 0, 0, 0, row.a, row.b), row.want);
    n += 10;
  }
  CGeoRef none[5] = {Text("1"), Text("1"), {}, {}, {}};
  EXPECT_EQ(g_modifyTool.ChangeLength(C(), 0, 0, 0, none), 1);
}

// Measure 0 is the horizontal extent, 1 the vertical and 2 the length along the line. With length
// variant 0 the moved end keeps its level: for 4.5 at y = 4, x becomes the root of 20.25 - 16,
// about 2.06. Rows that cannot be met expect the line unchanged.
TEST_F(LengthsTest, OneValueBringsAMeasureToIt) {
  struct Row {
    const char* name;
    Seg line;
    FPoint pick;
    int32_t measure, variant;
    const char* u;
    Seg want;
  };
  const Row rows[] = {
      {"horizontal extent 10", {0, 0, 5, 5}, {5, 5}, 0, 0, "10", {0, 0, 10, 5}},
      {"horizontal extent of a vertical line", {0, 0, 0, 5}, {0, 5}, 0, 0, "3", {0, 0, 3, 5}},
      {"vertical extent 2 leftwards", {0, 0, -5, 5}, {-5, 5}, 1, 0, "2", {0, 0, -5, 2}},
      {"length 4 keeps the far end", {0, 0, 10, 0}, {9, 0}, 2, 2, "4", {0, 0, 4, 0}},
      {"length 12 grows past the picked end", {0, 0, 10, 0}, {9, 0}, 2, 2, "12", {0, 0, 12, 0}},
      {"length 5 onto the old end's level", {0, 0, 3, 4}, {3, 4}, 2, 0, "4.5", {0, 0, 2.0615528f, 4}},
      {"a curve refit leaves a line alone", {0, 0, 10, 0}, {9, 0}, 2, 3, "20", {0, 0, 10, 0}},
      // The vertical line through (3, 4) is out of reach of a length of 2 about (0, 0).
      {"variant 1 out of reach", {0, 0, 3, 4}, {3, 4}, 2, 1, "2", {0, 0, 3, 4}},
  };
  int32_t n = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectSeg(Change(n, row.line, row.pick, 1, row.measure, row.variant, row.u, ""), row.want);
    n += 10;
  }
}

TEST_F(LengthsTest, ThePartnerGetsTheMirroredLength) {
  Axis(9, 15, -5, 15, 20);
  Line(2, 20, 0, 30, 0);
  Change(1, {0, 0, 10, 0}, {9, 0}, 0, 0, 0, "2", "-1");
  EXPECT_FALSE(Has(2));
  EXPECT_TRUE(HasLine({1, 0, 12, 0})) << LinesText();
  // Mirrored at x = 15, the new ends 1 and 12 become 29 and 18.
  EXPECT_TRUE(HasLine({18, 0, 29, 0})) << LinesText();
}

}  // namespace
