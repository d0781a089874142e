// Engine elements and shapes: tagged points expand to the current geometry of the
// pattern element they name; elements are made from shapes and stored into them.
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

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
  if (shape.CopyPoints(&type, points, counts) != 0) {
    *points = static_cast<float*>(FreeMem(*points)), *points = nullptr;
    *counts = FreeMem(*counts), *counts = nullptr;
    return;
  }
  if (type != kGeomLine || *points == nullptr) return;
  auto* seg = static_cast<float*>(AllocMem(sizeof(SegmentRecord)));
  if (seg != nullptr) SegmentValues(*points, seg);
  FreeMem(*points);
  *points = seg;
}

CGeoRef CGeometryEngine::MakeElementFromShape(const CShape& shape) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  CGeoRef out;
  if (shape.CopyPoints(&type, &points, &second) == 0 && points != nullptr) {
    if (type == kGeomLine) {
      float v[5];
      SegmentValues(points, v);
      out = MakeSimpleElement(kGeomLine, v);
    } else {
      out = MakeElement(type, second, points);
    }
  }
  FreeMem(points);
  FreeMem(second);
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
