// What the fill and region commands share: the region's elements named by number in
// each size, and the steps that collect a region while the command's inputs are
// picked (RegionSteps.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandScript;
class CToolController;
class CDrawTool;

// Tagged points naming, in the piece, the elements of the numbers that the input's
// tagged points name (each number once; one the piece lacks is left out).
CGeoRef RegionTags(CToolController& c, const CGeoRef& input, int32_t pieceId);
// The same for element numbers.
CGeoRef NumberTags(CToolController& c, const std::vector<int32_t>& numbers, int32_t pieceId);
// Tagged points of packed ids.
CGeoRef IdTags(CToolController& c, const std::vector<int32_t>& ids);
// The tag text of a reference's first component; empty without one.
std::string TagTextOf(const CGeoRef& r);
// A point inside a closed outline (senses as the chain gave them): the middle of the
// part of its box's rising diagonal inside it, else of the falling one, else the
// box's centre.
FPoint InsidePoint(const CGeoRef& outline, const int32_t* senses);

// The steps of the area fill (10218), the piece fill (10220) and the region transfer
// (10221): variant 1 starts afresh, 2 adds a boundary pick, 3 closes the region in
// every size (the alternative: back to picking when a size does not close), 4 the
// region transfer's elements inside the region, 5 its scale kept as a value. Run
// again over a region transfer's recorded inputs, the steps do nothing.
void RegionStep(CDrawTool& tool, CToolController& c, CCommandScript& script, int command, int16_t variant,
                int16_t next, int16_t alternative, CGeoRef* refs);
