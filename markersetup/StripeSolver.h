// The stripe matching solver: for one fabric, style and size, where on the stripe grid
// every matched grid point of the pieces must fall. A point is matched across family 1
// (direction 1) and/or family 2 (direction 2), tied to the fabric at an offset within
// the repeat or linked to points of other pieces that must lie at the same stripe
// position. The points of a piece form bands (positions fixed relative to each other,
// by their distance across the family); bands of different pieces sharing a link
// group are joined, and fabric ties that contradict each other are a phase conflict.
//
// An entry's stripe position is its position plus its own stored offset (the offset
// is folded into the position when a band is shifted). A link makes the positions of
// its two points equal, wherever the pieces lie in the work area: only distances
// within one piece count, so a piece moved after it was linked solves the same.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "platform/core/Object.h"

class CMarkerLayer;
class CMatchPoint;

// The tolerance of a phase: positions that differ by a whole number of repeats
// within it agree.
inline constexpr float kStripePhaseTolerance = 0.05f;

class CStripeBandEntry : public CObject {
 public:
  int32_t m_group = 0;  // 0 the fabric, positive a link group
  float m_position = 0;
  FPoint m_point{};
  float m_offset = 0;  // the offset stored with a linked grid point
  CMatchPoint* m_matchPoint = nullptr;  // not owned

  float StripePosition() const { return m_position + m_offset; }
};

class CStripeBand : public CObject {
 public:
  int16_t m_direction = -1;  // -1 empty, 1 or 2
  int16_t m_tied = 0;        // 1: positions are offsets in the repeat
  FPoint m_reference{};
  float m_fabricOffset = 0;
  std::vector<std::unique_ptr<CStripeBandEntry>> m_entries;

  void Clear();
  CStripeBandEntry* Add(int32_t group, float position, FPoint point, float offset, CMatchPoint* matchPoint);
};

class CStripeSolver : public CObject {
 public:
  CStripeSolver(int32_t layerNumber, int32_t styleNumber, int32_t sizeNumber)
      : m_layerNumber(layerNumber), m_styleNumber(styleNumber), m_sizeNumber(sizeNumber) {}

  int32_t m_layerNumber, m_styleNumber, m_sizeNumber;
  const CMarkerLayer* m_layer = nullptr;  // its placement rules give the grid; not owned

  // Empties both bands of the current piece.
  void Reset();
  // One grid point of the current piece: its flags (consumed, set to 0, in each
  // direction it was taken in), groups and offsets; the match point's link groups
  // stand in for a group of -1. 1 on a phase conflict, else 0.
  int AddPoint(float x, float y, int16_t flags[2], const int16_t groups[2], const float offsets[2],
               CMatchPoint* matchPoint);
  // After all points of a piece: its bands join the list, merged with the listed
  // bands of their direction that share a link group. Every shared group must agree;
  // 1 (and the piece's bands dropped) on a phase conflict, else 0.
  int MergeBands();
  // The first listed band of that direction holding the match point: its 1-based
  // place in the whole list, or -1 (and nulls) when none has it.
  int FindResult(int direction, const CMatchPoint* matchPoint, CStripeBand** band, CStripeBandEntry** entry) const;
  // What a grid point receives in that direction: group 0 in a tied band, else the
  // band's place; the offset its stripe position. False when the point is in no band.
  bool GetGridResult(int direction, const CMatchPoint* matchPoint, int16_t* group, float* offset) const;
  // 1 when b + c - d is not a whole number of repeats of the direction's family
  // (within the tolerance), else 0; 0 too without a defined grid or cells.
  int CheckPhase(int direction, float b, float c, float d) const;
  // The offset of the vector (vx, vy) across the direction's family within one
  // repeat, measured from 0 (the grid's origin plays no part in a distance).
  float VectorOffset(int direction, float vx, float vy) const;

  int GetBandCount() const { return static_cast<int>(m_bands.size()); }
  const CStripeBand* GetBand(int i) const { return m_bands[static_cast<size_t>(i)].get(); }

 private:
  int AddToBand(CStripeBand& band, int direction, FPoint point, int32_t group, float offset, CMatchPoint* matchPoint);
  // Joins `from` into `into` so that their shared groups agree; 1 when one disagrees.
  int Join(CStripeBand& into, CStripeBand& from, int direction) const;

  std::vector<std::unique_ptr<CStripeBand>> m_bands;
  CStripeBand m_current[2];
};

class CStripeSolverSet : public CObject {
 public:
  // The solver of those keys, made (empty) when there is none.
  CStripeSolver* GetSolver(int32_t layerNumber, int32_t styleNumber, int32_t sizeNumber);
  int GetCount() const { return static_cast<int>(m_solvers.size()); }

 private:
  std::vector<std::unique_ptr<CStripeSolver>> m_solvers;
};
