// The overlap, subtraction and clipping properties against shapely on the sample
// patterns' piece outlines: long, many-cornered, partly concave outlines placed against
// each other at seeded offsets, clearly overlapping, apart and touching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "OutlineKit.h"
#include "SampleOutlines.h"
#include "ShapelyOracle.h"
#include "base/PointInPolygon.h"
#include "polygon/ClipQueries.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/SubtractOutline.h"
#include "polygon/tests/ClipShapelyOracle.h"

namespace {

using Points = std::vector<FPoint>;

int16_t Count(const Points& p) { return static_cast<int16_t>(p.size()); }

const std::vector<Points>& Samples() {
  static const std::vector<Points> all = LoadAllSampleOutlines(VK_TEST_PROGRAM_DIR);
  return all;
}

// The second outline's box corner put at a seeded place relative to the first's: inside
// its box (mostly a clear overlap), beyond it on either side (apart), or exactly against
// its right side, so that the outlines meet at most where both reach that line.
std::vector<OutlinePair> SamplePairs(unsigned seed, const std::vector<float>& tolerances) {
  const std::vector<Points>& s = Samples();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> pick(0, s.size() - 1);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<OutlinePair> pairs;
  for (int k = 0; k < 240; ++k) {
    const float t = tolerances[static_cast<size_t>(k) % tolerances.size()];
    const Points& a = s[pick(rng)];
    const Points& b0 = s[pick(rng)];
    const std::vector<float> ba = BoundsOf(a), bb = BoundsOf(b0);
    const float wa = ba[2] - ba[0], ha = ba[3] - ba[1], wb = bb[2] - bb[0];
    float x = 0, y = ba[1] + (unit(rng) - 0.5f) * ha;
    switch (k % 3) {
      case 0: x = ba[0] + unit(rng) * wa - wb / 2; break;             // reaching into a
      case 1: x = ba[2] + 0.05f + unit(rng) * 5; break;                // apart, to the right
      default: x = ba[2]; break;                                       // box against box
    }
    pairs.push_back({a, Moved(b0, x - bb[0], y - bb[1]), t});
  }
  return pairs;
}

class SampleAgainstShapely : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(Samples().size(), 2u) << "the sample patterns did not load";
    if (!ShapelyAvailable()) GTEST_SKIP() << "python3-shapely is not installed";
  }
};

TEST_F(SampleAgainstShapely, OutlineOverlap) {
  AgreeWithShapely(SamplePairs(903, {0.01f}), [](const Points& a, const Points& b, float) {
    int16_t code = -1;
    return TestOutlineOverlap(a.data(), Count(a), b.data(), Count(b), &code);
  });
}

TEST_F(SampleAgainstShapely, OverlapBeyondTolerance) {
  AgreeWithShapely(SamplePairs(3307, {0.1f, 0.03f, 0.05f}), [](const Points& a, const Points& b, float t) {
    const std::vector<float> boxA = BoundsOf(a), boxB = BoundsOf(b);
    return TestOverlapBeyondTolerance(a.data(), Count(a), boxA.data(), b.data(), Count(b), boxB.data(), t);
  });
}

// Overlapping pairs moved off any grid by a seeded fraction so that no corners or edges
// coincide: what is left of the first has shapely's difference area.
TEST_F(SampleAgainstShapely, DifferenceArea) {
  std::mt19937 rng(5521);
  std::uniform_real_distribution<float> jitter(0.013f, 0.377f);
  ClipShapelyOracle oracle;
  struct Asked {
    Points a, b;
    double area;
  };
  std::vector<Asked> asked;
  for (const OutlinePair& p : SamplePairs(611, {0})) {
    const Points b = Moved(p.b, jitter(rng), jitter(rng));
    SubtractResult r;
    if (SubtractOutline(p.a.data(), Count(p.a), b.data(), Count(b), &r) != 0) continue;
    double area = 0;
    size_t at = 0;
    for (int16_t n : r.counts) {
      area += SignedArea(r.points.data() + at, n);
      at += size_t(n);
    }
    oracle.AskDifference(p.a, b);
    asked.push_back({p.a, b, area});
  }
  ASSERT_FALSE(asked.empty());
  const auto answers = oracle.Answers();
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k)
    EXPECT_NEAR(asked[k].area, (*answers)[k], std::max(1e-4 * (*answers)[k], 1e-4))
        << testing::PrintToString(asked[k].a) << " minus " << testing::PrintToString(asked[k].b);
}

// Seeded segments across each sample outline's box: what is kept lies within the
// outline (grown by the on-outline tolerance, 0.01 cm however long the edge beside it),
// or is one point outside it when the segment misses the outline.
TEST_F(SampleAgainstShapely, ClippedSegmentLiesWithin) {
  std::mt19937 rng(7919);
  std::uniform_real_distribution<float> unit(-0.1f, 1.1f);
  ClippedSegmentCheck check;
  for (const Points& outline : Samples()) {
    const std::vector<float> b = BoundsOf(outline);
    const float w = b[2] - b[0], h = b[3] - b[1];
    for (int c = 0; c < 8; ++c) {
      FPoint s[2] = {{b[0] + unit(rng) * w, b[1] + unit(rng) * h}, {b[0] + unit(rng) * w, b[1] + unit(rng) * h}};
      check.Clip(outline, s, kOutlineTolerance);
    }
  }
  ASSERT_TRUE(check.Check());
}

}  // namespace
