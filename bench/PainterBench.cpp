// Drawing speed of the element painter: a generated pattern of 10,000 elements (lines,
// arcs, curves, polylines, marked points and texts) drawn to the raster device, in
// elements a second; beside it the machine's own limit for the same picture, one
// plain write of its pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"

namespace {

constexpr int kElements = 10000;
constexpr int kWidth = 1600, kHeight = 1200;

std::vector<std::unique_ptr<CShape>> MakePattern() {
  // The fixed seed gives the same shapes on each call, so the runs with smoothing 0 and 1 draw the
  // same picture.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(0, 200), step(-4, 4);
  std::vector<uint8_t> text(TextRec::kSize, 0);
  const int16_t align = 1;
  const float height = 1.0f;
  // The fields are copied in at their byte offsets, so their alignment in the byte buffer does not
  // matter. Whatever is not set here stays zero.
  std::memcpy(text.data() + TextRec::kHAlign, &align, 2);
  std::memcpy(text.data() + TextRec::kVAlign, &align, 2);
  std::memcpy(text.data() + TextRec::kHeight, &height, 4);
  std::memcpy(text.data() + TextRec::kText, "P12", 3);
  std::vector<std::unique_ptr<CShape>> shapes;
  for (int i = 0; i < kElements; ++i) {
    auto s = std::make_unique<CShape>();
    // The start points fill 0 to 200 across and 0 to 150 down, the same area as the world
    // rectangle mapped in the benchmark. Shapes near an edge can reach past it.
    const float x = at(rng), y = at(rng) * 0.75f;
    // The six kinds take turns: 10,000 is 6 x 1,666 + 4, so the first four kinds get 1,667 shapes
    // and the last two 1,666.
    switch (i % 6) {
      case 0: {
        const float p[4] = {x, y, x + step(rng) * 3, y + step(rng) * 3};
        const int16_t n = 2;
        s->SetGeometry(kGeomLine, p, &n);
        break;
      }
      case 1: {
        const float a[5] = {x, y, 1 + step(rng) * step(rng) * 0.2f + 1, 0, 270};
        const int16_t n = 1;
        s->SetGeometry(kGeomArc, a, &n);
        break;
      }
      case 2: {
        // The count of 4 covers the first eight floats; the closing pair of zeros lies beyond it.
        const float p[10] = {x, y, x + 3, y + step(rng), x + 6, y + step(rng), x + 9, y + step(rng), 0, 0};
        const int16_t n = 4;
        s->SetGeometry(kGeomSmoothCurve, p, &n);
        break;
      }
      case 3: {
        const float p[8] = {x, y, x + 2, y + 3, x + 4, y, x + 6, y + 3};
        const int16_t n = 4;
        s->SetGeometry(kGeomPolyline, p, &n);
        break;
      }
      case 4: {
        const float p[2] = {x, y};
        const int16_t n = 1;
        s->SetGeometry(kGeomPoint, p, &n);
        s->m_markKind = 12;
        s->m_markSize = 0.5f;
        break;
      }
      default: {
        const float p[2] = {x, y};
        // For a text the third argument is the text record, where the other kinds pass a point
        // count.
        s->SetGeometry(kGeomText, p, text.data());
        break;
      }
    }
    // Colours run from 1 to 8, but each kind meets only four of them, as 6 and 8 share the factor
    // 2: lines fall on i = 0, 6, 12, 18 and get 1, 7, 5, 3.
    s->m_colour = 1 + i % 8;
    s->m_penWidth = 1;
    shapes.push_back(std::move(s));
  }
  return shapes;
}

void BM_DrawPatternToRaster(benchmark::State& state) {
  // The setting is global, so it is kept here and put back after the loop; otherwise the last
  // argument would stay in force for later benchmarks.
  const int16_t savedSmoothing = g_sysAttr.m_words[752];
  g_sysAttr.m_words[752] = static_cast<int16_t>(state.range(0));
  g_elementFilter.SetMask(0xFFFFFFFF);
  const auto shapes = MakePattern();
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CDevicePainter painter;
  // The painter holds the address of dc, so dc is declared first and outlives it.
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kWidth, kHeight};
  const WorldRect w{0, 0, 200, 150};
  // Both axes come to 8 pixels a unit (1600 / 200 and 1200 / 150), so the picture is not
  // stretched.
  painter.SetMapping(0, &d, &w);
  for (auto _ : state) {
    // The raster is not cleared between iterations: each pass draws over the one before.
    for (const auto& s : shapes) benchmark::DoNotOptimize(painter.DrawShape(s.get(), kDrawNormal, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * kElements);
  g_sysAttr.m_words[752] = savedSmoothing;
}
BENCHMARK(BM_DrawPatternToRaster)->Arg(0)->Arg(1)->ArgName("smoothing")->Unit(benchmark::kMillisecond);

// The limit of the machine for the same picture: writing every pixel once.
void BM_WriteRasterPixels(benchmark::State& state) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  uint32_t v = 0;
  for (auto _ : state) {
    // The byte changes with each pass and fills all four bytes of a pixel, so v = 1 writes
    // 0x01010101. One pass covers 1,920,000 pixels, or 7,680,000 bytes.
    std::memset(pixels.data(), static_cast<int>(++v & 0xFF), pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    // Together with the escaped pointer this makes the compiler treat the pixels as read, so it
    // cannot drop the writes.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_WriteRasterPixels)->Unit(benchmark::kMillisecond);

}  // namespace
