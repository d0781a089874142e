// The stored side of seam definitions: the seam links read from and written to the
// shapes of the current size's elements, through the pattern editing model.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CPatternModel;
class CShape;
struct CSeamEdgeLink;
struct CSeamLineLink;

// The element number packed with the current size.
int32_t SizedId(int32_t number);
// The shape's link of its kind (38 edge, 39 seam line); false without one.
bool ReadEdgeLinkOf(const CShape& shape, CSeamEdgeLink& link);
bool ReadLineLinkOf(const CShape& shape, CSeamLineLink& link);
// The link attached to the shape and written (flag 64); an element without a link
// record gets its first one through the pattern data. False when refused.
bool WriteEdgeLink(CPatternModel& model, int32_t id, CShape& shape, const CSeamEdgeLink& link);
bool WriteLineLink(CPatternModel& model, int32_t id, CShape& shape, const CSeamLineLink& link);
// An element's two end points; false when it is missing or has no geometry.
bool ElementEnds(CPatternModel& model, int32_t id, FPoint* start, FPoint* end);
// 1 when p is not farther from `end` than from `start`, else 0.
int NearerEnd(const FPoint& p, const FPoint& start, const FPoint& end);
