// The boxes within which an element can meet another, and a uniform grid over such
// boxes, so that cutting and chaining test only the elements near each other.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class ExpandedElement;

namespace EngineChaining {

// An axis-aligned box in centimetres; an empty box meets nothing.
struct MeetBox {
  double x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  bool IsEmpty() const { return x0 > x1 || y0 > y1; }
  bool Meets(const MeetBox& o) const {
    return !IsEmpty() && !o.IsEmpty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
  }
  static MeetBox Around(const FPoint& p, double reach) { return {p.x - reach, p.y - reach, p.x + reach, p.y + reach}; }
};

// Where a line, arc or curve can meet another element. `box` holds every point that
// the engine's point-on-element test accepts on it (its tolerances included), so two
// elements whose boxes are apart neither cross nor lie on each other. `anywhere` is
// set for a line or curve so short that the engine takes it as lying on any curve
// wherever it is. Other kinds, and elements without geometry, get an empty box.
struct MeetReach {
  MeetBox box;
  bool anywhere = false;
};
MeetReach ReachOf(CGeometryEngine& engine, const CGeoRef& element);
MeetReach ReachOf(const ExpandedElement& element);

// A uniform grid of boxes, each filed under a caller's index. Boxes spanning very
// many cells are kept aside and offered to every query.
class CBoxGrid {
 public:
  explicit CBoxGrid(double cell);
  // A box filed again under the same index replaces the earlier one.
  void Insert(int32_t index, const MeetBox& box);
  void Remove(int32_t index);
  // The indices whose boxes meet `box`, ascending, each once.
  void Query(const MeetBox& box, std::vector<int32_t>* out);
  // A cell size for these boxes: about the size of a typical one.
  static double CellFor(const std::vector<MeetBox>& boxes);

 private:
  int64_t Key(int64_t ix, int64_t iy) const { return (ix << 32) ^ (iy & 0xffffffff); }
  bool Cells(const MeetBox& box, int64_t* ix0, int64_t* iy0, int64_t* ix1, int64_t* iy1) const;

  double m_cell;
  std::unordered_map<int64_t, std::vector<int32_t>> m_cells;
  std::vector<int32_t> m_wide;
  std::vector<MeetBox> m_boxes;   // by index: the box now filed
  std::vector<uint32_t> m_seen;   // by index: the query that last offered it
  uint32_t m_query = 0;
};

}  // namespace EngineChaining
