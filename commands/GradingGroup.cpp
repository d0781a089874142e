// Group 8: a grading command runs the grading tool's routine of the row its record
// names, in a tool made for the command over the program's grading windows and bound
// to its formula evaluator; the group's answer is the same whatever the routine did.
#include "commands/CommandGroups.h"
#include "control/DesignController.h"
#include "formula/GradingFormula.h"
#include "tools/grading/GradingRows.h"

static_assert(BindsEveryRow(8, GradingRows::kRows));

int16_t CGradingGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (!Present(c, m_tools.grading, "grading tool")) return GroupResult::kDone;
  const CommandRows::CommandRow* named = NamedRow(c, 8, first, second);
  if (named == nullptr) return GroupResult::kDone;
  CGradingTool tool(m_tools.grading);
  tool.m_formula = &g_patternFormula;
  (tool.*BindingOf(named->row, GradingRows::kRows)->run)(c, second, refs);
  // A routine may have shown a dialog or used the key-in bar.
  m_tools.grading->FocusMainWindow();
  return GroupResult::kDone;
}
