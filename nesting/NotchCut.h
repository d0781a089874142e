// Narrow notches of free fabric, which no remaining piece could enter, cut off with a
// straight line across their mouth, in the free-fabric outline (once it has grown long)
// and in the holes of the pool. Centimetres; outlines closed.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CPlacedPieceList;

namespace nesting {

struct NestFrame;
struct NestOutlinePool;

// A vertex at which the outline turns left: 1 turning back by more than a right angle,
// 2 a right angle, 3 a sharp turn ahead; the ratio measures the turn.
struct NotchVertex {
  int16_t vertex = 0;  // 1-based; the closing vertex is 1
  int16_t kind = 0;
  float ratio = 0;
};
using NotchList = std::vector<NotchVertex>;

// The left turns of the outline, kind 1 by ratio ascending, then kind 2 in found order,
// then kind 3 by ratio descending.
void FindNotchVertices(const std::vector<FPoint>& outline, NotchList& notches);

// 1 when P lies at least 0.05 (in x or y) from the notch vertex and its neighbours and
// the middle of the cut lies strictly inside the outline.
int16_t IsValidNotchCut(const FPoint& p, const std::vector<FPoint>& outline, int vertex);

// Orders cut candidates nearest first: 1 above (y ascending), 2 below (y descending),
// 3 right (x ascending), 4 left (x descending).
void SortCutCandidates(int direction, std::vector<FPoint>& points);

// 1 when a vertex strictly between a and b lies right of the chord between them (from
// the lower-numbered end); in mode 2 `point` stands in for vertex a.
int16_t IsChainOnInnerSide(int mode, const std::vector<FPoint>& outline, const FPoint& point, int a, int b);

// Cuts off the first notch narrower than every remaining piece (height across a
// vertical cut, width across a horizontal one); `hole` -1 for a copy of the free
// outline, else the pool record the outline came from. 1 when a cut was made.
int16_t CutOneNotch(float farEnd, NestOutlinePool& pool, const CPlacedPieceList& remaining,
                    const std::vector<FPoint>& outline, int hole, NotchList& notches, std::vector<FPoint>& free,
                    const NestFrame& frame);

// The notches of a long free outline (more than 150 points, at most 200 cuts) and of
// the holes; holes in which nothing was cut are marked.
void CutNotches(NestOutlinePool& pool, const CPlacedPieceList& remaining, NotchList& notches,
                std::vector<FPoint>& free, const NestFrame& frame);

}  // namespace nesting
