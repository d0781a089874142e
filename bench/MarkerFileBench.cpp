// Saving and loading generated markers of 1,024 to 16,384 placed pieces (two styles
// of three sizes with their style pieces, the pieces spread over two beds), against
// the machine's own limit in the same run: a plain write and fsync, and a plain
// read, of the same bytes. Rates in bytes per second (MB/s in the report); the
// growth over the piece counts should be linear (bench/fit_growth.py). The load and
// the save also report the heap they hold at their peak per byte of file, counted by
// this program's own operator new.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "platform/sys/HeapOptions.h"
#include "testkit/MarkerSamples.h"

namespace {

// The heap in use and its peak since the last reset, in bytes as the allocator
// hands them out (malloc_usable_size), over every operator new of the program.
long g_inUse = 0;
long g_peak = 0;

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  g_inUse += static_cast<long>(::malloc_usable_size(p));
  if (g_inUse > g_peak) g_peak = g_inUse;
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  g_inUse -= static_cast<long>(::malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

constexpr int kFewest = 1 << 10;
constexpr int kMost = 1 << 14;
constexpr int kSamplePieces = 9;  // what the sample places before the extra ones

// The marker of `pieces` placed pieces and its saved file, made once per count.
struct Sample {
  CMarkerFile file;
  std::string path;
};

const Sample& SampleOf(int pieces) {
  static std::map<int, std::unique_ptr<Sample>> samples;
  std::unique_ptr<Sample>& sample = samples[pieces];
  if (!sample) {
    sample = std::make_unique<Sample>();
    BuildSampleMarker(sample->file, pieces - kSamplePieces);
    if (sample->file.GetLayer(0)->GetPieceCount() != pieces) std::abort();
    sample->path = TempPath(("vk_bench_marker_" + std::to_string(pieces) + ".pxm").c_str());
    if (sample->file.SaveFile(sample->path.c_str()) != 0) std::abort();
  }
  return *sample;
}

int Load(CMarkerFile& into, const std::string& path) {
  into.Reset();
  into.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream in;
  return in.Open(path.c_str(), 0, false) && into.Load(in) == 0 ? 0 : 1;
}

// The peak heap above what was in use before `work`, per byte of a file of `size`.
template <class Work>
double PeakPerFileByte(size_t size, Work work) {
  const long before = g_inUse;
  g_peak = g_inUse;
  work();
  return static_cast<double>(g_peak - before) / static_cast<double>(size);
}

void BM_SaveMarker(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Sample& sample = SampleOf(n);
  const std::string path = TempPath("vk_bench_marker_save.pxm");
  for (auto _ : state)
    if (sample.file.SaveFile(path.c_str()) != 0) state.SkipWithError("the save failed");
  const size_t size = ReadAll(path).size();
  state.counters["peak_heap_per_file_byte"] = PeakPerFileByte(size, [&] { sample.file.SaveFile(path.c_str()); });
  state.SetComplexityN(n);
  SetFileCounters(state, size);
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveMarker)->RangeMultiplier(2)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a save is measured against: the same bytes written and flushed to disk.
void BM_PlainWriteFsync(benchmark::State& state) {
  RunPlainWriteFsync(state, SampleOf(static_cast<int>(state.range(0))).path);
}
BENCHMARK(BM_PlainWriteFsync)->RangeMultiplier(2)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->UseRealTime();

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct LoadFigures {
  double mb, loadMs, teardownMs, readMs, peak;
};
std::map<int, LoadFigures> g_loads;  // by pieces

// The load alone (the benchmark's time) and, timed apart, the teardown of the loaded
// marker (what a user pays when a marker is replaced or closed), each iteration beside
// a plain read of the same bytes.
void BM_LoadMarker(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = SampleOf(n).path;
  std::vector<double> load, teardown, read;
  for (auto _ : state) {
    auto loaded = std::make_unique<CMarkerFile>();
    const double t0 = Seconds();
    if (Load(*loaded, path) != 0) state.SkipWithError("the load failed");
    const double t1 = Seconds();
    loaded.reset();
    const double t2 = Seconds();
    const std::vector<char> bytes = ReadAll(path);
    benchmark::DoNotOptimize(bytes.data());
    const double t3 = Seconds();
    load.push_back(t1 - t0);
    teardown.push_back(t2 - t1);
    read.push_back(t3 - t2);
    state.SetIterationTime(t1 - t0);
  }
  const size_t size = ReadAll(path).size();
  // Measured while the loaded marker is alive: what was built, and the file's bytes
  // where they are read into memory rather than mapped.
  CMarkerFile loaded;
  const double peak = PeakPerFileByte(size, [&] { Load(loaded, path); });
  state.counters["peak_heap_per_file_byte"] = peak;
  state.counters["teardown_med_ms"] = Median(teardown) * 1e3;
  state.counters["read_med_ms"] = Median(read) * 1e3;
  g_loads[n] = {double(size) / 1e6, Median(load) * 1e3, Median(teardown) * 1e3, Median(read) * 1e3, peak};
  state.SetComplexityN(n);
  SetFileCounters(state, size);
}
BENCHMARK(BM_LoadMarker)->RangeMultiplier(2)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->UseManualTime();

// The limit a load is measured against: the same bytes read whole from the file.
void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, SampleOf(static_cast<int>(state.range(0))).path); }
BENCHMARK(BM_PlainRead)->RangeMultiplier(2)->Range(kFewest, kMost)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  MergeSmallFreesAtOnce();  // as the marker program sets its heap at start
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nLoad and teardown timed apart, medians beside a plain read in the same iterations\n");
  std::printf("  (targets: load at most 10x the read, peak heap at most 2.5 bytes per file byte,\n"
              "  teardown at most half the load)\n");
  std::printf("  %7s %7s %9s %12s %9s %10s %14s %10s\n", "pieces", "MB", "load ms", "teardown ms", "read ms",
              "load/read", "teardown/load", "peak B/B");
  for (const auto& [n, f] : g_loads)
    std::printf("  %7d %7.2f %9.2f %12.2f %9.3f %10.1f %14.2f %10.2f\n", n, f.mb, f.loadMs, f.teardownMs, f.readMs,
                f.loadMs / f.readMs, f.teardownMs / f.loadMs, f.peak);
  benchmark::Shutdown();
  return 0;
}
