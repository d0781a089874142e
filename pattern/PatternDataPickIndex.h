// CPickIndex: where the instances of a pattern's pieces lie, so that a pick at the
// pointer looks only at the instances near it instead of walking every element. A
// loose grid of several levels for each piece asked about: an instance sits in the
// level whose cells are at least as large as its bounds, in the (at most four) cells
// its bounds touch, by its place in the pattern's element list, so that what a box
// finds comes out in element order as a walk of the list gives it.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CElement;
class CPieceElement;
class CShape;

// The bounds a pick tests a shape's box with: GetBoundingBox started from the same
// values every time, so that the index and the pick agree on every box. False when
// the shape gives none.
bool GetPickBounds(const CShape& shape, float box[4]);

// Whether the index keeps the instance by its bounds: a line, arc, curve or polyline
// with finite, ordered bounds whose drawing stays on its primitive: no flag of
// `besideFlags` (the flags asking for marks beside it) and a built-in line style
// (below 99; the library's styles may draw beside the path). Every other instance
// comes with every answer.
bool IsPickIndexed(const CShape& shape, uint32_t besideFlags, float box[4]);

class CPickIndex {
 public:
  // Tolerance the answer allows beyond the box, at least the pick's own edge tolerance.
  static constexpr double kSlack = 0.0001;

  // Appends, for each piece of `pieces` in turn (a piece named twice once, at its
  // first place), its instances in element order, less the indexed ones whose
  // bounds lie wholly outside `box` (xmin, ymin, xmax, ymax) widened by the slack.
  // False (nothing appended) when the index cannot answer: the elements changed since
  // it was made (it is made again at the next ask that finds nothing changed since
  // this one), or the box is so large that a walk is cheaper.
  // With `bounds`, each instance appended also appends there the bounds the index
  // keeps of it (GetPickBounds' values when it was indexed), or null for one that
  // comes with every answer; they stay valid until the next ask or change.
  bool GetNear(const std::vector<std::unique_ptr<CElement>>& elements, const std::vector<int32_t>& pieces,
               const float box[4], uint32_t besideFlags, std::vector<CPieceElement*>& out,
               std::vector<const float*>* bounds = nullptr);
  void Clear();

 private:
  struct Entry {
    uint32_t place;  // in the element list
    float box[4];    // the instance's bounds
  };
  struct Level {
    double cell = 0;
    int32_t nx = 0, ny = 0;
    std::vector<uint32_t> start;  // nx * ny + 1 offsets into entries
    std::vector<Entry> entries;   // each cell's instances, by ascending place
  };
  struct PieceGrid {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the bounds of every indexed instance
    std::vector<Level> levels;
    std::vector<uint32_t> always;  // places of the instances not indexed, ascending
    size_t indexed = 0;
  };
  bool Ready(uint64_t changes, size_t elements);
  static PieceGrid Build(const std::vector<std::unique_ptr<CElement>>& elements, int32_t piece,
                         uint32_t besideFlags);
  // The piece's indexed instances whose bounds meet the box, by ascending place,
  // each once; false when the box covers many more cells than the grid holds
  // instances.
  static bool Find(const PieceGrid& grid, const double q[4], std::vector<const Entry*>& found);

  std::unordered_map<int32_t, PieceGrid> m_grids;
  uint32_t m_besideFlags = 0;  // the grids were made with
  bool m_current = false;  // the grids follow the elements as they were at m_built*
  uint64_t m_builtChanges = 0;
  size_t m_builtElements = 0;
  bool m_asked = false;  // an ask found the elements as at m_asked* and the grids stale
  uint64_t m_askedChanges = 0;
  size_t m_askedElements = 0;
  std::vector<const Entry*> m_found;  // kept to spare an allocation an ask
};
