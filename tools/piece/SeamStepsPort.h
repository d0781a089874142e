// The piece tool as the seam allowance steps of control/ see it: the outline the
// first step chains, the widths picked per edge and the corner records land in
// g_pieceTool's working seam state, and the allowance is applied from there.
#pragma once
#include "control/StepConstructions.h"

class CSeamStepsPort : public CConstructionPort {
 public:
  float Length(const CGeoRef& r) override;
  // The seam steps apply no notch record; the notch steps have their own port.
  void ApplyNotchRecord(CToolController& c, const CGeoRef& first, CParRecord& record) override;
  // The outline edge one of whose ends lies at the corner point (within 0.01): its
  // packed id and the end (0 start, 1 end).
  bool LocateCorner(const CGeoRef& corner, int32_t* element, int* side) override;
  // The reference element of a type-12 corner is picked in the view, which this
  // port has no access to: none (type 12 is not built).
  int32_t FurtherElement(CToolController& c, const CGeoRef& reference) override;
  // The corner tables become the tool's corner records; then the allowance (mode 1).
  void FinishSeamAllowance(CToolController& c, const CornerTables& corners) override;
  bool EdgeAt(const CGeoRef& point, int32_t* element, FPoint* start, FPoint* end) override;
  void AddEdgeWidths(int32_t element, SeamWidths widths) override;
  void ApplySeamAllowance(CToolController& c, int16_t mode) override;
  void PreparePieceTool(CToolController& c) override;
  // Element numbers of the current size, negative for an edge walked backwards;
  // more than CSeamState::kRoom edges leave the outline empty.
  void SetEdgeList(const std::vector<int32_t>& edges) override;

  // The context the element look-ups use (the controller of the last step).
  CToolController* m_controller = nullptr;
};

extern CSeamStepsPort g_seamStepsPort;
