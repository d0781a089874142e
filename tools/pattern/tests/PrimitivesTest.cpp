// The construction primitives: box overlap, arc sampling, crossing runs and cut points,
// with the tables they fill kept within their room.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "tools/pattern/PatternTool.h"

namespace {

CutBox Box(float x0, float y0, float x1, float y1) {
  CutBox b;
  b.v[0] = x0, b.v[1] = y0, b.v[2] = x1, b.v[3] = y1;
  return b;
}

CutBox BoxOf(const std::vector<FPoint>& points) {
  CutBox b;
  for (const FPoint& p : points) {
    b.v[0] = std::fmin(b.v[0], p.x), b.v[1] = std::fmin(b.v[1], p.y);
    b.v[2] = std::fmax(b.v[2], p.x), b.v[3] = std::fmax(b.v[3], p.y);
  }
  return b;
}

TEST(PatternPrimitivesTest, BoxesOverlapWhenTouchingOrAlmost) {
  const struct {
    const char* what;
    CutBox b;
    int16_t result;
  } rows[] = {
      {"overlapping", Box(5, 5, 15, 15), 0},
      {"touching along an edge", Box(10, 0, 20, 10), 0},
      {"0.02 apart", Box(10.02f, 0, 20, 10), 0},
      {"0.05 apart", Box(10.05f, 0, 20, 10), 1},
      {"above", Box(0, 11, 10, 20), 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CutBox out;
    EXPECT_EQ(CPatternToolBase::IntersectBoxes(Box(0, 0, 10, 10), r.b, &out), r.result);
  }
}

TEST(PatternPrimitivesTest, ArcSampleCountsAndOrder) {
  const struct {
    const char* what;
    float radius, start, end;
    size_t samples;
  } rows[] = {
      {"0.5 long", 0.5f / static_cast<float>(M_PI), 0, 180, 3},
      {"100 long", 100.0f / static_cast<float>(M_PI), 0, 180, 100},
      {"150 long", 150.0f / static_cast<float>(M_PI), 0, 180, 128},
      {"end below start sweeps through 360", 10, 270, 90, 31},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const float arc[5] = {0, 0, r.radius, r.start, r.end};
    FPoint ref{r.radius * std::cos(r.start / 57.29578f), r.radius * std::sin(r.start / 57.29578f)};
    std::vector<FPoint> out;
    ASSERT_EQ(CPatternToolBase::SampleShape(kGeomArc, arc, 0, &ref, out), 0);
    // The sweep truncated to whole samples; 100 long may come out one short in floats.
    if (r.samples == 100) {
      EXPECT_NEAR(static_cast<double>(out.size()), 100.0, 1.0);
    } else {
      EXPECT_EQ(out.size(), r.samples);
    }
  }
  // A reference equally far from both ends reverses the samples.
  const float line[4] = {0, 0, 10, 0};
  FPoint middle{5, 3};
  std::vector<FPoint> out;
  ASSERT_EQ(CPatternToolBase::SampleShape(kGeomLine, line, 0, &middle, out), 0);
  EXPECT_FLOAT_EQ(out.front().x, 10);
  EXPECT_FLOAT_EQ(middle.x, 0);
  const float poly[4] = {0, 0, 1, 1};
  EXPECT_EQ(CPatternToolBase::SampleShape(kGeomPolyline, poly, 2, &middle, out), 1);
}

// A zigzag across a band leaves the band eleven times: more runs than a table of ten
// holds are refused, not written past its end.
TEST(PatternPrimitivesTest, CrossingRunsBeyondTheTableAreRefused) {
  std::vector<FPoint> zigzag;
  for (int i = 0; i <= 22; ++i) zigzag.push_back({static_cast<float>(i), i % 2 == 0 ? -5.0f : 5.0f});
  const CutBox band = Box(-1, -1, 30, 1);
  CrossingRun runs[CPatternToolBase::kMaxRuns + 1];
  int16_t found = -1;
  EXPECT_EQ(CPatternToolBase::FindCrossingRuns(zigzag.data(), static_cast<int>(zigzag.size()), band, runs,
                                               CPatternToolBase::kMaxRuns, &found),
            1);
  EXPECT_EQ(found, 0);
  // Three crossings fit.
  std::vector<FPoint> three(zigzag.begin(), zigzag.begin() + 4);
  EXPECT_EQ(CPatternToolBase::FindCrossingRuns(three.data(), 4, band, runs, CPatternToolBase::kMaxRuns, &found), 0);
  EXPECT_EQ(found, 3);
  // The cut points of a shape with too many runs: none.
  const std::vector<FPoint> cut = {{-1, 0}, {30, 0}};
  std::vector<FPoint> cuts;
  EXPECT_EQ(CPatternToolBase::FindCutPoints(cut, BoxOf(cut), zigzag, BoxOf(zigzag), cuts), 1);
  EXPECT_TRUE(cuts.empty());
}

TEST(PatternPrimitivesTest, CutPointsOfOpenAndClosedShapes) {
  const std::vector<FPoint> cut = {{5, -10}, {5, 10}};
  const struct {
    const char* what;
    std::vector<FPoint> shape;
    int16_t result;
    size_t count;
  } rows[] = {
      {"an open line crossed once: start, crossing, end", {{0, 0}, {10, 0}}, 0, 3},
      {"a closed square crossed twice", {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, 0, 2},
      {"an open line not crossed: its ends", {{6, 0}, {10, 0}}, 0, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<FPoint> cuts;
    EXPECT_EQ(CPatternToolBase::FindCutPoints(cut, BoxOf(cut), r.shape, BoxOf(r.shape), cuts), r.result);
    EXPECT_EQ(cuts.size(), r.count);
  }
  // Ten crossings of an open shape (twelve points with its ends) give none.
  std::vector<FPoint> comb;
  for (int i = 0; i <= 10; ++i) comb.push_back({static_cast<float>(i), i % 2 == 0 ? -1.0f : 1.0f});
  const std::vector<FPoint> level = {{-5, 0}, {20, 0}};
  std::vector<FPoint> cuts;
  EXPECT_EQ(CPatternToolBase::FindCutPoints(level, BoxOf(level), comb, BoxOf(comb), cuts), 1);
  EXPECT_TRUE(cuts.empty());
}

TEST(PatternPrimitivesTest, LinePositionsNeedThreeCutPoints) {
  const float line[4] = {0, 0, 10, 0};
  std::vector<float> positions;
  EXPECT_EQ(CPatternToolBase::MeasureCutPositions(kGeomLine, line, 0, {{0, 0}, {10, 0}}, positions), 0);
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ(CPatternToolBase::MeasureCutPositions(kGeomLine, line, 0, {{0, 0}, {10, 0}, {4, 0}}, positions), 0);
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_FLOAT_EQ(positions[1], 4);
  EXPECT_FLOAT_EQ(positions[2], 10);
}

}  // namespace
