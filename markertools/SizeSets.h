// Sets of one size added to or taken out of a layer (command 21030): added sets are
// copies of one set of the size in the current layer, laid where those pieces lie;
// a removal takes the last set of the asked kind out, the later sets of the size
// numbered down. Each row's changes are one undo step of its layer.
#pragma once
#include <cstdint>

class CMarkerFile;

namespace markertools {

// One row of the set dialog: style, layer and size (0-based), the set kind (0 normal,
// 1 reversed) and the change in sets.
struct SizeSetRow {
  int32_t style = 0, layer = 0, size = 0, flag = 0, change = 0;
};

// The rows with a change of 1 or more. 0 done; 1 without a current layer.
int AddSizeSets(CMarkerFile& file, int count, const SizeSetRow* rows);
// The rows with a change below 0; never more sets than the size has of that kind. 0.
int RemoveSizeSets(CMarkerFile& file, int count, const SizeSetRow* rows);

}  // namespace markertools
