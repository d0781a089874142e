// The point-in-polygon test of the piece splitting: the engine's angle walk, but with
// the nearest point of the outline looked at first and a wider on-edge tolerance.
#include <cmath>

#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "geometry/PlaneTests.h"
#include "tools/grading/SplitInfo.h"

namespace {

constexpr double kOnOutline = 0.01f;     // single-precision 0.01, compared in double
constexpr double kOnEdgeAngle = 0.01;    // radians off a half turn

}  // namespace

int16_t PointInPolygon(const FPoint& p, const FPoint* points, int count) {
  if (points == nullptr || count <= 3) return 0;
  FPoint nearest;
  if (FindNearestOnPolyline(p.x, p.y, points, count, &nearest) == 0) return 0;
  float d = 0;
  CalcDistance(p, nearest, &d);
  if (d < kOnOutline) return 2;
  return PointInPolygonByAnglesWithin(p, points, count, kOnEdgeAngle);
}
