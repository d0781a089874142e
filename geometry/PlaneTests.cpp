#include "geometry/PlaneTests.h"

#include <cmath>

#include "base/GeomKernel.h"

namespace {

// The walk keeps the constants it was tuned with: pi and two pi as written, and the
// single-precision 0.01 as the vertex tolerance.
constexpr double kHalfTurn = 3.1415926;
constexpr double kFullTurn = 6.2831852;
constexpr double kVertexTolerance = 0.01f;
constexpr double kOnEdgeTolerance = 0.001;
constexpr double kWindingTolerance = 0.00005;

bool AtVertex(const FPoint& p, const FPoint& v) {
  return std::fabs(static_cast<double>(p.x) - v.x) < kVertexTolerance &&
         std::fabs(static_cast<double>(p.y) - v.y) < kVertexTolerance;
}

double DirectionTo(const FPoint& p, const FPoint& v) {
  float angle = 0;
  CalcSegmentAngle(p, v, &angle);
  return angle;
}

}  // namespace

int16_t PointInPolygonByAngles(const FPoint& p, const FPoint* points, int count) {
  return PointInPolygonByAnglesWithin(p, points, count, kOnEdgeTolerance);
}

int16_t PointInPolygonByAnglesWithin(const FPoint& p, const FPoint* points, int count, double onEdgeTolerance) {
  if (count <= 3) return 0;
  if (AtVertex(p, points[0])) return 2;
  const double first = DirectionTo(p, points[0]);
  double previous = first;
  double sum = 0;
  for (int i = 1; i < count; ++i) {
    if (AtVertex(p, points[i])) return 2;
    // The closing entry stands for the first vertex.
    const double current = i == count - 1 ? first : DirectionTo(p, points[i]);
    double d = current - previous;
    if (std::fabs(std::fabs(d) - kHalfTurn) < onEdgeTolerance) return 2;
    if (d < -kHalfTurn) d += kFullTurn;
    if (d > kHalfTurn) d -= kFullTurn;
    sum += d;
    previous = current;
  }
  return std::fabs(std::fabs(sum) - kFullTurn) < kWindingTolerance ? 1 : 0;
}

void CalcDirectionAngle(const FPoint& a, const FPoint& b, double* out) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  if (std::fabs(dx) > 0.00001) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += 6.283185307179586;
    *out = angle;
  } else {
    *out = dy >= 0 ? 3.141592653589793 / 2 : 3 * 3.141592653589793 / 2;
  }
}

float UprightTextAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > 90.0f && a <= 270.0f) a -= 180.0f;
  return a < 0 ? a + 360.0f : a;
}
