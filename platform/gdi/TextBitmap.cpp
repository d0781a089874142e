// Text bitmaps: glyph outlines scaled to device pixels and filled by FreeType's
// monochrome rasteriser, glyph after glyph, into one bitmap.
#include "platform/gdi/TextBitmap.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/GlyphOutlineFace.h"

namespace {

struct SLaidText {
  std::u32string chars;
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

// Under the lock: the text's characters and its extent.
bool Lay(const LOGFONT& lf, const char* gbk, size_t n, SSizedFace& face, SSizedFace& cjk, SLaidText& out) {
  if (!OpenSizedFaces(lf, face, cjk)) return false;
  Utf8ToUnicode(GbkToUtf8(gbk, n), out.chars);
  out.ascent = static_cast<int>(std::lround(face.ascent));
  out.descent = static_cast<int>(std::lround(face.descent));
  out.width = 0;
  for (char32_t cp : out.chars) {
    SLoadedGlyph glyph;
    if (LoadGlyph(face, cjk, cp, glyph)) out.width += static_cast<int>(std::lround(glyph.advance));
  }
  return true;
}

}  // namespace

bool MeasureText(const LOGFONT& lf, const char* gbk, size_t n, int& width, int& height) {
  auto lock = LockFontFaces();
  SSizedFace face, cjk;
  SLaidText text;
  if (!Lay(lf, gbk, n, face, cjk, text)) return false;
  width = text.width;
  height = text.ascent + text.descent;
  return true;
}

bool RenderTextBitmap(const LOGFONT& lf, const char* gbk, size_t n, int width, int height, int left,
                      int top, int right, ETextAlign align, STextBitmap& out) {
  out = STextBitmap();
  if (width < 1 || height < 1 || width > kMaxTextBitmapSide || height > kMaxTextBitmapSide) return false;
  auto lock = LockFontFaces();
  SSizedFace face, cjk;
  SLaidText text;
  if (!Lay(lf, gbk, n, face, cjk, text)) return false;
  out.width = width;
  out.height = height;
  out.bytesPerRow = (width + 15) / 16 * 2;
  out.bits.assign(static_cast<size_t>(out.bytesPerRow) * height, 0);

  FT_Bitmap target;
  std::memset(&target, 0, sizeof target);
  target.rows = static_cast<unsigned>(height);
  target.width = static_cast<unsigned>(width);
  target.pitch = out.bytesPerRow;  // positive: the first row is the top one
  target.buffer = out.bits.data();
  target.pixel_mode = FT_PIXEL_MODE_MONO;
  target.num_grays = 2;

  // Integer arithmetic on the placement as the extent rounds it.
  long pen = left;
  if (align == ETextAlign::Centre) pen = left + (static_cast<long>(right) - left - text.width) / 2;
  else if (align == ETextAlign::Right) pen = static_cast<long>(right) - text.width;
  // The rasteriser's y runs up from the bitmap's bottom edge.
  const double baseline = static_cast<double>(height) - (static_cast<double>(top) + text.ascent);
  for (char32_t cp : text.chars) {
    SLoadedGlyph glyph;
    if (!LoadGlyph(face, cjk, cp, glyph)) continue;
    FT_Outline* outline = glyph.outline;
    // Far-off glyphs are skipped rather than drawn with wrapped coordinates.
    auto x64 = [&](int k) { return (pen + outline->points[k].x * glyph.face->xScale) * 64; };
    auto y64 = [&](int k) { return (baseline + outline->points[k].y * glyph.face->yScale) * 64; };
    bool inside = true;
    for (int k = 0; k < outline->n_points && inside; ++k)
      inside = std::fabs(x64(k)) < 1e8 && std::fabs(y64(k)) < 1e8;
    for (int k = 0; k < outline->n_points && inside; ++k) {
      const long x = std::lround(x64(k)), y = std::lround(y64(k));
      outline->points[k].x = x;
      outline->points[k].y = y;
    }
    if (inside && outline->n_points > 0) FT_Outline_Get_Bitmap(glyph.face->face->glyph->library, outline, &target);
    pen += std::lround(glyph.advance);
  }
  return true;
}
