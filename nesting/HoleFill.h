// Filling the enclosed holes of the pool with remaining pieces, largest hole first:
// each piece is started behind an anchor inside the hole and slid towards the anchor's
// target until it touches the hole's boundary. The anchors come from a 16 x 16 grid
// over the hole's box. Centimetres; holes closed and clockwise as the free outline is.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

namespace nesting {

struct NestRun;

constexpr int kHoleGridCells = 16;

// Cell values of the hole grid.
enum HoleCell : int16_t { kCellInterior = 0, kCellBoundary = 1, kCellOutside = 2, kCellVisited = 3 };

struct HoleGrid {
  float x0 = 0, y0 = 0;          // origin: the box's lower-left corner
  float cellW = 0, cellH = 0;    //
  int16_t cells[kHoleGridCells][kHoleGridCells] = {};  // [column - 1][row - 1]
  int16_t& At(int column, int row) { return cells[column - 1][row - 1]; }
};

void InitHoleGrid(const float box[4], HoleGrid& grid);
// Every cell an edge of the closed outline passes through becomes a boundary cell.
void MarkBoundaryCells(const std::vector<FPoint>& outline, HoleGrid& grid);
// Sweeps each column and row from both ends up to the first boundary cell, marking
// outside cells; the number of interior cells left.
int MarkOutsideCells(HoleGrid& grid);
// At most two anchors with their targets: the interior cells fall into connected areas
// (four-neighbour flood fill, first cell by columns from the left, each from the
// bottom); the first two areas give one anchor each at the centre of one of their cells
// lying inside the hole. With one area, the anchor is its cell farthest up and right
// and the target the box centre, so a piece slides in towards the lower left; with two
// areas, each anchor is its area's cell farthest from the box centre and its target lies
// one cell beyond it, further away. No interior cell: the box centre with the box's
// lower-left corner as target.
int WalkHoleGrid(HoleGrid& grid, const std::vector<FPoint>& hole, FPoint anchors[2], FPoint targets[2]);
// The anchors of a hole (mode 0, the only one); their count.
int FindHoleAnchors(int mode, const std::vector<FPoint>& hole, FPoint anchors[2], FPoint targets[2]);

// Lays remaining pieces into the pool's holes, largest first; pieces laid go to the
// run's hole list. 1 when the nesting list was empty or no unmarked active hole could
// be taken, else 0.
int16_t FillHoles(NestRun& run);

}  // namespace nesting
