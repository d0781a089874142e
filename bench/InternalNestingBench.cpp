// The internal nesting engine on the published strip-packing instances, each scaled so
// that its board height is a 150 cm fabric: wall time of a whole run, with the pieces
// laid of those demanded, the used strip length and the utilization (the laid pieces'
// area over the used length times 150) as counters; each instance serially and with 2,
// 4 and the hardware threads as workers (argument 0). Beside it, half-automatic
// placement of all of an instance's pieces in one call, as the part table hands them
// over. The comparison with a peer nester is nesting_bench's.
#include <benchmark/benchmark.h>

#include <string>

#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "nesting/HalfAuto.h"
#include "nesting/tests/EsicupNesting.h"

namespace {

void InternalRun(benchmark::State& state, const std::string& name) {
  const std::string path = std::string(VK_NESTING_DIR) + "/" + name + "/" + name + ".xml";
  NestedInstance n;
  for (auto _ : state) {
    state.PauseTiming();
    n = LoadInstance(path);
    state.ResumeTiming();
    if (!n.bed) {
      state.SkipWithError("instance not found");
      return;
    }
    NestInstance(n, nullptr, static_cast<int>(state.range(0)));
  }
  state.counters["laid"] = n.laid;
  state.counters["demanded"] = static_cast<double>(n.pieces.size());
  state.counters["length_cm"] = n.usedLength;
  state.counters["util_pct"] = 100.0 * n.utilization;
}

void WorkerCounts(benchmark::internal::Benchmark* b) {
  b->ArgName("workers");
  for (int w : {1, 2, 4, 0}) b->Arg(w);
  b->Unit(benchmark::kMillisecond);
}

// Every piece put on bed 1 and placed half-automatically in one call.
void HalfAutoRun(benchmark::State& state, const std::string& name) {
  const std::string path = std::string(VK_NESTING_DIR) + "/" + name + "/" + name + ".xml";
  NestedInstance n;
  int16_t result = 0;
  for (auto _ : state) {
    state.PauseTiming();
    n = LoadInstance(path);
    if (!n.bed) {
      state.SkipWithError("instance not found");
      return;
    }
    CPlacedPieceList pieces;
    for (CPlacedPiece* p : n.pieces) {
      n.bed->Layer().RecordPieceAction(p, std::make_unique<CPieceBedAction>(1));
      pieces.Add(p);
    }
    state.ResumeTiming();
    nesting::HalfAutoOptions options;
    options.workers = 0;
    result = nesting::PlaceHalfAutomatic(*n.bed->File(), 1, pieces, options);
  }
  int laid = 0;
  float length = 0;
  for (size_t i = 0; i < n.pieces.size(); ++i) {
    float box[4];
    n.pieces[i]->GetBoundingBox(box);
    // A piece still where it waited was not placed.
    float was[4];
    BoxOf(n.before[i], was);
    if (box[0] == was[0] && box[1] == was[1]) continue;
    ++laid;
    length = std::max(length, box[2]);
  }
  state.counters["laid"] = laid;
  state.counters["demanded"] = static_cast<double>(n.pieces.size());
  state.counters["length_cm"] = length;
  state.counters["all_placed"] = result == 0 ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(InternalRun, shirts, std::string("shirts"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, trousers, std::string("trousers"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, albano, std::string("albano"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, dagli, std::string("dagli"))->Apply(WorkerCounts);

BENCHMARK_CAPTURE(HalfAutoRun, shirts, std::string("shirts"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HalfAutoRun, trousers, std::string("trousers"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
