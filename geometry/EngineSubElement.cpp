// Parts of elements between two points, merging the pieces of split elements, and
// where a point lies on an element.
#include <cmath>
#include <vector>

#include "base/CurveMeasure.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"

namespace {

// Cuts lines, arcs and smooth curves between two ends, joins such parts again, and tells where a
// point lies on an element. Inputs are expanded to plain arrays and results are built as new
// elements from them. GetSubElement turns ends that are not points into points by intersection;
// MergeSplitPieces reuses it to cut a rejoined curve to its outer ends. GetPositionRatio first
// asks IsPointOnElement, so it works out a ratio just for points that pass that test.
constexpr double kSameEnd = 0.00001;
constexpr double kOnCircle = 0.001;
constexpr double kPointAngleFactor = 57.29578;

// The direction from a to b in degrees, 0 <= angle < 360; 0 for points closer
// than 0.001.
float DirectionDeg(const FPoint& a, const FPoint& b) {
  if (geom::Dist(a, b) < 0.001) return 0;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  // The arctangent covers -90 to 90 degrees, so the quadrant is restored below. For dx = -1, dy =
  // 1 it gives -45 and adding 180 makes 135; for dx = 1, dy = -1 adding 360 makes 315. A zero dx
  // is handled apart to avoid the division.
  double angle = dx != 0 ? std::atan(dy / dx) : (dy > 0 ? geom::kPi / 2 : -geom::kPi / 2);
  if (dx < 0) {
    angle += geom::kPi;
  } else if (dy < 0) {
    angle += geom::kTwoPi;
  }
  angle *= kPointAngleFactor;
  // Rounding can leave a direction just short of a full turn; 359.9995 is returned as 0 so that it
  // compares equal to the start of the range.
  return std::fabs(angle - 360) < 0.001 ? 0.0f : static_cast<float>(angle);
}

// The level-3 smoothed course of control points with their trim cell.
std::vector<FPoint> Course(const FPoint* points, int n) {
  // The buffer has room for eight course points per control point and one more. The input must
  // hold n + 1 points, the last being the trim cell. If smoothing fails the course is empty.
  std::vector<FPoint> out(static_cast<size_t>(std::max(n, 0)) * 8 + 1);
  int count = 0;
  if (n < 1 || SmoothCurve(3, points, n, out.data(), &count) != 0) count = 0;
  out.resize(count);
  return out;
}

}  // namespace

// Returns the part of the element from a to b, or an empty reference if an end cannot be found or
// the kind cannot be cut. An end may itself be an element; its intersection with this one is then
// used, and the hint goes to Intersect.
CGeoRef CGeometryEngine::GetSubElement(CGeoRef element, CGeoRef a, CGeoRef hintA, CGeoRef b, CGeoRef hintB) {
  ExpandedElement e(*this, element);
  if (!IsBasicKind(e.kind) || !e.Has()) return CGeoRef{};
  auto placeEnd = [&](CGeoRef end, CGeoRef hint) {
    ExpandedElement x(*this, end);
    if (x.kind == kGeomPoint) return end;
    return Intersect(element, end, hint);
  };
  const CGeoRef endA = placeEnd(a, hintA);
  if (endA.GetKind() == kRefEmpty) return CGeoRef{};
  const CGeoRef endB = placeEnd(b, hintB);
  if (endB.GetKind() == kRefEmpty) return CGeoRef{};
  // Arcs are let through with coinciding ends: they get equal start and end angles instead of
  // being refused.
  if (e.kind != kGeomArc && PointDistance(endA, endB) < kSameEnd) return CGeoRef{};
  ExpandedElement pa(*this, endA);
  ExpandedElement pb(*this, endB);
  if (!pa.Has() || !pb.Has()) return CGeoRef{};

  if (e.kind == kGeomLine) {
    // The part runs from A to B whatever the line's own sense.
    FPoint fa, fb;
    ProjectPointOnSegment(e.Segment(), pa.First(), &fa);
    ProjectPointOnSegment(e.Segment(), pb.First(), &fb);
    SegmentRecord part;
    // Two distinct points can project onto the same spot of the line, so the distance check above
    // does not replace this one.
    if (MakeSegment(fa, fb, &part) != 0) return CGeoRef{};
    // The record is handed over as a run of floats beginning at its first member, so the order of
    // its members matters.
    return MakeSimpleElement(kGeomLine, &part.sx);
  }
  if (e.kind == kGeomArc) {
    // Centre and radius are kept and just the angles change. The ends count by their direction
    // from the centre, so they need not lie exactly on the circle.
    ArcRecord part = e.Arc();
    const FPoint centre{part.cx, part.cy};
    CalcSegmentAngleDeg(centre, pa.First(), &part.startAngle);
    CalcSegmentAngleDeg(centre, pb.First(), &part.endAngle);
    return MakeSimpleElement(kGeomArc, &part.cx);
  }
  if (e.kind != kGeomSmoothCurve) return CGeoRef{};

  const int n = e.Count();
  FPoint trim;
  if (!SubCourseTrim(e.Points(), n, pa.First(), pb.First(), &trim)) return CGeoRef{};
  std::vector<FPoint> points(e.Points(), e.Points() + n + 1);
  // The control points stay as they are; a part of a curve differs from the whole by its trim cell
  // alone.
  points[n] = trim;
  const int16_t count = static_cast<int16_t>(n);
  return MakeElement(kGeomSmoothCurve, &count, &points[0].x);
}

// Joins neighbouring components whose numbers agree apart from the sign; the sign of the first
// tells the sense. The array must hold one number per component and is compacted in step: 3, 3,
// -5, -5, 7 becomes 3, -5, 7, and the two entries behind keep their old values. Equal numbers that
// are not adjacent stay apart.
CGeoRef CGeometryEngine::MergeSplitPieces(CGeoRef composite, int32_t* numbers) {
  const int k = GetComponentCount(composite);
  std::vector<CGeoRef> parts;
  std::vector<int32_t> ids(numbers, numbers + k);
  for (int i = 1; i <= k; ++i) parts.push_back(GetComponents(composite, i, i));

  for (;;) {
    size_t first = 0, last = 0;
    for (size_t i = 0; i + 1 < parts.size() && last == first; ++i) {
      size_t j = i;
      while (j + 1 < parts.size() && std::abs(ids[j + 1]) == std::abs(ids[i])) ++j;
      if (j > i) first = i, last = j;
    }
    // No run of two or more is left. Each earlier pass removed at least one part, so the loop
    // ends.
    if (last == first) break;
    const bool forward = ids[first] >= 1;
    CGeoRef refs[4];
    FPoint xy[4];
    GetEndPoints(parts[first], &refs[0], &refs[1], &xy[0], &xy[1]);
    GetEndPoints(parts[last], &refs[2], &refs[3], &xy[2], &xy[3]);
    // Forward: F's start to L's end; against the sense: L's start to F's end.
    const CGeoRef from = forward ? refs[0] : refs[2];
    const CGeoRef to = forward ? refs[3] : refs[1];
    ExpandedElement f(*this, parts[first]);
    CGeoRef merged = parts[first];
    if (f.kind == kGeomLine) {
      merged = MakeLine(from, to);
    } else if (f.kind == kGeomArc && f.Has()) {
      ExpandedElement l(*this, parts[last]);
      ArcRecord arc = f.Arc();
      // Forward pieces of 10 to 40 and 40 to 90 degrees take the last end angle. Against the sense
      // the pieces come as 40 to 90 and 10 to 40, and the last start angle is taken. Both give 10
      // to 90.
      if (forward) {
        arc.endAngle = l.Arc().endAngle;
      } else {
        arc.startAngle = l.Arc().startAngle;
      }
      // Pieces that close on themselves are stored with both angles 0, which GetPositionRatio
      // reads as 0 to 360.
      if (std::fabs(arc.startAngle - arc.endAngle) < 0.001) arc.startAngle = arc.endAngle = 0;
      merged = MakeSimpleElement(kGeomArc, &arc.cx);
    } else if (f.kind == kGeomSmoothCurve && f.Has()) {
      std::vector<FPoint> points(f.Points(), f.Points() + f.Count() + 1);
      // Clearing the trim cell brings back the whole curve, which is then cut to the outer ends.
      // This relies on the pieces sharing the control points of the first.
      points[f.Count()] = FPoint{};
      const int16_t count = f.Count();
      const CGeoRef whole = MakeElement(kGeomSmoothCurve, &count, &points[0].x);
      merged = GetSubElement(whole, from, from, to, to);
    }
    parts[first] = merged;
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                parts.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    // The numbers lose the same range as the parts, since both are read with one index.
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(first) + 1,
              ids.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  }
  std::copy(ids.begin(), ids.end(), numbers);
  return MakeComposite(CGeoRef{}, parts.data(), static_cast<int16_t>(parts.size()));
}

uint8_t CGeometryEngine::IsPointOnElement(CGeoRef point, CGeoRef element) {
  if (point.GetKind() == kRefEmpty || element.GetKind() == kRefEmpty) return 0;
  ExpandedElement e(*this, CloneElement(element));
  ExpandedElement p(*this, point);
  if (!e.Has() || !p.Has()) return 0;
  const FPoint q = p.First();
  if (e.kind == kGeomLine) return TestPointOnSegmentRecord(e.Segment(), q, 0) == 0;
  if (e.kind == kGeomArc) {
    // The whole circle counts, not only the arc's sweep.
    const ArcRecord arc = e.Arc();
    return std::fabs(geom::Dist(q, FPoint{arc.cx, arc.cy}) - arc.radius) < kOnCircle;
  }
  if (e.kind == kGeomSmoothCurve) {
    // The point is tested against each straight piece of the smoothed course. A course of fewer
    // than two points has no pieces, so the answer is 0.
    const std::vector<FPoint> course = Course(e.Points(), e.Count());
    for (size_t i = 1; i < course.size(); ++i) {
      SegmentRecord seg;
      MakeSegment(course[i - 1], course[i], &seg);
      if (TestPointOnSegmentRecord(seg, q, 0) == 0) return 1;
    }
  }
  return 0;
}

// Returns 0 on success and 1 if the point is not on the element. On lines and arcs the ratio
// counts from the end nearer to R; on a smooth curve R plays no part. A curve of length 0 leaves
// the ratio unwritten.
int16_t CGeometryEngine::GetPositionRatio(CGeoRef point, CGeoRef element, CGeoRef r, float* ratio) {
  if (!IsPointOnElement(point, element)) return 1;
  ExpandedElement p(*this, point);
  ExpandedElement e(*this, element);
  ExpandedElement er(*this, r);
  if (p.kind != kGeomPoint || !p.Has() || !e.Has()) return 1;
  const FPoint q = p.First();
  const FPoint ref = er.First();
  if (e.kind == kGeomLine) {
    const SegmentRecord seg = e.Segment();
    const FPoint s = seg.Start(), t = seg.End();
    double value, d, rest;
    // The ratio is taken from x unless the line is nearly vertical, where the small x span would
    // spoil the division and y is used. From (0, 0) to (10, 0) the point (3, 0) gives 0.3; with R
    // at (9, 0) it becomes 0.7.
    if (std::fabs(t.x - s.x) > 0.1) {
      value = (static_cast<double>(q.x) - s.x) / (static_cast<double>(t.x) - s.x);
      d = std::fabs(static_cast<double>(ref.x) - s.x);
      rest = static_cast<double>(t.x) - ref.x;
    } else {
      value = (static_cast<double>(q.y) - s.y) / (static_cast<double>(t.y) - s.y);
      d = std::fabs(static_cast<double>(ref.y) - s.y);
      rest = static_cast<double>(t.y) - ref.y;
    }
    if (d > std::fabs(rest)) value = 1 - value;  // R lies nearer the end
    *ratio = static_cast<float>(value);
  } else if (e.kind == kGeomSmoothCurve) {
    float along = 0;
    FPoint at = q;
    MeasureAlongCurve(3, e.Points(), e.Count(), FPoint{}, &along, 1, &at);
    const float length = GetLength(element);
    if (length > 0) *ratio = along / length;
  } else if (e.kind == kGeomArc) {
    const ArcRecord arc = e.Arc();
    const FPoint centre{arc.cx, arc.cy};
    double start = arc.startAngle, end = arc.endAngle;
    // The angles are brought into a range that rises from start to end where one lies on the 0/360
    // seam. An arc from 270 to 0 is read as 270 to 360, so a point at 315 gives 0.5.
    if (std::fabs(start - 360) < 0.001) start = 0;
    if (std::fabs(end) < 0.001) end = 360;
    const double a = DirectionDeg(centre, q);
    double value = (a - start) / (end - start);
    const double b = DirectionDeg(centre, ref);
    if (std::fabs(end - b) < std::fabs(b - start)) value = 1 - value;  // R nearer the end
    *ratio = static_cast<float>(value);
  }
  return 0;
}

// The answer 0 stands for coinciding points as well as for the direction along positive x.
float CGeometryEngine::PointAngle(CGeoRef a, CGeoRef b) {
  if (PointDistance(a, b) < 0.001f) return 0;
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  return DirectionDeg(ea.First(), eb.First());
}
