// Line definitions (".ldf"): 352-byte custom dash patterns that a parallel line or a
// measurement mark names by file.
#pragma once
#include <cstdint>

// Reads the line definition a name ending in "ldf" names: only the name's file part,
// in the Line folder's SysDef sub-folder, read-only (a name whose extension is written
// in capitals also finds the file with it in small letters). False (out zeroed) when
// it cannot be read or holds no usable dash table.
bool ReadLineDefinition(const char* name, uint8_t out[352]);
