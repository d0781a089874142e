// Perpendiculars and tangents against a picked element: of a typed length from a
// point, or, below the shortest length, to the foot of the perpendicular and from
// the point to where the tangent touches; between two circles, their outer tangents.
#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
// Below this the typed length asks for the line to be worked out instead.
constexpr float kShortest = 0.01f;
constexpr float kOnElement = 0.001f;
constexpr int16_t kAtRightAngles = 1;
constexpr int16_t kAlong = 2;

bool ExpandTo(const CGeoRef& r, int16_t kind, CExpansion& x) {
  g_geometry.Expand(r, x);
  return x.kind == kind && x.points != nullptr;
}

CGeoRef NewPoint(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// The side point: component i of the optional input, else the element's start.
CGeoRef SidePoint(const CGeoRef& optional, int i, const CGeoRef& element) {
  const CGeoRef given = g_geometry.GetComponents(PieceInput(optional, i), 1, 1);
  return given.kind != kRefEmpty ? given : g_geometry.GetStartPoint(element);
}

// The two outer common tangents of circle A and the one circle of the piece hit at
// P (each from its touching point on that circle to the one on A); empty when P
// hits anything else, or the circles have no outer tangents.
CGeoRef OuterTangents(CToolController& c, int32_t pieceId, const ArcRecord& a, const FPoint& p) {
  CIntArray hits;
  c.CollectElementsAtPoint(pieceId, 0, p, hits, kOnElement);
  if (hits.GetSize() != 1) return {};
  CShape shape;
  if (c.GetElement(PackElementId(hits.GetAt(0), pieceId, 0), shape) == 0 || shape.GetType() != kGeomArc) return {};
  CExpansion x;
  if (!ExpandTo(g_geometry.MakeElementFromShape(shape), kGeomArc, x)) return {};
  const ArcRecord b{x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
  const double d2 = (static_cast<double>(b.cx) - a.cx) * (b.cx - a.cx) + (static_cast<double>(b.cy) - a.cy) * (b.cy - a.cy);
  const double t2 = d2 - (static_cast<double>(a.radius) - b.radius) * (a.radius - b.radius);
  if (t2 < 0) return {};
  const ArcRecord aboutA{a.cx, a.cy, static_cast<float>(std::sqrt(a.radius * a.radius + t2)), 0, 0};
  const ArcRecord aboutB{b.cx, b.cy, static_cast<float>(std::sqrt(b.radius * b.radius + t2)), 0, 0};
  FPoint onB[2], onA[2];
  if (IntersectCircles(b, aboutA, &onB[0], &onB[1]) < 0 || IntersectCircles(a, aboutB, &onA[0], &onA[1]) < 0)
    return {};
  SegmentRecord centres;
  MakeSegment(FPoint{a.cx, a.cy}, FPoint{b.cx, b.cy}, &centres);
  const auto same = [&](const FPoint& u, const FPoint& v) {
    return SideOfSegment(centres, u) == SideOfSegment(centres, v);
  };
  const CGeoRef lines[2] = {
      g_geometry.MakeLine(NewPoint(onB[0]), NewPoint(same(onB[0], onA[0]) ? onA[0] : onA[1])),
      g_geometry.MakeLine(NewPoint(onB[1]), NewPoint(same(onB[1], onA[1]) ? onA[1] : onA[0])),
  };
  return g_geometry.MakeCompositeFromArray(lines, 2);
}

}  // namespace

int16_t CDrawTool::DrawPerpendicular(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const CGeoRef base = PieceElement(c, refs[0], i, 1, pieceId);
    const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[2], i), 1, 1);
    float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    CGeoRef line;
    // A piece without the element (or a figure that cannot be made there) keeps an
    // empty place: the pieces after it still get their own.
    if (base.kind != kRefEmpty && p.kind != kRefEmpty) {
      if (length >= kShortest) {
        const CGeoRef n =
            g_geometry.PointAtAngleFrom(kAtRightAngles, nullptr, base, p, &length, SidePoint(refs[4], i, base));
        if (n.kind != kRefEmpty) line = g_geometry.MakeLine(n, p);
      } else {
        CExpansion x;
        if (ExpandTo(base, kGeomLine, x)) {
          const SegmentRecord seg{x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
          FPoint foot;
          ProjectPointOnSegment(seg, PointOfRef(p), &foot);
          line = g_geometry.MakeLine(p, NewPoint(foot));
        }
      }
    }
    made = made || line.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &line, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawTangent(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const CGeoRef a = PieceElement(c, refs[0], i, 1, pieceId);
    const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[2], i), 1, 1);
    CGeoRef figure;
    // A piece without its element or point keeps an empty place: the pieces after
    // it still get their own tangents.
    if (a.kind != kRefEmpty && p.kind != kRefEmpty) {
      CExpansion arc;
      if (ExpandTo(a, kGeomArc, arc)) {
        const ArcRecord circle{arc.points[0], arc.points[1], arc.points[2], arc.points[3], arc.points[4]};
        figure = OuterTangents(c, pieceId, circle, PointOfRef(p));
      }
      if (figure.kind == kRefEmpty) {
        float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
        if (length >= kShortest) {
          const CGeoRef q = g_geometry.PointAtAngleFrom(kAlong, nullptr, a, p, &length, SidePoint(refs[3], i, a));
          if (q.kind != kRefEmpty) figure = g_geometry.MakeLine(p, q);
        } else {
          figure = g_geometry.MakeTangentLine(a, g_geometry.GetStartPoint(a), p, g_geometry.GetStartPoint(p));
        }
      }
    }
    made = made || figure.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &figure, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
