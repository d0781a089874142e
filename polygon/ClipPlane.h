// Small plane measures shared by the kernel's clipping and subtraction sources: the
// geometry kernel's distance and signed line distance as plain values.
#pragma once
#include "base/GeomKernel.h"

namespace clip_plane {

inline float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

// Positive on the left of the line's direction.
inline float SignedDistance(const FPoint& p, const LineEquation& line) {
  float d = 0;
  SignedDistanceToLine(p, line, &d);
  return d;
}

}  // namespace clip_plane
