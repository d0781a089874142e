// Every kind the painter draws, on the raster device, written to
// pictures/draw_painter.png for a person to look at; a few pixels are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw/tests/PainterKit.h"

namespace {

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories("pictures");
  return (std::filesystem::current_path() / "pictures" / name).string();
}

TEST(PainterPicture, EveryKindOnTheRasterDevice) {
  const int16_t savedSmoothing = g_sysAttr.m_words[752];
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  g_elementFilter.SetBackColor(0xFFFFFF);
  g_sysAttr.m_words[752] = 0;  // plain lines first; the grain line below is smoothed
  auto device = std::make_shared<CRasterDevice>(800, 600, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 800, 600};
  const WorldRect w{0, 0, 40, 30};  // 0.05 cm a pixel
  painter.SetMapping(0, &d, &w);
  // Palette indexes: 1 black, 3 red, 4 green, 5 blue (the fixed colours).
  std::vector<std::unique_ptr<CShape>> shapes;
  auto add = [&](std::unique_ptr<CShape> s, int32_t colour, int16_t width = 1) {
    s->m_colour = colour;
    s->m_penWidth = width;
    shapes.push_back(std::move(s));
    return shapes.back().get();
  };
  for (int smooth = 0; smooth < 2; ++smooth) {
    const float y = 27.0f - smooth * 2.0f;
    add(MakeShape(kGeomLine, {1, y, 12, y - 1.5f}), 1, static_cast<int16_t>(1 + smooth));
  }
  add(MakeShape(kGeomLine, {-5, 20, 14, 24}), 3, 2);  // clipped at the left edge
  int16_t arcCount = 1;
  const float arc[5] = {20, 22, 4, 30, 240};
  auto arcShape = std::make_unique<CShape>();
  arcShape->SetGeometry(kGeomArc, arc, &arcCount);
  add(std::move(arcShape), 10, 2);
  const float circle[5] = {29, 22, 3, 0, 0};
  auto circleShape = std::make_unique<CShape>();
  circleShape->SetGeometry(kGeomArc, circle, &arcCount);
  add(std::move(circleShape), 5);
  add(MakeShape(kGeomSmoothCurve, {2, 12, 6, 18, 10, 13, 14, 17, 0, 0}), 5, 2);
  add(MakeShape(kGeomPolyline, {16, 12, 19, 17, 22, 12, 25, 17}), 1);
  const int16_t marks[] = {1, 4, 11, 12, 13, 14, 15, 20};
  for (int i = 0; i < 8; ++i) {
    CShape* p = add(MakeShape(kGeomPoint, {3.0f + i * 4.5f, 8}), 1);
    p->m_markKind = marks[i];
    p->m_markSize = 1.2f;
  }
  auto text = TextRecord("Vekora 12.50", 1.2f);
  add(MakeShape(kGeomText, {1, 5}, text.data()), 1);
  auto turned = TextRecord("turned", 1.0f, 2, 2, 30);
  add(MakeShape(kGeomText, {20, 4}, turned.data()), 3);
  auto tiny = TextRecord("tiny", 0.2f);
  add(MakeShape(kGeomText, {27, 4}, tiny.data()), 1);
  for (auto& s : shapes) painter.DrawShape(s.get(), kDrawNormal, nullptr);
  // The outline rendering, then the piece information.
  painter.SetWindowsFontText(1);
  auto outline = TextRecord("Outline", 1.5f);
  CShape* outlined = add(MakeShape(kGeomText, {26, 2.6f}, outline.data()), 5);
  painter.DrawShape(outlined, kDrawNormal, nullptr);
  painter.SetWindowsFontText(0);

  const std::vector<uint8_t> block = PieceInfoBlock(0.8f);
  const float grain[6] = {36, 1, 36, 29, 36, 29};
  auto info = std::make_unique<CShape>();
  info->SetGeometry(kGeomPieceInfo, grain, block.data());
  info->m_colour = 1;
  g_sysAttr.m_words[752] = 1;  // smoothed lines for the grain line
  EXPECT_NE(painter.DrawShape(info.get(), kDrawNormal, nullptr), kClassNothing);
  g_sysAttr.m_words[752] = savedSmoothing;
  g_elementFilter.SetMask(savedMask);

  ASSERT_TRUE(device->WritePng(OutputPath("draw_painter.png")));
  // The blue circle crosses its leftmost point (26, 22): pixel (520, 160).
  EXPECT_EQ(device->PixelAt(520, 160), RGB(0, 0, 255));
  // The red line is clipped onto the left edge: its pixels start at x 0.
  int red = 0;
  for (int y = 0; y < 600; ++y) red += device->PixelAt(0, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 0);
}

}  // namespace
