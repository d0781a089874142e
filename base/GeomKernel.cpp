// Plane geometry kernel: points, angles, segment records, line equations, circles
// and arcs. Operations on whole element geometries live in GeomElement.cpp.
#include "base/GeomKernel.h"

#include <algorithm>
#include <cmath>

#include "base/GeomMath.h"

namespace {

using geom::Dist;
using geom::Dist2;
using geom::kDegToRad;
using geom::kPi;
using geom::kRadToDeg;
using geom::kTwoPi;
using geom::MakePoint;

// Direction components this close to 0, 1 or -1 are stored exactly, so axis-parallel
// segments compare equal to their exact directions.
double SnapUnit(double v) {
  if (std::fabs(v) <= 1e-7) return 0;
  if (std::fabs(v - 1) <= 1e-7) return 1;
  if (std::fabs(v + 1) <= 1e-7) return -1;
  return v;
}

}  // namespace

FPoint SegmentRecord::End() const {
  // A record with direction (0, 0) ends at its own start whatever its length says. Otherwise start
  // (1, 2), direction (0.6, 0.8) and length 5 give (4, 6).
  return MakePoint(static_cast<double>(sx) + static_cast<double>(length) * ux,
                   static_cast<double>(sy) + static_cast<double>(length) * uy);
}

std::ostream& operator<<(std::ostream& os, const SegmentRecord& s) {
  return os << "seg{(" << s.sx << ", " << s.sy << ") dir (" << s.ux << ", " << s.uy << ") len "
            << s.length << "}";
}
std::ostream& operator<<(std::ostream& os, const LineEquation& e) {
  return os << "line{" << e.a << "x + " << e.b << "y = " << e.c << "}";
}
std::ostream& operator<<(std::ostream& os, const ArcRecord& a) {
  return os << "arc{(" << a.cx << ", " << a.cy << ") r " << a.radius << " " << a.startAngle
            << ".." << a.endAngle << "}";
}

// ---- points, angles, boxes and point lists

int16_t CalcDistance(const FPoint& p1, const FPoint& p2, float* distance) {
  *distance = static_cast<float>(Dist(p1, p2));
  return 0;
}

int16_t CalcSegmentAngle(const FPoint& from, const FPoint& to, float* angle) {
  double dx = static_cast<double>(to.x) - from.x;
  double dy = static_cast<double>(to.y) - from.y;
  double a;
  // Only dx is tested, not the ratio to dy, so how far a segment may lean and still count as
  // vertical depends on its length: (0, 0) to (0.005, -5) gives exactly 3*pi/2.
  if (std::fabs(dx) <= 0.01) {
    a = dy >= 0 ? kPi / 2 : 3 * kPi / 2;
  } else {
    a = std::atan2(dy, dx);
    // atan2 answers in -pi .. pi, so directions below the x axis need one turn added: (0, 0) to
    // (1, -1) goes from -pi/4 to 7*pi/4.
    if (a < 0) a += kTwoPi;
  }
  *angle = static_cast<float>(a);
  return 0;
}

int16_t CalcSegmentAngleDeg(const FPoint& from, const FPoint& to, float* angle) {
  double dx = static_cast<double>(to.x) - from.x;
  double dy = static_cast<double>(to.y) - from.y;
  // This test must precede the vertical one, which would otherwise report coincident points as 270
  // because dy > 0 fails.
  if (std::fabs(dx) <= 0.0001 && std::fabs(dy) <= 0.0001) {
    *angle = 0;
  } else if (std::fabs(dx) <= 0.0001) {
    *angle = dy > 0 ? 90.0f : 270.0f;
  } else {
    double a = std::atan2(dy, dx);
    if (a < -0.0001) a += kTwoPi;
    *angle = static_cast<float>(a * kRadToDeg);
  }
  return 0;
}

double NormalizeAngle(double angle) {
  // Huge or non-finite angles would keep the stepping loops below from ending.
  if (!(std::fabs(angle) < 64 * kTwoPi)) angle = std::fmod(angle, kTwoPi);
  // fmod of an infinity is NaN, so infinite input leaves here as NaN, just like NaN input.
  if (std::isnan(angle)) return angle;
  while (angle < 0) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  // The order of the two loops matters: adding a turn to something like -1e-20 rounds to exactly
  // kTwoPi, and the second loop then brings it to 0, keeping the result below 2*pi.
  return angle;
}

int16_t NormalizeAngleDeg(float angle, float* out) {
  double a = angle;
  // Keeping 360 apart from 0 lets a circle recorded as 0 .. 360 retain its full span in
  // CalcArcLength and CalcArcMidPoint. Other angles wrap: 725 gives 5 and -90 gives 270.
  if (std::fabs(a - 360) > 0.0001) {
    a = std::fmod(a, 360.0);
    // fmod keeps the sign of its first argument, so a negative angle is still negative here, above
    // -360, and one turn is enough.
    if (a < 0) a += 360;
  }
  *out = static_cast<float>(a);
  return 0;
}

int16_t OffsetPointPolar(const FPoint& origin, float distance, float angleDeg, FPoint* out) {
  double r = angleDeg * kDegToRad;
  *out = MakePoint(origin.x + distance * std::cos(r), origin.y + distance * std::sin(r));
  return 0;
}

int16_t RotatePoint(const FPoint& centre, float angleDeg, const FPoint& point, FPoint* out) {
  double r = angleDeg * kDegToRad;
  double c = std::cos(r), s = std::sin(r);
  // The offset from the centre is turned and added back: (2, 0) about (1, 0) by 90 degrees gives
  // (1, 1). All inputs are read before the result is stored, so out may point at the input point.
  double dx = static_cast<double>(point.x) - centre.x;
  double dy = static_cast<double>(point.y) - centre.y;
  *out = MakePoint(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
  return 0;
}

bool PointsCoincide(float x1, float y1, float x2, float y2, float tolerance) {
  // Because the comparison is strict, a tolerance of 0 matches nothing, not even identical points;
  // a NaN coordinate never matches either.
  return std::fabs(static_cast<double>(x1) - x2) < tolerance &&
         std::fabs(static_cast<double>(y1) - y2) < tolerance;
}

int16_t SortFloatsAscending(float* values, int count) {
  // After pass i, values[i] holds the smallest of the values from i on. The work grows with the
  // square of count; a count below 2 changes nothing.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (values[j] < values[i]) std::swap(values[i], values[j]);
  return 0;
}

int16_t CalcPolygonArea(const FPoint* points, int count, float* area, int* orientation) {
  if (count < 3) {
    *area = 0;
    *orientation = 0;
    return 0;
  }
  double sum = 0;
  // Each edge adds twice the signed area between it and the x axis, and no closing edge is added.
  // The counter-clockwise unit square (0,0), (1,0), (1,1), (0,1), (0,0) sums to -2.
  for (int i = 0; i + 1 < count; ++i)
    sum += (static_cast<double>(points[i + 1].x) - points[i].x) *
           (static_cast<double>(points[i].y) + points[i + 1].y);
  // A counter-clockwise outline makes the sum negative, hence the inverted sign test for the
  // orientation. A sum of 0, as from points on one line, reports orientation 1 with area 0.
  sum /= 2;
  *orientation = sum > 0 ? -1 : 1;
  *area = static_cast<float>(std::fabs(sum));
  return 0;
}

void UpdatePointBounds(int mode, const FPoint* points, int count, CBoundBox* box) {
  if (mode != 0 && count < 1) return;
  if (mode == 0 || mode == 2) {
    // The box starts inside out, so the first point with coordinates within +/-99999 replaces all
    // four sides.
    box->xmin = box->ymin = 99999;
    box->xmax = box->ymax = -99999;
  }
  if (mode == 0) return;
  for (int i = 0; i < count; ++i) {
    // std::min and std::max keep their first argument when the comparison fails, so a NaN
    // coordinate leaves the box as it was.
    box->xmin = std::min(box->xmin, points[i].x);
    box->ymin = std::min(box->ymin, points[i].y);
    box->xmax = std::max(box->xmax, points[i].x);
    box->ymax = std::max(box->ymax, points[i].y);
  }
}

int16_t ClassifyBoxOverlap(const CBoundBox& a, const CBoundBox& b) {
  if (a.xmin > b.xmax || a.ymin > b.ymax || a.xmax < b.xmin || a.ymax < b.ymin) return 2;
  // Containment includes shared edges, so equal boxes give 1. The order of arguments counts: a =
  // 0..10 with b = 2..5 on both axes gives 1, but swapped it gives 0.
  return b.xmin >= a.xmin && b.ymin >= a.ymin && b.xmax <= a.xmax && b.ymax <= a.ymax ? 1 : 0;
}

// ---- segment records

int16_t MakeSegment(const FPoint& p1, const FPoint& p2, SegmentRecord* out) {
  double dx = static_cast<double>(p2.x) - p1.x;
  double dy = static_cast<double>(p2.y) - p1.y;
  double len = geom::Length(dx, dy);
  out->sx = p1.x;
  out->sy = p1.y;
  out->length = static_cast<float>(len);
  // Returning before the division keeps the direction finite; End() of such a record then equals
  // its start.
  if (len <= 0.00001) {
    out->ux = out->uy = 0;
    return -1;
  }
  out->ux = static_cast<float>(SnapUnit(dx / len));
  out->uy = static_cast<float>(SnapUnit(dy / len));
  return 0;
}

int16_t SegmentMidPoint(const SegmentRecord& seg, FPoint* out) {
  double half = seg.length / 2.0;
  *out = MakePoint(seg.sx + half * seg.ux, seg.sy + half * seg.uy);
  return 0;
}

int16_t PointAtDistanceFromNearerEnd(const SegmentRecord& seg, const FPoint& ref, float distance,
                                     FPoint* out) {
  FPoint end = seg.End();
  // These are squared distances, so the 0.00001 margin below is in squared units too.
  double ds = Dist2(ref, seg.Start());
  double de = Dist2(ref, end);
  // t is measured from the start in either case: on a length of 10, distance 2 gives t = 2 near
  // the start and t = 8 otherwise. It is not clamped, so a distance above the length passes the
  // other end.
  double t = de - 0.00001 > ds ? static_cast<double>(distance)
                               : static_cast<double>(seg.length) - distance;
  *out = MakePoint(seg.sx + t * seg.ux, seg.sy + t * seg.uy);
  return 0;
}

int16_t ProjectPointOnSegment(const SegmentRecord& seg, const FPoint& p, FPoint* foot) {
  // t is the signed distance from the line along its right normal (uy, -ux), and moving back by t
  // lands on the line. From (0, 0) along +x, the point (3, 4) has t = -4 and foot (3, 0). The
  // record's length plays no part; with direction (0, 0) the foot is p itself.
  double t = (static_cast<double>(p.x) - seg.sx) * seg.uy - (static_cast<double>(p.y) - seg.sy) * seg.ux;
  *foot = MakePoint(p.x - t * seg.uy, p.y + t * seg.ux);
  return 0;
}

int16_t DistanceToSegmentLine(const SegmentRecord& seg, const FPoint& p, float* distance) {
  *distance = 0;
  LineEquation eq;
  // The limit that applies is the 0.001 of CalcLineEquation, so a record MakeSegment accepted with
  // a length between 0.00001 and 0.001 still yields distance 0.
  if (CalcLineEquation(seg.Start(), seg.End(), &eq) == 0) {
    float d;
    SignedDistanceToLine(p, eq, &d);
    *distance = std::fabs(d);
  }
  return 0;
}

int16_t SideOfSegment(const SegmentRecord& seg, const FPoint& p) {
  double dx = static_cast<double>(seg.length) * seg.ux;
  double dy = static_cast<double>(seg.length) * seg.uy;
  double v = dx * (static_cast<double>(p.y) - seg.sy) - dy * (static_cast<double>(p.x) - seg.sx);
  // Since v is distance times length, the width of the "on the line" band shrinks as the segment
  // grows: 0.03 at length 1, 0.003 at length 10.
  if (std::fabs(v) < 0.03) return 0;
  if (v > 0.0001) return 1;
  if (v < -0.0001) return -1;
  return 0;
}

int16_t TestPointOnSegmentRecord(const SegmentRecord& seg, const FPoint& p, float tolerance) {
  double tol = std::fabs(tolerance) < 0.001 ? 0.01 : static_cast<double>(tolerance);
  FPoint e = seg.End();
  // Each product is negative or 0 between the end coordinates and positive outside them. The slack
  // past an end is therefore roughly tol divided by the segment's extent on that axis: about 0.001
  // for an extent of 10 and tol 0.01.
  if ((static_cast<double>(p.x) - seg.sx) * (static_cast<double>(p.x) - e.x) > tol ||
      (static_cast<double>(p.y) - seg.sy) * (static_cast<double>(p.y) - e.y) > tol)
    return -1;
  FPoint foot;
  ProjectPointOnSegment(seg, p, &foot);
  // Both tests are needed, since the foot lies on the infinite line and would accept points beyond
  // the ends.
  return Dist(p, foot) < tol ? 0 : 1;
}

int16_t TestPointInSegmentBox(const FPoint& p, const FPoint& p1, const FPoint& p2) {
  double xmin = std::fmin(p1.x, p2.x), xmax = std::fmax(p1.x, p2.x);
  double ymin = std::fmin(p1.y, p2.y), ymax = std::fmax(p1.y, p2.y);
  double x = p.x, y = p.y;
  if (x < xmin - 0.001 || x > xmax + 0.001 || y < ymin - 0.001 || y > ymax + 0.001) return 0;
  // For a horizontal or vertical pair the box has no thickness, so this can't succeed and a point
  // on it gives 2.
  if (x >= xmin + 0.001 && x <= xmax - 0.001 && y >= ymin + 0.001 && y <= ymax - 0.001) return 1;
  return 2;
}

int16_t MirrorPointAboutSegment(const SegmentRecord& seg, const FPoint& p, FPoint* out) {
  // Signed distance along the left normal (-uy, ux), then twice that back.
  double v = -(static_cast<double>(p.x) - seg.sx) * seg.uy + (static_cast<double>(p.y) - seg.sy) * seg.ux;
  *out = MakePoint(p.x + 2 * v * seg.uy, p.y - 2 * v * seg.ux);
  return 0;
}

int16_t OffsetSegmentRecord(int flag, const SegmentRecord& seg, const FPoint& side, float distance,
                            const FPoint& p3, const FPoint& p4, SegmentRecord* out) {
  double nx = seg.uy, ny = -static_cast<double>(seg.ux);  // right normal
  // Only a clear left answer flips the normal, so a side point that SideOfSegment counts as on the
  // line moves the record right.
  if (SideOfSegment(seg, side) > 0) nx = -nx, ny = -ny;
  SegmentRecord moved = seg;
  moved.sx = static_cast<float>(seg.sx + distance * nx);
  moved.sy = static_cast<float>(seg.sy + distance * ny);
  if (flag == 0) {
    *out = moved;
    return 0;
  }
  // The new record runs from the foot of p3 to the foot of p4, so swapping those two points
  // reverses its direction. When the feet coincide, out is still written, with direction (0, 0),
  // and -1 comes back.
  FPoint f3, f4;
  ProjectPointOnSegment(moved, p3, &f3);
  ProjectPointOnSegment(moved, p4, &f4);
  return MakeSegment(f3, f4, out);
}

int16_t MakePerpendicularSegment(const SegmentRecord& seg, const FPoint& p, float length,
                                 const FPoint& q, SegmentRecord* out) {
  SegmentRecord perp;
  perp.sx = p.x;
  perp.sy = p.y;
  // From the right side the left normal (-uy, ux) leads to the line; from the left side the right
  // normal does. A point on the line takes the right normal.
  if (SideOfSegment(seg, p) == -1) {
    perp.ux = -seg.uy;
    perp.uy = seg.ux;
  } else {
    perp.ux = seg.uy;
    perp.uy = -seg.ux;
  }
  perp.length = seg.length;
  if (length >= 0.0001) {
    perp.length = length;
    *out = perp;
    return 0;
  }
  FPoint foot;
  // Here the direction comes from q, not from the side of p, so the record may point away from the
  // line. The result is 0 even when the foot falls on p, and out then has direction (0, 0).
  ProjectPointOnSegment(perp, q, &foot);
  MakeSegment(p, foot, out);
  return 0;
}

int16_t GetRecordEndPoints(int type, const void* record, FPoint* first, FPoint* second) {
  *first = *second = FPoint{};
  if (type == kGeomLine) {
    // The type alone decides how the bytes are read, so it must match the record actually passed.
    const auto& seg = *static_cast<const SegmentRecord*>(record);
    *first = seg.Start();
    *second = seg.End();
  } else if (type == kGeomArc) {
    const auto& arc = *static_cast<const ArcRecord*>(record);
    OffsetPointPolar({arc.cx, arc.cy}, arc.radius, arc.startAngle, first);
    OffsetPointPolar({arc.cx, arc.cy}, arc.radius, arc.endAngle, second);
  }
  return 0;
}

int16_t IntersectSegmentLines(const SegmentRecord& s1, const SegmentRecord& s2, FPoint* out) {
  double a1 = -(static_cast<double>(s1.length) * s1.uy), b1 = static_cast<double>(s1.length) * s1.ux;
  double a2 = -(static_cast<double>(s2.length) * s2.uy), b2 = static_cast<double>(s2.length) * s2.ux;
  double c1 = a1 * s1.sx + b1 * s1.sy;
  double c2 = a2 * s2.sx + b2 * s2.sy;
  // The determinant equals length1 x length2 x the sine of the angle between the records, so the
  // lengths affect the parallel test: two perpendicular records of length 0.005 give 0.000025 and
  // count as parallel.
  double det = a1 * b2 - a2 * b1;
  if (std::fabs(det) <= 0.0001) {
    *out = FPoint{};
    return -1;
  }
  *out = MakePoint((b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det);
  return 0;
}

int16_t IntersectSegments(const FPoint& p1, const FPoint& p2, const FPoint& p3, const FPoint& p4,
                          FPoint* out) {
  SegmentRecord s1, s2;
  if (MakeSegment(p1, p2, &s1) != 0 || MakeSegment(p3, p4, &s2) != 0) return -1;
  FPoint x;
  if (IntersectSegmentLines(s1, s2, &x) != 0) return -1;
  // The distances to both ends add up to the length only for a point between them. A point on the
  // line but d beyond an end adds 2d, so the overshoot allowed is about 0.0005.
  if (std::fabs(Dist(x, p1) + Dist(x, p2) - s1.length) > 0.001) return -1;
  if (std::fabs(Dist(x, p3) + Dist(x, p4) - s2.length) > 0.001) return -1;
  *out = x;
  // The first match wins, so segments sharing p2 and p3 as a common point report 2, not 3.
  const FPoint* ends[] = {&p1, &p2, &p3, &p4};
  for (int i = 0; i < 4; ++i)
    if (Dist(x, *ends[i]) <= 0.001) return static_cast<int16_t>(i + 1);
  return 0;
}

// ---- line equations

int16_t CalcLineEquation(const FPoint& p1, const FPoint& p2, LineEquation* out) {
  double len = Dist(p1, p2);
  if (len < 0.001) return -1;
  // Dividing by the length makes (a, b) a unit normal, which the distance, projection and offset
  // functions depend on. Points (0, 2) and (4, 2) give a = 0, b = 1, c = 2, and (0, 5) is then at
  // +3, on the left.
  out->a = static_cast<float>((static_cast<double>(p1.y) - p2.y) / len);
  out->b = static_cast<float>((static_cast<double>(p2.x) - p1.x) / len);
  out->c = static_cast<float>((static_cast<double>(p2.x) * p1.y - static_cast<double>(p1.x) * p2.y) / len);
  return 0;
}

int16_t SignedDistanceToLine(const FPoint& p, const LineEquation& eq, float* out) {
  *out = static_cast<float>(static_cast<double>(eq.a) * p.x + static_cast<double>(eq.b) * p.y - eq.c);
  return 0;
}

int16_t ProjectPointOnLine(const FPoint& p, const LineEquation& eq, FPoint* foot) {
  // v is the signed distance from the line, so stepping back v along the normal reaches the foot;
  // a normal that isn't of unit length would miss the line.
  double v = static_cast<double>(eq.a) * p.x + static_cast<double>(eq.b) * p.y - eq.c;
  *foot = MakePoint(p.x - v * eq.a, p.y - v * eq.b);
  return 0;
}

int16_t MovePointAlongLine(const FPoint& p, const LineEquation& eq, float distance, FPoint* out) {
  *out = MakePoint(p.x + static_cast<double>(distance) * eq.b, p.y - static_cast<double>(distance) * eq.a);
  return 0;
}

int16_t ParallelLineThroughPoint(const FPoint& p, const LineEquation& eq, LineEquation* out) {
  LineEquation r{eq.a, eq.b, 0};
  // Keeping a and b preserves the direction as well as the slope, so left stays left; c is simply
  // the value that puts p on the line.
  r.c = static_cast<float>(static_cast<double>(eq.a) * p.x + static_cast<double>(eq.b) * p.y);
  *out = r;
  return 0;
}

int16_t OffsetLineEquation(const LineEquation& eq, float distance, LineEquation* out) {
  *out = {eq.a, eq.b, static_cast<float>(static_cast<double>(eq.c) + distance)};
  return 0;
}

int16_t IntersectLineEquations(const LineEquation& e1, const LineEquation& e2, FPoint* out) {
  double a1 = e1.a, b1 = e1.b, c1 = e1.c, a2 = e2.a, b2 = e2.b, c2 = e2.c;
  double det = a1 * b2 - b1 * a2;
  // With unit normals the determinant is the sine of the angle between the lines, so the limit is
  // about 0.06 degrees whatever the points they came from. Success is 1 here, unlike
  // IntersectSegmentLines, which returns 0 for it.
  if (std::fabs(det) < 0.001) return 0;
  *out = MakePoint((c1 * b2 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det);
  return 1;
}

// ---- circles and arcs

int16_t MakeCircleRecord(const FPoint& centre, float radius, ArcRecord* out) {
  // Written as a negation so that a NaN radius is rejected too.
  if (!(radius > 0)) {
    *out = ArcRecord{};
    return -1;
  }
  *out = {centre.x, centre.y, radius, 0, 360};
  return 0;
}

int16_t MakeArcRecord(const FPoint& centre, const FPoint& onCircle, float startAngle,
                      float endAngle, ArcRecord* out) {
  double r = Dist(centre, onCircle);
  if (!(r > 0.0001)) {
    *out = ArcRecord{};
    return -1;
  }
  *out = {centre.x, centre.y, static_cast<float>(r), startAngle, endAngle};
  return 0;
}

int16_t MakeArcThroughPoints(const FPoint& p1, const FPoint& p2, const FPoint& p3, ArcRecord* out) {
  SegmentRecord s1, s2, n1, n2;
  FPoint m1, m2, centre;
  // Only neighbouring points are compared here. When p3 repeats p1 both chords lie on one line,
  // and the parallel test below rejects them.
  if (MakeSegment(p1, p2, &s1) != 0 || MakeSegment(p2, p3, &s2) != 0) {
    *out = ArcRecord{};
    return -1;
  }
  SegmentMidPoint(s1, &m1);
  SegmentMidPoint(s2, &m2);
  // Unit perpendiculars: the parallel test of IntersectSegmentLines scales with the
  // records' lengths, and with the chords' own lengths the perpendiculars of a short
  // arc (a 2 degree arc of radius 2) passed for parallel and the arc was lost. At unit
  // length the test is on the angle between the chords alone.
  MakePerpendicularSegment(s1, m1, 1.0f, m1, &n1);
  MakePerpendicularSegment(s2, m2, 1.0f, m2, &n2);
  // The perpendicular bisectors of the two chords meet at the point equally far from p1, p2 and
  // p3, which is the centre.
  if (IntersectSegmentLines(n1, n2, &centre) != 0) {
    *out = ArcRecord{};
    return -1;
  }
  float start, end, through;
  CalcSegmentAngleDeg(centre, p1, &start);
  CalcSegmentAngleDeg(centre, p3, &end);
  CalcSegmentAngleDeg(centre, p2, &through);
  // Records run counter-clockwise only, so points given clockwise are stored from p3 to p1. For
  // (1, 0), (0, -1), (-1, 0) the middle angle 270 is outside 0 .. 180, and the arc becomes 180 ..
  // 0. Callers can't assume that startAngle belongs to p1.
  if (TestAngleInArc(through, start, end) != 0) std::swap(start, end);
  return MakeArcRecord(centre, p1, start, end, out);
}

int16_t CalcArcLength(const ArcRecord& arc, float* length) {
  float s, e;
  NormalizeAngleDeg(arc.startAngle, &s);
  NormalizeAngleDeg(arc.endAngle, &e);
  double start = s, end = e;
  // An arc crossing the +x axis gets its start moved back a turn: 350 .. 10 becomes -10 .. 10, a
  // span of 20.
  if (start > end) start -= 360;
  // This must follow the shift above, so that 360 .. 0, which becomes 0 .. 0, also counts as a
  // full circle.
  if (std::fabs(end - start) < 0.0001) end += 360;
  *length = static_cast<float>(arc.radius * (end - start) * kDegToRad);
  return 0;
}

int16_t CalcArcMidPoint(const ArcRecord& arc, FPoint* out) {
  float s, e;
  NormalizeAngleDeg(arc.startAngle, &s);
  NormalizeAngleDeg(arc.endAngle, &e);
  double start = s, end = e, mid;
  if (end - start >= 0.0001)
    mid = start + (end - start) / 2;
  else if (std::fabs(end - start) < 0.0001)
    mid = start + 180;
  else if (std::fabs(start - 360) < 0.0001 && std::fabs(end) < 0.0001)
    mid = 180;
  else
    mid = start + (end + 360 - start) / 2;
  // The middle may reach or pass 360, as 350 .. 10 gives 360; that does no harm because only its
  // sine and cosine are used.
  return OffsetPointPolar({arc.cx, arc.cy}, arc.radius, static_cast<float>(mid), out);
}

int16_t PointOnArcAtDistance(const ArcRecord& arc, const FPoint& ref, float distance, FPoint* out) {
  FPoint first, second;
  GetRecordEndPoints(kGeomArc, &arc, &first, &second);
  // Arc length turned into degrees: a quarter of the circumference gives 90. The radius must not
  // be 0, and the result isn't limited to the arc's sweep.
  double delta = distance * 360.0 / (2 * kPi * arc.radius);
  double angle = Dist(ref, second) < Dist(ref, first) ? arc.endAngle - delta : arc.startAngle + delta;
  return OffsetPointPolar({arc.cx, arc.cy}, arc.radius, static_cast<float>(angle), out);
}

int16_t TestAngleInArc(float angle, float startAngle, float endAngle) {
  float a, s, e;
  NormalizeAngleDeg(angle, &a);
  NormalizeAngleDeg(startAngle, &s);
  NormalizeAngleDeg(endAngle, &e);
  double span = static_cast<double>(e) - s;
  // Equal normalised angles stand for the full circle, so any angle is inside.
  if (std::fabs(span) < 0.001) return 0;
  if (span < -0.001) span += 360;
  // Offsets are counted counter-clockwise from the start, which handles arcs across 0: for 350 ..
  // 20 the span is 30, and angle 5 has offset -345 + 360 = 15, inside.
  double offset = static_cast<double>(a) - s;
  if (offset < -0.001) {
    offset += 360;
    if (offset < -0.001) return -1;
  }
  return offset <= span + 0.001 ? 0 : -1;
}

int16_t TestPointOnArc(const ArcRecord& arc, const FPoint& p) {
  FPoint c{arc.cx, arc.cy};
  // The radius is tested first because the angle says nothing about a point that is off the
  // circle.
  if (std::fabs(arc.radius - Dist(c, p)) >= 0.001) return -1;
  float angle;
  CalcSegmentAngleDeg(c, p, &angle);
  return TestAngleInArc(angle, arc.startAngle, arc.endAngle) == 0 ? 0 : 1;
}

int16_t ComparePointToCircle(const ArcRecord& circle, const FPoint& p) {
  double diff = Dist({circle.cx, circle.cy}, p) - circle.radius;
  if (std::fabs(diff) < 0.0001) return 0;
  return diff > 0.0001 ? -1 : 1;
}

int16_t IntersectSegmentCircle(const SegmentRecord& seg, const ArcRecord& circle, FPoint* first,
                               FPoint* second) {
  double dx = static_cast<double>(seg.sx) - circle.cx;
  double dy = static_cast<double>(seg.sy) - circle.cy;
  double r = circle.radius;
  // With a unit direction the points at distance r from the centre solve t*t + b*t + c = 0, t
  // being measured from the segment's start.
  double b = 2 * (dx * seg.ux + dy * seg.uy);
  double disc = b * b - 4 * (dx * dx + dy * dy - r * r);
  // A discriminant only slightly below 0 is taken as a tangent blurred by rounding; the fabs below
  // keeps the square root valid for it.
  if (disc <= -0.0001) {
    *first = *second = FPoint{};
    return -1;
  }
  disc = std::fabs(disc);
  double root = std::sqrt(disc);
  // t1 is never below t2, so first lies farther along the segment's direction. From (-10, 0) along
  // +x with radius 5 about the origin, t is 15 and 5, giving (5, 0) and (-5, 0). Neither is
  // limited to the segment's length.
  double t1 = (root - b) / 2, t2 = (-b - root) / 2;
  *first = MakePoint(seg.sx + t1 * seg.ux, seg.sy + t1 * seg.uy);
  *second = MakePoint(seg.sx + t2 * seg.ux, seg.sy + t2 * seg.uy);
  return disc < 0.0001 ? 1 : 0;
}

int16_t IntersectCircles(const ArcRecord& c1, const ArcRecord& c2, FPoint* first, FPoint* second) {
  *first = *second = FPoint{};
  FPoint o1{c1.cx, c1.cy}, o2{c2.cx, c2.cy};
  double r1 = c1.radius, r2 = c2.radius;
  double d = Dist(o1, o2);
  if (d < 0.0001 || d > r1 + r2) return -1;
  float thetaF;
  CalcSegmentAngleDeg(o1, o2, &thetaF);
  double theta = thetaF;
  double a;
  if (d >= r1 && d >= r2) {
    // a is the distance from the first centre, towards the second, to the line through both
    // crossings. Radii 5 and 5 with d = 6 give a = 3 and h = 4.
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  } else {
    // The centres are closer than the difference of the radii, so one circle lies wholly inside
    // the other.
    if (std::fabs(r1 - r2) > d) return -1;
    if (r1 >= r2) {
      a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    } else {
      // The smaller first circle is measured away from the second centre, so theta turns by 180
      // with it. For radii 2 and 5 touching from inside at d = 3, a is 2 = r1 and beta is 0, which
      // the final tangent test needs; measured towards the second centre, beta would be 180.
      a = (r2 * r2 - r1 * r1 - d * d) / (2 * d);
      theta = theta > 180 ? theta - 180 : theta + 180;
    }
  }
  // Rounding can push a tangent case a hair past r1; that is still the tangent.
  double h = std::sqrt(std::fmax(r1 * r1 - a * a, 0.0));
  // atan2 also copes with a negative a, giving a beta above 90.
  double beta = std::atan2(h, a) * kRadToDeg;
  double angles[2] = {theta + beta, theta - beta};
  FPoint* outs[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    double g = angles[i];
    if (g < 0) g += 360;
    else if (g > 360) g -= 360;
    *outs[i] = MakePoint(o1.x + r1 * std::cos(g * kDegToRad), o1.y + r1 * std::sin(g * kDegToRad));
  }
  return std::fabs(beta) < 0.0001 ? 1 : 0;
}
