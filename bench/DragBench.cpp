// One event of a piece drag on the sample marker's first bed of 200 pieces, in
// the main view's raster (1280 x 240 pixels showing the whole bed): the carried piece's
// XOR outline drawn again to erase it, the piece moved one event behind the pointer and
// its outline drawn at the new place (one piece, and a selection of 20 carried), as the marker view's drag tool does on each
// pointer motion; beside one full repaint of the same view (the background cleared,
// then the fabric, every piece, the grids and lines the default tool paints) in the
// same run. Each round times a batch of drag events and one repaint; the minima and
// medians of both and the ratio of the minima (event over repaint) are reported. With
// VK_BENCH_PICTURE=STEM the view with the carried outlines shown is written to
// STEM-<carried>.png.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdDragPiece.h"
#include "markertools/CmdMarkPart.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/ui/Display.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Rounds of a batch of drag events and one repaint; odd, so the median is one round's.
constexpr int kRounds = 31;
constexpr int kEventsPerRound = 40;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double Minimum(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

std::vector<COLORREF> Pixels(wstest::MainViewRaster& raster) {
  std::vector<COLORREF> out;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) out.push_back(raster.dc.GetPixel(x, y));
  return out;
}

std::map<int, std::pair<double, double>> g_ratios;  // by carried pieces: wall, CPU
int g_pieces = 0;

void BM_DragEventBesideRepaint(benchmark::State& state) {
  InitDisplay(DisplayKind::kHeadless);
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  if (!folder.Ok()) {
    state.SkipWithError("no program folder");
    return;
  }
  BuildSampleMarker(g_markerFile, 198);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  wstest::MainViewRaster raster;
  if (layer == nullptr || !raster.Open(1280, 240, WorldRect{0, -10, 1150, 130})) {
    state.SkipWithError("no marker or raster");
    return;
  }
  CDevicePainter* ctx = &raster.painter;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, 1);
  g_pieces = inside.GetCount() + outside.GetCount();
  if (inside.GetCount() == 0) {
    state.SkipWithError("no piece on the bed");
    return;
  }
  // The carried pieces: one, or a selection of several, from the middle of the bed.
  const int count = std::min(int(state.range(0)), inside.GetCount());
  CPlacedPieceList carried;
  for (int i = 0; i < count; ++i) carried.Add(inside.GetAt((inside.GetCount() - count) / 2 + i));
  CPlacedPiece* piece = carried.GetAt(0);
  CBoundBox box;
  box.SetEmpty();
  for (int i = 0; i < count; ++i) box.Union(carried.GetAt(i)->GetBoundingBox());
  const FPoint start{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};

  markertools::CCmdMarkPart view;
  auto repaint = [&] {
    raster.Clear(RGB(0, 0, 0));
    view.Draw(ctx);
  };
  repaint();
  const std::vector<COLORREF> painted = Pixels(raster);
  const CBoundBox before = piece->GetBoundingBox();
  // Pointer motions of a few pixels along a circle over the bed's middle.
  std::vector<CPoint> path;
  for (int k = 0; k < kEventsPerRound; ++k) {
    const double a = 2 * M_PI * k / kEventsPerRound;
    path.push_back(WorldToDevice(ctx, FPoint{float(start.x + 30 * std::cos(a)), float(start.y + 20 * std::sin(a))}));
  }

  std::vector<double> eventWall, eventCpu, repaintWall, repaintCpu;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      markertools::CCmdPartDrag drag(carried, start);
      DispatchEvent(&drag, ctx, EV_MOVE, 0, path[0].x, path[0].y);  // picks the piece up
      const double w0 = WallSeconds(), c0 = CpuSeconds();
      for (const CPoint& p : path) DispatchEvent(&drag, ctx, EV_MOVE, 0, p.x, p.y);
      eventCpu.push_back((CpuSeconds() - c0) / kEventsPerRound);
      eventWall.push_back((WallSeconds() - w0) / kEventsPerRound);
      // The events must have carried the piece with its outline shown.
      const CBoundBox moved = piece->GetBoundingBox();
      if (!drag.IsFeedbackShown() || (moved.xmin == before.xmin && moved.ymin == before.ymin)) {
        state.SkipWithError("the drag did not carry the piece");
        return;
      }
      if (round == 0) {
        // ... and drawn it: hidden again, the view is as it was before it.
        const std::vector<COLORREF> shown = Pixels(raster);
        const char* picture = std::getenv("VK_BENCH_PICTURE");
        if (const auto* device = dynamic_cast<const CRasterDevice*>(raster.dc.GetDevice()); picture && *picture && device)
          device->WritePng(std::string(picture) + "-" + std::to_string(count) + ".png");
        drag.Finish(ctx);
        if (Pixels(raster) == shown || Pixels(raster) != painted) {
          state.SkipWithError("the drag drew no outline or left a trace");
          return;
        }
      }
      drag.Finish(ctx);
      g_markerFile.CancelPending();  // the piece back where it was
      const double w1 = WallSeconds(), c1 = CpuSeconds();
      repaint();
      repaintCpu.push_back(CpuSeconds() - c1);
      repaintWall.push_back(WallSeconds() - w1);
    }
    state.SetIterationTime(Minimum(eventWall));
  }
  auto us = [](double s) { return s * 1e6; };
  state.counters["pieces"] = g_pieces;
  state.counters["outline_points"] = piece->GetOutlineCount();
  state.counters["event_min_us"] = us(Minimum(eventWall));
  state.counters["event_med_us"] = us(Median(eventWall));
  state.counters["event_cpu_us"] = us(Minimum(eventCpu));
  state.counters["repaint_min_us"] = us(Minimum(repaintWall));
  state.counters["repaint_med_us"] = us(Median(repaintWall));
  state.counters["repaint_cpu_us"] = us(Minimum(repaintCpu));
  state.counters["carried"] = count;
  const double ratioWall = Minimum(eventWall) / Minimum(repaintWall), ratioCpu = Minimum(eventCpu) / Minimum(repaintCpu);
  state.counters["ratio_min"] = ratioWall;
  state.counters["ratio_cpu"] = ratioCpu;
  g_ratios[count] = {ratioWall, ratioCpu};
  g_markerFile.Reset();
}

}  // namespace

BENCHMARK(BM_DragEventBesideRepaint)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nOne drag event over one full repaint of the view (%d pieces), minima of %d rounds\n", g_pieces,
              kRounds);
  std::printf("  %8s %8s %8s\n", "carried", "wall", "CPU");
  for (const auto& [count, r] : g_ratios) std::printf("  %8d %8.4f %8.4f\n", count, r.first, r.second);
  benchmark::Shutdown();
  return 0;
}
