// The line of a typed length from a point: its length in the display unit or as a
// formula, towards the second point or at right angles on its side.
#include <cmath>

#include "base/UnitSetting.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {

class LineFromPointTest : public DrawToolFixture {
 protected:
  LineFromPointTest() {
    g_sysAttr.m_words[kWordApplyChecked] = 0;
    m_unit = g_unitSetting.GetUnit();
  }
  ~LineFromPointTest() override { g_unitSetting.SetUnit(m_unit); }
  // A point a point step gives when it snaps onto element `number`.
  static CGeoRef On(int number, float x, float y) {
    const FPoint q{x, y};
    const std::string tag = "PRJ(E" + std::to_string(number) + ",0.5000)";
    return g_geometry.MakeTaggedPoint(2, &q, &q, 0, 0, 0, tag.c_str());
  }

 private:
  int16_t m_unit = kUnitCM;
};

TEST_F(LineFromPointTest, TowardsTheSecondPoint) {
  struct Row {
    int16_t unit;
    const char* text;
    Seg want;
  };
  const Row rows[] = {
      {kUnitCM, "5", {1, 1, 1, 6}},
      {kUnitMM, "5", {1, 1, 1, 1.5f}},   // 5 mm
      {kUnitMM, "25*2", {1, 1, 1, 6}},   // a product counts in the display unit too
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    g_unitSetting.SetUnit(row.unit);
    CGeoRef in[1] = {Points({{1, 1}, {1, 11}})};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLineFromPoint(C(), 0, in, row.text, &result), 0);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(LineFromPointTest, AtRightAnglesOnTheSecondPointsSide) {
  const float base[4] = {0, 0, 10, 0};
  data.Place(5, pieces[0], 1, kGeomLine, base, nullptr);
  struct Row {
    const char* what;
    FPoint q;
    Seg want;
  };
  const Row rows[] = {
      {"above", {6, 3}, {4, 3, 4, 0}},
      {"below", {6, -3}, {4, -3, 4, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const CGeoRef pq[2] = {On(5, 4, 0), Pt(row.q.x, row.q.y)};
    CGeoRef in[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLineFromPoint(C(), 1, in, "3", &result), 0);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
  // Q on the element, as far from either end: the one at minus the length.
  const CGeoRef pq[2] = {On(5, 4, 0), Pt(8, 0)};
  CGeoRef in[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawLineFromPoint(C(), 1, in, "3", &result), 0);
  const Seg tie = Ends(g_geometry.GetComponents(result, 1, 1));
  EXPECT_NEAR(tie.x1, 4, kTol);
  EXPECT_NEAR(std::fabs(tie.y1), 3, kTol);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {4, -3, 4, 0});
}

TEST_F(LineFromPointTest, AtRightAnglesToTheTangentOfACircle) {
  const float circle[5] = {0, 0, 5, 0, 0};
  data.Place(6, pieces[0], 1, kGeomArc, circle, nullptr);
  const CGeoRef pq[2] = {On(6, 5, 0), Pt(9, 1)};
  CGeoRef in[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawLineFromPoint(C(), 1, in, "2", &result), 0);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {7, 0, 5, 0});
}

// A curve symmetric about x = 5: its tangent at the top (5, 2) runs along x.
TEST_F(LineFromPointTest, AtRightAnglesToTheTangentOfACurve) {
  const float points[8] = {0, 0, 5, 2, 10, 0, 0, 0};  // the last pair: untrimmed
  const int16_t count[2] = {3, 0};
  data.Place(7, pieces[0], 1, kGeomSmoothCurve, points, count);
  const CGeoRef pq[2] = {On(7, 5, 2), Pt(6, 9)};
  CGeoRef in[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawLineFromPoint(C(), 1, in, "4", &result), 0);
  const Seg got = Ends(g_geometry.GetComponents(result, 1, 1));
  EXPECT_NEAR(got.x2, 5, kTol);
  EXPECT_NEAR(got.y2, 2, kTol);
  EXPECT_NEAR(std::hypot(got.x1 - got.x2, got.y1 - got.y2), 4, kTol);
  // The engine's tangent is the chord of the curve's drawn course at P, a few
  // degrees off the true tangent.
  EXPECT_NEAR(got.x1, 5, 0.2f);
  EXPECT_NEAR(got.y1, 6, 0.01f);
}

TEST_F(LineFromPointTest, AtRightAnglesWithoutTheElementMakesNothing) {
  const CGeoRef pq[2] = {On(9, 4, 0), Pt(6, 3)};
  CGeoRef in[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawLineFromPoint(C(), 1, in, "3", &result), 1);
}

}  // namespace
