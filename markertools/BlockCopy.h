// The block copy (command 21028): the pieces on the fabric of a bed copied up to nine
// times along the length or across the width from the layer's waiting pieces, each
// copy as is or turned half round and maybe flipped, slid as one block towards the
// fabric start unless kept where it is put. The fabric grows to hold the copies and
// missing waiting pieces come as new garment sets. The actions go into the current
// layer's open step.
#pragma once
#include <cstdint>

class CDevicePainter;
class CMarkerFile;

namespace markertools {

constexpr int kBlockCopies = 9;

// direction 1 along the length, 2 across the width; modes[j] 1 as is, 2 turned, 0 ends
// the list; flips[j] 1 flips copy j. 0 done; 1 when nothing could be done (no current
// layer, no pieces on the bed's fabric, an empty block box, another direction) or
// when garment sets that were needed could not be added.
int CopyBlockRepeated(CMarkerFile& file, int32_t bed, CDevicePainter* ctx, int32_t direction,
                      const int32_t modes[kBlockCopies], const int32_t flips[kBlockCopies], int32_t keepInPlace);

}  // namespace markertools
