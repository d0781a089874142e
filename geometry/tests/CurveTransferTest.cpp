// Curve trims baked into control points, and curve shapes carried onto new ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/SmoothCurve.h"
#include "geometry/CurveTransfer.h"
#include "testkit/EngineTestKit.h"

namespace {

// Checks BakeCurveTrim and TransferCurveShape by building small curves in the global g_geometry
// and expanding the results back into plain points. Curve writes control points plus a trim cell,
// CurvePoints reads the same layout back, and Course runs that cell array through SmoothCurve.
// Tests can therefore compare either the stored cells or the course they produce.
class CurveTransferTest : public ::testing::Test {
 protected:
  void SetUp() override { g_geometry.PoolMark(kMarkCreate); }
  // Pairs with the mark set in SetUp. GoogleTest runs TearDown even after a failed ASSERT has left
  // the test body early.
  void TearDown() override { g_geometry.PoolMark(kMarkFree); }

  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  static CGeoRef Line(float x1, float y1, float x2, float y2) {
    return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2);
  }
  // A curve through the points with the trim cell: the arc lengths where it starts
  // and ends.
  static CGeoRef Curve(std::vector<FPoint> points, float start = 0, float end = 0) {
    // The vector is taken by value, so the caller's points do not gain the trim cell.
    points.push_back({start, end});
    // Counts the control points only: five points and the trim cell make six entries, and n is 5.
    const int16_t n = static_cast<int16_t>(points.size() - 1);
    return g_geometry.MakeElement(kGeomSmoothCurve, &n, &points[0].x);
  }
  // Control points of a curve followed by its trim cell.
  static std::vector<FPoint> CurvePoints(CGeoRef curve) {
    CExpansion x;
    g_geometry.Expand(curve, x);
    if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return {};
    const auto* p = reinterpret_cast<const FPoint*>(x.points);
    // One more than the count word, to include the trim cell. The points are copied out because x
    // ends with this function.
    return std::vector<FPoint>(p, p + x.CountWord() + 1);
  }
  static std::vector<FPoint> Course(const std::vector<FPoint>& cell) {
    std::vector<FPoint> out(cell.size() * 8 + 1);
    int count = 0;
    SmoothCurve(3, cell.data(), int(cell.size()) - 1, out.data(), &count);
    out.resize(count);
    return out;
  }
};

TEST_F(CurveTransferTest, BakeCurveTrimFollowsTheTrimmedCourse) {
  const std::vector<FPoint> control = {{0, 0}, {4, 3}, {8, 0}, {12, 3}, {16, 0}};
  struct Row { const char* name; float start, end; };
  static const Row rows[] = {
      {"cut to the part from length 1 to 15", 1.0f, 15.0f},
      {"extended before the start, cut at length 10", -2.0f, 10.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef curve = Curve(control, r.start, r.end);
    const std::vector<FPoint> trimmed = Course(CurvePoints(curve));
    const CGeoRef baked = BakeCurveTrim(curve);
    // Guards against a bake that hands the curve back unchanged, which would pass the end point
    // checks below.
    ASSERT_FALSE(baked.IsEqual(curve));
    const std::vector<FPoint> cell = CurvePoints(baked);
    ASSERT_EQ(cell.size(), control.size() + 1);  // as many control points, and the cell
    // The trim now lies in the control points, so a leftover trim would cut the course a second
    // time.
    EXPECT_EQ(cell.back(), (FPoint{0, 0}));
    const std::vector<FPoint> course = Course(cell);
    ExpectNear(course.front(), trimmed.front().x, trimmed.front().y, 1e-3f);
    ExpectNear(course.back(), trimmed.back().x, trimmed.back().y, 1e-3f);
  }
  // Trims below 0.01, and other kinds, come back as they were.
  const CGeoRef barely = Curve(control, 0.009f, 0.009f), line = Line(0, 0, 1, 1);
  EXPECT_TRUE(BakeCurveTrim(barely).IsEqual(barely));
  EXPECT_TRUE(BakeCurveTrim(line).IsEqual(line));
}

TEST_F(CurveTransferTest, TransferKeepsThePlaceRelativeToTheEnds) {
  const CGeoRef arch = Curve({{0, 0}, {5, 2}, {10, 0}});
  const CGeoRef up = Line(0, 0, 0, 20);
  const CGeoRef ends = g_geometry.MakeCompositeFromArray(std::vector<CGeoRef>{Pt(0, 20), Pt(0, 0)}.data(), 2);
  struct Row {
    const char* name;
    int mode;
    FPoint sourceStart, targetStart;
    CGeoRef target;
    float factor;
    std::vector<FPoint> want;
  };
  // The arch's chord is 10 long and the target 20, so its bulge of 2 becomes 4, or 2 with factor
  // 0.5. It stays on the same side of travel: left of the way up is x = -4, and starting from the
  // other end of source or target puts it at x = 4. Results keep the arch's own point order. In
  // the mode 0 row the first component, (0, 20), comes first although the target start is (0, 0).
  const Row rows[] = {
      {"onto a line, same ends first", 1, {0, 0}, {0, 0}, up, 1, {{0, 0}, {-4, 10}, {0, 20}}},
      {"source taken from its other end", 1, {10, 0}, {0, 0}, up, 1, {{0, 20}, {4, 10}, {0, 0}}},
      {"target taken from its other end", 1, {0, 0}, {0, 20}, up, 1, {{0, 20}, {4, 10}, {0, 0}}},
      {"bulge halved", 1, {0, 0}, {0, 0}, up, 0.5f, {{0, 0}, {-2, 10}, {0, 20}}},
      {"onto the points of two components", 0, {0, 0}, {0, 0}, ends, 1, {{0, 20}, {4, 10}, {0, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef moved = TransferCurveShape(r.mode, arch, Pt(r.sourceStart.x, r.sourceStart.y), r.target,
                                             Pt(r.targetStart.x, r.targetStart.y), r.factor);
    const std::vector<FPoint> got = CurvePoints(moved);
    // Must stop the test on a mismatch, since the loop below indexes got by the size of want.
    ASSERT_EQ(got.size(), r.want.size() + 1);
    for (size_t i = 0; i < r.want.size(); ++i) ExpectNear(got[i], r.want[i].x, r.want[i].y);
  }
}

TEST_F(CurveTransferTest, TransferReturnsTheTargetWhenNothingCanBeCarried) {
  const CGeoRef arch = Curve({{0, 0}, {5, 2}, {10, 0}});
  const CGeoRef up = Line(0, 0, 0, 20), origin = Pt(0, 0);
  struct Row { const char* name; int mode; CGeoRef source, target; };
  // The closed curve starts and ends at (0, 0), and the last row's components both lie at (3, 3),
  // so in each case the distance between the ends is zero and gives no direction or scale.
  const Row rows[] = {
      {"source is no curve", 1, Line(0, 0, 10, 0), up},
      {"empty target", 1, arch, CGeoRef{}},
      {"closed source curve", 1, Curve({{0, 0}, {5, 5}, {10, 0}, {0, 0}}), up},
      {"target components at one place", 0, arch,
       g_geometry.MakeCompositeFromArray(std::vector<CGeoRef>{Pt(3, 3), Pt(3, 3)}.data(), 2)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(TransferCurveShape(r.mode, r.source, origin, r.target, origin, 1).IsEqual(r.target));
  }
}

}  // namespace
