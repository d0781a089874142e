// The geometry of the operation codes: where each code places its first point from
// the base and current positions of its reference points and its amounts, one
// handler per code in a table built from the code list.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {

FPoint Add(const FPoint& a, const FPoint& b) { return FPoint{a.x + b.x, a.y + b.y}; }
FPoint Sub(const FPoint& a, const FPoint& b) { return FPoint{a.x - b.x, a.y - b.y}; }
FPoint Scale(const FPoint& a, float f) { return FPoint{a.x * f, a.y * f}; }
float Distance(const FPoint& a, const FPoint& b) { return static_cast<float>(geom::Dist(a, b)); }

FPoint Rotate(const FPoint& p, const FPoint& centre, float degrees) {
  // The angle is in degrees, so callers that compute one in radians multiply it by 57.29578 first.
  FPoint out = p;
  RotatePoint(centre, degrees, p, &out);
  return out;
}


// The points of an engine reference: a point, or the first two components of a pair.
bool RefPoints(CGeoRef r, FPoint* first, FPoint* second) {
  // An empty reference fails before either output is written. A plain point fills just the first
  // output, so a caller that asks for two should give the second a starting value.
  if (r.IsEmpty()) return false;
  if (CGeometryEngine::GetComponentCount(r) >= 2) {
    *first = g_geometry.PointOf(g_geometry.GetComponents(r, 1, 1));
    if (second != nullptr) *second = g_geometry.PointOf(g_geometry.GetComponents(r, 2, 2));
    return true;
  }
  *first = g_geometry.PointOf(r);
  return true;
}

CGeoRef PointRef(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// The line through p along x (mode 4) or y (mode 1), 10 long: the engine's point pair.
bool AxisLine(const FPoint& p, int16_t mode, ElementPoints* out) {
  const float ten = 10.0f;
  FPoint a{}, b{};
  if (!RefPoints(g_geometry.PointPairByOffset(mode, PointRef(p), &ten), &a, &b)) return false;
  // Points closer than 0.001 give no usable direction, so the line is refused instead of being
  // crossed with something.
  if (Distance(a, b) < 0.001f) return false;
  *out = MakeLinePoints(a, b);
  return true;
}

// The line through `through` parallel to the base direction from `from` to `to`, on
// the side of `toward`: the engine's point at angle 0 from the line, 10 away.
bool ParallelLine(const FPoint& from, const FPoint& to, const FPoint& through, const FPoint& toward,
                  ElementPoints* out) {
  // The base points supply the direction and have to be at least 0.001 apart; the position comes
  // from `through`. A base from (0,0) to (10,0) with `through` at (10,3) gives the line y = 3.
  if (Distance(from, to) < 0.001f) return false;
  const CGeoRef base = g_geometry.MakeLineXY(&from.x, &from.y, &to.x, &to.y);
  if (base.IsEmpty()) return false;
  const float ten = 10.0f;
  const CGeoRef q = g_geometry.PointAtAngleFrom(2, nullptr, base, PointRef(through), &ten, PointRef(toward));
  FPoint p{};
  // An engine answer that is empty or falls on `through` itself cannot span a line, so both end in
  // failure.
  if (!RefPoints(q, &p, nullptr) || Distance(p, through) < 0.001f) return false;
  *out = MakeLinePoints(through, p);
  return true;
}

}  // namespace

// One evaluation of an operation: its slots and what the handlers ask of the
// evaluator (the reference and bound pieces, point keys, graded geometry).
class COperationCall {
 public:
  // The slot arrays are used through pointers, not copied, so this object must not outlive the
  // slots or the formula. Indexes follow the point and number names: entry 1 is point 1 or N1, and
  // the handlers leave entry 0 unread.
  COperationCall(CPatternFormula& formula, OperationSlots& slots)
      : f(formula), s(slots), B(slots.base), C(slots.current), N(slots.value),
        s1(formula.StartPosition(slots)), reference(formula.m_data->GetPieceTable().GetCurrentPiece()) {}

  // How far point k has moved from its base position: base (10,5) and current (12,5) give (2,0).
  FPoint Displacement(int k) const { return Sub(C[k], B[k]); }
  CPatternData* Data() const { return f.m_data; }
  int32_t BoundPiece() const { return f.m_boundPiece; }
  int32_t PointKey(int32_t n) const { return f.PointKey(n); }
  CIntArray& ChangedElements() const { return f.m_changedElements; }
  FPoint Orient(const FPoint& moved, const FPoint& centre) const { return f.Orient(moved, centre); }

  // The one element through the slots' points, in the reference piece.
  bool Through(std::initializer_list<int> slots, int32_t* number) const {
    std::vector<int32_t> keys;
    for (int k : slots) {
      // A slot number below 1 names no point, and a search with fewer points than the rule asks
      // for could settle on the wrong element, so the whole lookup fails.
      if (s.number[k] < 1) return false;
      keys.push_back(f.PointKey(s.number[k]));
    }
    CIntArray found;
    // Exactly one element has to match. With none or several the choice would be open, so the rule
    // fails instead of taking the first one found.
    if (FindElementsThroughPoints(f.m_data, reference, keys.data(), static_cast<int>(keys.size()), found) != 1)
      return false;
    *number = found.GetAt(0);
    return true;
  }
  bool Instance(int32_t piece, int32_t number, ElementPoints* e) const {
    // The id joins the element number with the piece, so a number found in the reference piece can
    // also be looked up in the bound piece. An element missing there gives false, as does one
    // whose points cannot be read.
    const CPieceElement* p = f.m_data->FindPieceElement(piece, PackElementId(number, piece, 0));
    return p != nullptr && ReadElementPoints(*p, e);
  }
  bool Graded(int32_t number, ElementPoints* e) const {
    // The frame is filled anew from the formula's state on each call. The changed elements go in
    // by address, so the grading is handed the formula's own list and not a copy.
    GradingFrame frame;
    frame.data = f.m_data;
    frame.changedElements = &f.m_changedElements;
    frame.referencePiece = reference;
    frame.boundPiece = f.m_boundPiece;
    frame.gradingBasePiece = f.m_gradingBasePiece;
    frame.ruleKind = g_gradingSwitches.second != 0 ? 1 : 0;
    frame.ruleOrder = f.m_ruleNumber;
    frame.orderedAnchors = g_gradingSwitches.first;
    return GetGradedElementGeometry(frame, number, e) == 0;
  }
  static void MoveBy(ElementPoints& e, const FPoint& d) {
    // An arc keeps its centre in the first pair of floats and its radius right behind, so moving
    // more than one pair would alter its size. For other types the loop stops at the last point,
    // which leaves values stored behind the points, such as a curve's trims, as they are.
    const int points = e.type == kGeomArc ? 1 : e.count;
    for (int i = 0; i < points; ++i) {
      e.floats[2 * static_cast<size_t>(i)] += d.x;
      e.floats[2 * static_cast<size_t>(i) + 1] += d.y;
    }
  }

  CPatternFormula& f;
  OperationSlots& s;
  const FPoint* B;  // base positions of points 1 to 4
  const FPoint* C;  // current positions
  const float* N;   // numbers 1 to 3
  const FPoint s1;  // where point 1 starts
  const int32_t reference;
};

namespace {

// A handler per code, declared for every code of the list: a code without a
// definition does not build.
template <OperationCode code>
bool Compute(COperationCall& call, FPoint* out);

// Without an operation the point stays at its start position, and the handler cannot fail.
template <>
bool Compute<OperationCode::kNone>(COperationCall& call, FPoint* out) {
  *out = call.s1;
  return true;
}

// The offset (N1, N2) is added first and the moved point is then oriented about the start, so the
// orientation acts on the offset alone.
template <>
bool Compute<OperationCode::kMov>(COperationCall& call, FPoint* out) {
  *out = call.Orient(Add(call.s1, FPoint{call.N[1], call.N[2]}), call.s1);
  return true;
}

// As for kMov, but point 2's displacement is added after the orientation and is therefore not
// changed by it.
template <>
bool Compute<OperationCode::kRmo>(COperationCall& call, FPoint* out) {
  *out = Add(call.Orient(Add(call.s1, FPoint{call.N[1], call.N[2]}), call.s1), call.Displacement(2));
  return true;
}

// The offset has an x part only; N2 and N3 play no role here.
template <>
bool Compute<OperationCode::kRef>(COperationCall& call, FPoint* out) {
  *out = call.Orient(Add(call.s1, FPoint{call.N[1], 0.0f}), call.s1);
  return true;
}

// Takes (N1, N2) as a vector, turns it by N3 radians and sets it off from the start position. With
// N3 = 0 the vector comes back unchanged before orientation.
template <>
bool Compute<OperationCode::kNwr>(COperationCall& call, FPoint* out) {
  const float* N = call.N;
  const FPoint& s1 = call.s1;
  const double pi = std::numbers::pi;
  double angle = 0;
  // A zero N1 would divide by zero, so the angle is set straight to a quarter turn up or down. If
  // N2 is zero too, the length is zero and the angle has no effect.
  if (N[1] == 0.0f)
    angle = N[3] + (N[2] > 0 ? pi / 2 : -pi / 2);
  else
    angle = std::atan(double(N[2]) / N[1]) + N[3] + (N[1] < 0 ? pi : 0.0);
  // The arctangent alone covers just the right half-plane, which is why pi was added for a
  // negative N1. For N1 = -3, N2 = 4, N3 = 0 the angle is -0.927 + 3.142 = 2.214 and the length 5,
  // which gives back (-3, 4).
  const double length = std::sqrt(double(N[1]) * N[1] + double(N[2]) * N[2]);
  *out = call.Orient(geom::MakePoint(s1.x + length * std::cos(angle), s1.y + length * std::sin(angle)), s1);
  return true;
}

// Point 1 takes a blend of the displacements of points 2 and 3, weighted by its base distances to
// them, so the nearer point has more influence.
template <>
bool Compute<OperationCode::kPmp>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  const float a = Distance(B[1], B[2]), b = Distance(B[1], B[3]);
  // With points 1, 2 and 3 all in one place the weight below would divide by zero.
  if (a + b < 0.001f) return false;
  // With a = 30 and b = 10 the weight is 0.75: if point 2 stays and point 3 moves by (8,0), point
  // 1 moves by (6,0).
  const FPoint d2 = call.Displacement(2), d3 = call.Displacement(3);
  *out = Add(Add(B[1], d2), Scale(Sub(d3, d2), a / (a + b)));
  return true;
}

// Lengthens the element through points 1 and 2 by N1 at point 1's end, after carrying it along
// with point 2. Lines and smooth curves are handled; other types fail. Unlike the other handlers
// in this table, the curve case also writes to the pattern data itself.
template <>
bool Compute<OperationCode::kEtp>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  const float* N = call.N;
  CPatternData* data = call.Data();
  const int32_t bound = call.BoundPiece();
  int32_t number = 0;
  ElementPoints shape;
  // The element is identified in the reference piece, but its shape is read from the bound piece,
  // the one whose curve is changed further down.
  if (!call.Through({1, 2}, &number) || !call.Instance(bound, number, &shape)) return false;
  ElementPoints moved = shape;
  COperationCall::MoveBy(moved, call.Displacement(2));
  if (shape.type == kGeomLine) {
    // The direction runs from point 2 to point 1, so a positive N1 lengthens the line and a
    // negative one shortens it.
    SegmentRecord u;
    if (MakeSegment(B[2], B[1], &u) != 0) return false;
    *out = Add(Add(C[2], Sub(B[1], B[2])), FPoint{u.ux * N[1], u.uy * N[1]});
    return true;
  }
  if (shape.type != kGeomSmoothCurve) return false;
  const float length = ElementLength(moved);
  // The two trim values lie directly behind the points in the float array: start and end, as
  // lengths along the curve. The pointer stays valid only while the array is not resized.
  float* trim = &moved.floats[2 * static_cast<size_t>(moved.count)];
  // Two zeros mean an untrimmed curve. The end is set to the full length first, because adding N1
  // to zero would leave a curve just N1 long.
  if (trim[0] == 0.0f && trim[1] == 0.0f) trim[1] = length;
  // The end is identified on the unmoved shape, since point 1's base position is what it is
  // compared with; the moved copy serves for the result.
  const std::vector<FPoint> course = SmoothedCourse(shape);
  if (course.empty()) return false;
  bool atStart = false;
  // Within 0.05 of an end counts as being on it. With N1 = 5 on an untrimmed curve of length 100,
  // the start trim goes from 0 to -5, or the end trim from 100 to 105.
  if (Distance(B[1], course.front()) <= 0.05f) {
    trim[0] -= N[1];
    atStart = true;
  } else if (Distance(B[1], course.back()) <= 0.05f) {
    trim[1] += N[1];
  } else {
    // A point somewhere inside the curve has no end to lengthen.
    return false;
  }
  const std::vector<FPoint> rebuilt = SmoothedCourse(moved);
  if (rebuilt.empty()) return false;
  *out = atStart ? rebuilt.front() : rebuilt.back();
  // The lengthened curve is stored in the size, with the point at its end.
  int32_t mapped = 0;
  // Storing depends on the point having a counterpart in the bound piece. Without one the handler
  // still succeeds and returns the position, but the pattern data stays untouched.
  if (data->GetPoints().MapPointToPiece(call.reference, call.PointKey(call.s.number[1]), bound, &mapped, nullptr, nullptr) == 0) {
    data->GetPoints().MovePoint(bound, mapped, out->x, out->y);
    const int32_t id = PackElementId(number, bound, 0);
    CShape curve;
    int16_t count = moved.count;
    // The id is noted as changed only after both the geometry and the element update have
    // succeeded.
    if (curve.SetGeometry(kGeomSmoothCurve, moved.floats.data(), &count) == 0 && data->ModifyElement(bound, id, curve) == 0)
      call.ChangedElements().AddUnique(id);
  }
  return true;
}

// DSH, DSV, DSE: the circle about point 2's current position through point 1's
// base distance (plus N1), crossed with a horizontal or vertical line through point
// 3, or with the graded element through points 1 and 3.
bool ComputeDistance(COperationCall& call, OperationCode code, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  // A negative N1 shortens the distance: a base distance of 50 with N1 = -10 gives a radius of 40.
  // At -50 or below no circle is left and the rule fails.
  const float radius = Distance(B[1], B[2]) + call.N[1];
  if (radius <= 0.0f) return false;
  ArcRecord circle;
  if (MakeCircleRecord(C[2], radius, &circle) != 0) return false;
  ElementPoints round;
  round.type = kGeomArc;
  round.count = 1;
  round.floats = {circle.cx, circle.cy, circle.radius, 0.0f, 0.0f};
  ElementPoints second;
  // DSE alone needs an element through points 1 and 3; DSH and DSV get by with point 3's current
  // position.
  if (code == OperationCode::kDse) {
    int32_t number = 0;
    if (!call.Through({1, 3}, &number) || !call.Graded(number, &second)) return false;
  } else if (!AxisLine(C[3], code == OperationCode::kDsh ? 4 : 1, &second)) {
    return false;
  }
  return CrossElements(round, second, C[1], out);
}

template <>
bool Compute<OperationCode::kDsh>(COperationCall& call, FPoint* out) {
  return ComputeDistance(call, OperationCode::kDsh, out);
}
template <>
bool Compute<OperationCode::kDsv>(COperationCall& call, FPoint* out) {
  return ComputeDistance(call, OperationCode::kDsv, out);
}
template <>
bool Compute<OperationCode::kDse>(COperationCall& call, FPoint* out) {
  return ComputeDistance(call, OperationCode::kDse, out);
}

// PLH, PLV, PLE, EPI: the parallel to the base direction 1-2 through point 2's
// current position, crossed with a horizontal or vertical line through point 1, the
// graded element through points 1, 3 and 4, or the parallel to the base direction 1-3.
bool ComputeParallel(COperationCall& call, OperationCode code, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  ElementPoints first, second;
  // Direction comes from the base positions and location from the current ones, so the slope of
  // 1-2 is kept however the points have moved. Point 1's current position picks the side.
  if (!ParallelLine(B[1], B[2], C[2], C[1], &first)) return false;
  if (code == OperationCode::kPlh || code == OperationCode::kPlv) {
    if (!AxisLine(C[1], code == OperationCode::kPlh ? 4 : 1, &second)) return false;
  } else if (code == OperationCode::kPle) {
    int32_t number = 0;
    // All three points have to lie on the same single element, otherwise PLE fails.
    if (!call.Through({1, 3, 4}, &number) || !call.Graded(number, &second)) return false;
  } else if (!ParallelLine(B[1], B[3], C[3], C[1], &second)) {
    return false;
  }
  return CrossElements(first, second, C[1], out);
}

template <>
bool Compute<OperationCode::kPlh>(COperationCall& call, FPoint* out) {
  return ComputeParallel(call, OperationCode::kPlh, out);
}
template <>
bool Compute<OperationCode::kPlv>(COperationCall& call, FPoint* out) {
  return ComputeParallel(call, OperationCode::kPlv, out);
}
template <>
bool Compute<OperationCode::kPle>(COperationCall& call, FPoint* out) {
  return ComputeParallel(call, OperationCode::kPle, out);
}
template <>
bool Compute<OperationCode::kEpi>(COperationCall& call, FPoint* out) {
  return ComputeParallel(call, OperationCode::kEpi, out);
}

// PMD, PMR: point 1 along the graded element through points 2 and 3, at its base
// distance from point 2 plus N1 (PMD) or at the same fraction of the length (PMR).
bool ComputeAlong(COperationCall& call, bool ratio, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  CPatternData* data = call.Data();
  const int32_t reference = call.reference;
  int32_t number = 0;
  ElementPoints shape, current;
  if (!call.Through({2, 3}, &number) || !call.Instance(reference, number, &shape)) return false;
  float bx = 0, by = 0;
  // Point 1's own coordinates in the reference piece are used here, so its slot must name a real
  // point.
  if (call.s.number[1] < 1 || data->GetPoints().GetPointCoords(reference, call.PointKey(call.s.number[1]), &bx, &by) != 0)
    return false;
  const CPieceElement* p = data->FindPieceElement(reference, PackElementId(number, reference, 0));
  // A distance along the element makes sense only for a point that lies on it.
  if (p == nullptr || !p->HitTest(FPoint{bx, by}, 0.0f)) return false;
  if (!call.Graded(number, &current)) return false;
  const std::vector<FPoint> whole = ElementCourse(shape), now = ElementCourse(current);
  // A course needs at least two points to have a length to measure along.
  if (whole.size() < 2 || now.size() < 2) return false;
  // The difference is taken without its sign, because point 2 may lie on either side of point 1
  // along the course.
  const float base = std::fabs(DistanceAlongCourse(whole, FPoint{bx, by}) - DistanceAlongCourse(whole, B[2]));
  FPoint c2 = C[2], c3 = C[3];
  if (Distance(c3, now.front()) < Distance(c2, now.front())) std::swap(c2, c3);
  const float from = DistanceAlongCourse(now, c2), to = DistanceAlongCourse(now, c3);
  float d = base + call.N[1];
  // The fraction replaces the plain distance, so N1 has no influence on PMR. With a base distance
  // of 25 on an element 100 long and 120 between the graded points, d becomes 120 * 25 / 100 = 30.
  if (ratio) {
    const float total = ElementLength(shape);
    if (total <= 0.0f) return false;
    d = std::fabs(to - from) * base / total;
  }
  *out = PointAlongCourse(now, to >= from ? from + d : from - d);
  return true;
}

template <>
bool Compute<OperationCode::kPmd>(COperationCall& call, FPoint* out) {
  return ComputeAlong(call, false, out);
}
template <>
bool Compute<OperationCode::kPmr>(COperationCall& call, FPoint* out) {
  return ComputeAlong(call, true, out);
}

// VEX, VEY: the bound element through points 1 and 2, moved with point 2, crossed
// with the vertical (VEX) or horizontal (VEY) line N1 from point 1's base position.
bool ComputeAxisCrossing(COperationCall& call, bool vertical, FPoint* out) {
  const FPoint* B = call.B;
  const float* N = call.N;
  int32_t number = 0;
  ElementPoints bound;
  if (!call.Through({1, 2}, &number) || !call.Instance(call.BoundPiece(), number, &bound)) return false;
  COperationCall::MoveBy(bound, call.Displacement(2));
  // The second point, 100 away, merely gives the line its direction. For VEX with point 1's base x
  // at 20 and N1 = 5 the line is x = 25, wherever point 1 is now.
  const ElementPoints line = vertical ? MakeLinePoints(FPoint{B[1].x + N[1], B[1].y}, FPoint{B[1].x + N[1], B[1].y + 100})
                                      : MakeLinePoints(FPoint{B[1].x, B[1].y + N[1]}, FPoint{B[1].x + 100, B[1].y + N[1]});
  return CrossElements(bound, line, B[1], out);
}

template <>
bool Compute<OperationCode::kVex>(COperationCall& call, FPoint* out) {
  return ComputeAxisCrossing(call, true, out);
}
template <>
bool Compute<OperationCode::kVey>(COperationCall& call, FPoint* out) {
  return ComputeAxisCrossing(call, false, out);
}

template <>
bool Compute<OperationCode::kPer>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  SegmentRecord seg;
  // The length of 2-3 is a divisor further down, so a base line shorter than 0.01 is refused.
  if (MakeSegment(B[2], B[3], &seg) != 0 || Distance(B[2], B[3]) < 0.01f) return false;
  FPoint foot{};
  ProjectPointOnSegment(seg, B[1], &foot);
  LineEquation baseLine, currentLine;
  if (CalcLineEquation(B[2], B[3], &baseLine) != 0) return false;
  float h = 0.0f;
  SignedDistanceToLine(B[1], baseLine, &h);
  if (CalcLineEquation(C[2], C[3], &currentLine) != 0) return false;
  FPoint q{};
  // With the foot 4 along a base line of 10 the fraction is 0.4, so on a current line of 20 the
  // point q lies 8 from point 2.
  MovePointAlongLine(C[2], currentLine, Distance(B[2], foot) / Distance(B[2], B[3]) * Distance(C[2], C[3]), &q);
  // A point on the line has no side to be set off to. It stays at q, and N1 is not applied.
  if (std::fabs(h) < 0.001f) {
    *out = q;
    return true;
  }
  // Turning point 3 about point 2 by a quarter circle gives the perpendicular, and the sign of h
  // chooses the side on which point 1 lay.
  const FPoint turned = Rotate(C[3], C[2], h > 0 ? 90.0f : -90.0f);
  SegmentRecord normal;
  if (MakeSegment(C[2], turned, &normal) != 0) return false;
  const float reach = std::fabs(h) + call.N[1];
  *out = Add(q, FPoint{normal.ux * reach, normal.uy * reach});
  return true;
}

// ART, DRT: point 1, moved N2 along the bound element through points 1 and 2 and
// with point 2, turned about point 2's current position by N1 degrees (ART) or by
// the angle whose tangent is N1 over the distance (DRT).
bool ComputeTurn(COperationCall& call, bool byDistance, FPoint* out) {
  const FPoint* B = call.B;
  const float* N = call.N;
  int32_t number = 0;
  ElementPoints bound;
  if (!call.Through({1, 2}, &number) || !call.Instance(call.BoundPiece(), number, &bound)) return false;
  FPoint b1 = B[1], u{};
  if (GetElementDirection(bound, B[1], B[2], &u) == 0) b1 = Add(Add(B[1], Scale(u, N[2])), call.Displacement(2));
  float angle = N[1];
  if (byDistance) {
    const float d = Distance(b1, B[2]);
    // The distance is the divisor of the tangent, so a point practically at the centre cannot be
    // turned this way.
    if (d < 0.0001f) return false;
    // N1 = 10 at a distance of 100 is a tangent of 0.1, which is about 5.71 degrees.
    angle = static_cast<float>(std::atan(N[1] / d) * 57.29578);
  }
  *out = Rotate(b1, call.C[2], angle);
  return true;
}

template <>
bool Compute<OperationCode::kArt>(COperationCall& call, FPoint* out) {
  return ComputeTurn(call, false, out);
}
template <>
bool Compute<OperationCode::kDrt>(COperationCall& call, FPoint* out) {
  return ComputeTurn(call, true, out);
}

// Shifts the two elements that meet in point 1 sideways, by N1 for the one to point 2 and N2 for
// the one to point 3, fits their far ends to the current positions, and takes the crossing of the
// results.
template <>
bool Compute<OperationCode::kEep>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  ElementPoints mapped[2];
  FPoint offsetStart{};
  for (int k = 0; k < 2; ++k) {
    const int other = k == 0 ? 2 : 3;
    int32_t number = 0;
    ElementPoints bound;
    FPoint u{};
    if (!call.Through({1, other}, &number) || !call.Instance(call.BoundPiece(), number, &bound)) return false;
    if (GetElementDirection(bound, B[1], B[other], &u) != 0) return false;
    const float n = call.N[k + 1];
    // (-u.y, u.x) is the direction turned by a quarter circle: for u = (1,0) and n = 5 the start
    // moves by (0,5), and a negative n moves it to the other side.
    offsetStart = Add(B[1], FPoint{-u.y * n, u.x * n});
    if (!MapElement(bound, B[1], B[other], offsetStart, call.C[other], &mapped[k])) return false;
  }
  // After the loop offsetStart holds the start of the second element, the one towards point 3.
  return CrossElements(mapped[0], mapped[1], offsetStart, out);
}

template <>
bool Compute<OperationCode::kPev>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  const FPoint carried = Add(C[2], Sub(B[1], B[2]));
  float before = 0.0f, after = 0.0f;
  if (CalcSegmentAngle(B[3], B[4], &before) != 0 || CalcSegmentAngle(C[3], C[4], &after) != 0) return false;
  const FPoint turned = Rotate(carried, C[2], static_cast<float>((after - before) * 57.29578));
  SegmentRecord ray;
  // The ray also supplies the length to be extended: at 10 from point 2 with N1 = 2 the result
  // lies 12 away. A point that coincides with point 2 has no direction and fails.
  if (MakeSegment(C[2], turned, &ray) != 0) return false;
  *out = Add(C[2], Scale(FPoint{ray.ux, ray.uy}, ray.length + call.N[1]));
  return true;
}

template <>
bool Compute<OperationCode::kEle>(COperationCall& call, FPoint* out) {
  // A rule that cannot lengthen its elements fails, so that the grading check
  // reports it instead of leaving the point where it was.
  int32_t first = 0, second = 0;
  ElementPoints a, b;
  if (!call.Through({1, 2}, &first) || !call.Through({1, 3}, &second)) return false;
  if (!call.Instance(call.reference, first, &a) || !call.Instance(call.reference, second, &b)) return false;
  // Both shapes come from the reference piece, while points 2 and 3 enter with their current
  // positions. N1 belongs to the element towards point 2 and N2 to the one towards point 3.
  return IntersectLengthAdjustedElements(a, call.N[1], call.C[2], b, call.N[2], call.C[3], call.B[1], out) == 0;
}

// The straight line between the base positions serves as the shape, so DLH and DLV work without an
// element joining points 1 and 2, which ELH and ELV require.
template <>
bool Compute<OperationCode::kDlh>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  return SolveLengthKeepingPoint(1, B[1], B[2], call.C[2], MakeLinePoints(B[1], B[2]), call.N[1], call.N[2], out) == 0;
}
template <>
bool Compute<OperationCode::kDlv>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  return SolveLengthKeepingPoint(2, B[1], B[2], call.C[2], MakeLinePoints(B[1], B[2]), call.N[1], call.N[2], out) == 0;
}

// ELH, ELV: the length-keeping solution (horizontal mode 1, vertical 2) along the
// element through points 1 and 2.
bool ComputeElementLength(COperationCall& call, int16_t mode, FPoint* out) {
  int32_t number = 0;
  ElementPoints shape;
  if (!call.Through({1, 2}, &number) || !call.Instance(call.reference, number, &shape)) return false;
  return SolveLengthKeepingPoint(mode, call.B[1], call.B[2], call.C[2], shape, call.N[1], call.N[2], out) == 0;
}

template <>
bool Compute<OperationCode::kElh>(COperationCall& call, FPoint* out) {
  return ComputeElementLength(call, 1, out);
}
template <>
bool Compute<OperationCode::kElv>(COperationCall& call, FPoint* out) {
  return ComputeElementLength(call, 2, out);
}

template <>
bool Compute<OperationCode::kSps>(COperationCall& call, FPoint* out) {
  const FPoint* B = call.B;
  const FPoint* C = call.C;
  // When points 3 and 4 currently coincide there is no axis, and point 1 simply follows point 2.
  if (Distance(C[3], C[4]) >= 0.01f) {
    if (Distance(B[3], B[4]) < 0.001f) return false;
    // With the axis x = 0, point 2 at (10,0) has its image at (-10,0), and point 1 at (-10,1) is
    // off by (0,1). Once point 2 is at (12,0), point 1 goes to (-12,1).
    const FPoint a = MirrorPointAcross(B[2], B[3], B[4]), m = MirrorPointAcross(C[2], C[3], C[4]);
    *out = Add(m, Sub(B[1], a));
  } else {
    *out = Add(C[2], Sub(B[1], B[2]));
  }
  return true;
}

// N1 and N2 are element numbers here, not lengths. The crossing of the two elements is found in
// the reference piece and again in the bound piece, and point 1 takes over the difference.
template <>
bool Compute<OperationCode::kEer>(COperationCall& call, FPoint* out) {
  const auto round = [](float v) {
    const float r = v + 0.5f;
    // The range is tested before the cast, since converting a float too large for the integer is
    // undefined. 7.6 becomes 8, while 0.3, negative values and not-a-number become 0.
    return r >= 1.0f && r < 1048576.0f ? static_cast<int32_t>(r) : 0;
  };
  const int32_t numbers[2] = {round(call.N[1]), round(call.N[2])};
  const int32_t bound = call.BoundPiece();
  ElementPoints a, b, ca, cb;
  if (!call.Instance(call.reference, numbers[0], &a) || !call.Instance(call.reference, numbers[1], &b)) return false;
  FPoint x{}, moved{};
  if (!CrossElements(a, b, a.First(), &x)) return false;
  if (!call.Instance(bound, numbers[0], &ca) || !call.Instance(bound, numbers[1], &cb)) return false;
  // The reference crossing is passed in as the position for the second search, as the first
  // element's start was for the first one.
  if (!CrossElements(ca, cb, x, &moved)) return false;
  // The point moves with the crossing: by its displacement, not to the sum of
  // two positions.
  *out = call.Orient(Add(call.B[1], Sub(moved, x)), call.B[1]);
  return true;
}

// Pairs a code with its handler, so the lookup depends on the code's value and not on its place in
// the table.
struct HandlerRow {
  OperationCode code;
  OperationHandler run;
};
// Expands once per entry of the code list and uses just the name, so a code added to the list gets
// its row here and needs its own Compute.
#define VK_OPERATION_HANDLER_ROW(name, code, text, ...) {OperationCode::name, &Compute<OperationCode::name>},
constexpr HandlerRow kHandlers[] = {VK_OPERATION_CODES(VK_OPERATION_HANDLER_ROW)};
#undef VK_OPERATION_HANDLER_ROW

}  // namespace

// A value that is not in the list gives null, which the caller has to test before calling.
OperationHandler FindOperationHandler(int code) {
  for (const HandlerRow& row : kHandlers)
    if (static_cast<int>(row.code) == code) return row.run;
  return nullptr;
}

// False means that the code has no handler or that its geometry could not be solved; use the
// output only after true.
bool CPatternFormula::ComputeOperation(CCommandContext* /*context*/, OperationCode code, OperationSlots& s, FPoint* out) {
  const OperationHandler run = FindOperationHandler(static_cast<int>(code));
  if (run == nullptr) return false;
  // The pool scope is opened before the call object and closed after it, so it spans the engine
  // references that the helpers make while the handler runs.
  CPoolScope pool(g_geometry);
  COperationCall call(*this, s);
  return run(call, out);
}
