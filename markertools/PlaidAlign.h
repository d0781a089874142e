// Plaid alignment of a dropped group: the extra displacement that brings the group's
// matching points onto the lines of the layer's placement grid, at the phases their
// points ask for (or that an earlier piece of the same size and set recorded), to the
// nearest position the group can reach without collision; then the match records of
// the points so placed. Only the match records are recorded here; the caller applies
// the displacement. Centimetres; limit lines as the group slides take them.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CMarkerLayer;
class CPlacedPieceList;
class CViewTransform;

namespace markertools {

// (a + b) brought into [0, s) for the family's spacing s; 0 without a layer, with the
// placement rules off or a family without lines.
float ReduceToGridPeriod(const CMarkerLayer* layer, int family, float a, float b);

// The phase p of a stripe repeat s seen from the other side: s taken off while p is
// above `bound`, then s - p.
float ReflectPhase(float p, float s, float bound);

// 1 when the group may move by *d (match records written, *d zero when there is
// nothing to align), 0 when no grid position is free (*d zero). With `mirrorTest` a
// single piece mirrored against its style piece has its phases reflected first.
int AlignToPlaidGrid(CViewTransform& view, CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& group,
                     const float horizontal[3], float vertical, bool mirrorTest, FPoint* d);

}  // namespace markertools
