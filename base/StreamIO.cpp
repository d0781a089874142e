#include "base/StreamIO.h"

#include <sys/stat.h>

#include <bit>
#include <climits>

#include "base/FileStream.h"

namespace {
template <size_t N>
bool Take(CFileStream& file, uint8_t (&b)[N]) {
  return file.Read(b, static_cast<long>(N)) >= 0;
}
template <size_t N>
bool Put(CFileStream& file, const uint8_t (&b)[N]) {
  return file.Write(b, static_cast<long>(N)) >= 0;
}
}  // namespace

bool ReadU8(CFileStream& file, uint8_t& value) {
  uint8_t b[1];
  if (!Take(file, b)) return false;
  value = b[0];
  return true;
}

bool ReadU16(CFileStream& file, uint16_t& value) {
  uint8_t b[2];
  if (!Take(file, b)) return false;
  value = static_cast<uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool ReadI16(CFileStream& file, int16_t& value) {
  uint16_t u;
  if (!ReadU16(file, u)) return false;
  value = static_cast<int16_t>(u);
  return true;
}

bool ReadU32(CFileStream& file, uint32_t& value) {
  uint8_t b[4];
  if (!Take(file, b)) return false;
  value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

bool ReadI32(CFileStream& file, int32_t& value) {
  uint32_t u;
  if (!ReadU32(file, u)) return false;
  value = static_cast<int32_t>(u);
  return true;
}

bool ReadF32(CFileStream& file, float& value) {
  uint32_t u;
  if (!ReadU32(file, u)) return false;
  value = std::bit_cast<float>(u);
  return true;
}

bool ReadBytes(CFileStream& file, void* buffer, size_t n) {
  if (n > static_cast<size_t>(LONG_MAX)) return false;
  return file.Read(buffer, static_cast<long>(n)) >= 0;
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

bool WriteF32(CFileStream& file, float value) { return WriteU32(file, std::bit_cast<uint32_t>(value)); }

bool WriteBytes(CFileStream& file, const void* data, size_t n) {
  if (n > static_cast<size_t>(LONG_MAX)) return false;
  return file.Write(data, static_cast<long>(n)) >= 0;
}

long BytesRemaining(CFileStream& file) {
  FILE* f = file.Handle();
  if (f == nullptr) return -1;
  const long pos = std::ftell(f);
  if (pos < 0) return -1;
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0) return -1;
  // Meant for reading: bytes still buffered for writing are not on disk yet.
  return st.st_size > pos ? static_cast<long>(st.st_size - pos) : 0;
}
