// The data of a composite element (shape type 43, a drawing block): a 16-byte
// header and one 36576-byte sub-record per drawn part, built from shapes (a pasted
// part) or from geometry references (bands and placed copies).
#pragma once
#include <cstdint>
#include <vector>

#include "base/BoundBox.h"
#include "geometry/GeometryEngine.h"

class CShape;

class CDrawBlockData {
 public:
  CDrawBlockData();
  // A sub-record of the element, with the shape's colour, line style, mark and pen
  // width when one is given. false when the element is of a kind a drawing block
  // cannot hold, or when its geometry does not fit the sub-record's 64 values (a
  // curve of more than 31 points, a polyline of more than 32): nothing is added.
  bool Append(CGeoRef element, const CShape* attributes = nullptr);
  bool AppendShape(const CShape& shape);
  int32_t Count() const { return m_count; }
  // The union of the boxes of what was added.
  const CBoundBox& Bounds() const { return m_bounds; }
  // Shape type 43 over the bounds with this data: false when empty or refused.
  bool MakeShape(CShape& shape) const;
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  int32_t m_count = 0;
  CBoundBox m_bounds;
};
