// A piece package (a ".pac" pattern file or a ".pa1" file) turned into one style of a
// marker: the style's size names, name and path, and one style piece per layer record
// of every size, with copies of its shapes, its outline lists as positions among
// them, and for every fabric its piece information names a marker layer of that name
// with the piece's quantity and tilt limit there. Each piece is turned so that its
// grain line runs along the fabric.
#pragma once
#include <cstdint>

class CMarkerFile;
class CMarkerStyle;

namespace markerfiles {

// Fabric layers the import names get this fabric.
constexpr float kImportedFabricWidth = 120.0f;
constexpr float kImportedFabricLength = 1000.0f;

// The split of a fabric entry's quantity: q of 1 or more is q left copies; 0 or less
// asks for mirrored pairs, |q| / 2 each side and the odd one left.
void SplitPieceQuantity(int16_t quantity, int32_t* left, int32_t* right);

// Fills the style from the package at `path` (".pac" or ".pa1", the ending in any
// letter case); only checked sizes give pieces. The style keeps its number. 0 loaded;
// 1 failed, the style emptied, and "<path>\n failed to open" shown when the file
// could not be read.
int16_t LoadPackageIntoStyle(CMarkerFile& file, CMarkerStyle& style, const char* path);

// Loads the ".pac" at `path` into the empty scratch style for the marker's style at
// `styleIndex` (0-based), every size taken, the pieces keyed with that style's
// number. The existing style is left alone; fabric layers may be named. 0, or 1 with
// no message (the scratch style then holds what was read so far).
int16_t LoadPatternIntoStyle(CMarkerFile& file, int styleIndex, const char* path, CMarkerStyle& scratch);

// Gives each usable style piece its outline (the second list's when it has points,
// else the first's); unused pieces and those without an outline leave the style. 0.
int16_t BuildStyleOutlines(CMarkerStyle& style);

}  // namespace markerfiles
