// Notches cut into a piece's outline: a V or a slot at every notch shape that asks for
// one, so that cutting tables and plots follow them. Outlines closed, centimetres.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

class CShapeGroup;

namespace markerfiles {

// Cuts the notch shapes of the group (type 37; the second notch when its kind is
// valid, else the first): kind 3 as a V of three points, kind 4 as a slot of four,
// kinds 1 and 2 not at all. Stops at the first notch that would take the outline
// past its room, keeping those cut so far; a notch whose cut finds no crossing with
// the outline is skipped.
void CutNotches(const CShapeGroup& shapes, CPointArray& outline);

// The notch a type-37 shape asks for: false when neither kind is 1 to 4.
struct NotchCut {
  int16_t kind = 0;
  FPoint position, direction;
  float depth = 0, width = 0;
};
bool ReadNotchCut(const CShapeGroup& shapes, int index, NotchCut* out);

// The cut points of one notch (kind 3: three, kind 4: four; else none): the base of
// width w across the direction at the position, the cut reaching depth d against it.
int NotchCutPoints(const NotchCut& notch, FPoint out[4]);

// Splices a cut of 3 or 4 points into the outline, its base slid onto the outline.
// 0 when cut; 1 when a crossing is missing or the result would not fit (unchanged).
int InsertNotchCut(CPointArray& outline, const FPoint* cut, int count);

// Of the outline's edges (edge k from point k to k + 1) that the line through a and b
// crosses (within 0.01 of the edge's extent in x and y), the one crossing nearest to b:
// k + 1 when the crossing lies inside edge k (0.01 or more from both its points),
// -(k + 1) when it lies on point k, -(k + 2) on point k + 1; 0 when a and b are at most
// 0.00001 apart or nothing is crossed. `at` takes the crossing.
int FindOutlineCrossing(const FPoint* outline, int count, const FPoint& a, const FPoint& b, FPoint* at);

}  // namespace markerfiles
