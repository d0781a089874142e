// The data behind GDI handles, shared by the objects and the device contexts (a DC
// keeps what it has selected alive even when the object's handle is deleted).
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"

typedef struct _cairo_surface cairo_surface_t;

// A bitmap's pixels: a cairo image surface (RGB24, words 0x00RRGGBB). A monochrome
// bitmap keeps only black and white in it.
struct SBitmapData {
  SBitmapData(int width, int height, int bitsPixel);
  ~SBitmapData();
  SBitmapData(const SBitmapData&) = delete;
  SBitmapData& operator=(const SBitmapData&) = delete;
  bool Valid() const { return surface != nullptr; }
  uint32_t* Row(int y) const;
  int Stride() const;  // words a row
  void Flush() const;  // before reading or writing the words directly
  void Dirty() const;  // after writing them
  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
  int bitsPixel = 32;
};

struct SGdiData {
  UINT type = 0;
  bool stock = false;
  // pen
  LOGPEN pen{};
  // brush
  LOGBRUSH brush{};
  std::shared_ptr<SBitmapData> pattern;
  // font
  LOGFONT font{};
  // bitmap
  std::shared_ptr<SBitmapData> bitmap;
  // region
  CRegionData region;
};

// A new handle for the data.
HGDIOBJ NewGdiHandle(std::shared_ptr<SGdiData> data);

// Colour conversions between COLORREF (0x00BBGGRR) and surface words (0x00RRGGBB).
inline uint32_t ToWord(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t w) {
  return ((w >> 16) & 0xFF) | (w & 0xFF00) | ((w & 0xFF) << 16);
}
// The nearer of black and white, as a colour drawn on a monochrome bitmap.
inline uint32_t ToMonoWord(uint32_t w) {
  const int sum = static_cast<int>((w >> 16) & 0xFF) + static_cast<int>((w >> 8) & 0xFF) +
                  static_cast<int>(w & 0xFF);
  return sum >= 3 * 128 ? 0xFFFFFFu : 0u;
}
