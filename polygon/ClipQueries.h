// Distance and overlap queries of the marker tools on plain point lists: nearness to a
// list, the side of a line, a box against a band, a segment clipped to an outline, the
// common points of two outlines, how far one outline must move to leave another, and
// the runs of an outline between two lines.
//
// Outlines are closed (the last point repeats the first), run counter-clockwise (the
// left of every edge is inside), centimetres, y up. Lines are normalised equations from
// CalcLineEquation, positive on the left of the direction they were made with. Counts
// below 1 are empty lists. Nothing here keeps state; every routine may run on several
// threads at once.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"

// 1 when one of the first n points lies nearer than 0.001 to p, else 0.
uint8_t IsNearAnyPoint(const FPoint& p, int16_t n, const FPoint* points);

// The point of the list nearest p (ties keep the earlier point) into *out; 0. Points
// 99999.9 or farther away are never taken, so *out is left as it was when none is nearer.
int16_t FindNearestPoint(const FPoint& p, const FPoint* points, int16_t n, FPoint* out);

// 0 when the points lie on the positive side of the line, 2 on the negative side, 1 on
// both; points within 0.001 of the line do not count. -1 when no point lies farther.
int16_t ClassifySideOfLine(const FPoint* points, int16_t n, const LineEquation& line);

// Whether the box (xmin, ymin, xmax, ymax) reaches into the band between l1 and l2
// (non-negative side of l1, non-positive side of l2): 0 when a corner lies in it or the
// box spans it, with *distance the nearest corner's distance from p; else 1 and
// *distance is 100000.
int16_t TestBoxInBand(const float box[4], const FPoint& p, const LineEquation& l1, const LineEquation& l2,
                      float* distance);

// Which ends of segment[0]-segment[1] were moved onto the outline so that the segment
// keeps its part within the outline (ends rewritten in place):
enum ClipResult : int16_t {
  kClipWithin = 0,    // already within the outline (or the segment has coincident ends)
  kClipStart = 1,     // the start moved
  kClipEnd = 2,       // the end moved
  kClipBoth = 3,      // both moved; one point when the segment only touches the outline
  kClipSeveral = 4,   // the outline cuts the segment into several pieces
};
// An end outside with no crossing found moves to the end nearer the outline (for one
// end moved: onto the other end, which is then on the outline), so that nothing outside
// is ever kept.
int16_t ClipSegmentToOutline(int16_t n, const FPoint* outline, FPoint segment[2]);

// The points of a strictly inside b, the points of a on b's collinear edges and the
// crossings of the two boundaries, in the order found, none within 0.001 of another;
// *out is cleared first and grows to whatever the outlines yield.
void CollectOverlapPoints(int16_t nA, const FPoint* a, int16_t nB, const FPoint* b, std::vector<FPoint>* out);

// Directions in which the first outline moves out of the second.
enum OverlapDirection : int16_t {
  kMoveUp = 1,     // +y
  kMoveDown = 2,   // -y
  kMoveRight = 3,  // +x
  kMoveLeft = 4,   // -x
};
// How far a must move in `direction` to leave b; 0 when that is no direction a takes
// to get out (or the outlines have no overlap points). Returns 0.
int16_t MeasureOverlapDepth(int16_t direction, int16_t nA, const FPoint* a, int16_t nB, const FPoint* b,
                            float* depth);

// The runs of the list that lie in the band between the line through q[2], q[3] and the
// line through q[0], q[1]: *points holds their points one run after another and *counts
// one count per run, both from AllocMem for the caller to free with FreeMem; both null
// when no run is returned. A closed outline whose closing point lies in the band gives
// the run through it as one run, in first place. Returns the number of runs.
int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], FPoint** runPoints,
                           int16_t** runCounts);

// The same runs in holders that free them.
struct BandRuns {
  HeapBlock<FPoint> points;
  HeapBlock<int16_t> counts;
  int16_t runs = 0;
};
int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], BandRuns* out);

// The same runs into vectors the caller keeps from call to call, so that repeated
// splits (a slide against every obstacle of a drag event) reuse their memory.
struct BandRunBuffer {
  std::vector<FPoint> points;
  std::vector<int16_t> counts;
  int16_t runs = 0;
};
int16_t SplitOutlineByBand(const FPoint* points, int16_t n, const FPoint q[4], BandRunBuffer* out);
