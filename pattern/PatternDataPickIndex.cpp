// The pattern's pick index: a loose grid of each piece's instances by their bounds.
#include "pattern/PatternDataPickIndex.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/ElementKinds.h"
#include "pattern/Element.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {

// Answers which instances of the given pieces lie near a box, using a multi-level grid for each
// piece that is made when the piece is first needed and kept in m_grids. GetNear first has Ready
// compare the change count and element count. Once they are settled it calls Build for a piece
// without a grid, runs Find on the grid and merges the hits with the instances that were not
// indexed. The grids hold places in the element list and copies of bounds, so they are good only
// while the elements stay unchanged.
constexpr int kMaxLevels = 40;

// The cell of coordinate v from the origin, kept inside 0 .. n - 1. Monotone in v, so
// that a box and an instance whose spans meet share a cell at every level.
int32_t CellOf(double v, double origin, double cell, int32_t n) {
  // The value is clamped while still a double, since casting one that does not fit int32_t is
  // undefined. With origin 0, cell 10 and n 4, the coordinate 25 gives 2, -3 gives 0 and 95 gives
  // 3.
  const double c = std::floor((v - origin) / cell);
  if (!(c > 0)) return 0;  // NaN too
  if (c >= static_cast<double>(n - 1)) return n - 1;
  return static_cast<int32_t>(c);
}

// An instance's level and inclusive cell range, worked out once so that the counting and the
// filling pass go over exactly the same cells. entry is an index into boxed, not a place in the
// element list.
struct Placed {
  size_t entry;
  int level;
  int32_t x0, y0, x1, y1;
};

}  // namespace

bool GetPickBounds(const CShape& shape, float box[4]) {
  // The box starts inverted, low edges above high ones. If it comes back like that, the order test
  // in IsPickIndexed turns it down.
  box[0] = box[1] = 999999.0f;
  box[2] = box[3] = -999999.0f;
  return shape.GetBoundingBox(box);
}

bool IsPickIndexed(const CShape& shape, uint32_t besideFlags, float box[4]) {
  const int16_t type = shape.GetType();
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) return false;
  if ((shape.GetFlags() & besideFlags) != 0 || shape.m_lineStyle < 0 || shape.m_lineStyle >= kLineStyleDashTable)
    return false;
  if (!GetPickBounds(shape, box)) return false;
  // A single infinite or NaN edge would spoil the extents taken in Build, and with them the cell
  // size of every level.
  return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) && std::isfinite(box[3]) &&
         box[0] <= box[2] && box[1] <= box[3];
}

// After this the next ask is answered false, and the one after it can be answered if the counts
// stay the same.
void CPickIndex::Clear() {
  m_grids.clear();
  m_current = false;
  m_asked = false;
}

bool CPickIndex::Ready(uint64_t changes, size_t elements) {
  if (m_current && changes == m_builtChanges && elements == m_builtElements) return true;
  // Made again only once two asks in a row find the same elements: while every
  // motion changes them (a drag), each would pay for a grid it uses once.
  if (m_asked && changes == m_askedChanges && elements == m_askedElements) {
    // Only empties the map; GetNear makes each grid when it meets a piece without one. With the
    // change count at 5, the first ask returns false and the second true; when the count moves to
    // 6, the next ask returns false again.
    m_grids.clear();
    m_current = true;
    m_builtChanges = changes;
    m_builtElements = elements;
    return true;
  }
  m_grids.clear();
  m_current = false;
  m_asked = true;
  m_askedChanges = changes;
  m_askedElements = elements;
  return false;
}

CPickIndex::PieceGrid CPickIndex::Build(const std::vector<std::unique_ptr<CElement>>& elements, int32_t piece,
                                        uint32_t besideFlags) {
  PieceGrid grid;
  std::vector<Entry> boxed;
  for (size_t i = 0; i < elements.size(); ++i) {
    const CPieceElement* instance = elements[i] ? elements[i]->FindInstance(piece) : nullptr;
    if (instance == nullptr) continue;
    Entry b{static_cast<uint32_t>(i), {}};
    // The always list fills in element order, so its places ascend without a sort, as the merge in
    // GetNear needs.
    if (IsPickIndexed(*instance, besideFlags, b.box))
      boxed.push_back(b);
    else
      grid.always.push_back(static_cast<uint32_t>(i));
  }
  grid.indexed = boxed.size();
  if (boxed.empty()) return grid;
  double x0 = boxed[0].box[0], y0 = boxed[0].box[1], x1 = boxed[0].box[2], y1 = boxed[0].box[3];
  for (const Entry& b : boxed) {
    x0 = std::min<double>(x0, b.box[0]);
    y0 = std::min<double>(y0, b.box[1]);
    x1 = std::max<double>(x1, b.box[2]);
    y1 = std::max<double>(y1, b.box[3]);
  }
  // This corner is the origin for the cells in Build and in Find alike; a different one in either
  // would send the search to the wrong cells.
  grid.x0 = x0;
  grid.y0 = y0;
  grid.x1 = x1;
  grid.y1 = y1;
  const double m = static_cast<double>(boxed.size());
  // If all the bounds are one point, both spans are 0 and so would be the cell size that
  // coordinates are divided by. This floor keeps it above 0 and grows with the coordinates.
  const double tiny = 1e-6 * std::max({1.0, std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
  const double w = std::max(x1 - x0, tiny), h = std::max(y1 - y0, tiny);
  // About one finest cell an instance, and never more cells a row or column than
  // instances, so that the finest level holds at most about three cells an instance.
  const double finest = std::max({std::sqrt(w * h / m), w / m, h / m});
  // Cells double from level to level until one covers the longer span. For 100 instances over 100
  // x 50, finest is sqrt(5000 / 100) = 7.07 and the cells are 7.07, 14.1, 28.3, 56.6 and 113.1, so
  // five levels.
  int levels = 1;
  while (levels < kMaxLevels && finest * std::ldexp(1.0, levels - 1) < std::max(w, h)) ++levels;
  grid.levels.resize(static_cast<size_t>(levels));
  for (int l = 0; l < levels; ++l) {
    Level& level = grid.levels[static_cast<size_t>(l)];
    level.cell = finest * std::ldexp(1.0, l);
    // The added 1 gives the far edge a cell of its own: a width of 100 with cells of 10 has 11
    // columns, and 100 falls in column 10.
    level.nx = static_cast<int32_t>(std::min(w / level.cell, m + 1)) + 1;
    level.ny = static_cast<int32_t>(std::min(h / level.cell, m + 1)) + 1;
  }
  std::vector<Placed> placed;
  placed.reserve(boxed.size());
  for (size_t e = 0; e < boxed.size(); ++e) {
    const Entry& b = boxed[e];
    const double extent = std::max(static_cast<double>(b.box[2]) - b.box[0], static_cast<double>(b.box[3]) - b.box[1]);
    // Takes the first level whose cells are no smaller than the longer side, so that the bounds
    // touch at most two cells along each axis. With cells of 7.07, 14.1 and 28.3, a side of 20
    // goes to level 2.
    int l = 0;
    while (l + 1 < levels && grid.levels[static_cast<size_t>(l)].cell < extent) ++l;
    const Level& level = grid.levels[static_cast<size_t>(l)];
    placed.push_back(Placed{e, l, CellOf(b.box[0], x0, level.cell, level.nx),
                            CellOf(b.box[1], y0, level.cell, level.ny), CellOf(b.box[2], x0, level.cell, level.nx),
                            CellOf(b.box[3], y0, level.cell, level.ny)});
  }
  // Two passes a level: the count of each cell, then the places in element order.
  for (int l = 0; l < levels; ++l) {
    Level& level = grid.levels[static_cast<size_t>(l)];
    const size_t cells = static_cast<size_t>(level.nx) * static_cast<size_t>(level.ny);
    level.start.assign(cells + 1, 0);
  }
  for (const Placed& p : placed) {
    Level& level = grid.levels[static_cast<size_t>(p.level)];
    // Each count goes one slot beyond its cell, so that the running sum below turns counts into
    // offsets: 2, 0, 3 become 0, 2, 2, 5, and cell c owns start[c] up to, not including, start[c +
    // 1].
    for (int32_t y = p.y0; y <= p.y1; ++y)
      for (int32_t x = p.x0; x <= p.x1; ++x) ++level.start[static_cast<size_t>(y) * level.nx + x + 1];
  }
  std::vector<std::vector<uint32_t>> fill(static_cast<size_t>(levels));
  for (int l = 0; l < levels; ++l) {
    Level& level = grid.levels[static_cast<size_t>(l)];
    for (size_t c = 1; c < level.start.size(); ++c) level.start[c] += level.start[c - 1];
    level.entries.resize(level.start.back());
    // The copy serves as write positions that move on as cells fill; start itself must keep the
    // offsets for Find.
    fill[static_cast<size_t>(l)].assign(level.start.begin(), level.start.end() - 1);
  }
  for (const Placed& p : placed) {
    Level& level = grid.levels[static_cast<size_t>(p.level)];
    std::vector<uint32_t>& next = fill[static_cast<size_t>(p.level)];
    for (int32_t y = p.y0; y <= p.y1; ++y)
      for (int32_t x = p.x0; x <= p.x1; ++x) level.entries[next[static_cast<size_t>(y) * level.nx + x]++] = boxed[p.entry];
  }
  return grid;
}

bool CPickIndex::Find(const PieceGrid& grid, const double q[4], std::vector<const Entry*>& found) {
  found.clear();
  // A box clear of all the indexed bounds is a full answer, true with nothing found, not a
  // refusal.
  if (grid.indexed == 0 || q[2] < grid.x0 || q[0] > grid.x1 || q[3] < grid.y0 || q[1] > grid.y1) return true;
  size_t visits = 0;
  for (const Level& level : grid.levels) {
    const int32_t cx0 = CellOf(q[0], grid.x0, level.cell, level.nx), cx1 = CellOf(q[2], grid.x0, level.cell, level.nx);
    const int32_t cy0 = CellOf(q[1], grid.y0, level.cell, level.ny), cy1 = CellOf(q[3], grid.y0, level.cell, level.ny);
    visits += static_cast<size_t>(cx1 - cx0 + 1) * static_cast<size_t>(cy1 - cy0 + 1);
  }
  // The cells of all levels are summed before any entry is read, so a refusal costs little. With
  // 100 indexed instances the limit is 264 cells.
  if (visits > 2 * grid.indexed + 64) return false;
  for (const Level& level : grid.levels) {
    if (level.entries.empty()) continue;
    const int32_t cx0 = CellOf(q[0], grid.x0, level.cell, level.nx), cx1 = CellOf(q[2], grid.x0, level.cell, level.nx);
    const int32_t cy0 = CellOf(q[1], grid.y0, level.cell, level.ny), cy1 = CellOf(q[3], grid.y0, level.cell, level.ny);
    for (int32_t y = cy0; y <= cy1; ++y) {
      const size_t row = static_cast<size_t>(y) * level.nx;
      // Neighbouring cells of a row lie one after another in entries, so the whole stretch from
      // cx0 to cx1 is read as one run. The extra last offset in start makes cx1 + 1 valid in the
      // last cell too.
      const Entry* from = level.entries.data() + level.start[row + cx0];
      const Entry* to = level.entries.data() + level.start[row + cx1 + 1];
      // Sharing a cell does not mean the bounds meet, so they are compared here; touching edges
      // count as meeting.
      for (const Entry* e = from; e != to; ++e)
        if (!(e->box[0] > q[2] || e->box[2] < q[0] || e->box[1] > q[3] || e->box[3] < q[1])) found.push_back(e);
    }
  }
  // An instance in several cells is found once a cell, with the same bounds each time.
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->place < b->place; });
  found.erase(std::unique(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->place == b->place; }),
              found.end());
  return true;
}

bool CPickIndex::GetNear(const std::vector<std::unique_ptr<CElement>>& elements, const std::vector<int32_t>& pieces,
                         const float box[4], uint32_t besideFlags, std::vector<CPieceElement*>& out,
                         std::vector<const float*>* bounds) {
  if (!Ready(CPieceElement::GetChangeCount(), elements.size())) return false;
  // The flags decide which instances are indexed, so grids made with other flags would sort them
  // wrongly.
  if (besideFlags != m_besideFlags) {
    m_grids.clear();
    m_besideFlags = besideFlags;
  }
  const double lo[2] = {std::min<double>(box[0], box[2]), std::min<double>(box[1], box[3])};
  const double hi[2] = {std::max<double>(box[0], box[2]), std::max<double>(box[1], box[3])};
  if (!std::isfinite(lo[0] + lo[1] + hi[0] + hi[1])) return false;
  // The slack grows with the coordinates, past the rounding of the pick's own box.
  const double slack = kSlack + 1e-6 * std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(hi[0]), std::fabs(hi[1])});
  // For a box whose largest coordinate is 500, each side moves out by 0.0001 + 0.0005 = 0.0006.
  const double q[4] = {lo[0] - slack, lo[1] - slack, hi[0] + slack, hi[1] + slack};
  std::vector<int32_t> distinct;
  for (const int32_t piece : pieces)
    if (std::find(distinct.begin(), distinct.end(), piece) == distinct.end()) distinct.push_back(piece);
  // The sizes on entry let a refusal at a later piece take back what earlier pieces appended,
  // while the caller's own entries stay.
  const size_t from = out.size();
  const size_t boundsFrom = bounds != nullptr ? bounds->size() : 0;
  auto take = [&](uint32_t place, int32_t piece, const float* box) {
    // The grid holds places, not pointers, so the instance is looked up again. Both lists grow
    // together, which keeps each bounds pointer in step with its instance.
    if (place >= elements.size() || !elements[place]) return;
    if (CPieceElement* instance = elements[place]->FindInstance(piece)) {
      out.push_back(instance);
      if (bounds != nullptr) bounds->push_back(box);
    }
  };
  for (const int32_t piece : distinct) {
    auto at = m_grids.find(piece);
    // Adding to an unordered_map does not move the grids already in it, so bounds handed out for
    // earlier pieces stay valid while later ones are made.
    if (at == m_grids.end()) at = m_grids.emplace(piece, Build(elements, piece, besideFlags)).first;
    const PieceGrid& grid = at->second;
    if (!Find(grid, q, m_found)) {
      out.resize(from);
      if (bounds != nullptr) bounds->resize(boundsFrom);
      return false;
    }
    // The found and the always-given instances merged by place (no place is both).
    size_t f = 0, a = 0;
    // Found places 2, 5, 9 and an always-given 4 come out as 2, 4, 5, 9. When one list runs out,
    // the rest of the other follows.
    while (f < m_found.size() || a < grid.always.size()) {
      if (a == grid.always.size() || (f < m_found.size() && m_found[f]->place < grid.always[a])) {
        take(m_found[f]->place, piece, m_found[f]->box);
        ++f;
      } else {
        take(grid.always[a++], piece, nullptr);
      }
    }
  }
  return true;
}
