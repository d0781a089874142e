// The overlap tests against shapely on seeded random outlines: pairs that overlap
// clearly (sharing more than 0.01 cm² after both are shrunk by the tolerance) must
// overlap, pairs that are apart or only touch must not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "OutlineKit.h"
#include "ShapelyOracle.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"

namespace {

// A counter-clockwise star-shaped outline: corners at rising angles about a centre.
Outline RandomStar(std::mt19937& random, float cx, float cy, int corners) {
  std::uniform_real_distribution<float> angle(0, 6.2831853f), radius(1.0f, 6.0f);
  std::vector<float> angles(static_cast<size_t>(corners));
  for (float& a : angles) a = angle(random);
  std::sort(angles.begin(), angles.end());
  Outline o;
  for (float a : angles) {
    const float r = radius(random);
    o.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  o.push_back(o.front());
  return o;
}

// The right and left halves of a star about the vertical through its centre,
// sharing that cut exactly; both counter-clockwise.
void SplitStar(std::mt19937& random, float cx, float cy, Outline* right, Outline* left) {
  std::uniform_real_distribution<float> radius(1.0f, 6.0f), spread(0.2f, 2.9f);
  const float top = cy + radius(random), bottom = cy - radius(random);
  right->assign({{cx, bottom}});
  left->assign({{cx, top}});
  std::vector<float> angles(5);
  for (float& a : angles) a = spread(random);
  std::sort(angles.begin(), angles.end());
  for (float a : angles) {  // from below round to above, on the right
    const float r = radius(random), t = a - 1.5707963f;
    right->push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  right->push_back({cx, top});
  right->push_back(right->front());
  for (float& a : angles) a = spread(random);
  std::sort(angles.begin(), angles.end());
  for (float a : angles) {  // from above round to below, on the left
    const float r = radius(random), t = a + 1.5707963f;
    left->push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  left->push_back({cx, bottom});
  left->push_back(left->front());
}

// The star mirrored about the vertical through x, counter-clockwise again.
Outline Mirrored(const Outline& o, float x) {
  Outline m;
  for (auto it = o.rbegin(); it != o.rend(); ++it) m.push_back({2 * x - it->x, it->y});
  return m;
}

std::vector<OutlinePair> RandomPairs(unsigned seed, const std::vector<float>& tolerances) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(0, 14), nudge(-0.3f, 0.3f), gap(0, 0.3f), along(20, 980);
  std::uniform_int_distribution<int> corners(3, 12);
  std::vector<OutlinePair> pairs;
  for (int k = 0; k < 300; ++k) {
    const float t = tolerances[static_cast<size_t>(k) % tolerances.size()];
    OutlinePair stars{RandomStar(random, place(random), place(random), corners(random)),
                      RandomStar(random, place(random), place(random), corners(random)), t};
    pairs.push_back(stars);
    Outline right, left;
    SplitStar(random, place(random), place(random), &right, &left);
    pairs.push_back({right, left, t});  // touching along the cut
    pairs.push_back({right, Moved(left, nudge(random), nudge(random)), t});
    // A copy on an identical copy, and on its mirror image.
    const Outline& star = stars.a;
    pairs.push_back({star, star, t});
    pairs.push_back({star, Mirrored(star, star[0].x), t});
    // A small star near the middle of a long edge, inside it.
    const Outline selvedge{{0, 0}, {1000, 0}, {1000, 50}, {0, 50}, {0, 0}};
    pairs.push_back({selvedge, RandomStar(random, along(random), 6.05f + gap(random), corners(random)), t});
    // A strip 1.5 high, its corners all within 0.5 of the long edge.
    const float x0 = along(random), y0 = 0.05f + gap(random);
    pairs.push_back({selvedge, {{x0, y0}, {x0 + 10, y0}, {x0 + 20, y0}, {x0 + 20, y0 + 1.5f}, {x0 + 10, y0 + 1.5f},
                                {x0, y0 + 1.5f}, {x0, y0}}, t});
    // Right triangles along their diagonal, apart by up to 0.3: each box centre lies on
    // its own long edge.
    const float w = 10 + place(random) * 5, h = 4 + place(random), g = gap(random), len = std::hypot(w, h);
    const float nx = h / len * g, ny = w / len * g;
    pairs.push_back({{{0, 0}, {w, 0}, {0, h}, {0, 0}},
                     {{w + nx, ny}, {w + nx, h + ny}, {nx, h + ny}, {w + nx, ny}}, t});
  }
  return pairs;
}

TEST(OverlapAgainstShapely, OutlineOverlap) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  AgreeWithShapely(RandomPairs(1729, {0.01f}), [](const Outline& a, const Outline& b, float) {
    int16_t code = -1;
    return TestOutlineOverlap(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), &code);
  });
}

TEST(OverlapAgainstShapely, OverlapBeyondTolerance) {
  if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  AgreeWithShapely(RandomPairs(4242, {0.1f, 0.03f, 0.05f}),
                   [](const Outline& a, const Outline& b, float t) {
                     const std::vector<float> boxA = BoundsOf(a), boxB = BoundsOf(b);
                     return TestOverlapBeyondTolerance(a.data(), static_cast<int>(a.size()),
                                                       boxA.data(), b.data(),
                                                       static_cast<int>(b.size()), boxB.data(), t);
                   });
}

}  // namespace
