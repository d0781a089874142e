// Plane geometry kernel: points, angles, segment records, line equations, circles,
// arcs, their intersections, distances and projections, and point-list helpers.
//
// Units: centimetres, y up; "left" of a direction is its counter-clockwise side.
// Angles are degrees (counter-clockwise from +x) except in CalcSegmentAngle and
// NormalizeAngle, which use radians. The tolerances below are absolute and are part
// of the behaviour: constructions all over the system rely on these exact thresholds.
// Results are 0 for done unless a function says otherwise; outputs go through
// pointers, and each function states what it writes when it fails.
// Arithmetic is done in double on the float inputs; results are stored as floats.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"

// A directed segment: start, unit direction, length. The end is start + length x dir.
// A segment too short to make carries direction (0, 0).
struct SegmentRecord {
  float sx = 0, sy = 0;  // start
  float ux = 0, uy = 0;  // unit direction
  float length = 0;
  FPoint Start() const { return {sx, sy}; }
  FPoint End() const;
};
static_assert(sizeof(SegmentRecord) == 20, "five floats");

// The infinite line a*x + b*y = c; (a, b) is the unit left normal of the line's
// direction (b, -a), so a*x + b*y - c is a signed distance, positive on the left.
struct LineEquation {
  float a = 0, b = 0, c = 0;
};
static_assert(sizeof(LineEquation) == 12, "three floats");

// An arc counter-clockwise from startAngle to endAngle (degrees); equal angles after
// normalisation mean the full circle. Circle functions read only the first three.
struct ArcRecord {
  float cx = 0, cy = 0;
  float radius = 0;
  float startAngle = 0, endAngle = 0;
};
static_assert(sizeof(ArcRecord) == 20, "five floats");

std::ostream& operator<<(std::ostream& os, const SegmentRecord& s);
std::ostream& operator<<(std::ostream& os, const LineEquation& e);
std::ostream& operator<<(std::ostream& os, const ArcRecord& a);


// ---- points, angles, boxes and point lists

int16_t CalcDistance(const FPoint& p1, const FPoint& p2, float* distance);
// Radians in 0 .. 2*pi; nearly vertical (abs(dx) <= 0.01) gives pi/2 or 3*pi/2,
// coincident points pi/2.
int16_t CalcSegmentAngle(const FPoint& from, const FPoint& to, float* angle);
// Degrees; coincident points (within 0.0001) give 0; an angle just below 0
// (above -0.0001 radians) stays a tiny negative number.
int16_t CalcSegmentAngleDeg(const FPoint& from, const FPoint& to, float* angle);
// Radians into 0 .. below 2*pi.
double NormalizeAngle(double angle);
// Degrees into 0 .. 360; an angle within 0.0001 of 360 is kept as it is.
int16_t NormalizeAngleDeg(float angle, float* out);
int16_t OffsetPointPolar(const FPoint& origin, float distance, float angleDeg, FPoint* out);
// Counter-clockwise rotation of `point` about `centre`.
int16_t RotatePoint(const FPoint& centre, float angleDeg, const FPoint& point, FPoint* out);
// Strict on both axes: abs(x1 - x2) < tolerance and abs(y1 - y2) < tolerance.
bool PointsCoincide(float x1, float y1, float x2, float y2, float tolerance);
// Mode 0 resets the box to (99999, 99999, -99999, -99999); mode 2 resets, then
// extends by the points; mode 1 extends only. Modes 1 and 2 with a count below 1
// change nothing.
void UpdatePointBounds(int mode, const FPoint* points, int count, CBoundBox* box);
// The box (xmin, ymin, xmax, ymax) of n >= 1 points: from the first, each point then
// taken by std::min and std::max in order. Whether every point is finite.
inline bool PointRunBox(const FPoint* points, size_t n, float box[4]) {
#if defined(__x86_64__)
  // x and y at once: _mm_min_ps(p, b) is p < b ? p : b, which is std::min(b, p), and
  // _mm_max_ps(p, b) is std::max(b, p). Each lane's sum of x - x stays 0 only while
  // every number is finite, as the one sum below does.
  const auto load = [](const FPoint& p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&p)));
  };
  __m128 lo = load(points[0]), hi = lo, zeroes = _mm_setzero_ps();
  for (size_t k = 0; k < n; ++k) {
    const __m128 p = load(points[k]);
    zeroes = _mm_add_ps(zeroes, _mm_sub_ps(p, p));
    lo = _mm_min_ps(p, lo);
    hi = _mm_max_ps(p, hi);
  }
  _mm_storeu_ps(box, _mm_movelh_ps(lo, hi));
  return (_mm_movemask_ps(_mm_cmpeq_ps(zeroes, _mm_setzero_ps())) & 3) == 3;
#else
  float b[4] = {points[0].x, points[0].y, points[0].x, points[0].y};
  // x - x is 0 for a finite x and NaN otherwise, and a NaN stays in the sum.
  float zero = 0;
  for (size_t k = 0; k < n; ++k) {
    const FPoint p = points[k];
    zero += (p.x - p.x) + (p.y - p.y);
    b[0] = std::min(b[0], p.x);
    b[1] = std::min(b[1], p.y);
    b[2] = std::max(b[2], p.x);
    b[3] = std::max(b[3], p.y);
  }
  for (int i = 0; i < 4; ++i) box[i] = b[i];
  return zero == 0;
#endif
}
int16_t SortFloatsAscending(float* values, int count);
// Shoelace area of the open list (pass a closed outline with its first point
// repeated). Orientation 1 counter-clockwise, -1 clockwise, 0 below 3 points.
int16_t CalcPolygonArea(const FPoint* points, int count, float* area, int* orientation);
// 2 when the boxes are disjoint (touching is not), 1 when b lies inside a, else 0.
int16_t ClassifyBoxOverlap(const CBoundBox& a, const CBoundBox& b);

// ---- segment records

// -1 when p1 and p2 lie 0.00001 or closer (direction (0, 0); start and length are
// still written). Direction components within 1e-7 of 0, 1 or -1 are snapped.
int16_t MakeSegment(const FPoint& p1, const FPoint& p2, SegmentRecord* out);
int16_t SegmentMidPoint(const SegmentRecord& seg, FPoint* out);
// The point `distance` from whichever end lies nearer `ref` (the end on a tie).
int16_t PointAtDistanceFromNearerEnd(const SegmentRecord& seg, const FPoint& ref, float distance,
                                     FPoint* out);
// Foot of the perpendicular on the segment's infinite line.
int16_t ProjectPointOnSegment(const SegmentRecord& seg, const FPoint& p, FPoint* foot);
// Distance to the infinite line; 0 when the segment is too short for a line.
int16_t DistanceToSegmentLine(const SegmentRecord& seg, const FPoint& p, float* distance);
// 1 left, -1 right, 0 on the line. The test value is the cross product with the
// unnormalised segment vector (it grows with the length), compared with 0.03.
int16_t SideOfSegment(const SegmentRecord& seg, const FPoint& p);
// -1 outside the segment's coordinate range, 0 on the segment, 1 in range but off
// the line. A tolerance of abs below 0.001 means 0.01.
int16_t TestPointOnSegmentRecord(const SegmentRecord& seg, const FPoint& p, float tolerance);
// 0 outside the box of p1-p2 grown by 0.001, 1 inside it shrunk by 0.001, else 2.
int16_t TestPointInSegmentBox(const FPoint& p, const FPoint& p1, const FPoint& p2);
int16_t MirrorPointAboutSegment(const SegmentRecord& seg, const FPoint& p, FPoint* out);
// Moves the record by `distance` to the side of `side` (right when `side` is on the
// line). With `flag` set the moved record is cut to the feet of p3 and p4 and the
// MakeSegment result is returned.
int16_t OffsetSegmentRecord(int flag, const SegmentRecord& seg, const FPoint& side, float distance,
                            const FPoint& p3, const FPoint& p4, SegmentRecord* out);
// A record from `p` at right angles to `seg`, pointing towards its line; a length
// below 0.0001 makes it reach the foot of q instead.
int16_t MakePerpendicularSegment(const SegmentRecord& seg, const FPoint& p, float length,
                                 const FPoint& q, SegmentRecord* out);
// Type 2 (SegmentRecord): start and end; type 3 (ArcRecord): the arc's end points.
// Other types give (0, 0) twice.
int16_t GetRecordEndPoints(int type, const void* record, FPoint* first, FPoint* second);
// Crossing of the two infinite lines; -1 (and (0, 0)) when parallel, the test being
// on the unnormalised determinant (abs <= 0.0001).
int16_t IntersectSegmentLines(const SegmentRecord& s1, const SegmentRecord& s2, FPoint* out);
// Crossing of segments p1-p2 and p3-p4: -1 none (output not written); 1 to 4 when it
// lies within 0.001 of p1, p2, p3 or p4 (in that order), else 0.
int16_t IntersectSegments(const FPoint& p1, const FPoint& p2, const FPoint& p3, const FPoint& p4,
                          FPoint* out);

// ---- line equations

// -1 when the points lie closer than 0.001 (output not written).
int16_t CalcLineEquation(const FPoint& p1, const FPoint& p2, LineEquation* out);
int16_t SignedDistanceToLine(const FPoint& p, const LineEquation& eq, float* out);
int16_t ProjectPointOnLine(const FPoint& p, const LineEquation& eq, FPoint* foot);
// Along the line's direction (b, -a), from its first point towards its second.
int16_t MovePointAlongLine(const FPoint& p, const LineEquation& eq, float distance, FPoint* out);
int16_t ParallelLineThroughPoint(const FPoint& p, const LineEquation& eq, LineEquation* out);
// Moved by `distance` towards the left normal.
int16_t OffsetLineEquation(const LineEquation& eq, float distance, LineEquation* out);
// 1 with the crossing; 0 when parallel (abs determinant below 0.001, output not written).
int16_t IntersectLineEquations(const LineEquation& e1, const LineEquation& e2, FPoint* out);

// ---- circles and arcs

// Full circle (angles 0 and 360); -1 and all zeros when the radius is not above 0.
int16_t MakeCircleRecord(const FPoint& centre, float radius, ArcRecord* out);
// Radius from the centre to `onCircle`; -1 and all zeros when not above 0.0001.
int16_t MakeArcRecord(const FPoint& centre, const FPoint& onCircle, float startAngle,
                      float endAngle, ArcRecord* out);
// The arc from p1 through p2 to p3; -1 and all zeros when the points lie on a line
// or too close together.
int16_t MakeArcThroughPoints(const FPoint& p1, const FPoint& p2, const FPoint& p3, ArcRecord* out);
// Equal angles give the full circumference.
int16_t CalcArcLength(const ArcRecord& arc, float* length);
int16_t CalcArcMidPoint(const ArcRecord& arc, FPoint* out);
// `distance` along the arc from whichever end lies nearer `ref` (the start on a tie).
int16_t PointOnArcAtDistance(const ArcRecord& arc, const FPoint& ref, float distance, FPoint* out);
// 0 when the angle lies in the counter-clockwise sweep (0.001 slack), else -1.
int16_t TestAngleInArc(float angle, float startAngle, float endAngle);
// -1 off the circle (0.001), 0 on the arc, 1 on the circle outside the sweep.
int16_t TestPointOnArc(const ArcRecord& arc, const FPoint& p);
// 0 on the circle (0.0001), -1 outside, 1 inside.
int16_t ComparePointToCircle(const ArcRecord& circle, const FPoint& p);
// The record's infinite line with the whole circle: 0 two points, 1 tangent,
// -1 none (both outputs (0, 0)).
int16_t IntersectSegmentCircle(const SegmentRecord& seg, const ArcRecord& circle, FPoint* first,
                               FPoint* second);
// 0 two points, 1 tangent, -1 none (both outputs (0, 0)).
int16_t IntersectCircles(const ArcRecord& c1, const ArcRecord& c2, FPoint* first, FPoint* second);

// ---- point lists and mixed element geometry

// 1 left, -1 right, 0 on the polyline's segment nearest p (or when it cannot be made).
int16_t PointSideOfPolyline(const FPoint* points, int count, const FPoint& p);
// Types 2, 7, 8 (`geometry` a point list taken as a polyline): the nearest foot that
// falls on a segment, returning its segment index; with none the output is not
// written and 0 returned. Type 3 (ArcRecord): the nearer cut of the line through the
// centre that lies on the arc, else p itself. Other types: p itself.
int16_t NearestPointOnElement(int type, const FPoint& p, const void* geometry, int count,
                              FPoint* out);
// One crossing of two geometries of types 2 (two points), 3 (ArcRecord) or 7
// (control points and trim cell): the one nearest `ref`, or the first found when
// ref has both coordinates 9999 or more. 1 found, 0 none or unknown type, 2 or 3
// when the first or second line has coincident points.
int16_t IntersectCurves(int type1, const void* geometry1, int count1, int type2,
                        const void* geometry2, int count2, const FPoint& ref, FPoint* out);
// Rotates every point of the geometry about `centre` and moves it by target - centre.
// Type 2: SegmentRecord (output remade with MakeSegment); 3: ArcRecord (angles turn);
// 7: count points plus the trim cell (copied); 32: 36-byte text record (anchor and
// angle). `out` has the input's layout; other types write nothing.
int16_t RotateAndMoveGeometry(int type, const void* geometry, int count, const FPoint& centre,
                              float angleDeg, const FPoint& target, void* out);
