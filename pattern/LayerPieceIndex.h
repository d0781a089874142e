// CLayerPieceIndex: where the shapes of one layer piece may be hit, so that a new
// point is tested only against the shapes near it rather than against every shape
// of the layer. A loose grid of several levels: a shape sits in the level whose
// cells are at least as large as its hit box, in the (at most four) cells the box
// touches, so a point looks into one cell per level.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/FPoint.h"

class CPieceElement;

// Kept only once asked for: a loaded pattern pays for no index it never queries.
class CLayerPieceIndex {
 public:
  bool IsActive() const { return m_active; }
  void Activate() { m_active = true; }
  // Enters the shape by its current hit box; a shape already in is moved.
  void Add(const CPieceElement* shape);
  // The same once active; nothing before.
  void Update(const CPieceElement* shape) {
    if (m_active) Add(shape);
  }
  void Remove(const CPieceElement* shape);  // nothing when absent
  // Appends every shape whose hit box may hold p (each once, in no set order);
  // shapes that cannot bound their hits come every time, those hit nowhere never.
  void GetShapesAt(const FPoint& p, std::vector<const CPieceElement*>& out) const;
  void Clear();  // and inactive

  static constexpr int kLevels = 13;
  static constexpr int kNever = -2;

 private:
  struct Place {
    int level = -1;  // -1: no usable hit box, in the everywhere list; kNever: hit nowhere
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the cells touched at that level
  };
  struct CellKey {
    int32_t level, x, y;
    bool operator==(const CellKey&) const = default;
  };
  struct CellHash {
    size_t operator()(const CellKey& k) const;
  };
  // The cell holding coordinate v at a level; false when v is too far out to key.
  static bool CellOf(double v, int level, int32_t* cell);

  std::unordered_map<const CPieceElement*, Place> m_places;
  std::unordered_map<CellKey, std::vector<const CPieceElement*>, CellHash> m_cells;
  std::vector<const CPieceElement*> m_everywhere;
  std::array<int, kLevels> m_levelCounts{};
  bool m_active = false;
};
