// The set-up's piece building: the placed pieces of a style of 20 pieces in 8 sizes
// with 10 sets each (a left and a right piece a set, side gaps and two notch cuts a
// piece) beside as many plain copies of a placed piece, and the merge of that marker
// after one size's quantity changed beside building it afresh, in the same run; the
// ratios are printed at the end (target: building at most 40 times the copying).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/PieceBuilding.h"
#include "markersetup/SetUpMerge.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "pattern/Shape.h"

namespace {

// Four benchmarks run in two pairs, each pair sharing its input so that only the measured step
// differs. MakeStyle supplies the style, which AddStyleToMarker turns into placed pieces on layer
// 0 of a marker; Built does both for the benchmarks that start from a finished marker. Set-up and
// teardown inside the loops sit between PauseTiming and ResumeTiming. The custom main hands the
// results to a RatioReporter, which divides one time by the other in each pair once the runs are
// over.
constexpr int kPieces = 20, kSizes = 8, kSets = 10;

std::unique_ptr<CMarkerStyle> MakeStyle(int extraSetsOfSizeOne) {
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  std::vector<CString> names;
  for (int s = 1; s <= kSizes; ++s) names.push_back(CString(std::to_string(s).c_str()));
  style->SetSizeNames(names);
  style->SetNotchCut(1);
  std::vector<int32_t> counts(kSizes, kSets), flags(size_t(kSizes) * 16, 0);
  // Only size 1 grows: with an argument of 1 it has 11 sets and the other seven sizes keep 10.
  counts[0] += extraSetsOfSizeOne;
  // Each size owns a row of 16 flags, the same 16 given to SetLayerSets, so set 8 of size 2 is at
  // 1 * 16 + 7 = 23. More than 16 sets in a size would outgrow its row.
  for (int s = 0; s < kSizes; ++s)
    for (int k = 7; k < 16; ++k) flags[size_t(s) * 16 + size_t(k)] = 1;  // sets 8 on reversed
  style->SetLayerSets(1, counts.data(), 16, flags.data());
  const float gaps[4] = {0.5f, 1.0f, 0.5f, 1.0f};
  for (int size = 1; size <= kSizes; ++size)
    for (int piece = 1; piece <= kPieces; ++piece) {
      CStylePiece* p = style->NewPiece();
      CPieceKey key;
      key.Set(1, piece, size, 1);
      p->SetKey(key);
      // Every piece and size gets its own outline: piece 1 in size 1 is 22 by 31, piece 20 in size
      // 8 is 48 by 38.
      const float w = 20 + piece + size, h = 30 + size;
      // The last point repeats the first, which closes the outline with a sixth edge.
      const std::vector<FPoint> outline = {{0, 0},     {w, 0},           {w, h * 0.6f}, {w * 0.8f, h},
                                           {w * 0.2f, h}, {0, h * 0.6f}, {0, 0}};
      AddOutlineLines(*p, outline);
      p->AddShape(NotchShape({3, {w / 2, 0}, {0, -1}, 0.6f, 0.4f}));
      p->AddShape(NotchShape({4, {w, h * 0.3f}, {1, 0}, 0.6f, 0.4f}));
      p->SetLayerUsed(1, 1);
      p->SetLayerQuantity(1, 1, 1);
      p->SetLayerRegionBox(1, gaps);
    }
  return style;
}

std::unique_ptr<CMarkerFile> Built(int extraSets) {
  auto file = std::make_unique<CMarkerFile>();
  file->CreateLayers(50, 150, 10000);
  auto style = MakeStyle(extraSets);
  markerfiles::AddStyleToMarker(*file, style);
  return file;
}

void BuildPlacedPieces(benchmark::State& state) {
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto file = std::make_unique<CMarkerFile>();
    file->CreateLayers(50, 150, 10000);
    auto style = MakeStyle(0);
    state.ResumeTiming();
    markerfiles::AddStyleToMarker(*file, style);
    made = file->GetLayer(0)->GetPieceCount();
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
  state.counters["pieces"] = made;
}
BENCHMARK(BuildPlacedPieces)->Unit(benchmark::kMillisecond);

void CopyPlacedPieces(benchmark::State& state) {
  auto file = Built(0);
  // A reference into the marker's own list, so file has to stay alive through the loop.
  const CPlacedPiece& model = *file->GetLayer(0)->GetPieces().GetAt(0);
  const int count = file->GetLayer(0)->GetPieceCount();
  std::vector<std::unique_ptr<CPlacedPiece>> copies(static_cast<size_t>(count));
  for (auto _ : state) {
    for (auto& c : copies) {
      c = std::make_unique<CPlacedPiece>();
      c->CopyFrom(model);
    }
    state.PauseTiming();
    // Emptied off the clock; otherwise the assignment in the next iteration would destroy the old
    // piece within the measured time.
    for (auto& c : copies) c.reset();
    state.ResumeTiming();
  }
  state.counters["pieces"] = count;
}
BENCHMARK(CopyPlacedPieces)->Unit(benchmark::kMillisecond);

void MergeAfterQuantityChange(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The merge changes the marker, so each iteration needs a new one.
    auto file = Built(0);
    file->GetStyle(0)->SetModified(true);
    CMarkerLayer& layer = *file->GetLayer(0);
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      CPlacedPiece* p = layer.GetPieces().GetAt(i);
      CPieceTransformAction move(40.0f * float(i), 0);
      p->DoAction(&move);
      p->SetBedNumber(1);
    }
    CMarkerStyleList setUp;
    auto changed = std::make_unique<CMarkerStyle>();
    changed->CopyFrom(*file->GetStyle(0));
    changed->AddSets(1, 1, 0, 1);
    // changed is null after the move, so edits to the style belong above this line.
    setUp.Add(std::move(changed));
    const int16_t reloaded = 0;
    state.ResumeTiming();
    markersetup::MergeSetUpIntoMarker(*file, setUp, 1, &reloaded);
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(MergeAfterQuantityChange)->Unit(benchmark::kMillisecond);

void BuildAfresh(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto file = std::make_unique<CMarkerFile>();
    file->CreateLayers(50, 150, 10000);
    // One extra set of size 1, 81 sets in place of 80, to match the quantity the merge is given.
    auto style = MakeStyle(1);
    state.ResumeTiming();
    markerfiles::AddStyleToMarker(*file, style);
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BuildAfresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Ratio looks the times up by these exact strings. A renamed, filtered out or failed benchmark
  // prints 0.00, which is no result rather than a good one. The times are in each benchmark's own
  // unit, so both of a pair must keep the same Unit: 80 ms over 4 ms gives 20.00.
  std::printf("\nbuilding over copying: %.2f (target: at most 40)\n",
              reporter.Ratio("BuildPlacedPieces", "CopyPlacedPieces"));
  std::printf("merging after a quantity change over building afresh: %.2f\n",
              reporter.Ratio("MergeAfterQuantityChange", "BuildAfresh"));
  benchmark::Shutdown();
  return 0;
}
