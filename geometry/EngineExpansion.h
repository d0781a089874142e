// ExpandedElement: an element's expansion held for the length of one engine
// operation, with typed views of its arrays; the arrays are freed on leaving.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/GeometryEngine.h"

class ExpandedElement {
 public:
  ExpandedElement(CGeometryEngine& engine, CGeoRef ref) {
    engine.ExpandElement(ref, &kind, &counts, &points);
  }
  ExpandedElement(const ExpandedElement&) = delete;
  ExpandedElement& operator=(const ExpandedElement&) = delete;
  ~ExpandedElement() {
    FreeMem(counts);
    FreeMem(points);
  }

  bool Has() const { return counts != nullptr && points != nullptr; }
  // The first count word: the number of points of a curve or polyline.
  int16_t Count() const { return counts ? *static_cast<const int16_t*>(counts) : 0; }
  const FPoint* Points() const { return reinterpret_cast<const FPoint*>(points); }
  FPoint First() const { return points ? FPoint{points[0], points[1]} : FPoint{}; }
  SegmentRecord Segment() const {
    SegmentRecord s;
    if (points) s = {points[0], points[1], points[2], points[3], points[4]};
    return s;
  }
  ArcRecord Arc() const {
    ArcRecord a;
    if (points) a = {points[0], points[1], points[2], points[3], points[4]};
    return a;
  }

  int16_t kind = 0;
  void* counts = nullptr;
  float* points = nullptr;
};
