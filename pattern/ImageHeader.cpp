#include "pattern/ImageHeader.h"

#include <cstdlib>

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }

// BMP: the file header (14 bytes), then the info header, whose first word is its
// size: 12 for the old core header (16-bit sizes), 40 or more otherwise (32-bit,
// a negative height for top-down rows).
bool BmpSize(const uint8_t* d, size_t n, int32_t* w, int32_t* h) {
  constexpr size_t kInfo = 14;
  if (n < kInfo + 4) return false;
  int32_t infoSize = Le32(d + kInfo);
  if (infoSize == 12) {
    if (n < kInfo + 12) return false;
    *w = int32_t(Le16(d + kInfo + 4));
    *h = int32_t(Le16(d + kInfo + 6));
    return true;
  }
  if (infoSize < 40 || n < kInfo + 12) return false;
  int32_t height = Le32(d + kInfo + 8);
  if (height == INT32_MIN) return false;
  *w = Le32(d + kInfo + 4);
  *h = std::abs(height);
  return true;
}

// GIF: the logical screen's width and height follow the 6-byte signature.
bool GifSize(const uint8_t* d, size_t n, int32_t* w, int32_t* h) {
  if (n < 10) return false;
  *w = int32_t(Le16(d + 6));
  *h = int32_t(Le16(d + 8));
  return true;
}

// JPEG: walk the marker segments to the first start-of-frame, which holds the
// precision byte, then height and width (big-endian).
bool JpegSize(const uint8_t* d, size_t n, int32_t* w, int32_t* h) {
  size_t pos = 2;
  while (pos + 4 <= n) {
    if (d[pos] != 0xFF) return false;
    uint8_t marker = d[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image end or scan before a frame
    size_t length = Be16(d + pos + 2);
    if (length < 2) return false;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || pos + 9 > n) return false;
      *h = int32_t(Be16(d + pos + 5));
      *w = int32_t(Be16(d + pos + 7));
      return true;
    }
    pos += 2 + length;
  }
  return false;
}

}  // namespace

bool GetImagePixelSize(const uint8_t* data, size_t n, int32_t* width, int32_t* height) {
  if (data == nullptr) return false;
  int32_t w = 0, h = 0;
  bool known = false;
  if (n >= 2 && data[0] == 'B' && data[1] == 'M') {
    known = BmpSize(data, n, &w, &h);
  } else if (n >= 6 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8' &&
             (data[4] == '7' || data[4] == '9') && data[5] == 'a') {
    known = GifSize(data, n, &w, &h);
  } else if (n >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    known = JpegSize(data, n, &w, &h);
  }
  if (!known || w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}
