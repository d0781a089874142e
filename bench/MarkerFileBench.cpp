// Saving and loading a generated marker of 2,000 placed pieces (two styles of three
// sizes with their style pieces, the pieces spread over two beds), against the
// machine's own limit in the same run: a plain write and fsync, and a plain read,
// of the same bytes. Rates in bytes per second (MB/s in the report).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

std::vector<char> ReadAll(const std::string& path) {
  std::vector<char> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[1 << 16];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  ::close(fd);
  return bytes;
}

const std::string& SavedMarker() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_marker.pxm");
    if (Marker().SaveFile(p.c_str()) != 0) std::abort();
    return p;
  }();
  return path;
}

void SetFileCounters(benchmark::State& state, size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  state.counters["MB"] = static_cast<double>(size) / 1e6;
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
void BM_PlainWriteFsync(benchmark::State& state) {
  const std::vector<char> bytes = ReadAll(SavedMarker());
  const std::string path = TempPath("vk_bench_marker_plain.bin");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    if (fd < 0 || done != bytes.size() || ::fsync(fd) != 0) state.SkipWithError("the write failed");
    if (fd >= 0) ::close(fd);
  }
  SetFileCounters(state, bytes.size());
  std::remove(path.c_str());
}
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
void BM_PlainRead(benchmark::State& state) {
  const std::string& path = SavedMarker();
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(path);
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  SetFileCounters(state, size);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
