// The stripe solver on a style of 40 pieces in 10 sizes with five matching points
// each (pieces linked in a chain in direction 1 at coincident points, some points tied
// to the fabric where they agree), beside a weighted union-find over the same points
// in the same run; the ratio is printed at the end (target: at most 20).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "marker/MarkerLayer.h"
#include "markersetup/MatchTable.h"
#include "markersetup/StripeSolver.h"
#include "markersetup/tests/PhaseUnion.h"

namespace {

constexpr int kPieces = 40, kSizes = 10, kPoints = 5;

struct BenchPoint {
  float x, y;
  int16_t groups[2], flags[2];
  float offsets[2];
  CMatchPoint* match;
};

struct Style {
  CMarkerLayer layer;
  CMatchTable table;
  float repeat = 0;
  // [size][piece][point]
  std::vector<std::vector<std::vector<BenchPoint>>> points;
};

Style& TheStyle() {
  static Style* style = [] {
    auto* s = new Style;
    const float cells[] = {1.5f, 2.0f, 0.5f};
    s->layer.GetRules().SetRotations(1, 0.0f, 2, 90.0f);
    s->layer.GetRules().SetSpacings(3, cells);
    s->repeat = 4.0f;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-15.0f, 15.0f);
    s->points.resize(kSizes);
    for (int size = 0; size < kSizes; ++size) {
      auto& pieces = s->points[size];
      pieces.resize(kPieces);
      float shift = 0;  // each piece moved so that its first point lies on the last one's
      for (int p = 0; p < kPieces; ++p) {
        const float ox = 30.0f * p, oy = 0;
        for (int k = 0; k < kPoints; ++k) {
          BenchPoint bp{ox + spread(rng), oy + spread(rng), {-1, -1}, {1, 0}, {0, 0}, nullptr};
          pieces[p].push_back(bp);
        }
        if (p > 0) {
          shift = pieces[p - 1][kPoints - 1].y - pieces[p][0].y;
          for (BenchPoint& bp : pieces[p]) bp.y += shift;
        }
        auto* list = s->table.GetPointList(p + 1, size + 1);
        for (int k = 0; k < kPoints; ++k) {
          auto m = std::make_unique<CMatchPoint>();
          m->m_pieceNumber = p + 1;
          m->m_sizeNumber = size + 1;
          m->m_index = k;
          pieces[p][k].match = list->Add(std::move(m));
        }
      }
      // The chain: piece p's first point with piece p - 1's last; every fifth piece's
      // middle point tied where the chain puts it.
      for (int p = 1; p < kPieces; ++p)
        s->table.AddLink(pieces[p][0].match, pieces[p - 1][kPoints - 1].match, 1, 0);
      for (int p = 0; p < kPieces; p += 5) {
        BenchPoint& bp = pieces[p][2];
        bp.groups[0] = 0;
        bp.offsets[0] = std::fmod(bp.y - 0.0f + 1000.0f * s->repeat, s->repeat);
      }
    }
    s->table.ResetGroups();
    s->table.NumberGroups(0);
    return s;
  }();
  return *style;
}

void SolveStyle(benchmark::State& state) {
  Style& s = TheStyle();
  int conflicts = 0;
  for (auto _ : state) {
    CStripeSolverSet set;
    for (int size = 0; size < kSizes; ++size) {
      CStripeSolver* solver = set.GetSolver(1, 1, size + 1);
      solver->m_layer = &s.layer;
      for (auto& piece : s.points[size]) {
        solver->Reset();
        for (const BenchPoint& bp : piece) {
          int16_t flags[2] = {bp.flags[0], bp.flags[1]};
          conflicts += solver->AddPoint(bp.x, bp.y, flags, bp.groups, bp.offsets, bp.match);
        }
        conflicts += solver->MergeBands();
      }
      for (auto& piece : s.points[size])
        for (const BenchPoint& bp : piece) {
          int16_t group;
          float offset;
          benchmark::DoNotOptimize(solver->GetGridResult(1, bp.match, &group, &offset));
        }
    }
  }
  if (conflicts != 0) state.SkipWithError("the style should solve");
}
BENCHMARK(SolveStyle)->Unit(benchmark::kMicrosecond);

void UnionFindStyle(benchmark::State& state) {
  Style& s = TheStyle();
  for (auto _ : state) {
    for (int size = 0; size < kSizes; ++size) {
      PhaseUnion u(kPieces * kPoints, s.repeat);
      const auto& pieces = s.points[size];
      for (int p = 0; p < kPieces; ++p) {
        for (int k = 1; k < kPoints; ++k) u.Relate(p * kPoints, p * kPoints + k, pieces[p][k].y - pieces[p][0].y);
        if (p > 0) u.Relate(p * kPoints, (p - 1) * kPoints + kPoints - 1, 0.0);
        for (int k = 0; k < kPoints; ++k)
          if (pieces[p][k].groups[0] == 0) u.Tie(p * kPoints + k, pieces[p][k].offsets[0]);
      }
      double sum = 0;
      for (int i = 0; i < kPieces * kPoints; ++i) sum += u.Tied(i) ? u.Position(i) : 0;
      benchmark::DoNotOptimize(sum);
      if (u.WorstMismatch() > 0.05) state.SkipWithError("the style should agree");
    }
  }
}
BENCHMARK(UnionFindStyle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nsolving over the union-find: %.2f (target: at most 20)\n",
              reporter.Ratio("SolveStyle", "UnionFindStyle"));
  benchmark::Shutdown();
  return 0;
}
