// Outline chaining (the closed outline that a set of element point lists forms) and
// polyline operations: nearest point, lengths, points at a length, and the reduction
// of a dense point list to the control points of a smooth curve.
// Centimetres, y up; angles in radians counter-clockwise from the positive x axis.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CObjectSet;
class CPointArray;

// Chains the point lists (CPointArray objects) of the set into one closed outline,
// starting at its leftmost point at the reference's height and walking with the
// rightmost turn at every junction. out receives signed 1-based list numbers in
// outline order (negative: the list is walked from its last point to its first) and
// must hold as many entries as the set has lists. Ends meet when they lie closer than
// 0.09 (coordinates cut to thousandths). Consecutive duplicate points (0.01) of the
// lists are removed. Returns 0 when a closed outline was found, else 1 (out then holds
// the lists entered so far). Not re-entrant.
int ChainSegmentsToOutline(CObjectSet& lists, const FPoint& reference, int32_t* out, int* count);

// The points an outline takes from one primitive (type code, its floats, and the
// point count of a curve or polyline): a line's two points; an arc's
// trunc(sweep in radians x radius) points, 3 to 45, evenly spread from its start to
// its end angle (a sweep not above 0.001 radians is a full turn); a smooth curve's
// level-3 course with its trim; a polyline's points. Returns 0, or 1 with out empty
// for a type without points or a list that cannot be made.
int GetPrimitiveOutlinePoints(int type, const float* data, int count, CPointArray* out);

// The nearest point of the polyline to (x, y): i + 1 when it is the foot inside segment
// i, -(k + 1) when it is (within 0.01 of) vertex k, 0 when nothing was found (fewer than
// 2 points, or the point lies beyond the first or last vertex).
int FindNearestOnPolyline(float x, float y, const FPoint* points, int count, FPoint* out);

// Control points (followed by a zero trim cell) of a smooth curve of `wanted` points
// that follows the polyline and passes through the fixed points. The curve starts with
// its ends and every fixed point, so it may get more points than wanted: out must hold
// ReducedControlPointRoom(wanted, fixedCount) points. Returns 1 (nothing written) when
// wanted is positive and smaller than the number of fixed points, else 0.
int ReducePolylineToControlPoints(const FPoint* points, int count, FPoint* out, int* outCount,
                                  const FPoint* fixed, int fixedCount, int wanted);

// Points ReducePolylineToControlPoints writes at most, its trim cell included:
// max(wanted, fixedCount + 2, 3) + 1.
constexpr int ReducedControlPointRoom(int wanted, int fixedCount) {
  const int most = wanted > fixedCount + 2 ? wanted : fixedCount + 2;
  return (most > 3 ? most : 3) + 1;
}

// Inserts the point and its index before the first larger index (nothing when the
// index is present). The arrays must hold *count + 1 entries.
void InsertSortedPoint(FPoint* points, int* indices, int* count, float x, float y, int index);

// Of the inner points at 0.2 to 0.8 of the list's length, the index of the one farthest
// from the chord first-last point (its distance into *distance); 0 when none.
int FindFarthestMiddlePoint(const FPoint* points, int count, float* distance);

// Writes the indices of the spans at least min + (max - min) / 3 - 1 long; returns how
// many.
int SelectLongSpans(const float* lengths, int count, int* indices);

float CalcPolylineLength(const FPoint* points, int16_t count);
float CalcPolylineLength(const FPoint* points, int32_t count);

// The point at the arc length from the first point (the first point for lengths not
// above 0, the last point from the whole length on). Returns 1 for an empty list, else 0.
int PointAtPolylineLength(const FPoint* points, int count, float length, FPoint* out);

// 1 when list a (1-based, sign ignored) is longer than list b by more than 0.01,
// 2 when shorter by more than 0.01, else 0.
int CompareListLengths(const CObjectSet& lists, int a, int b);

// 1 when the counts agree and each pair of points differs by at most 0.01 in x and y.
int PointListsEqual(int count1, const FPoint* points1, int count2, const FPoint* points2);

// Which of the directions b and c turns less counter-clockwise from the reference
// direction: 1 b, 2 c, 0 when b and c differ by less than 2 degrees.
int CompareTurns(float reference, float b, float c);

// The area centroid of the polygon through the points (open or closed: a repeated
// first point at the end changes nothing). A polygon of (nearly) no area gives the
// mean of its points, one point itself. Returns 1 for an empty list (out untouched),
// else 0.
int CalcPolygonCentroid(const FPoint* points, int count, FPoint* out);

// The longest part of the segment a-b inside the closed polygon (edges and the
// points on them count as inside). Returns 0 with the part in from/to, 1 when no
// part of the segment lies inside (or the polygon has fewer than 3 points).
int ClipSegmentToPolygon(const FPoint& a, const FPoint& b, const FPoint* polygon, int count, FPoint* from,
                         FPoint* to);
