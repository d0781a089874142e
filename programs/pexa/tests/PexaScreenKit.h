// What the marker program's X11 tests share: a screenshot's pixels read back from its
// PNG, a drawing's ink laid on a grid of cells, and the screen pixel that hits a
// waiting item.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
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

inline Picture ReadPng(const std::string& path) {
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

// The ink of a picture inside `r` (every pixel that is not the area's commonest
// colour, its background; with `colouredOnly` only those that are not grey, as the
// pieces' size colours are and the fabric's lines and texts are not), laid on a grid
// of kInkCells x kInkCells over the ink's own extent: the drawing's shape whatever its
// scale and place. `aspect` is the extent's width by its height.
inline constexpr int kInkCells = 32;
struct InkCells {
  bool ok = false;
  double aspect = 0;
  std::vector<bool> cells;
};

inline InkCells InkOf(const Picture& p, CRect r, bool colouredOnly = false) {
  InkCells out;
  r.IntersectRect(&r, CRect(0, 0, p.width, p.height));
  std::map<uint32_t, int> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ++counts[p.At(x, y)];
  if (counts.empty()) return out;
  const uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  const auto ink = [&](int x, int y) {
    const uint32_t c = p.At(x, y);
    if (c == background) return false;
    const int red = static_cast<int>(c >> 16), green = static_cast<int>((c >> 8) & 0xFF);
    const int blue = static_cast<int>(c & 0xFF);
    return !colouredOnly || std::abs(red - green) > 24 || std::abs(green - blue) > 24;
  };
  int x0 = r.right, y0 = r.bottom, x1 = -1, y1 = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (ink(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 <= x0 || y1 <= y0) return out;
  out.ok = true;
  out.aspect = static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1);
  out.cells.assign(kInkCells * kInkCells, false);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (ink(x, y))
        out.cells[static_cast<size_t>((y - y0) * kInkCells / (y1 - y0 + 1) * kInkCells +
                                      (x - x0) * kInkCells / (x1 - x0 + 1))] = true;
  return out;
}

// Of the cells with ink in either drawing, the share (percent) with ink in both.
inline int InkAgreement(const InkCells& a, const InkCells& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i) {
    both += a.cells[i] && b.cells[i];
    either += a.cells[i] || b.cells[i];
  }
  return either > 0 ? both * 100 / either : 0;
}

// The screen pixel of a waiting item nearest its box centre that hits it; (-1, -1)
// when none does.
inline CPoint ItemPixel(CPexaWaitView& waiting, const CWaitItem& item) {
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
