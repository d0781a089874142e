/*
 * Loads a file through a short-lived read stream, and splits bytes into lines as views into the
 * caller's buffer, valid only while that buffer stays unchanged.
 */
#include "base/FileBytes.h"

#include <cstring>

#include "base/FileStream.h"

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool report) {
  bytes.clear();
  if (path == nullptr || path[0] == '\0') return false;
  CFileStream file;
  if (!file.Open(path, 0, report)) return false;
  bytes = file.TakeBytes();
  return true;
}

bool CTextLines::Next(std::string_view& line) {
  if (m_offset >= m_size) return false;
  const auto* start = reinterpret_cast<const char*>(m_data + m_offset);
  const size_t left = m_size - m_offset;
  const void* newline = std::memchr(start, '\n', left);
  size_t length = newline ? static_cast<size_t>(static_cast<const char*>(newline) - start) : left;
  m_offset += newline ? length + 1 : length;
  // The offset has already moved past the full line; "ab\r\n" gives length 3, cut to 2, while a
  // last "ab\r" keeps its "\r".
  if (newline && length > 0 && start[length - 1] == '\r') --length;
  line = std::string_view(start, length);
  return true;
}
