// The floor of a DXF reading: one pass over a file's bytes in plain C that splits them
// into group code and value lines and converts what a reader must convert, the codes
// and the numeric values (codes 10 to 59, 60 to 79, 90 to 99, 140 to 147, 170 to 175,
// 210 to 239, 1010 to 1071), keeping nothing but counts and a checksum, so that no
// reader of the file can do less and still read it.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct DxfTokenCounts {
  size_t pairs;    // code and value pairs
  size_t numbers;  // values converted as numbers
  double sum;      // of every converted number, so that none is left out
};

// 0, or 1 when a code line is not a number or the bytes end in a pair's middle.
int DxfTokenize(const char* data, size_t size, struct DxfTokenCounts* counts);

#ifdef __cplusplus
}
#endif
