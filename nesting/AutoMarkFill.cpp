// Filling the automatic marker's holes: the fit region of a piece in a hole traced by
// sweeping the hole along the piece's edges, its convex corners, and the largest piece
// that fits laid in the leftmost corner with the pockets it leaves filled in turn.
#include "nesting/AutoMarkFill.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/AutoMarkMerge.h"
#include "nesting/AutoMarkWork.h"
#include "nesting/NestRun.h"
#include "polygon/Overlap.h"
#include "polygon/SubtractOutline.h"

namespace nesting {
namespace {

using Points = std::vector<FPoint>;

// A region of the fit trace with where its sweep stands: the piece edge being swept,
// the next hole edge to look at, and whether the region was moved for that edge.
struct FitRegion {
  Points points;
  int edge = 0;
  int next = 0;
  bool moved = false;
};

enum EdgeSide { kParallel = 0, kLeft = 1, kRight = 2 };

float SignedDistance(const FPoint& p, const FPoint& a, const FPoint& b) {
  LineEquation line{};
  if (CalcLineEquation(a, b, &line) != 0) return 0;
  float d = 0;
  SignedDistanceToLine(p, line, &d);
  return d;
}

EdgeSide SideOfSweep(const FPoint& a, const FPoint& b, const FPoint& d) {
  const float da = SignedDistance(FPoint{a.x + d.x, a.y + d.y}, a, b);
  const float db = SignedDistance(FPoint{b.x + d.x, b.y + d.y}, a, b);
  if (da > 0.001f && db > 0.001f) return kLeft;
  if (da < -0.001f && db < -0.001f) return kRight;
  return kParallel;
}

// The area a run of hole edges (vertices s to e) sweeps moving by d, counter-clockwise.
Points SweptBand(const FPoint* hole, int s, int e, const FPoint& d, EdgeSide side) {
  Points band;
  const auto at = [&](int k, bool shifted) {
    return shifted ? FPoint{hole[k].x + d.x, hole[k].y + d.y} : hole[k];
  };
  if (side == kLeft) {
    for (int k = s; k <= e; ++k) band.push_back(at(k, false));
    for (int k = e; k >= s; --k) band.push_back(at(k, true));
    band.push_back(at(s, false));
  } else {
    for (int k = e; k >= s; --k) band.push_back(at(k, false));
    for (int k = s; k <= e; ++k) band.push_back(at(k, true));
    band.push_back(at(e, false));
  }
  return band;
}

enum class BandOutcome { kKept, kDeleted, kFailed };

// Cuts the band out of region r; further pieces of the region join the set behind.
BandOutcome CutBand(std::vector<FitRegion>& regions, size_t r, const Points& band) {
  Points& region = regions[r].points;
  int16_t code = kOverlapNone;
  TestOutlineOverlap(region.data(), static_cast<int>(region.size()), band.data(), static_cast<int>(band.size()),
                     &code);
  if (code == kOverlapNone) return BandOutcome::kKept;
  if (code == kOverlapFirstInSecond) {
    float box[4];
    BoxOfPoints(band, box);
    if (box[2] - box[0] < 6000 && 2 * OutlineArea(region) < OutlineArea(band)) return BandOutcome::kDeleted;
  }
  SubtractResult out;
  const int16_t result = SubtractOutline(region.data(), static_cast<int16_t>(region.size()), band.data(),
                                         static_cast<int16_t>(band.size()), &out);
  if (result == kSubtractNothing) return BandOutcome::kKept;
  if (result == kSubtractFailed || out.counts.empty()) return BandOutcome::kDeleted;
  if (out.counts.size() > static_cast<size_t>(kFitSubtractOutlines)) return BandOutcome::kFailed;
  size_t at = 0;
  for (size_t i = 0; i < out.counts.size(); ++i) {
    const size_t n = static_cast<size_t>(std::max<int16_t>(out.counts[i], 0));
    if (n > static_cast<size_t>(kFitRegionPoints)) return BandOutcome::kFailed;
    Points part(out.points.begin() + static_cast<long>(at), out.points.begin() + static_cast<long>(at + n));
    at += n;
    if (i == 0) {
      regions[r].points = part;
    } else if (!part.empty()) {
      if (regions.size() >= static_cast<size_t>(kFitRegionLimit)) return BandOutcome::kFailed;
      FitRegion more = regions[r];
      more.points = part;
      regions.push_back(more);
    }
  }
  return BandOutcome::kKept;
}

}  // namespace

int16_t TraceInnerFit(const FPoint* hole, const int16_t* holeCount, const FPoint* piece, const int16_t* pieceCount,
                      CObjectSet& regions) {
  const int nh = *holeCount, np = *pieceCount;
  if (nh < 4 || np < 3 || nh > kFitRegionPoints) return -1;
  std::vector<FitRegion> set{FitRegion{Points(hole, hole + nh), 0, 0, false}};
  size_t r = 0;
  while (r < set.size()) {
    bool deleted = false;
    while (!deleted && set[r].edge <= np - 2) {
      const int u = set[r].edge;
      const FPoint d{piece[u + 1].x - piece[u].x, piece[u + 1].y - piece[u].y};
      if (!set[r].moved) {
        for (FPoint& p : set[r].points) p.x += d.x, p.y += d.y;
        set[r].moved = true;
      }
      // Runs of consecutive hole edges of one side; parallel edges form none.
      int k = set[r].next;
      while (!deleted && k <= nh - 2) {
        const EdgeSide side = SideOfSweep(hole[k], hole[k + 1], d);
        if (side == kParallel) {
          set[r].next = ++k;
          continue;
        }
        const int s = k;
        while (k <= nh - 2 && SideOfSweep(hole[k], hole[k + 1], d) == side) ++k;
        const int e = k;
        if (2 * (e - s + 1) + 1 > kFitBandPoints) return -1;
        // Regions split off here go on after this run, already moved.
        set[r].next = k;
        const BandOutcome outcome = CutBand(set, r, SweptBand(hole, s, e, d, side));
        if (outcome == BandOutcome::kFailed) return -1;
        if (outcome == BandOutcome::kDeleted) {
          if (set.size() == 1) return -1;
          set.erase(set.begin() + static_cast<long>(r));
          deleted = true;
        }
      }
      if (deleted) break;
      ++set[r].edge;
      set[r].next = 0;
      set[r].moved = false;
    }
    if (!deleted) ++r;
  }
  for (const FitRegion& region : set) {
    auto* array = new CPointArray;
    array->SetData(static_cast<int>(region.points.size()), region.points.data());
    regions.AddUnique(array);
  }
  return 0;
}

int16_t FilterHolePositions(const FPoint* points, const int32_t* counts, const int16_t* regionCount,
                            float usableLength, std::vector<FPoint>& out, int32_t* outCount) {
  std::vector<FPoint> found;
  size_t at = 0;
  for (int r = 0; r < *regionCount; ++r) {
    const int n = counts[r];
    if (n < 4) return -2;
    const FPoint* p = points + at;
    at += static_cast<size_t>(n);
    const float limit = usableLength - 199;
    if (p[0].x < limit && SignedDistance(p[0], p[n - 2], p[1]) < -0.001f) found.push_back(p[0]);
    for (int k = 1; k <= n - 2; ++k)
      if (p[k].x < limit && SignedDistance(p[k], p[k - 1], p[k + 1]) < -0.01f) found.push_back(p[k]);
  }
  if (found.size() > static_cast<size_t>(kHolePositionLimit)) return -2;
  out = found;
  *outCount = static_cast<int32_t>(found.size());
  return 0;
}

namespace {

// Where a candidate goes in a hole: the first of its fit region's corners, leftmost
// first, that keeps it on the fabric and clear of the placed pieces.
struct HoleFit {
  bool found = false;
  float dx = 0, dy = 0;
  Points moved;
};

HoleFit FitInHole(const CAutoMarkEngine& job, const Points& hole, const CAutoMarkItem& item, const float pair[2]) {
  HoleFit fit;
  const Points outline = item.OutlinePoints();
  const int16_t nh = static_cast<int16_t>(hole.size()), np = static_cast<int16_t>(outline.size());
  CObjectSet set;
  const int16_t traced = TraceInnerFit(hole.data(), &nh, outline.data(), &np, set);
  const std::vector<Points> regions = TakeTraces(set);
  if (traced != 0 || regions.empty() || regions.size() > static_cast<size_t>(kFitRegionLimit)) return fit;
  Points all;
  std::vector<int32_t> counts;
  for (const Points& region : regions) {
    all.insert(all.end(), region.begin(), region.end());
    counts.push_back(static_cast<int32_t>(region.size()));
  }
  if (all.size() > static_cast<size_t>(kFitAllRegionPoints)) return fit;
  const int16_t regionCount = static_cast<int16_t>(counts.size());
  Points positions;
  int32_t positionCount = 0;
  if (FilterHolePositions(all.data(), counts.data(), &regionCount, pair[1], positions, &positionCount) != 0)
    return fit;
  while (!positions.empty()) {
    const FPoint at = TakeLeftmost(positions);
    const float dx = at.x - outline[0].x, dy = at.y - outline[0].y;
    Points moved = Shifted(outline, dx, dy);
    float box[4];
    BoxOfPoints(moved, box);
    if (box[0] < -0.1f || box[1] < -0.1f || box[3] > pair[0] + 0.1f) continue;
    if (OverlapsPlaced(job, moved, box, 0.03f)) continue;
    fit.found = true;
    fit.dx = dx, fit.dy = dy;
    fit.moved = std::move(moved);
    return fit;
  }
  return fit;
}

}  // namespace

int16_t FillHole(CAutoMarkEngine& job, const CAutoMarkHole& hole, CAutoMarkItemList& candidates, const float pair[2]) {
  for (int i = candidates.GetCount() - 1; i >= 0; --i) {
    const CAutoMarkItem* item = candidates.GetAt(i);
    if (!(item->area < hole.area && item->width < hole.width && item->height < hole.height))
      candidates.Remove(item);
  }
  if (candidates.GetCount() == 0) return 0;
  const Points holePoints(hole.outline.GetData(), hole.outline.GetData() + hole.outline.GetSize());
  if (holePoints.size() < 4 || holePoints.size() > static_cast<size_t>(kMergeCapacity)) {
    candidates.Empty();
    return 0;
  }
  candidates.Sort(kSortByArea, false);
  const float smallest = candidates.GetAt(0)->area;
  // Candidates are fitted from the largest down, a worker's share at a time; the
  // first that fits in that order is laid, as the serial walk would lay it.
  const int workers = job.WorkerThreads();
  int c = candidates.GetCount() - 1;
  HoleFit fit;
  while (c >= 0 && !fit.found) {
    const int low = std::max(0, c - workers + 1);
    std::vector<HoleFit> fits(static_cast<size_t>(c - low + 1));
    job.RunOnWorkers(0, fits.size(), [&](size_t k) {
      fits[k] = FitInHole(job, holePoints, *candidates.GetAt(c - static_cast<int>(k)), pair);
    });
    size_t k = 0;
    while (k < fits.size() && !fits[k].found) ++k;
    if (k < fits.size()) {
      c -= static_cast<int>(k);
      fit = std::move(fits[k]);
    } else {
      c = low - 1;
    }
  }
  if (!fit.found) {
    candidates.Empty();
    return 0;
  }
  CAutoMarkItem* item = candidates.GetAt(c);
  // The pockets the piece leaves in the hole become its sub-holes.
  const Points clockwise = Reversed(holePoints);
  Points scratch(kMergeCapacity);
  std::copy(clockwise.begin(), clockwise.end(), scratch.begin());
  int32_t scratchCount = static_cast<int32_t>(clockwise.size());
  CAutoMarkHoleList subHoles;
  const int16_t merged =
      MergePieceIntoFreeOutline(kAutoMarkFarEnd, clockwise.data(), static_cast<int16_t>(clockwise.size()), -1,
                                fit.moved.data(), static_cast<int16_t>(fit.moved.size()), subHoles, &scratchCount,
                                scratch.data(), pair, smallest);
  // A piece met at fewer than two places leaves no pockets to trust, and a pocket that
  // still holds the piece just laid is no free space.
  FPoint inner;
  const bool probe = InteriorPoint(fit.moved.data(), static_cast<int>(fit.moved.size()), &inner);
  for (int h = subHoles.GetCount() - 1; h >= 0; --h) {
    CAutoMarkHole* sub = subHoles.GetAt(h);
    const CPointArray& o = sub->outline;
    if (merged == kMergeDone && !(probe && PointInOutline(inner, o.GetData(), o.GetSize()) != kPolygonOutside))
      continue;
    subHoles.Remove(sub);
    delete sub;
  }
  CAutoMarkItemList placedHere;
  placedHere.Add(item);
  job.PlaceItem(item, fit.dx, fit.dy);
  // The candidates tried before, all larger, go; so does the one placed.
  while (candidates.GetCount() > c) candidates.Remove(candidates.GetAt(candidates.GetCount() - 1));
  for (int h = 0; h < subHoles.GetCount(); ++h) {
    if (candidates.GetCount() == 0) break;
    CAutoMarkItemList offered;
    offered.Copy(candidates);
    FillHole(job, *subHoles.GetAt(h), offered, pair);
    placedHere.AddAll(offered);
    candidates.RemoveAll(offered);
  }
  subHoles.DeleteAll();
  candidates.Copy(placedHere);
  return 0;
}

}  // namespace nesting
