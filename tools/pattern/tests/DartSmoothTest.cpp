// The dart smoothing's steps for one size: the point count of the smooth seam, the
// seam parts picked against the legs' order, the seams it refuses (with nothing
// changed), and a given curve lending the seam its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "control/ToolGeometry.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

class DartSmoothTest : public PatternFixture {
 protected:
  CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }
  // A waist y = 20 of parts 1.., the darts' apexes at (x, depth) with legs to x - 1
  // and x + 1 (numbers after the parts); the second leg of each dart `longer` longer
  // below the apex.
  void Waist(const std::vector<float>& darts, float depth = 10, float longer = 0) {
    float from = 0;
    const int32_t parts = static_cast<int32_t>(darts.size()) + 1;
    for (int32_t k = 0; k < parts; ++k) {
      const float to = k + 1 < parts ? darts[static_cast<size_t>(k)] - 1 : darts.back() + 8;
      Line(k + 1, from, 20, to, 20);
      if (k + 1 < parts) from = darts[static_cast<size_t>(k)] + 1;
    }
    for (size_t f = 0; f < darts.size(); ++f) {
      const float x = darts[f];
      Line(parts + 2 * static_cast<int32_t>(f) + 1, x - 1, 20, x, depth);
      Line(parts + 2 * static_cast<int32_t>(f) + 2, x, depth - longer, x + 1, 20);
    }
  }
  int16_t Step(int16_t step, const std::vector<int32_t>& parts, const char* count, CGeoRef* curve) {
    CGeoRef picks[20];
    picks[0] = Tags(parts);
    picks[2] = Text(count);
    return g_patternTool.SmoothDartSeam(C(), step, picks, curve);
  }
  // Every element's stored points, by number.
  std::vector<std::vector<float>> Drawn() {
    std::vector<std::vector<float>> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) out.push_back(PointsOf(Id(n)));
    return out;
  }
  // The courses of the elements, each from its end of smaller x, in order of their
  // first points: the geometry, whatever the numbers and directions.
  std::vector<std::vector<FPoint>> Courses() {
    std::vector<std::vector<FPoint>> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (C().GetElement(Id(n), shape) == 0 || shape.GetType() <= 0) continue;
      std::vector<FPoint> v = ShapeVertices(shape);
      if (v.empty()) continue;
      if (v.back().x < v.front().x || (v.back().x == v.front().x && v.back().y < v.front().y)) std::reverse(v.begin(), v.end());
      out.push_back(v);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return a.front().x != b.front().x ? a.front().x < b.front().x : a.front().y < b.front().y;
    });
    return out;
  }
};

// The smooth seam goes through the typed count of points: its whole part, at least 3.
TEST_F(DartSmoothTest, PointCountIsTheWholePartAndAtLeastThree) {
  Waist({8, 16});
  struct Row {
    const char* typed;
    int16_t points;
  } rows[] = {{"9", 9}, {"7.9", 7}, {"2", 3}, {"-4", 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    CGeoRef curve;
    ASSERT_EQ(Step(2, {1, 2, 3}, row.typed, &curve), 0);
    CExpansion x;
    g_geometry.Expand(curve, x);
    EXPECT_EQ(x.kind, kGeomSmoothCurve);
    EXPECT_EQ(x.CountWord(), row.points);
  }
}

// The seam picked from its end gives the same pattern as picked from its start; with
// legs of different length the dart closes at the shorter one, so the longer leg is
// cut to the shorter one's length and the seam beyond it starts there.
TEST_F(DartSmoothTest, PickOrderAndUnequalLegs) {
  struct Row {
    const char* name;
    std::vector<int32_t> order;
    float longer;
  } rows[] = {{"in seam order", {1, 2, 3}, 0}, {"from the seam's end", {3, 2, 1}, 0}, {"a longer second leg", {1, 2, 3}, 3}};
  std::vector<std::vector<FPoint>> shapes;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Waist({8, 16}, 10, row.longer);
    ASSERT_EQ(Step(3, row.order, "9", nullptr), 0);
    const std::vector<std::vector<float>> now = Drawn();
    if (row.longer == 0) {
      const std::vector<std::vector<FPoint>> courses = Courses();
      if (shapes.empty()) shapes = courses;
      ASSERT_EQ(courses.size(), shapes.size());
      for (size_t k = 0; k < courses.size(); ++k) {
        ASSERT_EQ(courses[k].size(), shapes[k].size()) << k;
        EXPECT_LT(std::hypot(courses[k].front().x - shapes[k].front().x, courses[k].front().y - shapes[k].front().y), 0.01f);
        EXPECT_LT(std::hypot(courses[k].back().x - shapes[k].back().x, courses[k].back().y - shapes[k].back().y), 0.01f);
      }
      continue;
    }
    // The new legs (the last four elements): the longer one still from its own apex,
    // cut where the dart closed on the seam, so that both legs are as long.
    ASSERT_GE(now.size(), 4u);
    const std::vector<float>& a = now[now.size() - 4];
    const std::vector<float>& b = now[now.size() - 3];
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[0], 8, 1e-3f);
    EXPECT_NEAR(b[1], 7, 1e-3f) << "the second leg keeps its deeper apex";
    EXPECT_NEAR(std::hypot(b[2] - b[0], b[3] - b[1]), std::hypot(a[2] - a[0], a[3] - a[1]), 0.05f);
  }
}

// Refused with nothing changed: one part, a part end without a leg, legs that never
// meet, and five darts (room for four).
TEST_F(DartSmoothTest, SeamsItCannotSmoothChangeNothing) {
  struct Row {
    const char* name;
    std::vector<float> darts;
    std::vector<int32_t> picked;
    bool dropLeg;
  } rows[] = {
      {"one part", {8}, {1}, false},
      {"a leg missing", {8}, {1, 2}, true},
      {"five darts", {4, 8, 12, 16, 20}, {1, 2, 3, 4, 5, 6}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Waist(row.darts);
    if (row.dropLeg) C().GetModel()->DeleteElementCascade(C().GetPainter(), Id(4));
    const std::vector<std::vector<float>> before = Drawn();
    for (int16_t step : {1, 2, 3}) {
      CGeoRef curve;
      EXPECT_EQ(Step(step, row.picked, "9", &curve), 1) << "step " << step;
    }
    EXPECT_EQ(Drawn(), before);
  }
}

// A given curve lends the seam its shape between the seam's own ends: a curve that
// bulges 2 above its chord makes the seam bulge about as much.
TEST_F(DartSmoothTest, GivenCurveShapesTheSeam) {
  Waist({8, 16});
  const float bulge[10] = {0, 0, 5, 2, 10, 2.5f, 15, 2, 20, 0};
  CGeoRef curve = g_geometry.MakeCurve(bulge, 5);
  ASSERT_EQ(Step(3, {1, 2, 3}, "9", &curve), 0);
  float highest = 0;
  for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
    const std::vector<float> p = PointsOf(Id(n));
    if (p.size() <= 4) continue;  // the legs
    for (size_t k = 1; k < p.size(); k += 2) highest = std::max(highest, p[k]);
  }
  EXPECT_GT(highest, 21.5f);
}

}  // namespace
