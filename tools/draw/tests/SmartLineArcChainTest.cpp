// The smart line's forms and the arc chain, against figures worked out by hand.
#include <cmath>

#include "base/BoundBox.h"
#include "base/UnitSetting.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {

// The unit setting is a global that the line test changes for each row, so the constructor
// remembers it and the destructor puts it back, also after a failed assertion.
class OneSizeSmart : public DrawToolFixture {
 protected:
  OneSizeSmart() {
    g_sysAttr.m_words[kWordApplyChecked] = 0;
    m_unit = g_unitSetting.GetUnit();
  }
  ~OneSizeSmart() override { g_unitSetting.SetUnit(m_unit); }
  // Only the flags of this reference matter to the tests: 0 gives no direction, 1 vertical, 2
  // horizontal. The point at the origin is a mere carrier.
  static CGeoRef Flagged(uint16_t flags) {
    CGeoRef r = Pt(0, 0);
    r.flags = flags;
    return r;
  }

 private:
  int16_t m_unit = kUnitCM;
};

TEST_F(OneSizeSmart, HorizontalAndVerticalLines) {
  struct Row {
    const char* what;
    int16_t unit;
    uint16_t direction;
    CGeoRef end;
    const char* length;
    Seg want;
  };
  // Lengths are typed in the row's unit while results are in centimetres: 5 mm is 0.5, so the line
  // from x = 1 ends at 1.5. A free end lends one coordinate only: (7, 9) gives x = 7 to a
  // horizontal line and y = 9 to a vertical one.
  const Row rows[] = {
      {"horizontal, 5 typed in millimetres", kUnitMM, 2, {}, "5", {1, 1, 1.5f, 1}},
      {"vertical, 3 typed", kUnitCM, 1, {}, "3", {1, 1, 1, 4}},
      {"horizontal to a free end's x", kUnitCM, 2, Pt(7, 9), "", {1, 1, 7, 1}},
      {"both flags: horizontal wins", kUnitCM, 3, Pt(7, 9), "", {1, 1, 7, 1}},
      {"vertical to a free end's y", kUnitCM, 1, Pt(7, 9), "", {1, 1, 1, 9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_unitSetting.SetUnit(row.unit);
    // The slots are positional: 0 the start, 2 the direction, 3 the typed length, 4 the end. A row
    // without a length passes an empty reference, not an empty text.
    CGeoRef in[11] = {Pt(1, 1), {}, Flagged(row.direction), row.length[0] != 0 ? Text(row.length) : CGeoRef{}, row.end};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawSmartLine(C(), in, &result), 0);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(OneSizeSmart, ChainsMakeACurveOrSegments) {
  const CGeoRef chain = Points({{0, 0}, {3, 2}, {6, 0}});
  CGeoRef in[11] = {Pt(0, 0), {}, Flagged(0), {}, Pt(6, 0), {}, Flagged(0), {}, {}, {}, chain};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawSmartLine(C(), in, &result), 0);
  EXPECT_EQ(g_geometry.GetComponents(result, 1, 1).kind, kGeomSmoothCurve);
  // Flag 2 in slot 6 turns the same chain from one curve into straight segments, one fewer than
  // its points: three points give two lines.
  in[6] = Flagged(2);
  ASSERT_EQ(g_drawTool.DrawSmartLine(C(), in, &result), 0);
  const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), 2);
  ExpectSeg(Ends(g_geometry.GetComponents(lines, 1, 1)), {0, 0, 3, 2});
  ExpectSeg(Ends(g_geometry.GetComponents(lines, 2, 2)), {3, 2, 6, 0});
  // Without its end point, or with no start, nothing.
  in[4] = CGeoRef{};
  // The chain is still in slot 10 here, so the refusal comes from the missing end alone.
  EXPECT_EQ(g_drawTool.DrawSmartLine(C(), in, &result), 1);
  CGeoRef none[11] = {};
  EXPECT_EQ(g_drawTool.DrawSmartLine(C(), none, &result), 1);
}

TEST_F(OneSizeSmart, ArcChainOverEqualParts) {
  // 12 apart, n = 3: parts of 2, arcs over 4 bulging 2 cm: half circles of radius 2
  // centred on (2, 0), (6, 0) and (10, 0), above the chord.
  CGeoRef in[2] = {Points({{0, 0}, {12, 0}}), Text("3")};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawArcChain(C(), in, &result), 0);
  const CGeoRef arcs = g_geometry.GetComponents(result, 1, 1);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(arcs), 3);
  for (uint16_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const CGeoRef arc = g_geometry.GetComponents(arcs, k, k);
    ASSERT_EQ(arc.kind, kGeomArc);
    const ArcRecord a = Arc(arc);
    EXPECT_NEAR(a.cx, 4.0f * k - 2, kTol);
    EXPECT_NEAR(a.cy, 0, kTol);
    EXPECT_NEAR(a.radius, 2, kTol);
    // Centre and radius are the same for both halves of the circle; only the bounds tell which
    // half was drawn.
    const CBoundBox box = g_geometry.GetBounds(arc);
    EXPECT_NEAR(box.ymax, 2, 1e-3) << "the upper half";
    EXPECT_NEAR(box.ymin, 0, 1e-3);
  }
  // From (12, 0) back to (0, 0), n = 1: one arc over 12 bulging 2 to the left of
  // that way, below: radius (6 * 6 + 2 * 2) / (2 * 2) = 10, centre (6, 8).
  CGeoRef back[2] = {Points({{12, 0}, {0, 0}}), Text("1")};
  ASSERT_EQ(g_drawTool.DrawArcChain(C(), back, &result), 0);
  const CGeoRef arc = g_geometry.GetComponents(g_geometry.GetComponents(result, 1, 1), 1, 1);
  const ArcRecord a = Arc(arc);
  EXPECT_NEAR(a.cx, 6, kTol);
  EXPECT_NEAR(a.cy, 8, 1e-3);
  EXPECT_NEAR(a.radius, 10, 1e-3);
  // The lowest point is 8 - 10 = -2. The long arc of the same circle would go no lower than its
  // ends at 0, so this also proves the short one was taken.
  EXPECT_NEAR(g_geometry.GetBounds(arc).ymin, -2, 1e-3);
}

TEST_F(OneSizeSmart, ArcChainCountOutsideOneToTwentyBuildsNothing) {
  for (const char* n : {"0", "21", "-2", ""}) {
    SCOPED_TRACE(n);
    CGeoRef in[2] = {Points({{0, 0}, {12, 0}}), Text(n)};
    CGeoRef result;
    EXPECT_EQ(g_drawTool.DrawArcChain(C(), in, &result), 1);
  }
  // The fraction is cut before the range is checked: 20.9 becomes 20 and passes, where rounding
  // would give 21 and a refusal.
  CGeoRef in[2] = {Points({{0, 0}, {12, 0}}), Text("20.9")};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawArcChain(C(), in, &result), 0);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(g_geometry.GetComponents(result, 1, 1)), 20) << "truncated";
}

}  // namespace
