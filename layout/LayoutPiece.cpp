/*
 * Keeps a layout piece's reference line in step with its shapes. Rotate, Mirror and Move first run
 * the shape group's own transform and then pass the same values to TransformRefLine, so the line
 * stays where it was relative to the drawing; Scale changes the shapes alone. InitRefLine sets the
 * line afresh from the shapes.
 */
#include "layout/LayoutPiece.h"

#include <cmath>
#include <cstring>

#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"

namespace {

// The element geometry transforms' operation numbers.
constexpr int kOpMove = 1;
constexpr int kOpRotate = 2;
constexpr int kOpMirror = 4;

// Below this in both directions the piece-information points name no line.
constexpr float kRefLineMinimum = 0.1f;

}  // namespace

CLayoutPiece::CLayoutPiece() = default;
CLayoutPiece::~CLayoutPiece() = default;

void CLayoutPiece::CopyFrom(const CLayoutPiece& other) {
  if (&other == this) return;
  CShapeGroup::CopyFrom(other);
  m_style = other.m_style;
  m_available = other.m_available;
  m_flip1 = other.m_flip1;
  m_flip2 = other.m_flip2;
  m_scale = other.m_scale;
  m_sourceColumn = other.m_sourceColumn;
  m_sourcePosition = other.m_sourcePosition;
  m_refLine = other.m_refLine;
}

void CLayoutPiece::InitRefLine() {
  m_refLine = {};
  for (int i = 0; i < GetShapeCount(); ++i) {
    const CShape* shape = GetShape(i);
    // Only the first piece-information shape counts: the loop ends there even when it yields no
    // points, and the box line below then takes over.
    if (shape == nullptr || shape->GetType() != kGeomPieceInfo) continue;
    int16_t type = 0;
    float* points = nullptr;
    void* second = nullptr;
    shape->CopyPoints(&type, &points, &second);
    if (points != nullptr) m_refLine = {points[0], points[1], points[2], points[3]};
    // CopyPoints hands over buffers that this method must free; both are freed whether or not
    // points came back.
    FreeMem(points);
    FreeMem(second);
    break;
  }
  // A distance in one direction is enough: (0, 0)-(0, 5) is valid through y, while (0, 0)-(0.05,
  // 0.05) falls back to the box.
  const bool valid = std::fabs(m_refLine.x1 - m_refLine.x2) >= kRefLineMinimum ||
                     std::fabs(m_refLine.y1 - m_refLine.y2) >= kRefLineMinimum;
  if (!valid) {
    RecalcBoundingBox();
    const float x = (m_box.xmin + m_box.xmax) / 2;
    m_refLine = {x, m_box.ymin, x, m_box.ymax};
  }
}

void CLayoutPiece::TransformRefLine(int operation, int mode, const float* a, const float* b) {
  // The two points as a two-point polyline.
  float points[4] = {m_refLine.x1, m_refLine.y1, m_refLine.x2, m_refLine.y2};
  int16_t count = 2;
  // The transform works in place on the local array, so the line changes only when the points are
  // copied back.
  TransformElementGeometry(operation, mode, a, b, nullptr, nullptr, kGeomPolyline, points, &count);
  m_refLine = {points[0], points[1], points[2], points[3]};
}

void CLayoutPiece::Rotate(float angle, const FPoint& centre) {
  CShapeGroup::Rotate(angle, &centre);
  const float c[2] = {centre.x, centre.y};
  TransformRefLine(kOpRotate, 1, c, &angle);
}

void CLayoutPiece::Mirror(int16_t mode, const FPoint* axisPoint, const FPoint& second) {
  FPoint axis;
  if (axisPoint != nullptr) {
    axis = *axisPoint;
  } else {
    // The box centre must be taken before the group is mirrored, and the same axis then serves
    // both shapes and line.
    RecalcBoundingBox();
    axis = {(m_box.xmin + m_box.xmax) / 2, (m_box.ymin + m_box.ymax) / 2};
  }
  CShapeGroup::Mirror(mode, &axis, second);
  const float a[2] = {axis.x, axis.y}, b[2] = {second.x, second.y};
  TransformRefLine(kOpMirror, mode, a, b);
}

void CLayoutPiece::Move(const FPoint& from, const FPoint& to) {
  CShapeGroup::Move(from, to);
  const float a[2] = {from.x, from.y}, b[2] = {to.x, to.y};
  TransformRefLine(kOpMove, 1, a, b);
}

void CLayoutPiece::Scale(float factor, const FPoint* centre) { CShapeGroup::Scale(factor, centre); }

int32_t CLayoutPiece::SizeIn(const CPatternData& pattern, int32_t otherwise) const {
  const CPieceTable& table = pattern.GetPieceTable();
  // Table entries count from 1; with duplicate names the first match wins.
  for (int i = 1; i <= table.GetPieceCount(); ++i) {
    CString name;
    if (table.GetPieceNameAt(i, name) == 0 && name == m_name) return table.GetPieceIdAt(i);
  }
  return otherwise;
}
