#include "base/Planar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"

namespace {

constexpr double kOnSegmentTolerance = 0.005;

double Dist(double x1, double y1, double x2, double y2) { return geom::Length(x2 - x1, y2 - y1); }

}  // namespace

int TestPointOnSegment(const FPoint& p1, const FPoint& p2, float x, float y) {
  double d12 = Dist(p1.x, p1.y, p2.x, p2.y);
  double d1p = Dist(p1.x, p1.y, x, y);
  if (d12 <= kOnSegmentTolerance || d1p <= kOnSegmentTolerance) return 2;
  double d2p = Dist(p2.x, p2.y, x, y);
  return std::fabs(d12 + d1p - d2p) <= kOnSegmentTolerance ? 1 : 0;
}

bool PenPointsCoincide(const PenRecord& a, const PenRecord& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

float CalcDistanceXY(float x1, float y1, float x2, float y2) {
  return static_cast<float>(Dist(x1, y1, x2, y2));
}

void PointsAtDistanceOnLine(float ax, float ay, float bx, float by, float distance,
                            FPoint* first, FPoint* second) {
  double len = Dist(ax, ay, bx, by);
  double ux = len > 0 ? (bx - double(ax)) / len : 0;
  double uy = len > 0 ? (by - double(ay)) / len : 0;
  FPoint p{static_cast<float>(ax + distance * ux), static_cast<float>(ay + distance * uy)};
  FPoint q{static_cast<float>(ax - distance * ux), static_cast<float>(ay - distance * uy)};
  if (Dist(q.x, q.y, bx, by) > Dist(p.x, p.y, bx, by)) std::swap(p, q);
  *first = p;
  *second = q;
}

bool PerpendicularPointsAt(const FPoint& a, const FPoint& b, const FPoint& c, float distance,
                           FPoint* first, FPoint* second) {
  double len = Dist(a.x, a.y, b.x, b.y);
  double ux = len > 0 ? (b.x - double(a.x)) / len : 0;
  double uy = len > 0 ? (b.y - double(a.y)) / len : 0;
  *first = {static_cast<float>(c.x + distance * uy), static_cast<float>(c.y - distance * ux)};
  *second = {static_cast<float>(c.x - distance * uy), static_cast<float>(c.y + distance * ux)};
  return true;
}

void BisectorPointsAtDistance(const FPoint& a, const FPoint& r, const FPoint& q, float distance,
                              FPoint* first, FPoint* second) {
  FPoint pa = a, pr = r;
  double da = Dist(q.x, q.y, a.x, a.y), dr = Dist(q.x, q.y, r.x, r.y);
  FPoint& far = da > dr ? pa : pr;
  float nearDist = static_cast<float>(da > dr ? dr : da);
  FPoint c1, c2;
  PointsAtDistanceOnLine(q.x, q.y, far.x, far.y, nearDist, &c1, &c2);
  far = TestPointOnSegment(c1, q, far.x, far.y) != 0 ? c1 : c2;

  FPoint target;
  if (pa.y != pr.y) {
    // The point of x = -1000 at equal distance from both lies on the bisector.
    constexpr double kX = -1000;
    double ay = pa.y, ry = pr.y;
    double dax = kX - pa.x, drx = kX - pr.x;
    double ty = (drx * drx - dax * dax + ry * ry - ay * ay) / (2 * (ry - ay));
    target = {static_cast<float>(kX), static_cast<float>(ty)};
  } else {
    target = {static_cast<float>((double(pa.x) + pr.x) / 2), pa.y};
    if (target.y == q.y) {
      *first = {q.x, q.y + distance};
      *second = {q.x, q.y - distance};
      return;
    }
  }
  PointsAtDistanceOnLine(q.x, q.y, target.x, target.y, distance, first, second);
}

int FindNearestPenSegment(const PenRecord* records, int count, const FPoint& point, FPoint* foot) {
  int best = -1;
  double bestDist = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const FPoint segment[2] = {{records[i].x, records[i].y}, {records[i + 1].x, records[i + 1].y}};
    FPoint f{1e8f, 1e8f};
    NearestPointOnElement(kGeomLine, point, segment, 2, &f);
    if (std::fabs(f.x - 1e8) <= 10) continue;  // no foot on this segment
    double d = geom::Dist(f, point);
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
      *foot = f;
    }
  }
  return best >= 0 && bestDist <= 0.1 ? best : -1;
}

void ArcToPlotPoints(const ArcRecord& arc, FPoint* out, int* count) {
  const FPoint centre{arc.cx, arc.cy};
  double start = arc.startAngle, end = arc.endAngle;
  if (std::fabs(end) < 0.1) end = 360;
  // The arc runs counter-clockwise: an end below the start lies one turn on, and no
  // arc sweeps more than one turn.
  if (end < start) end += 360;
  end = std::min(end, start + 360);
  auto at = [&](double angle, FPoint* p) { OffsetPointPolar(centre, arc.radius, static_cast<float>(angle), p); };
  if (end - start < 29.9) {
    at(start, &out[0]);
    at((start + end) / 2, &out[1]);
    at(end, &out[2]);
    *count = 3;
    return;
  }
  int n = 0;
  for (int k = 0; start + 15.0 * k < end - 5; ++k) at(start + 15.0 * k, &out[n++]);
  at(end, &out[n++]);
  out[n] = {0, 0};
  *count = n;
}
