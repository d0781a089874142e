// No-fit traces against shapely for convex pairs: the piece placed at a point of a
// trace around a convex outline touches it (distance at most 0.01) without
// reaching into it; placed where neighbouring traces inside a large convex frame
// cross, the piece lies wholly within the frame (whose edges are long against the
// piece: on a short edge the corner position may cut through the edge beyond it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "OutlineKit.h"
#include "ShapelyOracle.h"
#include "base/GeomKernel.h"
#include "polygon/OverlapNoFit.h"

namespace {

// A counter-clockwise convex outline: corners at rising angles on an ellipse.
Outline RandomConvex(std::mt19937& random, float cx, float cy, float rx, float ry, int corners) {
  std::uniform_real_distribution<float> angle(0, 6.2831853f);
  std::vector<float> angles(static_cast<size_t>(corners));
  for (float& a : angles) a = angle(random);
  std::sort(angles.begin(), angles.end());
  Outline o;
  for (float a : angles) o.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  o.push_back(o.front());
  return o;
}

// The piece moved so that its reference vertex lies on `at`.
Outline PlacedAt(const Outline& piece, int reference, const FPoint& at) {
  Outline o = piece;
  const float dx = at.x - piece[reference].x, dy = at.y - piece[reference].y;
  for (FPoint& p : o) p = {p.x + dx, p.y + dy};
  return o;
}

TEST(NoFitAgainstShapely, TracePointsTouchAConvexOutline) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  std::mt19937 random(909);
  std::uniform_int_distribution<int> corners(3, 9);
  std::uniform_real_distribution<float> size(1.5f, 6.0f);
  std::vector<OutlinePair> placements;
  for (int k = 0; k < 40; ++k) {
    // Stored counter-clockwise: the free region lies on the right of its edges.
    const Outline obstacle = RandomConvex(random, 10, 10, size(random), size(random), corners(random));
    const Outline piece = RandomConvex(random, 0, 0, size(random), size(random), corners(random));
    const int reference = k % (static_cast<int>(piece.size()) - 1);
    for (const Outline& trace : NoFitTraces(obstacle, piece, reference))
      for (const FPoint& at : trace) placements.push_back({obstacle, PlacedAt(piece, reference, at), 0});
  }
  ASSERT_FALSE(placements.empty());
  std::string error;
  const std::vector<ShapelyVerdict> verdicts = JudgeWithShapely(placements, &error);
  ASSERT_EQ(verdicts.size(), placements.size()) << error;
  for (size_t k = 0; k < verdicts.size(); ++k) {
    ASSERT_TRUE(verdicts[k].valid) << "placement " << k;
    EXPECT_LE(verdicts[k].distance, 0.01) << "placement " << k;
    EXPECT_LE(verdicts[k].sharedArea, 0.001) << "placement " << k;
  }
}

// A counter-clockwise convex outline with its corners spread round the ellipse.
Outline SpreadConvex(std::mt19937& random, float rx, float ry, int corners) {
  std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
  const float step = 6.2831853f / static_cast<float>(corners);
  Outline o;
  for (int j = 0; j < corners; ++j) {
    const float a = step * (static_cast<float>(j) + jitter(random));
    o.push_back({rx * std::cos(a), ry * std::sin(a)});
  }
  o.push_back(o.front());
  return o;
}

TEST(NoFitAgainstShapely, NeighbouringTracesCrossInCornersOfAConvexFrame) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  std::mt19937 random(1213);
  std::uniform_int_distribution<int> corners(3, 8);
  std::uniform_real_distribution<float> size(0.5f, 1.5f);
  std::vector<OutlinePair> placements;
  for (int k = 0; k < 40; ++k) {
    // Given clockwise: the free region is the frame's inside.
    Outline frame = SpreadConvex(random, 40, 30, corners(random));
    std::reverse(frame.begin(), frame.end());
    const Outline piece = RandomConvex(random, 0, 0, size(random), size(random), corners(random));
    const std::vector<Outline> traces = NoFitTraces(frame, piece, 0);
    for (size_t i = 0; i < traces.size(); ++i) {
      const Outline& a = traces[(i + traces.size() - 1) % traces.size()];
      const Outline& b = traces[i];
      if (a.size() != 2 || b.size() != 2) continue;
      FPoint x;
      if (IntersectSegments(a[0], a[1], b[0], b[1], &x) < 0) continue;
      placements.push_back({frame, PlacedAt(piece, 0, x), 0});
    }
  }
  ASSERT_FALSE(placements.empty());
  // The frame reversed back is a counter-clockwise polygon for shapely; within it,
  // the piece's area outside it is the piece's area minus the shared one.
  std::string error;
  const std::vector<ShapelyVerdict> verdicts = JudgeWithShapely(placements, &error);
  ASSERT_EQ(verdicts.size(), placements.size()) << error;
  for (size_t k = 0; k < verdicts.size(); ++k) {
    const Outline& piece = placements[k].b;
    float area = 0;
    int orientation = 0;
    CalcPolygonArea(piece.data(), static_cast<int>(piece.size()), &area, &orientation);
    ASSERT_TRUE(verdicts[k].valid) << "placement " << k;
    EXPECT_NEAR(verdicts[k].sharedArea, std::fabs(area), 0.001) << "placement " << k;
  }
}

}  // namespace
