// Tangent points of points, circles and point lists, the neighbour point on a point
// list, and the common tangent line of two elements.
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"

namespace {

// Finds the straight line that touches two elements. MakeTangentLine reduces each element to a
// point, a circle or a list of course points, puts the simpler one first and picks the routine for
// the pair. FindSegmentOfPoint and TangentPointFromPoint are the building blocks from which the
// harder pairs are solved. Hints travel along to choose between several solutions. The routines
// answer -1 when there is no tangent, and MakeTangentLine turns that into an empty reference.
constexpr double kOnSegmentSlack = 0.01;
constexpr double kNoBest = 999999;
constexpr double kAlignedEnough = 3.0;
constexpr double kNeighbourGap = 0.3;
constexpr double kFarReference = 999999;
constexpr double kTangentMargin = 0.001;
constexpr double kRadToDeg = 57.2957763671875;

double Len(const FPoint& a, const FPoint& b) { return geom::Dist(a, b); }

// The angle is in radians; FindSegmentOfPoint compares differences of it with kPi.
double Direction(const FPoint& from, const FPoint& to) {
  float angle = 0;
  CalcSegmentAngle(from, to, &angle);
  return angle;
}

}  // namespace

// Looks for the list point next to P, first ahead of the place where P belongs, then behind it. It
// returns 0 for a point ahead that is not the last, 1 for the last point or one behind, and -1 for
// none. The index counts from 1 and is -1 on failure.
int16_t CGeometryEngine::FindSegmentOfPoint(const FPoint& p, const FPoint* list, int16_t n,
                                            const FPoint& r, FPoint* out, int16_t* index) {
  *index = -1;
  if (n < 2) return -1;
  // Lists are 1-based in what this routine answers; q(i) reads list point i.
  auto q = [list](int i) -> const FPoint& { return list[i - 1]; };
  int pivot = 0;
  // P counts as on a segment if the way through it is less than 0.01 longer than the segment. On a
  // segment of length 10, a point 0.1 beside the middle makes the way 10.002 long and still
  // passes. The first such segment wins.
  for (int i = 1; i <= n - 1 && pivot == 0; ++i)
    if (std::fabs(Len(q(i), q(i + 1)) - Len(q(i), p) - Len(p, q(i + 1))) < kOnSegmentSlack) pivot = i;
  if (pivot == 0) {
    // P is off the list: the end of the best aligned segment that is nearer to P.
    double best = kNoBest;
    int candidate = 0;
    for (int i = 1; i <= n - 1; ++i) {
      const double diff = Direction(q(i), p) - Direction(q(i), q(i + 1));
      // The branches are tried in order, and the later ones are reached just when the earlier do
      // not improve the best value. With a best of 0.5, a difference of 3.1 fails here, but is
      // 0.04 away from a half turn and so selects the segment's start.
      if (std::fabs(diff) < geom::kPi && std::fabs(diff) < best) {
        best = std::fabs(diff);
        candidate = i + 1;
      } else if (std::fabs(diff - geom::kPi) < geom::kPi && std::fabs(diff - geom::kPi) < best) {
        best = std::fabs(diff - geom::kPi);
        candidate = i;
      } else if (std::fabs(diff + geom::kPi) < geom::kPi && std::fabs(diff + geom::kPi) < best) {
        best = std::fabs(diff + geom::kPi);
        candidate = i;
      }
    }
    // A remaining deviation of 3 radians or more counts as no alignment at all.
    if (!(best < kAlignedEnough)) return -1;
    pivot = candidate;
  }
  // The minimum gap keeps P from being answered with a list point that it practically sits on.
  auto acceptable = [&](int j) { return Len(p, q(j)) > kNeighbourGap && Len(r, q(j)) < kFarReference; };
  for (int j = pivot + 1; j <= n; ++j) {
    if (!acceptable(j)) continue;
    *index = static_cast<int16_t>(j);
    *out = q(j);
    // The last point is just a provisional answer. With 5 points and pivot 4, point 5 is noted,
    // but an acceptable point 3 found by the loop behind replaces it.
    if (j != n) return 0;
    break;
  }
  // Nothing ahead of the pivot, or only the last point: look behind it.
  for (int j = pivot - 1; j >= 1; --j) {
    if (!acceptable(j)) continue;
    *index = static_cast<int16_t>(j);
    *out = q(j);
    break;
  }
  return *index != -1 ? 1 : -1;
}

int16_t CGeometryEngine::TangentPointFromPoint(const FPoint& p, const ArcRecord& circle,
                                               const FPoint& r, FPoint* out) {
  const FPoint centre{circle.cx, circle.cy};
  const double d = Len(p, centre);
  // A point inside the circle, or less than 0.001 outside, has no usable tangent. The test also
  // keeps the division from a zero distance and the arccosine's argument below 1.
  if (d - kTangentMargin < circle.radius) return -1;
  const double alpha = std::acos(circle.radius / d) * kRadToDeg;
  float beta = 0;
  CalcSegmentAngleDeg(centre, p, &beta);
  FPoint t1, t2;
  OffsetPointPolar(centre, circle.radius, static_cast<float>(beta + alpha), &t1);
  OffsetPointPolar(centre, circle.radius, static_cast<float>(beta - alpha), &t2);
  *out = geom::Dist2(t1, r) < geom::Dist2(t2, r) ? t1 : t2;
  return 0;
}

int16_t CGeometryEngine::TangentCircleCircle(const ArcRecord& c1, const FPoint& r1,
                                             const ArcRecord& c2, const FPoint& r2, FPoint out[2]) {
  const FPoint centre1{c1.cx, c1.cy}, centre2{c2.cx, c2.cy};
  const double d = Len(centre1, centre2);
  LineEquation axis;
  if (CalcLineEquation(centre1, centre2, &axis) != 0) return -1;
  float s1 = 0, s2 = 0;
  SignedDistanceToLine(r1, axis, &s1);
  SignedDistanceToLine(r2, axis, &s2);
  // The product is positive if both references lie on the same side of the centre line. A
  // reference exactly on that line makes it 0 and so leads to the crossing tangent.
  if (static_cast<double>(s1) * s2 > 0) {
    // Both references on one side: the outer tangent on that side.
    const double x = (static_cast<double>(c1.radius) - c2.radius) / d;
    // The radii differ by at least the centre distance, so one circle lies within the other and no
    // outer tangent exists.
    if (std::fabs(x) >= 1) return -1;
    // The radii to both touch points are parallel, so one direction serves both circles. Radii 5
    // and 2 at distance 6 give a cosine of 0.5, so the direction is turned 60 degrees from the
    // centre line, to the side of the references.
    double alpha = std::acos(x) * kRadToDeg;
    if (s1 < 0) alpha = -alpha;
    float direction = 0;
    CalcSegmentAngleDeg(centre1, centre2, &direction);
    const auto theta = static_cast<float>(direction + alpha);
    OffsetPointPolar(centre1, c1.radius, theta, &out[0]);
    OffsetPointPolar(centre2, c2.radius, theta, &out[1]);
    return 0;
  }
  // Crossing tangents need a gap between the circles; touching or overlapping ones are refused.
  if (static_cast<double>(c1.radius) + c2.radius >= d) return -1;
  // The crossing tangents pass through the point that divides the centre line in the
  // ratio of the radii.
  FPoint crossing;
  // Radii 1 and 3 at distance 8 put the crossing point 2 from the first centre. Both touch points
  // are then tangents from that one point.
  MovePointAlongLine(centre1, axis, static_cast<float>(d * c1.radius / (c1.radius + c2.radius)), &crossing);
  if (TangentPointFromPoint(crossing, c1, r1, &out[0]) != 0) return -1;
  if (TangentPointFromPoint(crossing, c2, r2, &out[1]) != 0) return -1;
  return 0;
}

// Tries each inner list point as the touch point: the tangent from it to the circle is worked out,
// then checked from the circle's side. The end points of the list are not candidates, so at least
// 3 points are needed. The output may be overwritten even when the answer is -1.
int16_t CGeometryEngine::TangentCircleCurve(const ArcRecord& circle, const FPoint& r1,
                                            const FPoint* list, int16_t n, const FPoint& r2,
                                            FPoint out[2]) {
  if (n - 1 < 2) return -1;
  for (int i = 2; i <= n - 1; ++i) {
    if (TangentPointFromPoint(list[i - 1], circle, r1, &out[0]) != 0) continue;
    int16_t index = -1;
    // The tangent touches the list at Qi when the list, seen from the tangent
    // point, continues beyond Qi.
    if (FindSegmentOfPoint(out[0], list, n, r2, &out[1], &index) != -1 && index == i) return 0;
  }
  return -1;
}

// A pair is accepted when the choice is mutual: point i of the first list leads to point j of the
// second, and j leads back to i. The touch point on the second list is written first, the one on
// the first list second. The second list's length is checked by FindSegmentOfPoint.
int16_t CGeometryEngine::TangentCurveCurve(const FPoint* list1, int16_t n, const FPoint& r1,
                                           const FPoint* list2, int16_t m, const FPoint& r2,
                                           FPoint out[2]) {
  if (n - 1 < 2) return -1;
  for (int i = 2; i <= n - 1; ++i) {
    int16_t j = -1;
    if (FindSegmentOfPoint(list1[i - 1], list2, m, r2, &out[0], &j) == -1) continue;
    int16_t back = -1;
    if (FindSegmentOfPoint(list2[j - 1], list1, n, r1, &out[1], &back) != -1 && back == i) return 0;
  }
  return -1;
}

namespace {

// What a tangent routine sees of an element: a point, a whole circle or a point list.
enum class TangentShape { kNone, kPoint, kCircle, kList };

// The shape tells which of point, circle and list is filled; the hint is read for each shape.
// kNone marks an element that cannot take part.
struct TangentInput {
  TangentShape shape = TangentShape::kNone;
  FPoint point;
  ArcRecord circle;
  std::vector<FPoint> list;
  FPoint hint;
};

TangentInput ReadTangentInput(CGeometryEngine& engine, CGeoRef element, CGeoRef hint) {
  TangentInput in;
  ExpandedElement h(engine, hint);
  in.hint = h.First();
  ExpandedElement e(engine, element);
  if (!e.Has()) return in;
  if (e.kind == kGeomPoint) {
    in.shape = TangentShape::kPoint;
    in.point = e.First();
  } else if (e.kind == kGeomLine) {
    // A line stands for its start point.
    in.shape = TangentShape::kPoint;
    in.point = e.Segment().Start();
  } else if (e.kind == kGeomArc) {
    in.shape = TangentShape::kCircle;
    in.circle = e.Arc();
  } else if (e.kind == kGeomSmoothCurve && e.Count() > 0) {
    in.list.resize(static_cast<size_t>(e.Count()) * 8 + 1);
    int count = 0;
    SmoothCurve(3, e.Points(), e.Count(), in.list.data(), &count);
    // The routines count list points in 16 bits.
    if (count > INT16_MAX) count = 0;
    in.list.resize(count);
    // An empty list, or one dropped for its length, leaves the shape at kNone, so no tangent is
    // tried.
    if (count > 0) in.shape = TangentShape::kList;
  }
  return in;
}

}  // namespace

CGeoRef CGeometryEngine::MakeTangentLine(CGeoRef a, CGeoRef hintA, CGeoRef b, CGeoRef hintB) {
  TangentInput x = ReadTangentInput(*this, a, hintA);
  TangentInput y = ReadTangentInput(*this, b, hintB);
  if (x.shape == TangentShape::kNone || y.shape == TangentShape::kNone) return CGeoRef{};
  // This relies on the enumerators running from point over circle to list. Each hint is swapped
  // along with its element, and the branches below need just one order of each pair. Two points
  // match no branch, so the code stays -1 and no line is made.
  if (y.shape < x.shape) std::swap(x, y);  // the simpler element first
  FPoint ends[2];
  int16_t code = -1;
  const auto ny = static_cast<int16_t>(y.list.size());
  if (x.shape == TangentShape::kPoint && y.shape == TangentShape::kCircle) {
    code = TangentPointFromPoint(x.point, y.circle, y.hint, &ends[0]);
    ends[1] = x.point;
  } else if (x.shape == TangentShape::kPoint && y.shape == TangentShape::kList) {
    int16_t index = -1;
    code = FindSegmentOfPoint(x.point, y.list.data(), ny, y.hint, &ends[0], &index);
    ends[1] = x.point;
  } else if (x.shape == TangentShape::kCircle && y.shape == TangentShape::kCircle) {
    code = TangentCircleCircle(x.circle, x.hint, y.circle, y.hint, ends);
  } else if (x.shape == TangentShape::kCircle && y.shape == TangentShape::kList) {
    code = TangentCircleCurve(x.circle, x.hint, y.list.data(), ny, y.hint, ends);
  } else if (x.shape == TangentShape::kList && y.shape == TangentShape::kList) {
    code = TangentCurveCurve(x.list.data(), static_cast<int16_t>(x.list.size()), x.hint,
                             y.list.data(), ny, y.hint, ends);
  }
  // Both 0 and 1 from FindSegmentOfPoint mean that a point was found, so the test is for -1 and
  // not for a nonzero code.
  if (code == -1) return CGeoRef{};
  return MakeLineXY(&ends[0].x, &ends[0].y, &ends[1].x, &ends[1].y);
}
