// The shrinkage of a marker layer (command 21046): every piece on the beds inside the
// fabric width stretched about its own centre and moved as the whole layout scaled
// about the fabric's origin would move it, the layer's kept shrinkage summed, and the
// fabric's length and width scaled alike, as one undo step.
#pragma once
#include <cstdint>

class CMarkerLayer;

namespace pexa {

class CMainFrame;

// Records into the layer's open step the piece-list exchange (scaled copies of the
// pieces inside the width; every other piece, beside the width or off the beds, an
// unchanged copy) with the summed shrinkage, and the fabric size. Percentages as the
// shrinkage dialog gives them (the divide flag chooses the factor rule). False, with
// nothing recorded, when no piece lies on a bed or a factor is not positive and finite.
bool RecordLayerShrinkage(CMarkerLayer& layer, int16_t divide, float lengthPercent, float widthPercent);

// The command's body: the shrinkage dialog, then the step on the current layer.
void LayerShrinkageBody(CMainFrame& frame);

}  // namespace pexa
