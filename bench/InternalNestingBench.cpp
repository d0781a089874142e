// The internal nesting engine on the published strip-packing instances, each scaled so
// that its board height is a 150 cm fabric: wall time of a whole run, with the pieces
// laid of those demanded, the used strip length and the utilization (the laid pieces'
// area over the used length times 150) as counters; each instance serially and with 2,
// 4 and the hardware threads as workers (argument 0). The comparison with a peer nester
// is nesting_bench's.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_CAPTURE(InternalRun, shirts, std::string("shirts"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, trousers, std::string("trousers"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, albano, std::string("albano"))->Apply(WorkerCounts);
BENCHMARK_CAPTURE(InternalRun, dagli, std::string("dagli"))->Apply(WorkerCounts);

BENCHMARK_MAIN();
