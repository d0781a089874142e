// Finds the installed font file that stands in for a logical font, and converts the
// system's GBK text to UTF-8 for the places that draw or measure it.
#pragma once
#include <string>

#include "platform/gdi/LogFont.h"

struct SFontFile {
  std::string path;   // font file
  int index = 0;      // face inside a collection (.ttc)
  bool cjk = false;   // the face covers the Chinese characters of GBK
  bool embolden = false;  // bold was asked for and the face has none: it is drawn thicker
};

// The font file for a logical font. The face name is GBK; a Chinese face name, a
// Chinese character set or one of the usual Chinese face names in Latin letters maps
// to the installed CJK face, any other name is matched by fontconfig (which falls back
// to the Latin default face). Weight and italic pick the style. Returns false only
// when no font is installed at all.
bool FindFontFile(const LOGFONT& lf, SFontFile& out);

// The installed CJK face, used for text that the chosen face cannot show.
bool FindCjkFontFile(SFontFile& out);

// Loads fontconfig's configuration now rather than at the first match. Programs that
// check for leaks call it while the check is off: fontconfig's configuration parser
// drops a few hundred bytes once per process. False when fontconfig cannot start.
bool StartFontMatching();

// GBK bytes (GB18030 decoder, a superset) to UTF-8. A byte sequence that is not GBK
// becomes U+FFFD, so damaged text still draws and measures.
std::string GbkToUtf8(const char* gbk, size_t n);
std::string GbkToUtf8(const std::string& gbk);
