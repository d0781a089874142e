// The two ends of a chain of elements relative to a reference point.
#include <cmath>

#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kJoint = 0.05f;  // an end this near a component's end meets it

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

CGeoRef PointRef(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }

// The point of e at distance t from its end nearer `from`.
CGeoRef At(const CGeoRef& e, float t, const CGeoRef& from) { return g_geometry.PointAtDistance(e, &t, from); }

}  // namespace

int16_t CPatternToolBase::GetChainEnds(CGeoRef chain, CGeoRef ref, CGeoRef* nearEnd, CGeoRef* farEnd) {
  const uint16_t n = CGeometryEngine::GetComponentCount(chain);
  if (n == 0) return 1;
  const CGeoRef first = g_geometry.GetComponents(chain, 1, 1);
  CGeoRef nearPoint = At(first, 0.0f, ref);
  CGeoRef farPoint = At(first, g_geometry.GetLength(first), ref);
  if (n > 1) {
    // The first component runs away from the second: the chain starts at its far end.
    const CGeoRef second = g_geometry.GetComponents(chain, 2, 2);
    const FPoint f = g_geometry.PointOf(farPoint);
    const FPoint a = g_geometry.PointOf(At(second, 0.0f, farPoint));
    const FPoint b = g_geometry.PointOf(At(second, g_geometry.GetLength(second), farPoint));
    if (Dist(f, a) > kJoint && Dist(f, b) > kJoint) nearPoint = farPoint;
    // Walk the chain from its start, each component from its end nearer the last.
    farPoint = PointRef(g_geometry.PointOf(farPoint));
    for (uint16_t k = 1; k <= n; ++k) {
      const CGeoRef part = g_geometry.GetComponents(chain, k, k);
      farPoint = At(part, g_geometry.GetLength(part), farPoint);
    }
  }
  *nearEnd = nearPoint;
  *farEnd = farPoint;
  return 0;
}
