// The version record a record kind keeps in a stream's header, written as the current
// version and read into that stream's versions (CStreamVersions), where the readers of
// the same read find it. One stream's versions never change how another is read.
#pragma once
#include <cstdint>

#include "base/FileStream.h"
#include "base/StreamIO.h"

// Mode 1 writes `current`; any other mode reads an int into the stream's `slot`.
// 0, or 1 when the stream fails or the version is above `current`, a newer
// program's record layout (the slot then stays).
inline int16_t TransferRecordVersion(int mode, CFileStream& stream, int current, int CStreamVersions::*slot,
                                     const char* field) {
  if (mode == 1) return WriteI32(stream, current) ? 0 : 1;
  int32_t v;
  if (!ReadI32(stream, v, field)) return 1;
  if (v > current) {
    ReadNewerVersion(stream, field, v, current);
    return 1;
  }
  stream.Versions().*slot = v;
  return 0;
}

// The version of `slot` in force on `stream`: what its header said, else `atStart`.
inline int VersionInForce(const CFileStream& stream, int CStreamVersions::*slot, int atStart) {
  const int v = stream.Versions().*slot;
  return v != 0 ? v : atStart;
}
