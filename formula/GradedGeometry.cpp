/*
 * Takes flat copies of element geometry out of shapes, carries them from the reference piece to
 * the bound piece, and solves for points that keep a length. GetGradedElementGeometry is the way
 * in for grading: a line needs just its two carried ends, while a curve goes to BuildGradedCurve,
 * which gathers anchor pairs, then to MorphCurve, which moves the smoothed course, and last to
 * ReduceCurvePoints, which thins it to control points again. The length solvers use the same
 * mapping to measure trial shapes, so a change to MapElement or MorphCurve reaches them too.
 * Nothing is kept between calls; the pattern and rules come in through GradingFrame.
 */
#include "formula/GradedGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {

float Distance(const FPoint& a, const FPoint& b) { return static_cast<float>(geom::Dist(a, b)); }

// Compares each axis by itself, so the tolerance is a box and not a circle: with 0.01, an offset
// of (0.009, 0.009) has not moved although its distance is about 0.013. A difference equal to the
// tolerance counts as moved.
bool Moved(const FPoint& a, const FPoint& b, float tolerance) {
  return std::fabs(a.x - b.x) >= tolerance || std::fabs(a.y - b.y) >= tolerance;
}

}  // namespace

// An empty result stands for failure as well as for an empty curve, so callers test the size
// before they use the ends.
std::vector<FPoint> SmoothedCourse(const ElementPoints& curve) {
  std::vector<FPoint> out;
  if (curve.count < 1) return out;
  // SmoothCurve writes through a raw pointer, so the room must exist before the call: 5 control
  // points give 42 cells, cut back afterwards to the count it reports.
  out.resize(static_cast<size_t>(curve.count) * 8 + 2);
  int count = 0;
  if (SmoothCurve(3, curve.Points(), curve.count, out.data(), &count) != 0 || count < 1) count = 0;
  out.resize(static_cast<size_t>(count));
  return out;
}

namespace {

// Needs at least five floats in the order centre, radius, start angle, end angle, which is how
// ReadElementPoints copies an arc.
ArcRecord ArcOf(const ElementPoints& e) {
  ArcRecord arc;
  arc.cx = e.floats[0], arc.cy = e.floats[1], arc.radius = e.floats[2];
  arc.startAngle = e.floats[3], arc.endAngle = e.floats[4];
  return arc;
}

// Type 16 is left out on purpose of the test: 9 to 15 and 17 count, 16 does not.
bool IsBetweenTypes(int16_t type) { return (type >= 9 && type <= 15) || type == 17; }

}  // namespace

bool ElementPoints::IsLineOrCurve() const {
  return (type == kGeomLine && count == 2) || (type == kGeomSmoothCurve && count >= 2);
}

// The result is built in a local and moved out at the end, so a failed read leaves the caller's
// element as it was.
bool ReadElementPoints(const CShape& shape, ElementPoints* out) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  ElementPoints e;
  e.type = type;
  switch (type) {
    case kGeomLine: e.count = 2; e.floats.assign(points.get(), points.get() + 4); break;
    case kGeomArc: e.count = 1; e.floats.assign(points.get(), points.get() + 5); break;
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      // For curves and polylines the point count is the first 16-bit value of the second block;
      // without that block the length of the point array is unknown and the read fails.
      if (!second) return false;
      int16_t n = 0;
      std::memcpy(&n, second.get(), sizeof n);
      if (n < 1) return false;
      e.count = n;
      // A smooth curve carries one more pair than its count, the trim cell: 4 points take 10
      // floats for a curve but 8 for a polyline. Copying too few would drop the cell from every
      // later copy.
      const size_t floats = 2 * static_cast<size_t>(n) + (type == kGeomSmoothCurve ? 2 : 0);
      e.floats.assign(points.get(), points.get() + floats);
      break;
    }
    default: return false;
  }
  *out = std::move(e);
  return true;
}

ElementPoints MakeLinePoints(const FPoint& a, const FPoint& b) {
  ElementPoints e;
  e.type = kGeomLine;
  e.count = 2;
  e.floats = {a.x, a.y, b.x, b.y};
  return e;
}

ElementPoints MakeCurvePoints(const std::vector<FPoint>& control) {
  ElementPoints e;
  e.type = kGeomSmoothCurve;
  // The count is 16 bits wide, so longer input is cut at INT16_MAX. The trim cell is appended
  // after the loop and not counted: 3 control points give count 3 and 8 floats.
  e.count = static_cast<int16_t>(std::min<size_t>(control.size(), INT16_MAX));
  for (int i = 0; i < e.count; ++i) {
    e.floats.push_back(control[static_cast<size_t>(i)].x);
    e.floats.push_back(control[static_cast<size_t>(i)].y);
  }
  e.floats.push_back(0.0f);
  e.floats.push_back(0.0f);
  return e;
}

float ElementLength(const ElementPoints& e) {
  switch (e.type) {
    case kGeomLine: return e.count == 2 ? Distance(e.Point(0), e.Point(1)) : 0.0f;
    case kGeomArc: {
      const ArcRecord arc = ArcOf(e);
      float length = 0.0f;
      CalcArcLength(arc, &length);
      return length;
    }
    case kGeomSmoothCurve: {
      // The length routine takes the count by address, so it gets a copy and the const element
      // stays untouched.
      int n = e.count;
      float length = 0.0f;
      if (CalcSmoothCurveLength(e.Points(), &n, &length) != 0) return 0.0f;
      return length;
    }
    default: return 0.0f;
  }
}

bool MapElement(const ElementPoints& e, const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d,
                ElementPoints* out) {
  // A similarity needs two distinct points on both sides; with coinciding ends there is no scale
  // or rotation to derive. Callers handle this refusal themselves: MorphCurve shifts the curve
  // instead, AdjustElementLength stops its search.
  if (Distance(a, b) < 0.001f || Distance(c, d) < 0.001f) return false;
  // The transform works in place, so it runs on a copy; out changes only on success and may be the
  // same object as e.
  ElementPoints m = e;
  int16_t count = m.count;
  if (TransformElementGeometry(5, 2, &a.x, &b.x, &c.x, &d.x, m.type, m.floats.data(), &count) != 0) return false;
  *out = std::move(m);
  return true;
}

bool CrossElements(const ElementPoints& a, const ElementPoints& b, const FPoint& ref, FPoint* out) {
  const auto usable = [](const ElementPoints& e) {
    return e.type == kGeomLine || e.type == kGeomArc || (e.type == kGeomSmoothCurve && e.count >= 1);
  };
  if (!usable(a) || !usable(b)) return false;
  // Only an answer of exactly 1 is taken as a crossing; every other result reads as none.
  return IntersectCurves(a.type, a.floats.data(), a.count, b.type, b.floats.data(), b.count, ref, out) == 1;
}

int FindElementsThroughPoints(CPatternData* data, int32_t pieceId, const int32_t* keys, int n, CIntArray& out) {
  out.RemoveAll();
  if (data == nullptr || n <= 0) return 0;
  // All keys must resolve to coordinates first. One that does not ends the search with 0 and an
  // empty list, since a match on the remaining points would be too wide.
  std::vector<FPoint> points(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    if (data->GetPoints().GetPointCoords(pieceId, keys[k], &points[static_cast<size_t>(k)].x, &points[static_cast<size_t>(k)].y) != 0)
      return 0;
  CIntArray through;
  data->FindElementsThroughPoints(pieceId, n, points.data(), through, 0.0f);
  for (int i = 0; i < through.GetSize(); ++i) {
    // The search yields element numbers, so each is packed with the piece to reach its instance
    // and read the link kind. Numbers without an instance are dropped.
    const CPieceElement* instance = data->FindPieceElement(pieceId, PackElementId(through.GetAt(i), pieceId, 0));
    if (instance != nullptr && instance->GetLinkKind() != kLinkOutline) out.AddUnique(through.GetAt(i));
  }
  return out.GetSize();
}

std::vector<FPoint> ElementCourse(const ElementPoints& e) {
  switch (e.type) {
    case kGeomLine: return {e.Point(0), e.Point(1)};
    case kGeomSmoothCurve: return SmoothedCourse(e);
    case kGeomPolyline: return std::vector<FPoint>(e.Points(), e.Points() + e.count);
    case kGeomArc: {
      const ArcRecord arc = ArcOf(e);
      // Angles are in degrees and the sweep is brought above zero: from 350 to 10 gives -340, then
      // 20. Equal angles give 360, a whole circle.
      float sweep = arc.endAngle - arc.startAngle;
      while (sweep <= 0.0f) sweep += 360.0f;
      std::vector<FPoint> out;
      constexpr int kSteps = 64;
      // The bound is inclusive, so 64 steps make 65 points and both arc ends are in the course.
      for (int i = 0; i <= kSteps; ++i) {
        const double a = (arc.startAngle + sweep * i / kSteps) * geom::kDegToRad;
        out.push_back(geom::MakePoint(arc.cx + arc.radius * std::cos(a), arc.cy + arc.radius * std::sin(a)));
      }
      return out;
    }
    default: return {};
  }
}

// Projects p on each segment, clamps the foot to the segment and keeps the nearest. On (0,0),
// (10,0), (10,10) the point (12,4) is 4.47 from the first segment and 2 from the second, so the
// result is 10 + 4 = 14. A course with fewer than two points gives 0.
float DistanceAlongCourse(const std::vector<FPoint>& course, const FPoint& p) {
  float best = -1.0f, along = 0.0f, result = 0.0f;
  for (size_t i = 0; i + 1 < course.size(); ++i) {
    const FPoint a = course[i], b = course[i + 1];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const FPoint foot = geom::MakePoint(a.x + t * dx, a.y + t * dy);
    const float d = Distance(foot, p);
    const float len = static_cast<float>(std::sqrt(len2));
    // The strict comparison lets the earlier segment win a tie, as where a closed course meets its
    // own start.
    if (best < 0 || d < best) {
      best = d;
      result = along + static_cast<float>(t) * len;
    }
    along += len;
  }
  return result;
}

FPoint PointAlongCourse(const std::vector<FPoint>& course, float t) {
  if (course.empty()) return FPoint{};
  if (course.size() == 1) return course[0];
  float along = 0.0f;
  for (size_t i = 0; i + 1 < course.size(); ++i) {
    const float len = Distance(course[i], course[i + 1]);
    const bool last = i + 2 == course.size();
    // The first segment also takes distances below zero and the last those past the end, with f
    // outside 0 to 1. On (0,0), (10,0), (10,10), 14 gives (10,4), -2 gives (-2,0) and 25 gives
    // (10,15).
    if ((t <= along + len || last) && (t >= along || i == 0)) {
      // A segment without length answers with its start point, which avoids a division by zero.
      const float f = len > 0 ? (t - along) / len : 0.0f;
      return FPoint{course[i].x + f * (course[i + 1].x - course[i].x), course[i].y + f * (course[i + 1].y - course[i].y)};
    }
    along += len;
  }
  return course.back();
}

int16_t GetElementDirection(const ElementPoints& e, const FPoint& a, const FPoint& b, FPoint* unit) {
  FPoint from{};
  switch (e.type) {
    case kGeomLine: from = b; break;
    case kGeomArc: from = FPoint{e.floats[0], e.floats[1]}; break;
    case kGeomSmoothCurve: {
      const std::vector<FPoint> course = SmoothedCourse(e);
      if (course.size() < 2) return 1;
      // A counts as the start when it lies within 0.01 of it on both axes; any other A is treated
      // as the far end, so the caller must pass an end point of the curve.
      const bool atStart = std::fabs(a.x - course.front().x) < 0.01f && std::fabs(a.y - course.front().y) < 0.01f;
      from = atStart ? course[1] : course[course.size() - 2];
      break;
    }
    default: return 1;
  }
  SegmentRecord seg;
  // The segment runs towards A, so the unit vector points out of the element at that end. If no
  // segment can be made, unit is left unwritten.
  if (MakeSegment(from, a, &seg) != 0) return 1;
  *unit = FPoint{seg.ux, seg.uy};
  return 0;
}

// -- graded geometry

namespace {

// The point's position in the piece and that of its counterpart in the bound piece.
bool CarryPoint(const GradingFrame& f, int32_t key, FPoint* from, FPoint* to) {
  float x = 0, y = 0;
  int32_t element = 0;
  // An attached point is looked up under the same key in both pieces. Any other point has to be
  // mapped to its counterpart first, and from that mapping only the coordinates are used.
  if (f.data->GetPoints().IsAttachedPoint(key)) {
    if (f.data->GetPoints().GetAttachedPoint(f.referencePiece, key, &x, &y, &element) != 0) return false;
    *from = FPoint{x, y};
    if (f.data->GetPoints().GetAttachedPoint(f.boundPiece, key, &x, &y, &element) != 0) return false;
    *to = FPoint{x, y};
    return true;
  }
  if (f.data->GetPoints().GetPointCoords(f.referencePiece, key, &x, &y) != 0) return false;
  *from = FPoint{x, y};
  int32_t mapped = 0;
  if (f.data->GetPoints().MapPointToPiece(f.referencePiece, key, f.boundPiece, &mapped, &x, &y) != 0) return false;
  *to = FPoint{x, y};
  return true;
}

// Whether the grading rules of the point let it anchor a graded curve.
bool AdmitsAnchor(const GradingFrame& f, int32_t key) {
  // Positions and rule numbers both count from 1, so a position below 1 means the point has no
  // grading entry and cannot be an anchor.
  const int32_t position = f.data->GetGrading().FindGradePoint(key);
  if (position < 1) return false;
  const int rules = f.data->GetGrading().GetGradeRuleCount(position, f.ruleKind);
  for (int k = 1; k <= rules; ++k) {
    int32_t piece = 0, stamp = 0;
    int16_t type = 0;
    char text[kGradeRuleTextSize] = {};
    // A rule that cannot be read is passed over; it neither admits nor rejects the point.
    if (f.data->GetGrading().GetGradeRule(position, f.ruleKind, k, &piece, &type, text, &stamp) != 0) continue;
    if (piece != f.gradingBasePiece) continue;
    if (f.orderedAnchors != 0) {
      // The first rule for the base size decides, unless it only places the point
      // between others: then the next one does.
      if (stamp > f.ruleOrder) return false;
      // The stamp is tested before the type, so a later rule rejects the point even if it is a
      // between rule. With ruleOrder 4, a type 12 rule stamped 3 is skipped and a type 1 rule
      // stamped 5 after it rejects; with ruleOrder 5 the point is admitted.
      if (IsBetweenTypes(type)) continue;
      return true;
    }
    if (!IsBetweenTypes(type)) return true;
  }
  return false;
}

}  // namespace

int16_t GetGradedElementGeometry(const GradingFrame& frame, int32_t number, ElementPoints* out) {
  if (frame.data == nullptr) return 1;
  const CPieceElement* reference = frame.data->FindPieceElement(frame.referencePiece, PackElementId(number, frame.referencePiece, 0));
  if (reference == nullptr) return 1;
  const int16_t type = reference->GetType();
  if (type == kGeomLine) {
    int32_t links[2] = {0, 0};
    if (frame.data->GetElementLinks(frame.referencePiece, number, &links[0], &links[1]) < 2) return 1;
    FPoint from[2], to[2];
    for (int k = 0; k < 2; ++k)
      if (!CarryPoint(frame, links[k], &from[k], &to[k])) return 1;
    *out = MakeLinePoints(to[0], to[1]);
    return 0;
  }
  if (type != kGeomSmoothCurve) return 1;
  const int32_t boundId = PackElementId(number, frame.boundPiece, 0);
  // A curve already rebuilt is read back as stored, so elements that depend on it see the same
  // shape instead of a second morph. The list holds packed ids of the bound piece, and a null list
  // means none was rebuilt.
  if (frame.changedElements != nullptr && frame.changedElements->Find(boundId) >= 0) {
    const CPieceElement* bound = frame.data->FindPieceElement(frame.boundPiece, boundId);
    return bound != nullptr && ReadElementPoints(*bound, out) ? 0 : 1;
  }
  return BuildGradedCurve(frame, number, out);
}

int16_t BuildGradedCurve(const GradingFrame& frame, int32_t number, ElementPoints* out) {
  if (frame.data == nullptr) return 1;
  const CPieceElement* reference = frame.data->FindPieceElement(frame.referencePiece, PackElementId(number, frame.referencePiece, 0));
  ElementPoints curve;
  if (reference == nullptr || !ReadElementPoints(*reference, &curve) || curve.type != kGeomSmoothCurve) return 1;
  int32_t ends[2] = {0, 0};
  if (frame.data->GetElementLinks(frame.referencePiece, number, &ends[0], &ends[1]) < 2) return 1;
  // The ends must be pairs 0 and 1, in that order, because MorphCurve ties pair 0 to the first
  // course vertex and pair 1 to the last. Further anchors may follow in any order.
  std::vector<FPoint> from(2), to(2);
  for (int k = 0; k < 2; ++k)
    if (!CarryPoint(frame, ends[k], &from[static_cast<size_t>(k)], &to[static_cast<size_t>(k)])) return 1;

  CIntArray candidates;
  frame.data->GetPoints().GetPointsOfObject(frame.referencePiece, number, candidates);
  int32_t* attached = nullptr;
  float* coords = nullptr;
  const int attachedCount = frame.data->GetPoints().GetElementAttachedPoints(frame.referencePiece, number, &attached, &coords);
  // A point can be both listed for the element and attached to it; AddUnique keeps it from
  // becoming two anchor pairs.
  for (int i = 0; i < attachedCount; ++i) candidates.AddUnique(attached[i]);
  // Both arrays are released here once the keys are copied; the coordinates are not used, since
  // CarryPoint reads them for both pieces.
  FreeMem(attached);
  FreeMem(coords);
  for (int i = 0; i < candidates.GetSize(); ++i) {
    const int32_t key = candidates.GetAt(i);
    if (key == ends[0] || key == ends[1] || !AdmitsAnchor(frame, key)) continue;
    FPoint a{}, b{};
    // An inner anchor that cannot be carried is just left out, whereas a missing end above fails
    // the whole curve.
    if (!CarryPoint(frame, key, &a, &b)) continue;
    from.push_back(a);
    to.push_back(b);
  }
  return MorphCurve(curve, static_cast<int>(from.size()), from.data(), to.data(), out);
}

// Takes one of three ways: no pair moved, the curve is copied; just the two ends, one similarity
// maps the control points directly; more pairs, the smoothed course is bent stretch by stretch and
// reduced to new control points. Only the last way changes the number of control points.
int16_t MorphCurve(const ElementPoints& curve, int pairs, const FPoint* from, const FPoint* to, ElementPoints* out) {
  if (curve.type != kGeomSmoothCurve || curve.count < 1 || pairs < 2) return 1;
  bool any = false;
  for (int k = 0; k < pairs && !any; ++k) any = Moved(from[k], to[k], 0.01f);
  if (!any) {
    *out = curve;
    return 0;
  }
  if (pairs < 3) {
    if (MapElement(curve, from[0], from[1], to[0], to[1], out)) return 0;
    // Ends that met: the curve follows the first end.
    *out = curve;
    // Runs over the counted points, so the trim cell behind them is not shifted.
    for (int i = 0; i < out->count; ++i) {
      out->floats[2 * static_cast<size_t>(i)] += to[0].x - from[0].x;
      out->floats[2 * static_cast<size_t>(i) + 1] += to[0].y - from[0].y;
    }
    return 0;
  }

  std::vector<FPoint> course = SmoothedCourse(curve);
  if (course.size() < 2) return 1;
  // anchorAt[v]: the pair placed at vertex v, -1 for none.
  std::vector<int> anchorAt(course.size(), -1);
  anchorAt.front() = 0;
  anchorAt.back() = 1;
  for (int k = 2; k < pairs; ++k) {
    const FPoint p = from[k];
    bool placed = false;
    // An anchor takes over the first free vertex within 0.01, and the vertex moves exactly onto
    // it. Vertices already claimed, the two ends included, are not replaced.
    for (size_t v = 0; v < course.size() && !placed; ++v)
      if (!Moved(course[v], p, 0.01f) && anchorAt[v] < 0) {
        course[v] = p;
        anchorAt[v] = k;
        placed = true;
      }
    for (size_t v = 0; v + 1 < course.size() && !placed; ++v) {
      const float whole = Distance(course[v], course[v + 1]);
      // The point lies on the segment if the detour through it adds under 0.001. Between (0,0) and
      // (10,0), (4,0) adds nothing and is inserted, while (5,0.1) adds 0.002 and is not. An anchor
      // that fits no segment has no effect on the morph.
      if (std::fabs(Distance(course[v], p) + Distance(p, course[v + 1]) - whole) < 0.001f) {
        // Course and anchorAt are parallel, so both inserts must use the same index.
        course.insert(course.begin() + static_cast<long>(v) + 1, p);
        anchorAt.insert(anchorAt.begin() + static_cast<long>(v) + 1, k);
        placed = true;
      }
    }
  }
  // Each stretch between two placed anchors follows the similarity of its anchors.
  std::vector<FPoint> mapped = course;
  size_t start = 0;
  for (size_t v = 1; v < course.size(); ++v) {
    if (anchorAt[v] < 0) continue;
    const int a = anchorAt[start], b = anchorAt[v];
    for (size_t w = start; w <= v; ++w) {
      // Reads from the unmoved course and not from mapped, because a vertex shared by two
      // stretches would otherwise be transformed twice.
      float p[2] = {course[w].x, course[w].y};
      int16_t one = 1;
      // With anchors (0,0), (10,0) going to (0,0), (12,0), the vertex (5,1) lands on (6,1.2). If
      // either pair of anchors coincides there is no similarity, and the stretch shifts with its
      // first anchor.
      if (Distance(from[a], from[b]) >= 0.001f && Distance(to[a], to[b]) >= 0.001f) {
        TransformElementGeometry(5, 2, &from[a].x, &from[b].x, &to[a].x, &to[b].x, kGeomPoint, p, &one);
      } else {
        p[0] += to[a].x - from[a].x;
        p[1] += to[a].y - from[a].y;
      }
      mapped[w] = FPoint{p[0], p[1]};
    }
    // The loop has just rewritten the shared start vertex with this stretch's rounding, so both
    // anchors are set to their exact targets again. ReducePass finds fixed points by position
    // within 0.001 and relies on this.
    mapped[start] = to[a];
    mapped[v] = to[b];
    start = v;
  }
  std::vector<FPoint> fixed;
  for (size_t v = 1; v + 1 < mapped.size(); ++v)
    if (anchorAt[v] >= 2) fixed.push_back(to[anchorAt[v]]);
  // A fixed point within 0.1 of an end would force two control points almost on top of each other,
  // so the end alone stands for both.
  if (!fixed.empty() && Distance(fixed.front(), mapped.front()) < 0.1f) fixed.erase(fixed.begin());
  if (!fixed.empty() && Distance(fixed.back(), mapped.back()) < 0.1f) fixed.pop_back();
  // The limit leaves room for the anchors: a curve of 6 points with 4 pairs may come back with up
  // to 10.
  std::vector<FPoint> control = ReduceCurvePoints(mapped, fixed, curve.count + pairs);
  if (control.size() < 3) return 1;
  control.pop_back();  // the trim cell MakeCurvePoints adds again
  *out = MakeCurvePoints(control);
  return 0;
}

namespace {

constexpr int kMaxReduceRestarts = 64;

// Distance of p from the chord a-b (from a when the chord is a point).
float ChordDistance(const FPoint& a, const FPoint& b, const FPoint& p) {
  SegmentRecord seg;
  if (MakeSegment(a, b, &seg) != 0) return Distance(a, p);
  float d = 0.0f;
  DistanceToSegmentLine(seg, p, &d);
  return std::fabs(d);
}

// Tells which kind of point broke the capacity; the restart loosens the span by a smaller amount
// when it was a fixed one.
enum class Overflow { kNone, kFixed, kOther };

// One pass of the reduction; the kept input indexes, or the overflow that stopped it.
Overflow ReducePass(const std::vector<FPoint>& in, const std::vector<float>& along, const std::vector<FPoint>& fixed,
                    float span, float tolerance, size_t capacity, std::vector<size_t>* kept) {
  const size_t n = in.size();
  kept->assign(1, 0);
  // The index is pushed before the size is tested, so after an overflow the list is one too long
  // and must not be used.
  const auto keep = [&](size_t i) { kept->push_back(i); return kept->size() <= capacity; };
  size_t chordStart = 0;
  const auto isFixed = [&](const FPoint& p) {
    return std::any_of(fixed.begin(), fixed.end(), [&](const FPoint& f) { return !Moved(f, p, 0.001f); });
  };
  for (size_t i = 1; i + 1 < n; ++i) {
    const size_t last = kept->back();
    if (isFixed(in[i])) {
      // Before a fixed point a long gap is split at the middle index, not the middle distance:
      // last 10 and i 30 add 20. For neighbours such as 4 and 5 the middle is 4 again, and the
      // guard avoids keeping it twice.
      if (along[i] - along[last] > span && (last + i) / 2 > last && !keep((last + i) / 2)) return Overflow::kFixed;
      if (Distance(in[i], in[kept->back()]) > tolerance && !keep(i)) return Overflow::kFixed;
      // The chord starts one vertex before the kept one, so the next test also sees the bend at
      // the kept point.
      chordStart = kept->back() > 0 ? kept->back() - 1 : 0;
      continue;
    }
    if (i < chordStart + 2) continue;
    bool take = Distance(in[i], in[last]) > span;
    // Every vertex between the chord's start and i is measured, so a bulge anywhere in the stretch
    // is noticed. The point kept is i, the first at which the chord fails.
    for (size_t j = chordStart + 1; j < i && !take; ++j) take = ChordDistance(in[chordStart], in[i], in[j]) > tolerance;
    if (take) {
      if (!keep(i)) return Overflow::kOther;
      chordStart = i - 1;
    }
  }
  // The last input point closes the list unless it is already there, as it is for a single point.
  if (kept->back() != n - 1 && !keep(n - 1)) return Overflow::kOther;
  return Overflow::kNone;
}

}  // namespace

std::vector<FPoint> ReduceCurvePoints(const std::vector<FPoint>& input, const std::vector<FPoint>& fixed, int capacity) {
  std::vector<FPoint> out;
  const size_t n = input.size();
  if (n == 0) return out;
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Distance(input[i - 1], input[i]);
  const float total = along.back();
  // A fifth of the length, but no less than 3: a course of 10 starts with 3, one of 40 with 8.
  float span = std::max(0.2f * total, 3.0f);
  float tolerance = 0.05f;
  const size_t room = static_cast<size_t>(std::max(capacity, 3));

  std::vector<size_t> kept;
  Overflow overflow = Overflow::kOther;
  for (int restart = 0; restart <= kMaxReduceRestarts && overflow != Overflow::kNone; ++restart) {
    overflow = ReducePass(input, along, fixed, span, tolerance, room, &kept);
    if (overflow == Overflow::kNone) {
      // Balance neighbouring spans, from the end: a span more than five times its
      // neighbour gets a point where it has run 1.1 times the shorter one.
      for (size_t k = kept.size() - 1; k >= 1 && overflow == Overflow::kNone; --k) {
        // The last kept point has no span after it, so balancing begins one before it.
        if (k + 1 >= kept.size()) continue;
        const size_t prev = kept[k - 1], at = kept[k], next = kept[k + 1];
        const float before = along[at] - along[prev], after = along[next] - along[at];
        size_t insert = 0;
        // With 2 before and 12 after, 12 exceeds 5 times 2, so the first vertex more than 2.2 past
        // the point is added. Index 0 can mean none found, because the first input point is
        // already kept.
        if (after > 5 * before) {
          for (size_t i = at + 1; i < next && insert == 0; ++i)
            if (along[i] - along[at] > 1.1f * before) insert = i;
          if (insert != 0) kept.insert(kept.begin() + static_cast<long>(k) + 1, insert);
        } else if (before > 5 * after) {
          for (size_t i = at; i > prev + 1 && insert == 0; --i)
            if (along[at] - along[i - 1] > 1.1f * after) insert = i - 1;
          // Inserting at k pushes the current point up by one, so the next round compares the
          // previous span with the shortened one.
          if (insert != 0) kept.insert(kept.begin() + static_cast<long>(k), insert);
        }
        if (kept.size() > room) overflow = Overflow::kOther;
      }
    }
    if (overflow != Overflow::kNone) {
      // Each restart begins again from the input with looser limits. For a length of 40, one
      // ordinary overflow takes the tolerance from 0.05 to 0.07 and the span from 8 to 13.
      tolerance += 0.02f;
      span += overflow == Overflow::kFixed ? 1.0f : std::max(total / 8.0f, 1.0f);
    }
  }
  if (overflow != Overflow::kNone || kept.size() < 3) {
    // Restarts used up, or too few points: the ends and the middle input point.
    const FPoint middle = n == 2 ? FPoint{(input[0].x + input[1].x) / 2, (input[0].y + input[1].y) / 2} : input[n / 2];
    out = {input.front(), middle, input.back()};
  } else {
    for (size_t i : kept) out.push_back(input[i]);
  }
  out.push_back(FPoint{0.0f, 0.0f});
  return out;
}

// -- length keeping

FPoint AdjustElementLength(const ElementPoints& shape, float amount, const FPoint& anchor, const FPoint& freeEnd) {
  const float length = ElementLength(shape);
  if (std::fabs(amount) < 0.01f) return freeEnd;
  const float target = length + amount;
  // A change larger than the shape is approached in half lengths: length 10 and amount 15 step by
  // 5 and reach 25 on the third trial of a line.
  float step = std::fabs(amount) > length ? std::copysign(length / 2, amount) : amount;
  SegmentRecord chord;
  if (MakeSegment(anchor, freeEnd, &chord) != 0) return freeEnd;
  float reach = chord.length;
  FPoint trial = freeEnd;
  for (int n = 0; n < kMaxLengthTrials && std::fabs(step) > 1e-6f; ++n) {
    reach += step;
    trial = FPoint{anchor.x + chord.ux * reach, anchor.y + chord.uy * reach};
    ElementPoints moved;
    // Each trial maps the original shape and not the previous trial, so rounding does not build up
    // over the search.
    if (!MapElement(shape, anchor, freeEnd, anchor, trial, &moved)) break;
    const float measured = ElementLength(moved);
    if (std::fabs(measured - target) < 0.005f) break;
    // Passing the target turns the search round with half the step, which closes in on it from
    // both sides.
    if ((step > 0 && measured > target) || (step < 0 && measured < target)) step = -step / 2;
  }
  return trial;
}

int16_t IntersectLengthAdjustedElements(const ElementPoints& a, float amountA, const FPoint& anchorA,
                                        const ElementPoints& b, float amountB, const FPoint& anchorB,
                                        const FPoint& basePoint, FPoint* out) {
  if (std::fabs(amountA) < 0.01f || std::fabs(amountB) < 0.01f) return 1;
  if (!a.IsLineOrCurve() || !b.IsLineOrCurve()) return 1;
  const ElementPoints* shapes[2] = {&a, &b};
  const float amounts[2] = {amountA, amountB};
  const FPoint anchors[2] = {anchorA, anchorB};
  ArcRecord circles[2];
  FPoint firstFree{};
  for (int k = 0; k < 2; ++k) {
    const ElementPoints& s = *shapes[k];
    const FPoint first = s.First(), last = s.Last();
    // The end nearer the base point is the free one; at equal distance it is the last.
    const bool firstFreeEnd = Distance(first, basePoint) < Distance(last, basePoint);
    const FPoint fixedEnd = firstFreeEnd ? last : first, freeEnd = firstFreeEnd ? first : last;
    // Each shape is first shifted so its fixed end sits on its anchor, since the circle's radius
    // is measured from there.
    const FPoint shift{anchors[k].x - fixedEnd.x, anchors[k].y - fixedEnd.y};
    ElementPoints moved = s;
    for (int i = 0; i < moved.count; ++i) {
      moved.floats[2 * static_cast<size_t>(i)] += shift.x;
      moved.floats[2 * static_cast<size_t>(i) + 1] += shift.y;
    }
    const FPoint movedFree{freeEnd.x + shift.x, freeEnd.y + shift.y};
    if (k == 0) firstFree = movedFree;
    const FPoint reached = AdjustElementLength(moved, amounts[k], anchors[k], movedFree);
    if (MakeCircleRecord(anchors[k], Distance(anchors[k], reached), &circles[k]) != 0) return 1;
  }
  // Two circles usually cross twice, and the shifted free end of the first shape picks the side.
  // Anchors (0,0) and (8,0) with radii 5 offer (4,3) and (4,-3); a free end above the axis selects
  // the first.
  return IntersectCurves(kGeomArc, &circles[0], 1, kGeomArc, &circles[1], 1, firstFree, out) == 1 ? 0 : 1;
}

int16_t SolveLengthKeepingPoint(int mode, const FPoint& b1, const FPoint& b2, const FPoint& c2,
                                const ElementPoints& shape, float n1, float n2, FPoint* out) {
  if (mode != 1 && mode != 2) return 1;
  if (!shape.IsLineOrCurve()) return 1;
  const float target = ElementLength(shape) + n2;
  // Mode 1 fixes y and solves x; mode 2 the other way round.
  const auto fixedOf = [&](const FPoint& p) { return mode == 1 ? p.y : p.x; };
  const auto freeOf = [&](const FPoint& p) { return mode == 1 ? p.x : p.y; };
  const auto make = [&](float fixedValue, float freeValue) {
    return mode == 1 ? FPoint{freeValue, fixedValue} : FPoint{fixedValue, freeValue};
  };
  const float fixedValue = fixedOf(b1) + n1;
  const float across = std::fabs(fixedOf(c2) - fixedValue);
  // The answer stays on the side of C2 on which B1 lies from B2 along the solved axis; equal
  // values count as the positive side.
  const float side = freeOf(b1) >= freeOf(b2) ? 1.0f : -1.0f;
  // The target length cannot bridge the gap across, or just does, so the nearest point, level with
  // C2, is the answer. This also keeps the root below from going negative.
  if (target <= across) {
    *out = make(fixedValue, freeOf(c2));
    return 0;
  }
  // A line is solved by Pythagoras: in mode 1 with C2 (0,0), a fixed y of 3 and a target of 5, the
  // offset is 4, giving (4,3) on the positive side.
  if (shape.type == kGeomLine) {
    *out = make(fixedValue, freeOf(c2) + side * std::sqrt(target * target - across * across));
    return 0;
  }
  // A curve: its end nearer B1 moves; its length is measured after a morph that
  // takes B1 to the trial point and B2 to C2.
  const bool firstMoves = Distance(shape.First(), b1) <= Distance(shape.Last(), b1);
  const FPoint moving = firstMoves ? shape.First() : shape.Last();
  const FPoint staying = firstMoves ? shape.Last() : shape.First();
  const auto lengthAt = [&](const FPoint& trial, float* length) {
    const FPoint from[2] = {moving, staying};
    // With just two pairs MorphCurve uses one similarity, which does not care which end of the
    // curve comes first.
    const FPoint to[2] = {trial, c2};
    ElementPoints morphed;
    if (MorphCurve(shape, 2, from, to, &morphed) != 0) return false;
    *length = ElementLength(morphed);
    return true;
  };
  const FPoint start = make(fixedValue, freeOf(c2));
  float length = 0.0f;
  // The length grows with the chord, and level with C2 the chord is shortest. If the curve is too
  // long even there, no other point on the line does better. A gap of 0.05 or less is left to the
  // search, as the ends would nearly meet.
  if (across > 0.05f && lengthAt(start, &length) && length > target + 0.01f) {
    *out = start;
    return 0;
  }
  float distance = n2 + std::fabs(freeOf(b1) - freeOf(c2));
  float step = std::fabs(n2);
  int direction = n2 > 0 ? 1 : -1;
  FPoint trial = make(fixedValue, freeOf(c2) + side * distance);
  for (int n = 0; n < kMaxLengthTrials; ++n) {
    trial = make(fixedValue, freeOf(c2) + side * distance);
    if (!lengthAt(trial, &length)) return 1;
    if (std::fabs(length - target) < 0.005f) break;
    const int want = length > target ? -1 : 1;
    // The step is halved only when the direction turns, so the search strides until it passes the
    // target and then narrows, ending once the step is under 0.001.
    if (want != direction) {
      direction = want;
      step /= 2;
      if (step < 0.001f) break;
    }
    distance += direction * step;
  }
  *out = trial;
  return 0;
}
