// Saving and loading a generated pattern of about 10 MB: polylines, curves and
// lines in five sizes of four pieces, with points where the lines end. Beside them,
// in the same run, the machine's own limit: a plain write and fsync, and a plain
// read, of the same bytes. Then loading one long layer piece at growing sizes
// (its growth should be linear), and the peak heap a load takes per byte of file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "base/FileStream.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "testkit/PatternSamples.h"
#include "GeneratedDrafting.h"

namespace {

const GeneratedDrafting& Pattern() {
  static const GeneratedDrafting pattern;
  return pattern;
}

// The pattern's file, saved once for the benchmarks that read it or its bytes.
const std::string& SavedPattern() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_pattern.pac");
    if (const_cast<GeneratedDrafting&>(Pattern()).SaveFile(p.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

void BM_SavePattern(benchmark::State& state) {
  auto& pattern = const_cast<GeneratedDrafting&>(Pattern());
  const std::string path = TempPath("vk_bench_save.pac");
  for (auto _ : state)
    if (pattern.SaveFile(path.c_str()) != 0) state.SkipWithError("the save failed");
  SetFileCounters(state, ReadAll(path).size());
  std::remove(path.c_str());
}
BENCHMARK(BM_SavePattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a save is measured against: the same bytes written and flushed to disk.
void BM_PlainWriteFsync(benchmark::State& state) { RunPlainWriteFsync(state, SavedPattern()); }
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap a load holds at its peak, in bytes: the objects built from the file, and
// the file's bytes where they are read into memory rather than mapped, measured
// while the stream is still open.
long PeakLoadBytes(const std::string& path) {
  const auto inUse = [] {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<long>(m.uordblks + m.hblkhd);
  };
  const long before = inUse();
  CPatternData loaded;
  CFileStream in;
  if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) return -1;
  return inUse() - before;
}

void BM_LoadPattern(benchmark::State& state) {
  const std::string& path = SavedPattern();
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  const size_t size = ReadAll(path).size();
  SetFileCounters(state, size);
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(PeakLoadBytes(path)) / static_cast<double>(size);
}
BENCHMARK(BM_LoadPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a load is measured against: the same bytes read whole from the file.
void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, SavedPattern()); }
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// One piece, one size, one layer: a single layer piece of n elements.
void BM_LoadLongLayerPiece(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = TempPath("vk_bench_long.pac");
  {
    GeneratedDrafting long_(1, 1, n, 1);
    if (long_.SaveFile(path.c_str()) != 0) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  state.SetComplexityN(n);
  SetFileCounters(state, ReadAll(path).size());
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLongLayerPiece)
    ->RangeMultiplier(4)
    ->Range(1 << 9, 1 << 15)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
