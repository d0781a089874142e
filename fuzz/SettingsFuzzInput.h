// Input layouts of the fuzzers for the program folder's settings files (command
// table, glyph fonts, parameter files), shared with the tool that writes their seeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// command_table_fuzz: a 16-bit little-endian length L, L bytes of the command file
// (fewer when the input ends), then the key-binding file.
struct CommandFuzzInput {
  std::vector<uint8_t> commands;
  std::vector<uint8_t> keys;
};
CommandFuzzInput DecodeCommandFuzzInput(const uint8_t* data, size_t size);
std::string EncodeCommandFuzzInput(const std::string& commands, const std::string& keys);

// glyph_reader_fuzz: the glyph number (16 bits), the buffer's words (8 bits), the
// length I of the index bytes (8 bits), I index bytes, then the glyph data. The
// fonts are built around them: the index bytes at the glyph's index entry of its
// file (at 0 when the entry lies outside the index), the data after the index.
struct GlyphFuzzInput {
  int16_t glyph = 0;
  int bufferWords = 0;
  std::vector<uint8_t> libja;
  std::vector<uint8_t> libjd;
};
bool DecodeGlyphFuzzInput(const uint8_t* data, size_t size, GlyphFuzzInput* out);
std::string EncodeGlyphFuzzInput(int16_t glyph, uint8_t bufferWords, const std::string& index,
                                 const std::string& strokes);

// par_file_fuzz: the block sizes n, record size, record count and m (8 bits each),
// then the file.
struct ParFuzzInput {
  int16_t n = 0, recordSize = 0, recordCount = 0, m = 0;
  const uint8_t* file = nullptr;
  size_t size = 0;
};
bool DecodeParFuzzInput(const uint8_t* data, size_t size, ParFuzzInput* out);
std::string EncodeParFuzzInput(uint8_t n, uint8_t recordSize, uint8_t recordCount, uint8_t m,
                               const std::string& file);

// profile_fuzz: the sections and keys it asks for and writes, by index.
extern const char* const kProfileFuzzSections[];
extern const char* const kProfileFuzzKeys[];
constexpr int kProfileFuzzNames = 3;
