// The HPGL plot writer over markers of 256 to 4,096 pieces (a 16x range), each piece a
// group of eight outline lines and a smooth curve, laid twelve across a 160 cm cloth
// and along x over pages of 100 cm (so the pages grow with the marker), beside the
// machine's own limit: a plain write of the same bytes (the writer does not fsync
// either). The writer runs over the same marker again and again, and over a marker
// made anew for each run (what its shapes keep from one job to the next left out). Both fit their growth (->Complexity); `fit_growth.py` gives the exponents.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "PlotLayouts.h"

namespace {

using plotlayouts::PlotJob;

PlotJob MakeMarker(int pieces) {
  PlotJob job;
  plotlayouts::MakeBenchMarker(pieces, &job);
  return job;
}

bool WriteMarker(const PlotJob& m, const std::string& path) { return m.Write(path.c_str()); }

void BM_PlotWriter(benchmark::State& state) {
  const PlotJob m = MakeMarker(static_cast<int>(state.range(0)));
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

// The same job over a marker made anew before each run (not timed): its curves have
// kept nothing from an earlier job, as when a marker is plotted for the first time.
void BM_PlotWriterFreshMarker(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  const std::string path = TempPath("vk_bench_plot_fresh.plt");
  std::unique_ptr<PlotJob> m;
  for (auto _ : state) {
    state.PauseTiming();
    m = std::make_unique<PlotJob>(MakeMarker(pieces));
    std::remove(path.c_str());
    state.ResumeTiming();
    if (!WriteMarker(*m, path)) state.SkipWithError("the plot job failed");
  }
  state.SetComplexityN(state.range(0));
  SetFileCounters(state, ReadAll(path).size());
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
BENCHMARK(BM_PlotWriterFreshMarker)->RangeMultiplier(2)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlainWriteOfThePlotBytes)->RangeMultiplier(2)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
