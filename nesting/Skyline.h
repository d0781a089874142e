// The box skyline of half-automatic placement and the band it searches in: the seat
// for the next piece, the free outline narrowed to a band across the fabric, and the
// staircase updated with the box of a piece just laid. Centimetres, y up, x along
// the fabric. Plain point lists; nothing is kept between calls.
//
// A skyline is a list of steps from the top of the fabric down to y = 0, each two
// points with one x (its upper point first); a step's lower y is the next step's
// upper y. The framed form (polygon/FrontierBoxes.h) adds (10000, W) before the
// first step and (10000, 0) after the last.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

namespace nesting {

// Keys in tenths that the skyline update compares: a step's coordinate is cut to whole
// centimetres before it is scaled, a box's after, so steps that differ only in their
// tenths compare as equal while the box's tenths count. Truncation is toward zero.
int32_t SkylineStepKey(float value);
int32_t SkylineBoxKey(float value);

// The seat of the next piece in a framed skyline: the lower corner of the leftmost step
// that stands more than `halfWidth` in front of the step below and is taller than
// `halfHeight`. Steps that are too small are filled in towards the nearer neighbour and
// the search goes on. 0 with *seat written; -1 (nothing written) when the skyline is
// not framed (its first two or last two points differ in y by more than 0.001) or when
// every step has been filled without a seat.
int16_t FindSkylineSeat(std::vector<FPoint> framed, float halfWidth, float halfHeight, FPoint* seat);

// The free outline (counter-clockwise, closed) cut to a band across the fabric centred at
// height `centre`, reaching `factor` times the box's height above and below and shifted
// back within 0..`width`, closed at x = `length`. 0 with *band written (the outline
// itself when the band covers the whole width); -1 (nothing written) when the outline
// does not cross the band's top and bottom before `length` - 1.
int16_t CutBandFromFreeRegion(const std::vector<FPoint>& freeOutline, const float box[4], float width,
                              float length, float centre, float factor, std::vector<FPoint>* band);

// Takes the box (xmin, ymin, xmax, ymax) of a piece just laid into the bare skyline:
// merges it, then removes steps lower than 2.0 and jogs shorter than 2.0 and ties the
// steps up again. Returns 0.
int16_t AddBoxToSkyline(const float box[4], std::vector<FPoint>* steps);

// The merging step of AddBoxToSkyline alone: the steps the box reaches past are pushed
// to its right edge, comparing on the keys above. Returns 0.
int16_t MergeBoxIntoSkyline(const float box[4], std::vector<FPoint>* steps);

}  // namespace nesting
