#include "polygon/OverlapMeasures.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "base/PointInPolygon.h"
#include "geometry/PlaneTests.h"
#include "polygon/Overlap.h"

namespace {

constexpr float kFarAway = 99999.9f;

float Distance(const FPoint& p, const FPoint& q) {
  float d = 0;
  CalcDistance(p, q, &d);
  return d;
}

// A four-cornered outline whose second edge is axis-parallel, with a point strictly
// inside it lying inside or on the other outline, overlaps without further tests.
bool RectangleInside(const FPoint* a, int countA, const FPoint* b, int countB) {
  if (countA < 3) return false;
  const bool axisParallel =
      std::fabs(a[1].x - a[2].x) < 0.001f || std::fabs(a[1].y - a[2].y) < 0.001f;
  FPoint inner;
  return axisParallel && InteriorPoint(a, countA, &inner) && PointInOutline(inner, b, countB) > kPolygonOutside;
}

// The smallest distance from p to the corners and edges of the outline.
float DepthInside(const FPoint& p, const FPoint* outline, int count) {
  float depth = kFarAway;
  for (int j = 0; j + 1 < count; ++j) {
    depth = std::min(depth, Distance(p, outline[j]));
    FPoint nearest;
    if (FindNearestOnPolyline(p.x, p.y, outline + j, 2, &nearest) != 0)
      depth = std::min(depth, Distance(p, nearest));
  }
  return depth;
}

// Whether a vertex of A reaches into B: deeper than the tolerance, or sitting on B's
// outline with its edge's midpoint inside.
bool VertexReachesIn(const FPoint* a, int countA, const FPoint* b, int countB, float tolerance) {
  for (int i = 0; i + 1 < countA; ++i) {
    const int16_t where = PointInOutline(a[i], b, countB);
    if (where == kPolygonOutside) continue;
    if (where == kPolygonOnOutline) {
      const FPoint mid{(a[i].x + a[i + 1].x) * 0.5f, (a[i].y + a[i + 1].y) * 0.5f};
      if (PointInOutline(mid, b, countB) == kPolygonInside) return true;
      continue;
    }
    if (DepthInside(a[i], b, countB) > tolerance) return true;
  }
  return false;
}

bool EdgesCrossBeyond(const FPoint* a, int countA, const FPoint* b, int countB, float tolerance) {
  for (int i = 0; i + 1 < countA; ++i) {
    for (int j = 0; j + 1 < countB; ++j) {
      FPoint x;
      if (IntersectSegments(a[i], a[i + 1], b[j], b[j + 1], &x) != 0) continue;
      if (Distance(x, a[i]) >= tolerance && Distance(x, a[i + 1]) >= tolerance &&
          Distance(x, b[j]) >= tolerance && Distance(x, b[j + 1]) >= tolerance)
        return true;
    }
  }
  return false;
}

// Whether a stretch of an edge of A between two meetings with B's outline runs deeper
// than the tolerance inside B. This finds an overlap whose corners all lie near the
// other outline's edges (a shallow corner either side of a deep crossing), which the
// corner and crossing tests miss. The slack keeps a cut of exactly the tolerance free.
bool EdgeStretchReachesIn(const FPoint* a, int countA, const FPoint* b, int countB, const float boxB[4],
                          float tolerance) {
  constexpr float kSlack = 0.001f;
  float cuts[64];
  for (int i = 0; i + 1 < countA; ++i) {
    const FPoint& p = a[i];
    const FPoint& q = a[i + 1];
    const float dx = q.x - p.x, dy = q.y - p.y, length2 = dx * dx + dy * dy;
    if (!(length2 > 1e-8f)) continue;
    if (std::max(p.x, q.x) < boxB[0] || std::min(p.x, q.x) > boxB[2] || std::max(p.y, q.y) < boxB[1] ||
        std::min(p.y, q.y) > boxB[3])
      continue;
    int n = 0;
    cuts[n++] = 0;
    for (int j = 0; j + 1 < countB && n + 2 < 64; ++j) {
      FPoint x;
      if (IntersectSegments(p, q, b[j], b[j + 1], &x) < 0) continue;
      cuts[n++] = ((x.x - p.x) * dx + (x.y - p.y) * dy) / length2;
    }
    cuts[n++] = 1;
    std::sort(cuts, cuts + n);
    for (int k = 0; k + 1 < n; ++k) {
      const float t = (cuts[k] + cuts[k + 1]) * 0.5f;
      const FPoint mid{p.x + dx * t, p.y + dy * t};
      if (PointInOutline(mid, b, countB) != kPolygonInside) continue;
      if (DepthInside(mid, b, countB) > tolerance + kSlack) return true;
    }
  }
  return false;
}

// Whether a point well inside A lies inside B deeper than the tolerance: A wholly inside
// B without a corner deep in it (thinner than the tolerance), or a copy laid on a copy,
// whose edges are collinear and whose corners all lie on the other outline.
bool InteriorReachesIn(const FPoint* a, int countA, const FPoint* b, int countB, float tolerance) {
  FPoint inner;
  return InteriorPoint(a, countA, &inner) && PointInOutline(inner, b, countB) == kPolygonInside &&
         DepthInside(inner, b, countB) > tolerance;
}

}  // namespace

int16_t TestOverlapBeyondTolerance(const FPoint* a, int countA, const float boxA[4], const FPoint* b,
                                   int countB, const float boxB[4], float tolerance) {
  if (a == nullptr || b == nullptr || boxA == nullptr || boxB == nullptr || countA < 1 || countB < 1)
    return 0;
  const float t = tolerance;
  if (!(boxA[0] + t < boxB[2] && boxA[2] - t > boxB[0] && boxA[1] + t < boxB[3] &&
        boxA[3] - t > boxB[1]))
    return 0;
  if (countA == 5 || countB == 5) {
    if (RectangleInside(a, countA, b, countB)) return 1;
    if (RectangleInside(b, countB, a, countA)) return 1;
  }
  if (VertexReachesIn(a, countA, b, countB, t)) return 1;
  if (VertexReachesIn(b, countB, a, countA, t)) return 1;
  if (EdgesCrossBeyond(a, countA, b, countB, t)) return 1;
  if (EdgeStretchReachesIn(a, countA, b, countB, boxB, t)) return 1;
  if (EdgeStretchReachesIn(b, countB, a, countA, boxA, t)) return 1;
  if (InteriorReachesIn(b, countB, a, countA, t)) return 1;
  if (InteriorReachesIn(a, countA, b, countB, t)) return 1;
  return 0;
}

namespace {

enum class FootPlace { kInside, kBeforeStart, kBeyondEnd, kUndecided };

FootPlace PlaceFoot(const FPoint& foot, const FPoint& start, const FPoint& end, float length) {
  const float toStart = Distance(foot, start), toEnd = Distance(foot, end);
  if (toStart + toEnd <= length + 0.001f) return FootPlace::kInside;
  if (toStart < toEnd) return FootPlace::kBeforeStart;
  if (toEnd < toStart) return FootPlace::kBeyondEnd;
  return FootPlace::kUndecided;
}

// Replaces p by the crossing of `line` with the line through p and q; false when
// that line cannot be made or runs parallel.
bool CutAt(const LineEquation& line, FPoint* p, const FPoint& q) {
  LineEquation pq;
  if (CalcLineEquation(*p, q, &pq) != 0) return false;
  FPoint x;
  if (IntersectLineEquations(line, pq, &x) != 1) return false;
  *p = x;
  return true;
}

// The contact of piece edge start-end with the free outline within the band on its
// right; -1 for an undecided foot.
int EdgeContact(const FPoint& start, const FPoint& end, float length, const FPoint* freeOutline,
                int freeCount, float band, float* contact) {
  *contact = 0;
  LineEquation edge;
  SegmentRecord normal;
  FPoint turned, offsetPoint, along;
  if (CalcLineEquation(start, end, &edge) != 0) return 0;
  RotatePoint(start, -90.0f, end, &turned);
  if (MakeSegment(start, turned, &normal) != 0) return 0;
  PointAtDistanceFromNearerEnd(normal, start, band, &offsetPoint);
  RotatePoint(offsetPoint, -90.0f, start, &along);
  LineEquation offset;
  if (CalcLineEquation(offsetPoint, along, &offset) != 0) return 0;

  float c = 0;
  for (int j = 0; j + 1 < freeCount; ++j) {
    FPoint p = freeOutline[j], q = freeOutline[j + 1];
    float s1 = 0, s2 = 0;
    SignedDistanceToLine(p, edge, &s1);
    SignedDistanceToLine(q, edge, &s2);
    if ((s1 > 0 && s2 > 0) || (s1 < -band && s2 < -band)) continue;
    if (s1 > 0) {
      if (!CutAt(edge, &p, q)) continue;
    } else if (s2 > 0) {
      if (!CutAt(edge, &q, p)) continue;
    }
    SignedDistanceToLine(p, offset, &s1);
    SignedDistanceToLine(q, offset, &s2);
    if (s1 <= 0 && s2 <= 0) continue;
    if (s1 < 0) {
      if (!CutAt(offset, &p, q)) continue;
    } else if (s2 < 0) {
      if (!CutAt(offset, &q, p)) continue;
    }
    FPoint f1, f2;
    ProjectPointOnLine(p, edge, &f1);
    ProjectPointOnLine(q, edge, &f2);
    const FootPlace w1 = PlaceFoot(f1, start, end, length);
    const FootPlace w2 = PlaceFoot(f2, start, end, length);
    if (w1 == FootPlace::kUndecided || w2 == FootPlace::kUndecided) return -1;
    // The free outline runs against the edge's direction, or beside neither end.
    if ((w1 == FootPlace::kBeforeStart && w2 == FootPlace::kBeforeStart) ||
        (w1 == FootPlace::kBeyondEnd && w2 == FootPlace::kBeyondEnd) ||
        w1 == FootPlace::kBeyondEnd || w2 == FootPlace::kBeforeStart)
      continue;
    if (w1 == FootPlace::kBeforeStart)
      c += Distance(start, f2);
    else if (w2 == FootPlace::kBeyondEnd)
      c += Distance(f1, end);
    else
      c += Distance(f1, f2);
    if (c > length - 0.0001f) {
      c = length;
      break;
    }
  }
  *contact = c;
  return 0;
}

}  // namespace

int16_t MeasureContactLength(const FPoint* freeOutline, int freeCount, const FPoint* piece,
                             int pieceCount, float band, float* contact, float* ratio) {
  float total = 0, perimeter = 0;
  if (freeOutline == nullptr || freeCount < 0) freeCount = 0;
  if (piece == nullptr) pieceCount = 0;
  for (int i = 0; i + 1 < pieceCount; ++i) {
    const float length = Distance(piece[i], piece[i + 1]);
    perimeter += length;
    if (!(length >= 0.00001f)) continue;
    float c = 0;
    if (EdgeContact(piece[i], piece[i + 1], length, freeOutline, freeCount, band, &c) != 0)
      return -1;
    total += c;
  }
  *contact = total;
  *ratio = perimeter > 0 ? total / perimeter : 0.0f;
  return 0;
}
