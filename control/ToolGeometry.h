// Plain-coordinate helpers the command tool's operations share (not for outside use).
#pragma once
#include <vector>

#include "base/FPoint.h"
#include "base/Memory.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"

class CPatternModel;

// The vertices a component is walked by: a line's two ends, a curve's level-3
// smoothed course, an arc's or polyline's drawn points; empty without geometry.
std::vector<FPoint> ComponentVertices(CGeometryEngine& engine, CGeoRef component);

// Where a point lies against a polyline: its distance, the nearest point on it, the
// distance along it from its first vertex to that point, and the segment (0-based).
struct PolylineFoot {
  float distance = 1e30f;
  FPoint foot;
  float along = 0;
  size_t segment = 0;
};
PolylineFoot FootOnPolyline(const std::vector<FPoint>& line, const FPoint& p);
float PolylineLength(const std::vector<FPoint>& line);

// The element of a shape as plain vertices (as ComponentVertices).
std::vector<FPoint> ShapeVertices(const CShape& shape);

// CCommandTool::RecomputeMark on the model itself, for callers without a context.
int16_t RecomputeMarkRecord(CPatternModel& model, int16_t form, const FPoint& anchor, uint8_t* block);

// A mark's stored fields (the record of a type-37 shape) and its anchor.
struct MarkShape {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> record;
  bool Read(const CShape& s) {
    return s.GetType() == kGeomTwoArmMark && s.CopyPoints(&type, points.out(), record.out()) == 0 && points && record;
  }
  uint8_t* Bytes() { return static_cast<uint8_t*>(record.get()); }
  FPoint Anchor() const { return {points.get()[0], points.get()[1]}; }
};

// The packed element id a tagged reference names (its first component); 0 for none.
int32_t TaggedId(CGeoRef r);

class CCommandContext;
// The element (a pattern element when tagged) cut or extended to p, keeping its part
// toward its start: a line from its start, an arc from its start angle about its
// centre, a curve cut on its course or reaching p through one more control point.
// Empty for other kinds.
CGeoRef TrimToPoint(CCommandContext& context, CGeoRef element, const FPoint& p);
