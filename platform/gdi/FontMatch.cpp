// Face lookup through fontconfig and the GBK decoder.
#include "platform/gdi/FontMatch.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fcfreetype.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// The Chinese faces that documents name in Latin letters (lower case).
const char* const kCjkLatinNames[] = {
    "simsun", "nsimsun", "simhei", "kaiti", "kaiti_gb2312", "fangsong", "fangsong_gb2312",
    "microsoft yahei", "mingliu", "pmingliu", "dfkai-sb", "microsoft jhenghei",
    "stsong", "stheiti", "stkaiti", "stfangsong", "youyuan", "lisu",
};

bool IsCjkCharSet(BYTE charset) {
  return charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET ||
         charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET;
}

std::string FaceName(const LOGFONT& lf) {
  return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

bool NamesCjkFace(const std::string& face) {
  for (unsigned char c : face)
    if (c >= 0x80) return true;  // a GBK face name ("宋体", "黑体", ...)
  std::string lower;
  for (char c : face) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (const char* name : kCjkLatinNames)
    if (lower == name) return true;
  return false;
}

// One fontconfig query; the lock covers the cache and fontconfig's own set-up.
using Key = std::tuple<std::string, int, bool, bool>;
std::mutex g_lock;
std::map<Key, SFontFile> g_found;

bool Match(const std::string& familyUtf8, int weight, bool italic, bool cjk, SFontFile& out) {
  std::lock_guard<std::mutex> hold(g_lock);
  const Key key(familyUtf8, weight, italic, cjk);
  auto it = g_found.find(key);
  if (it != g_found.end()) {
    out = it->second;
    return true;
  }
  if (!FcInit()) return false;
  FcPattern* want = FcPatternCreate();
  if (!familyUtf8.empty())
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  if (cjk) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(want, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcPatternAddInteger(want, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? FW_NORMAL : weight));
  FcPatternAddInteger(want, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(nullptr, want, &result);
  FcPatternDestroy(want);
  if (!got) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool found = FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    FcPatternGetInteger(got, FC_INDEX, 0, &index);
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    FcLangSet* langs = nullptr;
    out.cjk = FcPatternGetLangSet(got, FC_LANG, 0, &langs) == FcResultMatch && langs &&
              FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
    // A face without a bold style (the CJK face) is made bold when bold is asked for,
    // as the system's own text drawing does. The match reports the weight asked for,
    // so the file's own weight is read.
    int own = FC_WEIGHT_REGULAR, count = 0;
    if (FcPattern* face = FcFreeTypeQuery(file, index, nullptr, &count)) {
      FcPatternGetInteger(face, FC_WEIGHT, 0, &own);
      FcPatternDestroy(face);
    }
    out.embolden = weight >= FW_SEMIBOLD && own < FC_WEIGHT_DEMIBOLD;
    g_found[key] = out;
  }
  FcPatternDestroy(got);
  return found;
}

// The installed faces the system's names map to (Debian fonts-wqy-microhei and
// fonts-dejavu-core); fontconfig falls back from them when they are missing.
const char kCjkFamily[] = "WenQuanYi Micro Hei";
const char kLatinFamily[] = "DejaVu Sans";

}  // namespace

bool FindCjkFontFile(SFontFile& out) { return Match(kCjkFamily, FW_NORMAL, false, true, out); }

bool FindFontFile(const LOGFONT& lf, SFontFile& out) {
  const std::string face = FaceName(lf);
  const bool italic = lf.lfItalic != 0;
  if (face.empty() || IsCjkCharSet(lf.lfCharSet) || NamesCjkFace(face)) {
    // The system's default face is a Chinese one: an empty name stands for it too.
    if (face.empty() && !IsCjkCharSet(lf.lfCharSet) && lf.lfCharSet != DEFAULT_CHARSET &&
        lf.lfCharSet != ANSI_CHARSET)
      return Match(kLatinFamily, lf.lfWeight, italic, false, out);
    return Match(kCjkFamily, lf.lfWeight, italic, true, out);
  }
  return Match(GbkToUtf8(face), lf.lfWeight, italic, false, out);
}

std::string GbkToUtf8(const std::string& gbk) { return GbkToUtf8(gbk.data(), gbk.size()); }

std::string GbkToUtf8(const char* gbk, size_t n) {
  std::string out;
  if (!gbk || n == 0) return out;
  // Plain ASCII needs no decoder.
  size_t i = 0;
  while (i < n && static_cast<unsigned char>(gbk[i]) < 0x80) ++i;
  if (i == n) return std::string(gbk, n);

  struct Decoder {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    ~Decoder() {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  };
  thread_local Decoder decoder;
  static const char kReplacement[] = "\xEF\xBF\xBD";
  if (decoder.cd == reinterpret_cast<iconv_t>(-1)) {
    // No decoder: keep ASCII, replace the rest.
    for (size_t k = 0; k < n; ++k) {
      if (static_cast<unsigned char>(gbk[k]) < 0x80) out += gbk[k];
      else out += kReplacement;
    }
    return out;
  }
  iconv(decoder.cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(gbk);
  size_t inLeft = n;
  char buffer[256];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(decoder.cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (not GBK) or EINVAL (cut short at the end): one byte becomes U+FFFD.
    out += kReplacement;
    ++in;
    --inLeft;
    iconv(decoder.cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

bool StartFontMatching() { return FcInit() != FcFalse; }
