#include "markerfiles/OutlineOffset.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace markerfiles {
namespace {

struct P {
  double x = 0, y = 0;
};
using Pts = std::vector<P>;

P Sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }
double LineDistance(P p, P a, P b) { return std::fabs(Cross(Sub(b, a), Sub(p, a))) / Dist(a, b); }

Pts Load(const CPointArray& a) {
  Pts out(size_t(a.GetSize()));
  for (int i = 0; i < a.GetSize(); ++i) out[size_t(i)] = {a[i].x, a[i].y};
  return out;
}

bool Store(const Pts& pts, CPointArray& a) {
  std::vector<FPoint> f(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    f[i] = {float(pts[i].x), float(pts[i].y)};
    if (!std::isfinite(f[i].x) || !std::isfinite(f[i].y)) return false;
  }
  CPointArray out;
  if (!f.empty() && out.SetData(int(f.size()), f.data()) != int(f.size())) return false;
  a = out;
  return true;
}

bool InCyclicRange(int k, int a, int b) {
  if (a == b) return false;
  return a < b ? (k >= a && k < b) : (k >= a || k < b);
}

// Keeps point 0 and each point more than 0.01 (in x or y) from the last one kept,
// drops a last point back on point 0 and closes the outline again.
void DropRepeated(Pts& pts) {
  if (pts.empty()) return;
  auto apart = [](P a, P b) { return std::fabs(a.x - b.x) > 0.01 || std::fabs(a.y - b.y) > 0.01; };
  Pts kept{pts[0]};
  for (size_t k = 1; k < pts.size(); ++k)
    if (apart(pts[k], kept.back())) kept.push_back(pts[k]);
  if (kept.size() > 1 && !apart(kept.back(), kept[0])) kept.pop_back();
  kept.push_back(kept[0]);
  pts.swap(kept);
}

// Drops points within 0.03 of the line through their kept neighbours; false when
// fewer than three corners remain or the closing line cannot be formed.
bool DropCollinear(Pts& pts) {
  const int c = int(pts.size());
  std::vector<int> kept{0};
  int k = 0, m = 2;
  while (k < c - 2 && m < c) {
    if (Dist(pts[size_t(k)], pts[size_t(m)]) < 0.001) {
      ++m;
      continue;
    }
    bool off = false;
    for (int t = k + 1; t < m && !off; ++t)
      off = LineDistance(pts[size_t(t)], pts[size_t(k)], pts[size_t(m)]) > 0.03;
    if (off) {
      kept.push_back(m - 1);
      k = m - 1;
    }
    ++m;
  }
  if (kept.size() < 3) return false;
  const P last = pts[size_t(kept.back())], first = pts[size_t(kept[1])];
  if (Dist(last, first) < 0.001) return false;
  Pts out;
  for (int i : kept) out.push_back(pts[size_t(i)]);
  if (LineDistance(pts[0], last, first) <= 0.03)
    out[0] = last;
  else
    out.push_back(pts[0]);
  pts.swap(out);
  return true;
}

double SignedArea(const Pts& pts) {
  double a = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) a += Cross(pts[i], pts[i + 1]);
  if (!pts.empty()) a += Cross(pts.back(), pts[0]);
  return a / 2;
}

struct Moved {
  P a, b;
  double length = 0;
};

// Edge k moved to its right-hand side by `gap`.
Moved MoveEdge(const Pts& pts, int k, double gap) {
  const P a = pts[size_t(k)], b = pts[size_t(k) + 1];
  const double len = Dist(a, b);
  const P n{(b.y - a.y) / len * gap, -(b.x - a.x) / len * gap};
  return {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, len};
}

// The crossing of the lines through two moved edges; false when they are parallel.
bool LineCrossing(const Moved& e1, const Moved& e2, P* x) {
  const P d1 = Sub(e1.b, e1.a), d2 = Sub(e2.b, e2.a);
  const double den = Cross(d1, d2);
  if (std::fabs(den) <= 1e-12 * e1.length * e2.length) return false;
  const double t = Cross(Sub(e2.a, e1.a), d2) / den;
  *x = {e1.a.x + d1.x * t, e1.a.y + d1.y * t};
  return true;
}

int OffsetSides(Pts& pts, const float arcGaps[4], const int corners[4]) {
  const int n = int(pts.size()), m = n - 1;
  if (m < 3) return 1;
  for (int k = 0; k < m; ++k)
    if (Dist(pts[size_t(k)], pts[size_t(k) + 1]) <= 0) return 1;
  auto gapOf = [&](int k) -> double {
    if (InCyclicRange(k, corners[0], corners[1])) return arcGaps[0];
    if (InCyclicRange(k, corners[1], corners[2])) return arcGaps[1];
    if (InCyclicRange(k, corners[2], corners[3])) return arcGaps[2];
    return arcGaps[3];
  };
  auto prev = [m](int k) { return k == 0 ? m - 1 : k - 1; };
  auto next = [m](int k) { return k == m - 1 ? 0 : k + 1; };
  Pts out;
  int e1 = m - 1, e2 = 0, walked = 0, retries = 0;
  // A damaged outline could collapse edge after edge without end: at most one retry
  // per point.
  while (walked < m) {
    const Moved a = MoveEdge(pts, e1, gapOf(e1)), b = MoveEdge(pts, e2, gapOf(e2));
    P x;
    if (!LineCrossing(a, b, &x)) {
      out.push_back(a.b);
      out.push_back(b.a);
    } else {
      // An edge collapses when the crossing lies past its moved end (behind the start of
      // the incoming one, beyond the end of the outgoing one). A crossing at that end
      // itself is no collapse: it is the corner of an outward tooth as high as the gap.
      const bool behind = Dist(a.a, x) > 0.01 && std::fabs(Dist(a.b, x) - Dist(a.a, x) - a.length) <= 0.01;
      const bool beyond = Dist(b.b, x) > 0.01 && std::fabs(Dist(b.a, x) - Dist(b.b, x) - b.length) <= 0.01;
      if (behind || beyond) {
        if (++retries > n) return 1;
        if (behind) {
          if (!out.empty()) out.pop_back();
          e1 = prev(e1);
        }
        if (beyond) {
          e2 = next(e2);
          ++walked;
        }
        if (e1 == e2) return 1;
        continue;
      }
      out.push_back(x);
    }
    if (int(out.size()) + 1 > kMaxOutlinePoints) return 1;
    e1 = e2;
    e2 = next(e2);
    ++walked;
  }
  if (out.size() < 3) return 1;
  pts.swap(out);
  return 0;
}

struct Crossing {
  bool found = false;
  double distance = 0, turn = 0;
  int edge = 0, dir = 1;
  P at;
};

int RemoveLoops(Pts& pts) {
  const int n = int(pts.size()), m = n - 1;
  if (m < 3 || Dist(pts[0], pts[size_t(m)]) > 0.01) return 1;
  int s = 0;
  for (int i = 1; i < m; ++i)
    if (pts[size_t(i)].x < pts[size_t(s)].x) s = i;
  Pts q(static_cast<size_t>(n));
  for (int t = 0; t < m; ++t) q[size_t(t)] = pts[size_t((s + t) % m)];
  q[size_t(m)] = q[0];
  std::vector<char> used(size_t(m), 0);
  Pts out{q[0]};
  P cur = q[0];
  int e = 0, dir = 1;
  used[0] = 1;
  for (int steps = 0;; ++steps) {
    // Each edge may be walked and crossed a few times at most: a trace that keeps
    // going is one that will not come back to its start.
    if (steps > 4 * m || int(out.size()) + 1 > kMaxOutlinePoints) return 1;
    const P end = dir > 0 ? q[size_t(e) + 1] : q[size_t(e)];
    const double len = Dist(cur, end);
    Crossing best;
    if (len > 0) {
      const P d = Sub(end, cur);
      for (int f = 0; f < m; ++f) {
        if (f == e || used[size_t(f)] || f == (e + 1) % m || e == (f + 1) % m) continue;
        const P f0 = q[size_t(f)], f1 = q[size_t(f) + 1];
        const double flen = Dist(f0, f1);
        if (flen <= 0) continue;
        const P fd = Sub(f1, f0);
        Crossing c;
        if (LineDistance(f0, cur, end) <= 0.01 && LineDistance(f1, cur, end) <= 0.01) {
          // An edge on the current line: the trace goes on along it from the end it
          // enters by, without turning.
          c.dir = Dot(d, fd) > 0 ? 1 : -1;
          c.at = c.dir > 0 ? f0 : f1;
          if (Dot(Sub(c.at, cur), d) < 0 || Dist(cur, c.at) > len + 0.001) continue;
        } else {
          const double den = Cross(d, fd);
          if (den == 0) continue;
          const double t = Cross(Sub(f0, cur), fd) / den;
          c.at = {cur.x + d.x * t, cur.y + d.y * t};
          if (Dist(cur, c.at) + Dist(c.at, end) - len > 0.001 || Dist(f0, c.at) + Dist(c.at, f1) - flen > 0.001)
            continue;
          c.dir = den < 0 ? 1 : -1;  // the outside lies to the right of the trace
          const P go = c.dir > 0 ? fd : P{-fd.x, -fd.y};
          c.turn = std::fabs(std::atan2(Cross(d, go), Dot(d, go)));
        }
        c.distance = Dist(cur, c.at);
        // Touching an edge at the end it would leave by is no way on.
        if (c.distance < 0.01 || Dist(c.at, c.dir > 0 ? f1 : f0) < 0.01) continue;
        c.found = true;
        c.edge = f;
        if (!best.found || c.distance < best.distance - 1e-9 ||
            (std::fabs(c.distance - best.distance) <= 1e-9 && c.turn < best.turn))
          best = c;
      }
    }
    if (best.found) {
      cur = best.at;
      e = best.edge;
      dir = best.dir;
      used[size_t(e)] = 1;
      if (Dist(cur, q[0]) <= 0.01) break;
      out.push_back(cur);
      continue;
    }
    if ((dir > 0 && e == m - 1) || (dir < 0 && e == 0)) break;  // back at the start
    cur = end;
    out.push_back(cur);
    e = dir > 0 ? e + 1 : e - 1;
    used[size_t(e)] = 1;
  }
  out.push_back(q[0]);
  pts.swap(out);
  return 0;
}

bool AllFinite(const Pts& pts) {
  for (const P& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

}  // namespace

int OffsetOutlineSides(CPointArray& points, const float arcGaps[4], const int corners[4]) {
  Pts pts = Load(points);
  if (OffsetSides(pts, arcGaps, corners) != 0) return 1;
  return Store(pts, points) ? 0 : 1;
}

int RemoveOutlineLoops(CPointArray& points) {
  Pts pts = Load(points);
  if (RemoveLoops(pts) != 0) return 1;
  return Store(pts, points) ? 0 : 1;
}

int ShrinkOutline(CPointArray& outline, const float gaps[4]) {
  if (outline.GetSize() <= 3) return 0;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(gaps[i])) return 1;
    any = any || std::fabs(gaps[i]) > 0.01;
  }
  if (!any) return 0;
  Pts pts = Load(outline);
  if (!AllFinite(pts)) return 1;
  // Exactly repeated points have no direction to move along: they go first.
  Pts distinct{pts[0]};
  for (size_t i = 1; i < pts.size(); ++i)
    if (Dist(pts[i], distinct.back()) > 0) distinct.push_back(pts[i]);
  pts.swap(distinct);
  if (pts.size() < 4) return 1;
  // Gaps push to the right of every edge, outward only on a counter-clockwise outline.
  // An outline without area has no outside to push to.
  const double area = SignedArea(pts);
  if (!(std::fabs(area) > 1e-9)) return 1;
  const bool clockwise = area < 0;
  if (clockwise) std::reverse(pts.begin(), pts.end());

  const int n = int(pts.size());
  double xmin = pts[0].x, xmax = xmin, ymin = pts[0].y, ymax = ymin;
  for (const P& p : pts) {
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  const P corner[4] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
  int idx[4];
  for (int c = 0; c < 4; ++c) {
    idx[c] = 0;
    for (int i = 1; i < n - 1; ++i)
      if (Dist(pts[size_t(i)], corner[c]) < Dist(pts[size_t(idx[c])], corner[c])) idx[c] = i;
  }
  const float arcGaps[4] = {gaps[kGapBottom], gaps[kGapRight], gaps[kGapTop], gaps[kGapLeft]};
  if (OffsetSides(pts, arcGaps, idx) != 0) return 1;
  DropRepeated(pts);
  if (RemoveLoops(pts) != 0) return 1;
  DropRepeated(pts);
  if (!DropCollinear(pts) || int(pts.size()) > kMaxOutlinePoints) return 1;
  // Moved inward past itself the outline turns inside out: nothing of it is left.
  if (!(SignedArea(pts) > 0)) return 1;
  if (clockwise) std::reverse(pts.begin(), pts.end());
  return Store(pts, outline) ? 0 : 1;
}

}  // namespace markerfiles
