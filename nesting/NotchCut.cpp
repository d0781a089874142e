// Finding notch vertices, the straight cuts across their mouths and cutting them off.
#include "nesting/NotchCut.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "nesting/FreeOutline.h"
#include "nesting/NestProfile.h"
#include "nesting/OutlinePool.h"

namespace nesting {
namespace {

// Works through an outline's left turns and closes the first one whose mouth is too narrow for the
// remaining pieces. CutOneNotch ranks the turns, collects roughly axis-parallel cut candidates
// from each, keeps the shortest valid one and hands it to SplitFreeOutline together with the free
// outline and the pool. CutNotches repeats this, first on a long free outline and then on the
// pool's holes, with one notch list as scratch space. Vertex numbers are 1-based and outlines
// closed, so size() - 1 is the number of distinct vertices.
constexpr float kNotchRatio = 0.578f;  // about tan 30 degrees
constexpr float kCutTolerance = 1.2f;
constexpr int kLongFreeOutline = 150;
constexpr int kMaxFreeCuts = 200;

// Perpendicular distance of p from the line through a and b, positive to the left of a to b. For a
// (0,0), b (10,0) and p (4,3) it is 30 / 10 = 3. Coinciding a and b give 0, which the callers take
// as neither left nor right.
float SignedFrom(const FPoint& p, const FPoint& a, const FPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0) return 0;
  return static_cast<float>((dx * (p.y - a.y) - dy * (p.x - a.x)) / len);
}

// Candidates for a cut from q along one axis (0 vertical, 1 horizontal): the two lists
// on either side of q.
void CutCandidates(const std::vector<FPoint>& o, int qv, int axis, std::vector<FPoint>& high,
                   std::vector<FPoint>& low) {
  const int ring = static_cast<int>(o.size()) - 1;
  const FPoint q = o[static_cast<size_t>(qv) - 1];
  const auto along = [axis](const FPoint& p) { return axis == 0 ? p.x : p.y; };
  const auto across = [axis](const FPoint& p) { return axis == 0 ? p.y : p.x; };
  for (int v = 1; v <= ring; ++v) {
    if (v == qv) continue;
    const FPoint& pv = o[static_cast<size_t>(v) - 1];
    const float da = along(pv) - along(q), dc = across(pv) - across(q);
    // A vertex within the tolerance of q's line serves as the cut's end itself, so such a cut may
    // lean slightly off the axis.
    if (std::fabs(da) <= kCutTolerance) {
      if (IsChainOnInnerSide(1, o, pv, qv, v) == 0) (dc > 0 ? high : low).push_back(pv);
      continue;
    }
    if (std::fabs(dc) <= kCutTolerance || da * dc >= 0) continue;
    const FPoint& next = o[static_cast<size_t>(v % ring)];
    const float n0 = along(pv) - along(q), n1 = along(next) - along(q);
    if (n0 * n1 > 0 || n0 == n1) continue;  // the edge does not reach q's line
    // The share of the edge at which it reaches q's line: with n0 = -2 and n1 = 3, t = -2 / -5 =
    // 0.4.
    const float t = n0 / (n0 - n1);
    const float c = across(pv) + t * (across(next) - across(pv));
    const FPoint x = axis == 0 ? FPoint{q.x, c} : FPoint{c, q.y};
    if (IsChainOnInnerSide(2, o, x, v, qv) == 0) (across(x) > across(q) ? high : low).push_back(x);
  }
}

}  // namespace

void FindNotchVertices(const std::vector<FPoint>& o, NotchList& notches) {
  notches.clear();
  const size_t n = o.size();
  if (n < 4) return;
  for (size_t qi = 1; qi < n; ++qi) {
    const FPoint& p = o[qi - 1];
    const FPoint& q = o[qi];
    // The closing point repeats o[0], so its successor is o[1]; this lets the last step judge
    // vertex 1.
    const FPoint& r = qi == n - 1 ? o[1] : o[qi + 1];
    if (SignedFrom(r, p, q) <= 0.0001f) continue;
    const double ux = q.x - p.x, uy = q.y - p.y, len = std::hypot(ux, uy);
    if (len <= 0) continue;
    const float e = static_cast<float>(-((r.x - q.x) * ux + (r.y - q.y) * uy) / len);  // > 0 behind q
    const double t = ((r.x - p.x) * ux + (r.y - p.y) * uy) / (len * len);
    const FPoint f{static_cast<float>(p.x + t * ux), static_cast<float>(p.y + t * uy)};
    const float qf = std::hypot(q.x - f.x, q.y - f.y);
    // The ratio is the tangent of the angle between the incoming line and the edge q to r. With p
    // (0,0) and q (10,0), r (6,2) gives e = 4, ratio 0.5 and kind 1; r (13,3) gives e = -3, ratio
    // 1 and kind 3; r (15,2) gives 0.4, too gentle a turn, and is dropped.
    const float ratio = qf > 0 ? std::hypot(r.x - f.x, r.y - f.y) / qf : 99999.9f;
    NotchVertex nv;
    nv.vertex = static_cast<int16_t>(qi == n - 1 ? 1 : qi + 1);
    nv.ratio = ratio;
    if (e >= 0.01f) nv.kind = 1;
    else if (std::fabs(e) < 0.01f) nv.kind = 2;
    else if (ratio > kNotchRatio) nv.kind = 3;
    else continue;
    notches.push_back(nv);
  }
  std::stable_sort(notches.begin(), notches.end(), [](const NotchVertex& a, const NotchVertex& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    // For a turn back a small ratio means a narrow spike, for a turn ahead a large one means a
    // sharp bend, hence the opposite orders.
    if (a.kind == 1) return a.ratio < b.ratio;
    if (a.kind == 3) return a.ratio > b.ratio;
    return false;
  });
}

int16_t IsValidNotchCut(const FPoint& p, const std::vector<FPoint>& o, int vertex) {
  const int ring = static_cast<int>(o.size()) - 1;
  if (ring < 3 || vertex < 1 || vertex > ring) return 0;
  const FPoint& q = o[static_cast<size_t>(vertex) - 1];
  const FPoint& next = o[static_cast<size_t>(vertex % ring)];
  const FPoint& prev = o[static_cast<size_t>(vertex == 1 ? ring - 1 : vertex - 2)];
  for (const FPoint* v : {&q, &next, &prev})
    if (std::fabs(p.x - v->x) < 0.05f && std::fabs(p.y - v->y) < 0.05f) return 0;
  const FPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
  return PointInOutline(mid, o.data(), static_cast<int>(o.size())) == kPolygonInside ? 1 : 0;
}

void SortCutCandidates(int direction, std::vector<FPoint>& points) {
  std::stable_sort(points.begin(), points.end(), [direction](const FPoint& a, const FPoint& b) {
    switch (direction) {
      case 1: return a.y < b.y;
      case 2: return a.y > b.y;
      case 3: return a.x < b.x;
      default: return a.x > b.x;
    }
  });
}

int16_t IsChainOnInnerSide(int mode, const std::vector<FPoint>& o, const FPoint& point, int a, int b) {
  // Adjacent numbers have no vertex between them, so nothing can stand in the way.
  if (std::abs(a - b) < 2) return 0;
  const FPoint pa = mode == 2 ? point : o[static_cast<size_t>(a) - 1];
  const FPoint pb = o[static_cast<size_t>(b) - 1];
  const int lo = std::min(a, b), hi = std::max(a, b);
  const FPoint from = lo == a ? pa : pb, to = lo == a ? pb : pa;
  // The walk follows rising numbers from the lower end to the higher one and does not pass through
  // the closing point.
  for (int v = lo + 1; v < hi; ++v)
    if (SignedFrom(o[static_cast<size_t>(v) - 1], from, to) < 0) return 1;
  return 0;
}

int16_t CutOneNotch(float farEnd, NestOutlinePool& pool, const CPlacedPieceList& remaining,
                    const std::vector<FPoint>& outline, int hole, NotchList& notches, std::vector<FPoint>& free,
                    const NestFrame& frame) {
  FindNotchVertices(outline, notches);
  float lowest = 0, narrowest = 0;
  // A list that yields no smallest height or width rules out the cuts measured against it further
  // down.
  const bool anyHeight = GetListExtreme(remaining, kSmallestHeight, &lowest) == 0;
  const bool anyWidth = GetListExtreme(remaining, kSmallestWidth, &narrowest) == 0;
  for (const NotchVertex& nv : notches) {
    const FPoint q = outline[static_cast<size_t>(nv.vertex) - 1];
    std::vector<FPoint> lists[4];  // above, below, right, left
    CutCandidates(outline, nv.vertex, 0, lists[0], lists[1]);
    CutCandidates(outline, nv.vertex, 1, lists[2], lists[3]);
    float best = 9999.9f;
    int bestList = -1;
    FPoint cut{};
    for (int k = 0; k < 4; ++k) {
      if (lists[k].empty()) continue;
      SortCutCandidates(k + 1, lists[k]);
      const FPoint p = lists[k].front();
      // Only the nearest candidate of a direction is tested; when it fails, the direction is
      // dropped and the next nearest is not tried.
      if (!IsValidNotchCut(p, outline, nv.vertex)) continue;
      const float d = k < 2 ? std::fabs(p.y - q.y) : std::fabs(p.x - q.x);
      if (d < best) best = d, bestList = k, cut = p;
    }
    if (bestList < 0) continue;
    const bool vertical = bestList < 2;
    // A vertical cut of 4 is made when the lowest remaining piece is 5 high, but not when it is 4
    // or less, since that piece might still pass.
    if (vertical ? !(anyHeight && best < lowest) : !(anyWidth && best < narrowest)) continue;
    // The cut is passed as a closed outline of no area, from q across the mouth and back.
    SplitFreeOutline(farEnd, pool, remaining, outline, hole, {q, cut, q}, free, frame);
    return 1;
  }
  return 0;
}

void CutNotches(NestOutlinePool& pool, const CPlacedPieceList& remaining, NotchList& notches,
                std::vector<FPoint>& free, const NestFrame& frame) {
  if (static_cast<int>(free.size()) > kLongFreeOutline) {
    for (int k = 0; k < kMaxFreeCuts; ++k) {
      // CutOneNotch reads the outline while handing `free` on to be changed, so the two must not
      // be the same vector.
      const std::vector<FPoint> copy = free;
      if (!CutOneNotch(frame.farEnd, pool, remaining, copy, -1, notches, free, frame)) break;
    }
  }
  int active = 0;
  int16_t index = 0;
  OutlinePoolOp(0, pool, kPoolCountActive, &index, nullptr, &active);
  // Marked holes count as active here, so this returns early only when no enabled hole exists.
  if (active == 0) return;
  // Each scan visits at most two holes; a hole cut is replaced by its parts, a hole
  // left uncut is marked, so the scans run out. The bound guards against outlines that
  // keep yielding cuts.
  for (int scan = 0; scan < 4 * kMaxFreeCuts; ++scan) {
    index = 0;
    int visited = 0;
    float extent[3];
    while (OutlinePoolOp(0, pool, kPoolNext, &index, nullptr, nullptr, extent) == 0) {
      if (++visited == 3) return;
      std::vector<FPoint> points;
      int count = 0;
      OutlinePoolOp(0, pool, kPoolGetPoints, &index, &points, &count);
      if (!CutOneNotch(frame.farEnd, pool, remaining, points, index, notches, free, frame)) {
        OutlinePoolOp(0, pool, kPoolMark, &index, nullptr, nullptr);
      }
    }
    if (visited == 0) return;
  }
}

}  // namespace nesting
