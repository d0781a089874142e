// A device painter drawing into a raster image that shows a world window, for the
// marker drawing tests and their pictures.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

struct RasterView {
  std::shared_ptr<CRasterDevice> device;
  CDC dc;
  CDevicePainter painter;

  RasterView(int width, int height, const WorldRect& world)
      : device(std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255))), dc(device) {
    painter.AttachDC(&dc);
    painter.SetPattern(nullptr, nullptr);
    const DeviceRect d{0, 0, width, height};
    painter.SetMapping(0, &d, &world);
  }
  POINT Device(float x, float y) const {
    int dx = 0, dy = 0;
    painter.WorldToView(x, y, &dx, &dy);
    return POINT{dx, dy};
  }
  COLORREF At(float x, float y) const {
    const POINT p = Device(x, y);
    return device->PixelAt(p.x, p.y);
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < device->Height(); ++y)
      for (int x = 0; x < device->Width(); ++x) out.push_back(device->PixelAt(x, y));
    return out;
  }
  // Pixels of the colour in the device square of `radius` round the world point.
  int CountNear(float x, float y, int radius, COLORREF colour) const {
    const POINT p = Device(x, y);
    int n = 0;
    for (int j = -radius; j <= radius; ++j)
      for (int i = -radius; i <= radius; ++i) n += device->PixelAt(p.x + i, p.y + j) == colour;
    return n;
  }
  // Writes pictures/<name> under the test's working folder (the build folder).
  void Write(const char* name) const {
    std::filesystem::create_directories("pictures");
    ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / name).string()));
  }
};
