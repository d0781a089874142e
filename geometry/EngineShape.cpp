// Engine elements and shapes: tagged points expand to the current geometry of the
// pattern element they name; elements are made from shapes and stored into them.
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

using namespace EngineRun;

namespace {

// Shapes keep a line as its two points; the engine's lines travel as segment records.
void SegmentValues(const float* points, float v[5]) {
  SegmentRecord seg;
  MakeSegment({points[0], points[1]}, {points[2], points[3]}, &seg);
  const float values[5] = {seg.sx, seg.sy, seg.ux, seg.uy, seg.length};
  std::memcpy(v, values, sizeof values);
}

}  // namespace

void CGeometryEngine::ExpandTagged(const CGeoRef& tagged, int16_t* kind, void** counts,
                                   float** points) {
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  GetTagPoint(tagged, &pattern, &id);
  if (pattern == nullptr) return;  // reported as 54 without arrays: the element is missing
  CShape shape;
  // The container answers the packed id itself, which is negative when its tag sets
  // bit 31; only 0 means missing.
  if (pattern->GetElementShape(id, shape) == 0) return;
  *kind = shape.GetType();  // -1 without a primitive, -99 for the empty one
  int16_t type = 0;
  HeapBlock<float> held;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, held.out(), second.out()) != 0) return;
  if (type == kGeomLine && held) {
    // A line is handed on as its segment record.
    HeapBlock<float> seg(static_cast<float*>(AllocMem(sizeof(SegmentRecord))));
    if (seg) SegmentValues(held.get(), seg.get());
    held = std::move(seg);
  }
  *points = held.release();
  *counts = second.release();
}

CGeoRef CGeometryEngine::MakeElementFromShape(const CShape& shape) {
  // The plain primitives are read where the shape keeps them.
  const CShapeGeom* geom = shape.GetGeom();
  int16_t count = 0;
  if (const float* in = geom != nullptr ? geom->GetCountedPoints(&count) : nullptr) {
    if (geom->GetType() != kGeomLine) return MakeElement(geom->GetType(), &count, in);
    float v[5];
    SegmentValues(in, v);
    return MakeSimpleElement(kGeomLine, v);
  }
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  CGeoRef out;
  if (shape.CopyPoints(&type, points.out(), second.out()) == 0 && points) {
    if (type == kGeomLine) {
      float v[5];
      SegmentValues(points.get(), v);
      out = MakeSimpleElement(kGeomLine, v);
    } else {
      out = MakeElement(type, second.get(), points.get());
    }
  }
  return out;
}

int16_t CGeometryEngine::StoreIntoShape(CGeoRef e, CShape& shape) {
  CExpansion x;
  Expand(e, x);
  if (!x.HasArrays()) return 1;
  if (x.kind == kGeomLine) {
    // Shapes keep a line as its two points.
    const FPoint end = SegmentAt(x.points).End();
    x.points[2] = end.x;
    x.points[3] = end.y;
    *static_cast<int16_t*>(x.counts) = 2;
  }
  return shape.SetGeometry(x.kind, x.points, x.counts) == 0 ? 0 : 1;
}
