// Shaped seam corners: where an outline edge E1 meets its neighbour E2 at the
// vertex P, a corner record replaces the plain meeting of their seam lines S1 and
// S2 by a shape: a corner point K on S2, a point D where S1 ends, both seam lines
// cut back to them and the pieces joining them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamCornerShape.h"
#include "tools/piece/SeamLinks.h"

namespace {

constexpr float kDegrees = 3.14159265358979f / 180;
constexpr float kSameSpot = 0.01f;
constexpr float kNoValue = 0.001f;
constexpr float kBisectorReach = 1.0f;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
FPoint Plus(const FPoint& p, const FPoint& u, float t) { return {p.x + u.x * t, p.y + u.y * t}; }
// How far q lies from the segment from a to b, its ends included.
float DistanceToSegment(const FPoint& q, const FPoint& a, const FPoint& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const float t = length2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y);
}
FPoint Unit(const FPoint& from, const FPoint& to) {
  const float d = Distance(from, to);
  return d > 0 ? FPoint{(to.x - from.x) / d, (to.y - from.y) / d} : FPoint{1, 0};
}
FPoint Turned(const FPoint& u, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {u.x * c - u.y * s, u.x * s + u.y * c};
}
// q reflected in the line through a along the unit vector u.
FPoint Reflected(const FPoint& q, const FPoint& a, const FPoint& u) {
  const float t = (q.x - a.x) * u.x + (q.y - a.y) * u.y;
  const FPoint foot = Plus(a, u, t);
  return {2 * foot.x - q.x, 2 * foot.y - q.y};
}
CGeoRef PointRef(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }
CGeoRef LineThrough(const FPoint& p, const FPoint& direction) {
  const FPoint q = Plus(p, direction, 1);
  return g_geometry.MakeLineXY(&p.x, &p.y, &q.x, &q.y);
}
CGeoRef Segment(const FPoint& a, const FPoint& b) { return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y); }

// Where a meets b (lines taken as infinite), the crossing nearest `near`.
bool Meet(const CGeoRef& a, const CGeoRef& b, const FPoint& near, FPoint* out) {
  const CGeoRef crossing = g_geometry.Intersect(a, b, PointRef(near));
  if (crossing.GetKind() != kGeomPoint) return false;
  *out = g_geometry.PointOf(crossing);
  return true;
}

FPoint StartOf(const CGeoRef& e, FPoint* end) {
  FPoint s, t;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
  if (end != nullptr) *end = t;
  return s;
}

// The seam line kept from its cut point to its far end.
CGeoRef CutBack(const CGeoRef& seam, const FPoint& cut, bool vertexAtEnd) {
  FPoint end;
  const FPoint start = StartOf(seam, &end);
  const CGeoRef c = PointRef(cut);
  const CGeoRef kept = vertexAtEnd ? g_geometry.GetSubElement(seam, PointRef(start), PointRef(start), c, c)
                                   : g_geometry.GetSubElement(seam, c, c, PointRef(end), PointRef(end));
  return kept.IsEmpty() ? seam : kept;
}

// A working copy of a seam line (mirroring and stretching work on point cells in place).
CGeoRef CopyOf(const CGeoRef& seam) {
  FPoint end;
  const FPoint start = StartOf(seam, &end);
  if (seam.GetKind() == kGeomLine) return Segment(start, end);
  return g_geometry.GetSubElement(seam, PointRef(start), PointRef(start), PointRef(end), PointRef(end));
}

// A copy of the seam line whose corner end (the end nearer the vertex) lies on q,
// its far end kept.
CGeoRef StretchedTo(const CGeoRef& seam, const FPoint& vertex, const FPoint& q) {
  FPoint end;
  const FPoint start = StartOf(seam, &end);
  const FPoint corner = Distance(vertex, end) <= Distance(vertex, start) ? end : start;
  CGeoRef copy = CopyOf(seam);
  g_geometry.StretchElementInPlace(corner.x, corner.y, q.x, q.y, &copy);
  return copy;
}

// The seam line's end nearer the vertex.
FPoint CornerEnd(const CGeoRef& seam, const FPoint& vertex) {
  FPoint end;
  const FPoint start = StartOf(seam, &end);
  return Distance(vertex, end) <= Distance(vertex, start) ? end : start;
}

// The smooth curve of five points from a to b with c as the corner of its legs: the
// three inner points are where the lines joining points at steps of 0.2 along the
// two legs touch their envelope.
CGeoRef RoundedCurve(const FPoint& a, const FPoint& c, const FPoint& b) {
  float points[10];
  for (int i = 0; i <= 4; ++i) {
    const float t = static_cast<float>(i) / 4;
    const FPoint u = {a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t};
    const FPoint v = {c.x + (b.x - c.x) * t, c.y + (b.y - c.y) * t};
    points[2 * i] = u.x + (v.x - u.x) * t;
    points[2 * i + 1] = u.y + (v.y - u.y) * t;
  }
  return g_geometry.MakeCurve(points, 5);
}

// Where a curve leaves its end at `end`: the unit vector from a point just inside it
// out through the end.
FPoint LeavingAt(const CGeoRef& curve, const FPoint& end) {
  constexpr float kInside = 0.01f;
  const FPoint inside = g_geometry.PointOf(g_geometry.PointAtDistance(curve, &kInside, PointRef(end)));
  return Unit(inside, end);
}

// A seam curve that must run on beyond its corner end to reach the corner: its
// course extended there leaves the width, so it runs on along the edge's direction
// at the vertex, the width off the edge on the seam's side. False when the crossing k
// lies on the seam itself, or it is no curve.
bool CurveRunsOn(const CGeoRef& seam, const SeamCornerEdge& edge, const FPoint& p, const FPoint& k, float width,
                 CGeoRef* runOn) {
  if (seam.GetKind() != kGeomSmoothCurve || edge.element.GetKind() != kGeomSmoothCurve) return false;
  const FPoint end = CornerEnd(seam, p);
  const FPoint out = LeavingAt(seam, end);
  if ((k.x - end.x) * out.x + (k.y - end.y) * out.y <= kSameSpot) return false;
  const FPoint along = LeavingAt(edge.element, p), across = Turned(along, 90);
  const float side = (end.x - p.x) * across.x + (end.y - p.y) * across.y;
  const FPoint base = std::fabs(width) < kNoValue ? end : Plus(p, across, side < 0 ? -std::fabs(width) : std::fabs(width));
  *runOn = LineThrough(base, along);
  return true;
}

// Whether the seam lines' crossing k lies farther from the corner v than their
// offsets could meet at it: the mitre of the wider width, w / sin(half the corner's
// angle), the angle taken between the edges' directions as they leave v. At a
// nearly straight corner whose widths differ the offsets cross far along one edge:
// cut there, one seam line would run on over its neighbour and the other be cut back
// to a stub, so the corner is joined as one whose seam lines do not cross. Asked of
// straight seam lines (a seam curve's crossing beyond its end runs on, below).
bool FarCrossing(const SeamCornerInput& in, const FPoint& v, const FPoint& k) {
  constexpr float kStep = 0.01f;
  const auto leaving = [&](const SeamCornerEdge& e) {
    const FPoint q = g_geometry.PointOf(g_geometry.PointAtDistance(e.element, &kStep, PointRef(in.p)));
    return Distance(q, in.p) > 0 ? Unit(in.p, q) : e.into;
  };
  const FPoint u1 = leaving(in.e1), u2 = leaving(in.e2);
  const float half = std::sqrt(std::max(0.0f, (1 - (u1.x * u2.x + u1.y * u2.y)) / 2));  // sin of half the angle
  const float widest = std::max({std::fabs(in.width[0]), std::fabs(in.width[1]), std::fabs(in.beyond)});
  return Distance(v, k) > widest / std::max(half, 0.05f) + kSameSpot;
}

// Type 1: the seam lines meet where they cross nearest the outline corner (a seam
// curve run on straight beyond its end, *runs1 and *runs2 saying which: a piece then
// joins its end to the corner); seam lines that do not cross (a line beside an arc
// that bulges into the piece, whose offset circle the line's offset passes by) each
// run to the bisector of the outline corner, or keep their own corner end where they
// never reach it, and *join says that a piece must close the cutting line between
// them.
bool PlainCorner(const SeamCornerInput& in, const CGeoRef& s1, const CGeoRef& s2, FPoint* k, FPoint* d, bool* join,
                 bool* runs1, bool* runs2) {
  *join = *runs1 = *runs2 = false;
  FPoint v;
  if (!Meet(in.e1.element, in.e2.element, in.p, &v)) return false;
  const bool straight = s1.GetKind() == kGeomLine && s2.GetKind() == kGeomLine;
  if (Meet(s1, s2, v, k) && !(straight && FarCrossing(in, v, *k))) {
    CGeoRef on1 = s1, on2 = s2;
    *runs1 = CurveRunsOn(s1, in.e1, in.p, *k, in.width[in.e1.vertexAtEnd ? 1 : 0], &on1);
    *runs2 = CurveRunsOn(s2, in.e2, in.p, *k, in.beyond, &on2);
    FPoint straight;
    if ((*runs1 || *runs2) && Meet(on1, on2, v, &straight)) *k = straight;
    else *runs1 = *runs2 = false;
    *d = *k;
    return true;
  }
  const FPoint a1 = Plus(v, in.e1.into, kBisectorReach), a2 = Plus(v, in.e2.into, kBisectorReach);
  // The bisector's half on the seam lines' side of the corner: a seam arc's circle
  // may cross the line on the piece's side too, and a joining piece from there would
  // run through the corner, leaving no allowance at it.
  FPoint out = Turned(Unit(a1, a2), 90);
  const FPoint ends{CornerEnd(s1, in.p).x + CornerEnd(s2, in.p).x - 2 * v.x,
                    CornerEnd(s1, in.p).y + CornerEnd(s2, in.p).y - 2 * v.y};
  if (out.x * ends.x + out.y * ends.y < 0) out = {-out.x, -out.y};
  const CGeoRef bisector = LineThrough(v, out);
  const FPoint reach = Plus(v, out, std::max(in.width[in.e1.vertexAtEnd ? 1 : 0], in.beyond));
  const auto outside = [&](const FPoint& q) { return (q.x - v.x) * out.x + (q.y - v.y) * out.y > kNoValue; };
  FPoint a, b;
  const bool onS1 = Meet(bisector, s1, reach, &a) && outside(a), onS2 = Meet(bisector, s2, reach, &b) && outside(b);
  if (onS1 && onS2 && Distance(a, b) < kNoValue) {
    *k = a;
    *d = b;
    return true;
  }
  *d = onS1 ? a : CornerEnd(s1, in.p);
  *k = onS2 ? b : CornerEnd(s2, in.p);
  *join = true;
  return true;
}

}  // namespace

SeamCornerEdge ReadCornerEdge(const CGeoRef& element, const FPoint& p) {
  SeamCornerEdge e;
  e.element = element;
  e.start = StartOf(element, &e.end);
  e.vertexAtEnd = Distance(p, e.end) <= Distance(p, e.start);
  e.into = Unit(p, e.vertexAtEnd ? e.start : e.end);
  return e;
}

bool ResolveCornerReference(CPatternModel& model, int32_t reference, int end, const FPoint& v, SeamCornerInput& in) {
  if (reference == 0) return false;
  const int32_t size = CurrentSizeId();
  CShape shape;
  if (model.GetElement(PackElementId(std::abs(reference), size, 0), shape) == 0 || shape.GetType() < 0) return false;
  HeapBlock<void> record;
  CSeamEdgeLink link;
  if (shape.GetLink(record.out()) != kLinkAttach || !record ||
      !link.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize))
    return false;
  const SeamCornerEdge r = ReadCornerEdge(g_geometry.MakeElementFromShape(shape), v);
  const int at = end == 0 || end == 1 ? end : (r.vertexAtEnd ? 1 : 0);
  CShape neighbour, seam;
  if (link.neighbour[at] == 0 || model.GetElement(PackElementId(link.neighbour[at], size, 0), neighbour) == 0)
    return false;
  HeapBlock<void> other;
  CSeamEdgeLink nl;
  if (neighbour.GetLink(other.out()) != kLinkAttach || !other ||
      !nl.Read(static_cast<const uint8_t*>(other.get()), CSeamEdgeLink::kSize) || nl.seamLine == 0 ||
      model.GetElement(PackElementId(nl.seamLine, size, 0), seam) == 0 || seam.GetType() < 0)
    return false;
  in.hasReference = true;
  in.refSeam = g_geometry.MakeElementFromShape(seam);
  in.refBase = at == 1 ? r.end : r.start;
  in.refInto = Unit(in.refBase, at == 1 ? r.start : r.end);
  in.refMirrored = reference < 0;
  return true;
}

namespace {

// Two segments meeting on the mirrored bisector of the edges, offset by parameter 1:
// K on S2 and D on S1 where they end. False when the edges or the mirrored seam
// lines do not meet.
bool BisectorCorner(const SeamCornerInput& in, const CGeoRef& s1, const CGeoRef& s2, FPoint* k, FPoint* dd,
                    std::vector<CGeoRef>& pieces) {
  const SeamCornerEdge& e1 = in.e1;
  const SeamCornerEdge& e2 = in.e2;
  const FPoint& p = in.p;
  FPoint vv;
  if (!Meet(e1.element, e2.element, p, &vv)) return false;
  const CGeoRef l1 = Segment(vv, Plus(vv, e1.into, 1)), l2 = Segment(vv, Plus(vv, e2.into, 1));
  FPoint m1, m2;
  if (!Meet(g_geometry.MirrorInPlace(CopyOf(s1), l1), g_geometry.MirrorInPlace(CopyOf(s2), l2), p, &m1)) return false;
  if (Distance(m1, vv) < kNoValue) return false;
  const FPoint toward = Plus(vv, Unit(m1, vv), 2.0f);
  const CGeoRef a1 = Segment(Reflected(m1, vv, e1.into), vv), a2 = Segment(Reflected(m1, vv, e2.into), vv);
  const float offsets[2] = {in.p1, in.p1};
  const CGeoRef o1 = g_geometry.OffsetElement(0, a1, offsets, PointRef(toward));
  const CGeoRef o2 = g_geometry.OffsetElement(0, a2, offsets, PointRef(toward));
  if (o1.IsEmpty() || o2.IsEmpty() || !Meet(o1, o2, m1, &m2) || !Meet(s1, o1, p, dd) || !Meet(s2, o2, p, k))
    return false;
  pieces.push_back(Segment(m2, *dd));
  pieces.push_back(Segment(m2, *k));
  return true;
}

}  // namespace

bool ComputeSeamCorner(const SeamCornerInput& in, const CGeoRef& s1In, const CGeoRef& s2In, SeamCornerResult& out) {
  const SeamCornerEdge& e1 = in.e1;
  const SeamCornerEdge& e2 = in.e2;
  const FPoint& p = in.p;
  const float p1 = in.p1, p2 = in.p2;
  CGeoRef s1 = s1In, s2 = s2In;
  const CGeoRef ownLine = LineThrough(p, e1.into);
  FPoint k, dd;
  std::vector<CGeoRef> pieces;
  FPoint v;
  const bool hasV = Meet(ownLine, s2, p, &v);
  bool cutS1 = true, cutS2 = true, join = false;
  switch (in.type) {
    case 1: {
      bool runs1 = false, runs2 = false;
      if (!PlainCorner(in, s1, s2, &k, &dd, &join, &runs1, &runs2)) return false;
      // A seam curve run on keeps its course; a straight piece takes it to the corner.
      if (runs1) pieces.push_back(Segment(CornerEnd(s1, p), k));
      if (runs2) pieces.push_back(Segment(k, CornerEnd(s2, p)));
      cutS1 = !runs1;
      cutS2 = !runs2;
      break;
    }
    case 2: {  // mirrored corner: S2 mirrored about the own edge line
      if (!hasV) return false;
      const float along = std::fabs(p1) < kNoValue ? 2.0f : p1;
      const CGeoRef m = g_geometry.MirrorInPlace(CopyOf(s2), Segment(p, Plus(p, e1.into, along)));
      if (!Meet(m, s2, p, &k) || !Meet(m, s1, p, &dd)) return false;
      pieces.push_back(g_geometry.GetSubElement(m, PointRef(k), PointRef(k), PointRef(dd), PointRef(dd)));
      break;
    }
    case 15: {  // mirrored on both sides: S2 about the own edge, S1 about the neighbour
      if (!hasV) return false;
      const float along = std::fabs(p1) < kNoValue ? 2.0f : p1;
      const CGeoRef m1 = g_geometry.MirrorInPlace(CopyOf(s2), Segment(p, Plus(p, e1.into, along)));
      const CGeoRef m2 = g_geometry.MirrorInPlace(CopyOf(s1), Segment(p, Plus(p, e2.into, along)));
      FPoint x, plain;
      if (!Meet(m1, s2, p, &k) || !Meet(m2, s1, p, &dd) || !Meet(m1, m2, p, &x) || !Meet(s1, s2, p, &plain))
        return false;
      // Past a right angle the mirrored lines meet beyond the seam lines' own crossing,
      // or on the piece's side of the vertex (from 120 degrees on): a spike, not a
      // corner. Such a corner is not built.
      if ((x.x - p.x) * (plain.x - p.x) + (x.y - p.y) * (plain.y - p.y) <= 0 ||
          Distance(p, x) > Distance(p, plain) + kNoValue)
        return false;
      pieces.push_back(g_geometry.GetSubElement(m1, PointRef(k), PointRef(k), PointRef(x), PointRef(x)));
      pieces.push_back(g_geometry.GetSubElement(m2, PointRef(x), PointRef(x), PointRef(dd), PointRef(dd)));
      break;
    }
    case 3:
    case 4: {  // square cut where S2 reaches the edge line, else beyond the vertex
      if (!hasV) v = Plus(p, e1.into, -(in.type == 4 ? p1 : in.beyond >= 0 ? in.beyond : p2));
      const FPoint r = Distance(p, v) < kSameSpot ? Unit(Plus(p, e1.into, 0.5f), p) : Unit(p, v);
      const FPoint through = in.type == 4 ? Plus(p, r, p1) : v;
      const CGeoRef cut = LineThrough(through, Turned(r, 90));
      if (!Meet(cut, s1, through, &dd) || !Meet(cut, s2, through, &k)) return false;
      if (in.type == 4 && std::fabs(p2) >= kSameSpot) {
        // A step: from D the own width towards K, then to S2 at parameter 2 along E2.
        const float w = e1.vertexAtEnd ? in.width[1] : in.width[0];
        const FPoint q = Plus(dd, Unit(dd, k), w);
        FPoint k2;
        const FPoint z = Plus(p, e2.into, p2);
        if (!Meet(LineThrough(z, Turned(e2.into, 90)), s2, z, &k2)) return false;
        pieces.push_back(Segment(dd, q));
        pieces.push_back(Segment(q, k2));
        k = k2;
      } else {
        pieces.push_back(Segment(k, dd));
      }
      break;
    }
    case 5: {  // angled cut through V
      if (!hasV) return false;
      k = v;
      const bool negate = (in.forward && e1.vertexAtEnd) || (!in.forward && !e1.vertexAtEnd);
      const FPoint r = Distance(p, v) < kSameSpot ? e1.into : Unit(p, v);
      const CGeoRef cut = LineThrough(v, Turned(r, negate ? -p1 : p1));
      if (!Meet(cut, s1, v, &dd)) return false;
      pieces.push_back(Segment(k, dd));
      break;
    }
    case 6: {  // down from the vertex to S1, then across to S2
      if (!Meet(LineThrough(p, {0, -1}), s1, p, &dd) || !Meet(LineThrough(dd, {1, 0}), s2, dd, &k)) return false;
      pieces.push_back(Segment(k, dd));
      break;
    }
    case 7: {  // square to the edge at the vertex; S2 stretched to meet S1 there
      if (!Meet(LineThrough(p, Turned(e1.into, 90)), s1, p, &dd)) return false;
      k = dd;
      s2 = StretchedTo(s2, p, k);
      cutS2 = false;
      break;
    }
    case 8:
    case 9: {  // cut at an angle to the drawing axes
      const FPoint z = Plus(p, e1.into, p1);
      FPoint zc;
      if (!Meet(LineThrough(z, in.type == 8 ? FPoint{0, 1} : FPoint{1, 0}), s1, z, &zc)) return false;
      const CGeoRef cut = LineThrough(zc, {std::cos(p2 * kDegrees), std::sin(p2 * kDegrees)});
      if (!Meet(cut, s2, p, &k)) return false;
      dd = zc;
      pieces.push_back(Segment(k, dd));
      break;
    }
    case 10:
    case 14: {  // square to the edge at a distance along it (14: rounded towards the corner)
      const FPoint z = Plus(p, e1.into, p1);
      const CGeoRef cut = LineThrough(z, Turned(e1.into, 90));
      if (!Meet(cut, s2, z, &k) || !Meet(cut, s1, z, &dd)) return false;
      if (in.type == 10) {
        pieces.push_back(Segment(k, dd));
      } else {
        const CGeoRef curve = RoundedCurve(k, Plus(dd, e1.into, -p2), dd);
        if (curve.IsEmpty()) return false;
        pieces.push_back(curve);
      }
      break;
    }
    case 11:
      if (!BisectorCorner(in, s1, s2, &k, &dd, pieces)) return false;
      break;
    case 12: {  // the corner of a reference turned onto the own edge
      FPoint vv;
      if (!in.hasReference || !Meet(e1.element, e2.element, p, &vv)) return false;
      const float angle =
          (std::atan2(e1.into.y, e1.into.x) - std::atan2(in.refInto.y, in.refInto.x)) / kDegrees;
      CGeoRef copy = g_geometry.RotateMoveElement(CopyOf(in.refSeam), PointRef(in.refBase), &angle, PointRef(vv));
      if (in.refMirrored) copy = g_geometry.MirrorInPlace(copy, Segment(vv, Plus(vv, e1.into, p1 > kNoValue ? p1 : 1)));
      if (copy.IsEmpty() || !Meet(copy, s2, p, &k) || !Meet(copy, s1, p, &dd)) return false;
      pieces.push_back(Segment(k, dd));
      break;
    }
    default:
      return false;
  }
  for (const CGeoRef& piece : pieces)
    if (piece.IsEmpty()) return false;
  out.k = k;
  out.d = dd;
  out.pieces = std::move(pieces);
  out.s1 = cutS1 ? CutBack(s1, dd, e1.vertexAtEnd) : s1;
  out.s2 = cutS2 ? CutBack(s2, k, e2.vertexAtEnd) : s2;
  if (join) {
    // Between the ends the cut seam lines really have, wherever the cut could not
    // reach the bisector.
    FPoint from = CornerEnd(out.s1, p), to = CornerEnd(out.s2, p);
    if (Distance(from, to) >= kNoValue) {
      if (DistanceToSegment(p, from, to) >= std::min(Distance(p, from), Distance(p, to)) - kNoValue) {
        out.pieces.push_back(Segment(from, to));
      } else {
        // A straight piece would pass nearer the vertex than the seam lines' ends do
        // (ends far apart round the corner): the seam lines keep their own ends, each
        // its width off the vertex, and an arc round the vertex joins them, so the
        // cutting line keeps the width all round the corner.
        out.s1 = s1;
        out.s2 = s2;
        from = out.d = CornerEnd(s1, p);
        to = out.k = CornerEnd(s2, p);
        const FPoint u1 = Unit(p, from), u2 = Unit(p, to);
        FPoint round{u1.x + u2.x, u1.y + u2.y};
        if (std::hypot(round.x, round.y) < 0.1f) round = {-(e1.into.x + e2.into.x), -(e1.into.y + e2.into.y)};
        const FPoint middle = Plus(p, Unit({0, 0}, round), (Distance(p, from) + Distance(p, to)) / 2);
        const CGeoRef arc = g_geometry.MakeArcThroughPoints(PointRef(from), PointRef(middle), PointRef(to));
        out.pieces.assign(1, arc.IsEmpty() ? Segment(from, to) : arc);
      }
    }
  }
  return true;
}

bool SeamCornerTypeBuilt(int16_t type) { return type >= 2 && type <= 15 && type != 13; }

CGeoRef CPieceTool::BuildSeamCorner(CCommandContext& context, int16_t type, int32_t ownId, int32_t neighbourId,
                                    CGeoRef* s1, CGeoRef* s2, const float params[4], const FPoint& p,
                                    int32_t reference) {
  CPatternModel* model = context.GetModel();
  const int at = m_outlineEdges.Find(ownId);
  if (model == nullptr || at < 0 || !SeamCornerTypeBuilt(type)) return CGeoRef{};
  CShape own, next;
  if (model->GetElement(ownId, own) == 0 || own.GetType() < 0 || model->GetElement(neighbourId, next) == 0 ||
      next.GetType() < 0)
    return CGeoRef{};
  SeamCornerInput in;
  in.type = type;
  in.p = p;
  in.e1 = ReadCornerEdge(g_geometry.MakeElementFromShape(own), p);
  in.e2 = ReadCornerEdge(g_geometry.MakeElementFromShape(next), p);
  in.p1 = params[0];
  in.p2 = params[1];
  in.width[0] = params[2];
  in.width[1] = params[3];
  in.forward = (at < kDirectionSlots ? m_edgeDirections[at] : 1) > 0;
  if (type == 12) {
    const int32_t number = GetElementIdNumber(std::abs(reference));
    ResolveCornerReference(*model, reference < 0 ? -number : number, -1, p, in);
  }
  SeamCornerResult result;
  if (!ComputeSeamCorner(in, *s1, *s2, result)) return CGeoRef{};
  *s1 = result.s1;
  *s2 = result.s2;
  if (result.pieces.empty()) return CGeoRef{};
  return g_geometry.MakeCompositeFromArray(result.pieces.data(), static_cast<int16_t>(result.pieces.size()));
}
