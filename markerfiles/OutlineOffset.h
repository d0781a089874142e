// Side gaps of a piece: its outline pushed outward side by side, each of the four
// sides (as the corners of the outline's box divide it) by its own length. Outlines
// are closed (the last point repeats the first), centimetres, y up.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

namespace markerfiles {

// The room an outline array has: results beyond it are refused, so that files with
// 16-bit counts and the fixed-size readers keep working.
constexpr int kMaxOutlinePoints = 830;

// The gaps in the order ShrinkOutline takes them.
enum GapSide { kGapTop = 0, kGapBottom = 1, kGapLeft = 2, kGapRight = 3 };

// Replaces the outline by the one offset by the four gaps (top, bottom, left, right;
// negative gaps move a side inward). 0 when the gaps were applied or there was nothing
// to do (3 points or fewer, every gap within 0.01 of zero); 1 when a step failed, and
// the outline is then left exactly as it was. Either orientation: a clockwise outline
// is offset as its counter-clockwise twin and given back clockwise.
int ShrinkOutline(CPointArray& outline, const float gaps[4]);

// Moves every edge of a counter-clockwise closed outline to its right by the gap of
// its side: `arcGaps` in the order bottom, right, top, left, the sides running from
// corner index i0 to i1, i1 to i2, i2 to i3 and i3 back to i0. The corners of the
// moved edges replace the outline (open: the closing point is not repeated). 0, or
// 1 on failure (outline unchanged).
int OffsetOutlineSides(CPointArray& points, const float arcGaps[4], const int corners[4]);

// Keeps the outer boundary of a closed counter-clockwise outline that crosses itself,
// traced from its leftmost point. 0, or 1 when the trace cannot close within the
// outline's edges (outline unchanged).
int RemoveOutlineLoops(CPointArray& points);

}  // namespace markerfiles
