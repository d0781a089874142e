// Text of a logical font measured and drawn into a 1-bit bitmap, as the plot-font
// builder turns characters into strokes (single line, no anti-aliasing).
#pragma once
#include <cstddef>
#include <vector>

#include "platform/gdi/LogFont.h"

// A monochrome bitmap as such bitmaps store their bits: rows top to bottom, each
// padded to 16 bits; bit x of row y is in byte y * bytesPerRow + x / 8 under the mask
// 0x80 >> (x % 8); 1 is a text pixel.
struct STextBitmap {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  std::vector<BYTE> bits;
  bool Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           (bits[static_cast<size_t>(y) * bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
  }
};

// The largest bitmap side drawn into.
constexpr int kMaxTextBitmapSide = 4096;

enum class ETextAlign { Left, Centre, Right };

// The extent of a GBK text in device units: the width is the sum of the characters'
// advances (each rounded to a whole unit), the height the font's cell (ascent +
// descent). False when no font is installed.
bool MeasureText(const LOGFONT& lf, const char* gbk, size_t n, int& width, int& height);

// Draws a GBK text into a new width x height bitmap of zero bits: the top of its cell
// at `top`, placed in the columns from `left` to `right` by `align` (centred as
// centred text is: the spare width halved, rounded down). Pixels outside the bitmap
// are cut off. False when no font is installed or a side is not 1 to
// kMaxTextBitmapSide.
bool RenderTextBitmap(const LOGFONT& lf, const char* gbk, size_t n, int width, int height, int left,
                      int top, int right, ETextAlign align, STextBitmap& out);
