// CDC blocks: PatBlt, BitBlt and StretchBlt with ternary raster operations, colour
// and monochrome conversions as Windows makes them.
#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/RasterOps.h"

namespace {


// The pattern word of a brush at device pixel (x, y); a hatch's gaps are the
// background colour (blocks always draw the whole pattern).
uint32_t PatternWord(const SGdiData* brush, int x, int y, CPoint org, COLORREF bk, COLORREF text) {
  if (!brush) return 0;
  switch (brush->brush.lbStyle) {
    case BS_SOLID: return ToWord(brush->brush.lbColor);
    case BS_HATCHED:
      return ToWord(HatchOn(brush->brush.lbHatch, Mod(x - org.x, 8), Mod(y - org.y, 8)) ? brush->brush.lbColor : bk);
    case BS_PATTERN: {
      const SBitmapData& p = *brush->pattern;
      const uint32_t w = p.Row(Mod(y - org.y, p.height))[Mod(x - org.x, p.width)] & 0xFFFFFF;
      return p.bitsPixel == 1 ? ToWord(w ? bk : text) : w;
    }
    default: return 0;
  }
}

}  // namespace

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  return DoBlt(x, y, width, height, nullptr, 0, 0, width, height, rop, false);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  return DoBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop, false);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  return DoBlt(x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop, true);
}

BOOL CDC::DoBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop, bool stretch) {
  const bool usesSource = RopUsesSource(rop);
  if (usesSource && !source) return FALSE;
  const char* name = !source ? "PatBlt" : stretch ? "StretchBlt" : "BitBlt";
  if (!Note(name, {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<long long>(rop)}))
    return m_device != nullptr;

  // Destination and source in device pixels; extents of opposite signs mirror.
  SPointD d0 = ToDevice(x, y), d1 = ToDevice(x + width, y + height);
  SPointD s0{0, 0}, s1{0, 0};
  SBitmapData* src = nullptr;
  if (usesSource) {
    // Only a device with pixels can be read as a source.
    if (!source->m_device) return FALSE;
    src = source->m_device->Pixels();
    if (!src || !src->Valid()) return FALSE;
    s0 = source->ToDevice(xSrc, ySrc);
    s1 = source->ToDevice(xSrc + srcWidth, ySrc + srcHeight);
    if (!stretch) {
      // Unstretched: the destination's device size.
      const double sw = (d1.x - d0.x), sh = (d1.y - d0.y);
      s1 = {s0.x + sw, s0.y + sh};
    }
  }
  // Extents in device pixels, [lo, hi) along each axis. A negative extent runs from
  // the origin's pixel backwards, that pixel included, as GDI takes it: width -8 at x
  // covers x - 7 .. x, so (7, -8) mirrors columns 0 .. 7 of an 8-pixel bitmap.
  auto span = [](double from, double to, double& lo, double& hi) {
    lo = to < from ? to + 1 : from;
    hi = to < from ? from + 1 : to;
  };
  double dx0, dx1, dy0, dy1, sx0 = 0, sx1 = 0, sy0 = 0, sy1 = 0;
  span(d0.x, d1.x, dx0, dx1);
  span(d0.y, d1.y, dy0, dy1);
  span(s0.x, s1.x, sx0, sx1);
  span(s0.y, s1.y, sy0, sy1);
  const int dl = static_cast<int>(std::lround(dx0)), dr = static_cast<int>(std::lround(dx1));
  const int dt = static_cast<int>(std::lround(dy0)), db = static_cast<int>(std::lround(dy1));
  if (dr <= dl || db <= dt) return TRUE;
  const bool mirrorX = (d1.x < d0.x) != (s1.x < s0.x), mirrorY = (d1.y < d0.y) != (s1.y < s0.y);
  const double sl = sx0, st = sy0;
  const double kx = (sx1 - sx0) / (dr - dl), ky = (sy1 - sy0) / (db - dt);
  const COLORREF dstText = m_state.textColor, dstBk = m_state.bkColor;
  const COLORREF srcBk = source ? source->m_state.bkColor : 0;
  const SGdiData* brush = RopUsesPattern(rop) ? m_state.brush.get() : nullptr;
  if (brush && brush->brush.lbStyle == BS_PATTERN && (!brush->pattern || !brush->pattern->Valid())) brush = nullptr;

  // The source word for destination pixel (x, y), converted to the destination's kind.
  SBitmapData* dst = m_device->Pixels();
  const bool dstMono = dst && dst->bitsPixel == 1;
  auto sourceWord = [&](int px, int py) -> uint32_t {
    int u = static_cast<int>(std::floor((mirrorX ? (dr - 1 - px) : (px - dl)) * kx + sl));
    int v = static_cast<int>(std::floor((mirrorY ? (db - 1 - py) : (py - dt)) * ky + st));
    if (u < 0 || v < 0 || u >= src->width || v >= src->height) return ToWord(dstBk);
    const uint32_t w = src->Row(v)[u] & 0xFFFFFF;
    if (src->bitsPixel == 1 && !dstMono) return ToWord(w ? dstBk : dstText);
    if (src->bitsPixel != 1 && dstMono) return w == ToWord(srcBk) ? 0xFFFFFFu : 0u;
    return w;
  };

  // A copy of the source when it is the destination, so overlapping moves read the
  // pixels as they were.
  std::shared_ptr<SBitmapData> copy;
  if (src && src == dst) {
    copy = std::make_shared<SBitmapData>(src->width, src->height, src->bitsPixel);
    if (!copy->Valid()) return FALSE;
    src->Flush();
    for (int row = 0; row < src->height; ++row)
      std::copy(src->Row(row), src->Row(row) + src->width, copy->Row(row));
    src = copy.get();
  }
  if (src) src->Flush();
  const BlockWord word = [&](int px, int py, uint32_t d) {
    const uint32_t s = src ? sourceWord(px, py) : 0;
    uint32_t p = PatternWord(brush, px, py, m_state.brushOrg, dstBk, dstText);
    if (dstMono) p = ToMonoWord(p);
    return Rop3(rop, p, s, d);
  };
  return m_device->Block(CRect(dl, dt, dr, db), word, Paint()) ? TRUE : FALSE;
}
