// ExpandedElement: an element's expansion held for the length of one engine
// operation (a CExpansion, freed on leaving) with typed views of its arrays.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "geometry/GeometryEngine.h"

class ExpandedElement : public CExpansion {
 public:
  ExpandedElement(CGeometryEngine& engine, CGeoRef ref) { engine.Expand(ref, *this); }

  bool Has() const { return HasArrays(); }
  // The first count word: the number of points of a curve or polyline.
  int16_t Count() const { return CountWord(); }
  const FPoint* Points() const { return reinterpret_cast<const FPoint*>(points); }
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
};

// IntersectExtended on elements already expanded, given their end points (as
// GetEndPoints gives them) and the point that picks among several crossings.
CGeoRef IntersectExpanded(CGeometryEngine& engine, int16_t modeA, const ExpandedElement& ea, const FPoint* endsA,
                          int16_t modeB, const ExpandedElement& eb, const FPoint* endsB, const FPoint& ref);
