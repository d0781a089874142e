// Garment sets added to a marker layer: for every style piece of a size, the left and
// right pieces each new set holds, made off the fabric, with the pieces' quotas, the
// layer's set count and the size's set list raised, each change one action of the
// layer's open step.
#pragma once
#include <cstdint>

class CMarkerFile;
class CMarkerStyle;

namespace markerfiles {

// Adds k sets of the size (1-based) to the layer (1-based), each laid normally (flag 0)
// or reversed (1, its pieces turned half round). Every outline is built before the
// first change, so a piece whose outline cannot be built or offset by its side gaps
// leaves the marker as it was; outline lists a style piece lacks are found on a copy of
// its shapes (the new pieces carry them), so one undo gives the style piece back as it
// came. 0 done (also for k below 1: nothing to do); 1 for a
// missing layer or an outline that could not be built. The caller closes the step.
int16_t AddSetsToLayer(CMarkerFile& file, CMarkerStyle& style, int32_t k, int32_t flag, int32_t size,
                       int32_t layer);

}  // namespace markerfiles
