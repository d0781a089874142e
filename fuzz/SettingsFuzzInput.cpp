// Input layouts of the settings-file fuzzers.
#include "fuzz/SettingsFuzzInput.h"

#include <algorithm>
#include <cstring>

namespace {
// Where the stroke fonts' data areas start; their indexes fill what lies before.
constexpr size_t kLibjaDataBase = 52800;
constexpr size_t kLibjdDataBase = 27076;
// Glyphs up to this number use the first font, higher ones the second.
constexpr int16_t kLastLibjaGlyph = 1600;
}  // namespace

// Both arrays take their length from kProfileFuzzNames, so a new name needs that constant raised
// and an entry in each.
const char* const kProfileFuzzSections[kProfileFuzzNames] = {"Unit", "a b", "VekDigit"};
const char* const kProfileFuzzKeys[kProfileFuzzNames] = {"Type", "x y", "FilePath"};

CommandFuzzInput DecodeCommandFuzzInput(const uint8_t* data, size_t size) {
  CommandFuzzInput in;
  if (size < 2) return in;
  // The stored length is cut to what is there: a length of 300 in a 10-byte input gives 8 command
  // bytes and no keys.
  const size_t length = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  in.commands.assign(data + 2, data + 2 + length);
  in.keys.assign(data + 2 + length, data + size);
  return in;
}

// The length field has 16 bits, so commands may hold at most 65535 bytes if decoding is to split
// them at the same place.
std::string EncodeCommandFuzzInput(const std::string& commands, const std::string& keys) {
  std::string s;
  s += static_cast<char>(commands.size() & 0xFF);
  s += static_cast<char>(commands.size() >> 8 & 0xFF);
  return s + commands + keys;
}

bool DecodeGlyphFuzzInput(const uint8_t* data, size_t size, GlyphFuzzInput* out) {
  if (size < 4) return false;
  out->glyph = static_cast<int16_t>(data[0] | data[1] << 8);
  out->bufferWords = data[2];
  const size_t indexLength = std::min<size_t>(data[3], size - 4);
  const uint8_t* index = data + 4;
  const uint8_t* strokes = index + indexLength;
  const size_t strokeLength = size - 4 - indexLength;
  const bool inLibja = out->glyph <= kLastLibjaGlyph;
  std::vector<uint8_t>& font = inLibja ? out->libja : out->libjd;
  const size_t base = inLibja ? kLibjaDataBase : kLibjdDataBase;
  font.assign(base, 0);
  // Glyph 333 gives 333 * 6 = 1998. Glyph 1601 gives (1 + 16 * 94) * 4 - 6020 = 0, the start of
  // the second index.
  int64_t at = inLibja ? int64_t{out->glyph} * 6
                       : (out->glyph % 100 + out->glyph / 100 * int64_t{94}) * 4 - 6020;
  // A negative glyph number gives a negative offset. It is tested first, because the cast to
  // size_t would turn it into a huge value.
  if (at < 0 || static_cast<size_t>(at) + indexLength > base) at = 0;
  std::memcpy(font.data() + at, index, indexLength);
  font.insert(font.end(), strokes, strokes + strokeLength);
  (inLibja ? out->libjd : out->libja).assign(16, 0);
  return true;
}

// The index length is stored in one byte, so index may hold at most 255 bytes.
std::string EncodeGlyphFuzzInput(int16_t glyph, uint8_t bufferWords, const std::string& index,
                                 const std::string& strokes) {
  std::string s;
  s += static_cast<char>(glyph & 0xFF);
  s += static_cast<char>(glyph >> 8 & 0xFF);
  s += static_cast<char>(bufferWords);
  s += static_cast<char>(index.size());
  return s + index + strokes;
}

bool DecodeParFuzzInput(const uint8_t* data, size_t size, ParFuzzInput* out) {
  if (size < 4) return false;
  out->n = data[0];
  out->recordSize = data[1];
  out->recordCount = data[2];
  out->m = data[3];
  // This points into the caller's input without copying, so data has to outlive out.
  out->file = data + 4;
  out->size = size - 4;
  return true;
}

std::string EncodeParFuzzInput(uint8_t n, uint8_t recordSize, uint8_t recordCount, uint8_t m,
                               const std::string& file) {
  std::string s;
  for (uint8_t v : {n, recordSize, recordCount, m}) s += static_cast<char>(v);
  return s + file;
}
