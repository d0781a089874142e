// The HPGL plot writer over markers of 256 to 4,096 pieces (a 16x range), each piece a
// group of eight outline lines and a smooth curve, laid twelve across a 160 cm cloth
// and along x over pages of 100 cm (so the pages grow with the marker), beside the
// machine's own limit: a plain write of the same bytes (the writer does not fsync
// either). Both fit their growth (->Complexity); `fit_growth.py` gives the exponents.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "base/ElementKinds.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

constexpr int kAcross = 12;
constexpr float kPieceLength = 12, kPieceWidth = 10, kPitchX = 14, kPitchY = 13, kPageLength = 100;

std::unique_ptr<CShape> Shape(int16_t type, std::vector<float> points, int16_t count) {
  auto s = std::make_unique<CShape>();
  s->SetGeometry(type, points.data(), &count);
  return s;
}

struct Marker {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  std::vector<CShapeGroup*> pointers;
  std::vector<PlotPage> pages;
};

Marker MakeMarker(int pieces) {
  Marker m;
  float length = 0;
  for (int i = 0; i < pieces; ++i) {
    const float x = 1 + kPitchX * static_cast<float>(i / kAcross), y = 1 + kPitchY * static_cast<float>(i % kAcross);
    auto g = std::make_unique<CShapeGroup>();
    g->m_id = i + 1;
    // An octagon-like outline of eight lines, and a curve inside it.
    const float px[8] = {x + 2, x + kPieceLength - 2, x + kPieceLength, x + kPieceLength,
                         x + kPieceLength - 2, x + 2, x, x};
    const float py[8] = {y, y, y + 2, y + kPieceWidth - 2, y + kPieceWidth, y + kPieceWidth, y + kPieceWidth - 2, y + 2};
    for (int k = 0; k < 8; ++k)
      g->AddShape(Shape(kGeomLine, {px[k], py[k], px[(k + 1) % 8], py[(k + 1) % 8]}, 2));
    g->AddShape(Shape(kGeomSmoothCurve, {x + 3, y + 5, x + 6, y + 7, x + 9, y + 4, 0, 0}, 3));
    CBoundBox box;
    g->GetBoundingBox(box);
    length = std::max(length, x + kPieceLength + 1);
    m.pointers.push_back(g.get());
    m.groups.push_back(std::move(g));
  }
  for (float x = 0; x < length; x += kPageLength) {
    PlotPage page;
    page.xmin = x;
    page.xmax = x + kPageLength;
    page.ymin = 0;
    page.ymax = 160;
    m.pages.push_back(page);
  }
  return m;
}

CPlotter Plotter() {
  CPlotter p;
  p.m_name = "Plotter";
  p.m_cmdFrame = "";  // continuous pages
  return p;
}

bool WriteMarker(const Marker& m, const std::string& path) {
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  return w.WritePieces(m.pointers, m.pages, Plotter(), path.c_str());
}

void BM_PlotWriter(benchmark::State& state) {
  const Marker m = MakeMarker(static_cast<int>(state.range(0)));
  const std::string path = TempPath("vk_bench_plot.plt");
  for (auto _ : state) {
    // The writer renames its finished job onto the name and never over a file.
    std::remove(path.c_str());
    if (!WriteMarker(m, path)) state.SkipWithError("the plot job failed");
  }
  state.SetComplexityN(state.range(0));
  SetFileCounters(state, ReadAll(path).size());
  state.counters["pages"] = static_cast<double>(m.pages.size());
  std::remove(path.c_str());
}

// The limit: the plot file's bytes written to a new file as one plain write.
void BM_PlainWriteOfThePlotBytes(benchmark::State& state) {
  const std::string plot = TempPath("vk_bench_plot_source.plt");
  std::remove(plot.c_str());
  if (!WriteMarker(MakeMarker(static_cast<int>(state.range(0))), plot)) state.SkipWithError("the plot job failed");
  const std::vector<char> bytes = ReadAll(plot);
  const std::string path = TempPath("vk_bench_plot_plain.bin");
  for (auto _ : state) {
    std::remove(path.c_str());  // as the writer's job: a new file each time
    if (!WriteAllBytes(path, bytes, false)) state.SkipWithError("the write failed");
  }
  state.SetComplexityN(state.range(0));
  SetFileCounters(state, bytes.size());
  std::remove(path.c_str());
  std::remove(plot.c_str());
}

BENCHMARK(BM_PlotWriter)->RangeMultiplier(2)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlainWriteOfThePlotBytes)->RangeMultiplier(2)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
