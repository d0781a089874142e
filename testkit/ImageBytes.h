// The bytes of small image files that tests write for the picture commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A 24-bit BMP of w x h pixels: its left half `left`, its right half `right`
// (0xRRGGBB each).
inline std::string BmpBytes(int w, int h, uint32_t left = 0x808080, uint32_t right = 0x808080) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::vector<uint8_t> b(54 + static_cast<size_t>(row) * static_cast<size_t>(h), 0);
  const auto put = [&b](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, static_cast<uint32_t>(b.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      put(54 + static_cast<size_t>(y * row + x * 3), x < w / 2 ? left : right, 3);  // stored blue, green, red
  return std::string(b.begin(), b.end());
}
