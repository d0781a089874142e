// Planar routines of the exchange formats, plotting and the views: the point-on-segment
// test, points beside a line or on a bisector, arcs as plot points and the nearest
// segment of a pen-record polyline. Their point-in-polygon test is IsPointInPolygon of
// the point-in-polygon family.
// Centimetres, y up, angles in degrees counter-clockwise; "left" of a direction is
// its counter-clockwise side.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "base/PointInPolygon.h"  // IsPointInPolygon

struct ArcRecord;

// One point of a plot-file polyline: a pen code and the point. Plot files store it in
// 10 bytes (16-bit pen, two floats); readers fill it field by field.
struct PenRecord {
  int16_t pen = 0;
  float x = 0;
  float y = 0;
};

// Whether p1 lies on the segment from p2 to (x, y): 2 when p1 and p2 lie within 0.005
// of each other or (x, y) lies within 0.005 of p1; 1 when p1 lies between p2 and
// (x, y) on one line (the distances add up within 0.005); else 0.
int TestPointOnSegment(const FPoint& p1, const FPoint& p2, float x, float y);

// True when both coordinates differ by at most the tolerance.
bool PenPointsCoincide(const PenRecord& a, const PenRecord& b, float tolerance);

float CalcDistanceXY(float x1, float y1, float x2, float y2);

// The points a + distance x u and a - distance x u (u the unit direction a to b), the
// one farther from b first. When a and b coincide both are a.
void PointsAtDistanceOnLine(float ax, float ay, float bx, float by, float distance,
                            FPoint* first, FPoint* second);

// The points at the distance from c across the direction a to b: first on its right,
// second on its left. Returns true.
bool PerpendicularPointsAt(const FPoint& a, const FPoint& b, const FPoint& c, float distance,
                           FPoint* first, FPoint* second);

// The two points at the distance from the corner q on the bisector of the angle a-q-r
// (the line through q at equal angles to q-a and q-r), the one farther from the left
// first; a straight angle with a and r level with q gives the points above and below q.
void BisectorPointsAtDistance(const FPoint& a, const FPoint& r, const FPoint& q, float distance,
                              FPoint* first, FPoint* second);

// The segment of the pen-record polyline records[0..count) nearest the point: its index
// when the foot lies within 0.1 of the point, else -1. The nearest foot found (also
// beyond 0.1) is written.
int FindNearestPenSegment(const PenRecord* records, int count, const FPoint& point, FPoint* foot);

// Points an arc needs in this many (its count plus the closing (0, 0)).
constexpr int kArcPlotPointsMax = 26;

// The arc as plot points: every 15 degrees from the start and then the end point,
// followed by (0, 0), for arcs of 29.9 degrees or more; else the start, middle and
// end points. An end angle within 0.1 of 0 is taken as 360, and an end below the start
// as one turn later. out holds kArcPlotPointsMax points.
void ArcToPlotPoints(const ArcRecord& arc, FPoint* out, int* count);
