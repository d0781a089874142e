// Little-endian fields over a CFileStream, one call per field, each false when
// the whole field could not be transferred; and the bytes left to read. On a read
// stream they go through the stream's byte reader, so a failure is kept there with
// the field's name and offset (see CFileStream::LastReadError).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CFileStream;
struct CReadError;

bool ReadU8(CFileStream& file, uint8_t& value, const char* field = "");
bool ReadU16(CFileStream& file, uint16_t& value, const char* field = "");
bool ReadI16(CFileStream& file, int16_t& value, const char* field = "");
bool ReadU32(CFileStream& file, uint32_t& value, const char* field = "");
bool ReadI32(CFileStream& file, int32_t& value, const char* field = "");
bool ReadF32(CFileStream& file, float& value, const char* field = "");
bool ReadBytes(CFileStream& file, void* buffer, size_t n, const char* field = "");
// Passes over n bytes.
bool SkipBytes(CFileStream& file, size_t n, const char* field = "");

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

// A count read from `file`, checked as CByteReader::CheckCount does: refused as out
// of range below 0 or above `limit`, as truncated when count * bytesEach is more
// than remains. The failure is kept as the stream's read error.
bool CheckCount(CFileStream& file, int64_t count, int64_t limit, uint64_t bytesEach, const char* field);
// A value the reader found bad (a marker that is neither 0 nor 1): kept as the
// stream's read error of kind damaged; false.
bool ReadDamaged(CFileStream& file, const char* field, int line, int64_t value = 0);
// A version above the newest this program knows: kind "made by a newer version".
bool ReadNewerVersion(CFileStream& file, const char* field, int64_t version, int64_t newest);

// What an open tells the user of a file it refused: the path, then where and why
// ("layout.out\nis damaged and was not opened:\nplaced pieces at offset 0x1a4: ...").
std::string DamagedFileText(const char* path, const CReadError& error);
