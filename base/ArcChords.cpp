#include "base/ArcChords.h"

#include <cmath>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kSizeThresholds[14] = {8,    16,   32,   64,   128,   256,   512,
                                       1024, 2048, 4096, 8192, 16384, 32768, 65536};
constexpr float kSteps[14] = {90, 60, 45, 30, 22.5f, 18, 12, 10, 6, 4.5f, 3.6f, 2, 1.5f, 1};
constexpr int kFewestChords = 40;
constexpr int kMostChords = 5000;

}  // namespace

float ArcStepDegrees(float sizeMeasure) {
  const float p = sizeMeasure > 65536 ? 65536 : sizeMeasure;
  for (int i = 0; i < 14; ++i)
    if (p < kSizeThresholds[i]) return kSteps[i];
  return kSteps[13];
}

std::vector<FPoint> ArcChordPoints(const ArcRecord& arc, float sizeMeasure) {
  float sweep = (arc.endAngle - arc.startAngle) * kDegToRad;
  if (!(arc.endAngle > arc.startAngle)) sweep += kFullTurn;
  const float step = ArcStepDegrees(sizeMeasure) * kDegToRad;
  const double steps = std::round(sweep / step);
  // A sweep that is not a number, or beyond any arc, still gets the most chords; one
  // below nothing (an end far below the start) the fewest.
  int n = kMostChords;
  if (std::isfinite(steps) && steps < kMostChords) n = steps > 0 ? static_cast<int>(2.5 * steps) : kFewestChords;
  if (n <= kFewestChords) n = kFewestChords;
  if (n > kMostChords) n = kMostChords;
  // Turning the radius vector keeps the points on the circle without a sine per point.
  const double turn = static_cast<double>(sweep) / n;
  const double c = std::cos(turn), s = std::sin(turn);
  double vx = arc.radius * std::cos(arc.startAngle * static_cast<double>(kDegToRad));
  double vy = arc.radius * std::sin(arc.startAngle * static_cast<double>(kDegToRad));
  std::vector<FPoint> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    out.push_back(geom::MakePoint(arc.cx + vx, arc.cy + vy));
    const double x = vx * c - vy * s;
    vy = vx * s + vy * c;
    vx = x;
  }
  return out;
}

bool ChordAngle(float length, float radius, float* degrees) {
  if (!(radius > 0) || !(std::fabs(length) <= 2 * radius)) return false;
  *degrees = static_cast<float>(2.0 * std::asin(length / (2.0 * radius)) * 180.0 / M_PI);
  return true;
}
