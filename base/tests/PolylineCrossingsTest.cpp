#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/PolylineCrossings.h"
#include "base/SmoothCurve.h"

namespace {

using Poly = std::vector<FPoint>;

struct Found {
  Poly plain, pruned;
};

Found Both(const Poly& a, const Poly& b, size_t most = 1024) {
  Found f;
  CrossingSink plain{&f.plain, most}, pruned{&f.pruned, most};
  CrossPolylinesAllPairs(a, b, plain);
  CrossPolylines(a, b, pruned);
  return f;
}

// Same points, bit for bit, in the same order.
void ExpectSame(const Found& f) {
  ASSERT_EQ(f.pruned.size(), f.plain.size());
  for (size_t k = 0; k < f.plain.size(); ++k) {
    EXPECT_EQ(f.pruned[k].x, f.plain[k].x) << "crossing " << k;
    EXPECT_EQ(f.pruned[k].y, f.plain[k].y) << "crossing " << k;
  }
}

// A random walk: steps of up to `step` in any direction, about one in `stall` of
// them shorter than the rule's shortest segment (0.001), which the rule skips.
Poly Walk(std::mt19937& rng, int n, FPoint from, float step, int stall) {
  std::uniform_real_distribution<float> angle(0, 6.2831853f), length(0, step), tiny(0, 0.0009f);
  std::uniform_int_distribution<int> pick(0, stall);
  Poly p{from};
  for (int i = 1; i < n; ++i) {
    const float t = angle(rng), l = pick(rng) == 0 ? tiny(rng) : length(rng);
    p.push_back({p.back().x + l * std::cos(t), p.back().y + l * std::sin(t)});
  }
  return p;
}

// The level-3 course of random control points along a wave, as curves are crossed.
Poly SmoothWave(std::mt19937& rng, int controls, float phase, FPoint offset) {
  std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
  Poly c;
  for (int i = 0; i < controls; ++i)
    c.push_back({offset.x + i * 3.0f + jitter(rng), offset.y + 6 * std::sin(i * 0.9f + phase) + jitter(rng)});
  c.push_back({0, 0});
  Poly out(static_cast<size_t>(controls) * 8 + 1);
  int count = 0;
  SmoothCurve(3, c.data(), controls, out.data(), &count);
  out.resize(static_cast<size_t>(count));
  return out;
}

TEST(PolylineCrossings, PrunedMatchesAllPairsOnRandomWalks) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const float step = round % 2 == 0 ? 2.0f : 0.3f;
    const Poly a = Walk(rng, 150, {0, 0}, step, 6);
    const Poly b = Walk(rng, 150, {1, 1}, step, 6);
    const Found f = Both(a, b);
    ExpectSame(f);
  }
}

TEST(PolylineCrossings, PrunedMatchesAllPairsOnSmoothCurves) {
  std::mt19937 rng(7);
  int total = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Far from the origin every fourth round: rounding grows with the coordinates.
    const FPoint offset = round % 4 == 3 ? FPoint{2.0e4f, -1.5e4f} : FPoint{0, 0};
    const Poly a = SmoothWave(rng, 30, 0, offset);
    const Poly b = SmoothWave(rng, 30, 2.5f, offset);
    const Found f = Both(a, b);
    ExpectSame(f);
    total += static_cast<int>(f.plain.size());
  }
  EXPECT_GT(total, 100);  // the curves really cross
}

// Nearly collinear polylines: the rule accepts a pair whose crossing lies far from the
// first segment when the lines are almost parallel and an end lies almost on the other
// line, so pruning by nearness alone would lose these.
TEST(PolylineCrossings, PrunedMatchesAllPairsOnNearlyCollinearRuns) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> wobble(-0.004f, 0.004f);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const float slope = 0.0011f + 0.0007f * round;
    Poly a, b;
    for (int k = 0; k < 120; ++k) a.push_back({k * 0.5f, wobble(rng)});
    for (int k = 0; k < 120; ++k) b.push_back({k * 0.5f + 0.2f, (k * 0.5f - 30) * slope + wobble(rng)});
    const Found f = Both(a, b);
    ExpectSame(f);
    EXPECT_FALSE(f.plain.empty());
  }
}

TEST(PolylineCrossings, PrunedStopsAtTheSameCrossing) {
  std::mt19937 rng(11);
  const Poly a = SmoothWave(rng, 40, 0, {0, 0});
  const Poly b = SmoothWave(rng, 40, 2.5f, {0, 0});
  const Found all = Both(a, b);
  ASSERT_GT(all.plain.size(), 6u);
  const Found few = Both(a, b, 5);
  ExpectSame(few);
  ASSERT_EQ(few.plain.size(), 5u);
  EXPECT_EQ(few.plain[4].x, all.plain[4].x);  // the first five, in order
}

TEST(PolylineCrossings, ShortAndEmptyLists) {
  const Poly none, one{{0, 0}}, cross{{-1, -1}, {1, 1}}, other{{-1, 1}, {1, -1}};
  for (const Poly* a : {&none, &one, &cross})
    for (const Poly* b : {&none, &one, &other}) ExpectSame(Both(*a, *b));
  const Found x = Both(cross, other);
  ASSERT_EQ(x.pruned.size(), 1u);
  EXPECT_NEAR(x.pruned[0].x, 0, 1e-6);
  EXPECT_NEAR(x.pruned[0].y, 0, 1e-6);
}

}  // namespace
