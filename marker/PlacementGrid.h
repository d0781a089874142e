// Snapping a point to a marker layer's placement grid: each family of grid lines
// (horizontal, vertical or at an angle, an origin and the repeat of its spacings)
// gives the line at or below the point. Centimetres, degrees counter-clockwise.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;

// On entry *point = (x, y) and both offsets 0. Each family present (defined rules,
// a spacing count above 0, a repeat not 0) snaps its coordinate (y for a horizontal
// family, x for a vertical one, else the x-axis intercept of its line through the
// point); offset 1 and 2 are the distances of the point from family 1's and family
// 2's line, and *point becomes the grid node (unchanged where the lines have none).
// Always 0.
int16_t SnapToPlacementGrid(const CMarkerLayer* layer, float x, float y, float* offset1, float* offset2,
                            FPoint* point);

// The crossing of the two grid lines given by a value and an angle each (0: the
// horizontal line y = value; 90: the vertical line x = value; else the line through
// (value, 0) at that angle). 0, or 1 when a line is degenerate or they do not meet.
int16_t IntersectGridLines(float value1, float angle1, float value2, float angle2, FPoint* out);
