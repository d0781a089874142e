// The block record's copy, clearing and bounds.
#include "convert/DxfBlockPiece.h"

#include <algorithm>
#include <cmath>

namespace {

using PolylineList = std::vector<std::unique_ptr<DxfPolyline>>;

// The lists own their polylines through unique_ptr, so each line is cloned and the two blocks
// never share one. `to` and `from` must be different lists, because `to` is emptied first.
void CopyPolylines(PolylineList& to, const PolylineList& from) {
  to.clear();
  to.reserve(from.size());
  for (const auto& line : from) to.push_back(std::make_unique<DxfPolyline>(*line));
}

void Extend(CBoundBox& box, float x, float y) {
  box.xmin = std::min(box.xmin, x);
  box.ymin = std::min(box.ymin, y);
  box.xmax = std::max(box.xmax, x);
  box.ymax = std::max(box.ymax, y);
}

}  // namespace

// Written out field by field because lists of unique_ptr cannot be copied by default. The copy
// constructor comes through here too, so a new field that is not added here is lost in every copy.
CDxfBlockPiece& CDxfBlockPiece::operator=(const CDxfBlockPiece& other) {
  // Without this test a self-assignment would clear the polyline lists before reading them.
  if (&other == this) return *this;
  m_box = other.m_box;
  m_blockName = other.m_blockName;
  m_pieceName = other.m_pieceName;
  m_sizeName = other.m_sizeName;
  m_annotation = other.m_annotation;
  m_quantity = other.m_quantity;
  m_category = other.m_category;
  m_nameTextHeight = other.m_nameTextHeight;
  m_nameTextAngle = other.m_nameTextAngle;
  m_placementOffset = other.m_placementOffset;
  m_gradeReference = other.m_gradeReference;
  m_inserts = other.m_inserts;
  m_notches = other.m_notches;
  m_points = other.m_points;
  m_ruleLabels = other.m_ruleLabels;
  m_turnPoints = other.m_turnPoints;
  m_texts = other.m_texts;
  m_arcs = other.m_arcs;
  m_lines = other.m_lines;
  CopyPolylines(m_polylines, other.m_polylines);
  CopyPolylines(m_outlineCopies, other.m_outlineCopies);
  CopyPolylines(m_derived2, other.m_derived2);
  CopyPolylines(m_derived3, other.m_derived3);
  m_notchLines = other.m_notchLines;
  m_insertAngle = other.m_insertAngle;
  m_insertX = other.m_insertX;
  m_insertY = other.m_insertY;
  m_insertScaleX = other.m_insertScaleX;
  m_insertScaleY = other.m_insertScaleY;
  m_gradedFrom = other.m_gradedFrom;
  m_passedOver = other.m_passedOver;
  m_grainMark = other.m_grainMark;
  m_grainX = other.m_grainX;
  m_grainY = other.m_grainY;
  return *this;
}

void CDxfBlockPiece::ClearDerivedLists() {
  m_outlineCopies.clear();
  m_derived2.clear();
  m_derived3.clear();
  // The swap also gives back the storage, which clear() would keep.
  std::vector<DxfLineRecord>().swap(m_notchLines);
}

// Outline copies, notch lines and texts do not count towards the box.
void CDxfBlockPiece::ComputeBounds() {
  m_box.SetEmpty();
  for (const DxfPointRecord& p : m_points) Extend(m_box, p.x, p.y);
  for (const FPoint& p : m_turnPoints) Extend(m_box, p.x, p.y);
  // A circle round (10, 5) with radius 2 adds the corners (8, 3) and (12, 7); a short arc can
  // therefore make the box larger than what is drawn.
  for (const DxfArcRecord& a : m_arcs) {
    Extend(m_box, a.cx - a.radius, a.cy - a.radius);
    Extend(m_box, a.cx + a.radius, a.cy + a.radius);
  }
  for (const DxfLineRecord& l : m_lines) {
    Extend(m_box, l.x1, l.y1);
    Extend(m_box, l.x2, l.y2);
  }
  for (const auto& line : m_polylines)
    for (const DxfVertex& v : line->vertices) Extend(m_box, v.x, v.y);
}

// The law of cosines over the triangle of the three points: a and b are the sides at the vertex,
// the chord from previous to next lies opposite. For (0,0), (1,0), (1,1) a = b = 1 and the chord
// squared is 2, so the quotient is 0 and the angle pi/2.
double GetVertexAngle(float px, float py, float vx, float vy, float nx, float ny) {
  const double a = std::hypot(double(nx) - vx, double(ny) - vy);
  const double b = std::hypot(double(vx) - px, double(vy) - py);
  const double cx = double(nx) - px, cy = double(ny) - py;
  const double divisor = 2 * a * b;
  if (divisor == 0) return 0;
  // Rounding can carry the quotient just past -1 or 1, where acos has no value.
  const double q = std::clamp((a * a + b * b - (cx * cx + cy * cy)) / divisor, -1.0, 1.0);
  return std::acos(q);
}
