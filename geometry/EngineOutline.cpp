// Outline polygons of composite elements, containment in an outline, and the point
// lists of single primitives.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/ArcChords.h"
#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

namespace {

// Outlines cut arcs at 10 size units a centimetre.
constexpr float kOutlineSizePerCm = 10;

// The size passed on grows with the radius: a radius of 5 gives 50.
std::vector<FPoint> FlattenArc(const ArcRecord& arc) { return ArcChordPoints(arc, arc.radius * kOutlineSizePerCm); }

std::vector<FPoint> SmoothedCourse(const FPoint* points, int n) {
  // The buffer is sized before the call, 33 points for n = 4, and cut to the number actually made.
  // A failed smoothing leaves an empty list.
  std::vector<FPoint> out(static_cast<size_t>(n) * 8 + 1);
  int count = 0;
  if (n < 1 || SmoothCurve(3, points, n, out.data(), &count) != 0) count = 0;
  out.resize(count);
  return out;
}

}  // namespace

// senses holds one entry per component, in component order; a negative one reverses that
// component's points. Null takes them all as stored.
void CGeometryEngine::GetOutlinePoints(CGeoRef element, const int32_t* senses, CPointArray* out) {
  out->RemoveAll();
  const int components = GetComponentCount(element);
  for (int i = 1; i <= components; ++i) {
    ExpandedElement e(*this, CloneElement(GetComponents(element, i, i)));
    if (!e.Has()) continue;
    std::vector<FPoint> list;
    if (e.kind == kGeomLine) {
      const SegmentRecord seg = e.Segment();
      list = {seg.Start(), seg.End()};
    } else if (e.kind == kGeomArc) {
      list = FlattenArc(e.Arc());
    } else if (e.kind == kGeomSmoothCurve) {
      list = SmoothedCourse(e.Points(), e.Count());
    }
    // Kinds other than line, arc and smoothed curve leave the list empty and add nothing to the
    // outline.
    if (list.empty()) continue;
    const bool reversed = senses != nullptr && senses[i - 1] < 0;
    if (reversed) std::reverse(list.begin(), list.end());
    // The joint with the previous component is kept once.
    const int skip = out->GetSize() > 0 ? 1 : 0;
    // The first point is dropped without being compared, so each component must start where the
    // previous one ended: lines A-B and B-C give A, B, C.
    out->Append(static_cast<int>(list.size()) - skip, list.data() + skip);
  }
}

uint8_t CGeometryEngine::IsPointInOutline(CGeoRef point, CGeoRef outline, const int32_t* senses) {
  ExpandedElement p(*this, point);
  if (!p.Has()) return 0;
  CPointArray polygon;
  GetOutlinePoints(outline, senses, &polygon);
  return PointInPolygonByAngles(p.First(), polygon.GetData(), polygon.GetSize()) != 0;
}

int16_t CGeometryEngine::GetPrimitivePoints(int16_t kind, const float* data, int16_t count,
                                            FPoint** list, int16_t* pointCount) {
  // On entry *list must be null or a block that FreeMem can release, because it is freed before
  // anything else; the new block belongs to the caller. The return value is 0 on every path, so
  // success shows in *list and *pointCount.
  FreeMem(*list);
  *list = nullptr;
  *pointCount = 0;
  CPointArray made;
  GetPrimitiveOutlinePoints(kind, data, count, &made);
  // The count is 16-bit: a longer list is not made rather than cut short.
  if (made.GetSize() == 0 || made.GetSize() > INT16_MAX) return 0;
  *list = static_cast<FPoint*>(AllocMem(size_t(made.GetSize()) * sizeof(FPoint)));
  // The count is still 0 here, so a failed allocation leaves a consistent empty result.
  if (*list == nullptr) return 0;
  std::copy(made.GetData(), made.GetData() + made.GetSize(), *list);
  *pointCount = static_cast<int16_t>(made.GetSize());
  return 0;
}
