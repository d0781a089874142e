// Shaped seam corners: where an outline edge E1 meets its neighbour E2 at the
// vertex P, a corner record replaces the plain meeting of their seam lines S1 and
// S2 by a shape: a corner point K on S2, a point D where S1 ends, both seam lines
// cut back to them and the pieces joining them.
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr float kDegrees = 3.14159265358979f / 180;
constexpr float kSameSpot = 0.01f;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
FPoint Plus(const FPoint& p, const FPoint& u, float t) { return {p.x + u.x * t, p.y + u.y * t}; }
FPoint Unit(const FPoint& from, const FPoint& to) {
  const float d = Distance(from, to);
  return d > 0 ? FPoint{(to.x - from.x) / d, (to.y - from.y) / d} : FPoint{1, 0};
}
FPoint Turned(const FPoint& u, float degrees) {
  const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {u.x * c - u.y * s, u.x * s + u.y * c};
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

// An outline edge as the corner sees it: its end points, whether the vertex is at
// its end, and the direction from the vertex into the edge.
struct EdgeAtVertex {
  FPoint start, end;
  bool vertexAtEnd = false;
  FPoint into;  // unit vector from P along the edge
};
bool ReadEdge(CPatternModel& model, int32_t id, const FPoint& p, EdgeAtVertex& e) {
  CShape shape;
  if (model.GetElement(id, shape) == 0 || shape.GetType() < 0) return false;
  e.start = StartOf(g_geometry.MakeElementFromShape(shape), &e.end);
  e.vertexAtEnd = Distance(p, e.end) <= Distance(p, e.start);
  e.into = Unit(p, e.vertexAtEnd ? e.start : e.end);
  return true;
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

// A working copy of a seam line (mirroring works on point cells in place).
CGeoRef CopyOf(const CGeoRef& seam) {
  FPoint end;
  const FPoint start = StartOf(seam, &end);
  if (seam.GetKind() == kGeomLine) return Segment(start, end);
  return g_geometry.GetSubElement(seam, PointRef(start), PointRef(start), PointRef(end), PointRef(end));
}

}  // namespace

bool SeamCornerTypeBuilt(int16_t type) {
  switch (type) {
    case 2: case 3: case 5: case 6: case 8: case 9: case 10:
      return true;
    default:
      return false;
  }
}

CGeoRef CPieceTool::BuildSeamCorner(CCommandContext& context, int16_t type, int32_t ownId, int32_t neighbourId,
                                    CGeoRef* s1, CGeoRef* s2, const float params[4], const FPoint& p) {
  CPatternModel* model = context.GetModel();
  const int at = m_outlineEdges.Find(ownId);
  if (model == nullptr || at < 0 || !SeamCornerTypeBuilt(type)) return CGeoRef{};
  EdgeAtVertex e1, e2;
  if (!ReadEdge(*model, ownId, p, e1) || !ReadEdge(*model, neighbourId, p, e2)) return CGeoRef{};
  const int32_t d = at < kDirectionSlots ? m_edgeDirections[at] : 1;
  const CGeoRef ownLine = LineThrough(p, e1.into);
  const float p1 = params[0], p2 = params[1];

  FPoint k, dd;
  CGeoRef piece;
  FPoint v;
  const bool hasV = Meet(ownLine, *s2, p, &v);
  switch (type) {
    case 2: {  // mirrored corner: S2 mirrored about the own edge line
      if (!hasV) return CGeoRef{};
      const float along = std::fabs(p1) < 0.001f ? 2.0f : p1;
      const CGeoRef axis = Segment(p, Plus(p, e1.into, along));
      const CGeoRef m = g_geometry.MirrorInPlace(CopyOf(*s2), axis);
      if (!Meet(m, *s2, p, &k) || !Meet(m, *s1, p, &dd)) return CGeoRef{};
      piece = g_geometry.GetSubElement(m, PointRef(k), PointRef(k), PointRef(dd), PointRef(dd));
      break;
    }
    case 3: {  // square cut where S2 reaches the edge line, else p2 beyond the vertex
      if (!hasV) v = Plus(p, e1.into, -p2);
      const FPoint r = Distance(p, v) < kSameSpot ? Unit(Plus(p, e1.into, 0.5f), p) : Unit(p, v);
      const CGeoRef cut = LineThrough(v, Turned(r, 90));
      if (!Meet(cut, *s1, v, &dd) || !Meet(cut, *s2, v, &k)) return CGeoRef{};
      piece = Segment(k, dd);
      break;
    }
    case 5: {  // angled cut through V
      if (!hasV) return CGeoRef{};
      k = v;
      const bool negate = (d > 0 && e1.vertexAtEnd) || (d < 0 && !e1.vertexAtEnd);
      const FPoint r = Distance(p, v) < kSameSpot ? e1.into : Unit(p, v);
      const CGeoRef cut = LineThrough(v, Turned(r, negate ? -p1 : p1));
      if (!Meet(cut, *s1, v, &dd)) return CGeoRef{};
      piece = Segment(k, dd);
      break;
    }
    case 6: {  // down from the vertex to S1, then across to S2
      if (!Meet(LineThrough(p, {0, -1}), *s1, p, &dd) || !Meet(LineThrough(dd, {1, 0}), *s2, dd, &k))
        return CGeoRef{};
      piece = Segment(k, dd);
      break;
    }
    case 8:
    case 9: {  // cut at an angle to the drawing axes
      const FPoint z = Plus(p, e1.into, p1);
      FPoint zc;
      if (!Meet(LineThrough(z, type == 8 ? FPoint{0, 1} : FPoint{1, 0}), *s1, z, &zc)) return CGeoRef{};
      const CGeoRef cut = LineThrough(zc, {std::cos(p2 * kDegrees), std::sin(p2 * kDegrees)});
      if (!Meet(cut, *s2, p, &k)) return CGeoRef{};
      dd = zc;
      piece = Segment(k, dd);
      break;
    }
    case 10: {  // square to the edge at a distance along it
      const FPoint z = Plus(p, e1.into, p1);
      const CGeoRef cut = LineThrough(z, Turned(e1.into, 90));
      if (!Meet(cut, *s2, z, &k) || !Meet(cut, *s1, z, &dd)) return CGeoRef{};
      piece = Segment(k, dd);
      break;
    }
    default:
      return CGeoRef{};
  }
  if (piece.IsEmpty()) return CGeoRef{};
  *s1 = CutBack(*s1, dd, e1.vertexAtEnd);
  *s2 = CutBack(*s2, k, e2.vertexAtEnd);
  return g_geometry.MakeCompositeFromArray(&piece, 1);
}
