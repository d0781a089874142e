// Little-endian fields over a CFileStream, one call per field, each false when
// the whole field could not be transferred; and the bytes left to read.
#pragma once
#include <cstddef>
#include <cstdint>

class CFileStream;

bool ReadU8(CFileStream& file, uint8_t& value);
bool ReadU16(CFileStream& file, uint16_t& value);
bool ReadI16(CFileStream& file, int16_t& value);
bool ReadU32(CFileStream& file, uint32_t& value);
bool ReadI32(CFileStream& file, int32_t& value);
bool ReadF32(CFileStream& file, float& value);
bool ReadBytes(CFileStream& file, void* buffer, size_t n);

bool WriteU8(CFileStream& file, uint8_t value);
bool WriteU16(CFileStream& file, uint16_t value);
bool WriteI16(CFileStream& file, int16_t value);
bool WriteU32(CFileStream& file, uint32_t value);
bool WriteI32(CFileStream& file, int32_t value);
bool WriteF32(CFileStream& file, float value);
bool WriteBytes(CFileStream& file, const void* data, size_t n);

// Bytes from the current position to the end of the file, -1 when nothing is
// open. Readers check every count read from a file against it before allocating.
long BytesRemaining(CFileStream& file);
