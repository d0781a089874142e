// The curve commands drawn before (left) and after (right) into
// pictures/curve_<name>.png beside the tools' build folder: two curves merged by
// moves with a row point dragged, a curve squared to a line (the offered row ringed
// on the left), a reference curve copied onto lines, and a piece of a board curve
// placed between two points. Curve ends are ringed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/curve/tests/CurveFixture.h"

namespace {

constexpr int kPanel = 400;

class CurvePictures : public CurveFixture {
 protected:
  CurvePictures() : device(std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255))), dc(device) {}

  void Draw(int panel, const WorldRect& w, const std::vector<FPoint>& row = {}) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = pieces[0];
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
    for (int32_t n = 1; n < 20; ++n) {
      const std::vector<FPoint> p = Points(n);
      if (p.size() < 2) continue;
      for (const FPoint& end : {p.front(), p.back()}) Ring(painter, end, 4);
    }
    for (const FPoint& q : row) Ring(painter, q, 2);
  }
  void Ring(CDevicePainter& painter, const FPoint& p, int r) {
    int x = 0, y = 0;
    painter.WorldToView(p.x, p.y, &x, &y);
    dc.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
  }
  void Save(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(device->WritePng((folder / ("curve_" + name + ".png")).string()));
  }

  std::shared_ptr<CRasterDevice> device;
  CDC dc;
};

// Two curves 4 apart joined for the row; the row's middle point dragged up by 2.
TEST_F(CurvePictures, MergingByMoves) {
  Sizes(1);
  Curve(1, 0, {{0, 0}, {3, 2}, {6, 2.5f}});
  Curve(2, 0, {{10, 3}, {13, 2}, {16, 0}});
  const WorldRect w{-2, -4, 18, 12};
  Draw(0, w);
  refs[0] = Many({Pick(1, {0, 0}), Pick(2, {16, 0})});
  // Joined, the second runs from (6, 2.5) to (12, -0.5); the row along the chain.
  CGeoRef moved = g_geometry.CloneElement(Geometry(2));
  g_geometry.MoveElementInPlace(10, 3, 6, 2.5f, &moved);
  const CGeoRef joined = Many({Geometry(1), moved});
  std::vector<FPoint> row = DivisionPoints(joined, 9);
  ASSERT_EQ(row.size(), 9u);
  row[4].y += 2;
  refs[5] = RowRef(row);
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 13), 0);
  // Each curve is back in its own place, its ends where they were.
  ExpectNear(Points(1).front(), {0, 0}, 1e-3f);
  ExpectNear(Points(2).back(), {16, 0}, 2e-3f);
  Draw(1, w);
  Save("merge");
}

// A curve leaving a line at a slant, squared to it up to the height of (2, 3).
TEST_F(CurvePictures, SquaringToALine) {
  Sizes(1);
  Line(2, 0, {-1, 0}, {14, 0});
  Curve(1, 0, {{2, 0}, {5, 4}, {10, 6}, {13, 6.5f}});
  ASSERT_NE(Running(10834), nullptr);
  refs[0] = Pick(1, {5, 4});
  refs[1] = Pick(2, {8, 0});
  refs[2] = Pt({4, 3});
  ASSERT_EQ(g_curveEditTool.SquareCurveToLine(C(), refs, 11), 0);
  const std::vector<FPoint> row = RowPoints(C().GetCurrentScript()->m_pickedFirst[6]);
  // The squared run stands on x = 2 from the line up to D = (2, 3); the midpoint and D
  // are added to the course.
  ASSERT_GE(row.size(), 4u);
  ExpectNear(row.front(), {2, 0}, 1e-3f);
  bool hasD = false;
  for (const FPoint& p : row) hasD = hasD || (std::fabs(p.x - 2) < 1e-3f && std::fabs(p.y - 3) < 1e-3f);
  EXPECT_TRUE(hasD);
  const WorldRect w{-2, -4, 16, 10};
  Draw(0, w, row);
  refs[6] = C().GetCurrentScript()->m_pickedFirst[6];
  ASSERT_EQ(g_curveEditTool.SquareCurveToLine(C(), refs, 13), 0);
  EXPECT_EQ(Points(1).size(), row.size());
  Draw(1, w);
  Save("square");
}

// A reference curve laid onto a line twice its length and onto a slanting one.
TEST_F(CurvePictures, SimilarCurves) {
  Sizes(1);
  Curve(1, 0, {{0, 0}, {2, 2}, {5, 2.5f}, {8, 1}});
  Line(2, 0, {0, 5}, {16, 5});
  Line(3, 0, {2, 8}, {10, 12});
  const WorldRect w{-2, -2, 18, 14};
  Draw(0, w);
  refs[0] = Pick(1, {2, 2});
  refs[1] = Many({Pick(2, {8, 5}), Pick(3, {6, 10})});
  ASSERT_EQ(g_curveEditTool.MakeSimilar(1, C(), refs), 0);
  for (int32_t n : {2, 3}) {
    const std::vector<FPoint> p = Points(n);
    ASSERT_EQ(p.size(), 4u);
    ExpectNear(p.front(), n == 2 ? FPoint{0, 5} : FPoint{2, 8}, 1e-3f);
    ExpectNear(p.back(), n == 2 ? FPoint{16, 5} : FPoint{10, 12}, 1e-3f);
  }
  Draw(1, w);
  Save("similar");
}

// The board curve (top) with two points picked near it; the piece between their feet
// placed between two target points below (joined by a line for reference).
TEST_F(CurvePictures, BoardPiecePlacedBetweenTwoPoints) {
  Sizes(1);
  const std::vector<FPoint> board = {{0, 8}, {4, 12}, {8, 13}, {12, 11}, {16, 7}};
  Curve(1, 0, board);
  const FPoint t1{2, 0}, t2{12, 2};
  Line(2, 0, t1, t2);
  const FPoint p1{3.5f, 12}, p2{12.5f, 11.5f};
  const WorldRect w{-2, -4, 18, 16};
  Draw(0, w, {p1, p2, t1, t2});
  std::vector<CGeoRef> row;
  for (const FPoint& q : board) row.push_back(Pt(q));
  refs[0] = Many({Pt(p1), Pt(p2)});
  refs[1] = Many(row);
  refs[2] = Many({Pt(t1), Pt(t2)});
  ASSERT_EQ(g_curveEditTool.CurveBoard(C(), 10, refs), 0);
  const std::vector<int32_t> made = CurvesFrom(3);
  ASSERT_EQ(made.size(), 1u) << "one piece placed";
  // The piece's course (its control points may run on past a trim) ends on the
  // targets, and the board's bulge comes along: it stands off its chord on the
  // board's side.
  const CGeoRef piece = Geometry(made[0]);
  const std::vector<FPoint> course = DivisionPoints(piece, 21);
  ASSERT_EQ(course.size(), 21u);
  ExpectNear(course.front(), t1, 2e-3f);
  ExpectNear(course.back(), t2, 2e-3f);
  float off = 0;
  for (const FPoint& q : course)
    off = std::max(off, ((t2.x - t1.x) * (q.y - t1.y) - (t2.y - t1.y) * (q.x - t1.x)) / std::hypot(t2.x - t1.x, t2.y - t1.y));
  EXPECT_GT(off, 1.0f);
  Draw(1, w);
  Save("board_placement");
}

}  // namespace
