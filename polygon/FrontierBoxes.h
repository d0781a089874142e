// The box staircase of a bed: for every band across the fabric width, the right edge
// of the rightmost bounding box of a laid piece in that band, smoothed so that no band
// is narrower than 3 and no jog shorter than 3. Laying code places new pieces right of
// it. Centimetres as 32-bit floats.
//
// A staircase is a list of steps, each two points with one x: its top, then its bottom.
// Steps run from y = width down to y = 0 and each step's bottom y is the next one's top.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CMarkerFile;
class CPlacedPieceList;

// Pushes the staircase right to the box (xmin, ymin, xmax, ymax) where the box reaches
// past it; a box reaching below 0 counts from 0. Steps lower than 0.1 that this leaves
// vanish into a neighbour. 0; 1 when the result would not be a staircase, which is
// then reset to its first step reaching down to 0.
int16_t MergeBoxIntoFrontier(const float box[4], std::vector<FPoint>* steps);

// The staircase of `bed` in the file's current layer, the pieces of `exclude` (may be
// null) left out, framed as (10000, width), its steps, (10000, 0). 0; -1 (nothing
// written) when the file has no current layer.
int16_t BuildBoxFrontier(const CMarkerFile& file, int32_t bed, const CPlacedPieceList* exclude,
                         std::vector<FPoint>* out);
