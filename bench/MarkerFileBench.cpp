// Saving and loading a generated marker of 2,000 placed pieces (two styles of three
// sizes with their style pieces, the pieces spread over two beds), against the
// machine's own limit in the same run: a plain write and fsync, and a plain read,
// of the same bytes. Rates in bytes per second (MB/s in the report).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "testkit/MarkerSamples.h"

namespace {

constexpr int kPlacedPieces = 2000;
constexpr int kSamplePieces = 9;  // what the sample places before the extra ones

const CMarkerFile& Marker() {
  static CMarkerFile* file = [] {
    auto* f = new CMarkerFile;
    BuildSampleMarker(*f, kPlacedPieces - kSamplePieces);
    if (f->GetLayer(0)->GetPieceCount() != kPlacedPieces) std::abort();
    return f;
  }();
  return *file;
}

const std::string& SavedMarker() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_marker.pxm");
    if (Marker().SaveFile(p.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

void BM_SaveMarker(benchmark::State& state) {
  const std::string path = TempPath("vk_bench_marker_save.pxm");
  for (auto _ : state)
    if (Marker().SaveFile(path.c_str()) != 0) state.SkipWithError("the save failed");
  SetFileCounters(state, ReadAll(path).size());
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveMarker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a save is measured against: the same bytes written and flushed to disk.
void BM_PlainWriteFsync(benchmark::State& state) { RunPlainWriteFsync(state, SavedMarker()); }
BENCHMARK(BM_PlainWriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMarker(benchmark::State& state) {
  const std::string& path = SavedMarker();
  for (auto _ : state) {
    CMarkerFile loaded;
    loaded.Reset();
    loaded.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Load(in) != 0) state.SkipWithError("the load failed");
  }
  SetFileCounters(state, ReadAll(path).size());
}
BENCHMARK(BM_LoadMarker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit a load is measured against: the same bytes read whole from the file.
void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, SavedMarker()); }
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
