// The placement step of the internal nesting engine: a candidate piece dropped into the
// pocket of a valley from a start point until it touches, pushed left, tested for fit
// against the free fabric and scored by the waste it leaves below and left of it.
// Centimetres, x along the fabric, y across it; pieces counter-clockwise, the pocket and
// the free-fabric outline as their builders leave them; boxes xmin, ymin, xmax, ymax.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

namespace nesting {

struct NestFrame;

// The box of an outline's points (all zero for none).
void OutlineBox(const std::vector<FPoint>& outline, float box[4]);

// Directions of SlideAlongAxis.
enum AxisDirection : int { kTowardsMinusX = 0, kTowardsMinusY = 1, kTowardsPlusX = 2, kTowardsPlusY = 3 };

// 0 when the outline fits in the container, 1 when not. Mode 0 is the vertex test (no
// outline vertex outside, no container vertex strictly inside the outline); other modes
// the edge-crossing test, which lets the outline touch the container's edges.
int16_t TestOutlineFits(int mode, const std::vector<FPoint>& outline, const float box[4],
                        const std::vector<FPoint>& container, const float containerBox[4], const NestFrame& frame);

// The vertex (1-based) nearest to the point; on a tie within 0.01 mode 1 prefers the
// lower vertex, then the one further left, mode 2 the first. 0 for an outline of no
// vertex.
int FindNearestVertex(int mode, const FPoint& point, const std::vector<FPoint>& outline);

// The vertices nearest the box's lower-right and upper-left corners, moved off the one
// nearest its lower-left corner along the box's side; 1 when one is not found.
int16_t FindOutlineCornerVertices(const float box[4], const std::vector<FPoint>& outline, int* lowerRight,
                                  int* upperLeft);

// Mode 1 drops the point straight down onto the boundary, mode 2 straight left; `vertex`
// gets the boundary vertex that follows the hit (mode 1) or precedes it (mode 2), 0 when
// nothing was hit.
void ProjectOntoBoundary(int mode, const FPoint& point, const std::vector<FPoint>& boundary, FPoint* hit,
                         int* vertex);

// The area left between the outline and the pocket below and left of it, over the
// length of the stretch it spans; 1 when it cannot be measured.
int16_t CalcGapScore(const std::vector<FPoint>& outline, const float box[4], const std::vector<FPoint>& pocket,
                     float* value);

// The direction (not normalised) in which a piece that met the edge p-q goes on sliding.
FPoint ChooseSecondSlideDirection(const FPoint& p, const FPoint& q);

// Slides the outline along one axis until it touches the boundary; 0 moved, 1 nothing
// ahead, already touching, or the move would not fit (outline left as it was).
int16_t SlideAlongAxis(int direction, std::vector<FPoint>& outline, float box[4], const std::vector<FPoint>& boundary,
                       const float boundaryBox[4], FPoint* position, const NestFrame& frame);

// Moves the outline's box centre to `start` and slides it towards `aim` until it meets
// the boundary; with two slides it then follows the edge it met. 0 done, 1 failed (a
// slide that would not fit is undone).
int16_t SlideIntoPocket(int slides, int mode, std::vector<FPoint>& outline, float box[4],
                        const std::vector<FPoint>& boundary, const float boundaryBox[4], FPoint start, FPoint aim,
                        FPoint* position, const NestFrame& frame);

// Drops the candidate (moved in place, `box` with it) into the pocket on the valley's
// anchor, pushes it left and tests it against the free outline (mirrored when the
// pocket is). 0 with the score and the box centre, 1 when it does not fit.
int16_t EvaluateCandidate(int slides, int mirror, const std::vector<FPoint>& free, const FPoint& anchor,
                          const std::vector<FPoint>& pocket, std::vector<FPoint>& outline, float box[4], float* score,
                          FPoint* position, const NestFrame& frame);

}  // namespace nesting
