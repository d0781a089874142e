// The options of the three foreign-file imports (PA1/PA2, PA3 and DXF), kept in
// "$$FileOption.par" in the Par folder as headerless little-endian 16-bit words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct FileOptionsBlock {
  enum { kVersion = 0, kPaBaseSizeOnly, kPaNoIntersections, kPa3BaseSizeOnly,
         kPa3NoIntersections, kDxfBaseSizeOnly, kDxfNoIntersections, kPaNoOutlines,
         kPa3NoOutlines, kWordCount };
  static constexpr int16_t kCurrentVersion = 2;
  int16_t words[kWordCount] = {};

  int16_t operator[](int index) const { return words[index]; }
};

// Words 1 to 7, then 8 and 9 only when the version word is 2 or more (else 0).
// Bytes that end inside a word leave it and every later word 0.
FileOptionsBlock ParseFileOptions(const uint8_t* data, size_t size);

// The block of the Par folder's "$$FileOption.par"; all nine words 0 when the file
// is missing or cannot be read (nothing is reported).
FileOptionsBlock ReadFileOptions();
// As ReadFileOptions, from an explicit file.
FileOptionsBlock ReadFileOptionsFile(const char* path);

// The nine words as the options dialog stores them, version word first.
std::vector<uint8_t> FileOptionsBytes(const FileOptionsBlock& block);
// Writes the block through a temporary file renamed over the old one; false when
// not saved (the old file is kept).
bool WriteFileOptions(const FileOptionsBlock& block);
bool WriteFileOptionsFile(const char* path, const FileOptionsBlock& block);
