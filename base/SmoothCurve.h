// Smooth curves: the interpolating subdivision that turns a curve's control points
// into the polyline every consumer draws, measures and intersects, and the
// operations built on that polyline.
//
// A curve's control points are followed in the same array by one extra cell of two
// floats, the trim distances (start, end) along the smoothed polyline: (0, 0) within
// 0.001 uses the whole curve; values before 0 or beyond the length extend the first
// or last segment. Every function here reads that cell at points[n].
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

// Crossings IntersectCurveWith reports at most; its output holds this many points.
constexpr int kMaxCurveCrossings = 1024;

// Smooths n control points at `level` (clamped to 0..4; 0 below three points) into
// `out`, which must hold (n - 1) x 2^level + 1 points (8 per control point at
// level 3). Control points within 0.02 of their predecessor are dropped and the
// span after the point they merge into becomes straight; the trim cell is applied.
// Returns 0, or 1 with count 0 when scratch memory cannot be had.
int16_t SmoothCurve(int level, const FPoint* points, int n, FPoint* out, int* count);

// SmoothCurve for m curves of n control points each (each followed by its trim
// cell): curve c from points[c] into out[c], its count into counts[c] and what
// SmoothCurve returns into results[c]; each gets the very points SmoothCurve gives
// it. On x86-64 curves whose control points are all kept are worked out side by side,
// up to `most` at a time: four with AVX, else two.
void SmoothCurves(int level, int n, const FPoint* const* points, FPoint* const* out, int* counts,
                  int16_t* results, int m, int most = 4);

// One refinement pass of the subdivision: of `count` points, those h apart (h even)
// gain the points halfway between. On x86-64 the pass works out x and y at once,
// giving the same bits as the plain pass (`plain`) that other machines use; the
// smoothing above takes the machine's pass, tests hold the two against each other.
void RefineSmoothPass(FPoint* out, int count, int h, bool plain);

// Length of the level-3 smoothed (and trimmed) polyline; *n is the number of control
// points on entry and the number of smoothed points on return.
int16_t CalcSmoothCurveLength(const FPoint* points, int* n, float* length);

// Crossings of the smoothed curve, extended by 300 beyond each end along its end
// segments, with a partner: type 2 a SegmentRecord (taken as an infinite line),
// type 3 an ArcRecord (its whole circle) or type 7 another curve's control points
// (partnerCount of them, with its trim cell). Two curves with the same control
// points (within 0.01) have none; shared end points of two curves are added.
// `out` holds kMaxCurveCrossings points; later crossings are dropped.
// Returns 0, or 1 with count 0 when scratch memory cannot be had.
int16_t IntersectCurveWith(const FPoint* points, int n, int partnerType, const void* partner,
                           int partnerCount, FPoint* out, int* count);
// The same, appending at most kMaxCurveCrossings crossings to *out (so a caller needs
// no buffer of the largest size); on failure *out is left as it was.
int16_t IntersectCurveWith(const FPoint* points, int n, int partnerType, const void* partner,
                           int partnerCount, std::vector<FPoint>* out);

// Moves the control points (and recomputes the trim cell) so that the smoothed curve
// is offset. Mode 0: towards the side of `ref`; 1 (or -1): to the left; 2 (or -2):
// to the right. A negative mode offsets the first control point by distances[0] and
// the last by distances[1], changing linearly by control point index between them;
// otherwise every point uses distances[0]. A trimmed curve keeps its ends on the
// normals of the old ends. Returns 0; 1 (nothing changed) for any other mode.
int16_t OffsetCurveControlPoints(int mode, const FPoint& ref, const float distances[2],
                                 FPoint* points, int n);
