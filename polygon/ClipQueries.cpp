#include "polygon/ClipQueries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/BoundBox.h"
#include "base/PointInPolygon.h"
#include "geometry/PlaneTests.h"
#include "polygon/ClipPlane.h"

namespace {

constexpr float kNear = 0.001f;

using clip_plane::Distance;
using clip_plane::SignedDistance;

// The collected lists may outgrow a 16-bit count, so they are scanned here directly.
bool Near(const FPoint& p, const std::vector<FPoint>& list) {
  for (const FPoint& e : list)
    if (Distance(p, e) < kNear) return true;
  return false;
}

void AddUnlessNear(const FPoint& p, std::vector<FPoint>* list) {
  if (!Near(p, *list)) list->push_back(p);
}

// Whether p lies on the segment a-b: its distances to the ends add up to the length
// within 0.001.
bool OnSegmentBySum(const FPoint& p, const FPoint& a, const FPoint& b) {
  return Distance(p, a) + Distance(p, b) - Distance(a, b) < kNear;
}

// Distance from p to the nearest edge of the outline (to its points when no edge can
// be made).
float DistanceToOutline(const FPoint& p, int16_t n, const FPoint* outline) {
  float best = INFINITY;
  for (int i = 0; i < n; ++i) {
    const FPoint& a = outline[i];
    const FPoint& b = outline[(i + 1) % n];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double fx = a.x + t * dx - p.x, fy = a.y + t * dy - p.y;
    best = std::min(best, static_cast<float>(std::sqrt(fx * fx + fy * fy)));
  }
  return best;
}

// For every edge of the outline that can be made (i to i + 1, wrapping): parallel(e0, e1)
// when it runs parallel to seg, else crossing(x) when the lines' crossing lies on both.
template <class Parallel, class Crossing>
void MeetEdges(const SegmentRecord& seg, const FPoint* outline, int n, Parallel parallel, Crossing crossing) {
  for (int i = 0; i < n; ++i) {
    const FPoint& e0 = outline[i];
    const FPoint& e1 = outline[(i + 1) % n];
    SegmentRecord edge;
    if (MakeSegment(e0, e1, &edge) != 0) continue;
    FPoint x;
    if (IntersectSegmentLines(edge, seg, &x) != 0)
      parallel(e0, e1);
    else if (TestPointOnSegmentRecord(edge, x, 0.01f) == 0 && TestPointOnSegmentRecord(seg, x, 0.01f) == 0)
      crossing(x);
  }
}

}  // namespace

uint8_t IsNearAnyPoint(const FPoint& p, int16_t n, const FPoint* points) {
  for (int i = 0; i < n; ++i)
    if (Distance(p, points[i]) < kNear) return 1;
  return 0;
}

int16_t FindNearestPoint(const FPoint& p, const FPoint* points, int16_t n, FPoint* out) {
  float best = 99999.9f;
  for (int i = 0; i < n; ++i) {
    const float d = Distance(p, points[i]);
    if (d < best) {
      best = d;
      *out = points[i];
    }
  }
  return 0;
}

int16_t ClassifySideOfLine(const FPoint* points, int16_t n, const LineEquation& line) {
  float reference = 0;
  for (int i = 0; i < n; ++i) {
    const float d = SignedDistance(points[i], line);
    if (!(std::fabs(d) > kNear)) continue;  // NaN counts as on the line
    if (reference == 0)
      reference = d;
    else if ((reference > 0) != (d > 0))
      return 1;
  }
  if (reference == 0) return -1;
  return reference > 0 ? 0 : 2;
}

int16_t TestBoxInBand(const float box[4], const FPoint& p, const LineEquation& l1, const LineEquation& l2,
                      float* distance) {
  const FPoint corners[4] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
  *distance = 100000.0f;
  bool beyond1 = false, beyond2 = false, inBand = false;
  for (const FPoint& c : corners) {
    if (SignedDistance(c, l1) < 0)
      beyond1 = true;
    else if (SignedDistance(c, l2) > 0)
      beyond2 = true;
    else {
      inBand = true;
      break;
    }
  }
  if (!inBand && !(beyond1 && beyond2)) return 1;
  for (const FPoint& c : corners) *distance = std::min(*distance, Distance(p, c));
  return 0;
}

int16_t ClipSegmentToOutline(int16_t n, const FPoint* outline, FPoint segment[2]) {
  FPoint& p0 = segment[0];
  FPoint& p1 = segment[1];
  const int16_t c0 = n > 0 ? PointInOutline(p0, outline, n) : kPolygonOutside;
  const int16_t c1 = n > 0 ? PointInOutline(p1, outline, n) : kPolygonOutside;
  SegmentRecord seg;
  if (MakeSegment(p0, p1, &seg) != 0) return kClipWithin;
  const float length = Distance(p0, p1);

  // Every crossing is kept, however many: an outline that cuts the segment often is
  // answered as cutting it into several pieces.
  std::vector<FPoint> cuts;
  MeetEdges(
      seg, outline, n,
      [&](const FPoint& e0, const FPoint& e1) {
        for (const FPoint& e : {e0, e1})
          if (Distance(e, p0) + Distance(e, p1) - length < kNear) AddUnlessNear(e, &cuts);
      },
      [&](const FPoint& x) { AddUnlessNear(x, &cuts); });
  const size_t k = cuts.size();
  const auto farthestFrom = [&](const FPoint& from) {
    FPoint best = cuts[0];
    float bestDistance = Distance(from, best);
    for (size_t m = 1; m < k; ++m) {
      const float d = Distance(from, cuts[m]);
      if (d > bestDistance) {
        bestDistance = d;
        best = cuts[m];
      }
    }
    return best;
  };
  const auto otherThan = [&](const FPoint& end) { return Distance(cuts[0], end) < kNear ? cuts[1] : cuts[0]; };

  const bool out0 = c0 == kPolygonOutside, out1 = c1 == kPolygonOutside;
  const bool in0 = c0 == kPolygonInside, in1 = c1 == kPolygonInside;
  if ((out0 && out1) || (out0 && !in1) || (!in0 && out1)) {
    // outside and outside, on and outside, or outside and on
    if (k > 2) return kClipSeveral;
    if (out0 && out1) {
      if (k == 0) {
        const FPoint nearer =
            DistanceToOutline(p1, n, outline) < DistanceToOutline(p0, n, outline) ? p1 : p0;
        p0 = p1 = nearer;
      } else if (k == 1) {
        p0 = p1 = cuts[0];
      } else {
        p0 = cuts[0];
        p1 = cuts[1];
      }
      return kClipBoth;
    }
    if (out1) {  // the start lies on the outline
      p1 = k == 0 ? p0 : k == 1 ? cuts[0] : otherThan(p0);
      return kClipEnd;
    }
    p0 = k == 0 ? p1 : k == 1 ? cuts[0] : otherThan(p1);
    return kClipStart;
  }
  if (in0 && out1) {
    if (k == 0) return kClipWithin;
    p1 = farthestFrom(p0);
    return k <= 2 ? kClipEnd : kClipSeveral;
  }
  if (out0 && in1) {
    if (k == 0) return kClipWithin;
    p0 = farthestFrom(p1);
    return k <= 2 ? kClipStart : kClipSeveral;
  }
  if (in0 && in1) return k == 0 ? kClipWithin : kClipSeveral;
  // on and inside, inside and on, on and on
  return k <= 1 ? kClipWithin : kClipSeveral;
}

namespace {

// The edge of a from a[i] to a[other] against every edge of b: the crossings on both,
// or for parallel edges a[other] then a[i] when they lie on b's edge. False when the
// edge of a cannot be made.
bool CollectEdge(const FPoint* a, int i, int other, int16_t nB, const FPoint* b, std::vector<FPoint>* out) {
  SegmentRecord edgeA;
  if (MakeSegment(a[i], a[other], &edgeA) != 0) return false;
  MeetEdges(
      edgeA, b, nB,
      [&](const FPoint& b0, const FPoint& b1) {
        if (OnSegmentBySum(a[other], b0, b1)) AddUnlessNear(a[other], out);
        if (OnSegmentBySum(a[i], b0, b1)) AddUnlessNear(a[i], out);
      },
      [&](const FPoint& x) { AddUnlessNear(x, out); });
  return true;
}

}  // namespace

void CollectOverlapPoints(int16_t nA, const FPoint* a, int16_t nB, const FPoint* b, std::vector<FPoint>* out) {
  out->clear();
  if (nB < 0) nB = 0;
  for (int i = 0; i < nA; ++i) {
    if (nB > 0 && PointInOutline(a[i], b, nB) == kPolygonInside) AddUnlessNear(a[i], out);
    if (!CollectEdge(a, i, (i + 1) % nA, nB, b, out)) continue;
    CollectEdge(a, i, (i + nA - 1) % nA, nB, b, out);
  }
}

namespace {

// The largest length of the probes from the points q, each `shift` long, clipped to a
// and then to b.
void ProbeDepth(const std::vector<FPoint>& from, FPoint shift, int16_t nA, const FPoint* a, int16_t nB,
                const FPoint* b, float* depth) {
  for (const FPoint& q : from) {
    FPoint probe[2] = {q, {q.x + shift.x, q.y + shift.y}};
    ClipSegmentToOutline(nA, a, probe);
    ClipSegmentToOutline(nB, b, probe);
    const float length = Distance(probe[0], probe[1]);
    if (length > *depth) *depth = length;
  }
}

CBoundBox BoxOf(const FPoint* points, int count) {
  CBoundBox box;
  UpdatePointBounds(0, points, 0, &box);
  UpdatePointBounds(1, points, count, &box);
  return box;
}

}  // namespace

int16_t MeasureOverlapDepth(int16_t direction, int16_t nA, const FPoint* a, int16_t nB, const FPoint* b,
                            float* depth) {
  *depth = 0;
  if (nA < 0) nA = 0;
  if (nB < 0) nB = 0;
  std::vector<FPoint> inA, inB;
  CollectOverlapPoints(nA, a, nB, b, &inA);
  CollectOverlapPoints(nB, b, nA, a, &inB);
  const CBoundBox boxA = BoxOf(a, nA), boxB = BoxOf(b, nB);
  const CBoundBox common = BoxOf(inA.data(), static_cast<int>(inA.size()));
  const float cxA = (boxA.xmin + boxA.xmax) / 2, cyA = (boxA.ymin + boxA.ymax) / 2;
  const float cxB = (boxB.xmin + boxB.xmax) / 2, cyB = (boxB.ymin + boxB.ymax) / 2;

  // The moves of a that the centres allow: a's own centre beyond the common points'
  // box, and b's centre beyond it on the other side. A centre beyond both sides of the
  // (empty) box allows nothing.
  int ya = (cyA > common.ymax ? 1 : 0) + (cyA < common.ymin ? 2 : 0);
  int xa = (cxA > common.xmax ? 3 : 0) + (cxA < common.xmin ? 4 : 0);
  int yb = (cyB < common.ymin ? 1 : 0) + (cyB > common.ymax ? 2 : 0);
  int xb = (cxB < common.xmin ? 3 : 0) + (cxB > common.xmax ? 4 : 0);
  if (ya > 2) ya = 0;
  if (yb > 2) yb = 0;
  if (xa > 4) xa = 0;
  if (xb > 4) xb = 0;
  // A's centre can sit on the common box's edge (a piece laid across a neighbour's
  // corner); b's centre then tells the way out.
  if (xa == 0 && ya == 0) {
    xa = xb;
    ya = yb;
  }
  if (xa != 0 && ya != 0) {
    if (xb == xa) ya = 0;
    if (yb == ya) xa = 0;
  }
  const bool allowed = ((direction == kMoveUp || direction == kMoveDown) && direction == ya) ||
                       ((direction == kMoveRight || direction == kMoveLeft) && direction == xa);
  if (!allowed) return 0;
  static constexpr FPoint kShifts[4] = {{0, 1000}, {0, -1000}, {1000, 0}, {-1000, 0}};
  const FPoint shift = kShifts[direction - 1];
  // Each probe measures the chord of the overlap through its point; a chord can start
  // at a corner of either outline at either end, so both ways are probed.
  const FPoint back{-shift.x, -shift.y};
  for (const std::vector<FPoint>* from : {&inA, &inB}) {
    ProbeDepth(*from, shift, nA, a, nB, b, depth);
    ProbeDepth(*from, back, nA, a, nB, b, depth);
  }
  return 0;
}

namespace {

// Where a point lies against the band, from exact distances: 2 beyond u, -2 beyond v,
// 1 on u, -1 on v, 0 strictly between.
int BandState(const FPoint& p, const LineEquation& u, const LineEquation& v) {
  const float du = SignedDistance(p, u), dv = SignedDistance(p, v);
  if (du > 0) return 2;
  if (dv < 0) return -2;
  if (du == 0) return 1;
  if (dv == 0) return -1;
  return 0;
}

int16_t HandOut(const std::vector<FPoint>& points, const std::vector<int16_t>& counts, FPoint** runPoints,
                int16_t** runCounts) {
  HeapBlock<FPoint> p(static_cast<FPoint*>(AllocMem(points.size() * sizeof(FPoint))));
  HeapBlock<int16_t> c(static_cast<int16_t*>(AllocMem(counts.size() * sizeof(int16_t))));
  if (!p || !c) return 0;
  std::memcpy(p.get(), points.data(), points.size() * sizeof(FPoint));
  std::memcpy(c.get(), counts.data(), counts.size() * sizeof(int16_t));
  *runPoints = p.release();
  *runCounts = c.release();
  return static_cast<int16_t>(counts.size());
}

}  // namespace

int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], BandRunBuffer* out) {
  std::vector<FPoint>& gathered = out->points;
  std::vector<int16_t>& counts = out->counts;
  gathered.clear();
  counts.clear();
  out->runs = 0;
  if (n < 1) return 0;
  LineEquation u, v;
  if (CalcLineEquation(q[2], q[3], &u) != 0 || CalcLineEquation(q[0], q[1], &v) != 0) return 0;
  if (SignedDistance(q[0], u) > 0) std::swap(u, v);

  const int16_t s1 = ClassifySideOfLine(points, n, u);
  const int16_t s2 = ClassifySideOfLine(points, n, v);
  if (s1 == 0 || s2 == 2) return 0;
  if (s1 == 2 && s2 == 0) {
    gathered.assign(points, points + n);
    counts.push_back(n);
    return out->runs = 1;
  }

  // Kept between calls: a drag event slides against many obstacles and allocates once.
  thread_local std::vector<std::pair<int, int>> runs;
  runs.clear();
  int open = -1;
  int r = BandState(points[0], u, v);
  if (r == 0) open = 0;
  const auto close = [&](int end) {
    if (open >= 0) runs.emplace_back(open, end);
    open = -1;
  };
  for (int i = 1; i < n; ++i) {
    const int s = BandState(points[i], u, v);
    if (s == 2 || s == -2) {
      if (r == -s || 2 * r == -s) {
        runs.emplace_back(i - 1, i);
        r = s;
      } else if (r == 0) {
        close(i);
        r = s;
      }
    } else if (s == 1 || s == -1) {
      if (r == 0) {
        close(i);
        r = s;
      } else if (r == -2 * s || r == -s) {
        runs.emplace_back(i - 1, i);
        r = s;
      }
    } else {
      if (r != 0) {
        open = i - 1;
        r = 0;
      }
      if (i == n - 1) close(i);
    }
  }
  if (runs.empty()) return 0;

  for (const auto& [start, end] : runs) {
    gathered.insert(gathered.end(), points + start, points + end + 1);
    counts.push_back(static_cast<int16_t>(end - start + 1));
  }
  const FPoint first = gathered.front();
  const FPoint last = gathered.back();
  if (counts.size() >= 2 && PointsCoincide(first.x, first.y, last.x, last.y, kNear)) {
    // One run across the closing point: the last run, then the first without its start.
    const size_t lastCount = static_cast<size_t>(counts.back());
    const size_t firstCount = static_cast<size_t>(counts.front());
    thread_local std::vector<FPoint> joined;
    joined.assign(gathered.end() - static_cast<std::ptrdiff_t>(lastCount), gathered.end());
    joined.insert(joined.end(), gathered.begin() + 1, gathered.begin() + static_cast<std::ptrdiff_t>(firstCount));
    joined.insert(joined.end(), gathered.begin() + static_cast<std::ptrdiff_t>(firstCount),
                  gathered.end() - static_cast<std::ptrdiff_t>(lastCount));
    gathered.swap(joined);
    counts.front() = static_cast<int16_t>(lastCount + firstCount - 1);
    counts.pop_back();
  }
  return out->runs = static_cast<int16_t>(counts.size());
}

int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], FPoint** runPoints,
                           int16_t** runCounts) {
  *runPoints = nullptr;
  *runCounts = nullptr;
  thread_local BandRunBuffer buffer;
  if (SplitOutlineByBand(points, n, q, &buffer) == 0) return 0;
  return HandOut(buffer.points, buffer.counts, runPoints, runCounts);
}

int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], BandRuns* out) {
  out->runs = SplitOutlineByBand(points, n, q, out->points.out(), out->counts.out());
  return out->runs;
}
