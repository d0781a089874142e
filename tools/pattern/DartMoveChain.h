// The working copy the dart moves iterate on: a chain of entries of four points
// (outerA, innerA, outerB, innerB), addressed as one flat point list (entry j's
// outerA is point 4j), and the turns and moves made on runs of it. Plain points, no
// pattern: the pattern is changed only once the chain has converged.
#pragma once
#include <cstddef>
#include <vector>

#include "base/FPoint.h"

struct DartChain {
  std::vector<FPoint> p;  // 4 points per entry

  size_t Entries() const { return p.size() / 4; }
  FPoint& OuterA(size_t j) { return p[4 * j]; }
  FPoint& InnerA(size_t j) { return p[4 * j + 1]; }
  FPoint& OuterB(size_t j) { return p[4 * j + 2]; }
  FPoint& InnerB(size_t j) { return p[4 * j + 3]; }

  // Points [first, first + count) turned counter-clockwise by `degrees` about the centre.
  void Turn(size_t first, size_t count, FPoint centre, float degrees);
  // Points [first, first + count) moved by the vector.
  void Move(size_t first, size_t count, FPoint by);
};

// Counter-clockwise direction from one point to another, degrees in -180 .. 180.
float DirectionDeg(FPoint from, FPoint to);
float PointGap(FPoint a, FPoint b);

// The ratio move's iteration on a chain whose darts are listed in `darts` (entry
// indices) with a ratio per entry: close the darts, spread the total width by the
// ratios until the outer span is back (at most 200 passes), hinge until the inner
// span is back too (at most 500 passes in all), then realign on the first outer point
// and the outer span's direction. false when it does not converge.
bool IterateRatioChain(DartChain& chain, const std::vector<int>& darts, const std::vector<float>& ratios,
                       float ratioSum);

// The division move's chain: entry 0 the first line (corner, apex) and division line
// 1, entries 1 .. n - 1 the strips between division lines, entry n the last line and
// the dart's first leg (edge end, leg end). Built from the first line's corner X, the
// apex, the lines' outer ends F and inner ends N (n of each), the edge end E3 and the
// leg end A1; each division line opened by its amount, then turned until the apex to
// the first leg's end spans `target`, then closed onto Q0 -> B1. Amounts are corrected
// until the first line opens by its amount too. false when it does not converge.
struct DivisionInput {
  FPoint corner, apex, e3, a1, q0, b1;
  std::vector<FPoint> outer, inner;  // F_k, N_k, k = 1 .. n
  float width = 0;                   // the dart's opening at its legs' ends
  float tolerance = 0.01f;
};
bool IterateDivisionChain(const DivisionInput& in, DartChain& chain, std::vector<float>& amounts);
