// Points placed on or beside elements: a chain divided into equal steps along its
// length, a chain's components turned to run one after the other, a point at a
// distance and angle from a point on an element, and a point with a moved copy.
#include <cmath>
#include <vector>

#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"

namespace {

// Places points by walking along elements or by turning and shifting from a known point.
// DivideIntoPoints finds the free end of a chain, has OrientChain turn copies of the components so
// that they run on from there, then steps along them, carrying the unfinished part of a step
// across each joint. The other two functions work on a single point: one takes a direction from an
// element and the side from a second point, the other shifts a copy along an axis. Bad arguments
// give an empty reference.
constexpr double kAtEnd = 0.01;          // a division point this near a component's end goes there
constexpr double kTouching = 0.001;
// Caps the smallest end distance in DivideIntoPoints; if the ends lie farther apart than this, no
// pair matches and the start stays as it was.
constexpr double kFarAway = 9999;
constexpr double kSameControlPoint = 0.001;
constexpr double kUntrimmed = 0.001;
constexpr float kRunOn = 300;            // a curve's course runs on this far beyond both ends
constexpr double kOnSpan = 0.1;
constexpr double kApart = 0.001;

}  // namespace

// Walks the components in order with a current point, turning those whose end lies nearer to it
// than their start; a tie keeps the direction. The order of the components is not changed, so they
// must already be listed as they join.
CGeoRef CGeometryEngine::OrientChain(CGeoRef e, CGeoRef p) {
  FPoint current = PointOf(GetComponents(p, 1, 1));
  {
    ExpandedElement px(*this, p);
    if (px.kind == kGeomPoint && px.Has()) current = px.First();
  }
  std::vector<CGeoRef> parts;
  const int n = GetComponentCount(e);
  for (int i = 1; i <= n; ++i) {
    // SetComponent below writes straight into the pool, so the swap has to happen on a copy or the
    // source element would turn too.
    CGeoRef copy = CloneElement(GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
    CGeoRef refs[2];
    FPoint s{}, t{};
    GetEndPoints(copy, &refs[0], &refs[1], &s, &t);
    // With the current point at (0, 0), a line from (10, 0) to (0, 0) is reversed, and the walk
    // goes on from (10, 0).
    const bool reverse = geom::Dist(current, t) < geom::Dist(current, s);
    if (copy.kind == kGeomLine || copy.kind == kGeomArc) {
      if (reverse) {
        // An arc keeps its third point: the same arc run the other way.
        CGeoRef cells[2];
        // Both references are read before either is written, since the first write destroys the
        // old start.
        ReadElementCells(copy, 1, cells, 2);
        SetComponent(copy, 1, cells[1]);
        SetComponent(copy, 2, cells[0]);
      }
    } else if (copy.kind == kGeomSmoothCurve) {
      if (reverse) {
        ExpandedElement x(*this, copy);
        const int k = x.Count();
        if (!x.Has() || k < 1) continue;
        const FPoint* q = x.Points();
        std::vector<FPoint> kept(q, q + k);
        // An inner control point that coincides with the one before it takes the value of the one
        // after. The first and last stay, and so does the count k.
        for (int j = 1; j + 1 < k; ++j)
          if (geom::Dist(q[j], q[j - 1]) < kSameControlPoint) kept[static_cast<size_t>(j)] = q[j + 1];
        std::vector<FPoint> points(kept.rbegin(), kept.rend());
        const FPoint trims = q[k];
        // The trims pair must exist before the curve is built, and it is zero so that the length
        // below is that of the untrimmed curve.
        points.push_back(FPoint{});
        const int16_t count = static_cast<int16_t>(k);
        if (std::fabs(trims.x) >= kUntrimmed || std::fabs(trims.y) >= kUntrimmed) {
          const float whole = GetLength(MakeElement(kGeomSmoothCurve, &count, &points[0].x));
          // Trims are distances from the start, so reversing swaps them and measures from the
          // other end: trims 10 and 70 on a length of 100 become 30 and 90.
          points.back() = {whole - trims.y, whole - trims.x};
        }
        copy = MakeElement(kGeomSmoothCurve, &count, &points[0].x);
      }
    } else {
      continue;  // only lines, arcs and curves run along a chain
    }
    current = reverse ? s : t;
    parts.push_back(copy);
  }
  if (parts.empty()) return {};
  return MakeComposite(CGeoRef{}, parts.data(), static_cast<int16_t>(parts.size()));
}

int16_t CGeometryEngine::DivideIntoPoints(CGeoRef e, int16_t n, CGeoRef* out) {
  *out = CGeoRef{};
  const int k = GetComponentCount(e);
  // Fewer than two points would make the step below divide by zero or less; the output stays empty
  // although 0 is returned.
  if (k == 0 || n < 2) return 0;
  float total = 0;
  for (int i = 1; i <= k; ++i) total += GetLength(GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
  // The n points include both ends: a length of 100 with n = 5 gives steps of 25.
  const double step = static_cast<double>(total) / (n - 1);

  // The chain's free start: the end of the first component away from the second.
  FPoint start{};
  CGeoRef chain = e;
  {
    CGeoRef refs[2];
    FPoint s1{}, t1{};
    GetEndPoints(GetComponents(e, 1, 1), &refs[0], &refs[1], &s1, &t1);
    start = s1;
    if (k > 1) {
      FPoint s2{}, t2{};
      GetEndPoints(GetComponents(e, 2, 2), &refs[0], &refs[1], &s2, &t2);
      const double ss = geom::Dist(s1, s2), st = geom::Dist(s1, t2), ts = geom::Dist(t1, s2), tt = geom::Dist(t1, t2);
      const double m = std::min({kFarAway, ss, st, ts, tt});
      // If the first component's start is the end that touches the second, the chain begins at its
      // other end. On a tie, as with two components that close a ring, this branch wins.
      if (std::fabs(ss - m) < kTouching || std::fabs(st - m) < kTouching)
        start = t1;
      else if (std::fabs(ts - m) < kTouching || std::fabs(tt - m) < kTouching)
        start = s1;
      chain = OrientChain(e, NewPoint(start));
    }
  }

  std::vector<FPoint> placed{start};
  const auto done = [&]() { return static_cast<int>(placed.size()) >= n; };
  // The distance still to go before the next point. With step 25 and components of 40 and 60, the
  // first gets a point at 25 and carries 10; the second gets points at 10, 35 and 60, which are
  // 50, 75 and 100 along the chain.
  double carry = 0;
  FPoint last = start;
  const int parts = GetComponentCount(chain);
  for (int i = 1; i <= parts && !done(); ++i) {
    const CGeoRef c = GetComponents(chain, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CGeoRef sRef, tRef;
    FPoint s{}, t{};
    GetEndPoints(c, &sRef, &tRef, &s, &t);
    last = t;
    const double length = GetLength(c);
    const auto along = [&](double d) {
      const float at = static_cast<float>(d);
      // Passing the component's start as the reference makes the distance count in the direction
      // of the walk.
      return PointOf(PointAtDistance(c, &at, sRef));
    };
    double offset = 0, rest = length;
    if (carry > 0) {
      // Must come before the test for a longer carry: a point just past the joint snaps to the
      // end, and the next component begins with a full step.
      if (std::fabs(carry - length) < kAtEnd) {
        placed.push_back(t);
        carry = 0;
        continue;
      }
      // The component is shorter than what is left of the step, so it gets no point: a carry of 30
      // over a length of 20 leaves 10.
      if (carry > length) {
        carry -= length;
        continue;
      }
      placed.push_back(along(carry));
      if (done()) break;
      offset = carry;
      rest = length - carry;
      carry = 0;
    }
    const double x = step - rest;
    if (x >= kAtEnd) {
      carry = x;
    } else if (std::fabs(x) < kAtEnd) {
      placed.push_back(t);
    } else {
      const int q = static_cast<int>(rest / step);
      // When the steps fit exactly, the last point falls on the end and the carry is one whole
      // step.
      carry = step - (rest - q * step);
      for (int j = 0; j < q && !done(); ++j) {
        offset += step;
        placed.push_back(along(offset));
      }
    }
  }
  // Rounding in the steps can leave the last point unplaced; the end of the last component walked
  // then takes its place.
  if (!done()) placed.push_back(last);

  std::vector<CGeoRef> refs;
  for (const FPoint& p : placed) refs.push_back(NewPoint(p));
  *out = MakeCurveFromPoints(MakeComposite(CGeoRef{}, refs.data(), static_cast<int16_t>(refs.size())));
  return 0;
}

CGeoRef CGeometryEngine::PointAtAngleFrom(int16_t mode, const float* angle, CGeoRef e, CGeoRef r,
                                          const float* distance, CGeoRef q) {
  // The angle is read from mode 3 on, so modes 1 and 2 accept a null one.
  if (mode < 1 || distance == nullptr || (mode >= 3 && angle == nullptr)) return {};
  float turn = mode == 1 ? 90.0f : mode == 2 ? 0.0f : *angle;
  ExpandedElement rx(*this, r);
  ExpandedElement qx(*this, q);
  if (rx.kind != kGeomPoint || qx.kind != kGeomPoint || !rx.Has() || !qx.Has()) return {};
  const FPoint at = rx.First(), toward = qx.First();

  ExpandedElement x(*this, e);
  if (!x.Has()) return {};
  FPoint a{}, b{};
  switch (x.kind) {
    case kGeomLine: {
      const SegmentRecord seg = x.Segment();
      a = seg.Start();
      // Just the direction from a to b matters later, so one unit along the line is enough.
      PointAtDistanceFromNearerEnd(seg, a, 1, &b);
      break;
    }
    case kGeomArc: {
      // The clockwise tangent at R: toward the centre, turned a quarter.
      const ArcRecord arc = x.Arc();
      a = at;
      RotatePoint(at, 90, FPoint{arc.cx, arc.cy}, &b);
      break;
    }
    case kGeomSmoothCurve: {
      // The whole course, run on beyond both ends, so that R finds its span however
      // long the curve is.
      const int n = x.Count();
      if (n < 1) return {};
      std::vector<FPoint> points(x.Points(), x.Points() + n + 1);
      points[static_cast<size_t>(n)] = FPoint{};
      int smoothed = n;
      float length = 0;
      CalcSmoothCurveLength(points.data(), &smoothed, &length);
      // Trims outside the curve lengthen the course: a length of 120 gives -300 and 420.
      points[static_cast<size_t>(n)] = FPoint{-kRunOn, length + kRunOn};
      std::vector<FPoint> course(static_cast<size_t>(n) * 8 + 1);
      int count = 0;
      if (SmoothCurve(3, points.data(), n, course.data(), &count) != 0 || count < 2) return {};
      FPoint nearest = at;
      NearestPointOnElement(kGeomPolyline, at, course.data(), count, &nearest);
      bool found = false;
      for (int i = 1; i < count && !found; ++i) {
        const double span = geom::Dist(course[i - 1], course[i]);
        // The nearest point lies on a span when its distances to both ends add up to the span, as
        // 4 + 6 = 10. At a shared corner the earlier span is taken.
        if (std::fabs(geom::Dist(course[i - 1], nearest) + geom::Dist(nearest, course[i]) - span) <= kOnSpan) {
          a = course[i - 1];
          b = course[i];
          found = true;
        }
      }
      if (!found) return {};
      break;
    }
    default:
      return {};
  }
  float p = 0;
  CalcSegmentAngleDeg(a, b, &p);
  // If Q coincides with R there is no direction to take, so c becomes 0 and the element's own
  // direction decides.
  float qa = p;
  if (geom::Dist(at, toward) >= kApart) CalcSegmentAngleDeg(at, toward, &qa);
  float c = qa - p;
  if (c < 0) c += 360;
  if (mode == 1) {
    // With the element at 0 degrees and Q at 270, c is 270 and the point goes to 270 instead of
    // 90.
    if (c > 180) turn = 270;  // to Q's side of the element
  } else if (c >= 90 && c <= 270) {
    // An element at 30 degrees with Q at 200 gives c = 170, so the direction flips to -150; in
    // mode 2 that ends as 210.
    p -= 180;  // Q lies behind
  }
  float d = p + turn;
  if (d < 0) d += 360;
  if (d > 360) d -= 360;
  FPoint placed;
  OffsetPointPolar(at, *distance, d, &placed);
  return NewPoint(placed);
}

CGeoRef CGeometryEngine::PointPairByOffset(int16_t mode, CGeoRef e, const float* distance) {
  if (mode < 1 || distance == nullptr) return {};
  ExpandedElement px(*this, GetComponents(e, 1, 1));
  if (px.kind != kGeomPoint || !px.Has()) return {};
  const FPoint p = px.First();
  // The transform changes this array in place, so p keeps the original for the first point of the
  // pair.
  float moved[2] = {p.x, p.y};
  int16_t count[2] = {1, 0};
  if (mode <= 4) {
    // Sub-modes 4 to 7 move by the value along +y, -y, -x and +x.
    static const int kSubMode[5] = {0, 4, 5, 6, 7};
    TransformElementGeometry(1, kSubMode[mode], distance, nullptr, nullptr, nullptr, kGeomPoint, moved, count);
  } else {
    // From mode 5 on, the second component supplies the direction, so a lone point is refused.
    if (GetComponentCount(e) < 2) return {};
    ExpandedElement qx(*this, GetComponents(e, 2, 2));
    if (qx.kind != kGeomPoint || !qx.Has()) return {};
    const FPoint q = qx.First();
    // Along the axis in which Q lies farther from P, toward Q.
    TransformElementGeometry(1, 0, &p.x, &q.x, distance, nullptr, kGeomPoint, moved, count);
  }
  const CGeoRef both[2] = {NewPoint(p), NewPoint({moved[0], moved[1]})};
  return MakeComposite(CGeoRef{}, both, 2);
}
