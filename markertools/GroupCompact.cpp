/*
 * Closes the gaps in a group by sliding its pieces left and then down inside a fixed box.
 * CompactGroup drives the rounds: SlideGroupInBox gets a travel for each moving piece from
 * SlidePieceInBox and records the smallest for the whole list, while DistanceToFixedPieces
 * measures that travel against the wall and the clipped outlines of the settled pieces. Recorded
 * moves must show in the pieces' boxes and outlines at once, because the next round reads them
 * again.
 */
#include "markertools/GroupCompact.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/GeomKernel.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/SlideToContact.h"

namespace markertools {

namespace {

constexpr float kTolerance = 0.001f;

float Cross(const FPoint& a, const FPoint& b, const FPoint& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The part of segment p-q inside the convex quad (Cyrus-Beck): false when none.
bool ClipSegment(const FPoint quad[4], float orientation, FPoint p, FPoint q, FPoint* a, FPoint* b) {
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    const FPoint& e0 = quad[i];
    const FPoint& e1 = quad[(i + 1) % 4];
    const float dp = orientation * Cross(e0, e1, p), dq = orientation * Cross(e0, e1, q);
    if (dp < 0 && dq < 0) return false;
    if (dp >= 0 && dq >= 0) continue;
    // With dp = -2 and dq = 6 the side is crossed at t = 0.25; p being outside, the kept part
    // starts there. With p inside it ends at t instead.
    const float t = dp / (dp - dq);
    if (dp < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    // Equality passes, so a segment that just touches a corner gives two equal points.
    if (t0 > t1) return false;
  }
  *a = {p.x + (q.x - p.x) * t0, p.y + (q.y - p.y) * t0};
  *b = {p.x + (q.x - p.x) * t1, p.y + (q.y - p.y) * t1};
  return true;
}

bool Same(const FPoint& a, const FPoint& b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

CBoundBox BoxOf(const CPlacedPiece& piece) { return piece.GetBoundingBox(); }

FPoint CentreOf(const CBoundBox& b) { return {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2}; }

// The smallest travel along one axis, as the group moves: see SlideGroupInBox.
void Narrow(float& running, float travel, bool first) {
  // Travels towards the box's left or lower edge are negative: -5 followed by -3 keeps -3, and a
  // following 0 stops the group. Once the value is about zero, later pieces cannot change it.
  if (first) {
    running = travel;
    return;
  }
  if (std::fabs(running) < kTolerance) return;
  if (travel == 0) {
    if (running < 0) running = 0;
    return;
  }
  if ((travel > 0) == (running > 0) && std::fabs(travel) < std::fabs(running)) running = travel;
}

}  // namespace

std::vector<std::vector<FPoint>> ClipOutlineToQuad(const FPoint* outline, int count, const FPoint quad[4]) {
  std::vector<std::vector<FPoint>> runs;
  if (outline == nullptr || count < 2) return runs;
  // The quad may be given in either turning sense; the sign of its area makes the inside positive
  // for ClipSegment in both cases.
  const float area = Cross(quad[0], quad[1], quad[2]) + Cross(quad[0], quad[2], quad[3]);
  const float orientation = area >= 0 ? 1.0f : -1.0f;
  std::vector<FPoint> run;
  auto close = [&]() {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  // Sides run between neighbouring points, with none added from the last back to the first. A
  // stretch passing through the first point comes out as two runs.
  for (int i = 0; i + 1 < count; ++i) {
    FPoint a, b;
    if (!ClipSegment(quad, orientation, outline[i], outline[i + 1], &a, &b)) {
      close();
      continue;
    }
    // The outline left the quad and came back elsewhere, so a new run begins even though no
    // segment was rejected in between.
    if (!run.empty() && !Same(run.back(), a)) close();
    if (run.empty()) run.push_back(a);
    run.push_back(b);
    if (static_cast<int>(run.size()) >= kMaxClippedRun) {
      // The last point opens the next run as well, so no side is lost at the split.
      const FPoint last = run.back();
      close();
      run.push_back(last);
    }
  }
  close();
  return runs;
}

float DistanceToFixedPieces(const std::vector<FPoint>& chain, const FPoint band[4], const CBoundBox& wall,
                            const FPoint& start, const FPoint& end, const CPlacedPieceList& fixed) {
  if (chain.empty()) return 0;
  CBoundBox chainBox;
  for (const FPoint& p : chain) chainBox.Union(CBoundBox(p.x, p.y, p.x, p.y));
  // A chain box with ymin 12 over a wall with ymin 2 may go 10 at most. A slanted travel is
  // measured along y too.
  float travel = std::fabs(end.y - start.y) >= kTolerance ? chainBox.ymin - wall.ymin : chainBox.xmin - wall.xmin;
  LineEquation line{};
  if (CalcLineEquation(start, end, &line) != 0) return 0;
  for (int i = 0; i < fixed.GetCount(); ++i) {
    const CPlacedPiece* piece = fixed.GetAt(i);
    if (piece == nullptr) continue;
    const CPointArray& outline = piece->Outline();
    for (const std::vector<FPoint>& run : ClipOutlineToQuad(outline.GetData(), outline.GetSize(), band)) {
      // A 2 from the first test sets the travel to 0. A 2 from the swapped test discards what both
      // tests made of this run, so the value from before it is kept.
      const float before = travel;
      FPoint edge[2];
      const int16_t ahead = nesting::ChainTravelToOutline(1, chain.data(), int(chain.size()), run.data(),
                                                          int(run.size()), line, &travel, edge, kTolerance);
      if (ahead == 2) {
        travel = 0;
        continue;
      }
      const int16_t back = nesting::ChainTravelToOutline(-1, run.data(), int(run.size()), chain.data(),
                                                         int(chain.size()), line, &travel, edge, kTolerance);
      if (back == 2) travel = before;
    }
  }
  // A chain already past the wall gives a negative distance, which must not push it backwards.
  return std::max(0.0f, travel);
}

FPoint SlidePieceInBox(const CBoundBox& groupBox, const FPoint& start, const FPoint& end, const FPoint& centre,
                       const FPoint* outline, int count, const CPlacedPieceList& fixed) {
  LineEquation line{};
  if (outline == nullptr || count < 2 || CalcLineEquation(start, end, &line) != 0) return centre;
  // The wall: the box's left edge, or its lower edge for a travel along the left edge.
  const bool alongLeft = std::fabs(end.x - start.x) < kTolerance;
  const FPoint w0{groupBox.xmin, groupBox.ymin};
  const FPoint w1 = alongLeft ? FPoint{groupBox.xmax, groupBox.ymin} : FPoint{groupBox.xmin, groupBox.ymax};
  std::vector<FPoint> chain(static_cast<size_t>(count));
  float largest = 0, smallest = 0;
  const int n = nesting::GetLeadingChain(1, line, outline, count, chain.data(), &largest, &smallest);
  if (n <= 0) return centre;
  chain.resize(static_cast<size_t>(n));
  // The parallels to the travel through the chain's ends meet the wall.
  const float dx = end.x - start.x, dy = end.y - start.y;
  auto onWall = [&](const FPoint& p) {
    if (alongLeft) return FPoint{p.x, w0.y};
    // Horizontal travel (or a slanted one) onto the vertical wall x = xmin.
    const float t = std::fabs(dx) > 1e-9f ? (w0.x - p.x) / dx : 0;
    return FPoint{w0.x, p.y + dy * t};
  };
  // The corners have to go round in order for the clipping: the chain's two ends, then their
  // landing points on the wall in reverse.
  const FPoint band[4] = {chain.front(), chain.back(), onWall(chain.back()), onWall(chain.front())};
  const CBoundBox wall(w0.x, w0.y, w1.x, w1.y);
  const float travel = DistanceToFixedPieces(chain, band, wall, start, end, fixed);
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length < kTolerance) return centre;
  return {centre.x + dx / length * travel, centre.y + dy / length * travel};
}

void SlideGroupInBox(CMarkerLayer& layer, const FPoint& start, const FPoint& end, const CPlacedPieceList& moving,
                     const CPlacedPieceList& fixed, const CBoundBox& groupBox) {
  float mx = 0, my = 0;
  bool first = true;
  for (int i = 0; i < moving.GetCount(); ++i) {
    const CPlacedPiece* piece = moving.GetAt(i);
    if (piece == nullptr) continue;
    const FPoint c = CentreOf(BoxOf(*piece));
    const CPointArray& outline = piece->Outline();
    const FPoint reached = SlidePieceInBox(groupBox, start, end, c, outline.GetData(), outline.GetSize(), fixed);
    Narrow(mx, reached.x - c.x, first);
    Narrow(my, reached.y - c.y, first);
    first = false;
  }
  if (first || (mx == 0 && my == 0)) return;
  for (int i = 0; i < moving.GetCount(); ++i)
    if (CPlacedPiece* piece = moving.GetAt(i)) layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(mx, my));
}

int CompactGroup(CMarkerLayer& layer, const CPlacedPieceList& pieces, const CBoundBox& box) {
  for (int pass = 0; pass < 2; ++pass) {
    // Fresh lists for each pass: the pieces settled on the left take part in the downward pass
    // again.
    CPlacedPieceList moving, fixed;
    for (int i = 0; i < pieces.GetCount(); ++i) moving.Add(pieces.GetAt(i));
    CBoundBox current = box;
    while (moving.GetCount() > 0) {
      const FPoint start = CentreOf(current);
      const FPoint end = pass == 0 ? FPoint{current.xmin, start.y} : FPoint{start.x, current.ymin};
      // The shrinking box `current` only gives the direction; the wall remains that of the whole
      // `box`.
      SlideGroupInBox(layer, start, end, moving, fixed, box);
      // The pieces that got furthest stay; the box of the rest goes on.
      float least = 9999.999f;
      for (int i = 0; i < moving.GetCount(); ++i) {
        const CBoundBox b = BoxOf(*moving.GetAt(i));
        least = std::min(least, pass == 0 ? b.xmin : b.ymin);
      }
      CPlacedPieceList still;
      for (int i = 0; i < moving.GetCount(); ++i) {
        CPlacedPiece* piece = moving.GetAt(i);
        const CBoundBox b = BoxOf(*piece);
        // Ties settle together: with left edges 0, 4 and 4 this round fixes one piece, and the
        // next fixes both others if they still tie.
        if ((pass == 0 ? b.xmin : b.ymin) <= least)
          fixed.Add(piece);
        else
          still.Add(piece);
      }
      // Reached when the edges lie beyond the starting 9999.999, so that no piece is at or below
      // `least`. Without the break the loop could go on forever.
      if (still.GetCount() == moving.GetCount()) break;  // nothing ranked: the list cannot shrink
      moving.RemoveAll();
      current.SetEmpty();
      for (int i = 0; i < still.GetCount(); ++i) {
        moving.Add(still.GetAt(i));
        current.Union(BoxOf(*still.GetAt(i)));
      }
    }
  }
  return 0;
}

}  // namespace markertools
