#include "base/GlyphReader.h"

#include "base/FileBytes.h"
#include "base/ParFile.h"

namespace {

// "LIBJA": 6-byte index entries (32-bit offset, 16-bit byte length) at glyph x 6;
// the data area starts after the index.
constexpr uint64_t kLibjaEntrySize = 6;
constexpr uint64_t kLibjaDataBase = 52800;
// "LIBJD": 32-bit offsets, 94 per row; row 16 column 1 (0xB0 0xA1) is entry 0; a glyph
// runs from its offset to the next entry's, both taken after the index.
constexpr int64_t kLibjdRowLength = 94;
constexpr int64_t kLibjdEntryBias = 6020;
constexpr uint64_t kLibjdDataBase = 27076;

void CloseFont(CStrokeFont* f) {
  f->bytes.clear();
  f->bytes.shrink_to_fit();
  f->open = false;
  f->error = CReadError();
}

bool OpenFont(CStrokeFont* f, const char* name, const char* folder) {
  char path[kPathBufferSize];
  BuildFilePath(name, folder, "", path);
  f->open = ReadWholeFile(path, f->bytes, false);
  return f->open;
}

// Moves `r` to the glyph's bytes and sets *length to their count; false, with the
// reader's error, when the index entry or the range falls outside the file.
bool LocateGlyph(CByteReader& r, int16_t glyph, bool inLibja, uint64_t* length) {
  if (inLibja) {
    CReadContext context(r, "LIBJA index");
    uint32_t offset;
    uint16_t bytes;
    if (!r.Seek(0) || !r.Skip(glyph * kLibjaEntrySize, "index entries before the glyph") ||
        !r.ReadU32(offset, "glyph offset") || !r.ReadU16(bytes, "glyph length"))
      return false;
    if (offset + kLibjaDataBase > r.Size())
      return r.OutOfRange("glyph offset", offset, static_cast<int64_t>(r.Size()), __LINE__);
    r.Seek(offset + kLibjaDataBase);
    *length = bytes;
    return r.Need(bytes, "glyph strokes");
  }
  CReadContext context(r, "LIBJD index");
  const int64_t at = (glyph % 100 + glyph / 100 * kLibjdRowLength) * 4 - kLibjdEntryBias;
  // The entry and the next one lie inside the index.
  if (at < 0 || static_cast<uint64_t>(at) + 8 > kLibjdDataBase)
    return r.OutOfRange("glyph number", glyph, kLibjdDataBase, __LINE__);
  uint32_t from, to;
  if (!r.Seek(0) || !r.Skip(static_cast<size_t>(at), "index entries before the glyph") ||
      !r.ReadU32(from, "glyph offset") || !r.ReadU32(to, "next glyph offset"))
    return false;
  if (to < from) return r.Damaged("next glyph offset", __LINE__, to);
  if (from + kLibjdDataBase > r.Size())
    return r.OutOfRange("glyph offset", from, static_cast<int64_t>(r.Size()), __LINE__);
  r.Seek(from + kLibjdDataBase);
  *length = to - from;
  return r.Need(*length, "glyph strokes");
}

}  // namespace

void GetStrokeCharCode(const char* text, int16_t* position, int length, int16_t* glyph) {
  *glyph = -1;
  int pos = *position;
  // A position that wrapped below 0 ends the text as well, so callers' loops stop.
  if (pos < 0 || pos + 1 > length) return;
  unsigned char first = static_cast<unsigned char>(text[pos]);
  if (first == 0) return;
  *position = static_cast<int16_t>(++pos);
  if (first < 0x80) {
    *glyph = static_cast<int16_t>(first + 268);
    return;
  }
  if (pos + 1 > length) return;
  unsigned char second = static_cast<unsigned char>(text[pos]);
  *position = static_cast<int16_t>(pos + 1);
  *glyph = static_cast<int16_t>(first * 100 + second - 16160);
}

int16_t ReadStrokeGlyph(CStrokeFont* fontA, CStrokeFont* fontD, int mode, int16_t glyph,
                        const char* folder, int16_t* buffer, int bufferWords,
                        int16_t* wordCount) {
  if (mode == 0) {
    CloseFont(fontA);
    CloseFont(fontD);
    if (!OpenFont(fontA, "LIBJA", folder)) return 1;
    if (!OpenFont(fontD, "LIBJD", folder)) {
      CloseFont(fontA);
      return 1;
    }
    return 0;
  }
  if (mode != 1) {
    CloseFont(fontA);
    CloseFont(fontD);
    return 0;
  }
  *wordCount = 0;
  if (!fontA->open || !fontD->open) return 1;
  const bool inLibja = glyph <= kLastLibjaGlyph;
  CStrokeFont* font = inLibja ? fontA : fontD;
  CByteReader r(font->bytes);
  uint64_t length = 0;
  if (glyph < 0) {
    r.OutOfRange("glyph number", glyph, 0, __LINE__);
  } else if (LocateGlyph(r, glyph, inLibja, &length)) {
    const uint64_t words = length / 2;
    if (words > static_cast<uint64_t>(bufferWords) || words > INT16_MAX) {
      r.OutOfRange("glyph length", static_cast<int64_t>(words), bufferWords, __LINE__);
    } else {
      for (uint64_t i = 0; i < words; ++i) r.ReadI16(buffer[i], "stroke word");
      if (r.Ok()) *wordCount = static_cast<int16_t>(words);
    }
  }
  font->error = r.Error();
  return r.Ok() ? 0 : 1;
}
