// The geometry of the operation codes: where each code places its first point from
// the base and current positions of its reference points and its amounts.
#include <cmath>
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
  FPoint out = p;
  RotatePoint(centre, degrees, p, &out);
  return out;
}


// The points of an engine reference: a point, or the first two components of a pair.
bool RefPoints(CGeoRef r, FPoint* first, FPoint* second) {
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
  if (Distance(a, b) < 0.001f) return false;
  *out = MakeLinePoints(a, b);
  return true;
}

// The line through `through` parallel to the base direction from `from` to `to`, on
// the side of `toward`: the engine's point at angle 0 from the line, 10 away.
bool ParallelLine(const FPoint& from, const FPoint& to, const FPoint& through, const FPoint& toward,
                  ElementPoints* out) {
  if (Distance(from, to) < 0.001f) return false;
  const CGeoRef base = g_geometry.MakeLineXY(&from.x, &from.y, &to.x, &to.y);
  if (base.IsEmpty()) return false;
  const float ten = 10.0f;
  const CGeoRef q = g_geometry.PointAtAngleFrom(2, nullptr, base, PointRef(through), &ten, PointRef(toward));
  FPoint p{};
  if (!RefPoints(q, &p, nullptr) || Distance(p, through) < 0.001f) return false;
  *out = MakeLinePoints(through, p);
  return true;
}

}  // namespace

bool CPatternFormula::ComputeOperation(CCommandContext* /*context*/, OperationCode code, OperationSlots& s, FPoint* out) {
  CPoolScope pool(g_geometry);
  const FPoint* B = s.base;
  const FPoint* C = s.current;
  const float* N = s.value;
  const FPoint s1 = StartPosition(s);
  const int32_t reference = m_data->GetPieceTable().GetCurrentPiece();
  const auto displacement = [&](int k) { return Sub(C[k], B[k]); };

  // The one element through the slots' points, in the reference piece.
  const auto through = [&](std::initializer_list<int> slots, int32_t* number) {
    std::vector<int32_t> keys;
    for (int k : slots) {
      if (s.number[k] < 1) return false;
      keys.push_back(PointKey(s.number[k]));
    }
    CIntArray found;
    if (FindElementsThroughPoints(m_data, reference, keys.data(), static_cast<int>(keys.size()), found) != 1)
      return false;
    *number = found.GetAt(0);
    return true;
  };
  const auto instance = [&](int32_t piece, int32_t number, ElementPoints* e) {
    const CPieceElement* p = m_data->FindPieceElement(piece, PackElementId(number, piece, 0));
    return p != nullptr && ReadElementPoints(*p, e);
  };
  const auto graded = [&](int32_t number, ElementPoints* e) {
    GradingFrame frame;
    frame.data = m_data;
    frame.changedElements = &m_changedElements;
    frame.referencePiece = reference;
    frame.boundPiece = m_boundPiece;
    frame.gradingBasePiece = m_gradingBasePiece;
    frame.ruleKind = g_gradingSwitches.second != 0 ? 1 : 0;
    frame.ruleOrder = m_ruleNumber;
    frame.orderedAnchors = g_gradingSwitches.first;
    return GetGradedElementGeometry(frame, number, e) == 0;
  };
  const auto moveBy = [](ElementPoints& e, const FPoint& d) {
    const int points = e.type == kGeomArc ? 1 : e.count;
    for (int i = 0; i < points; ++i) {
      e.floats[2 * static_cast<size_t>(i)] += d.x;
      e.floats[2 * static_cast<size_t>(i) + 1] += d.y;
    }
  };

  switch (code) {
    case OperationCode::kNone:
      *out = s1;
      return true;
    case OperationCode::kMov:
      *out = Orient(Add(s1, FPoint{N[1], N[2]}), s1);
      return true;
    case OperationCode::kRmo:
      *out = Add(Orient(Add(s1, FPoint{N[1], N[2]}), s1), displacement(2));
      return true;
    case OperationCode::kRef:
      *out = Orient(Add(s1, FPoint{N[1], 0.0f}), s1);
      return true;
    case OperationCode::kNwr: {
      const double pi = std::numbers::pi;
      double angle = 0;
      if (N[1] == 0.0f)
        angle = N[3] + (N[2] > 0 ? pi / 2 : -pi / 2);
      else
        angle = std::atan(double(N[2]) / N[1]) + N[3] + (N[1] < 0 ? pi : 0.0);
      const double length = std::sqrt(double(N[1]) * N[1] + double(N[2]) * N[2]);
      *out = Orient(geom::MakePoint(s1.x + length * std::cos(angle), s1.y + length * std::sin(angle)), s1);
      return true;
    }
    case OperationCode::kPmp: {
      const float a = Distance(B[1], B[2]), b = Distance(B[1], B[3]);
      if (a + b < 0.001f) return false;
      const FPoint d2 = displacement(2), d3 = displacement(3);
      *out = Add(Add(B[1], d2), Scale(Sub(d3, d2), a / (a + b)));
      return true;
    }
    case OperationCode::kEtp: {
      int32_t number = 0;
      ElementPoints bound;
      if (!through({1, 2}, &number) || !instance(m_boundPiece, number, &bound)) return false;
      ElementPoints moved = bound;
      moveBy(moved, displacement(2));
      if (bound.type == kGeomLine) {
        SegmentRecord u;
        if (MakeSegment(B[2], B[1], &u) != 0) return false;
        *out = Add(Add(C[2], Sub(B[1], B[2])), FPoint{u.ux * N[1], u.uy * N[1]});
        return true;
      }
      if (bound.type != kGeomSmoothCurve) return false;
      const float length = ElementLength(moved);
      float* trim = &moved.floats[2 * static_cast<size_t>(moved.count)];
      if (trim[0] == 0.0f && trim[1] == 0.0f) trim[1] = length;
      const std::vector<FPoint> course = SmoothedCourse(bound);
      if (course.empty()) return false;
      bool atStart = false;
      if (Distance(B[1], course.front()) <= 0.05f) {
        trim[0] -= N[1];
        atStart = true;
      } else if (Distance(B[1], course.back()) <= 0.05f) {
        trim[1] += N[1];
      } else {
        return false;
      }
      const std::vector<FPoint> rebuilt = SmoothedCourse(moved);
      if (rebuilt.empty()) return false;
      *out = atStart ? rebuilt.front() : rebuilt.back();
      // The lengthened curve is stored in the size, with the point at its end.
      int32_t mapped = 0;
      if (m_data->GetPoints().MapPointToPiece(reference, PointKey(s.number[1]), m_boundPiece, &mapped, nullptr, nullptr) == 0) {
        m_data->GetPoints().MovePoint(m_boundPiece, mapped, out->x, out->y);
        const int32_t id = PackElementId(number, m_boundPiece, 0);
        CShape shape;
        int16_t count = moved.count;
        if (shape.SetGeometry(kGeomSmoothCurve, moved.floats.data(), &count) == 0 &&
            m_data->ModifyElement(m_boundPiece, id, shape) == 0)
          m_changedElements.AddUnique(id);
      }
      return true;
    }
    case OperationCode::kDsh:
    case OperationCode::kDsv:
    case OperationCode::kDse: {
      const float radius = Distance(B[1], B[2]) + N[1];
      if (radius <= 0.0f) return false;
      ArcRecord circle;
      if (MakeCircleRecord(C[2], radius, &circle) != 0) return false;
      ElementPoints round;
      round.type = kGeomArc;
      round.count = 1;
      round.floats = {circle.cx, circle.cy, circle.radius, 0.0f, 0.0f};
      ElementPoints second;
      if (code == OperationCode::kDse) {
        int32_t number = 0;
        if (!through({1, 3}, &number) || !graded(number, &second)) return false;
      } else if (!AxisLine(C[3], code == OperationCode::kDsh ? 4 : 1, &second)) {
        return false;
      }
      return CrossElements(round, second, C[1], out);
    }
    case OperationCode::kPlh:
    case OperationCode::kPlv:
    case OperationCode::kPle:
    case OperationCode::kEpi: {
      ElementPoints first, second;
      if (!ParallelLine(B[1], B[2], C[2], C[1], &first)) return false;
      if (code == OperationCode::kPlh || code == OperationCode::kPlv) {
        if (!AxisLine(C[1], code == OperationCode::kPlh ? 4 : 1, &second)) return false;
      } else if (code == OperationCode::kPle) {
        int32_t number = 0;
        if (!through({1, 3, 4}, &number) || !graded(number, &second)) return false;
      } else if (!ParallelLine(B[1], B[3], C[3], C[1], &second)) {
        return false;
      }
      return CrossElements(first, second, C[1], out);
    }
    case OperationCode::kPmd:
    case OperationCode::kPmr: {
      int32_t number = 0;
      ElementPoints shape, current;
      if (!through({2, 3}, &number) || !instance(reference, number, &shape)) return false;
      float bx = 0, by = 0;
      if (s.number[1] < 1 || m_data->GetPoints().GetPointCoords(reference, PointKey(s.number[1]), &bx, &by) != 0) return false;
      const CPieceElement* p = m_data->FindPieceElement(reference, PackElementId(number, reference, 0));
      if (p == nullptr || !p->HitTest(FPoint{bx, by}, 0.0f)) return false;
      if (!graded(number, &current)) return false;
      const std::vector<FPoint> whole = ElementCourse(shape), now = ElementCourse(current);
      if (whole.size() < 2 || now.size() < 2) return false;
      const float base = std::fabs(DistanceAlongCourse(whole, FPoint{bx, by}) - DistanceAlongCourse(whole, B[2]));
      FPoint c2 = C[2], c3 = C[3];
      if (Distance(c3, now.front()) < Distance(c2, now.front())) std::swap(c2, c3);
      const float from = DistanceAlongCourse(now, c2), to = DistanceAlongCourse(now, c3);
      float d = base + N[1];
      if (code == OperationCode::kPmr) {
        const float total = ElementLength(shape);
        if (total <= 0.0f) return false;
        d = std::fabs(to - from) * base / total;
      }
      *out = PointAlongCourse(now, to >= from ? from + d : from - d);
      return true;
    }
    case OperationCode::kVex:
    case OperationCode::kVey: {
      int32_t number = 0;
      ElementPoints bound;
      if (!through({1, 2}, &number) || !instance(m_boundPiece, number, &bound)) return false;
      moveBy(bound, displacement(2));
      const ElementPoints line = code == OperationCode::kVex
                                     ? MakeLinePoints(FPoint{B[1].x + N[1], B[1].y}, FPoint{B[1].x + N[1], B[1].y + 100})
                                     : MakeLinePoints(FPoint{B[1].x, B[1].y + N[1]}, FPoint{B[1].x + 100, B[1].y + N[1]});
      return CrossElements(bound, line, B[1], out);
    }
    case OperationCode::kPer: {
      SegmentRecord seg;
      if (MakeSegment(B[2], B[3], &seg) != 0 || Distance(B[2], B[3]) < 0.01f) return false;
      FPoint foot{};
      ProjectPointOnSegment(seg, B[1], &foot);
      LineEquation baseLine, currentLine;
      if (CalcLineEquation(B[2], B[3], &baseLine) != 0) return false;
      float h = 0.0f;
      SignedDistanceToLine(B[1], baseLine, &h);
      if (CalcLineEquation(C[2], C[3], &currentLine) != 0) return false;
      FPoint q{};
      MovePointAlongLine(C[2], currentLine, Distance(B[2], foot) / Distance(B[2], B[3]) * Distance(C[2], C[3]), &q);
      if (std::fabs(h) < 0.001f) {
        *out = q;
        return true;
      }
      const FPoint turned = Rotate(C[3], C[2], h > 0 ? 90.0f : -90.0f);
      SegmentRecord normal;
      if (MakeSegment(C[2], turned, &normal) != 0) return false;
      const float reach = std::fabs(h) + N[1];
      *out = Add(q, FPoint{normal.ux * reach, normal.uy * reach});
      return true;
    }
    case OperationCode::kArt:
    case OperationCode::kDrt: {
      int32_t number = 0;
      ElementPoints bound;
      if (!through({1, 2}, &number) || !instance(m_boundPiece, number, &bound)) return false;
      FPoint b1 = B[1], u{};
      if (GetElementDirection(bound, B[1], B[2], &u) == 0) b1 = Add(Add(B[1], Scale(u, N[2])), displacement(2));
      float angle = N[1];
      if (code == OperationCode::kDrt) {
        const float d = Distance(b1, B[2]);
        if (d < 0.0001f) return false;
        angle = static_cast<float>(std::atan(N[1] / d) * 57.29578);
      }
      *out = Rotate(b1, C[2], angle);
      return true;
    }
    case OperationCode::kEep: {
      ElementPoints mapped[2];
      FPoint offsetStart{};
      for (int k = 0; k < 2; ++k) {
        const int other = k == 0 ? 2 : 3;
        int32_t number = 0;
        ElementPoints bound;
        FPoint u{};
        if (!through({1, other}, &number) || !instance(m_boundPiece, number, &bound)) return false;
        if (GetElementDirection(bound, B[1], B[other], &u) != 0) return false;
        const float n = N[k + 1];
        offsetStart = Add(B[1], FPoint{-u.y * n, u.x * n});
        if (!MapElement(bound, B[1], B[other], offsetStart, C[other], &mapped[k])) return false;
      }
      return CrossElements(mapped[0], mapped[1], offsetStart, out);
    }
    case OperationCode::kPev: {
      const FPoint carried = Add(C[2], Sub(B[1], B[2]));
      float before = 0.0f, after = 0.0f;
      if (CalcSegmentAngle(B[3], B[4], &before) != 0 || CalcSegmentAngle(C[3], C[4], &after) != 0) return false;
      const FPoint turned = Rotate(carried, C[2], static_cast<float>((after - before) * 57.29578));
      SegmentRecord ray;
      if (MakeSegment(C[2], turned, &ray) != 0) return false;
      *out = Add(C[2], Scale(FPoint{ray.ux, ray.uy}, ray.length + N[1]));
      return true;
    }
    case OperationCode::kEle: {
      // A rule that cannot lengthen its elements fails, so that the grading check
      // reports it instead of leaving the point where it was.
      int32_t first = 0, second = 0;
      ElementPoints a, b;
      if (!through({1, 2}, &first) || !through({1, 3}, &second)) return false;
      if (!instance(reference, first, &a) || !instance(reference, second, &b)) return false;
      return IntersectLengthAdjustedElements(a, N[1], C[2], b, N[2], C[3], B[1], out) == 0;
    }
    case OperationCode::kDlh:
    case OperationCode::kDlv:
      return SolveLengthKeepingPoint(code == OperationCode::kDlh ? 1 : 2, B[1], B[2], C[2], MakeLinePoints(B[1], B[2]),
                                     N[1], N[2], out) == 0;
    case OperationCode::kElh:
    case OperationCode::kElv: {
      int32_t number = 0;
      ElementPoints shape;
      if (!through({1, 2}, &number) || !instance(reference, number, &shape)) return false;
      return SolveLengthKeepingPoint(code == OperationCode::kElh ? 1 : 2, B[1], B[2], C[2], shape, N[1], N[2], out) == 0;
    }
    case OperationCode::kSps:
      if (Distance(C[3], C[4]) >= 0.01f) {
        if (Distance(B[3], B[4]) < 0.001f) return false;
        const FPoint a = MirrorPointAcross(B[2], B[3], B[4]), m = MirrorPointAcross(C[2], C[3], C[4]);
        *out = Add(m, Sub(B[1], a));
      } else {
        *out = Add(C[2], Sub(B[1], B[2]));
      }
      return true;
    case OperationCode::kEer: {
      const auto round = [](float v) {
        const float r = v + 0.5f;
        return r >= 1.0f && r < 1048576.0f ? static_cast<int32_t>(r) : 0;
      };
      const int32_t numbers[2] = {round(N[1]), round(N[2])};
      ElementPoints a, b, ca, cb;
      if (!instance(reference, numbers[0], &a) || !instance(reference, numbers[1], &b)) return false;
      FPoint x{}, moved{};
      if (!CrossElements(a, b, a.First(), &x)) return false;
      if (!instance(m_boundPiece, numbers[0], &ca) || !instance(m_boundPiece, numbers[1], &cb)) return false;
      if (!CrossElements(ca, cb, x, &moved)) return false;
      // The point moves with the crossing: by its displacement, not to the sum of
      // two positions.
      *out = Orient(Add(B[1], Sub(moved, x)), B[1]);
      return true;
    }
  }
  return false;
}
