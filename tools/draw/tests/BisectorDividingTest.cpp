// The angle bisector and the dividing lines, against figures worked out by hand.
#include <cmath>

#include "tools/draw/tests/DrawFixture.h"

namespace {

// The angle is in degrees counterclockwise from the positive x axis. Polar({2, 1}, 350, 10) gives
// about (11.848, -0.736), and 10 degrees gives its mirror image across y = 1, (11.848, 2.736).
FPoint Polar(FPoint from, float degrees, float length) {
  const double r = degrees * M_PI / 180.0;
  return {from.x + length * static_cast<float>(std::cos(r)), from.y + length * static_cast<float>(std::sin(r))};
}

class BisectorTest : public DrawToolFixture {
 protected:
  // The base constructor has already saved this word and set it to 1. Clearing it here drafts a
  // single size, so an accepted row gives one component; the base destructor restores the saved
  // value.
  BisectorTest() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
};

TEST_F(BisectorTest, BisectorRunsHalfWayFromTheFirstArmToTheSecond) {
  const FPoint v{2, 1};
  const FPoint at350 = Polar(v, 350, 10), at10 = Polar(v, 10, 10);
  struct Row {
    const char* what;
    CGeoRef first, second, arms;
    const char* length;
    int16_t answer;
    Seg want;
  };
  // A length of 4 at 45 degrees moves 4 / sqrt(2), about 2.828, along each axis. The crossing
  // lines meet at (2, 1) and their far ends are (12, 1) and (2, 11), so the bisector ends near
  // (4.828, 3.828); with the arms given the other way it ends near (-0.828, -1.828).
  const float d = 4 / std::sqrt(2.0f);
  const Row rows[] = {
      // h = (10 - 350) / 2 = -170, plus 180: 10 degrees from the first arm, along 0.
      {"arms at 350 and 10, the second drawn towards the vertex", LineRef(v.x, v.y, at350.x, at350.y),
       LineRef(at10.x, at10.y, v.x, v.y), {}, "5", 0, {2, 1, 7, 1}},
      {"lines through the vertex: arms to their far ends", LineRef(-3, 1, 12, 1), LineRef(2, -3, 2, 11), {}, "4", 0,
       {2, 1, 2 + d, 1 + d}},
      {"arms given: towards the two points", LineRef(-3, 1, 12, 1), LineRef(2, -3, 2, 11), Points({{-3, 1}, {2, -3}}),
       "4", 0, {2, 1, 2 - d, 1 - d}},
      {"parallel lines: no vertex", LineRef(0, 0, 5, 0), LineRef(0, 2, 5, 2), {}, "4", 1, {}},
      {"no length: nothing to draw", LineRef(-3, 1, 12, 1), LineRef(2, -3, 2, 11), {}, "0", 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[4] = {Points({}), Text(row.length), {}, row.arms};
    const CGeoRef pair[2] = {row.first, row.second};
    // Both lines travel in slot 0 as one composite. Their order counts, since the angle is
    // measured from the first arm to the second.
    in[0] = g_geometry.MakeCompositeFromArray(pair, 2);
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawBisector(C(), in, &result), row.answer);
    if (row.answer != 0) continue;
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(BisectorTest, OneElementMissingAnswersOne) {
  CGeoRef in[4] = {LineRef(0, 0, 5, 0), Text("4"), {}, {}};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawBisector(C(), in, &result), 1);
}

TEST_F(DrawToolFixture, DividingLines) {
  // This test uses the base fixture directly, so it has to switch to one size itself; the
  // component count of 1 below depends on it.
  g_sysAttr.m_words[kWordApplyChecked] = 0;
  struct Row {
    const char* what;
    const char* n;
    bool closed;  // elements of the piece join both starts and both ends
    int16_t answer;
    std::vector<Seg> want;
  };
  const Row rows[] = {
      {"n typed 4.9: four parts, five lines", "4.9", false, 0,
       {{0, 0, 0, 4}, {2, 0, 1, 4}, {4, 0, 2, 4}, {6, 0, 3, 4}, {8, 0, 4, 4}}},
      {"one part", "1", false, 0, {{0, 0, 0, 4}, {8, 0, 4, 4}}},
      {"n = 0", "0", false, 1, {}},
      {"n negative", "-2", false, 1, {}},
      {"more parts than one figure can hold", "1000000", false, 1, {}},
      // Last: the elements placed here stay for the rows after it.
      {"closed figure: first and last left out", "4", true, 0, {{2, 0, 1, 4}, {4, 0, 2, 4}, {6, 0, 3, 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.closed) {
      const float start[4] = {0, 0, 0, 4}, end[4] = {8, 0, 4, 4};
      data.Place(1, pieces[0], 1, kGeomLine, start, nullptr);
      data.Place(2, pieces[0], 1, kGeomLine, end, nullptr);
    }
    CGeoRef in[3] = {LineRef(0, 0, 8, 0), LineRef(0, 4, 4, 4), Text(row.n)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawDividingLines(C(), in, &result), row.answer);
    if (row.answer != 0) continue;
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    // The result nests twice: a component for the size, and inside it a component for each line,
    // numbered from 1.
    const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), row.want.size());
    for (size_t k = 0; k < row.want.size(); ++k) {
      SCOPED_TRACE(k);
      const uint16_t at = static_cast<uint16_t>(k + 1);
      ExpectSeg(Ends(g_geometry.GetComponents(lines, at, at)), row.want[k]);
    }
  }
}

// Drafted in three sizes with a per-size count: each size its own lines, and a size
// without lines makes the command give up.
TEST_F(DrawToolFixture, DividingLinesPerSize) {
  const CGeoRef a = LineRef(0, 0, 8, 0), b = LineRef(0, 4, 4, 4);
  CGeoRef in[3] = {PerPiece({a, a, a}), PerPiece({b, b, b}), PerPiece({Text("1"), Text("2"), Text("4")})};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawDividingLines(C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  // A size with n parts has n + 1 lines, so counts 1, 2 and 4 give 2, 3 and 5.
  const uint16_t want[3] = {2, 3, 5};
  for (uint16_t i = 1; i <= 3; ++i)
    EXPECT_EQ(CGeometryEngine::GetComponentCount(g_geometry.GetComponents(result, i, i)), want[i - 1]);
  // Only the middle size has no parts, yet the whole command must answer 1.
  in[2] = PerPiece({Text("1"), Text("0"), Text("4")});
  EXPECT_EQ(g_drawTool.DrawDividingLines(C(), in, &result), 1);
}

}  // namespace
