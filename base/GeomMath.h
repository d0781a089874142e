// Small double-precision helpers shared by the geometry kernel's sources.
#pragma once
#include <cmath>
#include <numbers>

#include "base/FPoint.h"

namespace geom {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180;
constexpr double kRadToDeg = 180 / std::numbers::pi;

// Float coordinates squared cannot overflow a double, so a plain root will do.
inline double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
inline double Dist2(const FPoint& a, const FPoint& b) {
  double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  return dx * dx + dy * dy;
}
inline double Dist(const FPoint& a, const FPoint& b) { return std::sqrt(Dist2(a, b)); }
inline FPoint MakePoint(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace geom
