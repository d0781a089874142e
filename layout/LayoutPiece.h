// CLayoutPiece: a piece's drawing on the plot layout (a shape group from one size of a
// pattern), with where it came from and how it was turned, flipped and scaled, and a
// reference line that travels with it so that a placement can be rebuilt from its
// source piece. World centimetres, y up; angles in degrees counter-clockwise.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "pattern/ShapeGroup.h"

class CPatternData;

// x1, y1, x2, y2.
struct LayoutRefLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  FPoint First() const { return {x1, y1}; }
  FPoint Second() const { return {x2, y2}; }
  FPoint Center() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
  friend bool operator==(const LayoutRefLine&, const LayoutRefLine&) = default;
  friend std::ostream& operator<<(std::ostream& os, const LayoutRefLine& l) {
    return os << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
  }
};

// The first name (m_name) is the name of the piece's entry in its pattern's piece
// table: the size name the layout lists and groups by.
class CLayoutPiece : public CShapeGroup {
 public:
  static constexpr int kStyleNameBytes = 32;

  CLayoutPiece();
  ~CLayoutPiece() override;

  // The group (shapes, names, id lists), the style, the flags, the scale, the source
  // column and position and the reference line; not the style name nor the piece
  // number, which only browse-list pieces carry.
  void CopyFrom(const CLayoutPiece& other);
  // The first two points of the first piece-information shape, or, when there is
  // none or they lie within 0.1 of each other, the box's vertical centre line from
  // bottom to top.
  void InitRefLine();
  FPoint GetRefLineCenter() const { return m_refLine.Center(); }

  // The shapes and the reference line together; Scale leaves the line alone.
  void Rotate(float angle, const FPoint& centre);
  // Mode 1 about the horizontal line through the axis point, 2 the vertical one,
  // 3 the line through the axis point and `second`; no axis point: the box centre.
  void Mirror(int16_t mode, const FPoint* axisPoint, const FPoint& second);
  void Move(const FPoint& from, const FPoint& to);
  void Scale(float factor, const FPoint* centre);
  // The size of the piece's entry in `pattern`'s piece table (found by its name), or
  // `otherwise` when the table has no entry of that name.
  int32_t SizeIn(const CPatternData& pattern, int32_t otherwise) const;

  CPatternData* m_style = nullptr;          // not owned
  char m_styleName[kStyleNameBytes] = {};   // browse-list pieces only
  int32_t m_pieceNumber = 0;                // 1-based position in the piece table
  // On a browse-list piece: no copy of it is on the sheet. On a placed piece: it is
  // selected.
  uint8_t m_available = 0;
  uint8_t m_flip1 = 0;  // mirrored upside down an odd number of times
  uint8_t m_flip2 = 0;  // mirrored left to right an odd number of times
  float m_scale = 1.0f;
  int32_t m_sourceColumn = 0;
  int32_t m_sourcePosition = 0;
  LayoutRefLine m_refLine;

 private:
  // Applies one operation of the element geometry transforms to the reference line.
  void TransformRefLine(int operation, int mode, const float* a, const float* b);
};
