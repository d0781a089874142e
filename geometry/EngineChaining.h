// The cutting and the outline walk that chaining and merging outlines share.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/GeometryEngine.h"

namespace EngineChaining {

// Cuts the lines, arcs and curves of `parts` at their mutual crossings: a part
// lying on another (within 0.1) is emptied; a cut part keeps its place and its
// second piece is appended with the same id; pieces lying on the cutter or shorter
// than 0.01 are emptied. Other kinds are passed over.
void CutAtCrossings(CGeometryEngine& engine, std::vector<CGeoRef>& parts, std::vector<int32_t>& ids);

// The point a crossing search starts from: an arc's middle angle (end angles near 0
// count as 360), other elements' middle point.
CGeoRef MiddleOf(CGeometryEngine& engine, const CGeoRef& element);

// Walks the parts (each joined at both ends) into one loop, as ChainComponents
// modes 1, 2 and 3 choose; *ids gets one id per component, negated where it is
// walked end to start. The component count, 0 when no loop is accepted.
int16_t WalkOutline(CGeometryEngine& engine, int16_t mode, const FPoint* r, const std::vector<CGeoRef>& parts,
                    const std::vector<int32_t>& ids, CGeoRef* out, int32_t** outIds);

}  // namespace EngineChaining
