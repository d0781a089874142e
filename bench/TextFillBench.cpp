// Text and solid fills on the raster device, each beside its floor in the same run:
// FillSolidRect of a whole 1280 x 1024 window, a status-bar strip and a tool-bar cell,
// beside the same fill through the coverage mask (the general path) and a plain
// std::fill of the same rows; GetTextExtent and TextOut of a short label with the
// shared layouts, beside a layout made for each call and one layout kept by the caller.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/TextLayout.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

// The rectangle of each size argument: the whole window, a status bar, a tool-bar cell.
CRect FillArea(int which) {
  switch (which) {
    case 0: return CRect(0, 0, kWidth, kHeight);
    case 1: return CRect(0, kHeight - 22, kWidth, kHeight);
    default: return CRect(300, 4, 324, 28);
  }
}

void FillThrough(benchmark::State& state, bool direct) {
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  device->SetDirectFills(direct);
  CDC dc(device);
  const CRect r = FillArea(static_cast<int>(state.range(0)));
  COLORREF c = RGB(10, 20, 30);
  for (auto _ : state) {
    dc.FillSolidRect(&r, c);
    c ^= 0x010101;
  }
  benchmark::DoNotOptimize(device->PixelAt(r.left, r.top));
  state.SetItemsProcessed(state.iterations() * r.Width() * r.Height());
}

void BM_FillSolidRect(benchmark::State& state) { FillThrough(state, true); }
void BM_FillSolidRectMaskPath(benchmark::State& state) { FillThrough(state, false); }

// The floor: the same rows of the same image written with std::fill.
void BM_FillRowsFloor(benchmark::State& state) {
  SBitmapData bits(kWidth, kHeight, 32);
  const CRect r = FillArea(static_cast<int>(state.range(0)));
  uint32_t w = 0x0A141E;
  for (auto _ : state) {
    bits.Flush();
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(bits.Row(y) + r.left, r.Width(), w);
    bits.Dirty();
    w ^= 0x010101;
  }
  benchmark::DoNotOptimize(bits.Row(r.top)[r.left]);
  state.SetItemsProcessed(state.iterations() * r.Width() * r.Height());
}

BENCHMARK(BM_FillSolidRect)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FillSolidRectMaskPath)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FillRowsFloor)->Arg(0)->Arg(1)->Arg(2);

const char kLabel[] = "Front bodice 38";
constexpr int kLabelBytes = sizeof kLabel - 1;

LOGFONT LabelFont() {
  LOGFONT lf;
  lf.lfHeight = -13;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  return lf;
}

// A context on a raster device of the size, with the label's font selected.
struct LabelDC {
  std::shared_ptr<CRasterDevice> device;
  CDC dc;
  CFont font;
  LabelDC(int width, int height) : device(std::make_shared<CRasterDevice>(width, height)), dc(device) {
    const LOGFONT lf = LabelFont();
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
  }
};

void BM_TextExtent(benchmark::State& state) {
  LabelDC label(64, 64);
  CDC& dc = label.dc;
  long sum = 0;
  for (auto _ : state) sum += dc.GetTextExtent(kLabel, kLabelBytes).cx;
  benchmark::DoNotOptimize(sum);
}

// What each extent cost before layouts were shared: a layout made for the call.
void BM_TextExtentNewLayout(benchmark::State& state) {
  const LOGFONT lf = LabelFont();
  long sum = 0;
  for (auto _ : state) {
    CTextLayout layout(lf, 1, 1, false);
    sum += layout.Width(layout.Shape(kLabel, kLabelBytes));
  }
  benchmark::DoNotOptimize(sum);
}

// The floor: a layout the caller keeps, shaping the label.
void BM_TextExtentKeptLayoutFloor(benchmark::State& state) {
  const CTextLayout layout(LabelFont(), 1, 1, false);
  long sum = 0;
  for (auto _ : state) sum += layout.Width(layout.Shape(kLabel, kLabelBytes));
  benchmark::DoNotOptimize(sum);
}

void BM_TextOut(benchmark::State& state) {
  LabelDC label(400, 40);
  label.dc.SetBkMode(TRANSPARENT);
  for (auto _ : state) label.dc.TextOut(10, 10, kLabel, kLabelBytes);
  benchmark::DoNotOptimize(label.device->PixelAt(12, 20));
}

// The floor of drawing: cairo showing the same glyphs with a kept layout's font into
// an image of the text's size.
void BM_TextGlyphsFloor(benchmark::State& state) {
  const CTextLayout layout(LabelFont(), 1, 1, false);
  const auto chars = layout.Shape(kLabel, kLabelBytes);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 140, 40);
  cairo_t* cr = cairo_create(s);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, o);
  for (auto _ : state) {
    std::vector<cairo_glyph_t> glyphs;
    double x = 0;
    for (const auto& c : chars) {
      glyphs.push_back({c.glyph, x, 25});
      x += c.advance;
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_scaled_font(cr, chars[0].font);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  cairo_font_options_destroy(o);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

BENCHMARK(BM_TextExtent);
BENCHMARK(BM_TextExtentNewLayout);
BENCHMARK(BM_TextExtentKeptLayoutFloor);
BENCHMARK(BM_TextOut);
BENCHMARK(BM_TextGlyphsFloor);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* size : {"0", "1", "2"}) {
    const std::string arg = std::string("/") + size;
    std::printf("fill %s: direct / floor %.2f, mask path / floor %.2f\n", size,
                reporter.Ratio("BM_FillSolidRect" + arg, "BM_FillRowsFloor" + arg),
                reporter.Ratio("BM_FillSolidRectMaskPath" + arg, "BM_FillRowsFloor" + arg));
  }
  std::printf("text extent: shared / kept floor %.2f, new layout / kept floor %.2f\n",
              reporter.Ratio("BM_TextExtent", "BM_TextExtentKeptLayoutFloor"),
              reporter.Ratio("BM_TextExtentNewLayout", "BM_TextExtentKeptLayoutFloor"));
  std::printf("text out / glyphs floor %.2f\n", reporter.Ratio("BM_TextOut", "BM_TextGlyphsFloor"));
  benchmark::Shutdown();
  return 0;
}
