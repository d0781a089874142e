// LOGFONT: the logical font description as callers store it (60 bytes in settings
// files: five 32-bit fields, eight byte fields, a 32-byte ANSI face name).
#pragma once
#include "platform/core/Types.h"

#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

struct LOGFONT {
  LONG lfHeight = 0;       // < 0: character height, > 0: cell height, 0: default
  LONG lfWidth = 0;        // average character width, 0: from the height
  LONG lfEscapement = 0;   // tenths of a degree, counter-clockwise
  LONG lfOrientation = 0;  // tenths of a degree
  LONG lfWeight = 0;       // 0 default, 400 normal, 700 bold
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // GBK bytes, zero-terminated
};
using LPLOGFONT = LOGFONT*;

// Size of the stored structure; settings readers go field by field, never by cast.
constexpr int kLogFontBytes = 60;

// The stored 60-byte description, field by field (little-endian), the face name
// always ended.
inline LOGFONT LogFontFromBytes(const unsigned char b[kLogFontBytes]) {
  auto long32 = [](const unsigned char* p) {
    return static_cast<LONG>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8 |
                             static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[3]) << 24);
  };
  LOGFONT f;
  f.lfHeight = long32(b);
  f.lfWidth = long32(b + 4);
  f.lfEscapement = long32(b + 8);
  f.lfOrientation = long32(b + 12);
  f.lfWeight = long32(b + 16);
  f.lfItalic = b[20];
  f.lfUnderline = b[21];
  f.lfStrikeOut = b[22];
  f.lfCharSet = b[23];
  f.lfOutPrecision = b[24];
  f.lfClipPrecision = b[25];
  f.lfQuality = b[26];
  f.lfPitchAndFamily = b[27];
  for (int i = 0; i < LF_FACESIZE; ++i) f.lfFaceName[i] = static_cast<char>(b[28 + i]);
  f.lfFaceName[LF_FACESIZE - 1] = '\0';
  return f;
}

enum : int {
  FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
  FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900,
};
enum : BYTE {
  ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128,
  HANGUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
  OEM_CHARSET = 255,
};
enum : BYTE {
  OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1, OUT_CHARACTER_PRECIS = 2,
  OUT_STROKE_PRECIS = 3, OUT_TT_PRECIS = 4, OUT_TT_ONLY_PRECIS = 7,
  CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1, CLIP_STROKE_PRECIS = 2,
  DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2,
  DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2,
  FF_DONTCARE = 0 << 4, FF_ROMAN = 1 << 4, FF_SWISS = 2 << 4, FF_MODERN = 3 << 4,
};
