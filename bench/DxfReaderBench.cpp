// The two DXF readers on one generated AAMA file of about 10 MB with its rule file:
// the studio's CDxfReader and the import program's CDxfFileReader (read, graded and
// finished), the studio's whole import (CDxfImporter into a pattern) and the import
// program's whole path (its reader and CDxfPieceConverter into a pattern document),
// each beside a plain read of the same bytes and a tokenizer pass over them (the C
// floor of DxfTokenizer.c: the file read, split into code and value lines, its codes
// and numbers converted), in one run; the ratios to both floors, and of the import
// program's path to the studio's import, are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "RatioReporter.h"
#include "DxfTokenizer.h"
#include "convert/DxfFileReader.h"
#include "convert/DxfPieceConverter.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfImport.h"
#include "exchange/DxfReader.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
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

void BM_StudioImporter(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int sizes = 0;
  for (auto _ : state) {
    CPatternData doc;
    CDxfImporter importer;
    if (!importer.ImportFile(path.c_str(), doc)) state.SkipWithError("the import failed");
    sizes = doc.GetPieceTable().GetPieceCount();
  }
  state.counters["sizes"] = sizes;
  SetFileCounters(state, ReadAll(path).size());
}

void BM_ImportConverter(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int sizes = 0;
  for (auto _ : state) {
    CDxfFileReader reader;
    reader.m_importType = kDxfImportAuto;
    reader.ClearPieces();
    if (reader.Read(path.c_str()) != 0) state.SkipWithError("the read failed");
    reader.FinishPieces();
    CPatternData doc;
    CDxfPieceConverter converter;
    if (converter.Convert(reader, doc) != 0) state.SkipWithError("the conversion failed");
    sizes = doc.GetPieceTable().GetPieceCount();
  }
  state.counters["sizes"] = sizes;
  SetFileCounters(state, ReadAll(path).size());
}

// The floor: the file's bytes read and tokenized in C.
void BM_Tokenizer(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  DxfTokenCounts counts{};
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(path);
    if (DxfTokenize(bytes.data(), bytes.size(), &counts) != 0) state.SkipWithError("the tokenizer failed");
    benchmark::DoNotOptimize(counts.sum);
  }
  state.counters["pairs"] = double(counts.pairs);
  SetFileCounters(state, ReadAll(path).size());
}

void BM_PlainRead(benchmark::State& state) { RunPlainRead(state, GeneratedFile()); }

BENCHMARK(BM_StudioReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudioImporter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportConverter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenizer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nEach over the plain read and over the tokenizer pass of the same bytes (target: 10)\n");
  std::printf("  %-20s %8s %10s\n", "", "read", "tokenizer");
  for (const char* name : {"BM_StudioReader", "BM_ImportReader", "BM_StudioImporter", "BM_ImportConverter"})
    std::printf("  %-20s %8.1f %10.1f\n", name, reporter.Ratio(name, "BM_PlainRead"),
                reporter.Ratio(name, "BM_Tokenizer"));
  std::printf("  tokenizer over the plain read: %.1f\n", reporter.Ratio("BM_Tokenizer", "BM_PlainRead"));
  std::printf("Import program's path over the studio's import (target: at most 1): %.2f\n",
              reporter.Ratio("BM_ImportConverter", "BM_StudioImporter"));
  benchmark::Shutdown();
  return 0;
}
