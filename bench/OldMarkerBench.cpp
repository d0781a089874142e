// Reading and converting old markers of 2,000 laid pieces (a ".mrk" file and a
// ".mk1"/".mk2" pair), each beside a plain read of the same bytes in the same run: the
// ratio says what the checks and the conversion cost over the disk (target: at most 10).
// The read file and the converted marker are freed outside the timed part: their
// teardown is the marker file benchmark's to time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "bench/RatioReporter.h"
#include "marker/MarkerFile.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerConvert.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "testkit/TempProgramFolder.h"

namespace {

constexpr int kPieces = 2000;

const TempProgramFolder& Folder() {
  static const TempProgramFolder* folder = [] {
    auto* f = new TempProgramFolder(TempProgramFolder::kEmpty);
    MrkFixture m;
    m.placed.clear();
    for (int k = 0; k < kPieces; ++k)
      m.placed.push_back({"A-M", 1 + k % 2, k % 2, 1 + k % 2, 1, 1 + k % 2, 1});
    const std::vector<uint8_t> bytes = MrkWriterKit(m).Write();
    std::ofstream(*f / "big.mrk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The pair holds 48 pieces a style and size: 2,000 pieces lay the 42 of size 1
    // many times over.
    Mk1Fixture pair = Mk1SampleFixture(42);
    const std::vector<Mk1Piece> laid = pair.pieces;
    pair.pieces.clear();
    for (int k = 0; k < kPieces; ++k) pair.pieces.push_back(laid[static_cast<size_t>(k) % laid.size()]);
    SaveMk1Pair(pair, *f / "big");
    return f;
  }();
  return *folder;
}

void BM_MrkReadAndConvert(benchmark::State& state) {
  const std::string path = Folder() / "big.mrk";
  for (auto _ : state) {
    auto file = std::make_unique<CMrkFile>();
    if (file->Load(path.c_str()) != 0) state.SkipWithError("file refused");
    auto marker = std::make_unique<CMarkerFile>();
    marker->Reset();
    ConvertOldMarker(*file, *marker);
    benchmark::DoNotOptimize(marker->GetLayerCount());
    state.PauseTiming();
    marker.reset();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MrkReadAndConvert)->Unit(benchmark::kMillisecond);

void BM_MrkPlainRead(benchmark::State& state) {
  const std::string path = Folder() / "big.mrk";
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    ReadWholeFile(path.c_str(), bytes, false);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_MrkPlainRead)->Unit(benchmark::kMillisecond);

void BM_Mk1ReadAndConvert(benchmark::State& state) {
  const std::string path = Folder() / "big.mk1";
  for (auto _ : state) {
    auto pair = std::make_unique<CMk1Converter>();
    if (pair->LoadAndConvert(path.c_str()) != 0) state.SkipWithError("pair refused");
    auto marker = std::make_unique<CMarkerFile>();
    marker->Reset();
    marker->CreateLayers(10, 120.0f, 1000.0f);
    ConvertOldMarkerMk1(*pair, *marker);
    benchmark::DoNotOptimize(marker->GetLayerCount());
    state.PauseTiming();
    marker.reset();
    pair.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Mk1ReadAndConvert)->Unit(benchmark::kMillisecond);

void BM_Mk1PlainRead(benchmark::State& state) {
  const std::string index = Folder() / "big.mk1", data = Folder() / "big.mk2";
  std::vector<uint8_t> a, b;
  for (auto _ : state) {
    ReadWholeFile(index.c_str(), a, false);
    ReadWholeFile(data.c_str(), b, false);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_Mk1PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRead and conversion over a plain read of the same bytes (target: at most 10)\n");
  std::printf("  mrk %.2f\n", reporter.Ratio("BM_MrkReadAndConvert", "BM_MrkPlainRead"));
  std::printf("  mk1 %.2f\n", reporter.Ratio("BM_Mk1ReadAndConvert", "BM_Mk1PlainRead"));
  benchmark::Shutdown();
  return 0;
}
