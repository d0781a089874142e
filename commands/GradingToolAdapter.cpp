#include "commands/GradingToolAdapter.h"

#include "control/DesignController.h"
#include "formula/GradingFormula.h"
#include "tools/grading/GradingTool.h"

void CGradingToolAdapter::Execute(CDesignController& c, int16_t type, int16_t sub, CGeoRef* refs) {
  CGradingTool tool(m_host);
  tool.m_formula = &g_patternFormula;
  tool.RunGradingType(c, type, sub, refs);
  // A routine may have shown a dialog or used the key-in bar.
  if (m_host != nullptr) m_host->FocusMainWindow();
}

CGradingToolAdapter& GradingToolPort() {
  static CGradingToolAdapter port;
  return port;
}
