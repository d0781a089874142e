// The version record a record kind keeps in a stream's header, written as the current
// version and read into the version in force for the readers that follow.
#pragma once
#include <cstdint>

#include "base/StreamIO.h"

// Mode 1 writes `current`; any other mode reads an int into *inForce. 0, or 1 when the
// stream fails (*inForce then stays).
inline int16_t TransferRecordVersion(int mode, CFileStream& stream, int current, int* inForce) {
  if (mode == 1) return WriteI32(stream, current) ? 0 : 1;
  int32_t v;
  if (!ReadI32(stream, v)) return 1;
  *inForce = v;
  return 0;
}
