#include "commands/ToolStepsAdapter.h"

#include <cstdlib>

#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/text/TextTool.h"

namespace {

constexpr int kStretchStep = 10852;

}  // namespace

CToolStepsAdapter::CToolStepsAdapter(CDrawTool& draw) : m_draw(draw) {}

void CToolStepsAdapter::ExecuteDrawStep(CDesignController& c, CGeoRef* refs) {
  // The window stretch's step belongs to the modify tool.
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step != nullptr && std::abs(step->value) == kStretchStep) {
    g_modifyTool.StretchWindowStep(c, refs);
    return;
  }
  m_draw.OnCommandStep(c, refs);
}
void CToolStepsAdapter::ExecuteTextStep(CDesignController& c, CGeoRef*) { g_textTool.PrepareStep(c); }
void CToolStepsAdapter::ExecutePieceStep(CDesignController& c, CGeoRef* refs) { g_pieceTool.PlacePieceCopy(c, refs); }
int16_t CToolStepsAdapter::ExecuteEditStep(int16_t mode, CDesignController& c, int16_t selector, CGeoRef* refs) {
  return g_editTool.RotateElements(mode, c, selector, refs);
}
int16_t CToolStepsAdapter::DimensionStep1(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.BeginMatchMove(c, refs);
}
int16_t CToolStepsAdapter::DimensionStep2(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.UpdateMatchMove(c, refs);
}
int16_t CToolStepsAdapter::DimensionStep3(CDesignController& c, CGeoRef* refs) {
  return g_dimensionTool.ApplyMatchMove(c, refs);
}
CGeoRef CToolStepsAdapter::MeasureBox(CDesignController& c, CGeoRef* refs) { return g_dimensionTool.RecordMatchMove(c, refs); }
int16_t CToolStepsAdapter::ModifyCurvePoints(int16_t which, CDesignController& c, int16_t subAction, CGeoRef* refs) {
  return g_curveEditTool.ModifyCurvePoints(which, c, subAction, refs);
}
int16_t CToolStepsAdapter::MergeCurves(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return g_curveEditTool.MergeCurves(c, refs, selector);
}
int16_t CToolStepsAdapter::SquareCurveToLine(CDesignController& c, CGeoRef* refs, int16_t selector) {
  return g_curveEditTool.SquareCurveToLine(c, refs, selector);
}

CToolStepPort& ToolStepsPort() {
  static CToolStepsAdapter port(g_drawTool);
  return port;
}
