// The dart moves' working chain and its two iterations: by ratio (close the darts,
// spread, hinge) and by division lines (open, turn, close, correct the amounts).
#include "tools/pattern/DartMoveChain.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kSpanTolerance = 0.05f;  // the ratio move's outer and inner spans
constexpr int kSpreadPasses = 200;
constexpr int kAllPasses = 500;
constexpr int kTurnPasses = 200;         // division move, per set of amounts
constexpr int kAmountCorrections = 20;   // division move: sets of amounts tried in all
constexpr float kShortestSide = 0.01f;

float AsinDeg(float s) { return std::asin(std::clamp(s, -1.0f, 1.0f)) * kDegrees; }

// 1 when p lies left of the line from a to b, -1 right, 0 on it (or no line).
int Side(FPoint a, FPoint b, FPoint p) {
  const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// The unit vector from the foot of `ref` on the line a-b towards `ref`, times `by`;
// nothing when there is no line or ref lies on it.
FPoint TowardsAcross(FPoint a, FPoint b, FPoint ref, float by) {
  LineEquation eq;
  if (CalcLineEquation(a, b, &eq) != 0) return {};
  FPoint foot;
  ProjectPointOnLine(ref, eq, &foot);
  const float d = PointGap(foot, ref);
  if (d < 1e-6f) return {};
  return {(ref.x - foot.x) / d * by, (ref.y - foot.y) / d * by};
}

}  // namespace

float DirectionDeg(FPoint from, FPoint to) { return std::atan2(to.y - from.y, to.x - from.x) * kDegrees; }
float PointGap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

void DartChain::Turn(size_t first, size_t count, FPoint centre, float degrees) {
  const double r = degrees / kDegrees;
  const double cs = std::cos(r), sn = std::sin(r);
  for (size_t k = first; k < first + count && k < p.size(); ++k) {
    const double dx = p[k].x - centre.x, dy = p[k].y - centre.y;
    p[k] = {static_cast<float>(centre.x + dx * cs - dy * sn), static_cast<float>(centre.y + dx * sn + dy * cs)};
  }
}

void DartChain::Move(size_t first, size_t count, FPoint by) {
  for (size_t k = first; k < first + count && k < p.size(); ++k) p[k] = {p[k].x + by.x, p[k].y + by.y};
}

bool IterateRatioChain(DartChain& chain, const std::vector<int>& darts, const std::vector<float>& ratios,
                       float ratioSum) {
  const size_t entries = chain.Entries();
  if (entries == 0 || ratios.size() < entries || std::fabs(ratioSum) < 0.0001f) return false;
  const size_t n = entries - 1;
  const size_t all = 4 * entries;
  const FPoint p0 = chain.OuterA(0), p2 = chain.OuterB(n);
  const float o0 = PointGap(p0, p2);
  const float i0 = PointGap(chain.InnerA(0), chain.InnerB(n));

  // Close the darts: everything before a dart's second leg turned onto it.
  float width = 0;
  for (int e : darts) {
    if (e < 0 || static_cast<size_t>(e) > n) continue;
    const size_t j = static_cast<size_t>(e);
    width += PointGap(chain.OuterA(j), chain.OuterB(j));
    const FPoint apex = chain.InnerA(j);
    const float turn = DirectionDeg(chain.InnerB(j), chain.OuterB(j)) - DirectionDeg(apex, chain.OuterA(j));
    chain.Turn(0, 4 * j + 2, apex, turn);
  }

  // Spread the width over the entries by their ratios, in parallel.
  int passes = 0;
  float d = width;
  for (;;) {
    ++passes;
    for (size_t j = 0; j <= n; ++j) {
      if (j == n) d = -d;
      const float share = d * ratios[j] / ratioSum;
      // The neighbour gives the direction; a lone entry has none and opens away
      // from its own outer point.
      const FPoint ref = j < n ? chain.OuterA(j + 1) : n > 0 ? chain.OuterA(j - 1) : chain.OuterA(j);
      const FPoint by = TowardsAcross(chain.InnerB(j), chain.OuterB(j), ref, share);
      chain.Move(4 * j + 2, 2 + 4 * (n - j), by);
    }
    d = o0 - PointGap(chain.OuterA(0), chain.OuterB(n));
    if (std::fabs(d) <= kSpanTolerance) break;
    if (passes >= kSpreadPasses) return false;
  }

  // Hinge until the inner span is back as well.
  float dO = d;
  float dI = PointGap(chain.InnerA(0), chain.InnerB(n)) - i0;
  float amount = dI;
  bool outerHinges = true;
  while (std::fabs(dI) > kSpanTolerance || std::fabs(dO) > kSpanTolerance) {
    if (++passes >= kAllPasses) return false;
    for (size_t j = 0; j <= n; ++j) {
      if (ratios[j] < 0) continue;
      const float side = PointGap(chain.OuterA(j), chain.InnerA(j));
      if (side < kShortestSide) continue;
      float theta = AsinDeg(amount * ratios[j] / (3 * ratioSum) / side);
      if (Side(chain.InnerA(j), chain.OuterA(j), chain.OuterB(j)) > 0) theta = -theta;
      if (std::fabs(dI) < kSpanTolerance && dO < 0) theta = -theta;
      const FPoint first = outerHinges ? chain.OuterA(j) : chain.InnerA(j);
      const FPoint second = outerHinges ? chain.OuterB(j) : chain.InnerB(j);
      chain.Turn(0, 4 * j + 2, first, theta);
      chain.Turn(4 * j + 2, all - (4 * j + 2), second, -theta);
    }
    dO = o0 - PointGap(chain.OuterA(0), chain.OuterB(n));
    dI = PointGap(chain.InnerA(0), chain.InnerB(n)) - i0;
    if (std::fabs(dI) > kSpanTolerance) {
      amount = dI;
      outerHinges = true;
    } else {
      amount = std::fabs(dO);
      outerHinges = false;
    }
  }

  // Back onto the first outer point and the outer span's direction.
  const FPoint start = chain.OuterA(0);
  chain.Turn(0, all, start, DirectionDeg(p0, p2) - DirectionDeg(start, chain.OuterB(n)));
  chain.Move(0, all, {p0.x - start.x, p0.y - start.y});
  return true;
}

namespace {

void BuildDivisionChain(const DivisionInput& in, const std::vector<float>& amounts, DartChain& chain) {
  const size_t n = in.outer.size();
  chain.p.clear();
  chain.p.reserve(4 * (n + 1));
  chain.p.insert(chain.p.end(), {in.corner, in.apex, in.outer[0], in.inner[0]});
  for (size_t k = 0; k < n; ++k) {
    if (k > 0) chain.p.insert(chain.p.end(), {in.outer[k - 1], in.inner[k - 1], in.outer[k], in.inner[k]});
    // Entries 0 .. k open from division line k + 1 by its amount, away from it
    // towards the first line's corner.
    const FPoint by = TowardsAcross(in.outer[k], in.inner[k], chain.OuterA(0), amounts[k]);
    chain.Move(0, 4 * (k + 1), by);
  }
  chain.p.insert(chain.p.end(), {in.outer[n - 1], in.inner[n - 1], in.e3, in.a1});
}

}  // namespace

bool IterateDivisionChain(const DivisionInput& in, DartChain& chain, std::vector<float>& amounts) {
  const size_t n = in.outer.size();
  if (n == 0 || in.inner.size() != n || amounts.size() != n || in.width <= 0) return false;
  const float target = PointGap(in.q0, in.b1);
  const float tol = in.tolerance;
  for (int correction = 0; correction < kAmountCorrections; ++correction) {
    BuildDivisionChain(in, amounts, chain);
    const size_t all = chain.p.size();
    int count = 0;
    for (;;) {
      const float e = PointGap(chain.InnerA(0), chain.InnerB(n)) - target;
      if (std::fabs(e) < tol) break;
      if (++count >= kTurnPasses) return false;
      for (size_t k = 0; k < n; ++k) {
        const float lever = 10 * PointGap(chain.OuterB(k), chain.InnerB(k));
        if (lever < tol) continue;
        float theta = AsinDeg(e * amounts[k] / in.width / 3 / lever);
        if (Side(chain.OuterB(k), chain.InnerB(k), chain.OuterA(k + 1)) < 0) theta = -theta;
        const FPoint hingeBefore = chain.OuterB(k);
        const FPoint hingeAfter = chain.OuterA(k + 1);
        chain.Turn(0, 4 * (k + 1), hingeBefore, theta);
        chain.Turn(4 * (k + 1), all - 4 * (k + 1), hingeAfter, -theta);
      }
    }
    // Closed: the apex onto Q0 and the first leg's end onto the line towards B1.
    const FPoint apex = chain.InnerA(0);
    chain.Turn(0, all, apex, DirectionDeg(in.q0, in.b1) - DirectionDeg(apex, chain.InnerB(n)));
    chain.Move(0, all, {in.q0.x - apex.x, in.q0.y - apex.y});

    // The first line must open by the same amount as the division lines.
    LineEquation eq;
    if (CalcLineEquation(chain.InnerA(0), chain.OuterA(0), &eq) != 0) return true;
    const float s = Side(chain.InnerA(0), chain.OuterA(0), chain.InnerB(0)) < 0 ? 1.0f : -1.0f;
    float signedGap = 0;
    SignedDistanceToLine(in.corner, eq, &signedGap);
    const float h = s * signedGap - amounts[0];
    if (std::fabs(h) < tol) return true;
    for (float& a : amounts) a += h / static_cast<float>(n + 1);
  }
  return false;
}
