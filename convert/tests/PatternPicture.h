// A pattern drawn through the device painter onto a raster for the picture tests:
// ink checks at world points and the PNG a person looks at (under pictures/).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "draw/DevicePainter.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

namespace pattern_picture {

constexpr COLORREF kPaper = RGB(255, 255, 255);

struct Picture {
  std::shared_ptr<CRasterDevice> device;
  CDevicePainter painter;
  CDC dc;
  Picture(CPatternData& data, const WorldRect& world, int width, int height)
      : device(std::make_shared<CRasterDevice>(width, height, kPaper)), dc(device) {
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{0, 0, width, height};
    painter.SetMapping(0, &d, &world);
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  }
  // Whether anything is drawn within two pixels of the world point.
  bool InkedNear(float x, float y) {
    int dx = 0, dy = 0;
    painter.WorldToView(x, y, &dx, &dy);
    for (int v = dy - 2; v <= dy + 2; ++v)
      for (int u = dx - 2; u <= dx + 2; ++u)
        if (device->PixelAt(u, v) != kPaper) return true;
    return false;
  }
  void Save(const char* name) {
    std::filesystem::create_directories("pictures");
    ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / name).string()));
  }
};

}  // namespace pattern_picture
