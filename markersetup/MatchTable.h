// The match tables of plaid and stripe matching: for one fabric (marker layer) and one
// style, the grid points of the style's pieces that take part (CMatchPoint, listed per
// piece and size number in a CMatchPointList) and the links between points of
// different pieces (CMatchLink). Points are named by piece number, size number and
// grid point index: 0 the piece's main grid point, k its k-th extra grid point.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

class CMatchPoint : public CObject {
 public:
  int32_t m_pieceNumber = 0;
  int32_t m_sizeNumber = 0;
  int32_t m_index = -1;
  // Per direction: 1 tied to the fabric, 0 linked to other pieces, -1 neither.
  int16_t m_fabricFlag[2] = {-1, -1};
  // The grid point's group numbers: 0 the fabric, positive a link group.
  int16_t m_group[2] = {-1, -1};
  float m_offset[2] = {0, 0};
  // Given by CMatchTable::NumberGroups.
  int16_t m_linkGroup[2] = {-1, -1};
};

class CMatchPointList : public CObject {
 public:
  CMatchPointList(int32_t pieceNumber, int32_t sizeNumber) : m_pieceNumber(pieceNumber), m_sizeNumber(sizeNumber) {}

  int32_t GetPieceNumber() const { return m_pieceNumber; }
  int32_t GetSizeNumber() const { return m_sizeNumber; }
  int GetCount() const { return static_cast<int>(m_points.size()); }
  CMatchPoint* GetAt(int i) const;  // null out of range
  CMatchPoint* FindByIndex(int32_t index) const;
  CMatchPoint* Add(std::unique_ptr<CMatchPoint> point);
  // Deletes m (when listed); above a removed extra point (index above 0) the indexes
  // of the others go down by one, as the piece's grid points do.
  void Remove(const CMatchPoint* m);
  void RemoveAll() { m_points.clear(); }

 private:
  int32_t m_pieceNumber, m_sizeNumber;
  std::vector<std::unique_ptr<CMatchPoint>> m_points;
};

class CMatchLink : public CObject {
 public:
  CMatchPoint* m_a = nullptr;  // not owned
  CMatchPoint* m_b = nullptr;
  int16_t m_direction[2] = {-1, -1};  // nonzero: the link holds in that direction
  int32_t m_group[2] = {-1, -1};

  CMatchPoint* OtherEnd(const CMatchPoint* p) const { return p == m_a ? m_b : m_a; }
  bool Has(const CMatchPoint* p) const { return p == m_a || p == m_b; }
};

// A match point taken out of a table, as its piece must lose the grid point: the
// index is the one it had before the operation began.
struct RemovedMatchPoint {
  int32_t pieceNumber, sizeNumber, index;
};

class CMatchTable : public CObject {
 public:
  CMatchTable() = default;
  CMatchTable(const CMatchTable&) = delete;
  CMatchTable& operator=(const CMatchTable&) = delete;
  ~CMatchTable() override { RemoveAll(); }

  int32_t m_layerNumber = 0;
  int32_t m_styleNumber = 0;

  int GetListCount() const { return static_cast<int>(m_lists.size()); }
  CMatchPointList* GetListAt(int i) const;
  int GetLinkCount() const { return static_cast<int>(m_links.size()); }
  CMatchLink* GetLinkAt(int i) const;

  CMatchPointList* FindPointList(int32_t pieceNumber, int32_t sizeNumber) const;
  // That list, or a new empty one appended.
  CMatchPointList* GetPointList(int32_t pieceNumber, int32_t sizeNumber);
  // Nothing when a and b are linked already (in either order); else a new link with
  // the two direction flags and groups -1.
  CMatchLink* AddLink(CMatchPoint* a, CMatchPoint* b, int16_t direction1, int16_t direction2);
  // Deletes p's links; a far end that is then linked to nothing and tied to the fabric
  // in neither direction goes too, reported in `removed` (when given).
  void RemoveLinksOf(const CMatchPoint* p, std::vector<RemovedMatchPoint>* removed = nullptr);
  // The match point of that grid point with its links (and the far ends they leave
  // alone); the indexes above an extra point go down by one. Every point removed is
  // reported, the given one first.
  void RemovePoint(int32_t pieceNumber, int32_t sizeNumber, int32_t index,
                   std::vector<RemovedMatchPoint>* removed = nullptr);
  // Link groups 0 and every point's link groups -1, ready for NumberGroups.
  void ResetGroups();
  // Numbers the connected groups of links of group 0, direction 1 from first + 1,
  // then direction 2 going on without a gap; the last number given (first when none).
  int32_t NumberGroups(int32_t first);
  void RemoveAll();

 private:
  using IndexSnapshot = std::vector<std::pair<const CMatchPoint*, int32_t>>;
  IndexSnapshot Snapshot() const;
  void RemoveLinks(const CMatchPoint* p, const IndexSnapshot& before, std::vector<RemovedMatchPoint>* removed);

  std::vector<std::unique_ptr<CMatchPointList>> m_lists;
  std::vector<std::unique_ptr<CMatchLink>> m_links;
};
