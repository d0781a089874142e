#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tools/piece/tests/PieceFixture.h"

namespace {

struct Ends {
  FPoint a, b;
};

class SeamAllowance : public PieceFixture {
 public:
  std::vector<Ends> Seam() {
    std::vector<Ends> out;
    const CGeoRef outline = g_pieceTool.m_seamOutline;
    for (int i = 1; i <= CGeometryEngine::GetComponentCount(outline); ++i) {
      Ends e;
      CGeoRef r1, r2;
      g_geometry.GetEndPoints(g_geometry.GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i)),
                              &r1, &r2, &e.a, &e.b);
      out.push_back(e);
    }
    return out;
  }
  static bool Near(const FPoint& p, float x, float y) { return std::hypot(p.x - x, p.y - y) < 1e-3f; }
};

// The four corners of the seam around the 10 x 10 square: mode 1 with every
// direction +1 lies on the left of the running order (inside a counter-clockwise
// square), mode 2 and negated directions on the right.
TEST_F(SeamAllowance, SidesFollowModeAndDirections) {
  struct Row {
    int16_t mode;
    int32_t direction;
    float at;  // the seam's corner nearest (0, 0) lies at (at, at)
  } rows[] = {{1, 1, kWidth}, {2, 1, -kWidth}, {1, -1, -kWidth}, {2, -1, kWidth}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << " direction " << row.direction);
    Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    for (int i = 0; i < 4; ++i) g_pieceTool.m_edgeDirections[i] = row.direction;
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(row.mode, C()), 0);
    const std::vector<Ends> seam = Seam();
    ASSERT_EQ(seam.size(), 4u);
    const float lo = row.at, hi = 10 - row.at;
    EXPECT_TRUE(Near(seam[0].a, lo, lo) || Near(seam[0].b, lo, lo)) << seam[0].a.x << "," << seam[0].a.y;
    EXPECT_TRUE(Near(seam[0].a, hi, lo) || Near(seam[0].b, hi, lo)) << seam[0].b.x << "," << seam[0].b.y;
    EXPECT_TRUE(Near(seam[2].a, hi, hi) || Near(seam[2].b, hi, hi));
  }
}

// An edge without allowance leaves the ring; one with widths of its own tapers;
// one whose offset is shorter than 0.8 becomes its chord extended by the mean width.
TEST_F(SeamAllowance, NoSeamEdgesOwnWidthsAndShortEdges) {
  Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  g_pieceTool.m_noSeamEdges.Add(Edge(4));
  g_pieceTool.m_widthEdges.Add(Edge(2));
  g_pieceTool.m_edgeWidths[0][0] = 1;
  g_pieceTool.m_edgeWidths[0][1] = 3;
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(2, C()), 0);
  std::vector<Ends> seam = Seam();
  ASSERT_EQ(seam.size(), 3u);
  // Edge 2 runs up x = 10 with widths 1 at its start and 3 at its end (outside).
  const Ends right = seam[1];
  const float bottomX = right.a.y < right.b.y ? right.a.x : right.b.x;
  const float topX = right.a.y < right.b.y ? right.b.x : right.a.x;
  EXPECT_GT(topX, bottomX + 1.5f) << "the offset tapers";

  // A 0.5 long edge between two long ones, taken inside with width 0.1: its offset
  // is shorter than 0.8, so the chord is extended by 0.1 at both ends.
  Outline({{0, 0}, {10, 0}, {10, 0.5f}, {0, 0.5f}});
  g_pieceTool.m_widthEdges.Add(Edge(2));
  g_pieceTool.m_edgeWidths[0][0] = g_pieceTool.m_edgeWidths[0][1] = 0.1f;
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  seam = Seam();
  ASSERT_EQ(seam.size(), 4u);
  EXPECT_NEAR(std::fabs(seam[1].a.x - 9.9f), 0, 1e-3);
}

// ---- the property: random simple polygons, convex and concave

float DistanceToSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return static_cast<float>(std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
}
float DistanceToLine(const FPoint& p, const FPoint& a, const FPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return static_cast<float>(std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy));
}
bool Inside(const FPoint& p, const std::vector<FPoint>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const FPoint& a = poly[i];
    const FPoint& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}
bool Cross(const Ends& s, const Ends& t) {
  auto orient = [](const FPoint& a, const FPoint& b, const FPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const float d1 = orient(s.a, s.b, t.a), d2 = orient(s.a, s.b, t.b);
  const float d3 = orient(t.a, t.b, s.a), d4 = orient(t.a, t.b, s.b);
  return ((d1 > 1e-6f && d2 < -1e-6f) || (d1 < -1e-6f && d2 > 1e-6f)) &&
         ((d3 > 1e-6f && d4 < -1e-6f) || (d3 < -1e-6f && d4 > 1e-6f));
}

TEST_F(SeamAllowance, RandomPolygonsLieOutsideAtTheWidth) {
  std::mt19937 random(48);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int round = 0; round < 40; ++round) {
    // A star-shaped polygon round the origin, clockwise so that mode 1 (left of
    // the running order) lies outside; every other round concave (radii vary).
    const bool concave = round % 2 == 1;
    const int n = 3 + static_cast<int>(unit(random) * 7);
    std::vector<FPoint> poly;
    for (int i = 0; i < n; ++i) {
      const float angle = -2 * 3.14159265f * (i + 0.2f + 0.6f * unit(random)) / n;
      const float radius = concave ? 6 + 6 * unit(random) : 10;
      poly.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    const float w = 0.2f + 0.4f * unit(random);
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " edges, width " << w);
    Outline(poly);
    g_sysAttr.SetValue(&w, kWidthWord);
    ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
    const std::vector<Ends> seam = Seam();
    ASSERT_EQ(seam.size(), poly.size());
    for (int i = 0; i < n; ++i) {
      const FPoint& a = poly[static_cast<size_t>(i)];
      const FPoint& b = poly[static_cast<size_t>((i + 1) % n)];
      for (int k = 0; k <= 10; ++k) {
        const FPoint p{seam[static_cast<size_t>(i)].a.x + (seam[static_cast<size_t>(i)].b.x - seam[static_cast<size_t>(i)].a.x) * k / 10.0f,
                       seam[static_cast<size_t>(i)].a.y + (seam[static_cast<size_t>(i)].b.y - seam[static_cast<size_t>(i)].a.y) * k / 10.0f};
        EXPECT_NEAR(DistanceToLine(p, a, b), w, 1e-3) << "edge " << i;
        EXPECT_FALSE(Inside(p, poly)) << "edge " << i;
        float nearest = 1e9f;
        for (int j = 0; j < n; ++j)
          nearest = std::min(nearest, DistanceToSegment(p, poly[static_cast<size_t>(j)], poly[static_cast<size_t>((j + 1) % n)]));
        EXPECT_GE(nearest, w - 1e-3f) << "edge " << i;
      }
    }
    for (int i = 0; i < n; ++i)
      for (int j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;
        EXPECT_FALSE(Cross(seam[static_cast<size_t>(i)], seam[static_cast<size_t>(j)])) << i << " and " << j;
      }
    // Consecutive components meet.
    for (int i = 0; i < n; ++i) {
      const Ends& s = seam[static_cast<size_t>(i)];
      const Ends& t = seam[static_cast<size_t>((i + 1) % n)];
      EXPECT_LT(std::hypot(s.b.x - t.a.x, s.b.y - t.a.y), 1e-3) << i;
    }
  }
}

}  // namespace
