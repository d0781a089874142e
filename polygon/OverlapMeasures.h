// Overlap beyond a tolerance and the contact length of a piece along the free fabric,
// on outlines in the kernel's conventions (polygon/Overlap.h). A box is four floats:
// xmin, ymin, xmax, ymax. Neither routine allocates or keeps state.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

// 1 when outlines A and B overlap beyond `tolerance`, 0 when they are apart, touch
// or reach into each other by no more than it. The boxes must be the outlines'
// bounding boxes. A count below 1 or a null list does not overlap.
int16_t TestOverlapBeyondTolerance(const FPoint* a, int countA, const float boxA[4], const FPoint* b,
                                   int countB, const float boxB[4], float tolerance);

// How much of the piece outline runs along the free-fabric outline within `band` on
// the outer (right) side of each piece edge: *contact gets that length (each edge
// counting at most its own length) and *ratio the length over the piece's
// perimeter (0 for an outline without length). Returns 0, or -1 without writing the
// outputs when a projected end lies off an edge equally far from both its ends.
int16_t MeasureContactLength(const FPoint* freeOutline, int freeCount, const FPoint* piece,
                             int pieceCount, float band, float* contact, float* ratio);
