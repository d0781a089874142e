// CTextLayout: a logical font made ready for one device scale: its cairo-ft faces
// (the chosen face and the CJK face for characters the chosen one lacks), metrics in
// device pixels and the characters of GBK text with their glyphs and whole-pixel
// advances, so that measuring and drawing agree.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/GdiTypes.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

class CTextLayout {
 public:
  struct SChar {
    int firstByte = 0;
    int bytes = 0;                        // 1, 2 or 4 GBK bytes
    cairo_scaled_font_t* font = nullptr;  // owned by the layout
    unsigned long glyph = 0;
    int advance = 0;                      // device pixels along the baseline
  };

  // sx, sy: device pixels a logical unit (absolute values are used).
  CTextLayout(const LOGFONT& lf, double sx, double sy, bool antialias);
  ~CTextLayout();
  CTextLayout(const CTextLayout&) = delete;
  CTextLayout& operator=(const CTextLayout&) = delete;

  bool Valid() const { return m_primary != nullptr; }
  std::vector<SChar> Shape(const char* gbk, int count) const;
  int Width(const std::vector<SChar>& chars) const;

  // Device pixels.
  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int Height() const { return m_ascent + m_descent; }
  int Em() const { return m_em; }
  int ExternalLeading() const { return m_externalLeading; }
  int AverageWidth() const { return m_averageWidth; }
  int MaxWidth() const { return m_maxWidth; }
  // Escapement in radians, counter-clockwise on the screen.
  double Angle() const { return m_angle; }
  const LOGFONT& Font() const { return m_lf; }
  // The scaled fonts used to draw (rotated by the escapement).
  cairo_scaled_font_t* DrawFont(cairo_scaled_font_t* measured) const;

 private:
  // The glyph and advance of an ASCII character, looked up once (the lock held).
  void AsciiChar(unsigned char c, SChar& out) const;

  LOGFONT m_lf;
  cairo_scaled_font_t* m_primary = nullptr;
  cairo_scaled_font_t* m_cjk = nullptr;
  cairo_scaled_font_t* m_primaryDraw = nullptr;
  cairo_scaled_font_t* m_cjkDraw = nullptr;
  int m_ascent = 0, m_descent = 0, m_em = 0, m_externalLeading = 0, m_averageWidth = 0, m_maxWidth = 0;
  double m_angle = 0;
  mutable std::mutex m_asciiLock;
  mutable std::array<bool, 128> m_asciiKnown{};
  mutable std::array<unsigned long, 128> m_asciiGlyph{};
  mutable std::array<int, 128> m_asciiAdvance{};
};

// The layout of a font at a device scale, shared by every caller that asks for the same
// description, scale and antialiasing: the most recently used layouts are kept (at most
// kTextLayoutsKept), so measuring and drawing the same font again costs a look-up. The
// key is the font's description itself, so a font object changed or deleted and made
// again meets the layout of what it now describes.
constexpr size_t kTextLayoutsKept = 64;
std::shared_ptr<const CTextLayout> SharedTextLayout(const LOGFONT& lf, double sx, double sy, bool antialias);
// How many layouts are kept and how many were made since the process started.
size_t TextLayoutsKept();
size_t TextLayoutsMade();

// The number of bytes of the GBK character starting at `p` (1, 2 or 4), never past `left`.
int GbkCharBytes(const unsigned char* p, int left);
