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
