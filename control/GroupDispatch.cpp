// The command groups: a finished command's record names a group (1 to 10) and two
// parameters; the group routine chooses the tool and its operation. Every group but
// 7 runs inside a pool scope, so the cells it makes are released when it returns;
// group 7 leaves its result element in the interrupted command's script, which reads
// it afterwards.
#include "control/DesignController.h"

#include <string>

namespace {

constexpr int16_t kGroupKeepsCells = 7;
constexpr int16_t kNothingDone = 2;
constexpr int16_t kStepGroupNone = 999;

}  // namespace

void CDesignController::SetCommandGroup(int group, CCommandGroup* routine) {
  if (group >= 1 && group <= kGroupCount) m_groups[group] = routine;
}

CCommandGroup* CDesignController::GetCommandGroup(int group) const {
  return group >= 1 && group <= kGroupCount ? m_groups[group] : nullptr;
}

int16_t CDesignController::ExecuteGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) {
  auto run = [&]() -> int16_t {
    if (group < 1 || group > kGroupCount) return kNothingDone;
    CCommandGroup* routine = m_groups[group];
    if (routine == nullptr) {
      Note("command group " + std::to_string(group) + " is not available");
      return kNothingDone;
    }
    return routine->RunGroup(*this, first, second, refs);
  };
  if (group == kGroupKeepsCells) return run();
  CPoolScope scope(g_geometry);
  return run();
}

int16_t CDesignController::ExecuteStepGroup(int16_t group, int16_t first, int16_t second, CGeoRef* refs) {
  if (group == kStepGroupNone && first == kStepGroupNone && second == kStepGroupNone) return kNothingDone;
  return ExecuteGroup(group, first, second, refs);
}
