#include "polygon/Overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "geometry/PlaneTests.h"

namespace {

constexpr float kNear = 0.001f;     // coincidence and range slack
constexpr float kProbeDepth = 0.1f; // a probe this far inside counts as reaching in
constexpr float kSameOutline = 1.0f;

bool Within(const FPoint& p, const FPoint& q, float tolerance) {
  return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
}

// Whether p lies at least kProbeDepth on the left of the edge from `from` to `to`;
// an edge too short for a line has no left.
bool DeepLeftOf(const FPoint& p, const FPoint& from, const FPoint& to) {
  LineEquation eq;
  if (CalcLineEquation(from, to, &eq) != 0) return false;
  float s = 0;
  SignedDistanceToLine(p, eq, &s);
  return s >= kProbeDepth;
}

bool RangesApart(const FPoint& p0, const FPoint& p1, const FPoint& q0, const FPoint& q1,
                 float gap) {
  const float pxMin = std::min(p0.x, p1.x), pxMax = std::max(p0.x, p1.x);
  const float pyMin = std::min(p0.y, p1.y), pyMax = std::max(p0.y, p1.y);
  const float qxMin = std::min(q0.x, q1.x), qxMax = std::max(q0.x, q1.x);
  const float qyMin = std::min(q0.y, q1.y), qyMax = std::max(q0.y, q1.y);
  return pxMin - qxMax > gap || qxMin - pxMax > gap || pyMin - qyMax > gap ||
         qyMin - pyMax > gap;
}

// Whether a vertex v met at an end of an edge of `other` reaches into `other`: the
// probe one tenth along v's own edge (v towards `far`) must lie deep inside both
// edges of `other` that meet at the vertex it touches, or inside edge k when it
// touches the edge between its ends.
bool ProbeReachesIn(const FPoint& v, const FPoint& far, const FPoint* other, int count, int k) {
  const FPoint probe{v.x + (far.x - v.x) * 0.1f, v.y + (far.y - v.y) * 0.1f};
  const FPoint& e0 = other[k];
  const FPoint& e1 = other[k + 1];
  if (Within(v, e0, kNear)) {
    const FPoint& before = other[k == 0 ? count - 2 : k - 1];
    return DeepLeftOf(probe, before, e0) && DeepLeftOf(probe, e0, e1);
  }
  if (Within(v, e1, kNear)) {
    const FPoint& after = other[k + 1 == count - 1 ? 1 : k + 2];
    return DeepLeftOf(probe, e1, after) && DeepLeftOf(probe, e0, e1);
  }
  return DeepLeftOf(probe, e0, e1);
}

bool AnyPointInside(const FPoint* points, int count, const FPoint* outline, int outlineCount) {
  for (int i = 0; i + 1 < count; ++i)
    if (PointInOutline(points[i], outline, outlineCount) == kPolygonInside) return true;
  return false;
}

// The same outline laid twice: after lining up the first pair of corners that lie
// within 1.0 of each other, every corner pair does.
bool SameOutline(const FPoint* a, const FPoint* b, int count) {
  const int corners = count - 1;
  for (int i = 0; i < corners; ++i) {
    for (int j = 0; j < corners; ++j) {
      if (!(std::fabs(a[i].x - b[j].x) < kSameOutline && std::fabs(a[i].y - b[j].y) < kSameOutline))
        continue;
      for (int k = 0; k < corners; ++k) {
        const FPoint& p = a[(i + k) % corners];
        const FPoint& q = b[(j + k) % corners];
        if (!(std::fabs(p.x - q.x) <= kSameOutline && std::fabs(p.y - q.y) <= kSameOutline))
          return false;
      }
      return true;
    }
  }
  return false;
}

bool EdgeMidpointInside(const FPoint* points, const FPoint* outline, int outlineCount) {
  for (int i = 0; i < 4; ++i) {
    const FPoint mid{(points[i].x + points[i + 1].x) * 0.5f, (points[i].y + points[i + 1].y) * 0.5f};
    if (PointInOutline(mid, outline, outlineCount) == kPolygonInside) return true;
  }
  return false;
}

// Distance from p to the nearest edge of the outline, in double.
double DistanceToOutline(const FPoint& p, const FPoint* outline, int count) {
  double best = INFINITY;
  for (int i = 0; i + 1 < count; ++i) {
    const double ax = outline[i].x, ay = outline[i].y;
    const double dx = double(outline[i + 1].x) - ax, dy = double(outline[i + 1].y) - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(ax + t * dx - p.x, ay + t * dy - p.y));
  }
  return best;
}

// Whether a point strictly inside one outline lies strictly inside the other: the
// interiors share a region, whatever the edges do (copies laid on each other, collinear
// edges, every corner on the other outline).
bool InteriorInside(const FPoint* points, int count, const FPoint* outline, int outlineCount) {
  FPoint inner;
  return InteriorPoint(points, count, &inner) && PointInOutline(inner, outline, outlineCount) == kPolygonInside;
}

}  // namespace

bool InteriorPoint(const FPoint* outline, int count, FPoint* point, float* clearance) {
  if (outline == nullptr || count < 4) return false;
  float y0 = outline[0].y, y1 = outline[0].y;
  for (int i = 1; i < count; ++i) y0 = std::min(y0, outline[i].y), y1 = std::max(y1, outline[i].y);
  if (!(y1 > y0) || !std::isfinite(y1 - y0)) return false;
  double best = 0;
  constexpr int kLines = 7;
  std::vector<double> xs;
  for (int k = 1; k <= kLines; ++k) {
    // Off the even fractions, so that a horizontal seldom meets a corner.
    const double y = y0 + (double(y1) - y0) * (k - 0.5 + 0.0137 * k) / kLines;
    xs.clear();
    for (int i = 0; i + 1 < count; ++i) {
      const double ay = outline[i].y, by = outline[i + 1].y;
      if ((ay <= y) == (by <= y)) continue;
      const double ax = outline[i].x, bx = outline[i + 1].x;
      xs.push_back(ax + (y - ay) * (bx - ax) / (by - ay));
    }
    std::sort(xs.begin(), xs.end());
    double wide = 0, mid = 0;
    for (size_t m = 0; m + 1 < xs.size(); m += 2)
      if (xs[m + 1] - xs[m] > wide) wide = xs[m + 1] - xs[m], mid = (xs[m] + xs[m + 1]) / 2;
    if (!(wide > 0)) continue;
    const FPoint candidate{static_cast<float>(mid), static_cast<float>(y)};
    const double d = DistanceToOutline(candidate, outline, count);
    if (d > best) best = d, *point = candidate;
  }
  if (clearance != nullptr) *clearance = static_cast<float>(best);
  return best > 0;
}

int16_t TestOutlineOverlap(const FPoint* a, int countA, const FPoint* b, int countB, int16_t* code) {
  *code = kOverlapNone;
  if (a == nullptr || b == nullptr || countA < 1 || countB < 1) return 0;

  bool aInB = AnyPointInside(a, countA, b, countB);
  bool bInA = AnyPointInside(b, countB, a, countA);

  for (int j = 0; j + 1 < countB; ++j) {
    for (int i = 0; i + 1 < countA; ++i) {
      if (RangesApart(b[j], b[j + 1], a[i], a[i + 1], kNear)) continue;
      FPoint x;
      const int16_t met = IntersectSegments(b[j], b[j + 1], a[i], a[i + 1], &x);
      if (met < 0) continue;
      if (met == 0) {
        *code = kOverlapBoth;
        return 1;
      }
      if (met <= 2) {
        const FPoint& v = met == 1 ? b[j] : b[j + 1];
        const FPoint& far = met == 1 ? b[j + 1] : b[j];
        if (ProbeReachesIn(v, far, a, countA, i)) {
          bInA = true;
          break;
        }
      } else {
        const FPoint& w = met == 3 ? a[i] : a[i + 1];
        const FPoint& far = met == 3 ? a[i + 1] : a[i];
        if (ProbeReachesIn(w, far, b, countB, j)) {
          aInB = true;
          break;
        }
      }
    }
  }

  if (aInB || bInA) {
    *code = aInB && bInA ? kOverlapBoth : aInB ? kOverlapFirstInSecond : kOverlapSecondInFirst;
    return 1;
  }
  if (countA == countB && countA >= 2 && SameOutline(a, b, countA)) {
    *code = kOverlapBoth;
    return 1;
  }
  if ((countA == 5 && EdgeMidpointInside(a, b, countB)) ||
      (countB == 5 && EdgeMidpointInside(b, a, countA))) {
    *code = kOverlapBoth;
    return 1;
  }
  // No corner strictly inside and no crossing: collinear edges and corners on the other
  // outline decide nothing, so a point well inside each is tested against the other.
  const bool aInside = InteriorInside(a, countA, b, countB), bInside = InteriorInside(b, countB, a, countA);
  if (aInside || bInside) {
    *code = aInside && bInside ? kOverlapBoth : aInside ? kOverlapFirstInSecond : kOverlapSecondInFirst;
    return 1;
  }
  return 0;
}

namespace {

// A point of the segment relation tests against Q's ranges.
struct SegmentRange {
  float xMin, xMax, yMin, yMax;
  SegmentRange(const FPoint& q0, const FPoint& q1)
      : xMin(std::min(q0.x, q1.x)), xMax(std::max(q0.x, q1.x)),
        yMin(std::min(q0.y, q1.y)), yMax(std::max(q0.y, q1.y)) {}
  // Either axis suffices, so vertical and horizontal segments are handled alike.
  bool StrictlyInside(const FPoint& p) const {
    return (yMin < p.y && p.y < yMax) || (xMin < p.x && p.x < xMax);
  }
  bool StrictlyOutside(const FPoint& p) const {
    return p.y > yMax || p.y < yMin || p.x > xMax || p.x < xMin;
  }
};

// Coincidence in the collinear cases is strict.
bool Same(const FPoint& p, const FPoint& q) {
  return std::fabs(p.x - q.x) < kNear && std::fabs(p.y - q.y) < kNear;
}

float Snapped(float s) { return s >= -kNear && s < kNear ? 0.0f : s; }

int16_t Answer(int16_t code, const FPoint& point, FPoint* contact) {
  *contact = point;
  return code;
}

int16_t SameDirection(const FPoint& p0, const FPoint& p1, const FPoint& q0, const FPoint& q1,
                      FPoint* contact) {
  const SegmentRange q(q0, q1);
  const bool p1InY = p1.y >= q.yMin - kNear && p1.y <= q.yMax + kNear;
  const bool p1InX = p1.x >= q.xMin - kNear && p1.x <= q.xMax + kNear;
  const bool branchB = (p1InY && std::fabs(p0.y - p1.y) >= kNear) ||
                       (p1InX && std::fabs(p0.x - p1.x) >= kNear);
  if (!branchB) {
    if (Same(p0, q1)) return Answer(9, p0, contact);
    if (q.StrictlyInside(p0)) return Answer(10, p0, contact);
    if (Same(p0, q0)) return Answer(11, p0, contact);
    // As the relation was laid down: the y clause tests against yMin, the x clause
    // against xMax; outside the 0.001 band both read the same.
    if ((p0.y > q.yMax && p1.y < q.yMax) || (p0.y < q.yMin && p1.y > q.yMin) ||
        (p0.x > q.xMax && p1.x < q.xMax) || (p0.x < q.xMin && p1.x > q.xMax))
      return Answer(12, q0, contact);
    return -1;
  }
  if (Same(p1, q1)) {
    if (Same(p0, q0)) return Answer(14, p0, contact);
    if (q.StrictlyInside(p0)) return Answer(13, p0, contact);
    if (q.StrictlyOutside(p0)) return Answer(15, q0, contact);
  }
  if (q.StrictlyInside(p1)) {
    if (q.StrictlyInside(p0)) return Answer(16, p0, contact);
    if (Same(p0, q0)) return Answer(17, p0, contact);
    if (q.StrictlyOutside(p0)) return Answer(18, q0, contact);
  }
  if (Same(p1, q0)) return Answer(19, p1, contact);
  return -3;
}

int16_t OppositeDirection(const FPoint& p0, const FPoint& p1, const FPoint& q0, const FPoint& q1,
                          FPoint* contact) {
  const SegmentRange q(q0, q1);
  const bool branchC = p1.x > q.xMax + kNear || p1.x < q.xMin - kNear || p1.y > q.yMax + kNear ||
                       p1.y < q.yMin - kNear;
  if (branchC) {
    if (Same(p0, q0)) return Answer(20, p0, contact);
    if (q.StrictlyInside(p0)) return Answer(21, p0, contact);
    if (Same(p0, q1)) return Answer(22, p0, contact);
    if (q.StrictlyOutside(p0)) return Answer(23, q0, contact);
  }
  if (Same(p1, q0)) {
    if (Same(p0, q1)) return Answer(25, p0, contact);
    if (q.StrictlyOutside(p0)) return Answer(26, q0, contact);
    if (q.StrictlyInside(p0)) return Answer(24, p0, contact);
  }
  if (q.StrictlyInside(p1)) {
    if (q.StrictlyInside(p0)) return Answer(27, p0, contact);
    if (Same(p0, q1)) return Answer(28, p0, contact);
    if (q.StrictlyOutside(p0)) return Answer(29, q0, contact);
  }
  if (Same(p1, q1)) return Answer(30, q0, contact);
  return -3;
}

}  // namespace

int16_t ClassifySegmentPair(FPoint p0, FPoint p1, FPoint q0, FPoint q1, FPoint* contact) {
  LineEquation qLine, pLine;
  if (CalcLineEquation(q1, q0, &qLine) != 0 || CalcLineEquation(p1, p0, &pLine) != 0) return -3;
  float d0 = 0, d1 = 0, e0 = 0, e1 = 0;
  SignedDistanceToLine(p0, qLine, &d0);
  SignedDistanceToLine(p1, qLine, &d1);
  SignedDistanceToLine(q0, pLine, &e0);
  SignedDistanceToLine(q1, pLine, &e1);
  d0 = Snapped(d0);
  d1 = Snapped(d1);
  e0 = Snapped(e0);
  e1 = Snapped(e1);

  const bool pAcrossQ = std::fabs(d0 - d1) > kNear;
  if (RangesApart(p0, p1, q0, q1, 0.1f)) return pAcrossQ ? -2 : -1;

  if (pAcrossQ && std::fabs(e0 - e1) > kNear) {
    if (d0 * d1 > 0 || e0 * e1 > 0) return -2;
    if (Within(p0, q0, kNear)) return Answer(1, p0, contact);
    if (Within(p0, q1, kNear)) return Answer(3, p0, contact);
    if (Within(p1, q0, kNear)) return Answer(4, p1, contact);
    if (Within(p1, q1, kNear)) return Answer(6, p1, contact);
    if (std::fabs(d0) < kNear) return Answer(2, p0, contact);
    if (std::fabs(d1) < kNear) return Answer(5, p1, contact);
    if (std::fabs(e0) < kNear) return Answer(7, q0, contact);
    if (std::fabs(e1) < kNear) return Answer(8, q1, contact);
    FPoint x;
    switch (IntersectSegments(p0, p1, q0, q1, &x)) {
      case 0: return Answer(0, x, contact);
      case 1: return Answer(2, p0, contact);
      case 2: return Answer(5, p1, contact);
      case 3: return Answer(7, q0, contact);
      case 4: return Answer(8, q1, contact);
      default: return -3;
    }
  }

  const bool pOnQ = std::fabs(d0) <= kNear && std::fabs(d1) <= kNear;
  const bool qOnP = std::fabs(e0) <= kNear && std::fabs(e1) <= kNear;
  if (!pOnQ && !qOnP) return -1;
  const bool opposite = (p0.x - p1.x) * (q0.x - q1.x) < -kNear || (p0.y - p1.y) * (q0.y - q1.y) < -kNear;
  return opposite ? OppositeDirection(p0, p1, q0, q1, contact)
                  : SameDirection(p0, p1, q0, q1, contact);
}
