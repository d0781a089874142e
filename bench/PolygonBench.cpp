// The polygon kernel's overlap test and outline subtraction on the sample patterns'
// piece outlines, beside Clipper's intersection and difference of the same pairs in
// the same run; the ratios (kernel time over Clipper time) are printed at the end.
// Each pair is a piece and the next piece moved onto its right edge, so the two
// overlap in part by 15 cm ("edge" pairs), or only by 2 cm of their boxes ("near"
// pairs, where the outlines' curved edges may keep them apart).
// Clipper takes integer points: the outlines are converted once, at 0.001 cm, before
// timing, so its figures hold no conversion.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/SubtractOutline.h"
#include "polygon/tests/SampleOutlines.h"

namespace {

using Outline = std::vector<FPoint>;
constexpr double kClipperScale = 1000;

struct Pair {
  Outline a, b;
  float boxA[4], boxB[4];
  ClipperLib::Path pathA, pathB;
};

void Bounds(const Outline& o, float box[4]) {
  box[0] = box[2] = o[0].x;
  box[1] = box[3] = o[0].y;
  for (const FPoint& p : o) {
    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
  }
}

ClipperLib::Path ToPath(const Outline& o) {
  ClipperLib::Path path;
  for (size_t i = 0; i + 1 < o.size(); ++i)  // Clipper closes paths itself
    path.emplace_back(ClipperLib::cInt(std::llround(o[i].x * kClipperScale)),
                      ClipperLib::cInt(std::llround(o[i].y * kClipperScale)));
  return path;
}

// `overlapX` is how far B's box reaches left past A's right edge.
std::vector<Pair> MakePairs(float overlapX) {
  const auto outlines = LoadAllSampleOutlines(VK_BENCH_PROGRAM_DIR);
  std::vector<Pair> pairs;
  for (size_t i = 0; i < outlines.size(); ++i) {
    Pair p;
    p.a = outlines[i];
    p.b = outlines[(i + 1) % outlines.size()];
    Bounds(p.a, p.boxA);
    float box[4];
    Bounds(p.b, box);
    // Odd offsets keep the pairs in general position.
    const float dx = p.boxA[2] - overlapX - box[0] + 0.0173f;
    const float dy = (p.boxA[1] + p.boxA[3]) / 2 - (box[1] + box[3]) / 2 + 0.0311f;
    for (FPoint& q : p.b) q.x += dx, q.y += dy;
    Bounds(p.b, p.boxB);
    p.pathA = ToPath(p.a);
    p.pathB = ToPath(p.b);
    pairs.push_back(std::move(p));
  }
  return pairs;
}

const std::vector<Pair>& EdgePairs() {
  static const std::vector<Pair> pairs = MakePairs(15);
  return pairs;
}
const std::vector<Pair>& NearPairs() {
  static const std::vector<Pair> pairs = MakePairs(2);
  return pairs;
}
const std::vector<Pair>& PairsOf(int set) { return set == 0 ? EdgePairs() : NearPairs(); }
const char* SetName(int set) { return set == 0 ? "edge" : "near"; }

void KernelOverlap(benchmark::State& state) {
  const auto& pairs = PairsOf(int(state.range(0)));
  if (pairs.empty()) return state.SkipWithError("no sample outlines (build vk_sample_files)");
  for (auto _ : state)
    for (const Pair& p : pairs)
      benchmark::DoNotOptimize(TestOverlapBeyondTolerance(p.a.data(), int(p.a.size()), p.boxA, p.b.data(),
                                                          int(p.b.size()), p.boxB, 0.01f));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pairs.size()));
  state.SetLabel(SetName(int(state.range(0))));
}

ClipperLib::Paths Clip(const Pair& p, ClipperLib::ClipType type) {
  ClipperLib::Clipper c;
  c.AddPath(p.pathA, ClipperLib::ptSubject, true);
  c.AddPath(p.pathB, ClipperLib::ptClip, true);
  ClipperLib::Paths out;
  c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return out;
}

void TimeClipper(benchmark::State& state, ClipperLib::ClipType type) {
  const auto& pairs = PairsOf(int(state.range(0)));
  if (pairs.empty()) return state.SkipWithError("no sample outlines (build vk_sample_files)");
  for (auto _ : state)
    for (const Pair& p : pairs) benchmark::DoNotOptimize(Clip(p, type).data());
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pairs.size()));
  state.SetLabel(SetName(int(state.range(0))));
}

void ClipperIntersection(benchmark::State& state) { TimeClipper(state, ClipperLib::ctIntersection); }
void ClipperDifference(benchmark::State& state) { TimeClipper(state, ClipperLib::ctDifference); }

void KernelSubtract(benchmark::State& state) {
  const auto& pairs = PairsOf(int(state.range(0)));
  if (pairs.empty()) return state.SkipWithError("no sample outlines (build vk_sample_files)");
  for (auto _ : state)
    for (const Pair& p : pairs) {
      SubtractResult out;
      benchmark::DoNotOptimize(
          SubtractOutline(p.a.data(), int16_t(p.a.size()), p.b.data(), int16_t(p.b.size()), &out));
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pairs.size()));
  state.SetLabel(SetName(int(state.range(0))));
}

BENCHMARK(KernelOverlap)->Arg(0)->Arg(1);
BENCHMARK(ClipperIntersection)->Arg(0)->Arg(1);
BENCHMARK(KernelSubtract)->Arg(0)->Arg(1);
BENCHMARK(ClipperDifference)->Arg(0)->Arg(1);

// What the two computed on the same pairs, so the ratios compare like with like:
// how many pairs each finds overlapping, and the summed areas left by subtraction.
void PrintAgreement() {
  for (int set = 0; set < 2; ++set) {
    int kernelOverlaps = 0, clipperOverlaps = 0, done = 0, untouched = 0, failed = 0;
    double kernelArea = 0, clipperArea = 0;
    for (const Pair& p : PairsOf(set)) {
      kernelOverlaps += TestOverlapBeyondTolerance(p.a.data(), int(p.a.size()), p.boxA, p.b.data(),
                                                   int(p.b.size()), p.boxB, 0.01f);
      double shared = 0;
      for (const auto& path : Clip(p, ClipperLib::ctIntersection)) shared += ClipperLib::Area(path);
      clipperOverlaps += shared / (kClipperScale * kClipperScale) > 0.01;
      double left = 0;
      for (const auto& path : Clip(p, ClipperLib::ctDifference)) left += ClipperLib::Area(path);
      SubtractResult out;
      const int16_t code = SubtractOutline(p.a.data(), int16_t(p.a.size()), p.b.data(), int16_t(p.b.size()), &out);
      if (code == kSubtractDone) {
        ++done;
        clipperArea += left / (kClipperScale * kClipperScale);
        size_t at = 0;
        for (int16_t n : out.counts) {
          double twice = 0;
          for (int i = 0; i + 1 < n; ++i)
            twice += double(out.points[at + i].x) * out.points[at + i + 1].y -
                     double(out.points[at + i + 1].x) * out.points[at + i].y;
          kernelArea += twice / 2;
          at += size_t(n);
        }
      } else if (code == kSubtractUntouched) {
        ++untouched;
      } else {
        ++failed;
      }
    }
    std::printf("%s pairs: %zu; overlapping: kernel %d, Clipper %d; subtraction done %d (area kernel %.3f, "
                "Clipper %.3f cm2), untouched %d, failed %d\n",
                SetName(set), PairsOf(set).size(), kernelOverlaps, clipperOverlaps, done, kernelArea,
                clipperArea, untouched, failed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nKernel time over Clipper time (below 1: the kernel is faster)\n");
  for (const char* set : {"0", "1"}) {
    const auto ratio = [&](const char* kernel, const char* clipper) {
      const auto k = reporter.times.find(std::string(kernel) + "/" + set);
      const auto c = reporter.times.find(std::string(clipper) + "/" + set);
      if (k == reporter.times.end() || c == reporter.times.end() || c->second <= 0) return;
      std::printf("  %-28s over %-22s %s pairs: %.3f\n", kernel, clipper, SetName(set[0] - '0'),
                  k->second / c->second);
    };
    ratio("KernelOverlap", "ClipperIntersection");
    ratio("KernelSubtract", "ClipperDifference");
  }
  PrintAgreement();
  benchmark::Shutdown();
  return 0;
}
