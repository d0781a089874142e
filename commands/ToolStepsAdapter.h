// The tools' step routines behind the controller's tool-step port.
#pragma once
#include "control/DesignController.h"

class CDrawTool;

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
