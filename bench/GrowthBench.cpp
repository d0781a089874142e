// How appending and curve crossings grow with their size: the small arrays, the
// engine's cell pool and the crossings of two curves. Each runs over a range of sizes
// and reports its fitted growth; a plain std::vector append of the same items is the
// machine's own limit for the appends, measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "geometry/GeometryEngine.h"

namespace {

// Arrays that grow by a fixed step copy n^2 / step items: up to 128 K items keeps the
// quadratic form measurable; the pool grows by 4096 cells at a time and goes to 2 M.
constexpr int64_t kArrayFewest = 1 << 10;
constexpr int64_t kArrayMost = 1 << 17;
constexpr int64_t kPoolFewest = 1 << 14;
constexpr int64_t kPoolMost = 1 << 21;

void BM_VectorAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VectorAppend)->RangeMultiplier(2)->Range(kArrayFewest, kPoolMost)->Complexity();

void BM_IntArrayAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CIntArray a;
    for (int i = 0; i < n; ++i) a.Add(i);
    benchmark::DoNotOptimize(a.GetData());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IntArrayAdd)->RangeMultiplier(2)->Range(kArrayFewest, kArrayMost)->Complexity();

void BM_PointArrayAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CPointArray a;
    for (int i = 0; i < n; ++i) a.Add(static_cast<float>(i), 1);
    benchmark::DoNotOptimize(a.GetData());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PointArrayAdd)->RangeMultiplier(2)->Range(kArrayFewest, kArrayMost)->Complexity();

// Appending a few points at a time, as outline builders do.
void BM_PointArrayAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FPoint few[3] = {{1, 2}, {3, 4}, {5, 6}};
  for (auto _ : state) {
    CPointArray a;
    for (int i = 0; i < n; i += 3) a.Append(3, few);
    benchmark::DoNotOptimize(a.GetData());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PointArrayAppend)->RangeMultiplier(2)->Range(kArrayFewest, kArrayMost)->Complexity();

// One cell at a time, as the makers append their results.
void BM_EnginePoolAppend(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GeoCell cell{};
  for (auto _ : state) {
    CGeometryEngine engine;
    engine.PoolMark(kMarkCreate);
    for (int i = 0; i < n; ++i) {
      int32_t at = 0;
      engine.PoolAccess(kPoolAppend, &at, 1, &cell, 1);
    }
    benchmark::DoNotOptimize(engine.GetCellCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnginePoolAppend)->RangeMultiplier(2)->Range(kPoolFewest, kPoolMost)->Complexity();

// Two wavy curves of n control points that cross about once per wave; the curves get
// longer with n, as a long seam does.
std::vector<FPoint> WavyCurve(int points, float flip, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(-1, 1);
  std::vector<FPoint> curve;
  for (int i = 0; i < points; ++i)
    curve.push_back({i * 5.0f + jitter(rng), flip * 10 * std::sin(i * 0.7f) + jitter(rng)});
  curve.push_back({0, 0});  // trim cell: the whole curve
  return curve;
}

void BM_CurveCrossingsWithCurve(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const std::vector<FPoint> a = WavyCurve(points, 1, 7);
  const std::vector<FPoint> b = WavyCurve(points, -1, 8);
  std::vector<FPoint> out(kMaxCurveCrossings);
  int count = 0;
  for (auto _ : state) {
    IntersectCurveWith(a.data(), points, kGeomSmoothCurve, b.data(), points, out.data(), &count);
    benchmark::DoNotOptimize(count);
  }
  state.counters["crossings"] = count;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CurveCrossingsWithCurve)->RangeMultiplier(2)->Range(16, 1024)->Complexity();

}  // namespace
