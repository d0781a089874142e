// The first stages of turning an old marker's records into the marker: its layers
// (fabric, shrinkage, texts, length marks, placement grid) and each style's own
// fields, size names and set lists. Both older forms share these records.
#pragma once
#include <memory>
#include <span>

#include "markerfiles/OldMarkerRecords.h"

class CMarkerFile;
class CMarkerStyle;

// Resets the marker's serial counter, then makes one marker layer per old layer
// (none when there are none) and fills it. The number of layers made.
int ConvertOldLayers(std::span<const std::unique_ptr<CMkLayer>> layers, CMarkerFile& marker);

// A marker style with the old style's number, value, path, name and option, its size
// names and, for layers 1 to 10, the set lists its size entries give; layers 11 to 50
// get empty lists. Style pieces are not part of it.
std::unique_ptr<CMarkerStyle> ConvertOldStyleSettings(const CMkStyle& old);
