// Outline overlap and segment relation codes of the polygon kernel.
//
// Conventions shared by every kernel routine: a point is two 32-bit floats in
// centimetres in the marker's frame (x along the fabric, y across it, y up); an
// outline is a closed point list whose last point repeats the first, and its count
// includes the repeat (k corners, k + 1 points); edge i runs from point i to point
// i + 1; the left of an edge (positive SignedDistanceToLine of the line from its
// first point to its second) is the inside, which holds for counter-clockwise
// outlines. The routines keep no state and may be called from several threads.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// Overlap codes of TestOutlineOverlap.
constexpr int16_t kOverlapNone = 0;
constexpr int16_t kOverlapFirstInSecond = 1;   // the first outline reaches into the second
constexpr int16_t kOverlapSecondInFirst = 2;   // the second reaches into the first
constexpr int16_t kOverlapBoth = 3;            // crossing, both ways, or the same outline twice

// 1 when the outlines overlap, 0 when they at most touch; *code gets the overlap code.
// Touching (a shared edge, a shared corner) is not overlap. Outlines of 3 points or
// fewer have no inside, so only crossings and the same-outline test report them.
// Any count is accepted; a count below 1 or a null list does not overlap.
int16_t TestOutlineOverlap(const FPoint* a, int countA, const FPoint* b, int countB, int16_t* code);

// A point strictly inside the closed outline: of the middles of the widest inside
// stretches of a few horizontals across it, the one farthest from the outline, and that
// distance in *clearance (may be null). False for an outline without inside. Unlike the
// box centre, it lies inside concave and thin outlines too.
bool InteriorPoint(const FPoint* outline, int count, FPoint* point, float* clearance = nullptr);

// How segment P (p0 to p1) meets segment Q (q0 to q1): -3 undecided, -2 no contact
// (not parallel), -1 parallel and apart (or collinear without a matching case), 0 a
// proper crossing, 1 to 8 an end touching the other segment (1, 3, 4, 6 end on end;
// 2, 5 an end of P on Q; 7, 8 an end of Q on P), 9 to 19 collinear in the same
// direction, 20 to 30 collinear in opposite directions. *contact is written for
// codes 0 to 30 only. A segment shorter than 0.001 has no line and gives -3.
int16_t ClassifySegmentPair(FPoint p0, FPoint p1, FPoint q0, FPoint q1, FPoint* contact);
