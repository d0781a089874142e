#include "base/FileBytes.h"

#include <cstdio>
#include <cstring>

#include "base/FileStream.h"

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool report) {
  bytes.clear();
  CFileStream file;
  if (path == nullptr || path[0] == '\0' || !file.Open(path, 0, report)) return false;
  FILE* f = file.Handle();
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  bytes.resize(static_cast<size_t>(size));
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    bytes.clear();
    return false;
  }
  return true;
}

bool CTextLines::Next(std::string_view& line) {
  if (m_offset >= m_size) return false;
  const auto* start = reinterpret_cast<const char*>(m_data + m_offset);
  const size_t left = m_size - m_offset;
  const void* newline = std::memchr(start, '\n', left);
  size_t length = newline ? static_cast<size_t>(static_cast<const char*>(newline) - start) : left;
  m_offset += newline ? length + 1 : length;
  if (newline && length > 0 && start[length - 1] == '\r') --length;
  line = std::string_view(start, length);
  return true;
}
