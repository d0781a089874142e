// Engine elements and shapes: elements made from shapes and stored into them.
#include <cstring>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"

using namespace EngineRun;

CGeoRef CGeometryEngine::MakeElementFromShape(const CShape& shape) {
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  CGeoRef out;
  if (shape.CopyPoints(&type, &points, &second) == 0 && points != nullptr) {
    if (type == kRefLine) {
      SegmentRecord seg;
      MakeSegment({points[0], points[1]}, {points[2], points[3]}, &seg);
      const float v[5] = {seg.sx, seg.sy, seg.ux, seg.uy, seg.length};
      out = MakeSimpleElement(kRefLine, v);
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
  if (x.kind == kRefLine) {
    // Shapes keep a line as its two points.
    const FPoint end = SegmentAt(x.points).End();
    x.points[2] = end.x;
    x.points[3] = end.y;
    *static_cast<int16_t*>(x.counts) = 2;
  }
  return shape.SetGeometry(x.kind, x.points, x.counts) == 0 ? 0 : 1;
}
