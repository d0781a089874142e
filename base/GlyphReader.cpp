#include "base/GlyphReader.h"

#include "base/ParFile.h"
#include "platform/sys/Files.h"

namespace {

// "LIBJA": 6-byte index entries (32-bit offset, 16-bit byte length) at glyph x 6;
// the data area starts after the index.
constexpr int64_t kLibjaEntrySize = 6;
constexpr int64_t kLibjaDataBase = 52800;
// "LIBJD": 32-bit offsets, 94 per row; row 16 column 1 (0xB0 0xA1) is entry 0; a glyph
// runs from its offset to the next entry's, both taken after the index.
constexpr int64_t kLibjdRowLength = 94;
constexpr int64_t kLibjdEntryBias = 6020;
constexpr int64_t kLibjdDataBase = 27076;

int64_t FileSize(FILE* f) {
  if (fseek(f, 0, SEEK_END) != 0) return -1;
  long size = ftell(f);
  return size < 0 ? -1 : size;
}

bool ReadAt(FILE* f, int64_t offset, unsigned char* out, size_t n) {
  if (fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return fread(out, 1, n, f) == n;
}

uint32_t U32LE(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t U16LE(const unsigned char* b) {
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void CloseFont(FILE** f) {
  if (*f) fclose(*f);
  *f = nullptr;
}

FILE* OpenFont(const char* name, const char* folder) {
  char path[kPathBufferSize];
  BuildFilePath(name, folder, "", path);
  return fopen(ResolvePathNoCase(path).GetString(), "rb");
}

// Where the glyph's bytes lie: [start, start + length) in the file; false when the
// index entry or the range falls outside the file.
bool LocateGlyph(FILE* fontA, FILE* fontD, int16_t glyph, FILE** file, int64_t* start,
                 int64_t* length) {
  unsigned char entry[8];
  if (glyph < 0) return false;
  if (glyph <= kLastLibjaGlyph) {
    int64_t size = FileSize(fontA);
    int64_t at = glyph * kLibjaEntrySize;
    if (size < 0 || at + kLibjaEntrySize > size || !ReadAt(fontA, at, entry, 6)) return false;
    *file = fontA;
    *start = U32LE(entry) + kLibjaDataBase;
    *length = U16LE(entry + 4);
    return *start + *length <= size;
  }
  int64_t row = glyph / 100;
  int64_t column = glyph % 100;
  int64_t at = (column + row * kLibjdRowLength) * 4 - kLibjdEntryBias;
  int64_t size = FileSize(fontD);
  if (size < 0 || at < 0 || at + 8 > kLibjdDataBase || at + 8 > size ||
      !ReadAt(fontD, at, entry, 8))
    return false;
  int64_t from = U32LE(entry);
  int64_t to = U32LE(entry + 4);
  if (to < from) return false;
  *file = fontD;
  *start = from + kLibjdDataBase;
  *length = to - from;
  return *start + *length <= size;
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

int16_t ReadStrokeGlyph(FILE** fontA, FILE** fontD, int mode, int16_t glyph,
                        const char* folder, int16_t* buffer, int bufferWords,
                        int16_t* wordCount) {
  if (mode == 0) {
    CloseFont(fontA);
    CloseFont(fontD);
    *fontA = OpenFont("LIBJA", folder);
    if (!*fontA) return 1;
    *fontD = OpenFont("LIBJD", folder);
    if (!*fontD) {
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
  if (!*fontA || !*fontD) return 1;
  FILE* file = nullptr;
  int64_t start = 0, length = 0;
  if (!LocateGlyph(*fontA, *fontD, glyph, &file, &start, &length)) return 1;
  int64_t words = length / 2;
  if (words > bufferWords || words > INT16_MAX) return 1;
  if (fseek(file, static_cast<long>(start), SEEK_SET) != 0) return 1;
  for (int64_t i = 0; i < words; ++i) {
    unsigned char b[2];
    if (fread(b, 1, 2, file) != 2) return 1;
    buffer[i] = static_cast<int16_t>(U16LE(b));
  }
  *wordCount = static_cast<int16_t>(words);
  return 0;
}
