// The AAMA, plain DXF and TIIP exports of generated patterns of 25 to 400 pieces in 3
// sizes, each beside the machine's own limit in the same run: the same bytes written
// and flushed. bench/fit_growth.py gives the growth exponents of a saved run.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"

namespace {

GeneratedPattern& Pattern(int pieces) {
  static std::map<int, std::unique_ptr<GeneratedPattern>> made;
  std::unique_ptr<GeneratedPattern>& p = made[pieces];
  if (!p) p = std::make_unique<GeneratedPattern>(pieces);
  return *p;
}

std::string PathFor(const char* kind, int pieces) {
  return TempPath(("vk_bench_export_" + std::string(kind) + "_" + std::to_string(pieces) + ".dxf").c_str());
}

template <class Writer>
bool ExportOnce(const std::string& path, int pieces) {
  Writer w;
  w.SetClock(0);
  w.SetHostName("HOST");
  return w.Write(path.c_str(), &Pattern(pieces).pattern);
}

template <class Writer>
void RunExport(benchmark::State& state, const char* kind) {
  const int pieces = int(state.range(0));
  const std::string path = PathFor(kind, pieces);
  for (auto _ : state)
    if (!ExportOnce<Writer>(path, pieces)) state.SkipWithError("the export failed");
  SetFileCounters(state, ReadAll(path).size());
}

// The limit: the export's own bytes written and flushed.
template <class Writer>
void RunLimit(benchmark::State& state, const char* kind) {
  const int pieces = int(state.range(0));
  const std::string path = PathFor(kind, pieces);
  if (!ExportOnce<Writer>(path, pieces)) state.SkipWithError("the export failed");
  RunPlainWriteFsync(state, path);
}

void BM_ExportAama(benchmark::State& state) { RunExport<CAamaWriter>(state, "aama"); }
void BM_PlainWriteOfTheAamaBytes(benchmark::State& state) { RunLimit<CAamaWriter>(state, "aama"); }
void BM_ExportPlainDxf(benchmark::State& state) { RunExport<CDxfWriter>(state, "plain"); }
void BM_PlainWriteOfThePlainDxfBytes(benchmark::State& state) { RunLimit<CDxfWriter>(state, "plain"); }
void BM_ExportTiip(benchmark::State& state) { RunExport<CTiipWriter>(state, "tiip"); }
void BM_PlainWriteOfTheTiipBytes(benchmark::State& state) { RunLimit<CTiipWriter>(state, "tiip"); }

// 25 to 400 pieces: a 16x range.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int pieces = 25; pieces <= 400; pieces *= 2) b->Arg(pieces);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ExportAama)->Apply(Sizes);
BENCHMARK(BM_PlainWriteOfTheAamaBytes)->Apply(Sizes);
BENCHMARK(BM_ExportPlainDxf)->Apply(Sizes);
BENCHMARK(BM_PlainWriteOfThePlainDxfBytes)->Apply(Sizes);
BENCHMARK(BM_ExportTiip)->Apply(Sizes);
BENCHMARK(BM_PlainWriteOfTheTiipBytes)->Apply(Sizes);

}  // namespace
