// Loading a PA file pair of 10,000 records and reading every record, and loading a
// large ".pa3" file, each beside a plain read of the same bytes in the same run: the
// ratio of the two says what the checks and the model cost over the disk (target: at
// most 10), printed after the table. The loaded files are freed outside the timed part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "bench/RatioReporter.h"
#include "convert/Pa3File.h"
#include "convert/PaFileStore.h"
#include "convert/tests/Pa3TestWriter.h"
#include "convert/tests/PaTestWriter.h"
#include "testkit/TempProgramFolder.h"

namespace {

// The files are built once, on the first call, and shared by the benchmarks here. Each benchmark
// takes its path before its loop, so the building never falls in the timed part.
const TempProgramFolder& Folder() {
  static const TempProgramFolder* folder = [] {
    auto* f = new TempProgramFolder(TempProgramFolder::kEmpty);
    CPaTestPair pair = PaSamplePair();
    // The size is tested only between rounds of five records, so the pair can end up to four
    // records over 10,000: starting from 3 records, 2,000 rounds would give 10,003.
    for (int i = 0; pair.records.size() < 10000; ++i) {
      // x runs through 0 to 96, so the added records repeat every 97 rounds.
      const float x = static_cast<float>(i % 97);
      pair.records.push_back(PaLine(x, 0, x + 1, 2));
      pair.records.push_back(PaArc(x, 1, 0.5f, 10, 300));
      pair.records.push_back(PaPolyline({{x, 0}, {x + 1, 1}, {x + 2, 0}, {x + 3, 1}}));
      pair.records.push_back(PaCurve({{x, 0}, {x + 1, 2}, {x + 3, 2}, {x + 4, 0}, {x + 5, 1}}));
      pair.records.push_back(PaText({x, 5}, 1, 0.8f, 1, 0, 1, 1, "SIZE 38"));
    }
    SavePaPair(pair, *f / "big");
    CPa3File pa3;
    FillPa3Sample(pa3);
    // Keys run from 3000 to 3399. Together the pieces add 24,000 elements of 40 floats each and
    // 20,000 points. The parentheses in the vector matter: 40 copies of e, where braces would give
    // two values.
    for (int p = 0; p < 400; ++p) {
      auto piece = std::make_unique<CPa3Piece>(&pa3);
      piece->key = 3000 + p;
      for (int e = 0; e < 60; ++e) AddPa3Element(*piece, 8, 20, std::vector<float>(40, static_cast<float>(e)));
      for (int i = 0; i < 50; ++i) piece->AddPoint()->x = static_cast<float>(i);
      pa3.pieces.push_back(std::move(piece));
    }
    SavePa3File(pa3, *f / "big.pa3");
    return f;
  }();
  return *folder;
}

void BM_PairLoadAndReadEveryRecord(benchmark::State& state) {
  const std::string path = Folder() / "big.pa1";
  // The buffers are allocated once, before the loop, and serve every record, so their allocation
  // is not timed.
  std::vector<uint8_t> data(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
  uint8_t entry[kPaEntrySize];
  for (auto _ : state) {
    auto store = std::make_unique<CPaFileStore>();
    if (store->OpenPair(1, "", path.c_str()) != 0) state.SkipWithError("pair refused");
    store->SetBufferState(2);
    // Records are numbered from 1, and the last number equals the count.
    for (int n = 1; n <= store->GetRecordCount(); ++n) {
      store->ReadRecord(n, entry, data, companion);
      CBoundBox box;
      // The 16-bit value at the start of the entry just read tells the bounds call how to take the
      // two buffers, so the read must come first.
      CPaFileStore::GetRecordBounds(PaGetI16(entry), data, companion, &box);
      benchmark::DoNotOptimize(box);
    }
    state.PauseTiming();
    // Left to the closing brace, the store would be freed after the clock resumes and its teardown
    // would be timed.
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PairLoadAndReadEveryRecord)->Unit(benchmark::kMillisecond);

void BM_PairPlainRead(benchmark::State& state) {
  const std::string index = Folder() / "big.pa1", data = Folder() / "big.pa2";
  std::vector<uint8_t> a, b;
  for (auto _ : state) {
    // Both files of the pair are read in each iteration, so the divisor of the ratio covers the
    // bytes of the two together.
    ReadWholeFile(index.c_str(), a, false);
    ReadWholeFile(data.c_str(), b, false);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_PairPlainRead)->Unit(benchmark::kMillisecond);

void BM_Pa3Load(benchmark::State& state) {
  const std::string path = Folder() / "big.pa3";
  for (auto _ : state) {
    auto file = std::make_unique<CPa3File>();
    if (file->Load(path.c_str()) != 0) state.SkipWithError("file refused");
    benchmark::DoNotOptimize(file->pieces.size());
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Pa3Load)->Unit(benchmark::kMillisecond);

void BM_Pa3PlainRead(benchmark::State& state) {
  const std::string path = Folder() / "big.pa3";
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    ReadWholeFile(path.c_str(), bytes, false);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_Pa3PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the library's own flags, so whatever is left is a mistyped
  // argument and ends the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nLoad over a plain read of the same bytes (target: at most 10)\n");
  // The ratios exist only once the run has filled the reporter. The names must match the
  // registered functions letter for letter; 30 ms against 10 ms prints 3.00.
  std::printf("  PA pair %.2f\n", reporter.Ratio("BM_PairLoadAndReadEveryRecord", "BM_PairPlainRead"));
  std::printf("  pa3     %.2f\n", reporter.Ratio("BM_Pa3Load", "BM_Pa3PlainRead"));
  benchmark::Shutdown();
  return 0;
}
