// Slide to contact: a pushed piece travels in the push's direction until its leading
// chain (the side of its outline that faces the travel) meets the fabric's far side, a
// drawn polyline or another piece; with two steps a diagonal push then follows the
// edge it met. The caller's copy of the outline moves; no placed piece changes.
// Outlines and boxes as in nesting/CollisionTest.h; lines are CalcLineEquation's,
// positive on the left of their direction.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "base/GeomKernel.h"

class CMarkerLayer;
class CPlacedPieceList;
class CViewTransform;

namespace nesting {

// The longest travel a push takes: the float just below 10000.
constexpr float kMaxTravel = 9999.999f;

// Results of SlidePieceToContact.
constexpr int16_t kSlideMoved = 0;       // moved, possibly by nothing
constexpr int16_t kSlideImpossible = 1;  // degenerate push, no leading chain, or backwards

// The sign of a push along one axis from the coordinate difference target - start: 0
// below 0.01 in size, else +1 or -1.
int16_t PushSign(float difference);
// A move below 0.01 in size counts as none.
float DropSmall(float d);

// Pushes the outline (moved in place, `box` with it) from `start` towards `target`
// until it touches something; `steps` 2 lets a diagonal push go on along the contact
// edge. Obstacles: the pieces of `bed` on the fabric in the swept strip but those of
// `exclude` (may be null), every polyline of the layer, and the pieces of `extra` (may
// be null). Outlines longer than kMaxOutlinePoints are refused (kSlideImpossible).
int16_t SlidePieceToContact(CViewTransform& view, CMarkerLayer& layer, int32_t bed, int steps, FPoint* outline,
                            int count, float box[4], const FPoint* fabric, int fabricCount, const FPoint& start,
                            const FPoint& target, const CPlacedPieceList* exclude, const CPlacedPieceList* extra,
                            bool singleStep);

// The indices of the points farthest left (largest signed distance) and farthest right
// of the line; among points within 0.01 of each other the first wins. -1 for no point.
void FindExtremePointsAcrossLine(const LineEquation& line, const FPoint* points, int count, int* left,
                                 int* right, float* largest, float* smallest);

// Points i..j of a closed outline, wrapping past its closing point; 0 when either index
// is -1. `out` must hold `count` points.
int CopyCyclicRange(const FPoint* outline, int count, int i, int j, FPoint* out);

// Mode 1: the run from the rightmost to the leftmost point (the side a counter-clockwise
// outline turns to the travel); other modes: from the leftmost to the rightmost (the
// facing side of the clockwise fabric outline). Returns the run's count, 0 for none.
int GetLeadingChain(int mode, const LineEquation& line, const FPoint* points, int count, FPoint* out,
                    float* largest, float* smallest);

// The strip a chain sweeps: first, first + 10000 along the line, last, last + 10000,
// both rays clipped to the fabric box grown by 0.05. `bandBox` gets the box of the four.
// The view's clip box and clip mode are as they were afterwards.
void BuildTravelBand(CViewTransform& view, const FPoint& first, const FPoint& last, const LineEquation& line,
                     const float fabricBox[4], FPoint band[4], float bandBox[4]);

// |PQ| for Q on P's travel line, negative when Q is not ahead of P.
float SignedTravelTo(const LineEquation& line, const FPoint& p, const FPoint& q);

// Casts a ray along the line from every point of chain a onto the segments of chain b.
// Direction +1 looks ahead, -1 back (b's points towards a). 0 a nearer contact lowered
// *travel and wrote `edge`; 1 none; 2 a point already lies beyond the other chain, and
// *travel is left as it came.
int16_t ChainTravelToOutline(int direction, const FPoint* a, int countA, const FPoint* b, int countB,
                             const LineEquation& line, float* travel, FPoint edge[2], float tolerance);

// The free travel of the chain before it meets the facing side of the fabric: 0 with
// *travel (and `edge` when a contact was found, *found set); 2 when a point of the chain
// already lies beyond that side (*travel the full travel, unusable); -1 when start and
// target are closer than 0.001 or a chain is empty (nothing written).
int16_t DistanceToFabricEdge(const FPoint* chain, int count, const FPoint* fabric, int fabricCount,
                             const FPoint& start, const FPoint& target, float* travel, FPoint edge[2],
                             bool* found);

// A point list that can stop a slide: a piece outline or a drawn polyline.
struct SlideObstacle {
  const FPoint* points = nullptr;
  int count = 0;
  // The piece already cuts into it: a run with a chain point beyond it is passed over.
  // Otherwise such a point (a notch reaching round the obstacle) is no contact, and
  // the rest of the run still stops the chain. Drawn polylines keep it set.
  bool cutInto = true;
  // A piece outline (counter-clockwise, an inside); a drawn polyline has none. A chain
  // touching an edge of an obstacle with an inside leaves it freely.
  bool hasInside = false;
};

// Lowers *travel to the nearest obstacle run inside the band for the moving points
// `chain` (the slide passes the whole outline); runs the piece already cuts into are
// passed over. Returns 1 when an obstacle lowered it (`edge` written).
int16_t DistanceToObstacles(const LineEquation& line, const FPoint* chain, int count, const SlideObstacle* obstacles,
                            int obstacleCount, const FPoint band[4], float* travel, FPoint edge[2]);

}  // namespace nesting
