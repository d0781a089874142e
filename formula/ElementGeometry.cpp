/*
 * Turns elements of the pattern model into references in the shared g_geometry pool and works out
 * places on them: an end, a point at a distance, the length up to a foot. A caller first fills an
 * ElementGeometry through FetchElement or FetchCurrentElement, the latter depending on the current
 * size held in g_drawState. ElementEnd and PointAlong then read that structure, and PickSide and
 * LengthToFoot build on those two. Failure is mostly reported by a false return, so the result
 * must be checked before the output is used.
 */
#include "formula/ElementGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Outline.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kCoincide = 0.005f;
constexpr int32_t kMaxElementNumber = 0xFFFFF;  // the number field of a packed id

// Copies the coordinates because MakePoint takes pointers to non-const floats and p is const.
CGeoRef PointRef(const FPoint& p) {
  float x = p.x, y = p.y;
  return g_geometry.MakePoint(&x, &y);
}

}  // namespace

// Leaves *out untouched on failure, so a caller that ignores the result keeps its old value.
bool FirstPoint(CGeoRef r, FPoint* out) {
  CExpansion x;
  g_geometry.Expand(r, x);
  if (x.points == nullptr) return false;
  *out = x.First();
  return true;
}

bool PointOfRef(CGeoRef r, FPoint* out) {
  const CGeoRef start = g_geometry.GetStartPoint(r);
  return !start.IsEmpty() && FirstPoint(start, out);
}

// Components are numbered from 1. A passed-over component does not break the chain: if the third
// of four cannot be placed, the lines run 1-2 and 2-4.
CGeoRef LinesThroughPoints(CGeoRef chain, int count) {
  std::vector<CGeoRef> lines;
  FPoint previous;
  bool havePrevious = false;
  for (int i = 1; i <= count; ++i) {
    FPoint p;
    if (!PointOfRef(g_geometry.GetComponents(chain, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &p)) continue;
    if (havePrevious) {
      const CGeoRef a = g_geometry.MakePoint(&previous.x, &previous.y);
      const CGeoRef b = g_geometry.MakePoint(&p.x, &p.y);
      lines.push_back(g_geometry.MakeLineFromPoints(1, a, b));
    }
    previous = p;
    havePrevious = true;
  }
  if (lines.empty()) return CGeoRef{};
  return g_geometry.MakeCompositeFromArray(lines.data(), static_cast<int16_t>(lines.size()));
}

// The output is reset first, so after any failure it holds an empty reference, type -1 and length
// 0 rather than an earlier element's data.
bool FetchElement(CCommandContext* context, int32_t id, ElementGeometry* out) {
  *out = ElementGeometry{};
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  const int32_t number = GetElementIdNumber(id);
  if (model == nullptr || number < 1) return false;
  CShape shape;
  if (model->GetElement(id, shape) == 0) return false;
  const int16_t type = shape.GetType();
  if (type == -1 || type == kGeomEmpty) return false;
  const CGeoRef ref = g_geometry.MakeElementFromShape(shape);
  if (ref.IsEmpty()) return false;
  out->ref = ref;
  out->type = type;
  out->number = number;
  out->length = g_geometry.GetLength(ref);  // a line's: the distance of its two points
  return true;
}

bool FetchCurrentElement(CCommandContext* context, int32_t number, ElementGeometry* out) {
  if (number < 1 || number > kMaxElementNumber) {  // a larger one would alias a small one
    *out = ElementGeometry{};
    return false;
  }
  return FetchElement(context, PackElementId(number, g_drawState.GetCurrentSize(), 0), out);
}

FPoint ElementEnd(const ElementGeometry& e, int k) {
  CExpansion x;
  g_geometry.Expand(e.ref, x);
  if (x.points == nullptr) return FPoint{};
  const bool start = k == 1;
  switch (x.kind) {
    case kGeomLine: {
      const SegmentRecord* seg = reinterpret_cast<const SegmentRecord*>(x.points);
      // A segment record keeps its start, unit direction and length, so the end is computed: start
      // (1, 2), direction (0.6, 0.8) and length 5 give (4, 6).
      return start ? seg->Start() : FPoint{seg->sx + seg->ux * seg->length, seg->sy + seg->uy * seg->length};
    }
    case kGeomArc: {
      const ArcRecord* arc = reinterpret_cast<const ArcRecord*>(x.points);
      // The record's angles are in degrees, while cos and sin take radians.
      const float a = (start ? arc->startAngle : arc->endAngle) * kDegree;
      return {arc->cx + arc->radius * std::cos(a), arc->cy + arc->radius * std::sin(a)};
    }
    case kGeomSmoothCurve: {
      CGeoRef s, t;
      FPoint a{}, b{};
      g_geometry.GetEndPoints(e.ref, &s, &t, &a, &b);
      return start ? a : b;
    }
    case kGeomPolyline: {
      const int n = x.CountWord();
      // Points lie as x, y pairs in one float array: with n = 3 the last point is at indices 4 and
      // 5. A count below 1 falls back to the first point.
      return start || n < 1 ? x.First() : FPoint{x.points[2 * (n - 1)], x.points[2 * (n - 1) + 1]};
    }
    default:
      return x.First();
  }
}

bool PointAlong(const ElementGeometry& e, float distance, const FPoint& from, FPoint* out) {
  switch (e.type) {
    case kGeomPoint:
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve: {
      const CGeoRef at = g_geometry.PointAtDistance(e.ref, &distance, PointRef(from));
      return at.GetKind() == kGeomPoint && FirstPoint(at, out);
    }
    case kGeomPolyline: {
      // An outline read from a pattern file: walked along its points from the end
      // nearer `from`, as a line is, so that a snap near its last point finds that
      // point and its tag finds it again in every size.
      CExpansion x;
      g_geometry.Expand(e.ref, x);
      const int n = x.CountWord();
      if (x.points == nullptr || n < 1) return false;
      const auto* p = reinterpret_cast<const FPoint*>(x.points);
      std::vector<FPoint> course(p, p + n);
      // Strictly nearer, so on a tie, as with a closed outline, the stored direction is kept. Only
      // the copy is reversed; the expansion's own points stay as they are.
      if (geom::Dist(from, course.back()) < geom::Dist(from, course.front())) std::reverse(course.begin(), course.end());
      return PointAtPolylineLength(course.data(), n, distance, out) == 0;
    }
    case kGeomPicture:
    case kGeomDrawBlock: {
      CGeoRef s, t;
      FPoint a{}, b{};
      g_geometry.GetEndPoints(e.ref, &s, &t, &a, &b);
      *out = {(a.x + b.x) / 2, (a.y + b.y) / 2};
      return true;
    }
    default:
      return FirstPoint(e.ref, out);
  }
}

// Distance 0 makes PointAlong return the end nearer the pick, which is then compared with the
// start. When both ends coincide the answer is therefore 1.
int PickSide(const ElementGeometry& e, const FPoint& pick) {
  FPoint near{};
  if (!PointAlong(e, 0.0f, pick, &near)) return 2;
  const FPoint start = ElementEnd(e, 1);
  return PointsCoincide(near.x, near.y, start.x, start.y, kCoincide) ? 1 : 2;
}

bool LengthToFoot(const ElementGeometry& e, int k, const FPoint& p, float* out) {
  const CGeoRef foot = g_geometry.ProjectPoint(e.ref, PointRef(p), PointRef(p));
  if (foot.GetKind() != kGeomPoint) return false;
  // The part runs from end k to the foot, so k decides which side of the foot is measured: on a
  // line of length 10 with its foot 3 from the start, k = 1 gives 3 and k = 2 gives 7.
  const CGeoRef part = g_geometry.GetSubElement(e.ref, PointRef(ElementEnd(e, k)), CGeoRef{}, foot, CGeoRef{});
  *out = part.IsEmpty() ? 0.0f : g_geometry.GetLength(part);
  return true;
}

FPoint PointTowards(const FPoint& a, const FPoint& b, float distance) {
  SegmentRecord seg;
  MakeSegment(a, b, &seg);
  FPoint out = a;
  // Passing a as the reference point too makes its own end the nearer one, so the distance counts
  // from a: from (0, 0) towards (10, 0), 3 gives (3, 0) and 12 gives (12, 0).
  PointAtDistanceFromNearerEnd(seg, a, distance, &out);
  return out;
}
