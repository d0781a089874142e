// A style's pattern replaced in a marker: the new pattern is loaded into a scratch
// style and merged into the old one. Sizes match by name and pieces by size and name
// (letter case ignored); a kept piece takes the new geometry with every setting the
// user made on it, and its placed pieces are rebuilt where they lay, with their turn,
// flip, bed, set and shrinkage. Sizes and pieces the new pattern lacks leave the
// marker; new pieces are laid off the fabric wherever their size has sets.
#pragma once
#include <cstdint>

class CMarkerFile;
class CMarkerStyle;

namespace markerfiles {

// Loads the ".pac" at `path`, builds its outlines and merges it into the style at
// `styleIndex` (0-based). 0 done; 1 when a step failed (the marker then unchanged but
// for fabric layers the load may have named). Records no undo: the caller clears the
// history after a success.
int16_t ReplaceStylePattern(CMarkerFile& file, int styleIndex, const char* path);

// Merges the reloaded pattern in `reloaded` into the style at `styleIndex`. Matched
// pieces leave `reloaded`; the owner keeps what is left (copies of it were added).
// 0, or 1 when there is no style at the index (nothing changed).
int16_t MergeReloadedStyle(CMarkerFile& file, int styleIndex, CMarkerStyle& reloaded);

}  // namespace markerfiles
