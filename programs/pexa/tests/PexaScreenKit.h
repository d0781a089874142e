// What the marker program's X11 tests share: a screenshot's pixels read back from its
// PNG, and the screen pixel that hits a waiting item.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "markerviews/PexaWaitView.h"

namespace pexa_x11 {

// A PNG's pixels (0x00RRGGBB), its width and height.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

Picture ReadPng(const std::string& path) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(row[x] & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(s);
  return p;
}

// The screen pixel of a waiting item nearest its box centre that hits it; (-1, -1)
// when none does.
CPoint ItemPixel(CPexaWaitView& waiting, const CWaitItem& item) {
  CPoint at(-1, -1);
  int best = 1 << 30;
  const CPoint mid = waiting.ToDevice((item.minX + item.maxX) / 2, (item.minY + item.maxY) / 2);
  for (int i = 1; i < 16; ++i)
    for (int k = 1; k < 16; ++k) {
      const float x = item.minX + (item.maxX - item.minX) * static_cast<float>(i) / 16;
      const float y = item.minY + (item.maxY - item.minY) * static_cast<float>(k) / 16;
      const CPoint device = waiting.ToDevice(x, y);
      float wx = 0, wy = 0;
      waiting.ToWorld(device.x, device.y, &wx, &wy);
      const int d = (device.x - mid.x) * (device.x - mid.x) + (device.y - mid.y) * (device.y - mid.y);
      if (waiting.HitTest(wx, wy) == &item && d < best) {
        at = device;
        best = d;
      }
    }
  if (at.x >= 0) waiting.ClientToScreen(&at);
  return at;
}

}  // namespace pexa_x11
