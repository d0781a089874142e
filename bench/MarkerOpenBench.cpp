// The marker program opening a saved marker: the marker file loaded into the
// workspace (as the carry-over is restored at start) and its main view drawn once
// whole (cleared, then the fabric, every piece with its colour and label, the grids
// and lines the default tool paints, in one drawing pass as the view's paint opens),
// for markers of 1,000, 4,000 and 16,000 placed pieces on a headless display, beside
// the load alone and a plain read of the same bytes in the same run. Each size runs
// kRounds rounds of the three; the minima and medians are reported, with the ratio of
// the opening (load and drawing) to the load, and the growth exponent of the opening
// over the piece counts (linear is 1).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "devices/PieceLabels.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdMarkPart.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/sys/HeapOptions.h"
#include "platform/ui/Display.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

constexpr int kRounds = 7;  // odd, so the median is one round's
constexpr int kSamplePieces = 9;  // what the sample places before the extra ones

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double Minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct Figures {
  double openMs, loadMs, drawMs, readMs, mb;
};
std::map<int, Figures> g_figures;  // by pieces

void BM_OpenMarker(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  InitDisplay(DisplayKind::kHeadless);
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  if (!folder.Ok()) {
    state.SkipWithError("no program folder");
    return;
  }
  const std::string path = TempPath(("vk_bench_open_" + std::to_string(pieces) + ".pxm").c_str());
  BuildSampleMarker(g_markerFile, pieces - kSamplePieces);
  if (g_markerFile.SaveFile(path.c_str()) != 0) {
    state.SkipWithError("the save failed");
    return;
  }
  const size_t size = ReadAll(path).size();

  markertools::CCmdMarkPart view;
  std::vector<double> open, load, draw, read;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // The program starts with an empty marker of empty layers.
      g_markerFile.Reset();
      g_markerFile.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
      const double w0 = WallSeconds();
      if (g_markerWorkspace.LoadMarker(path.c_str()) != 0) {
        state.SkipWithError("the load failed");
        return;
      }
      const double w1 = WallSeconds();
      g_markerFile.SetCurrentLayerNumber(1);
      CMarkerLayer* layer = GetCurrentMarkerLayer();
      if (layer == nullptr || layer->GetPieceCount() != pieces) {
        state.SkipWithError("the marker lost pieces");
        return;
      }
      // The whole marker in view, as the opening fits it.
      CBoundBox box;
      box.SetEmpty();
      for (int i = 0; i < layer->GetPieceCount(); ++i)
        if (const CPlacedPiece* piece = layer->GetPieces().GetAt(i)) box.Union(piece->GetBoundingBox());
      wstest::MainViewRaster raster;
      if (!raster.Open(1280, 240, WorldRect{box.xmin, box.ymin, box.xmax, box.ymax})) {
        state.SkipWithError("no raster");
        return;
      }
      const double w2 = WallSeconds();
      {
        const CPieceLabelPass pass;
        view.Draw(&raster.painter);
      }
      const double w3 = WallSeconds();
      const double r0 = WallSeconds();
      if (ReadAll(path).size() != size) {
        state.SkipWithError("the plain read failed");
        return;
      }
      const double r1 = WallSeconds();
      load.push_back(w1 - w0);
      draw.push_back(w3 - w2);
      open.push_back((w1 - w0) + (w3 - w2));
      read.push_back(r1 - r0);
    }
    state.SetIterationTime(Minimum(open));
  }
  auto ms = [](double s) { return s * 1e3; };
  state.counters["pieces"] = pieces;
  state.counters["MB"] = double(size) / 1e6;
  state.counters["open_min_ms"] = ms(Minimum(open));
  state.counters["open_med_ms"] = ms(Median(open));
  state.counters["load_min_ms"] = ms(Minimum(load));
  state.counters["load_med_ms"] = ms(Median(load));
  state.counters["draw_min_ms"] = ms(Minimum(draw));
  state.counters["read_min_ms"] = ms(Minimum(read));
  state.counters["open_over_load"] = Median(open) / Median(load);
  g_figures[pieces] = {ms(Median(open)), ms(Median(load)), ms(Median(draw)), ms(Median(read)), double(size) / 1e6};
  g_markerFile.Reset();
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_OpenMarker)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  MergeSmallFreesAtOnce();  // as the marker program sets its heap at start
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nOpening a marker (load and one whole drawing) beside its load, medians of %d rounds\n", kRounds);
  std::printf("  %8s %7s %9s %9s %9s %9s %10s %10s\n", "pieces", "MB", "open ms", "load ms", "draw ms", "read ms",
              "open/load", "load/read");
  for (const auto& [pieces, f] : g_figures)
    std::printf("  %8d %7.2f %9.2f %9.2f %9.2f %9.3f %10.2f %10.1f\n", pieces, f.mb, f.openMs, f.loadMs, f.drawMs,
                f.readMs, f.openMs / f.loadMs, f.loadMs / f.readMs);
  if (g_figures.size() >= 2) {
    const auto& [n0, f0] = *g_figures.begin();
    const auto& [n1, f1] = *g_figures.rbegin();
    std::printf("  growth exponent of the opening, %d to %d pieces: %.2f (target 1: linear)\n", n0, n1,
                std::log(f1.openMs / f0.openMs) / std::log(double(n1) / n0));
  }
  benchmark::Shutdown();
  return 0;
}
