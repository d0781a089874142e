// Filled regions of each mode, pictures (straight, turned, undecodable), a drawing
// block and ticked polylines on the raster device, written to
// pictures/painter_fills.png for a person to look at; a few pixels are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "draw/tests/FillsKit.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/PainterKit.h"
#include "platform/sys/MessageBox.h"

using namespace fillstest;

namespace {

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories("pictures");
  return (std::filesystem::current_path() / "pictures" / name).string();
}

// The frame points of a w x h picture standing on P0, turned by `degrees`.
std::vector<float> TurnedFrame(float x, float y, float w, float h, float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const float x2 = x + w * c, y2 = y + w * s;
  return {x, y, x2 - h * s, y2 + h * c, x2, y2};
}

TEST(PainterFillsPicture, EveryFillKindOnTheRasterDevice) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  RasterFixture f(800, 600, RGB(255, 255, 255), {0, 0, 40, 30});  // 0.05 cm a pixel
  std::vector<std::unique_ptr<CShape>> shapes;
  auto add = [&](std::unique_ptr<CShape> s, int32_t colour) {
    EXPECT_NE(s, nullptr);
    if (s == nullptr) return;
    s->m_colour = colour;
    s->m_penWidth = 1;
    shapes.push_back(std::move(s));
  };
  auto label = [&](float x, float y, const char* text) {
    auto rec = TextRecord(text, 0.6f);
    add(MakeShape(kGeomText, {x, y}, rec.data()), 1);
  };

  // Top row: the four region modes. A hexagon outline (mode 0).
  const std::vector<float> hexagon = {2, 24, 4, 21, 4, 21, 8, 21, 8, 27, 8, 21, 8, 27, 4, 27, 4, 27, 2, 24};
  const auto outline = RegionRecord(0, hexagon);
  add(MakeShape(kGeomFill, {0, 0}, outline.data()), 1);
  label(2, 19.5f, "0 outline");
  // A square with a circled cross at each segment's start (mode 1).
  const auto symbol = flattentest::StrokeSymbol({{9, false, 1, 0, 0}, {1, false, 1, 0, 0}, {2, false, 1, 0, 0}}, 1);
  auto symbols = RegionRecord(11, {12, 21, 18, 21, 18, 21, 18, 27, 18, 27, 12, 27, 12, 27, 12, 21});
  std::memcpy(symbols.data() + FillRec::kSymbol, symbol.data(), symbol.size());
  add(MakeShape(kGeomFill, {0, 0}, symbols.data()), 5);
  label(12, 19.5f, "1 symbols");
  // A concave arrow filled orange (mode 3), its segments stored in mixed directions.
  const std::vector<float> arrow = {21, 22, 29, 22, 29, 22, 29, 27, 25, 24, 29, 27, 25, 24, 21, 27, 21, 22, 21, 27};
  const auto colour = RegionRecord(3, arrow, RGB(255, 150, 0));
  add(MakeShape(kGeomFill, {0, 0}, colour.data()), 1);
  label(22, 19.5f, "3 colour");
  // A triangle tiled with the quadrant picture turned 30 degrees (mode 4).
  const auto tile = EncodeJpeg(QuadrantPicture(16, 16), false, false);
  const std::vector<float> triangle = {31, 21, 39, 21, 39, 21, 35, 28, 35, 28, 31, 21};
  const auto texture = RegionRecord(4, triangle, 0, tile, 0.05f, 30);
  add(MakeShape(kGeomFill, {0, 0}, texture.data()), 1);
  label(32, 19.5f, "4 picture");

  // Middle row: pictures and a drawing block.
  const auto picture = EncodeBmp(QuadrantPicture(200, 100), EBmpLayout::Rgb24);
  add(PictureShape({1, 11, 9, 17, 9, 11}, picture), 1);
  label(2, 9.5f, "picture");
  add(PictureShape(TurnedFrame(14, 11, 6, 3, 30), picture), 1);
  label(12, 9.5f, "turned 30");
  const auto group = DrawBlockRecord({{kGeomLine, {0, 0, 6, 0}, 3},
                                      {kGeomLine, {0, 0, 0, 4}, 4},
                                      {kGeomPolyline, {0, 4, 3, 6, 6, 4, 6, 0}, 5},
                                      {kGeomArc, {3, 2, 1.5f, 0, 0}, 10},
                                      {kGeomText, {1, 0.5f}, 1, 1, TextRecord("Group", 0.8f)}},
                                     15, 0);
  add(MakeShape(kGeomDrawBlock, {21.5f, 11, 29.5f, 18}, group.data()), 1);
  label(22, 9.5f, "group 15");
  const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0};
  add(PictureShape({32, 12, 39, 17, 39, 12}, Bytes(junk, junk + sizeof junk)), 1);
  label(32, 9.5f, "damaged");

  // Bottom row: ticked polylines of each orientation along a zigzag.
  for (int16_t o = 0; o < 3; ++o) {
    const float x = 2 + 13.0f * o;
    add(TickedShape({x, 3, x + 3, 7, x + 6, 3, x + 9, 7}, o, {x + 1.5f, 5, x + 4.5f, 5, x + 7.5f, 5, x + 9, 7}), 1);
  }
  label(2, 0.8f, "ticks 0");
  label(15, 0.8f, "ticks 1");
  label(28, 0.8f, "ticks 2");

  for (auto& s : shapes) f.painter.DrawShape(s.get(), kDrawNormal, nullptr);
  ASSERT_TRUE(f.device->WritePng(OutputPath("painter_fills.png")));
  auto pixel = [&](float x, float y) { return f.At(x, y); };
  EXPECT_EQ(pixel(23, 23), RGB(255, 150, 0));      // inside the arrow
  EXPECT_EQ(pixel(25, 26), RGB(255, 255, 255));    // in its notch
  EXPECT_EQ(pixel(2.5f, 16), RGB(255, 0, 0));      // the picture's upper left quadrant
  EXPECT_EQ(pixel(8, 12), RGB(255, 255, 255));     // its lower right
  EXPECT_NE(pixel(35, 23), RGB(255, 255, 255));    // the tiled triangle
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  MessageBoxHook::SetEcho(true);
}

}  // namespace
