// Stroke-font glyphs: the glyph numbers of a text and the reader of one glyph's
// stroke words from the font files "LIBJA" (single-byte and symbol rows) and "LIBJD"
// (double-byte ideographs).
#pragma once
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"

// Glyph numbers up to this one live in "LIBJA", higher ones in "LIBJD".
constexpr int16_t kLastLibjaGlyph = 1600;

// The glyph number of the character at *position of text[0..length) into *glyph,
// and *position moved past it. *glyph is -1 at the end of the text (position past the
// length, or a 0 byte) and for a lead byte (0x80 or above) without its second byte.
// A single byte c gives c + 268; two bytes c1 c2 give c1 x 100 + c2 - 16160.
void GetStrokeCharCode(const char* text, int16_t* position, int length, int16_t* glyph);

// One stroke-font file, read whole at the open; the handle the caller keeps
// between calls. `error` says why the last glyph read of this file failed.
struct CStrokeFont {
  std::vector<uint8_t> bytes;
  bool open = false;
  CReadError error;
};

// Mode 0 opens "LIBJA" and "LIBJD" of `folder` into *fontA and *fontD: 1 when either
// cannot be opened (then neither stays open), else 0.
// Mode 1 reads the stroke words of `glyph` into buffer[0..bufferWords): *wordCount is
// set to 0 and then to the words read; 0 done, 1 when the fonts are not open or the
// glyph's place or length in the files is out of range, longer than the buffer or
// beyond the end of the file (nothing is read then; the file's error says which).
// Any other mode closes both files. The fonts are the caller's to keep between calls.
int16_t ReadStrokeGlyph(CStrokeFont* fontA, CStrokeFont* fontD, int mode, int16_t glyph,
                        const char* folder, int16_t* buffer, int bufferWords,
                        int16_t* wordCount);
