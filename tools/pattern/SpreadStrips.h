// The strips of a slash-and-spread: count + 1 records of four points (P1, P2, P3, P4)
// between consecutive slash lines, opened in parallel by each slash line's amount and
// then turned about the slash lines' ends until the piece's chosen measure is back.
// Plain points, no pattern: the pattern is changed only once the strips converged.
#pragma once
#include <cstddef>
#include <vector>

#include "base/FPoint.h"
#include "tools/pattern/DartMoveChain.h"

struct SpreadSetup {
  int mode = 1;                    // 1: the base line keeps its length; 2: F keeps its distance from the edge line
  FPoint nearEnd, farEnd;          // N and F, the base line's ends
  FPoint edgeEnd, edgeCrossing;    // mode 2: the edge line's end nearer slash line 0's far end, and where it meets B
  std::vector<FPoint> baseEnds;    // per slash line, in base-line order: the end on the base line
  std::vector<FPoint> farEnds;     // and the other end
  std::vector<float> amounts;      // centimetres; a negative amount closes its slash line
};

enum class SpreadOutcome {
  kConverged,
  kNotConverging,  // the measure was not back after 200 steps
  kNoAngle,        // a turn's sine fell outside -1..1 (a large excess against a short slash line)
  kNoStrips,       // no slash line, or amounts and lines that do not pair
};

// Strip s's point k (1 to 4) is strips.p[4 * s + k - 1].
inline FPoint& StripPoint(DartChain& strips, size_t s, int k) { return strips.p[4 * s + static_cast<size_t>(k) - 1]; }

// Builds the strips, opens them and turns them until the measure is back within 0.01,
// then puts them back in place (mode 1 on N along N -> F, mode 2 on F along the edge
// line). The strips as they stand when it stops; *steps the turning steps made.
SpreadOutcome SpreadTheStrips(const SpreadSetup& in, DartChain& strips, int* steps = nullptr);
