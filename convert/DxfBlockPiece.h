// CDxfBlockPiece: the import program's record of one BLOCK of a DXF, AAMA or TIIP file
// (a piece in one size), the studio's block record with what finishing and grading
// add: the box, outline copies, notch lines, the INSERT placement and the grain line.
// File units and coordinates, angles in degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/BoundBox.h"
#include "exchange/DxfReader.h"

class CDxfBlockPiece : public CDxfBlock {
 public:
  CDxfBlockPiece() = default;
  CDxfBlockPiece(const CDxfBlockPiece& other) : CDxfBlock() { *this = other; }
  // A deep copy of every list (polylines copied one by one); the match value is the
  // target's own and is not copied.
  CDxfBlockPiece& operator=(const CDxfBlockPiece& other);
  ~CDxfBlockPiece() override = default;

  // Empties the outline copies, the two further polyline lists and the notch lines;
  // what was read stays.
  void ClearDerivedLists();
  // The box over the points, turn points, arcs (each as its whole circle), lines and
  // polyline vertices as read; the empty box when there are none.
  void ComputeBounds();

  CBoundBox m_box;
  std::vector<std::unique_ptr<DxfPolyline>> m_outlineCopies;  // for curve conversion
  std::vector<std::unique_ptr<DxfPolyline>> m_derived2;
  std::vector<std::unique_ptr<DxfPolyline>> m_derived3;
  std::vector<DxfLineRecord> m_notchLines;
  float m_insertAngle = 0;  // the INSERT that places this block
  float m_insertX = 0;
  float m_insertY = 0;
  float m_insertScaleX = 1;  // its scales, applied with its angle to the geometry
  float m_insertScaleY = 1;
  CString m_gradedFrom;  // a graded copy: the block name of its sample piece
  // Entities of the block no reader takes: the entity name and how many.
  std::vector<std::pair<CString, int>> m_passedOver;
  int16_t m_grainMark = 0;  // 1 when a grain line was read
  float m_grainX = 0;       // midpoint of the last grain line
  float m_grainY = 0;
  int32_t m_matchValue = 0;
};

// The inner angle at (vx, vy) between the previous and the next point, in radians:
// pi where the path goes straight on, 0 where it turns straight back; 0 when a
// neighbour lies on the vertex.
double GetVertexAngle(float px, float py, float vx, float vy, float nx, float ny);
