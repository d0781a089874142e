// FreeType faces standing in for logical fonts, sized in device units; shared by the
// glyph outlines and the text bitmaps (private to platform/gdi).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "platform/gdi/LogFont.h"

// FreeType's library and faces are shared: every call that uses them holds this lock.
std::unique_lock<std::mutex> LockFontFaces();

struct SSizedFace {
  FT_Face face = nullptr;
  double xScale = 0;  // device units per font unit
  double yScale = 0;
  double ascent = 0;  // the cell above and below the base line, device units
  double descent = 0;
  bool embolden = false;  // the face lacks the weight or the slant asked for
  bool slant = false;
};

// A loaded glyph: the face's glyph slot outline in font units (emboldened and slanted
// as the face asks), valid until the next load under the lock.
struct SLoadedGlyph {
  const SSizedFace* face = nullptr;
  FT_Outline* outline = nullptr;
  double advance = 0;  // device units
};

// Under the lock. The sized face of a logical font, and the one of the installed CJK
// face at the same height (used for characters the first one lacks).
bool OpenSizedFaces(const LOGFONT& lf, SSizedFace& face, SSizedFace& cjk);

// Under the lock. Loads Unicode character `cp` from `face`, else from `cjk`, else the
// missing-glyph box of `face`.
bool LoadGlyph(const SSizedFace& face, const SSizedFace& cjk, char32_t cp, SLoadedGlyph& out);

// The Unicode character of a one-byte or two-byte GBK character (lead << 8 | trail);
// false when the bytes are not one GBK character.
bool GbkCharToUnicode(UINT ch, char32_t& cp);

// Decodes UTF-8 into Unicode characters (a bad sequence gives U+FFFD per byte).
void Utf8ToUnicode(const std::string& utf8, std::u32string& out);
