// Parts of elements between two points, merging split pieces, points on elements.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/CurveMeasure.h"
#include "testkit/EngineTestKit.h"

namespace {

class SubElementTest : public EngineTest {
 protected:
  CGeoRef Curve(const std::vector<FPoint>& pts, FPoint trim = {}) {
    std::vector<FPoint> all = pts;
    all.push_back(trim);
    const auto n = static_cast<int16_t>(pts.size());
    return e.MakeElement(kGeomSmoothCurve, &n, &all[0].x);
  }
  CGeoRef Arc(float r, float a0, float a1) {
    const float rec[5] = {0, 0, r, a0, a1};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
  // The trim cell of an expanded curve.
  FPoint Trim(const CGeoRef& curve) {
    CExpansion x;
    e.Expand(curve, x);
    if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return {-999, -999};
    const int n = x.CountWord();
    return {x.points[2 * n], x.points[2 * n + 1]};
  }
  std::vector<FPoint> Ends(const CGeoRef& r) {
    CGeoRef s, t;
    FPoint ps, pt;
    e.GetEndPoints(r, &s, &t, &ps, &pt);
    return {ps, pt};
  }
};

const std::vector<FPoint> kHump = {{0, 0}, {10, 5}, {20, 0}};

TEST_F(SubElementTest, LinePartRunsFromAToB) {
  const CGeoRef line = Line(0, 0, 10, 0);
  const CGeoRef part = e.GetSubElement(line, Pt(8, 1), CGeoRef{}, Pt(2, -1), CGeoRef{});
  ASSERT_EQ(part.kind, kGeomLine);
  const std::vector<FPoint> ends = Ends(part);
  ExpectNear(ends[0], 8, 0);  // projected onto the line
  ExpectNear(ends[1], 2, 0);
  EXPECT_EQ(e.GetSubElement(line, Pt(5, 0), CGeoRef{}, Pt(5.000005f, 0), CGeoRef{}).kind, 0);
  // An end given as a crossing element, placed nearest its hint.
  const CGeoRef cut = e.GetSubElement(line, Line(3, -5, 3, 5), Pt(3, 0), Pt(9, 0), CGeoRef{});
  ExpectNear(Ends(cut)[0], 3, 0);
  EXPECT_EQ(e.GetSubElement(line, Line(0, 1, 10, 1), CGeoRef{}, Pt(9, 0), CGeoRef{}).kind, 0);
  EXPECT_EQ(e.GetSubElement(Pt(1, 1), Pt(1, 1), CGeoRef{}, Pt(2, 2), CGeoRef{}).kind, 0);
}

TEST_F(SubElementTest, ArcPartsAndTheFullCircle) {
  const CGeoRef circle = Arc(5, 0, 0);
  CExpansion x;
  e.Expand(e.GetSubElement(circle, Pt(0, 5), CGeoRef{}, Pt(-5, 0), CGeoRef{}), x);
  ASSERT_EQ(x.kind, kGeomArc);
  EXPECT_NEAR(x.points[3], 90, 1e-3);
  EXPECT_NEAR(x.points[4], 180, 1e-3);
  EXPECT_NEAR(e.GetLength(e.GetSubElement(circle, Pt(0, 5), CGeoRef{}, Pt(0, 5), CGeoRef{})), 10 * 3.14159265f, 1e-3);
}

TEST_F(SubElementTest, CurveParts) {
  const CGeoRef hump = Curve(kHump);
  const float length = e.GetLength(hump);
  struct Row {
    const char* name;
    FPoint a, b;
    FPoint trim;
    float tolerance;
  };
  const Row rows[] = {
      {"first control point to last: the whole curve", {0, 0}, {20, 0}, {0, 0}, 1e-4f},
      {"last to first: the whole curve", {20, 0}, {0, 0}, {0, 0}, 1e-4f},
      {"middle to end", {10, 5}, {20, 0}, {length / 2, length}, 0.01f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef part = e.GetSubElement(hump, Pt(r.a.x, r.a.y), CGeoRef{}, Pt(r.b.x, r.b.y), CGeoRef{});
    ASSERT_EQ(part.kind, kGeomSmoothCurve);
    ExpectNear(Trim(part), r.trim.x, r.trim.y, r.tolerance);
  }
  // An end 0.04 beyond the curve's end lies on the run-on: the trim passes the length.
  const CGeoRef beyond = e.GetSubElement(hump, Pt(10, 5), CGeoRef{}, e.IntersectExtended(0, hump, 0, Line(20.03f, -5, 20.03f, 5), Pt(20, 0)), CGeoRef{});
  ASSERT_EQ(beyond.kind, kGeomSmoothCurve);
  EXPECT_GT(Trim(beyond).y, length);
  EXPECT_LT(Trim(beyond).y, length + 0.1f);
  // A crossing line as an end, nearest its hint.
  const CGeoRef cut = e.GetSubElement(hump, Line(5, -10, 5, 10), Pt(5, 0), Pt(20, 0), CGeoRef{});
  ASSERT_EQ(cut.kind, kGeomSmoothCurve);
  EXPECT_NEAR(Ends(cut)[0].x, 5, 1e-3);
  // Ends off the curve altogether give nothing.
  EXPECT_EQ(e.GetSubElement(hump, Pt(10, 40), CGeoRef{}, Pt(30, 40), CGeoRef{}).kind, 0);
}

// A course over 800 long: parts far beyond 200 from its start keep their place
// (a fixed run-on of 200 from the start would cut them off).
TEST_F(SubElementTest, PartsFarAlongALongCurve) {
  std::vector<FPoint> pts;
  for (int i = 0; i <= 8; ++i) pts.push_back({100.0f * i, 0});
  const CGeoRef straight = Curve(pts);
  const CGeoRef part = e.GetSubElement(straight, Pt(650, 0), CGeoRef{}, Pt(720, 0), CGeoRef{});
  ASSERT_EQ(part.kind, kGeomSmoothCurve);
  ExpectNear(Trim(part), 650, 720, 0.01f);
  const std::vector<FPoint> ends = Ends(part);
  ExpectNear(ends[0], 650, 0, 0.01f);
  ExpectNear(ends[1], 720, 0, 0.01f);
  ExpectNear(Trim(e.GetSubElement(straight, Pt(0, 0), CGeoRef{}, Pt(800, 0), CGeoRef{})), 0, 0);
}

// The kernel's curve measuring, which the pattern container calls on a shape's
// points, gives the numbers the engine gives for the same curve: the length of the
// part from the start to a point, the ends, and the point at a distance.
TEST_F(SubElementTest, KernelMeasuringMatchesTheEngine) {
  struct Row {
    const char* name;
    std::vector<FPoint> points;
    FPoint trim;
  };
  const Row rows[] = {
      {"hump", kHump, {}},
      {"bent", {{0, 0}, {4, 6}, {9, 2}, {14, 7}, {20, 1}}, {}},
      {"trimmed", {{0, 0}, {4, 6}, {9, 2}, {14, 7}}, {2, 15}},
      {"two points: a straight course", {{1, 1}, {9, 4}}, {}},
  };
  const std::vector<FPoint> probes = {{10, 5}, {3, 3}, {12, 4}, {20.01f, 0}, {6, 20}, {0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<FPoint> control = r.points;
    control.push_back(r.trim);
    const int n = static_cast<int>(r.points.size());
    const CGeoRef curve = Curve(r.points, r.trim);
    EXPECT_FLOAT_EQ(CourseLength(control.data(), n), e.GetLength(curve));
    FPoint start, end;
    ASSERT_TRUE(CourseEnds(control.data(), n, &start, &end));
    const std::vector<FPoint> ends = Ends(curve);
    ExpectNear(start, ends[0].x, ends[0].y, 0);
    ExpectNear(end, ends[1].x, ends[1].y, 0);
    for (const FPoint& at : probes) {
      SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
      const CGeoRef part = e.GetSubElement(curve, Pt(start.x, start.y), CGeoRef{}, Pt(at.x, at.y), CGeoRef{});
      std::vector<FPoint> kernelPart = control;
      const bool made = SubCourseTrim(control.data(), n, start, at, &kernelPart[static_cast<size_t>(n)]);
      EXPECT_EQ(made, part.kind == kGeomSmoothCurve);
      const float kernelLength = made ? CourseLength(kernelPart.data(), n) : 0;
      EXPECT_FLOAT_EQ(kernelLength, e.GetLength(part));
      FPoint placed{-1, -1};
      const float distance = kernelLength;
      const bool reached = CoursePointAtDistance(control.data(), n, end, distance, &placed);
      CExpansion x;
      e.Expand(e.PointAtDistance(curve, &distance, Pt(end.x, end.y)), x);
      ASSERT_EQ(reached, x.kind == kGeomPoint && x.HasArrays());
      if (reached) ExpectNear(placed, x.First().x, x.First().y, 0);
    }
  }
}

TEST_F(SubElementTest, MergeSplitPiecesJoinsRunsOfOneNumber) {
  // Line 7 split in two, a line 9, and line -4 split in three against its sense:
  // the pieces of -4 run from (30, 10) back towards (30, 0), listed in outline order.
  const CGeoRef parts[6] = {Line(0, 0, 5, 0),     Line(5, 0, 10, 0),    Line(10, 0, 30, 0),
                            Line(30, 3, 30, 0),   Line(30, 6, 30, 3),   Line(30, 10, 30, 6)};
  int32_t numbers[6] = {7, 7, 9, -4, -4, -4};
  const CGeoRef merged = e.MergeSplitPieces(e.MakeComposite(CGeoRef{}, parts, 6), numbers);
  ASSERT_EQ(merged.kind, kRefComposite);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(merged), 3);
  EXPECT_EQ(numbers[0], 7);
  EXPECT_EQ(numbers[1], 9);
  EXPECT_EQ(numbers[2], -4);
  std::vector<FPoint> ends = Ends(e.GetComponents(merged, 1, 1));
  ExpectNear(ends[0], 0, 0);
  ExpectNear(ends[1], 10, 0);
  ends = Ends(e.GetComponents(merged, 2, 2));
  ExpectNear(ends[0], 10, 0);
  ends = Ends(e.GetComponents(merged, 3, 3));
  ExpectNear(ends[0], 30, 10);  // the last piece's start
  ExpectNear(ends[1], 30, 0);   // the first piece's end
}

TEST_F(SubElementTest, MergeSplitPiecesOfArcsAndCurves) {
  const CGeoRef arcs[2] = {Arc(5, 0, 90), Arc(5, 90, 200)};
  int32_t numbers[2] = {3, 3};
  CExpansion x;
  e.Expand(e.MergeSplitPieces(e.MakeComposite(CGeoRef{}, arcs, 2), numbers), x);
  ASSERT_EQ(x.kind, kGeomArc);
  EXPECT_NEAR(x.points[3], 0, 1e-3);
  EXPECT_NEAR(x.points[4], 200, 1e-3);

  const CGeoRef hump = Curve(kHump);
  const CGeoRef halves[2] = {e.GetSubElement(hump, Pt(0, 0), CGeoRef{}, Pt(10, 5), CGeoRef{}),
                             e.GetSubElement(hump, Pt(10, 5), CGeoRef{}, Pt(20, 0), CGeoRef{})};
  int32_t curveNumbers[3] = {5, 5, 8};
  const CGeoRef withLine[3] = {halves[0], halves[1], Line(20, 0, 20, -5)};
  const CGeoRef joined = e.MergeSplitPieces(e.MakeComposite(CGeoRef{}, withLine, 3), curveNumbers);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(joined), 2);
  EXPECT_EQ(curveNumbers[1], 8);
  const CGeoRef whole = e.GetComponents(joined, 1, 1);
  ASSERT_EQ(whole.kind, kGeomSmoothCurve);
  ExpectNear(Trim(whole), 0, 0);
}

TEST_F(SubElementTest, PointOnElement) {
  struct Row {
    const char* name;
    int shape;  // 0 line, 1 quarter arc, 2 curve
    FPoint p;
    uint8_t want;
  };
  static const Row rows[] = {
      {"0.005 off a line", 0, {5, 0.005f}, 1},
      {"0.02 off a line", 0, {5, 0.02f}, 0},
      {"beyond the line's end", 0, {10.5f, 0}, 0},
      {"on the arc", 1, {0, 5}, 1},
      {"on the circle outside the sweep", 1, {0, -5}, 1},
      {"0.002 off the circle", 1, {0, -5.002f}, 0},
      {"on the curve", 2, {10, 5}, 1},
      {"off the curve", 2, {10, 6}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef el = r.shape == 0 ? Line(0, 0, 10, 0) : r.shape == 1 ? Arc(5, 0, 90) : Curve(kHump);
    EXPECT_EQ(e.IsPointOnElement(Pt(r.p.x, r.p.y), el), r.want);
  }
  EXPECT_EQ(e.IsPointOnElement(CGeoRef{}, Line(0, 0, 10, 0)), 0);
}

TEST_F(SubElementTest, PositionRatios) {
  struct Row {
    const char* name;
    int shape;  // 0 line, 1 quarter arc, 2 straight curve
    FPoint p, r;
    int16_t code;
    float want;
  };
  static const Row rows[] = {
      {"line, R near the start", 0, {2.5f, 0}, {0, 0}, 0, 0.25f},
      {"line, R near the end", 0, {2.5f, 0}, {9, 0}, 0, 0.75f},
      {"vertical line by y", 3, {0, 6}, {0, 0}, 0, 0.6f},
      {"arc, R near the start", 1, {3.5355339f, 3.5355339f}, {5, 0}, 0, 0.5f},
      {"arc, R near the end", 1, {4.330127f, 2.5f}, {0, 5}, 0, 0.6666667f},
      {"curve", 2, {15, 0}, {20, 0}, 0, 0.75f},
      {"not on the element", 0, {5, 3}, {0, 0}, 1, -7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef el;
    if (row.shape == 0) el = Line(0, 0, 10, 0);
    if (row.shape == 1) el = Arc(5, 0, 90);
    if (row.shape == 2) el = Curve({{0, 0}, {10, 0}, {20, 0}});
    if (row.shape == 3) el = Line(0, 0, 0, 10);
    float ratio = -7;
    EXPECT_EQ(e.GetPositionRatio(Pt(row.p.x, row.p.y), el, Pt(row.r.x, row.r.y), &ratio), row.code);
    EXPECT_NEAR(ratio, row.want, 1e-4);
  }
}

TEST_F(SubElementTest, PointAngle) {
  struct Row {
    FPoint b;
    float want;
  };
  static const Row rows[] = {
      {{0, -1}, 270}, {{-1, 0}, 180}, {{1, 1}, 45}, {{1, -0.00001f}, 0}, {{0.0005f, 0}, 0}, {{0, 2}, 90},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.b));
    EXPECT_NEAR(e.PointAngle(Pt(0, 0), Pt(r.b.x, r.b.y)), r.want, 1e-3);
  }
  EXPECT_EQ(e.PointAngle(Pt(0, 0), Line(0, 0, 0, -1)), 0);
}

}  // namespace
