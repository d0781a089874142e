// The sample marker of the default program folder, built from the three sample
// patterns (Bodice, Skirt, Trouser) through the marker model: one style per pattern
// with its sizes 38, 40 and 42, one set of each size; layer 1, a 150 cm fabric with
// every piece waiting beside it; layer 2, the same fabric with the same pieces laid in
// rows across the width on bed 1. Pieces are turned a quarter turn, so that their
// grain runs along the fabric.
#pragma once
#include <string>

class CMarkerFile;

// Reads "<dataFolder>/Bodice.pac", "Skirt.pac" and "Trouser.pac" and fills `file`;
// false with the reason when a pattern cannot be read or holds no pieces.
bool BuildSampleMarkerFromPatterns(const std::string& dataFolder, CMarkerFile& file, std::string* error);
