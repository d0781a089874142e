#include "polygon/SubtractOutline.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "base/PointInPolygon.h"
#include "polygon/ClipPlane.h"
#include "polygon/Overlap.h"

namespace {

using clip_plane::Distance;

// A line from p to q; a pair too close for a line gives the zero equation, from which
// every point lies at distance 0.
LineEquation LineOf(const FPoint& p, const FPoint& q) {
  LineEquation e;
  CalcLineEquation(p, q, &e);
  return e;
}

float Side(const FPoint& p, const LineEquation& e) { return clip_plane::SignedDistance(p, e); }

struct Spoke {
  float in = 0, out = 0;  // sides against A's incoming and outgoing edges
  int cls = -1;
};

int SpokeClass(const Spoke& s, float turn, const FPoint& end, const FPoint& aPrev, const FPoint& aNext,
               const FPoint& x) {
  if (std::fabs(turn) < 0.001f) {
    if (std::fabs(s.in) < 0.001f && std::fabs(s.out) < 0.001f) {
      // The spoke lies on A's straight line: towards A's next point or its previous.
      const float toPrev = Distance(end, aPrev), toNext = Distance(end, aNext);
      if (std::fabs(Distance(aPrev, aNext) - (toPrev + toNext)) <= 0.001f)
        return toPrev > Distance(x, aPrev) ? 3 : 2;
      return toPrev >= toNext ? 3 : 2;
    }
    return s.out >= 0.001f && s.in >= 0.001f ? 1 : -1;
  }
  if (turn >= 0.001f) {  // convex corner
    if (std::fabs(s.in) <= 0.001f && s.out >= 0) return 2;
    if (std::fabs(s.out) <= 0.001f && s.in >= 0) return 3;
    return s.out > 0.001f && s.in > 0.001f ? 1 : -1;
  }
  if (turn <= -0.001f) {  // reflex corner
    if (std::fabs(s.in) <= 0.0001f && s.out <= 0) return 2;
    if (std::fabs(s.out) <= 0.0001f && s.in <= 0) return 3;
    return s.out < -0.0001f && s.in < -0.0001f ? -1 : 1;
  }
  return 0;  // no turn can be told (points not finite)
}

}  // namespace

int16_t ClassifyCrossing(const FPoint& aNext, const FPoint& aPrev, const FPoint& bNext, const FPoint& bPrev,
                         const FPoint& x) {
  const LineEquation aIn = LineOf(aPrev, x), aOut = LineOf(x, aNext);
  const LineEquation bIn = LineOf(bPrev, x), bOut = LineOf(x, bNext);
  const float turn = Side(aNext, aIn), bturn = Side(bNext, bIn);
  const float aPrevLen = Distance(aPrev, x), aNextLen = Distance(aNext, x);
  const float bPrevLen = Distance(bPrev, x), bNextLen = Distance(bNext, x);

  // Each side value is measured on the shorter of the two spokes involved.
  Spoke prev, next;
  prev.in = aPrevLen <= bPrevLen ? -Side(aPrev, bIn) : Side(bPrev, aIn);
  prev.out = aNextLen <= bPrevLen ? Side(aNext, bIn) : Side(bPrev, aOut);
  next.in = aPrevLen <= bNextLen ? Side(aPrev, bOut) : Side(bNext, aIn);
  next.out = aNextLen <= bNextLen ? -Side(aNext, bOut) : Side(bNext, aOut);
  prev.cls = SpokeClass(prev, turn, bPrev, aPrev, aNext, x);
  next.cls = SpokeClass(next, turn, bNext, aPrev, aNext, x);
  if (prev.cls == 0 || next.cls == 0) return -1;

  const int product = prev.cls * next.cls;
  if (product == 4 || product == 9) return -1;  // both along one edge of A
  const auto column = [](int cls) { return cls == -1 ? 0 : cls; };
  static constexpr int16_t kTable[4][4] = {
      {0, 3, 4, 2},     // previous outside; 0 is decided below
      {6, 0, 10, 7},    // previous inside; 0 is 8 or 9 by B's turn
      {11, 13, -1, 12}, // previous along A's incoming edge
      {14, 16, 15, -1}, // previous along A's outgoing edge
  };
  const int row = column(prev.cls), col = column(next.cls);
  if (row == 1 && col == 1) return bturn > 0 ? 8 : 9;
  if (row != 0 || col != 0) return kTable[row][col];
  // Both spokes outside: B passes A's corner without entering (1) or around it (5).
  if (turn >= 0) return bturn < 0 ? 1 : 5;
  if (prev.in >= 0 && prev.out <= 0) return bturn <= 0 && next.out < 0 ? 1 : 5;
  if (prev.in <= 0 && prev.out >= 0) return bturn >= 0 && next.in <= 0 ? 5 : 1;
  return bturn > 0 ? 5 : 1;
}

namespace {

enum CrossingType { kEnters = 0, kLeaves = 1, kTouchesInside = 3 };

struct Crossing {
  FPoint at;
  int i = 0;       // A's edge
  float dA = 0;    // from A[i]
  int j = 0;       // B's edge
  float dB = 0;    // from B[j]
  int type = 0;
  int started = 0;  // 1 when a trace started here
  int trace = -1;   // the last trace that passed it
  bool through = false;  // a touch where A runs on inside B: walks on B pass it
};

int TypeOfClass(int cls) {
  switch (cls) {
    case 3: case 13: case 4: return kEnters;
    case 6: case 10: case 7: case 14: return kLeaves;
    case 8: return kTouchesInside;
    default: return -1;
  }
}

bool RangesApart(const FPoint& p0, const FPoint& p1, const FPoint& q0, const FPoint& q1) {
  const auto apart = [](float a0, float a1, float b0, float b1) {
    return std::min(a0, a1) - std::max(b0, b1) > 0.001f || std::min(b0, b1) - std::max(a0, a1) > 0.001f;
  };
  return apart(p0.x, p1.x, q0.x, q1.x) || apart(p0.y, p1.y, q0.y, q1.y);
}

bool CodeIn(int r, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), r) != codes.end(); }

std::vector<Crossing> FindCrossings(const FPoint* a, int nA, const FPoint* b, int nB) {
  std::vector<Crossing> found;
  const auto add = [&](int cls, const FPoint& x, int i, int j) {
    const int type = TypeOfClass(cls);
    if (type < 0) return;
    Crossing c;
    c.at = x;
    c.i = i;
    c.dA = Distance(a[i], x);
    c.j = j;
    c.dB = Distance(b[j], x);
    c.type = type;
    found.push_back(c);
  };
  for (int i = 0; i + 1 < nA; ++i) {
    const FPoint& aPrev = a[i == 0 ? nA - 2 : i - 1];
    for (int j = 0; j + 1 < nB; ++j) {
      if (RangesApart(a[i], a[i + 1], b[j], b[j + 1])) continue;
      const FPoint& bPrev = b[j == 0 ? nB - 2 : j - 1];
      FPoint x;
      const int r = ClassifySegmentPair(a[i], a[i + 1], b[j], b[j + 1], &x);
      if (r == 0) {
        add(ClassifyCrossing(a[i + 1], a[i], b[j + 1], b[j], x), x, i, j);
      } else if (CodeIn(r, {2, 10, 13, 16, 21, 24, 27})) {
        add(ClassifyCrossing(a[i + 1], aPrev, b[j + 1], b[j], a[i]), a[i], i, j);
        if (r == 21) add(ClassifyCrossing(a[i + 1], a[i], b[j + 1], bPrev, b[j]), b[j], i, j);
      } else if (CodeIn(r, {1, 11, 14, 17, 20})) {
        add(ClassifyCrossing(a[i + 1], aPrev, b[j + 1], bPrev, b[j]), b[j], i, j);
      } else if (CodeIn(r, {7, 12, 15, 18, 22, 23})) {
        add(ClassifyCrossing(a[i + 1], a[i], b[j + 1], bPrev, b[j]), b[j], i, j);
      }
    }
  }
  return found;
}

// Whether p lies within `tolerance` of the line through p0 and p1 (never when they
// are too close for a line).
bool OnLine(const FPoint& p, const FPoint& p0, const FPoint& p1, float tolerance) {
  LineEquation e;
  if (CalcLineEquation(p0, p1, &e) != 0) return false;
  return std::fabs(Side(p, e)) <= tolerance;
}

bool Coincide(const FPoint& p, const FPoint& q) { return PointsCoincide(p.x, p.y, q.x, q.y, 0.001f); }

// Walks a forward from c to the next crossing where b leaves a or touches it, adding
// c's point and a's points up to there. -1 when there is none.
int WalkA(const std::vector<Crossing>& cs, int c, const FPoint* a, int nA, std::vector<FPoint>* out) {
  const Crossing& from = cs[c];
  int next = -1;
  float best = 9e8f;
  for (size_t k = 0; k < cs.size(); ++k) {
    const Crossing& n = cs[k];
    if (int(k) == c || (n.type != kLeaves && n.type != kTouchesInside)) continue;
    float key;
    if (n.i == from.i)
      key = n.dA > from.dA ? n.dA - from.dA : float(nA - 1) * 10000 + n.dA - from.dA;
    else if (n.i < from.i)
      key = float(nA + n.i - from.i - 1) * 10000 + n.dA;
    else
      key = float(n.i - from.i) * 10000 + n.dA;
    if (key < best) {
      best = key;
      next = int(k);
    }
  }
  if (next < 0) return -1;
  const Crossing& to = cs[next];
  out->push_back(from.at);
  if (out->size() > 2 && OnLine(a[from.i + 1], (*out)[out->size() - 2], from.at, 0.0001f)) out->pop_back();
  if (to.i > from.i) {
    for (int k = from.i + 1; k <= to.i; ++k) out->push_back(a[k]);
  } else if (to.i < from.i || to.dA < from.dA) {
    for (int k = from.i + 1; k <= nA - 1; ++k) out->push_back(a[k]);
    for (int k = 1; k <= to.i; ++k) out->push_back(a[k]);
  }
  return next;
}

// Walks b backwards from c to the next crossing where b enters a or touches it,
// adding c's point and b's points down to there. -1 when there is none.
int WalkB(const std::vector<Crossing>& cs, int c, const FPoint* b, int nB, std::vector<FPoint>* out) {
  const Crossing& from = cs[c];
  int next = -1;
  float best = 9e8f;
  for (size_t k = 0; k < cs.size(); ++k) {
    const Crossing& n = cs[k];
    if (int(k) == c || (n.type != kEnters && n.type != kTouchesInside)) continue;
    float key;
    if (n.j == from.j)
      key = n.dB < from.dB ? from.dB - n.dB : float(nB - 1) * 10000 + n.dB - from.dB;
    else if (n.j < from.j)
      key = float(from.j - n.j + 1) * 10000 - n.dB;
    else
      key = float(nB + from.j - n.j) * 10000 - n.dB;
    if (key < best) {
      best = key;
      next = int(k);
    }
  }
  if (next < 0) return -1;
  const Crossing& to = cs[next];
  if (out->empty() || !Coincide(from.at, out->back())) {
    if (out->size() > 2 && OnLine(out->back(), (*out)[out->size() - 2], from.at, 0.0001f)) out->pop_back();
    out->push_back(from.at);
  }
  if (!out->empty() && Coincide(b[from.j], out->back())) out->pop_back();
  const size_t before = out->size();
  if (to.j < from.j) {
    for (int k = from.j; k >= to.j + 1; --k) out->push_back(b[k]);
  } else if (to.j > from.j || to.dB > from.dB) {
    for (int k = from.j; k >= 1; --k) out->push_back(b[k]);
    for (int k = nB - 1; k >= to.j + 1; --k) out->push_back(b[k]);
  }
  if (out->size() - before > 1 && before > 0 &&
      OnLine((*out)[before], (*out)[before - 1], (*out)[before + 1], 0.0001f))
    out->erase(out->begin() + long(before));
  return next;
}

// Drops a first point on the line of its neighbours, repeated points and points on the
// line through their neighbours; whether what is left is a closed outline of at least
// four points.
bool CleanTrace(std::vector<FPoint>* p) {
  if (p->size() >= 3 && OnLine(p->front(), (*p)[1], (*p)[p->size() - 2], 0.001f)) {
    p->erase(p->begin());
    p->back() = p->front();
  }
  std::vector<FPoint> distinct;
  for (const FPoint& q : *p)
    if (distinct.empty() || !(std::fabs(q.x - distinct.back().x) < 0.001f && std::fabs(q.y - distinct.back().y) < 0.001f))
      distinct.push_back(q);
  if (distinct.size() >= 3) {
    std::vector<FPoint> kept = {distinct.front()};
    for (size_t k = 1; k + 1 < distinct.size(); ++k)
      if (!OnLine(distinct[k], kept.back(), distinct[k + 1], 0.001f)) kept.push_back(distinct[k]);
    kept.push_back(distinct.back());
    distinct = std::move(kept);
  }
  *p = std::move(distinct);
  return p->size() >= 4 && p->front().x == p->back().x && p->front().y == p->back().y;
}

// The direction from x to the first point of the closed outline p (n points) after
// edge k's start that x does not coincide with, forwards (step 1) or backwards (-1).
double SpokeAngle(const FPoint* p, int n, int k, int step, const FPoint& x) {
  const int corners = n - 1;
  int at = step > 0 ? k + 1 : k;
  for (int tries = 0; tries < corners; ++tries, at += step) {
    const FPoint& q = p[((at % corners) + corners) % corners];
    if (!Coincide(q, x)) return std::atan2(double(q.y) - x.y, double(q.x) - x.x);
  }
  return 0;
}

// Whether a touch of b at a corner of a's lies where a's outline runs on inside b: a's
// outgoing spoke strictly within b's corner (from b's outgoing spoke round to its
// incoming one, counter-clockwise).
bool RunsOnInsideB(const Crossing& c, const FPoint* a, int nA, const FPoint* b, int nB) {
  constexpr double kTurn = 6.283185307179586;
  const auto ccw = [&](double from, double to) {
    const double d = std::fmod(to - from + 2 * kTurn, kTurn);
    return d;
  };
  const double aOut = SpokeAngle(a, nA, c.i, 1, c.at);
  const double bOut = SpokeAngle(b, nB, c.j, 1, c.at), bIn = SpokeAngle(b, nB, c.j, -1, c.at);
  const double wedge = ccw(bOut, bIn), at = ccw(bOut, aOut);
  return at > 1e-6 && at < wedge - 1e-6;
}

void WriteUnchanged(const FPoint* a, int nA, SubtractResult* out) {
  out->points.assign(a, a + nA);
  out->counts.assign(1, static_cast<int16_t>(nA));
}

// Whether a point well inside the outline lies strictly inside b: the outline is part
// of b's area, not of what is left outside it.
bool InsideOf(const FPoint* o, int n, const FPoint* b, int nB) {
  FPoint inner;
  return InteriorPoint(o, n, &inner) && PointInOutline(inner, b, nB) == kPolygonInside;
}

// Whether b covers a: a's inside in b, no corner of a outside b and no corner of b
// strictly inside a.
bool Covers(const FPoint* b, int nB, const FPoint* a, int nA) {
  if (!InsideOf(a, nA, b, nB)) return false;
  for (int i = 0; i + 1 < nA; ++i)
    if (PointInOutline(a[i], b, nB) == kPolygonOutside) return false;
  for (int j = 0; j + 1 < nB; ++j)
    if (PointInOutline(b[j], a, nA) == kPolygonInside) return false;
  return true;
}

// Whether a corner of b lies on a corner of a.
bool SharesCorner(const FPoint* a, int nA, const FPoint* b, int nB) {
  for (int i = 0; i + 1 < nA; ++i)
    for (int j = 0; j + 1 < nB; ++j)
      if (Coincide(a[i], b[j])) return true;
  return false;
}

double Area(const FPoint* p, int n) {
  double twice = 0;
  for (int i = 0; i + 1 < n; ++i) twice += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
  return twice / 2;
}

int16_t SubtractOnce(const FPoint* a, int na, const FPoint* b, int nb, SubtractResult* out);

}  // namespace

int16_t SubtractOutline(const FPoint* a, int16_t nA, const FPoint* b, int16_t nB, SubtractResult* out) {
  const int na = std::max<int>(nA, 0), nb = std::max<int>(nB, 0);
  const int16_t code = SubtractOnce(a, na, b, nb, out);
  if (code != kSubtractDone || out->counts.empty() || !SharesCorner(a, na, b, nb)) return code;
  // Where b meets a corner to corner, the overlap may come in parts that touch there,
  // and one walk subtracts only the first: what is left is cut again until b takes
  // nothing more from it.
  for (int round = 0; round < 4; ++round) {
    SubtractResult next;
    bool changed = false;
    size_t at = 0;
    for (int16_t n : out->counts) {
      const FPoint* part = out->points.data() + at;
      at += size_t(n);
      SubtractResult cut;
      if (SharesCorner(part, n, b, nb) && SubtractOnce(part, n, b, nb, &cut) == kSubtractDone) {
        double before = Area(part, n), after = 0;
        size_t k = 0;
        for (int16_t m : cut.counts) after += Area(cut.points.data() + k, m), k += size_t(m);
        if (after < before - 1e-6 * std::max(1.0, std::fabs(before))) {
          next.points.insert(next.points.end(), cut.points.begin(), cut.points.end());
          next.counts.insert(next.counts.end(), cut.counts.begin(), cut.counts.end());
          changed = true;
          continue;
        }
      }
      next.points.insert(next.points.end(), part, part + n);
      next.counts.push_back(n);
    }
    *out = std::move(next);
    if (!changed) break;
  }
  return kSubtractDone;
}

namespace {

// b lying within a and touching its outline at one corner only: a's outline with b's
// run backwards from that corner, pinched there. False when b is not so.
bool PinchIn(const FPoint* a, int na, const FPoint* b, int nb, SubtractResult* out) {
  if (na < 4 || nb < 4 || !Covers(a, na, b, nb)) return false;
  int touch = -1;
  for (int j = 0; j + 1 < nb; ++j) {
    const int16_t where = PointInOutline(b[j], a, na);
    if (where == kPolygonOutside) return false;
    if (where == kPolygonOnOutline) {
      if (touch >= 0) return false;
      touch = j;
    }
  }
  if (touch < 0) return false;
  const FPoint& v = b[touch];
  int edge = 0;
  float nearest = INFINITY;
  for (int i = 0; i + 1 < na; ++i) {
    FPoint foot;
    float d = Distance(v, a[i]);
    if (FindNearestOnPolyline(v.x, v.y, a + i, 2, &foot) != 0) d = std::min(d, Distance(v, foot));
    if (d < nearest) nearest = d, edge = i;
  }
  std::vector<FPoint> p(a, a + edge + 1);
  if (!Coincide(p.back(), v)) p.push_back(v);
  const FPoint pinch = p.back();
  const int corners = nb - 1;
  for (int k = 1; k < corners; ++k) p.push_back(b[(touch - k + corners) % corners]);
  p.push_back(pinch);
  for (int i = edge + 1; i < na; ++i)
    if (!Coincide(a[i], p.back())) p.push_back(a[i]);
  if (!Coincide(p.back(), p.front())) p.push_back(p.front());
  p.back() = p.front();
  if (p.size() > size_t(INT16_MAX)) return false;
  out->points = std::move(p);
  out->counts.assign(1, static_cast<int16_t>(out->points.size()));
  return true;
}

int16_t SubtractOnce(const FPoint* a, int na, const FPoint* b, int nb, SubtractResult* out) {
  std::vector<Crossing> cs = FindCrossings(a, na, b, nb);
  if (cs.size() < 2) {
    if (Covers(b, nb, a, na)) {
      *out = SubtractResult{};
      return kSubtractDone;
    }
    if (PinchIn(a, na, b, nb, out)) return kSubtractDone;
    WriteUnchanged(a, na, out);
    return kSubtractUntouched;
  }
  const auto any = [&](auto pred) { return std::any_of(cs.begin(), cs.end(), pred); };
  if (!any([](const Crossing& c) { return c.type != kEnters; })) return kSubtractNothing;
  if (!any([](const Crossing& c) { return c.type == kEnters || c.type == kTouchesInside; })) return kSubtractFailed;

  for (Crossing& c : cs)
    if (c.type == kTouchesInside) c.through = RunsOnInsideB(c, a, na, b, nb);
  SubtractResult kept;
  std::vector<int> reached(cs.size(), 0);
  for (int trace = 0;; ++trace) {
    int start = -1;
    for (size_t k = 0; k < cs.size() && start < 0; ++k) {
      const Crossing& c = cs[k];
      if ((c.type == kEnters && !c.started && !reached[k]) || (c.type == kTouchesInside && !c.started && !c.through))
        start = int(k);
    }
    if (start < 0) break;
    cs[start].started = 1;
    cs[start].trace = trace;
    std::vector<FPoint> outline;
    bool onA = true, looping = false;
    for (int c = start;;) {
      const int next = onA ? WalkA(cs, c, a, na, &outline) : WalkB(cs, c, b, nb, &outline);
      if (next < 0) {
        if (cs[start].type == kTouchesInside) {
          WriteUnchanged(a, na, out);
          return kSubtractDone;
        }
        return kSubtractFailed;
      }
      if (cs[next].type == kEnters) reached[next] = 1;
      if (next == start) break;
      // A crossing passed before, in this trace or (not being a touch) in an earlier
      // one: the walk would go round for ever.
      if (cs[next].trace == trace || (cs[next].trace >= 0 && cs[next].type != kTouchesInside)) {
        looping = true;
        break;
      }
      cs[next].trace = trace;
      c = next;
      if (onA || !cs[next].through) onA = !onA;
    }
    if (looping) break;  // the partial outline is dropped; what was kept stays
    if (outline.empty() || !Coincide(outline.back(), cs[start].at)) outline.push_back(cs[start].at);
    // A trace that runs round a part of b's own area (b laid on a, edges collinear) is
    // not left over.
    if (CleanTrace(&outline) && outline.size() <= size_t(INT16_MAX) &&
        !InsideOf(outline.data(), int(outline.size()), b, nb)) {
      kept.points.insert(kept.points.end(), outline.begin(), outline.end());
      kept.counts.push_back(static_cast<int16_t>(outline.size()));
    }
  }
  if (!kept.counts.empty())
    *out = std::move(kept);
  else if (Covers(b, nb, a, na))
    *out = SubtractResult{};
  else
    WriteUnchanged(a, na, out);
  return kSubtractDone;
}

}  // namespace
