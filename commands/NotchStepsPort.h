// What the notch steps ask of the tools: lengths and the notch modify preset, filled
// from the picked element's notches through the pattern tool. The seam allowance's
// requests are the piece tool's port and are not served here.
#pragma once
#include "control/StepConstructions.h"

class CPatternTool;

class CNotchStepsPort : public CConstructionPort {
 public:
  explicit CNotchStepsPort(CPatternTool& tool);
  float Length(const CGeoRef& r) override;
  void ApplyNotchRecord(CToolController& c, const CGeoRef& first, CParRecord& record) override;
  bool LocateCorner(const CGeoRef& corner, int32_t* element, int* side) override;
  int32_t FurtherElement(CToolController& c, const CGeoRef& reference) override;
  void FinishSeamAllowance(CToolController& c, const CornerTables& corners) override;

 private:
  CPatternTool& m_tool;
};

// The program's notch steps' port, over g_patternTool.
CConstructionPort& NotchStepsPort();
