// The stored side of seam definitions: the seam links read from and written to the
// shapes of the current size's elements, through the pattern editing model.
#pragma once
#include <cstdint>

#include "base/FPoint.h"

class CPatternData;
class CPatternModel;
class CShape;
class CToolController;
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

// A command that gives edges new seam definitions outside a run that tracks its
// changes (its history mode gives it no grading pass of its own): tracking is on for
// the scope, and Grow runs the grading pass over the sizes, so the noted edges get
// their seam lines inside the command's own undo step. Tracking already on is left
// as it was.
class CSeamGrowthScope {
 public:
  explicit CSeamGrowthScope(CToolController& c);
  ~CSeamGrowthScope();
  CSeamGrowthScope(const CSeamGrowthScope&) = delete;
  CSeamGrowthScope& operator=(const CSeamGrowthScope&) = delete;
  void Grow();

 private:
  CToolController& m_c;
  CPatternData* m_data;
  bool m_tracking;
};
