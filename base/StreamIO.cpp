/*
 * Converts numbers to little-endian bytes and back for a stream that may hold a byte reader, a
 * byte writer or neither. Reads and checks prefer the reader and writes the writer; otherwise the
 * bytes are put together here and pass through the stream's own Read and Write. On that second
 * path signed and float values travel as the unsigned pattern of the same width, so byte order is
 * settled in the unsigned functions alone. No state is kept here between calls, so fields must be
 * read in the order and widths they were written.
 */
#include "base/StreamIO.h"

#include <bit>
#include <climits>

#include "base/FileStream.h"

namespace {
// Types 3 and 4 still go through the C handle, a field at a time.
template <size_t N>
bool TakeFile(CFileStream& file, uint8_t (&b)[N]) {
  return file.Read(b, static_cast<long>(N)) >= 0;
}
// The byte count comes from the array's type, so a field's width is set only by how its caller
// declares b.
template <size_t N>
bool Put(CFileStream& file, const uint8_t (&b)[N]) {
  if (CByteWriter* w = file.Writer()) {
    w->WriteBytes(b, N);
    return true;
  }
  return file.Write(b, static_cast<long>(N)) >= 0;
}

// A failed read leaves the caller's field as it was.
template <class T, class Read>
bool Kept(T& value, Read read) {
  // The reader fills v rather than value, so the caller's field is protected whatever a failed
  // read does to its argument.
  T v{};
  if (!read(v)) return false;
  value = v;
  return true;
}

uint32_t LE32(const uint8_t (&b)[4]) {
  // Each byte is widened before its shift: a top byte of 0x80 or more would not fit a signed int
  // after << 24. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
}  // namespace

bool ReadU8(CFileStream& file, uint8_t& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadU8(v, field); });
  uint8_t b[1];
  if (!TakeFile(file, b)) return false;
  value = b[0];
  return true;
}

bool ReadU16(CFileStream& file, uint16_t& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadU16(v, field); });
  uint8_t b[2];
  if (!TakeFile(file, b)) return false;
  value = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool ReadI16(CFileStream& file, int16_t& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadI16(v, field); });
  uint16_t u;
  // Reached only without a byte reader, so ReadU16 takes its handle path too. The cast keeps the
  // bits: FE FF is read as 0xFFFE and becomes -2.
  if (!ReadU16(file, u, field)) return false;
  value = static_cast<int16_t>(u);
  return true;
}

bool ReadU32(CFileStream& file, uint32_t& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadU32(v, field); });
  uint8_t b[4];
  if (!TakeFile(file, b)) return false;
  value = LE32(b);
  return true;
}

bool ReadI32(CFileStream& file, int32_t& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadI32(v, field); });
  uint32_t u;
  if (!ReadU32(file, u, field)) return false;
  value = static_cast<int32_t>(u);
  return true;
}

bool ReadF32(CFileStream& file, float& value, const char* field) {
  if (CByteReader* r = file.Reader()) return Kept(value, [&](auto& v) { return r->ReadF32(v, field); });
  uint32_t u;
  if (!ReadU32(file, u, field)) return false;
  value = std::bit_cast<float>(u);
  return true;
}

bool ReadBytes(CFileStream& file, void* buffer, size_t n, const char* field) {
  // The bytes go straight into the caller's buffer, without the temporary that protects the
  // single-number fields.
  if (CByteReader* r = file.Reader()) return r->ReadBytes(buffer, n, field);
  if (n > static_cast<size_t>(LONG_MAX)) return false;
  return file.Read(buffer, static_cast<long>(n)) >= 0;
}

bool SkipBytes(CFileStream& file, size_t n, const char* field) {
  if (CByteReader* r = file.Reader()) return r->Skip(n, field);
  char buffer[256];
  // Skips by reading into a scratch buffer: 600 bytes go as 256, 256 and 88. Zero bytes succeed
  // without a read; a failure part-way does not move the stream back over the chunks already
  // passed.
  while (n > 0) {
    const size_t chunk = n < sizeof buffer ? n : sizeof buffer;
    if (file.Read(buffer, static_cast<long>(chunk)) < 0) return false;
    n -= chunk;
  }
  return true;
}

bool WriteU8(CFileStream& file, uint8_t value) {
  const uint8_t b[1] = {value};
  return Put(file, b);
}

bool WriteU16(CFileStream& file, uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Put(file, b);
}

bool WriteI16(CFileStream& file, int16_t value) { return WriteU16(file, static_cast<uint16_t>(value)); }

bool WriteU32(CFileStream& file, uint32_t value) {
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return Put(file, b);
}

bool WriteI32(CFileStream& file, int32_t value) { return WriteU32(file, static_cast<uint32_t>(value)); }

// Stores the float's bit pattern, not a rounded number: 1.0f is 0x3F800000, written as 00 00 80
// 3F.
bool WriteF32(CFileStream& file, float value) { return WriteU32(file, std::bit_cast<uint32_t>(value)); }

bool WriteBytes(CFileStream& file, const void* data, size_t n) {
  if (CByteWriter* w = file.Writer()) {
    w->WriteBytes(data, n);
    return true;
  }
  // Must come before the cast, since a larger size would not survive the conversion to long.
  if (n > static_cast<size_t>(LONG_MAX)) return false;
  return file.Write(data, static_cast<long>(n)) >= 0;
}

long BytesRemaining(CFileStream& file) { return file.BytesRemaining(); }

bool CheckCount(CFileStream& file, int64_t count, int64_t limit, uint64_t bytesEach, const char* field) {
  if (CByteReader* r = file.Reader()) return r->CheckCount(count, limit, bytesEach, field);
  const long left = file.BytesRemaining();
  // left is tested for -1 before its cast, which would turn it into a huge size. Dividing avoids
  // the overflow that count * bytesEach could have: with 100 bytes left and 8 each, 100 / 8 = 12,
  // so 12 pass and 13 are refused. A bytesEach of 0 skips the size test and the division by zero.
  return count >= 0 && count <= limit && left >= 0 &&
         (bytesEach == 0 || static_cast<uint64_t>(count) <= static_cast<uint64_t>(left) / bytesEach);
}

bool ReadDamaged(CFileStream& file, const char* field, int line, int64_t value) {
  if (CByteReader* r = file.Reader()) return r->Damaged(field, line, static_cast<uint64_t>(value));
  // Without a reader the field, line and value are dropped, and the caller learns only that the
  // read failed.
  return false;
}

bool ReadNewerVersion(CFileStream& file, const char* field, int64_t version, int64_t newest) {
  if (CByteReader* r = file.Reader()) return r->NewerVersion(field, version, newest);
  return false;
}

std::string DamagedFileText(const char* path, const CReadError& error) {
  // A null path leaves the first line of the message empty.
  std::string text = path != nullptr ? path : "";
  text += "\nis damaged and was not opened:\n";
  // A stream without a byte reader keeps no error: say at least that it stopped.
  text += error.Ok() ? std::string("the file ends before its last field") : error.Describe();
  return text;
}
