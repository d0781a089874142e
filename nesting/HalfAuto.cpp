/*
 * Places the pieces of a list one at a time, largest area first, on a fabric whose far end has
 * been moved out of reach. For each piece, no-fit traces around the free region and its islands
 * are crossed into candidate positions, which are ranked by cost and tried until one passes. The
 * accepted position updates the free region, the skyline steps and the obstacle list, so each
 * round builds on the one before it. Trials read a shared Round and write only to their own Trial,
 * which lets them run on several workers without changing the result.
 */
#include "nesting/HalfAuto.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "base/Containers.h"
#include "base/PointInPolygon.h"
#include "devices/MarkerDrawing.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/PlotGeometry.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/AutoMarkMerge.h"
#include "nesting/NestRun.h"
#include "nesting/Skyline.h"
#include "nesting/WorkerPool.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/FrontierOutline.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/OverlapNoFit.h"

namespace nesting {

namespace {

using Points = std::vector<FPoint>;

constexpr float kFarEnd = 10000.0f;
constexpr float kFreeGap = 0.3f;
constexpr float kBandFactor = 1.2f;
constexpr float kOverlapTolerance = 0.1f;
constexpr float kBoundsTolerance = 0.1f;
constexpr float kLoneDistance = 500.0f;

// The field order is part of the contract: data() passes the address of xmin to functions that
// read four consecutive floats.
struct Box {
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  const float* data() const { return &xmin; }
  FPoint Centre() const { return {(xmin + xmax) / 2, (ymin + ymax) / 2}; }
};
// Catches padding or an added field, but not a change in the order of the four.
static_assert(sizeof(Box) == 4 * sizeof(float), "a box is four floats");

// Needs at least one point, since the box starts from p[0].
Box BoxOf(const Points& p) {
  Box b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const FPoint& q : p) {
    b.xmin = std::min(b.xmin, q.x);
    b.xmax = std::max(b.xmax, q.x);
    b.ymin = std::min(b.ymin, q.y);
    b.ymax = std::max(b.ymax, q.y);
  }
  return b;
}

// A negative count is treated as zero, and an empty result means the piece has no outline to work
// with.
Points OutlineOf(const CPlacedPiece& piece) {
  Points o(static_cast<size_t>(std::max(piece.GetOutlineCount(), 0)));
  if (!o.empty()) piece.GetOutline(o.data());
  return o;
}

Points Reversed(Points p) {
  std::reverse(p.begin(), p.end());
  return p;
}

int Count(const Points& p) { return static_cast<int>(p.size()); }

// The pieces already on the fabric: their outlines and boxes, read once.
struct Obstacle {
  const CPlacedPiece* piece;
  Points outline;
  Box box;
};

// One trial position and what came of it.
struct Trial {
  // Centre of the piece's bounding box, not its first point.
  FPoint centre;
  // Set for refused trials too, so the ordered scan does not repeat what a worker has already
  // tried.
  bool done = false;
  bool accepted = false;
  Points region;  // the free region after the merge, when accepted
};

// Everything a trial reads; nothing of it changes while trials run.
struct Round {
  const Points* outline;
  Box box;
  float width;
  float seatX;
  bool lone;  // no enclosed pieces: positions far beyond the seat are refused
  const Points* fabric;
  const Points* free;
  const std::vector<Obstacle>* obstacles;
  float smallestArea;
};

// Runs the box tests first and the merge last, so most of the work is skipped for a position that
// fails early. Each early return leaves accepted false.
void Try(const Round& r, Trial& t) {
  t.done = true;
  const FPoint c = r.box.Centre();
  const float dx = t.centre.x - c.x, dy = t.centre.y - c.y;
  Points moved(*r.outline);
  for (FPoint& p : moved) p = {p.x + dx, p.y + dy};
  const Box b = BoxOf(moved);
  // With a width of 150, a box reaching 150.05 passes and one reaching 150.2 is refused. The far
  // end in x is not tested here.
  if (b.ymax > r.width + kBoundsTolerance || b.ymin < -kBoundsTolerance || b.xmin < -kBoundsTolerance) return;
  if (r.lone && b.xmin > r.seatX + kLoneDistance) return;
  // The last point is left out because in a closed outline it repeats the first. Points on the
  // fabric's edge are accepted.
  for (size_t i = 0; i + 1 < moved.size(); ++i)
    if (PointInOutline(moved[i], r.fabric->data(), Count(*r.fabric)) == kPolygonOutside) return;
  for (const Obstacle& o : *r.obstacles)
    if (TestOverlapBeyondTolerance(moved.data(), Count(moved), b.data(), o.outline.data(), Count(o.outline),
                                   o.box.data(), kOverlapTolerance) == 1)
      return;
  // The buffer below holds kMergeCapacity points, so a longer free region would overrun it in the
  // copy.
  if (Count(*r.free) > kMergeCapacity || Count(moved) > kMergeCapacity) return;
  // The merge works in place: it reads the free region from this buffer and leaves the new one
  // there, hence the full capacity rather than the current size.
  std::vector<FPoint> region(kMergeCapacity);
  std::copy(r.free->begin(), r.free->end(), region.begin());
  int32_t count = Count(*r.free);
  CAutoMarkHoleList holes;
  const float frame[2] = {r.width, kFarEnd};
  const int16_t merged = MergePieceIntoFreeOutline(kFarEnd, nullptr, 0, 0, moved.data(), static_cast<int16_t>(moved.size()),
                                                   holes, &count, region.data(), frame, r.smallestArea);
  // The pockets only matter to a filling engine: a trial keeps none.
  holes.DeleteAll();
  // Only the low 16 bits of the count are used from here on.
  count &= 0xFFFF;
  if (merged == kMergeBridged || count <= 4) return;
  region.resize(static_cast<size_t>(count));
  t.region = std::move(region);
  t.accepted = true;
}

// Every crossing of every pair of traces, each pair once (the last trace first).
Points CrossTraces(CObjectSet& traces) {
  Points out;
  // The arrays belong to this function from here on. The set is emptied below so that it keeps no
  // pointers to arrays that are freed on return.
  std::vector<std::unique_ptr<CPointArray>> owned;
  for (int i = traces.GetSize() - 1; i >= 0; --i)
    owned.emplace_back(static_cast<CPointArray*>(traces.GetAt(i)));
  traces.RemoveAll();
  Points scratch;
  for (size_t i = 0; i < owned.size(); ++i) {
    const CPointArray& a = *owned[i];
    for (size_t j = i + 1; j < owned.size(); ++j) {
      const CPointArray& b = *owned[j];
      // A trace of fewer than two points has no segment, and the size computed below would wrap
      // around for an empty one.
      if (a.GetSize() < 2 || b.GetSize() < 2) continue;
      // Room for one crossing per pair of segments: traces of 5 and 4 points need 4 * 3 = 12
      // entries.
      scratch.resize(static_cast<size_t>(a.GetSize() - 1) * static_cast<size_t>(b.GetSize() - 1));
      int32_t n = 0;
      CountPolylineCrossings(a.GetData(), a.GetSize(), b.GetData(), b.GetSize(), scratch.data(), &n);
      out.insert(out.end(), scratch.begin(), scratch.begin() + n);
    }
  }
  return out;
}

}  // namespace

int16_t PlaceHalfAutomatic(CMarkerFile& file, int32_t bed, CPlacedPieceList& pieces, const HalfAutoOptions& options) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr) return -1;
  const int workers = ResolveWorkers(options.workers);
  std::unique_ptr<WorkerPool> pool;
  if (workers > 1) pool = std::make_unique<WorkerPool>(workers);

  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bed);
  // The pieces to place already lie on the bed, so the split may list them as well. Left in, they
  // would be obstacles to themselves.
  for (int i = 0; i < pieces.GetCount(); ++i) inside.Remove(pieces.GetAt(i));

  // The fabric, its far end moved out of reach.
  FPoint fabricPoints[5];
  int16_t fabricCount = 0;
  layer->Beds().GetFabricOutline(fabricPoints, &fabricCount);
  // Points 0, 3 and 4 form the far end, with point 4 closing the outline. Points 1 and 2 keep the
  // near end and give the width below.
  fabricPoints[0].x = fabricPoints[3].x = fabricPoints[4].x = kFarEnd;
  const Points fabric = Reversed(Points(fabricPoints, fabricPoints + 5));
  const float width = fabricPoints[2].y - fabricPoints[1].y;

  // The free region, clockwise from the far-end corner as the merge and the no-fit
  // traces take it; the band cut gets it counter-clockwise.
  Points free;
  if (BuildOutlineFrontier(*layer, bed, &pieces, kFreeGap, &free) != 0 || free.size() < 4) return -1;

  std::vector<Obstacle> obstacles;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* p = inside.GetAt(i);
    Points o = OutlineOf(*p);
    if (o.empty()) continue;
    obstacles.push_back({p, std::move(o), {}});
    // Computed from the stored outline because o has already been moved from.
    obstacles.back().box = BoxOf(obstacles.back().outline);
  }
  // The pieces enclosed by the free region; later rounds add obstacles, not islands.
  std::vector<Points> islands;
  // One interior point decides for the whole outline, since a vertex may lie on the region's
  // boundary and settle nothing.
  for (const Obstacle& o : obstacles) {
    FPoint inner;
    if (InteriorPoint(o.outline.data(), Count(o.outline), &inner) &&
        PointInOutline(inner, free.data(), Count(free)) == kPolygonInside)
      islands.push_back(o.outline);
  }

  Points framed;
  if (BuildBoxFrontier(file, bed, &pieces, &framed) != 0 || framed.size() < 2) return -1;
  // The two end points are kept apart and put back around the steps in each round, because
  // AddBoxToSkyline changes the steps alone.
  const FPoint frameTop = framed.front(), frameBottom = framed.back();
  Points steps(framed.begin() + 1, framed.end() - 1);

  while (pieces.GetCount() > 0) {
    // Sorted twice: first to read the extent of the smallest piece left, then to bring the largest
    // to the front for placing.
    pieces.Sort(CPlacedPieceList::kSortArea, 0);
    float smallW = 0, smallH = 0, smallA = 0;
    pieces.GetAt(0)->GetExtent(&smallW, &smallH, &smallA);
    pieces.Sort(CPlacedPieceList::kSortArea, 1);
    CPlacedPiece* piece = pieces.GetAt(0);

    framed.assign(1, frameTop);
    framed.insert(framed.end(), steps.begin(), steps.end());
    framed.push_back(frameBottom);
    FPoint seat{};
    // The seat is sought with half the size of the smallest remaining piece, not of the piece
    // being placed.
    if (FindSkylineSeat(framed, smallW / 2, smallH / 2, &seat) != 0) return -1;

    const Points outline = OutlineOf(*piece);
    if (outline.size() < 3) return -1;
    const Box box = BoxOf(outline);
    // Tracing the piece reflected through the origin gives the positions of its first point at
    // which it touches the other outline.
    Points reflected(outline);
    for (FPoint& p : reflected) p = {-p.x, -p.y};

    CObjectSet traces;
    for (const Points& island : islands)
      TraceNoFitOutline(island.data(), Count(island), reflected.data(), Count(reflected), 0, &traces);
    Points search = free;
    // The search is narrowed to a band only when there are no islands. If the cut fails, the whole
    // free region is searched.
    if (islands.empty()) {
      Points band;
      const float centre = seat.y + (box.ymax - box.ymin) / 2;
      if (CutBandFromFreeRegion(Reversed(free), box.data(), width, kFarEnd, centre, kBandFactor, &band) == 0)
        search = Reversed(std::move(band));
    }
    TraceNoFitOutline(search.data(), Count(search), reflected.data(), Count(reflected), 0, &traces);

    // Candidates inside the free region or on its boundary, as box centres.
    std::vector<Trial> trials;
    for (const FPoint& c : CrossTraces(traces)) {
      if (PointInOutline(c, free.data(), Count(free)) == kPolygonOutside) continue;
      // A crossing is a position of the outline's first point, so the offset from that point to
      // the box centre is added: first point (2, 1), centre (5, 4) and crossing (30, 10) give (33,
      // 13).
      trials.push_back({{c.x - outline[0].x + box.Centre().x, c.y - outline[0].y + box.Centre().y}});
    }
    // Distance along the fabric weighs double: from seat (10, 5), centre (12, 20) costs 4 + 15 =
    // 19 and (16, 8) costs 12 + 3 = 15, so the second is tried first. The x term is signed, so a
    // centre before the seat lowers the cost.
    const auto cost = [&](const Trial& t) { return 2 * (t.centre.x - seat.x) + std::fabs(t.centre.y - seat.y); };
    // Least cost first; equal costs keep the order they were found in.
    std::stable_sort(trials.begin(), trials.end(), [&](const Trial& a, const Trial& b) { return cost(a) < cost(b); });

    const Round round{&outline, box, width, seat.x, islands.empty(), &fabric, &free, &obstacles, smallA};
    const Trial* chosen = nullptr;
    for (size_t next = 0; next < trials.size() && chosen == nullptr;) {
      // A batch ahead on the workers; the scan below takes the first in order.
      const size_t end = std::min(trials.size(), next + static_cast<size_t>(workers));
      // Each call writes to a different element and the vector is not resized while they run.
      if (pool) pool->Run(next, end, [&](size_t j) { Try(round, trials[j]); });
      for (; next < end; ++next) {
        // Does the work itself when there is no pool.
        if (!trials[next].done) Try(round, trials[next]);
        if (trials[next].accepted) {
          chosen = &trials[next];
          break;
        }
      }
    }
    if (chosen == nullptr) return -1;

    const FPoint c = box.Centre();
    const float dx = chosen->centre.x - c.x, dy = chosen->centre.y - c.y;
    // Copied because chosen points into trials, which ends with this round.
    free = chosen->region;
    const float moved[4] = {box.xmin + dx, box.ymin + dy, box.xmax + dx, box.ymax + dy};
    AddBoxToSkyline(moved, &steps);
    pieces.Remove(piece);
    layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
    inside.Add(piece);
    // Read after the action is recorded, since later trials need the outline at the new position.
    Points placed = OutlineOf(*piece);
    obstacles.push_back({piece, placed, BoxOf(placed)});
    if (options.draw != nullptr) {
      CPlacedPieceList one;
      one.Add(piece);
      DrawPlacedPieces(*options.draw, &file, one);
    }
  }
  pieces.RemoveAll();
  pieces.AddAll(inside);
  return 0;
}

}  // namespace nesting
