// Reading and converting old markers of 2,000 laid pieces (a ".mrk" file and a
// ".mk1"/".mk2" pair), each beside a plain read of the same bytes in the same run: the
// ratio says what the checks and the conversion cost over the disk (target: at most 10).
// The read file and the converted marker are freed outside the timed part: their
// teardown is the marker file benchmark's to time. Beside the pair, the load of the
// marker it converts to, saved as a marker file: the pair is small beside the marker it
// becomes (each laid piece takes its shapes from its style piece), so what the
// conversion builds is also measured against building the same marker from its own file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "bench/RatioReporter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerConvert.h"
#include "markerfiles/tests/Mk1WriterKit.h"
#include "markerfiles/tests/MrkWriterKit.h"
#include "platform/sys/HeapOptions.h"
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

// The pair's converted marker saved as a marker file, made once; empty when it fails.
const std::string& ConvertedMarkerFile() {
  static const std::string path = [] {
    const std::string out = Folder() / "converted-mk1.pxm";
    CMk1Converter pair;
    if (pair.LoadAndConvert((Folder() / "big.mk1").c_str()) != 0) return std::string();
    CMarkerFile marker;
    marker.Reset();
    marker.CreateLayers(10, 120.0f, 1000.0f);
    ConvertOldMarkerMk1(pair, marker);
    return marker.SaveFile(out.c_str()) == 0 ? out : std::string();
  }();
  return path;
}

void BM_Mk1ConvertedMarkerLoad(benchmark::State& state) {
  const std::string& path = ConvertedMarkerFile();
  if (path.empty()) {
    state.SkipWithError("no converted marker");
    return;
  }
  int pieces = 0;
  for (auto _ : state) {
    auto marker = std::make_unique<CMarkerFile>();
    marker->CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || marker->Load(in) != 0) state.SkipWithError("the load failed");
    state.PauseTiming();
    pieces = 0;
    for (int i = 0; i < marker->GetLayerCount(); ++i)
      if (const CMarkerLayer* layer = marker->GetLayer(i)) pieces += layer->GetPieceCount();
    marker.reset();
    state.ResumeTiming();
  }
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_Mk1ConvertedMarkerLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  MergeSmallFreesAtOnce();  // as the marker program sets its heap at start
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRead and conversion over a plain read of the same bytes (target: at most 10)\n");
  std::printf("  mrk %.2f\n", reporter.Ratio("BM_MrkReadAndConvert", "BM_MrkPlainRead"));
  std::printf("  mk1 %.2f\n", reporter.Ratio("BM_Mk1ReadAndConvert", "BM_Mk1PlainRead"));
  std::printf("  mk1 over the load of the marker it becomes, from its own file: %.2f\n",
              reporter.Ratio("BM_Mk1ReadAndConvert", "BM_Mk1ConvertedMarkerLoad"));
  benchmark::Shutdown();
  return 0;
}
