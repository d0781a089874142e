// Outline subtraction of the auto-marker's free fabric: a free region minus a piece laid
// into it, as the free outlines that remain.
//
// Outlines are closed (the last point repeats the first) and run counter-clockwise (the
// left of every edge is inside); centimetres, y up. Nothing here keeps state.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

// How B's two spokes at a crossing point x lie against A's corner there, each spoke
// outside (-1), inside (1), along A's incoming (2) or outgoing (3) edge, folded into one
// class 1 to 16, or -1 when both spokes run along the same edge of A. The neighbours are
// taken along each outline's own direction.
int16_t ClassifyCrossing(const FPoint& aNext, const FPoint& aPrev, const FPoint& bNext, const FPoint& bPrev,
                         const FPoint& x);

// The outlines that remain, one after another, each closed, with one count per outline.
struct SubtractResult {
  std::vector<FPoint> points;
  std::vector<int16_t> counts;
};

// Results of SubtractOutline.
enum SubtractCode : int16_t {
  kSubtractDone = 0,        // the remaining outlines were written
  kSubtractUntouched = 1,   // fewer than two crossings: a is written unchanged
  kSubtractFailed = -1,     // no crossing to start a walk from, or a walk found no next one
  kSubtractNothing = -2,    // b only enters a, never leaves it: nothing is subtracted
};
// Region a minus piece b. Nothing is written for the failures. A walk that comes back
// to a crossing it has already passed is given up: its partial outline is dropped and
// the outlines already found are the result.
int16_t SubtractOutline(const FPoint* a, int16_t nA, const FPoint* b, int16_t nB, SubtractResult* out);
