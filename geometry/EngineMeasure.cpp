// Lengths, distances, measuring along smoothed curves, angle measures, the running
// sense of arcs, and the two constructions built on them: lines joining two elements
// at equal steps, and a trimmed curve re-fitted without its trim.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CurveMeasure.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "geometry/EngineModelPort.h"
#include "geometry/CurveTransfer.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

// Turns the radians of the arc sine in MeasureAngle into degrees; it agrees with 180/pi to within
// 0.000002.
constexpr double kChordFactor = 57.29578121995553;
constexpr float kUntrimmed = 0.001f;  // trim distances below this in size mean none

// Whether an element of the piece already runs through both points.
bool AlreadyJoined(CEngineModelPort& model, int32_t pieceId, const FPoint& a, const FPoint& b) {
  // One shared element number is enough, so an element that bends between the points or runs on
  // past them counts as well.
  CIntArray atA, atB;
  model.CollectElementsAtPoint(pieceId, 0, a, atA, 0);
  model.CollectElementsAtPoint(pieceId, 0, b, atB, 0);
  for (int i = 0; i < atA.GetSize(); ++i)
    if (atB.Find(atA.GetAt(i)) >= 0) return true;
  return false;
}

}  // namespace

// An answer of 0 also stands for an element that cannot be expanded and for kinds without a
// length, such as points.
float CGeometryEngine::GetLength(CGeoRef element) {
  // A composite expands as its first component but has no length of its own.
  if (element.GetKind() == kRefComposite || element.GetKind() == kRefJoined) return 0;
  ExpandedElement e(*this, element);
  if (!e.Has()) return 0;
  switch (e.kind) {
    case kGeomLine:
      return e.Segment().length;
    case kGeomArc: {
      float length = 0;
      CalcArcLength(e.Arc(), &length);
      return length;
    }
    case kGeomSmoothCurve:
      return CourseLength(e.Points(), e.Count());
    case kGeomPolyline: {
      double total = 0;
      // For a polyline Count() is the number of vertices, so a single vertex adds up to 0. The sum
      // is kept in double and narrowed once at the end.
      for (int i = 1; i < e.Count(); ++i) total += geom::Dist(e.Points()[i - 1], e.Points()[i]);
      return static_cast<float>(total);
    }
    default:
      return 0;
  }
}

float CGeometryEngine::PointDistance(CGeoRef a, CGeoRef b) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (ea.kind != kGeomPoint || eb.kind != kGeomPoint || !ea.Has() || !eb.Has()) return 0;
  return static_cast<float>(geom::Dist(ea.First(), eb.First()));
}

int16_t CGeometryEngine::MeasureAlongCurve(int16_t mode, const FPoint* points, int16_t n,
                                           const FPoint& ref, float* values, int16_t k,
                                           FPoint* outPoints) {
  return MeasureAlongCourse(mode, points, n, ref, values, k, outPoints);
}

// A line is measured straight from its end nearer ref to the target, a smoothed curve along its
// course. Other kinds give 0.
float CGeometryEngine::DistanceAlongElement(CGeoRef element, CGeoRef ref, CGeoRef target) {
  ExpandedElement e(*this, element);
  if (!e.Has() || (e.kind != kGeomLine && e.kind != kGeomSmoothCurve)) return 0;
  if (e.kind == kGeomLine) {
    float zero = 0;
    return PointDistance(PointAtDistance(element, &zero, ref), target);
  }
  // Measuring from the end nearer the reference point walks from the same end as
  // measuring from that end itself.
  ExpandedElement r(*this, ref);
  ExpandedElement to(*this, target);
  if (!to.Has()) return 0;
  // A ref that is not a usable point is replaced by the curve's own first point.
  const FPoint from = r.kind == kGeomPoint && r.Has() ? r.First() : e.First();
  float value = 0;
  FPoint q = to.First();
  // The target goes in through the non-const outPoints parameter, hence the local copy q; the
  // distance comes back in value.
  MeasureAlongCurve(4, e.Points(), e.Count(), from, &value, 1, &q);
  return value;
}

// Mode 3 gives the direction from a to b, mode 1 the turn about a from b to c, and mode 2 the
// signed angle at a whose chord has the length in value. Only modes 1 and 2 need c, and only mode
// 2 reads value.
float CGeometryEngine::MeasureAngle(int16_t mode, CGeoRef a, CGeoRef b, CGeoRef c, const float* value) {
  if (mode < 1 || mode > 3) return 0;
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  if (!ea.Has() || !eb.Has()) return 0;
  const FPoint pa = ea.First(), pb = eb.First();
  if (mode == 3) {
    float angle = 0;
    CalcSegmentAngleDeg(pa, pb, &angle);
    return angle;
  }
  ExpandedElement ec(*this, c);
  if (!ec.Has()) return 0;
  const FPoint pc = ec.First();
  if (mode == 1) {
    float toB = 0, toC = 0;
    CalcSegmentAngleDeg(pa, pb, &toB);
    CalcSegmentAngleDeg(pa, pc, &toC);
    // The turn is brought to 0 or above: with b at 350 and c at 10 degrees, 10 - 350 = -340
    // becomes 20.
    double angle = static_cast<double>(toC) - toB;
    if (toC < toB) angle += 360;
    return static_cast<float>(angle);
  }
  SegmentRecord chord;
  if (MakeSegment(pa, pb, &chord) != 0 || value == nullptr) return 0;
  // In a circle of radius |ab|, half the chord over the radius is the sine of half the angle. With
  // |ab| = 10 and a chord of 10, x is 0.5, the arc sine 30 degrees and the angle 60.
  const double x = *value / (2.0 * chord.length);
  // A chord longer than the diameter fits no angle, and asin would yield NaN: a chord of 25 at
  // radius 10 gives x = 1.25.
  if (std::fabs(x) > 1) return 0;
  double angle = 2 * std::asin(x) * kChordFactor;
  if (SideOfSegment(chord, pc) == -1) angle = -angle;
  return static_cast<float>(angle);
}

// Compares the direction from the centre to the stored start point with the record's startAngle: 1
// when they agree, -1 when the arc was drawn from its other end. Anything that cannot be decided
// counts as 1. OffsetElement swaps the end cells of its copy on -1.
int16_t CGeometryEngine::GetArcDirection(CGeoRef element) {
  // Only a stored arc knows the point it was drawn from; its first cell holds it.
  const CGeoRef arcRef = GetComponents(element, 1, 1);
  if (arcRef.GetKind() != kGeomArc) return 1;
  ExpandedElement e(*this, arcRef);
  if (!e.Has()) return 1;
  CGeoRef startRef;
  ReadElementCells(arcRef, 1, &startRef, 1);
  ExpandedElement start(*this, startRef);
  if (!start.Has()) return 1;
  const ArcRecord arc = e.Arc();
  float a = 0;
  CalcSegmentAngleDeg(FPoint{arc.cx, arc.cy}, start.First(), &a);
  const double s = arc.startAngle;
  // Equal directions may differ by a full turn: 359.995 against 0.002 matches only after 360 is
  // taken off, leaving -0.007.
  for (double turn : {0.0, 360.0, -360.0})
    if (std::fabs(a + turn - s) < 0.01) return 1;
  return -1;
}

// Makes up to n + 1 lines for n steps. With lengths 30 and 60 and n = 3 the steps are 10 and 20,
// joining 0 to 0, 10 to 20, 20 to 40 and 30 to 60. refA and refB settle from which end each
// element is measured.
CGeoRef CGeometryEngine::MakeConnectingLines(CEngineModelPort* context, CGeoRef a, CGeoRef refA, CGeoRef b,
                                             CGeoRef refB, int16_t n) {
  if (a.IsEmpty() || b.IsEmpty() || n <= 0) return {};
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  const int32_t pieceId = g_drawState.GetCurrentSize();
  const float stepA = GetLength(a) / n;
  const float stepB = GetLength(b) / n;
  CGeoRef result;
  for (int i = 1; i <= n + 1; ++i) {
    // Each distance is multiplied out from i rather than summed, so rounding does not build up
    // towards the last line.
    const float tA = static_cast<float>(i - 1) * stepA;
    const float tB = static_cast<float>(i - 1) * stepB;
    const CGeoRef pA = PointAtDistance(a, &tA, refA);
    const CGeoRef pB = PointAtDistance(b, &tB, refB);
    // An element along which no point can be placed (a polyline) gives no join:
    // a line from an empty reference would start at the origin.
    if (pA.IsEmpty() || pB.IsEmpty()) continue;
    // Only the first and last line are compared with the piece, and only when there is a model;
    // the lines between are added regardless.
    if ((i == 1 || i == n + 1) && model != nullptr &&
        AlreadyJoined(*model, pieceId, PointOf(pA), PointOf(pB)))
      continue;
    result = AppendElement(result, MakeLine(pA, pB));
  }
  return result;
}

// Returns the refitted curve, or the element unchanged when it is no smoothed curve, has no trim
// or cannot be refitted. The result is empty only when the element cannot be fetched. The model is
// written to only when update is 1.
CGeoRef CGeometryEngine::FlattenCurve(CEngineModelPort* context, int32_t pieceId, int32_t number,
                                      int16_t update) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  if (number < 1 || model == nullptr) return {};
  const int32_t id = PackElementId(number, pieceId, 0);
  CShape shape;
  if (model->GetElement(id, shape) == 0 || shape.GetType() == -1 || shape.GetType() == kGeomEmpty) return {};

  int16_t kind = 0;
  std::vector<FPoint> control;
  int n = 0;
  {
    HeapBlock<float> points;
    HeapBlock<void> counts;
    shape.CopyPoints(&kind, points.out(), counts.out());
    if (kind == kGeomSmoothCurve && points && counts) n = *static_cast<const int16_t*>(counts.get());
    // The loop runs to n inclusive because the pair after the n control points holds the trim
    // distances; they end up in control[n].
    for (int i = 0; i <= n && n > 0; ++i) control.push_back({points.get()[2 * i], points.get()[2 * i + 1]});
  }
  const CGeoRef element = MakeElementFromShape(shape);
  // n is tested first, since control is empty when n is 0 and control[n] would not exist.
  if (n < 1 || (std::fabs(control[n].x) < kUntrimmed && std::fabs(control[n].y) < kUntrimmed)) return element;

  // Control points where other elements meet the curve stay where they are.
  std::vector<FPoint> retained;
  CIntArray through;
  // The curve's own id is excluded; otherwise it would be found at its own points.
  for (int i = 0; i < n; ++i)
    if (model->CollectElementsAtPoint(pieceId, id, control[i], through, 0) > 0) retained.push_back(control[i]);

  std::vector<FPoint> fitted;
  const int made = RefitTrimmedCurve(control.data(), n, retained.data(), static_cast<int>(retained.size()), fitted);
  if (made < 1) return element;
  const int16_t word = static_cast<int16_t>(made);
  // element was built before the shape is changed here, so a failure still returns the curve as it
  // was.
  if (shape.SetGeometry(kGeomSmoothCurve, &fitted[0].x, &word) != 0) return element;
  if (update == 1) model->UpdateElement(kUpdateGeometry, id, shape);
  return MakeElementFromShape(shape);
}
