// The hole grid and its anchors, and laying pieces into holes.
#include "nesting/HoleFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/GeomKernel.h"
#include "base/PointInPolygon.h"
#include "marker/PlacedPiece.h"
#include "nesting/FreeOutline.h"
#include "nesting/NestRun.h"
#include "nesting/ValleyPlacement.h"

namespace nesting {
namespace {

constexpr float kHoleFactor = 1.1f;
constexpr float kStartBehind = 50.0f;

// The cell number of a coordinate: a coordinate within 0.01 of a cell line counts to
// the lower cell.
int CellOf(float v, float origin, float size) {
  // A box without extent has cells of size zero; everything then falls into cell 1 and the
  // division is avoided.
  if (size <= 0) return 1;
  const float t = (v - origin) / size;
  int k = static_cast<int>(std::floor(t)) + 1;
  // With origin 0 and size 2, the value 5 gives cell 3, while 4.005 also starts as cell 3 but lies
  // only 0.005 past the line and drops to cell 2.
  const float rest = (v - origin) - std::floor(t) * size;
  if (rest < 0.01f && k > 1) --k;
  // Keeps the far edge of the box, and anything outside it, within the grid.
  return std::clamp(k, 1, kHoleGridCells);
}

// Columns and rows count from 1, so the centre of cell 1 lies half a cell from the origin.
FPoint CellCentre(const HoleGrid& g, int column, int row) {
  return {(column - 0.5f) * g.cellW + g.x0, (row - 0.5f) * g.cellH + g.y0};
}

}  // namespace

// Resets every cell as well, so a grid can be used again for another hole.
void InitHoleGrid(const float box[4], HoleGrid& grid) {
  grid.x0 = box[0];
  grid.y0 = box[1];
  grid.cellW = (box[2] - box[0]) / kHoleGridCells;
  grid.cellH = (box[3] - box[1]) / kHoleGridCells;
  for (auto& column : grid.cells)
    for (int16_t& c : column) c = kCellInterior;
}

// Only edges between consecutive points are marked. The closing edge needs the first point
// repeated at the end, which FindHoleAnchors sees to.
void MarkBoundaryCells(const std::vector<FPoint>& o, HoleGrid& g) {
  for (size_t i = 0; i + 1 < o.size(); ++i) {
    const FPoint& a = o[i];
    const FPoint& b = o[i + 1];
    const int ca = CellOf(a.x, g.x0, g.cellW), cb = CellOf(b.x, g.x0, g.cellW);
    const int ra = CellOf(a.y, g.y0, g.cellH), rb = CellOf(b.y, g.y0, g.cellH);
    // Nearly vertical edges are handled apart, which also keeps the slope below from dividing by
    // almost zero.
    if (std::fabs(a.x - b.x) < 0.01f) {
      for (int r = std::min(ra, rb); r <= std::max(ra, rb); ++r) g.At(ca, r) = kCellBoundary;
      continue;
    }
    if (std::fabs(a.y - b.y) < 0.01f) {
      for (int c = std::min(ca, cb); c <= std::max(ca, cb); ++c) g.At(c, ra) = kCellBoundary;
      continue;
    }
    // Column by column: the rows the edge spans within each column's x range.
    const float xl = std::min(a.x, b.x), xr = std::max(a.x, b.x);
    const float slope = (b.y - a.y) / (b.x - a.x);
    for (int c = std::min(ca, cb); c <= std::max(ca, cb); ++c) {
      // The edge is cut to the column before its rows are found. With unit cells from 0, the edge
      // (0.5, 0.5) to (2.5, 2.5) spans y 1 to 2 in column 2; both values lie on cell lines and
      // count to the lower cell, so rows 1 and 2 are marked.
      const float left = std::max(xl, g.x0 + (c - 1) * g.cellW), right = std::min(xr, g.x0 + c * g.cellW);
      const float y1 = a.y + slope * (left - a.x), y2 = a.y + slope * (right - a.x);
      const int r1 = CellOf(std::min(y1, y2), g.y0, g.cellH), r2 = CellOf(std::max(y1, y2), g.y0, g.cellH);
      for (int r = r1; r <= r2; ++r) g.At(c, r) = kCellBoundary;
    }
  }
}

// The sweeps run straight, so an outside cell in a recess that boundary cells hide from all four
// sides stays interior. WalkHoleGrid therefore still tests each cell centre against the outline.
int MarkOutsideCells(HoleGrid& g) {
  const int n = kHoleGridCells;
  // False stops a sweep at a boundary cell. Cells already marked outside are passed, so one sweep
  // does not block another.
  const auto sweep = [&g](int c, int r) {
    int16_t& v = g.At(c, r);
    if (v == kCellBoundary) return false;
    v = kCellOutside;
    return true;
  };
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n && sweep(c, r); ++r) {
    }
    for (int r = n; r >= 1 && sweep(c, r); --r) {
    }
  }
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n && sweep(c, r); ++c) {
    }
    for (int c = n; c >= 1 && sweep(c, r); --c) {
    }
  }
  int interior = 0;
  for (auto& column : g.cells)
    for (int16_t v : column) interior += v == kCellInterior ? 1 : 0;
  return interior;
}

int WalkHoleGrid(HoleGrid& g, const std::vector<FPoint>& hole, FPoint anchors[2], FPoint targets[2]) {
  // The 8 is half of kHoleGridCells and has to change with it.
  const FPoint centre{g.x0 + 8 * g.cellW, g.y0 + 8 * g.cellH};
  std::vector<std::vector<std::pair<int, int>>> areas;
  for (int c = 1; c <= kHoleGridCells && areas.size() < 2; ++c) {
    for (int r = 1; r <= kHoleGridCells && areas.size() < 2; ++r) {
      if (g.At(c, r) != kCellInterior) continue;
      std::vector<std::pair<int, int>> area{{c, r}}, stack{{c, r}};
      // Cells are marked when they are pushed, not when they are popped, so none enters the stack
      // twice and the outer scan does not start a second area in this one.
      g.At(c, r) = kCellVisited;
      while (!stack.empty()) {
        const auto [cc, rr] = stack.back();
        stack.pop_back();
        const std::pair<int, int> next[4] = {{cc - 1, rr}, {cc + 1, rr}, {cc, rr - 1}, {cc, rr + 1}};
        for (const auto& [nc, nr] : next) {
          if (nc < 1 || nr < 1 || nc > kHoleGridCells || nr > kHoleGridCells) continue;
          if (g.At(nc, nr) != kCellInterior) continue;
          g.At(nc, nr) = kCellVisited;
          area.push_back({nc, nr});
          stack.push_back({nc, nr});
        }
      }
      areas.push_back(std::move(area));
    }
  }
  if (areas.empty()) {
    anchors[0] = centre;
    targets[0] = {g.x0, g.y0};
    return 1;
  }
  const int n = static_cast<int>(hole.size());
  int count = 0;
  for (const auto& area : areas) {
    bool found = false;
    FPoint best{};
    // The smallest key wins, so both measures are negated. With one area, cell (9, 5) has key -14
    // and beats cell (6, 7) with -13; on equal keys the first cell found stays.
    float bestKey = 0;
    for (const auto& [c, r] : area) {
      const FPoint p = CellCentre(g, c, r);
      if (PointInOutline(p, hole.data(), n) != kPolygonInside) continue;
      // One area: farthest up and right; two: farthest from the centre.
      const float key = areas.size() == 1 ? -(static_cast<float>(c) + static_cast<float>(r))
                                          : -std::hypot(p.x - centre.x, p.y - centre.y);
      if (!found || key < bestKey) found = true, bestKey = key, best = p;
    }
    // An area without a cell centre inside the hole gives no anchor. The anchors are packed by
    // count, and the result can be 0.
    if (!found) continue;
    anchors[count] = best;
    if (areas.size() == 1) {
      targets[count] = centre;
    } else {
      // The target continues the line from the centre through the anchor: with centre (8, 8),
      // anchor (10, 12) and cells 1 wide, the slope is 2 and the target is (11, 14).
      const float dx = best.x - centre.x, dy = best.y - centre.y;
      const float sx = dx < 0 ? -1.0f : 1.0f, sy = dy < 0 ? -1.0f : 1.0f;
      const float slope = dx != 0 ? std::fabs(dy / dx) : 0.0f;
      targets[count] = {best.x + sx * g.cellW, best.y + sy * slope * g.cellW};
    }
    ++count;
  }
  return count;
}

int FindHoleAnchors(int mode, const std::vector<FPoint>& hole, FPoint anchors[2], FPoint targets[2]) {
  if (mode != 0 || hole.size() < 4) return 0;
  std::vector<FPoint> closed = hole;
  // Closed on a copy, so that the last edge is marked too and the caller's outline stays as it is.
  if (!(closed.front() == closed.back())) closed.push_back(closed.front());
  float box[4];
  OutlineBox(closed, box);
  HoleGrid grid;
  InitHoleGrid(box, grid);
  MarkBoundaryCells(closed, grid);
  MarkOutsideCells(grid);
  return WalkHoleGrid(grid, closed, anchors, targets);
}

// Each pass takes one hole from the pool and either lays one piece in it or disables it. The hole
// left after a piece goes back to the pool only if another piece could still use it.
int16_t FillHoles(NestRun& run) {
  if (run.nesting.GetCount() == 0) return 1;
  for (;;) {
    int active = 0;
    int16_t index = 0;
    OutlinePoolOp(0, run.pool, kPoolCountActive, &index, nullptr, &active);
    if (active == 0) return 0;
    OutlinePoolOp(0, run.pool, kPoolMark, &index, nullptr, nullptr);
    // Width, height and area of the hole, in the order they are compared with a piece's extent.
    float hole[3];
    index = 0;
    if (OutlinePoolOp(0, run.pool, kPoolNext, &index, nullptr, nullptr, hole)) return 1;
    // The pool calls take index by pointer, so the hole's record number is kept apart and put back
    // before later calls.
    const int16_t record = index;

    int start = -1;
    for (int i = run.nesting.GetCount() - 1; i >= 0; --i) {
      const CPlacedPiece* p = run.nesting.GetAt(i);
      if (!p) continue;
      float w, h, a;
      p->GetExtent(&w, &h, &a);
      if (w <= hole[0] && h <= hole[1] && a <= hole[2]) {
        start = i;
        break;
      }
    }
    // No remaining piece is small enough, so the hole is disabled and the next pass takes another.
    if (start < 0) {
      OutlinePoolOp(0, run.pool, kPoolDisable, &index, nullptr, nullptr);
      continue;
    }
    std::vector<FPoint> points;
    int count = 0;
    OutlinePoolOp(0, run.pool, kPoolGetPoints, &index, &points, &count);
    float holeBox[4];
    OutlineBox(points, holeBox);
    FPoint anchors[2], targets[2];
    const int anchorCount = FindHoleAnchors(0, points, anchors, targets);
    // Piece number and size number of pieces that failed in this hole. Another piece with the same
    // pair is not tried again.
    std::vector<std::pair<int32_t, int32_t>> tried;

    // The pieces that may go into the hole, in the serial order. Their tries at each
    // anchor read only the hole and the piece, so workers make them ahead on copies, a
    // batch at a time; the first that fits, in that order, is laid as the serial scan
    // would lay it.
    struct Candidate {
      CPlacedPiece* piece;
      std::pair<int32_t, int32_t> key;
      bool evaluated = false;
      bool fits[2] = {false, false};
      FPoint at[2] = {};
    };
    std::vector<Candidate> candidates;
    for (int i = start; i >= 0; --i) {
      CPlacedPiece* p = run.nesting.GetAt(i);
      if (!p) continue;
      float w, h, a;
      p->GetExtent(&w, &h, &a);
      if (h > hole[1] || a > hole[2]) continue;
      candidates.push_back(Candidate{p, {p->GetPieceNumber(), p->GetSizeNumber()}});
    }
    // Runs on workers, so it writes only to its own candidate. The check against the bed is left
    // to the serial scan below.
    const auto evaluate = [&](Candidate& c) {
      const std::vector<FPoint> outline = EngineOutline(*c.piece);
      for (int k = 0; k < anchorCount; ++k) {
        LineEquation line{};
        if (CalcLineEquation(anchors[k], targets[k], &line) != 0) continue;
        FPoint from{};
        // The slide starts 50 behind the anchor, on the side away from the target: anchor (10, 0)
        // and target (20, 0) give the start (-40, 0).
        MovePointAlongLine(anchors[k], line, -kStartBehind, &from);
        // A fresh copy for each anchor, since the slide moves the outline. The box is taken again
        // afterwards for the same reason.
        std::vector<FPoint> work = outline;
        float box[4];
        OutlineBox(work, box);
        FPoint position{};
        if (SlideIntoPocket(1, 0, work, box, points, holeBox, from, targets[k], &position, run.frame)) continue;
        OutlineBox(work, box);
        if (TestOutlineFits(0, work, box, points, holeBox, run.frame)) continue;
        c.fits[k] = true;
        c.at[k] = FPoint{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
      }
      c.evaluated = true;
    };

    CPlacedPiece* laid = nullptr;
    FPoint where{};
    for (size_t i = 0; i < candidates.size() && !laid; ++i) {
      Candidate& c = candidates[i];
      if (std::find(tried.begin(), tried.end(), c.key) != tried.end()) continue;
      if (!c.evaluated) {
        if (WorkerCount(run) > 1) {
          // A batch covers as many candidates as there are workers. Results after the first fit go
          // unused, which costs time but does not change the choice.
          const size_t end = std::min(candidates.size(), i + static_cast<size_t>(WorkerCount(run)));
          RunOnWorkers(run, i, end, [&](size_t j) { evaluate(candidates[j]); });
        } else {
          evaluate(c);
        }
      }
      for (int k = 0; k < anchorCount; ++k) {
        // Checked in serial order, and only for an anchor at which the piece fits the hole.
        if (!c.fits[k] || !ClearOnBed(run, *c.piece, c.at[k])) continue;
        laid = c.piece;
        where = c.at[k];
        break;
      }
      if (!laid) tried.push_back(c.key);
    }
    if (!laid) {
      index = record;
      OutlinePoolOp(0, run.pool, kPoolDisable, &index, nullptr, nullptr);
      continue;
    }
    LayPiece(run, laid, where);
    run.holeLaid.Append(laid);
    // The piece leaves the run's lists here, but its extent and outline are still read below, so
    // the object has to outlive this call.
    ForgetPiece(run, laid);
    if (run.nesting.GetCount() == 0) return 0;
    float smallest = 0;
    float w, h, a;
    laid->GetExtent(&w, &h, &a);
    // The rest must hold 1.1 times the smallest remaining area. A hole of 100 with a piece of 40
    // leaves 60: a smallest piece of 50 needs 55 and the hole is split, one of 55 needs 60.5 and
    // it is disabled.
    if (GetListExtreme(run.remaining, kSmallestArea, &smallest) == 0 && kHoleFactor * smallest <= hole[2] - a) {
      SplitFreeOutline(run.frame.farEnd, run.pool, run.remaining, points, record, EngineOutline(*laid), run.free,
                       run.frame);
    } else {
      index = record;
      OutlinePoolOp(0, run.pool, kPoolDisable, &index, nullptr, nullptr);
    }
  }
}

}  // namespace nesting
