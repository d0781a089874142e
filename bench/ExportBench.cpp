// The AAMA and plain DXF exports of a generated pattern (200 pieces in 3 sizes),
// against the machine's own limit: the same bytes written and flushed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"

namespace {

constexpr int kPieces = 200;

GeneratedPattern& Pattern() {
  static GeneratedPattern p(kPieces);
  return p;
}

template <class Writer>
void RunExport(benchmark::State& state, const char* name) {
  const std::string path = TempPath(name);
  for (auto _ : state) {
    Writer w;
    if (!w.Write(path.c_str(), &Pattern().pattern)) state.SkipWithError("the export failed");
  }
  SetFileCounters(state, ReadAll(path).size());
}

void BM_ExportAama(benchmark::State& state) { RunExport<CAamaWriter>(state, "vk_bench_export_aama.dxf"); }
void BM_ExportPlainDxf(benchmark::State& state) { RunExport<CDxfWriter>(state, "vk_bench_export_plain.dxf"); }
// The limit: the AAMA file's bytes written and flushed.
void BM_PlainWriteOfTheAamaBytes(benchmark::State& state) {
  const std::string path = TempPath("vk_bench_export_aama.dxf");
  { CAamaWriter w; w.Write(path.c_str(), &Pattern().pattern); }
  RunPlainWriteFsync(state, path);
}

BENCHMARK(BM_ExportAama)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPlainDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheAamaBytes)->Unit(benchmark::kMillisecond);

}  // namespace
