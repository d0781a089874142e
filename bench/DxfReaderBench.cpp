// The two DXF readers on one generated AAMA file of about 10 MB with its rule file:
// the studio's CDxfReader and the import program's CDxfFileReader (read, graded and
// finished), each beside a plain read of the same bytes, in one run; the ratios of
// each reader to the plain read are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "RatioReporter.h"
#include "convert/DxfFileReader.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfReader.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr int kPieces = 1000;

const std::string& GeneratedFile() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_dxf_reader.dxf");
    GeneratedPattern pattern(kPieces);
    CAamaWriter w;
    if (!w.Write(p.c_str(), &pattern.pattern)) std::fprintf(stderr, "the export failed\n");
    return p;
  }();
  return path;
}

void BM_StudioReader(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  size_t blocks = 0;
  for (auto _ : state) {
    CDxfReader reader;
    if (!reader.ReadFile(path.c_str())) state.SkipWithError("the read failed");
    blocks = reader.m_blocks.size();
  }
  state.counters["blocks"] = double(blocks);
  SetFileCounters(state, ReadAll(path).size());
}

void BM_ImportReader(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int pieces = 0;
  for (auto _ : state) {
    CDxfFileReader reader;
    reader.m_importType = kDxfImportAuto;
    reader.ClearPieces();
    if (reader.Read(path.c_str()) != 0) state.SkipWithError("the read failed");
    reader.FinishPieces();
    pieces = reader.GetPieceCount();
  }
  state.counters["pieces"] = pieces;
  SetFileCounters(state, ReadAll(path).size());
}

void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, GeneratedFile()); }

BENCHMARK(BM_StudioReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto plain = reporter.times.find("BM_PlainRead");
  std::printf("\nReader time over a plain read of the same bytes\n");
  for (const char* name : {"BM_StudioReader", "BM_ImportReader"}) {
    const auto it = reporter.times.find(name);
    if (it != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
      std::printf("  %-16s %.1f\n", name, it->second / plain->second);
  }
  benchmark::Shutdown();
  return 0;
}
