// Timing of the engine's intersections of curve pairs and of outline polygons over
// a generated pattern: pieces whose outlines mix lines, arcs and curves. Then the
// growth of merging two outlines that cross each other at every side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/Memory.h"
#include "geometry/GeometryEngine.h"

namespace {

struct GeneratedPattern {
  std::vector<CGeoRef> outlines;  // one composite per piece
  std::vector<CGeoRef> curves;    // every curve of every outline
  std::vector<int32_t> senses;    // all positive: the outlines run their own way
};

CGeoRef Curve(CGeometryEngine& e, std::vector<FPoint> points) {
  const auto n = static_cast<int16_t>(points.size());
  points.push_back({0, 0});
  return e.MakeElement(kGeomSmoothCurve, &n, &points[0].x);
}

// Each piece: a wavy curved top, a right side line, a bottom arc and a left line.
GeneratedPattern MakePattern(CGeometryEngine& e, int pieces, int controlPoints) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
  GeneratedPattern p;
  for (int k = 0; k < pieces; ++k) {
    const float x0 = 60.0f * (k % 10), y0 = 80.0f * static_cast<float>(k / 10), w = 50, h = 60;
    std::vector<FPoint> top;
    for (int i = 0; i < controlPoints; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(controlPoints - 1);
      top.push_back({x0 + w * t, y0 + h + 4 * std::sin(t * 6.0f) + (i > 0 && i + 1 < controlPoints ? jitter(rng) : 0)});
    }
    const CGeoRef curve = Curve(e, top);
    float rx = x0 + w, ry1 = y0 + h, ry0 = y0 + 10;
    const CGeoRef right = e.MakeLineXY(&rx, &ry1, &rx, &ry0);
    const float arc[5] = {x0 + w / 2, y0 + 10 + std::sqrt(3.0f) * w / 2, w, 300, 240};
    const CGeoRef bottom = e.MakeSimpleElement(kGeomArc, arc);
    float lx = x0, ly0 = y0 + 10, ly1 = y0 + h;
    const CGeoRef left = e.MakeLineXY(&lx, &ly0, &lx, &ly1);
    const CGeoRef parts[4] = {curve, right, bottom, left};
    p.outlines.push_back(e.MakeComposite(CGeoRef{}, parts, 4));
    p.curves.push_back(curve);
  }
  p.senses.assign(4, 1);
  return p;
}

// Each curve against a crossing curve of the same pattern's next piece moved onto it.
void BM_IntersectCurvePairs(benchmark::State& state) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  const GeneratedPattern p = MakePattern(e, 100, static_cast<int>(state.range(0)));
  std::vector<CGeoRef> crossing;
  for (size_t k = 0; k < p.curves.size(); ++k) {
    const float x0 = 60.0f * static_cast<float>(k % 10) + 25, y0 = 80.0f * static_cast<float>(k / 10);
    crossing.push_back(Curve(e, {{x0 - 10, y0 + 40}, {x0 - 3, y0 + 60}, {x0 + 3, y0 + 75}, {x0 + 10, y0 + 90}}));
  }
  float rx = 0, ry = 0;
  const CGeoRef ref = e.MakePoint(&rx, &ry);
  int found = 0;
  for (auto _ : state) {
    const CPoolScope pool(e);
    for (size_t k = 0; k < p.curves.size(); ++k)
      found += e.Intersect(p.curves[k], crossing[k], ref).kind == kGeomPoint;
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.curves.size()));
}
BENCHMARK(BM_IntersectCurvePairs)->Arg(6)->Arg(24);

void BM_OutlinePoints(benchmark::State& state) {
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  const GeneratedPattern p = MakePattern(e, 100, static_cast<int>(state.range(0)));
  CPointArray polygon;
  int64_t points = 0;
  for (auto _ : state) {
    const CPoolScope pool(e);
    for (const CGeoRef& outline : p.outlines) {
      e.GetOutlinePoints(outline, p.senses.data(), &polygon);
      points += polygon.GetSize();
    }
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.outlines.size()));
}
BENCHMARK(BM_OutlinePoints)->Arg(6)->Arg(24);

// Two outlines of n components each that cross about n times: a circle of chords
// and arcs, and a zigzag about it. The figure of the merge's growth.
struct CrossingOutlines {
  CGeoRef a, b;
  std::vector<int32_t> na, nb;
};

CrossingOutlines MakeCrossingOutlines(CGeometryEngine& e, int n) {
  CrossingOutlines o;
  const float radius = static_cast<float>(n) / 6.2831853f;  // sides about 1 cm long
  const auto at = [&](double angle, float r) {
    return FPoint{static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))};
  };
  std::vector<CGeoRef> sidesA, sidesB;
  for (int i = 0; i < n; ++i) {
    const double from = 6.283185307 * i / n, to = 6.283185307 * (i + 1) / n;
    FPoint p = at(from, radius), q = at(to, radius);
    if (i % 4 == 3) {
      const float arc[5] = {0, 0, radius, static_cast<float>(from * 57.29577951), static_cast<float>(to * 57.29577951)};
      sidesA.push_back(e.MakeSimpleElement(kGeomArc, arc));
    } else {
      sidesA.push_back(e.MakeLineXY(&p.x, &p.y, &q.x, &q.y));
    }
    const double middle = (from + to) / 2, next = middle + 6.283185307 / n;
    FPoint u = at(middle, radius + (i % 2 == 0 ? 0.4f : -0.4f)), v = at(next, radius + (i % 2 == 0 ? -0.4f : 0.4f));
    sidesB.push_back(e.MakeLineXY(&u.x, &u.y, &v.x, &v.y));
    o.na.push_back(i + 1);
    o.nb.push_back(n + i + 1);
  }
  o.a = e.MakeComposite(CGeoRef{}, sidesA.data(), static_cast<int16_t>(n));
  o.b = e.MakeComposite(CGeoRef{}, sidesB.data(), static_cast<int16_t>(n));
  return o;
}

void BM_MergeOutlines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  const CrossingOutlines o = MakeCrossingOutlines(e, n);
  int64_t parts = 0;
  for (auto _ : state) {
    const CPoolScope pool(e);
    CGeoRef out;
    int32_t* numbers = nullptr;
    if (e.MergeOutlines(o.a, o.na.data(), o.b, o.nb.data(), &out, &numbers) != 0) state.SkipWithError("no merge");
    parts += out.count;
    FreeMem(numbers);
  }
  state.counters["parts"] = static_cast<double>(parts) / static_cast<double>(state.iterations());
  state.SetComplexityN(n);
}
BENCHMARK(BM_MergeOutlines)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond)->Complexity();

// The floor of any merge: every component of both outlines expanded once.
void BM_MergeReadOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CGeometryEngine e;
  e.PoolMark(kMarkCreate);
  const CrossingOutlines o = MakeCrossingOutlines(e, n);
  double sum = 0;
  for (auto _ : state) {
    for (const CGeoRef& outline : {o.a, o.b})
      for (int i = 1; i <= n; ++i) {
        CExpansion x;
        e.Expand(e.GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), x);
        if (x.points != nullptr) sum += x.points[0];
      }
  }
  benchmark::DoNotOptimize(sum);
  state.SetComplexityN(n);
}
BENCHMARK(BM_MergeReadOnly)->RangeMultiplier(2)->Range(128, 4096)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
