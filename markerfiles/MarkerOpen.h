// Reading a marker file of any kind the marker program opens into a marker: its own
// ".pxm" file, an old ".mrk" file or an old ".mk1"/".mk2" pair (converted). The open
// command and the open dialog's preview both read through here, each into a marker
// of its own choosing.
#pragma once
#include <string>

#include "markerfiles/OldMarkerConvert.h"

class CMarkerFile;

enum class MarkerFileKind { kOther = 0, kPxm, kMrk, kMk1 };

// By the path's last four characters in any letter case.
MarkerFileKind MarkerKindOf(const char* path);

// Empties `marker` and reads the file at `path` into it: a ".pxm" into 50 layers of
// 120.0 x 1000.0, an old marker converted (a ".mk1" into 10 such layers, a ".mrk" with
// none as 10 too) and then held in 50 layers, its own first, as its saved ".pxm" would
// open; then every layer's pieces are aligned to that layer's placement grid (its plaid
// match records rebuilt from their matching points). 0 done, with what a conversion
// dropped in `report`; 1 not read (a
// kind that is none of these, a file that cannot be read or is damaged): `error` says
// why (the field and offset of the damage), and `marker` is left empty.
int ReadMarkerFile(const char* path, CMarkerFile& marker, std::string* error, COldMarkerReport* report = nullptr);
