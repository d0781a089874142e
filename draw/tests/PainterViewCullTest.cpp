// Elements wholly outside the view are passed over without drawing: beside the same
// element drawn in full (a mark flag whose marks the filter hides keeps it from being
// passed over), the picture and the answer must come out the same: at the edges,
// where an arc or a curve just reaches in, and for elements the view cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "draw/tests/PainterKit.h"

namespace {

constexpr uint32_t kHiddenMarkFlag = 0x1;  // the length mark, which the filter hides here

struct Picture {
  std::vector<uint32_t> pixels;
  int16_t result = 0;
};

Picture Draw(CShape& shape, bool passOverAllowed, bool recorded) {
  auto device = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 200, 150};
  const WorldRect w{10, 10, 30, 25};  // 0.1 cm a pixel
  painter.SetMapping(0, &d, &w);
  shape.SetFlags(passOverAllowed ? 0 : kHiddenMarkFlag);
  shape.m_cacheCurrent = 0;
  Picture out;
  out.result = recorded ? painter.DrawElements(&shape, kDrawNormal, nullptr) : painter.DrawShape(&shape, kDrawNormal, nullptr);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) out.pixels.push_back(device->PixelAt(x, y));
  return out;
}

TEST(PainterViewCull, ElementsOutsideTheViewDrawAsInFull) {
  const uint32_t savedMask = g_elementFilter.GetMask();
  const int16_t savedSmoothing = g_sysAttr.m_words[752];
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarksAny));
  const int16_t four = 4, one = 1;
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    const void* second;
    int16_t width;
    bool drawsInside;  // whether any pixel of the view changes
  } rows[] = {
      {"a line far to the left", kGeomLine, {0, 12, 5, 20}, nullptr, 1, false},
      {"a line a pixel left of the view", kGeomLine, {9.9f, 12, 9.9f, 20}, nullptr, 1, false},
      {"a wide line just outside: clipped as a line", kGeomLine, {9.85f, 12, 9.85f, 20}, nullptr, 4, false},
      {"a line the view cuts", kGeomLine, {5, 12, 35, 20}, nullptr, 1, true},
      {"a polyline above the view", kGeomPolyline, {12, 25.2f, 15, 26, 18, 25.3f, 21, 27}, &four, 1, false},
      {"an arc just reaching over the bottom edge", kGeomArc, {20, 7.2f, 3, 0, 180}, &one, 1, true},
      {"an arc below the view", kGeomArc, {20, 5, 3, 0, 180}, &one, 2, false},
      {"a curve from outside across the view", kGeomSmoothCurve, {5, 20, 12, 24, 16, 27, 0, 0}, nullptr, 1, true},
      {"a curve wholly to the right", kGeomSmoothCurve, {31, 12, 35, 15, 32, 20, 0, 0}, nullptr, 1, false},
  };
  for (int smoothing = 0; smoothing < 2; ++smoothing) {
    g_sysAttr.m_words[752] = static_cast<int16_t>(smoothing);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (smoothing ? ", smoothed" : ""));
      std::unique_ptr<CShape> shape = MakeShape(row.type, row.points, row.second);
      shape->m_colour = 1;
      shape->m_penWidth = row.width;
      for (bool recorded : {false, true}) {
        const Picture full = Draw(*shape, false, recorded);
        const Picture fast = Draw(*shape, true, recorded);
        EXPECT_EQ(fast.result, full.result);
        EXPECT_TRUE(fast.pixels == full.pixels) << "the picture changed";
        const bool drew = std::any_of(full.pixels.begin(), full.pixels.end(), [](uint32_t p) { return p != RGB(255, 255, 255); });
        EXPECT_EQ(drew, row.drawsInside);
      }
    }
  }
  g_sysAttr.m_words[752] = savedSmoothing;
  g_elementFilter.SetMask(savedMask);
}

}  // namespace
