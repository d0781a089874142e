// Group 8: a grading command is handed to the grading tool, which picks its routine
// by the grading type; the group's answer is the same whatever the routine did.
#include "commands/CommandGroups.h"
#include "control/DesignController.h"

int16_t CGradingGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (!Present(c, m_tools.grading, "grading tool")) return GroupResult::kDone;
  m_tools.grading->Execute(c, first, second, refs);
  return GroupResult::kDone;
}
