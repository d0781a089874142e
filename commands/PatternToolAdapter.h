// The pattern tool behind the notch group's port, and the notch steps' port: the
// notch placement, modify, replace and delete operations call the tool's methods; a
// construction the tool does not carry out yet answers "nothing done" with a note, so
// the group replies 17. The notch modify step fills its record from the picked
// element's notches through the tool.
#pragma once
#include "commands/CommandTools.h"
#include "control/StepConstructions.h"

class CPatternTool;

class CPatternToolAdapter : public CPatternToolOps {
 public:
  explicit CPatternToolAdapter(CPatternTool& tool);
  int32_t Run(PatternOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CPatternTool& m_tool;
};

// What the notch steps ask of the tools: lengths and the notch modify preset. The
// seam allowance's requests are the piece tool's port and are not served here.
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

// The program's pattern port and notch steps' port, over g_patternTool.
CPatternToolOps& PatternToolPort();
CConstructionPort& NotchStepsPort();
