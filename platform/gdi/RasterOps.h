// The pixel work of the raster device: coverage masks, the binary and ternary raster
// operations, one-pixel lines that leave out their last pixel, and curve flattening.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

typedef struct _cairo cairo_t;

// What a figure covers inside `box`: 0 nothing, 1 the foreground (pen, brush, text),
// 2 the background colour (the gaps of a dashed pen or a hatch drawn OPAQUE).
struct SMask {
  CRect box;
  std::vector<uint8_t> v;
  void Init(const CRect& area);
  bool Inside(int x, int y) const { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; }
  uint8_t At(int x, int y) const {
    return v[static_cast<size_t>(y - box.top) * static_cast<size_t>(box.Width()) + static_cast<size_t>(x - box.left)];
  }
  void Set(int x, int y, uint8_t value) {
    if (Inside(x, y))
      v[static_cast<size_t>(y - box.top) * static_cast<size_t>(box.Width()) + static_cast<size_t>(x - box.left)] = value;
  }
  // Rows of spans from ScanPolygons; pixels already set keep their value when `keep`.
  void AddRows(int top, const std::vector<std::vector<int>>& rows, uint8_t value, bool keep);
  void AddRegion(const CRegionData& region, uint8_t value);
  // Draws with cairo (antialias off) in device pixels; covered pixels get `value`.
  void AddCairo(uint8_t value, const std::function<void(cairo_t*)>& draw);
  // Clears the pixels `other` covers.
  void Subtract(const SMask& other);
};

// R2_BLACK .. R2_WHITE on 24-bit words.
inline uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  const unsigned t = static_cast<unsigned>(mode - 1) & 15u;
  uint32_t r = 0;
  if (t & 1) r |= ~p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 4) r |= p & ~d;
  if (t & 8) r |= p & d;
  return r & 0xFFFFFFu;
}

// A ternary raster operation on 24-bit words: bit (P << 2 | S << 1 | D) of the
// operation's index byte is the result.
inline uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  const unsigned index = (rop >> 16) & 0xFFu;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(index & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFFu;
}
inline bool RopUsesSource(DWORD rop) {
  const unsigned i = (rop >> 16) & 0xFFu;
  return ((i >> 2) & 0x33u) != (i & 0x33u);
}
inline bool RopUsesPattern(DWORD rop) {
  const unsigned i = (rop >> 16) & 0xFFu;
  return ((i >> 4) & 0x0Fu) != (i & 0x0Fu);
}

// Whether pixel (u, v) of an 8 x 8 hatch cell lies on the hatch's lines.
inline bool HatchOn(INT_PTR hatch, int u, int v) {
  switch (hatch) {
    case HS_HORIZONTAL: return v == 7;
    case HS_VERTICAL: return u == 7;
    case HS_FDIAGONAL: return u == v;
    case HS_BDIAGONAL: return u + v == 7;
    case HS_CROSS: return u == 7 || v == 7;
    case HS_DIAGCROSS: return u == v || u + v == 7;
    default: return false;
  }
}
inline int Mod(int a, int m) { return ((a % m) + m) % m; }

// The pixels of a one-pixel line from (x0, y0) towards (x1, y1), the last one left
// out, that fall inside `bounds`; `visit(x, y, n)` gets n, the pixel's place along
// the line (0 first), for dash patterns. Each step's minor coordinate is the nearest
// one, halves rounded up: minor0 + floor((2 i dMinor + n) / 2n), kept as a quotient
// and remainder that each step moves by at most one.
template <class Visit>
void WalkLinePixels(int x0, int y0, int x1, int y1, const CRect& bounds, Visit&& visit) {
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  if (n == 0) return;
  const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t dMinor = xMajor ? dy : dx;
  const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  // Only the steps whose major coordinate is inside the bounds are walked.
  const int64_t lo = xMajor ? bounds.left : bounds.top, hi = (xMajor ? bounds.right : bounds.bottom) - 1;
  int64_t i0 = 0, i1 = n - 1;
  if (sMajor > 0) {
    i0 = std::max<int64_t>(i0, lo - major0);
    i1 = std::min<int64_t>(i1, hi - major0);
  } else {
    i0 = std::max<int64_t>(i0, major0 - hi);
    i1 = std::min<int64_t>(i1, major0 - lo);
  }
  if (i0 > i1) return;
  const int64_t den = 2 * n, step = 2 * dMinor;
  int64_t num = 2 * i0 * dMinor + n;
  int64_t q = num >= 0 ? num / den : -((-num + den - 1) / den);
  int64_t r = num - q * den;  // 0 <= r < den
  for (int64_t i = i0; i <= i1; ++i) {
    const int64_t major = major0 + sMajor * i;
    const int64_t minor = minor0 + q;
    const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
      visit(static_cast<int>(x), static_cast<int>(y), static_cast<int>(i));
    r += step;
    while (r >= den) r -= den, ++q;
    while (r < 0) r += den, --q;
  }
}
void WalkLine(int x0, int y0, int x1, int y1, const CRect& bounds,
              const std::function<void(int, int, int)>& visit);

// A polyline as a cairo path, each point moved by `shift` (0.5: pixel centres).
void AddCairoPath(cairo_t* cr, const std::vector<SPointD>& points, double shift, bool close);

// The on/off run lengths of a cosmetic dashed pen (empty for solid).
std::vector<int> DashPattern(int penStyle);

// Points of an elliptic arc in the box (x0, y0)-(x1, y1) from parameter angle a0
// through a sweep (radians, counter-clockwise on the screen when positive); at least
// `minPoints`, close enough for one-pixel steps.
std::vector<SPointD> ArcPoints(double x0, double y0, double x1, double y1, double a0, double sweep);
// The parameter angle of the ellipse where the ray from its centre towards (x, y) meets it.
double RayAngle(double x0, double y0, double x1, double y1, double x, double y);
