// The curve-edit tool behind the curve operations of group 2 (sub-groups 3 and 4)
// and the curve commands' execute steps: merging, reshaping by points, squaring,
// similar curves, the shape carried over the sizes and the curve library call the
// tool's methods; any other operation answers "nothing done" with a note, so the
// group replies 17.
#pragma once
#include <cstdint>

#include "commands/CommandTools.h"

class CCurveEditTool;

class CCurveToolAdapter : public CEditToolsPort {
 public:
  explicit CCurveToolAdapter(CCurveEditTool& tool);
  int32_t Run(EditOperation op, CDesignController& controller, const ToolCall& call) override;

 private:
  CCurveEditTool& m_tool;
};

// The program's curve port, over g_curveEditTool.
CEditToolsPort& CurveToolPort();

// The execute steps of the curve commands, over g_curveEditTool: 10813/10814 (which
// is 1 or 2), the merges (selector the merge mode) and the squaring (selector 11 to 13).
int16_t RunCurvePointStep(int16_t which, CDesignController& c, int16_t step, CGeoRef* refs);
int16_t RunCurveMergeStep(CDesignController& c, CGeoRef* refs, int16_t selector);
int16_t RunCurveSquareStep(CDesignController& c, CGeoRef* refs, int16_t selector);
