// Small pictures made in code and encoded as PNG, JPEG, GIF and BMP, for the decoder's
// tests and its fuzz corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A picture of four quadrants: red upper left, green upper right, blue lower left,
// white lower right (0xRRGGBB per pixel, rows top to bottom), so that a decoder that
// flips rows or columns or swaps channels is caught at the corners.
struct SSamplePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
SSamplePicture QuadrantPicture(int width, int height);
constexpr std::uint32_t kQuadrantColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

Bytes EncodePng(const SSamplePicture& picture, bool halfTransparent = false);
Bytes EncodeJpeg(const SSamplePicture& picture, bool progressive, bool gray);
// Colours of the picture must be among the quadrant colours; `transparent` makes that
// palette index transparent (-1 none).
Bytes EncodeGif(const SSamplePicture& picture, bool interlaced, int transparent = -1);

enum class EBmpLayout { Palette8, Rle8, Rgb24, Rgb24TopDown, Fields565, Rgb32, Alpha32 };
Bytes EncodeBmp(const SSamplePicture& picture, EBmpLayout layout);
