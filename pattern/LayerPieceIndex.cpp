// The layer piece's index of where its shapes may be hit.
#include "pattern/LayerPieceIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pattern/PieceElement.h"

namespace {

// Level 0 cells are a quarter unit wide; each level's cells are four times its
// predecessor's, so the last level's span four million units.
constexpr double kFinestCell = 0.25;
constexpr double kLevelFactor = 4;
// Cell numbers stay well inside 32 bits.
constexpr double kMaxCell = 1e9;

// The cell widths of the levels, exact powers of four times a quarter.
constexpr std::array<double, CLayerPieceIndex::kLevels> kCellSizes = [] {
  std::array<double, CLayerPieceIndex::kLevels> sizes{};
  double size = kFinestCell;
  for (double& s : sizes) {
    s = size;
    size *= kLevelFactor;
  }
  return sizes;
}();

// Levels 0 to 12 come from the table. The pow branch continues the same series for a level outside
// it, where reading the table would run past its ends.
double CellSize(int level) {
  return level >= 0 && level < CLayerPieceIndex::kLevels ? kCellSizes[static_cast<size_t>(level)]
                                                          : kFinestCell * std::pow(kLevelFactor, level);
}

// Fills the gap with the last entry instead of shifting the rest, so the order of the list is
// lost. GetShapesAt promises no order, which is what allows this.
void Erase(std::vector<const CPieceElement*>& list, const CPieceElement* shape) {
  const auto at = std::find(list.begin(), list.end(), shape);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

}  // namespace

// The casts to 32 bits keep a negative cell number from filling the upper half with sign bits.
// Multiplying between the fields makes (x, y) and (y, x) hash differently.
size_t CLayerPieceIndex::CellHash::operator()(const CellKey& k) const {
  uint64_t h = static_cast<uint32_t>(k.x);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.y);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.level);
  return static_cast<size_t>(h ^ (h >> 29));
}

bool CLayerPieceIndex::CellOf(double v, int level, int32_t* cell) {
  const double c = std::floor(v / CellSize(level));
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(c) < kMaxCell)) return false;
  *cell = static_cast<int32_t>(c);
  return true;
}

void CLayerPieceIndex::Add(const CPieceElement* shape) {
  if (shape == nullptr) return;
  // Must come first: emplace does not overwrite an entry already there, and the old cells would
  // keep the shape.
  Remove(shape);
  Place place;
  float box[4];
  const bool bounded = shape->GetHitBounds(0, box);
  // Only a finite box that is inside out means no hits. An infinity or NaN makes the sum
  // non-finite, and such a shape falls through to the tests below.
  if (bounded && std::isfinite(box[0] + box[1] + box[2] + box[3]) && !(box[0] <= box[2] && box[1] <= box[3])) {
    place.level = kNever;  // hit nowhere: kept only to be known
    m_places.emplace(shape, place);
    return;
  }
  if (bounded && box[0] <= box[2] && box[1] <= box[3]) {
    const double extent = std::max(static_cast<double>(box[2]) - box[0], static_cast<double>(box[3]) - box[1]);
    // Takes the first level whose cells are as wide as the box's longer side. A box 3 by 1 passes
    // widths 0.25 and 1 and stops at level 2, width 4, so it spans at most two cells each way.
    int level = 0;
    while (level < kLevels && CellSize(level) < extent) ++level;
    if (level < kLevels && CellOf(box[0], level, &place.x0) && CellOf(box[1], level, &place.y0) &&
        CellOf(box[2], level, &place.x1) && CellOf(box[3], level, &place.y1))
      place.level = level;
  }
  m_places.emplace(shape, place);
  // Without bounds, or with a box too large or too far out, the shape becomes a candidate for
  // every point rather than being missed.
  if (place.level < 0) {
    m_everywhere.push_back(shape);
    return;
  }
  ++m_levelCounts[static_cast<size_t>(place.level)];
  for (int32_t x = place.x0; x <= place.x1; ++x)
    for (int32_t y = place.y0; y <= place.y1; ++y) m_cells[CellKey{place.level, x, y}].push_back(shape);
}

void CLayerPieceIndex::Remove(const CPieceElement* shape) {
  const auto found = m_places.find(shape);
  if (found == m_places.end()) return;
  // Copied, because erasing the entry destroys what found refers to.
  const Place place = found->second;
  m_places.erase(found);
  // kNever is below 0 as well, so it has to be told apart before the next test.
  if (place.level == kNever) return;
  if (place.level < 0) {
    Erase(m_everywhere, shape);
    return;
  }
  --m_levelCounts[static_cast<size_t>(place.level)];
  // Walks the cells noted by Add, not the shape's present box, which may have changed since.
  for (int32_t x = place.x0; x <= place.x1; ++x)
    for (int32_t y = place.y0; y <= place.y1; ++y) {
      const auto cell = m_cells.find(CellKey{place.level, x, y});
      if (cell == m_cells.end()) continue;
      Erase(cell->second, shape);
      if (cell->second.empty()) m_cells.erase(cell);
    }
}

void CLayerPieceIndex::GetShapesAt(const FPoint& p, std::vector<const CPieceElement*>& out) const {
  out.insert(out.end(), m_everywhere.begin(), m_everywhere.end());
  for (int level = 0; level < kLevels; ++level) {
    int32_t x, y;
    // Levels without shapes cost no lookup. A point too far out to key can be skipped, as Add
    // enters no shape in such a cell.
    if (m_levelCounts[static_cast<size_t>(level)] == 0 || !CellOf(p.x, level, &x) || !CellOf(p.y, level, &y))
      continue;
    const auto cell = m_cells.find(CellKey{level, x, y});
    if (cell != m_cells.end()) out.insert(out.end(), cell->second.begin(), cell->second.end());
  }
}

void CLayerPieceIndex::Clear() {
  m_places.clear();
  m_cells.clear();
  m_everywhere.clear();
  m_levelCounts.fill(0);
  m_active = false;
}
