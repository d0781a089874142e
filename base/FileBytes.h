// ReadWholeFile and CTextLines: a file read whole into memory for the byte-span
// readers, and the lines of a text file's bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The bytes of the file at `path` (a missing fixed name found by its
// case-insensitive match), opened for reading only. false when it cannot be opened
// or read whole, with the error box unless `report` is false.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, bool report);

// The lines of a text file's bytes, read binary-safe: a line ends at "\n", and an
// "\r" just before it is dropped, so files written on Windows read the same; the
// last line needs no line end; any other byte, a zero byte too, belongs to the line.
class CTextLines {
 public:
  CTextLines(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit CTextLines(const std::vector<uint8_t>& bytes) : CTextLines(bytes.data(), bytes.size()) {}

  // The next line without its line end; false at the end of the bytes.
  bool Next(std::string_view& line);
  // Where the next line starts.
  size_t Offset() const { return m_offset; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_offset = 0;
};
