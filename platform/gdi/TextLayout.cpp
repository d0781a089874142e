// Fonts for drawing and measuring text: faces through fontconfig, cairo-ft scaled
// fonts, per-character fallback to the CJK face.
#include "platform/gdi/TextLayout.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/gdi/FontMatch.h"

namespace {

// The device height of a font whose logical height is 0.
constexpr double kDefaultEm = 12;
// Bounds on the device em so that a damaged height cannot ask for a huge glyph cache.
constexpr double kMinEm = 1, kMaxEm = 4000;

// One cairo face per font file, kept for the process as fontconfig's own set-up is.
cairo_font_face_t* FaceOf(const SFontFile& file) {
  static std::mutex lock;
  static auto* faces = new std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*>;
  std::lock_guard<std::mutex> hold(lock);
  auto key = std::make_tuple(file.path, file.index, file.embolden);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, file.index);
  if (file.embolden) {
    // cairo resolves the pattern again when it scales the face: the weight asked for
    // and the emboldening both go in, so that it keeps drawing the face thicker.
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern, FC_EMBOLDEN, FcTrue);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    face = nullptr;
  }
  (*faces)[key] = face;
  return face;
}

cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double emX, double emY, double angle, bool antialias) {
  if (!face) return nullptr;
  cairo_matrix_t fm, ctm;
  cairo_matrix_init_rotate(&fm, -angle);
  cairo_matrix_scale(&fm, emX, emY);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fm, &ctm, options);
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    return nullptr;
  }
  return font;
}

unsigned long GlyphIndex(cairo_scaled_font_t* font, uint32_t codepoint) {
  if (!font) return 0;
  FT_Face face = cairo_ft_scaled_font_lock_face(font);
  if (!face) return 0;
  const unsigned long index = FT_Get_Char_Index(face, codepoint);
  cairo_ft_scaled_font_unlock_face(font);
  return index;
}

int Advance(cairo_scaled_font_t* font, unsigned long glyph) {
  cairo_glyph_t g{glyph, 0, 0};
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(font, &g, 1, &e);
  return static_cast<int>(std::lround(std::hypot(e.x_advance, e.y_advance)));
}

// The first code point of UTF-8 text, U+FFFD when damaged.
uint32_t FirstCodePoint(const std::string& s) {
  if (s.empty()) return 0xFFFD;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  if (p[0] < 0x80) return p[0];
  int n = p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : 1;
  if (static_cast<int>(s.size()) <= n) return 0xFFFD;
  uint32_t c = p[0] & (0x3F >> n);
  for (int i = 1; i <= n; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

}  // namespace

int GbkCharBytes(const unsigned char* p, int left) {
  if (left <= 0) return 0;
  if (p[0] < 0x81 || p[0] == 0xFF || left < 2) return 1;
  if (p[1] >= 0x30 && p[1] <= 0x39) return left >= 4 ? 4 : 1;
  if (p[1] >= 0x40 && p[1] != 0x7F && p[1] != 0xFF) return 2;
  return 1;
}

CTextLayout::CTextLayout(const LOGFONT& lf, double sx, double sy, bool antialias) : m_lf(lf) {
  m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
  SFontFile file, cjkFile;
  if (!FindFontFile(m_lf, file)) return;
  cairo_font_face_t* face = FaceOf(file);
  cairo_font_face_t* cjkFace = nullptr;
  if (!file.cjk && FindCjkFontFile(cjkFile)) cjkFace = FaceOf(cjkFile);
  sx = std::fabs(sx);
  sy = std::fabs(sy);
  if (!(sx > 0) || !(sy > 0)) return;

  // Height: negative the character (em) height, positive the cell height.
  double em = kDefaultEm;
  if (m_lf.lfHeight < 0) {
    em = -static_cast<double>(m_lf.lfHeight) * sy;
  } else if (m_lf.lfHeight > 0) {
    cairo_scaled_font_t* unit = MakeScaled(face, 100, 100, 0, false);
    if (!unit) return;
    cairo_font_extents_t e;
    cairo_scaled_font_extents(unit, &e);
    cairo_scaled_font_destroy(unit);
    const double cell = e.ascent + e.descent;
    em = m_lf.lfHeight * sy * (cell > 0 ? 100 / cell : 1);
  }
  em = std::clamp(em, kMinEm, kMaxEm);
  double emX = em;
  if (m_lf.lfWidth > 0) {
    // The width asks for an average character width; scale x to meet it.
    cairo_scaled_font_t* probe = MakeScaled(face, em, em, 0, false);
    if (probe) {
      const unsigned long x = GlyphIndex(probe, 'x');
      cairo_glyph_t g{x, 0, 0};
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(probe, &g, 1, &te);
      cairo_scaled_font_destroy(probe);
      if (te.x_advance > 0) emX = std::clamp(em * m_lf.lfWidth * sx / te.x_advance, kMinEm, kMaxEm);
    }
  }
  m_angle = m_lf.lfEscapement / 10.0 * M_PI / 180.0;
  m_primary = MakeScaled(face, emX, em, 0, antialias);
  if (!m_primary) return;
  m_cjk = MakeScaled(cjkFace, emX, em, 0, antialias);
  if (m_angle != 0) {
    m_primaryDraw = MakeScaled(face, emX, em, m_angle, antialias);
    m_cjkDraw = MakeScaled(cjkFace, emX, em, m_angle, antialias);
  }
  cairo_font_extents_t e;
  cairo_scaled_font_extents(m_primary, &e);
  m_ascent = static_cast<int>(std::lround(e.ascent));
  m_descent = static_cast<int>(std::lround(e.descent));
  m_em = static_cast<int>(std::lround(em));
  m_externalLeading = std::max(0, static_cast<int>(std::lround(e.height)) - m_ascent - m_descent);
  m_maxWidth = static_cast<int>(std::lround(e.max_x_advance));
  const unsigned long x = GlyphIndex(m_primary, 'x');
  m_averageWidth = x ? Advance(m_primary, x) : m_em / 2;
}

CTextLayout::~CTextLayout() {
  for (cairo_scaled_font_t* f : {m_primary, m_cjk, m_primaryDraw, m_cjkDraw})
    if (f) cairo_scaled_font_destroy(f);
}

cairo_scaled_font_t* CTextLayout::DrawFont(cairo_scaled_font_t* measured) const {
  if (m_angle == 0) return measured;
  return measured == m_cjk ? m_cjkDraw : m_primaryDraw;
}

void CTextLayout::AsciiChar(unsigned char c, SChar& out) const {
  out.font = m_primary;
  if (!m_asciiKnown[c]) {
    m_asciiGlyph[c] = GlyphIndex(m_primary, c);
    m_asciiAdvance[c] = Advance(m_primary, m_asciiGlyph[c]);
    m_asciiKnown[c] = true;
  }
  out.glyph = m_asciiGlyph[c];
  out.advance = m_asciiAdvance[c];
}

std::vector<CTextLayout::SChar> CTextLayout::Shape(const char* gbk, int count) const {
  std::vector<SChar> out;
  if (!Valid() || !gbk) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(gbk);
  out.reserve(static_cast<size_t>(std::max(0, count)));
  std::lock_guard<std::mutex> hold(m_asciiLock);
  for (int i = 0; i < count;) {
    const int n = GbkCharBytes(p + i, count - i);
    SChar c;
    c.firstByte = i;
    c.bytes = n;
    if (n == 1 && p[i] < 0x80) {
      AsciiChar(p[i], c);
      out.push_back(c);
      i += n;
      continue;
    }
    const uint32_t cp = FirstCodePoint(GbkToUtf8(gbk + i, static_cast<size_t>(n)));
    c.font = m_primary;
    c.glyph = GlyphIndex(m_primary, cp);
    if (c.glyph == 0 && m_cjk && cp >= 0x80) {
      const unsigned long g = GlyphIndex(m_cjk, cp);
      if (g) {
        c.font = m_cjk;
        c.glyph = g;
      }
    }
    c.advance = Advance(c.font, c.glyph);
    out.push_back(c);
    i += n;
  }
  return out;
}

int CTextLayout::Width(const std::vector<SChar>& chars) const {
  int w = 0;
  for (const SChar& c : chars) w += c.advance;
  return w;
}

// ---- the shared layouts

namespace {

// A font's description, scale and antialiasing as bytes: the face name up to its end
// (what follows the terminator is not part of the name), the scales by their bits.
std::string LayoutKey(const LOGFONT& lf, double sx, double sy, bool antialias) {
  std::string key;
  key.reserve(72);
  auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  put(&lf.lfHeight, sizeof lf.lfHeight);
  put(&lf.lfWidth, sizeof lf.lfWidth);
  put(&lf.lfEscapement, sizeof lf.lfEscapement);
  put(&lf.lfOrientation, sizeof lf.lfOrientation);
  put(&lf.lfWeight, sizeof lf.lfWeight);
  const BYTE bytes[] = {lf.lfItalic,      lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                        lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily,
                        static_cast<BYTE>(antialias ? 1 : 0)};
  put(bytes, sizeof bytes);
  sx = std::fabs(sx);
  sy = std::fabs(sy);
  put(&sx, sizeof sx);
  put(&sy, sizeof sy);
  put(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
  return key;
}

// Most recently used first; the map finds an entry of the list by its key.
struct SLayoutCache {
  std::mutex lock;
  std::list<std::pair<std::string, std::shared_ptr<const CTextLayout>>> order;
  std::unordered_map<std::string, decltype(order)::iterator> byKey;
  std::atomic<size_t> made{0};
};

SLayoutCache& Layouts() {
  static auto* cache = new SLayoutCache;  // kept for the process, as the faces are
  return *cache;
}

}  // namespace

std::shared_ptr<const CTextLayout> SharedTextLayout(const LOGFONT& lf, double sx, double sy, bool antialias) {
  SLayoutCache& cache = Layouts();
  std::string key = LayoutKey(lf, sx, sy, antialias);
  {
    std::lock_guard<std::mutex> hold(cache.lock);
    auto it = cache.byKey.find(key);
    if (it != cache.byKey.end()) {
      cache.order.splice(cache.order.begin(), cache.order, it->second);
      return it->second->second;
    }
  }
  // Made outside the lock: another thread may measure with another font meanwhile.
  auto layout = std::make_shared<const CTextLayout>(lf, sx, sy, antialias);
  cache.made.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> hold(cache.lock);
  auto it = cache.byKey.find(key);
  if (it != cache.byKey.end()) {  // made twice at once: keep the first
    cache.order.splice(cache.order.begin(), cache.order, it->second);
    return it->second->second;
  }
  cache.order.emplace_front(key, layout);
  cache.byKey.emplace(std::move(key), cache.order.begin());
  while (cache.order.size() > kTextLayoutsKept) {
    cache.byKey.erase(cache.order.back().first);
    cache.order.pop_back();  // a caller still holding it keeps it alive
  }
  return layout;
}

size_t TextLayoutsKept() {
  SLayoutCache& cache = Layouts();
  std::lock_guard<std::mutex> hold(cache.lock);
  return cache.order.size();
}

size_t TextLayoutsMade() { return Layouts().made.load(std::memory_order_relaxed); }
