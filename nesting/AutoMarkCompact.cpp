// The automatic marker's compaction pass: the piece reaching furthest right moves to
// the leftmost place where it touches the others, while that keeps shortening the
// marker.
#include <algorithm>
#include <memory>
#include <thread>

#include "base/Containers.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPieceList.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/AutoMarkWork.h"
#include "nesting/NestRun.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/OverlapNoFit.h"

namespace nesting {
namespace {

// Whether two boxes lie apart by more than the margin.
bool BoxesApart(const float a[4], const float b[4], float margin) {
  // A gap on one axis is enough, and it must exceed the margin: with 0.01, a box ending at x 10 is
  // apart from one starting at 10.02, but not from one starting at 10.005.
  return a[2] + margin < b[0] || b[2] + margin < a[0] || a[3] + margin < b[1] || b[3] + margin < a[1];
}

// Appends the no-fit lines of one outline against the moving piece's negated outline; Compact
// reads their points as places for the piece's first vertex.
void AddTraces(const std::vector<FPoint>& outline, const std::vector<FPoint>& negated,
               std::vector<std::vector<FPoint>>& traces) {
  CObjectSet set;
  TraceNoFitOutline(outline.data(), static_cast<int>(outline.size()), negated.data(),
                    static_cast<int>(negated.size()), 0, &set);
  for (std::vector<FPoint>& t : TakeTraces(set)) traces.push_back(std::move(t));
}

}  // namespace
}  // namespace nesting

int16_t CAutoMarkEngine::Compact() {
  using namespace nesting;
  CMarkerLayer* layer = Layer();
  std::vector<FPoint> far;
  float pair[2];
  if (layer == nullptr || !FarFabric(*this, &far, pair)) return -1;
  const float width = pair[0];
  const int threads = WorkerThreads();
  const CAutoMarkItem* previous = nullptr;
  std::vector<FPoint> candidates;
  for (;;) {
    CAutoMarkItem* r = nullptr;
    float right = 0;
    for (int i = 0; i < placed.GetCount(); ++i)
      if (placed.GetAt(i)->xmax > right) right = placed.GetAt(i)->xmax, r = placed.GetAt(i);
    if (r == nullptr) return -1;
    // The null test has to come first: previous is null in the first round, so an empty list would
    // otherwise end with 0 instead of -1.
    if (r == previous) return 0;
    CPlacedPieceList exclude;
    exclude.Append(r->piece);
    const std::vector<FPoint> outline = r->OutlinePoints();
    std::vector<FPoint> negated = outline;
    for (FPoint& p : negated) p.x = -p.x, p.y = -p.y;
    std::vector<std::vector<FPoint>> traces;
    std::vector<FPoint> frontier;
    if (BedFrontier(*this, width, &frontier, &exclude)) {
      AddTraces(frontier, negated, traces);
    } else {
      std::vector<FPoint> steps;
      BuildBoxFrontier(*file, bed, &exclude, &steps);
      FPoint lowest{99999.0f, 0};
      for (size_t i = 1; i + 1 < steps.size(); ++i)
        if (steps[i].x < lowest.x) lowest = steps[i];
      // The search box is centred on the piece as it would stand on the leftmost step: a step at
      // (40, 20) and a piece 30 wide and 10 high give yc 25 and a box from (25, 15) to (9999, 35).
      const float w = r->width, h = r->height, yc = lowest.y + h / 2;
      const float search[4] = {lowest.x - w / 2, yc - h, 9999.0f, yc + h};
      for (int i = 0; i < placed.GetCount(); ++i) {
        const CAutoMarkItem* other = placed.GetAt(i);
        if (other == r) continue;
        const float box[4] = {other->xmin, other->ymin, other->xmax, other->ymax};
        if (BoxesApart(search, box, 0.01f) == (compactApart != 0)) AddTraces(other->OutlinePoints(), negated, traces);
      }
    }
    candidates.clear();
    // Crosses each pair of traces once, since a crossing is where the piece touches two outlines
    // together. Three traces give three pairs; a single trace gives no candidate, and the pass
    // ends with -1.
    while (!traces.empty()) {
      const std::vector<FPoint> last = std::move(traces.back());
      traces.pop_back();
      for (const std::vector<FPoint>& t : traces) AppendCrossings(last, t, candidates);
    }
    if (candidates.empty()) return -1;
    // Leftmost first, the first of equal x first; a worker's share of them tested at a
    // time, and the first acceptable in that order taken.
    std::stable_sort(candidates.begin(), candidates.end(), [](const FPoint& a, const FPoint& b) { return a.x < b.x; });
    // Called from several workers at once, so it may only read shared data. It refuses a place
    // outside the fabric's width or start, beyond small tolerances, and a move to the right; dx of
    // 0 passes, so a purely vertical move is possible.
    const auto acceptable = [&](const FPoint& at) {
      const float dx = at.x - outline[0].x, dy = at.y - outline[0].y;
      const std::vector<FPoint> m = Shifted(outline, dx, dy);
      float box[4];
      BoxOfPoints(m, box);
      if (box[3] > width + 0.001f || box[1] < -0.001f || box[0] < -0.1f || dx > 0) return false;
      return !OverlapsPlaced(*this, m, box, 0.1f);
    };
    const size_t share = static_cast<size_t>(threads) * 8;
    size_t chosen = candidates.size();
    for (size_t from = 0; from < candidates.size() && chosen == candidates.size(); from += share) {
      const size_t to = std::min(candidates.size(), from + share);
      // One char per candidate lets the workers write side by side; the bits of a vector<bool>
      // would share bytes. Scanning the flags in order afterwards keeps the choice independent of
      // thread timing.
      std::vector<char> ok(to - from, 0);
      RunOnWorkers(from, to, [&](size_t n) { ok[n - from] = acceptable(candidates[n]) ? 1 : 0; });
      for (size_t n = from; n < to && chosen == candidates.size(); ++n)
        if (ok[n - from]) chosen = n;
    }
    if (chosen == candidates.size()) return 1;
    const float dx = candidates[chosen].x - outline[0].x, dy = candidates[chosen].y - outline[0].y;
    // The layer's piece and the engine's copy are shifted separately by the same amount; without
    // the second shift the next round would measure the old position.
    layer->RecordPieceAction(r->piece, std::make_unique<CPieceTransformAction>(dx, dy));
    r->Move(dx, dy);
    previous = r;
  }
}
