// Timing of the kernel's hot paths: curve smoothing, segment crossings and the
// crossings of a long curve, each over a large fixed batch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"

namespace {

// Curves of `points` control points on a wavy course, each followed by its trim
// cell, laid out one after the other.
std::vector<FPoint> MakeCurves(int curves, int points) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-2, 2);
  std::vector<FPoint> all;
  for (int c = 0; c < curves; ++c) {
    for (int i = 0; i < points; ++i)
      all.push_back({i * 5.0f + jitter(rng), 10 * std::sin(i * 0.7f) + jitter(rng)});
    all.push_back({0, 0});
  }
  return all;
}

void BM_SmoothCurveLevel3(benchmark::State& state) {
  const int curves = 1000, points = static_cast<int>(state.range(0));
  std::vector<FPoint> all = MakeCurves(curves, points);
  std::vector<FPoint> out(points * 8);
  for (auto _ : state) {
    for (int c = 0; c < curves; ++c) {
      int count;
      SmoothCurve(3, &all[c * (points + 1)], points, out.data(), &count);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * curves);
}
BENCHMARK(BM_SmoothCurveLevel3)->Arg(4)->Arg(20)->Arg(200);

// The same curves smoothed side by side, up to range(1) at a time (4: with AVX where
// the machine has it), as a plot job smooths the curves it meets first.
void BM_SmoothCurvesTogetherLevel3(benchmark::State& state) {
  const int curves = 1000, points = static_cast<int>(state.range(0)), most = static_cast<int>(state.range(1));
  std::vector<FPoint> all = MakeCurves(curves, points);
  std::vector<std::vector<FPoint>> out(4, std::vector<FPoint>(points * 8));
  FPoint* outs[4] = {out[0].data(), out[1].data(), out[2].data(), out[3].data()};
  for (auto _ : state) {
    for (int c = 0; c < curves; c += 4) {
      const FPoint* in[4];
      for (int k = 0; k < 4; ++k) in[k] = &all[(c + k) * (points + 1)];
      int counts[4];
      int16_t results[4];
      SmoothCurves(3, points, in, outs, counts, results, 4, most);
      benchmark::DoNotOptimize(out[3].data());
    }
  }
  state.SetItemsProcessed(state.iterations() * curves);
}
BENCHMARK(BM_SmoothCurvesTogetherLevel3)->ArgsProduct({{4, 20, 200}, {2, 4}});

void BM_IntersectSegments(benchmark::State& state) {
  const int pairs = 100000;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-50, 50);
  std::vector<FPoint> pts(pairs * 4);
  for (FPoint& p : pts) p = {coord(rng), coord(rng)};
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < pairs; ++i) {
      FPoint x;
      hits += IntersectSegments(pts[4 * i], pts[4 * i + 1], pts[4 * i + 2], pts[4 * i + 3], &x) >= 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_IntersectSegments);

void BM_CurveCrossingsWithLine(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<FPoint> curve = MakeCurves(1, points);
  SegmentRecord line;
  MakeSegment({0, 1}, {1, 1.2f}, &line);
  std::vector<FPoint> out(kMaxCurveCrossings);
  for (auto _ : state) {
    int count;
    IntersectCurveWith(curve.data(), points, kGeomLine, &line, 0, out.data(), &count);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_CurveCrossingsWithLine)->Arg(20)->Arg(500);

void BM_CurveCrossingsWithCurve(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<FPoint> a = MakeCurves(1, points);
  std::vector<FPoint> b = MakeCurves(1, points);
  for (int i = 0; i < points; ++i) b[i].y = -b[i].y + 1;
  std::vector<FPoint> out(kMaxCurveCrossings);
  for (auto _ : state) {
    int count;
    IntersectCurveWith(a.data(), points, kGeomSmoothCurve, b.data(), points, out.data(), &count);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_CurveCrossingsWithCurve)->Arg(20)->Arg(100);

}  // namespace
