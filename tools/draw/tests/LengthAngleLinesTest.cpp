// Length lines (to where a circle meets the target, and the distance shown while
// picking) and angle lines, against figures worked out by hand.
#include <string>

#include "base/StatusText.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {


class LengthAngleTest : public DrawToolFixture {
 protected:
  LengthAngleTest() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
};

TEST_F(LengthAngleTest, LengthLine) {
  struct Row {
    const char* what;
    CGeoRef target;
    const char* length;
    int16_t answer;
    Seg want;
  };
  const Row rows[] = {
      // The circle of radius 5 about the origin meets y = 3 at x = -4 and 4.
      {"two crossings: the one nearer the target's start", LineRef(-10, 3, 10, 3), "5", 0, {0, 0, -4, 3}},
      {"the target drawn the other way", LineRef(10, 3, -10, 3), "5", 0, {0, 0, 4, 3}},
      {"shorter than the distance: nothing", LineRef(-10, 3, 10, 3), "2", 1, {}},
      {"no target", CGeoRef{}, "5", 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[4] = {Pt(0, 0), row.target, {}, Text(row.length)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLengthLine(C(), 2, in, &result), row.answer);
    if (row.answer == 0) ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(LengthAngleTest, LengthLineMeasuresTheDistanceToTheTarget) {
  const float cx = 0, cy = 0, r = 3;
  const CGeoRef centre = g_geometry.MakePoint(&cx, &cy);
  struct Row {
    const char* what;
    CGeoRef target;
    FPoint p;
    const char* shown;
  };
  const Row rows[] = {
      {"inside a circle: negative", g_geometry.MakeCircle(1, &centre, &r), {1, 0}, "-2"},
      {"off a line: to its foot", LineRef(0, 0, 10, 0), {4, 7}, "7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[4] = {Pt(row.p.x, row.p.y), row.target, {}, {}};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLengthLine(C(), 1, in, &result), 0);
    EXPECT_EQ(result.kind, kRefEmpty) << "nothing built";
    const std::string line = g_statusText.m_toolLine;
    EXPECT_NE(line.find(std::string(":") + row.shown), std::string::npos) << line;
  }
  CGeoRef in[4] = {Pt(1, 0), {}, {}, {}};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawLengthLine(C(), 1, in, &result), 1) << "nothing to measure";
}

TEST_F(LengthAngleTest, AngleLine) {
  struct Row {
    const char* what;
    const char* angle;
    CGeoRef toward;
    Seg want;
  };
  const Row rows[] = {
      {"90 on a line: a perpendicular", "90", {}, {4, 3, 4, 0}},
      {"0: along the base in its own direction", "0", {}, {7, 0, 4, 0}},
      {"45", "45", {}, {4 + 2.1213203f, 2.1213203f, 4, 0}},
      {"90 from the direction towards a point below", "90", Pt(4, -5), {7, 0, 4, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[6] = {LineRef(0, 0, 10, 0), Text("3"), Pt(4, 0), Text(row.angle), {}, row.toward};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawAngleLine(C(), in, &result), 0);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
  CGeoRef in[6] = {CGeoRef{}, Text("3"), Pt(4, 0), Text("90"), {}, {}};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawAngleLine(C(), in, &result), 1) << "no base";
}

}  // namespace
