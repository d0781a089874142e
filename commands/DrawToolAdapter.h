// The draw tool behind the draw group's port: each operation of the group's table
// calls the tool's method for it. Operations the tool does not have yet answer
// "nothing done" with a note, as a tool that is not there does.
#pragma once
#include "commands/CommandTools.h"
#include "control/DesignController.h"

class CDrawTool;

class CDrawToolAdapter : public CDrawToolPort {
 public:
  explicit CDrawToolAdapter(CDrawTool& tool);
  int16_t Run(DrawOperation op, CDesignController& controller, const ToolCall& call) override;
  void ClearFillReference() override;

 private:
  CDrawTool& m_tool;
};

// The program's draw port, over g_drawTool.
CDrawToolPort& DrawToolPort();

// The tools' step routines that execute steps call: the draw tool's step handler,
// the edit tool's rotate stages, the dimension tool's match move, the curve steps,
// the piece tool's copy placement and the text tool's step before placing.
class CToolStepsAdapter : public CToolStepPort {
 public:
  explicit CToolStepsAdapter(CDrawTool& draw);
  void ExecuteDrawStep(CDesignController& c, CGeoRef* refs) override;
  void ExecuteTextStep(CDesignController& c, CGeoRef* refs) override;
  void ExecutePieceStep(CDesignController& c, CGeoRef* refs) override;
  int16_t ExecuteEditStep(int16_t mode, CDesignController& c, int16_t selector, CGeoRef* refs) override;
  int16_t DimensionStep1(CDesignController& c, CGeoRef* refs) override;
  int16_t DimensionStep2(CDesignController& c, CGeoRef* refs) override;
  int16_t DimensionStep3(CDesignController& c, CGeoRef* refs) override;
  CGeoRef MeasureBox(CDesignController& c, CGeoRef* refs) override;
  int16_t ModifyCurvePoints(int16_t which, CDesignController& c, int16_t subAction, CGeoRef* refs) override;
  int16_t MergeCurves(CDesignController& c, CGeoRef* refs, int16_t selector) override;
  int16_t SquareCurveToLine(CDesignController& c, CGeoRef* refs, int16_t selector) override;

 private:
  CDrawTool& m_draw;
};

// The program's tool steps, over g_drawTool.
CToolStepPort& ToolStepsPort();
