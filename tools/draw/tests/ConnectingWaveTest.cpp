// Connecting lines and wave lines, against points worked out by hand.
#include "tools/draw/tests/DrawFixture.h"

namespace {


TEST_F(DrawToolFixture, ConnectingLines) {
  struct Row {
    const char* what;
    const char* spacing;
    int16_t answer;
    std::vector<Seg> want;
  };
  // A division on A is 10 / 3 long and one on B is 20 / 3, twice as much. Line k joins division k
  // of A to division k + 1 of B, so the last of the three ends at (20, 5), while B's start and A's
  // end get no line.
  const float third = 10.0f / 3;
  const Row rows[] = {
      // Lengths 10 and 20, spacing 5: n = 3, each line one division further on B.
      {"spacing 5", "5", 0, {{0, 0, 2 * third, 5}, {third, 0, 4 * third, 5}, {2 * third, 0, 20, 5}}},
      {"spacing beyond both: one line", "100", 0, {{0, 0, 20, 5}}},
      {"more divisions than the point lists hold", "0.001", 1, {}},
      {"no spacing", "0", 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[3] = {LineRef(0, 0, 10, 0), LineRef(0, 5, 20, 5), Text(row.spacing)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawConnectingLines(C(), in, &result), row.answer);
    if (row.answer != 0) continue;
    // The fixture leaves drafting in every checked size on; the lines are read from the first
    // size's component.
    const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), row.want.size());
    for (size_t k = 0; k < row.want.size(); ++k) {
      const uint16_t at = static_cast<uint16_t>(k + 1);
      ExpectSeg(Ends(g_geometry.GetComponents(lines, at, at)), row.want[k]);
    }
  }
}

TEST_F(DrawToolFixture, WaveLine) {
  struct Row {
    const char* what;
    float length;
    int points;
  };
  // The point count is M + 1, one more than the number of intervals: length 2 has 3 intervals and
  // length 100 has 30.
  const Row rows[] = {{"length 8, width 1: M = 6", 8, 7}, {"short: always four points", 2, 4}, {"long: at most 31", 100, 31}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[2] = {Points({{0, 0}, {row.length, 0}}), Text("1")};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawWaveLine(C(), in, &result), 0);
    const CGeoRef wave = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(wave.kind, kGeomSmoothCurve);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(wave), 1);
    // The curve is one component whose points are its cells, so the number of points is in count,
    // not in the component count.
    ASSERT_EQ(wave.count, row.points);
    // The points swing between y = 0.5 and -0.5, evenly along the path.
    const float step = row.length / static_cast<float>(row.points - 1);
    // For length 8 the step is 8 / 6, so k = 3 is expected at (4, -0.5). Even k lie on the
    // positive side, which puts the first point at (0, 0.5), half the width off the path's start.
    for (int k = 0; k < row.points; ++k) {
      SCOPED_TRACE(k);
      CGeoRef cell;
      g_geometry.ReadElementCells(wave, static_cast<int16_t>(k + 1), &cell, 1);
      const FPoint p = g_geometry.PointOf(cell);
      EXPECT_NEAR(p.x, static_cast<float>(k) * step, 1e-3f);
      EXPECT_NEAR(p.y, k % 2 == 0 ? 0.5f : -0.5f, 1e-4f);
    }
  }
  // A single point gives the path no second end.
  CGeoRef in[2] = {Points({{0, 0}}), Text("1")};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawWaveLine(C(), in, &result), 1) << "no path";
}

}  // namespace
