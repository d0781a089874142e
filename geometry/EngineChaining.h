// The cutting and the outline walk that chaining and merging outlines share.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/GeometryEngine.h"

class ExpandedElement;

namespace EngineChaining {

// IsElementOnElement on elements already expanded.
uint8_t OnElement(CGeometryEngine& engine, const ExpandedElement& a, const ExpandedElement& b, const float* tolerance);

// Cuts the lines, arcs and curves of `parts` at their mutual crossings: a part
// lying on another (within 0.1) is emptied; a cut part keeps its place and its
// second piece is appended with the same id; pieces lying on the cutter or shorter
// than 0.01 are emptied. Other kinds are passed over.
void CutAtCrossings(CGeometryEngine& engine, std::vector<CGeoRef>& parts, std::vector<int32_t>& ids);

// The element cut at its crossings with the outline's components, the first cut
// (by the outline's order, then the pieces') first, until nothing more is cut or
// 1024 pieces are made: a cut piece keeps its place, its second part is appended.
std::vector<CGeoRef> CutByOutline(CGeometryEngine& engine, const CGeoRef& outline, const CGeoRef& element);

// Empties the parts with an end that fewer than two parts reach (an end strictly
// within `tolerance`), until every part left is joined at both ends; `ends` holds
// start and end per part. Parts of point kinds count only with `countPoints`.
void DropDeadEnds(std::vector<CGeoRef>& parts, const std::vector<FPoint>& ends, double tolerance, bool countPoints);

// The point a crossing search starts from: an arc's middle angle (end angles near 0
// count as 360), other elements' middle point.
CGeoRef MiddleOf(CGeometryEngine& engine, const CGeoRef& element);

// Walks the parts (each joined at both ends) into one loop, as ChainComponents
// modes 1, 2 and 3 choose; *ids gets one id per component, negated where it is
// walked end to start. The component count, 0 when no loop is accepted.
int16_t WalkOutline(CGeometryEngine& engine, int16_t mode, const FPoint* r, const std::vector<CGeoRef>& parts,
                    const std::vector<int32_t>& ids, CGeoRef* out, int32_t** outIds);

}  // namespace EngineChaining
