// Mirroring and turn-and-move of elements by rewriting their point cells, each cell
// once per operation, and the same turn-and-move carried over to pattern elements.
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"

namespace {

// The point references of a line, an arc, or a curve's or polyline's points.
int DefiningPointCount(const CGeoRef& c) {
  switch (c.kind) {
    case kGeomLine: return 2;
    case kGeomArc: return 3;
    case kGeomSmoothCurve:
    case kGeomPolyline: return c.count;
    default: return 0;
  }
}

}  // namespace

CGeoRef CGeometryEngine::MirrorInPlace(CGeoRef e, CGeoRef axis) {
  TransformPointOnce(0, CGeoRef{});
  // A mirror in an axis of no length would reflect through its point: nothing moves.
  {
    ExpandedElement a(*this, axis);
    if (a.kind != kGeomLine || !a.Has() || !(a.Segment().length > 0.00001f)) return e;
  }
  const int n = GetComponentCount(e);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (c.kind == kGeomPoint) {
      TransformPointOnce(2, c, nullptr, nullptr, nullptr, &axis);
      continue;
    }
    const int k = DefiningPointCount(c);
    if (k <= 0) continue;
    std::vector<CGeoRef> refs(static_cast<size_t>(k));
    ReadElementCells(c, 1, refs.data(), static_cast<int16_t>(k));
    for (const CGeoRef& p : refs) TransformPointOnce(2, p, nullptr, nullptr, nullptr, &axis);
  }
  return e;
}

CGeoRef CGeometryEngine::RotateMoveElement(CGeoRef e, CGeoRef centre, const float* angle, CGeoRef target) {
  TransformPointOnce(0, CGeoRef{});
  if (angle == nullptr) return {};
  FPoint from, to;
  {
    ExpandedElement p(*this, centre), q(*this, target);
    if (!p.Has() || !q.Has()) return {};
    from = p.First();
    to = q.First();
  }
  const auto turn = [&](const CGeoRef& point) { TransformPointOnce(1, point, &from, angle, &to); };
  CGeoRef result;
  const int n = GetComponentCount(e);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CGeoRef work = c;
    if (c.kind == kRefTagged || c.kind == kRefTaggedNoElement) {
      ExpandedElement x(*this, c);
      if (x.Has() && (x.kind == kGeomText || x.kind == kGeomTwoArmMark)) {
        const FPoint at = x.First();
        work = MakePoint(&at.x, &at.y);
      } else if (x.Has() && x.kind == kGeomPolyline) {
        work = MakeElement(x.kind, x.counts, x.points);
      } else {
        work = CloneElement(c);
      }
      // A tag whose element is gone keeps its place in the result, so that the
      // result's components stay in step with E's.
      if (work.kind == kRefEmpty) work = c;
    }
    switch (work.kind) {
      case kGeomPoint:
        turn(work);
        break;
      case kGeomLine:
      case kGeomArc:
      case kGeomSmoothCurve: {
        const int k = DefiningPointCount(work);
        std::vector<CGeoRef> refs(static_cast<size_t>(k > 0 ? k : 0));
        if (k > 0) ReadElementCells(work, 1, refs.data(), static_cast<int16_t>(k));
        for (const CGeoRef& p : refs) turn(p);
        break;
      }
      case kGeomText:
      case kGeomTwoArmMark:
        turn(ReadRefCell(work.poolIndex));
        break;
      default:
        break;  // polylines and other kinds stay where they are
    }
    if (c.kind == kRefTaggedNoElement) {
      ExpandedElement x(*this, work);
      if (x.Has()) WritePointCell(c.poolIndex, x.First());
    }
    result = MakeComposite(result, &work, 1);
  }
  return result;
}

CGeoRef CGeometryEngine::RotateMovePatternElements(CEngineModelPort* context, CGeoRef e, CGeoRef centre,
                                                   const float* angle, CGeoRef target) {
  TransformPointOnce(0, CGeoRef{});
  const CGeoRef moved = RotateMoveElement(e, centre, angle, target);
  if (moved.kind == kRefEmpty) return e;
  FPoint from, to;
  {
    ExpandedElement p(*this, centre), q(*this, target);
    from = p.First();
    to = q.First();
  }
  const int n = GetComponentCount(e);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (c.kind != kRefTagged) continue;
    CExpansion now;
    Expand(GetComponents(moved, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), now);
    if (!now.HasArrays()) continue;
    ExpandedElement own(*this, c);
    if (!own.Has()) continue;
    if (own.kind == kGeomText) {
      // The text goes to its turned position and turns with it.
      auto* rec = static_cast<uint8_t*>(own.counts);
      RecSetF32(rec, TextRec::kAngle2, RecF32(rec, TextRec::kAngle2) + *angle);
      own.points[0] = now.points[0];
      own.points[1] = now.points[1];
      UpdateTaggedElement(context, 0, c, own.kind, own.counts, own.points);
    } else if (own.kind == kGeomTwoArmMark) {
      // The working point stood for the mark's corner; its arms turn with it.
      TransformElementGeometry(2, 1, &from.x, angle, nullptr, nullptr, own.kind, own.points, own.counts);
      TransformElementGeometry(1, 1, &from.x, &to.x, nullptr, nullptr, own.kind, own.points, own.counts);
      UpdateTaggedElement(context, 0, c, own.kind, own.counts, own.points);
    } else {
      UpdateTaggedElement(context, 0, c, now.kind, now.counts, now.points);
    }
  }
  return e;
}
