/*
 * Both angle helpers are stateless and normalise negatives by adding one turn.
 */
#include "geometry/PlaneTests.h"

#include <cmath>

void CalcDirectionAngle(const FPoint& a, const FPoint& b, double* out) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  // Coincident points skip atan2 and, with dy 0, give pi / 2.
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
  // 120 became -60 above and returns as 300.
  return a < 0 ? a + 360.0f : a;
}
