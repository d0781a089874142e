#include "base/PointInPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Outline.h"

namespace {

// The walk over directions keeps the constants it was tuned with: pi and two pi as
// written.
constexpr double kHalfTurn = 3.1415926;
constexpr double kFullTurn = 6.2831852;
constexpr double kWindingTolerance = 0.00005;
// A few float steps at a coordinate's magnitude.
constexpr double kRoundingSpan = 4 * std::numeric_limits<float>::epsilon();

bool AtVertex(const FPoint& p, const FPoint& v, double tolerance) {
  return tolerance > 0 && std::fabs(static_cast<double>(p.x) - v.x) < tolerance &&
         std::fabs(static_cast<double>(p.y) - v.y) < tolerance;
}

double DirectionTo(const FPoint& p, const FPoint& v) {
  float angle = 0;
  CalcSegmentAngle(p, v, &angle);
  return angle;
}

// Distance from (x, y) to the segment a-b (to a when the segment has no length).
double DistanceToSegment(const FPoint& a, const FPoint& b, double x, double y) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return geom::Length(a.x + t * dx - x, a.y + t * dy - y);
}

// The answer the distance to the outline gives, or -1 when it leaves it open.
int16_t NearOutline(const FPoint& p, const FPoint* points, int count, const PolygonTolerance& tolerance) {
  if (tolerance.measure == PolygonDistance::kNearestFound) {
    FPoint nearest;
    // None found (no foot on an edge, the nearest vertex the first): the walk's vertex
    // test still sees the first vertex.
    if (FindNearestOnPolyline(p.x, p.y, points, count, &nearest) == 0) return -1;
    float d = 0;
    CalcDistance(p, nearest, &d);
    return d < tolerance.distance ? kPolygonOnOutline : -1;
  }
  const double x = p.x, y = p.y;
  for (int i = 0; i + 1 < count; ++i) {
    const double scale = std::max({std::fabs(x), std::fabs(y), std::fabs(double(points[i].x)),
                                   std::fabs(double(points[i].y)), std::fabs(double(points[i + 1].x)),
                                   std::fabs(double(points[i + 1].y))});
    const double within = std::max(tolerance.distance, kRoundingSpan * scale);
    if (DistanceToSegment(points[i], points[i + 1], x, y) <= within) return kPolygonOnOutline;
  }
  return -1;
}

// The signed angle the edge a-b subtends at p, from the law of cosines (negative when
// the cross product of p-a and p-b is at least 0). False when it subtends none: p on
// the line of the edge outside its ends, or an edge of no length.
bool Subtended(const FPoint& p, const FPoint& a, const FPoint& b, double* angle) {
  const double ux = a.x - double(p.x), uy = a.y - double(p.y);
  const double vx = b.x - double(p.x), vy = b.y - double(p.y);
  const double a2 = ux * ux + uy * uy, b2 = vx * vx + vy * vy;
  const double cx = b.x - double(a.x), cy = b.y - double(a.y);
  const double cosine = (a2 + b2 - (cx * cx + cy * cy)) / (2 * std::sqrt(a2) * std::sqrt(b2));
  if (cosine >= 1) return false;
  const double size = std::acos(std::max(cosine, -1.0));
  *angle = ux * vy - uy * vx >= 0 ? -size : size;
  return true;
}

// The winding number of the closed list about p: each edge that crosses the
// horizontal through p upwards with p on its left counts +1, downwards -1 (a vertex on
// the horizontal counts with the edge above it only).
int Winding(const FPoint& p, const FPoint* points, int count) {
  const double x = p.x, y = p.y;
  int winding = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const FPoint& a = points[i];
    const FPoint& b = i + 2 == count ? points[0] : points[i + 1];
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double side = (bx - ax) * (y - ay) - (x - ax) * (by - ay);  // > 0: p left of a-b
    if (ay <= y) {
      if (by > y && side > 0) ++winding;
    } else if (by <= y && side < 0) {
      --winding;
    }
  }
  return winding;
}

}  // namespace

int16_t PointInPolygonWithin(const FPoint& p, const FPoint* points, int count, const PolygonTolerance& tolerance) {
  const bool closed = tolerance.turns != PolygonTurns::kSubtended;
  if (points == nullptr || count <= 0 || (closed && count <= 3)) return kPolygonOutside;
  if (tolerance.distance > 0) {
    const int16_t near = NearOutline(p, points, count, tolerance);
    if (near >= 0) return near;
  }
  if (tolerance.turns == PolygonTurns::kCrossings) {
    if (AtVertex(p, points[0], tolerance.vertex)) return kPolygonOnOutline;
    for (int i = 1; i < count; ++i)
      if (AtVertex(p, points[i], tolerance.vertex)) return kPolygonOnOutline;
    return Winding(p, points, count) != 0 ? kPolygonInside : kPolygonOutside;
  }
  if (AtVertex(p, points[0], tolerance.vertex)) return kPolygonOnOutline;
  const double first = closed ? DirectionTo(p, points[0]) : 0;
  double previous = first;
  double sum = 0;
  for (int i = 1; i < count; ++i) {
    if (AtVertex(p, points[i], tolerance.vertex)) return kPolygonOnOutline;
    // The turn of the edge from entry i - 1 to entry i about p, and its size before it
    // is brought into a half turn either way: a half turn puts p on the edge.
    double turn = 0;
    double size = 0;
    if (closed) {
      // The closing entry stands for the first vertex.
      const double current = i == count - 1 ? first : DirectionTo(p, points[i]);
      turn = current - previous;
      size = std::fabs(turn);
      if (turn < -kHalfTurn) turn += kFullTurn;
      if (turn > kHalfTurn) turn -= kFullTurn;
      previous = current;
    } else {
      if (!Subtended(p, points[i - 1], points[i], &turn)) continue;
      size = std::fabs(turn);
    }
    if (std::fabs(size - kHalfTurn) < tolerance.edgeAngle) return kPolygonOnOutline;
    sum += turn;
  }
  if (closed) return std::fabs(std::fabs(sum) - kFullTurn) < kWindingTolerance ? kPolygonInside : kPolygonOutside;
  return std::fabs(sum) >= geom::kPi ? kPolygonInside : kPolygonOutside;
}

int16_t PointInPolygonByAngles(const FPoint& p, const FPoint* points, int count) {
  return PointInPolygonWithin(p, points, count, kByAnglesTolerance);
}

int16_t PointInPolygon(const FPoint& p, const FPoint* points, int count) {
  return PointInPolygonWithin(p, points, count, kPointInPolygonTolerance);
}

int16_t PointInOutline(const FPoint& p, const FPoint* points, int count, double onOutline) {
  const PolygonTolerance tolerance{onOutline, PolygonDistance::kToEdges, 0, 0, PolygonTurns::kCrossings};
  return PointInPolygonWithin(p, points, count, tolerance);
}

bool IsPointInPolygon(const FPoint* points, int count, float x, float y) {
  return PointInPolygonWithin({x, y}, points, count, kPlanarTolerance) != kPolygonOutside;
}
