// The AAMA, plain DXF and TIIP exports of generated patterns of 25 to 400 pieces in 3
// sizes, each beside the machine's own limit: the same bytes written and flushed, to
// as many files as the export writes (the AAMA export's rule file is a second file,
// with a flush of its own).
// The machine is shared, so one timed run says more about the neighbours than about
// the export: each size runs rounds in which an export and a plain write with fsync
// of its bytes alternate, and reports the minimum and the median of each side, wall
// clock and CPU, and their ratios. The benchmark's own time is the export's minimum,
// so bench/fit_growth.py gives the growth exponents of a saved run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"

namespace {

// Rounds of export and plain write per size; odd, so the median is one round's.
constexpr int kRounds = 9;

GeneratedPattern& Pattern(int pieces) {
  static std::map<int, std::unique_ptr<GeneratedPattern>> made;
  std::unique_ptr<GeneratedPattern>& p = made[pieces];
  if (!p) p = std::make_unique<GeneratedPattern>(pieces);
  return *p;
}

std::string PathFor(const char* kind, int pieces, const char* extension = ".dxf") {
  return TempPath(("vk_bench_export_" + std::string(kind) + "_" + std::to_string(pieces) + extension).c_str());
}

// One file an export wrote, and where the plain write puts the same bytes.
struct WrittenFile {
  std::string plainPath;
  std::vector<char> bytes;
};

template <class Writer>
bool ExportOnce(const std::string& path, int pieces) {
  Writer w;
  w.SetClock(0);
  w.SetHostName("HOST");
  return w.Write(path.c_str(), &Pattern(pieces).pattern);
}

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The wall clock and CPU seconds of one call of `work`; false when it failed.
struct Timed {
  double wall = 0, cpu = 0;
};
template <class Work>
bool Time(Work work, Timed* out) {
  const double wall = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
  const bool ok = work();
  out->cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
  out->wall = Seconds(CLOCK_MONOTONIC) - wall;
  return ok;
}

double Minimum(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

template <class Writer>
void RunBesideWriteFsync(benchmark::State& state, const char* kind) {
  const int pieces = int(state.range(0));
  const std::string path = PathFor(kind, pieces);
  const std::string rulePath = PathFor(kind, pieces, ".rul");
  std::remove(rulePath.c_str());
  // One export first, untimed: the pattern is generated and the bytes to write known.
  if (!ExportOnce<Writer>(path, pieces)) {
    state.SkipWithError("the export failed");
    return;
  }
  std::vector<WrittenFile> files{{TempPath("vk_bench_plain.bin"), ReadAll(path)}};
  if (FILE* rul = std::fopen(rulePath.c_str(), "rb")) {
    std::fclose(rul);
    files.push_back({TempPath("vk_bench_plain.rul"), ReadAll(rulePath)});
  }
  size_t byteCount = 0;
  for (const WrittenFile& f : files) byteCount += f.bytes.size();
  auto writePlain = [&] {
    for (const WrittenFile& f : files)
      if (!WriteAllBytes(f.plainPath, f.bytes, true)) return false;
    return true;
  };
  std::vector<double> exportWall, exportCpu, writeWall, writeCpu;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      Timed e, w;
      if (!Time([&] { return ExportOnce<Writer>(path, pieces); }, &e)) state.SkipWithError("the export failed");
      if (!Time(writePlain, &w)) state.SkipWithError("the write failed");
      exportWall.push_back(e.wall);
      exportCpu.push_back(e.cpu);
      writeWall.push_back(w.wall);
      writeCpu.push_back(w.cpu);
    }
    state.SetIterationTime(Minimum(exportWall));
  }
  for (const WrittenFile& f : files) std::remove(f.plainPath.c_str());
  std::remove(rulePath.c_str());
  if (exportWall.empty()) return;
  auto ms = [](double s) { return s * 1e3; };
  state.counters["export_min_ms"] = ms(Minimum(exportWall));
  state.counters["export_med_ms"] = ms(Median(exportWall));
  state.counters["export_cpu_ms"] = ms(Minimum(exportCpu));
  state.counters["write_min_ms"] = ms(Minimum(writeWall));
  state.counters["write_med_ms"] = ms(Median(writeWall));
  state.counters["write_cpu_ms"] = ms(Minimum(writeCpu));
  state.counters["ratio_min"] = Minimum(exportWall) / Minimum(writeWall);
  state.counters["ratio_med"] = Median(exportWall) / Median(writeWall);
  state.counters["MB"] = double(byteCount) / 1e6;
  state.counters["files"] = double(files.size());
}

void BM_ExportAamaBesideWriteFsync(benchmark::State& state) { RunBesideWriteFsync<CAamaWriter>(state, "aama"); }
void BM_ExportPlainDxfBesideWriteFsync(benchmark::State& state) { RunBesideWriteFsync<CDxfWriter>(state, "plain"); }
void BM_ExportTiipBesideWriteFsync(benchmark::State& state) { RunBesideWriteFsync<CTiipWriter>(state, "tiip"); }

// 25 to 400 pieces: a 16x range; one benchmark iteration holds all its rounds.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int pieces = 25; pieces <= 400; pieces *= 2) b->Arg(pieces);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}
BENCHMARK(BM_ExportAamaBesideWriteFsync)->Apply(Sizes);
BENCHMARK(BM_ExportPlainDxfBesideWriteFsync)->Apply(Sizes);
BENCHMARK(BM_ExportTiipBesideWriteFsync)->Apply(Sizes);

}  // namespace
