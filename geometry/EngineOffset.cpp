// Elements derived from elements: offset (parallel) copies, points at a distance and
// angle, lines of a length to an element, quarter-turned lines, fillet arcs and the
// part of an element beyond its crossing with another.
#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"

namespace {

constexpr float kNoDistance = 0.001f;     // both distances below this: a plain copy
constexpr float kSmallestFillet = 0.1f;   // a curve fillet needs a larger radius
constexpr float kDegToRad = 0.017453292f;
constexpr float kFullTurn = 6.283f;

}  // namespace

CGeoRef CGeometryEngine::OffsetElement(int16_t mode, CGeoRef e, const float* distances, CGeoRef s) {
  ExpandedElement x(*this, e);
  if (!x.Has() || x.kind == kGeomText || distances == nullptr) return {};
  int16_t side = 0;
  float d0 = distances[0], d1 = distances[0];
  if (mode != 0) {
    const int16_t magnitude = mode < 0 ? static_cast<int16_t>(-mode) : mode;
    if (magnitude != 1 && magnitude != 2) return {};
    side = magnitude == 1 ? 1 : -1;
    if (mode < 0) d1 = distances[1];
  }
  if (std::fabs(d0) < kNoDistance && std::fabs(d1) < kNoDistance) return CloneElement(e);
  ExpandedElement sx(*this, s);
  const FPoint sidePoint = sx.kind == kGeomPoint && sx.Has() ? sx.First() : FPoint{};
  if (mode == 0 && !(sx.kind == kGeomPoint && sx.Has())) return {};

  switch (x.kind) {
    case kGeomLine: {
      const SegmentRecord seg = x.Segment();
      if (mode == 0) {
        SegmentRecord moved;
        OffsetSegmentRecord(0, seg, sidePoint, d0, FPoint{}, FPoint{}, &moved);
        return MakeSimpleElement(kGeomLine, &moved.sx);
      }
      // Each end by its own distance, at right angles to the line.
      const float turn = side == 1 ? 90.0f : -90.0f;
      const FPoint ends[2] = {seg.Start(), seg.End()};
      const CGeoRef a = NewPoint(ends[0]);
      const CGeoRef b = NewPoint(ends[1]);
      const CGeoRef pa = PointAtDistanceAndAngle(e, a, &d0, &turn);
      const CGeoRef pb = PointAtDistanceAndAngle(e, b, &d1, &turn);
      if (pa.IsEmpty() || pb.IsEmpty()) return {};
      return MakeLine(pa, pb);
    }
    case kGeomArc: {
      ArcRecord arc = x.Arc();
      const FPoint centre{arc.cx, arc.cy};
      const int16_t centreSide = SideOfElement(e, NewPoint(centre));
      const int16_t wanted = mode == 0 ? SideOfElement(e, s) : side;
      arc.radius = wanted == centreSide ? arc.radius - d0 : arc.radius + d0;
      // Inward by the radius or more there is no parallel arc (it would shrink to its
      // centre or turn inside out), as a line has none at an infinite distance.
      if (!(arc.radius >= kNoDistance)) return {};
      const CGeoRef made = MakeSimpleElement(kGeomArc, &arc.cx);
      if (made.IsEmpty() || GetArcDirection(e) != -1) return made;
      // The copy runs the same way as E: its start and end cells change places.
      CGeoRef cells[2];
      ReadElementCells(made, 1, cells, 2);
      SetComponent(made, 1, cells[1]);
      SetComponent(made, 2, cells[0]);
      return made;
    }
    case kGeomSmoothCurve: {
      const int n = x.Count();
      if (n < 1) return {};
      std::vector<FPoint> points(x.Points(), x.Points() + n + 1);
      const float both[2] = {d0, d1};
      OffsetCurveControlPoints(mode, sidePoint, both, points.data(), n);
      const int16_t count = static_cast<int16_t>(n);
      return MakeElement(kGeomSmoothCurve, &count, &points[0].x);
    }
    default:
      return {};
  }
}

CGeoRef CGeometryEngine::PointAtDistanceAndAngle(CGeoRef e, CGeoRef m, const float* distance, const float* angle) {
  ExpandedElement x(*this, e);
  ExpandedElement mx(*this, m);
  if (x.kind != kGeomLine || !x.Has() || !mx.Has() || distance == nullptr || angle == nullptr) return {};
  // E's direction from M at the distance, then turned about M by the angle.
  SegmentRecord seg = x.Segment();
  const FPoint from = mx.First();
  seg.sx = from.x;
  seg.sy = from.y;
  seg.length = *distance;
  FPoint end;
  PointAtDistanceFromNearerEnd(seg, from, *distance, &end);
  FPoint turned;
  RotatePoint(from, *angle, end, &turned);
  return NewPoint(turned);
}

CGeoRef CGeometryEngine::LineOfLengthToElement(CGeoRef e, CGeoRef p, const float* length) {
  ExpandedElement x(*this, e);
  if (x.kind != kGeomPoint || !x.Has() || length == nullptr) return {};
  const CGeoRef circle = MakeCircle(1, &e, length);
  if (circle.IsEmpty()) return {};
  const CGeoRef at = Intersect(circle, p, GetStartPoint(p));
  if (at.kind != kGeomPoint) return {};
  return MakeLine(CloneElement(e), at);
}

CGeoRef CGeometryEngine::QuarterTurnLine(CGeoRef e, int16_t turn) {
  ExpandedElement x(*this, e);
  if (x.kind != kGeomLine || !x.Has() || (turn != 1 && turn != -1)) return {};
  SegmentRecord seg = x.Segment();
  const float ux = seg.ux, uy = seg.uy;
  seg.ux = turn == 1 ? -uy : uy;
  seg.uy = turn == 1 ? ux : -ux;
  return MakeSimpleElement(kGeomLine, &seg.sx);
}

CGeoRef CGeometryEngine::MakeFilletArc(int16_t flag, CGeoRef e, CGeoRef f, CGeoRef d, CGeoRef* foot,
                                       CGeoRef* tangent) {
  const CGeoRef x = Intersect(e, f, GetStartPoint(e));
  if (x.kind != kGeomPoint) return {};
  const CGeoRef t1 = Intersect(e, PerpendicularLine(d, e), d);
  if (t1.kind != kGeomPoint) return {};
  if (foot != nullptr) *foot = t1;
  // Equal tangent lengths from X on both elements: T2 lies a from X on F, measured
  // from F's end nearer X. That end may lie beyond the corner (F crosses it: a + b
  // from the end) or short of it (F stops before the corner: a - b).
  const float a = PointDistance(t1, x);
  FPoint fStart{}, fEnd{};
  CGeoRef startRef, endRef;
  GetEndPoints(f, &startRef, &endRef, &fStart, &fEnd);
  const FPoint corner = PointOf(x);
  const auto apart = [&corner](const FPoint& p) { return std::hypot(p.x - corner.x, p.y - corner.y); };
  const bool startNearer = apart(fStart) <= apart(fEnd);
  const FPoint nearEnd = startNearer ? fStart : fEnd, farEnd = startNearer ? fEnd : fStart;
  const float b = apart(nearEnd);
  const bool stopsShort = (nearEnd.x - corner.x) * (farEnd.x - corner.x) + (nearEnd.y - corner.y) * (farEnd.y - corner.y) > 0;
  const float along = stopsShort ? a - b : a + b;
  const CGeoRef t2 = PointAtDistance(f, &along, x);
  if (t2.kind != kGeomPoint) return {};
  if (tangent != nullptr) *tangent = t2;
  const CGeoRef normal1 = QuarterTurnLine(MakeLine(t1, x), 1);
  const CGeoRef normal2 = QuarterTurnLine(MakeLine(t2, x), -1);
  const CGeoRef centre = Intersect(normal1, normal2, t1);
  if (centre.kind != kGeomPoint) return {};
  const CGeoRef circle = MakeArcThroughPoints(t1, centre, t1);
  const CGeoRef middle = Intersect(circle, MakeLine(centre, x), x);
  if (middle.kind != kGeomPoint) return {};
  const CGeoRef fillet = MakeArcThroughPoints(t1, middle, t2);
  if (flag == 0 || fillet.IsEmpty()) return fillet;

  ExpandedElement arc(*this, fillet);
  if (!arc.Has() || arc.Arc().radius <= kSmallestFillet) return {};
  const ArcRecord r = arc.Arc();
  const float start = r.startAngle * kDegToRad;
  float end = r.endAngle * kDegToRad;
  if (!(end > start)) end += kFullTurn;
  float points[8];
  for (int i = 0; i < 4; ++i) {
    const float angle = start + static_cast<float>(i) * (end - start) / 3;
    points[2 * i] = r.cx + r.radius * std::cos(angle);
    points[2 * i + 1] = r.cy + r.radius * std::sin(angle);
  }
  return MakeCurve(points, 4);
}

CGeoRef CGeometryEngine::TrimAtIntersection(CGeoRef e, CGeoRef f, CGeoRef g) {
  const CGeoRef x = Intersect(e, f, g);
  if (x.kind == kGeomPoint) {
    const CGeoRef parts = SplitAtPoint(e, x, g, 1);
    if (GetComponentCount(parts) == 2) return GetComponents(parts, 2, 2);
  }
  return CloneElement(e);
}
