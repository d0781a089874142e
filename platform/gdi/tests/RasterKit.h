// Test helpers for drawing: a context over a fresh raster device, pictures written
// under the build folder, pixel snapshots and counts.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"

struct RasterDC {
  explicit RasterDC(int width, int height, COLORREF fill = RGB(255, 255, 255))
      : device(std::make_shared<CRasterDevice>(width, height, fill)), dc(device) {}
  std::shared_ptr<CRasterDevice> device;
  CDC dc;

  // Every pixel, row by row, as COLORREF.
  std::vector<COLORREF> Snapshot() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < device->Height(); ++y)
      for (int x = 0; x < device->Width(); ++x) out.push_back(device->PixelAt(x, y));
    return out;
  }
  int Count(COLORREF colour) const {
    int n = 0;
    for (COLORREF c : Snapshot()) n += c == colour;
    return n;
  }
  // The box of the pixels that differ from `background`; empty when none do.
  CRect Extent(COLORREF background = RGB(255, 255, 255)) const {
    CRect box(device->Width(), device->Height(), -1, -1);
    for (int y = 0; y < device->Height(); ++y)
      for (int x = 0; x < device->Width(); ++x)
        if (device->PixelAt(x, y) != background) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.IsRectEmpty() ? CRect() : box;
  }
};

// A picture's path under the build folder (the tests' working directory).
inline std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories("pictures");
  return (std::filesystem::current_path() / "pictures" / name).string();
}
