/*
 * Creates the step objects once and connects them to a design controller by action family. The
 * constructor fills m_owned in a fixed order and kServing refers to that order by index, so the
 * two must change together. Register hands out plain pointers while this class keeps ownership; a
 * controller that outlives it needs Unregister first, which sets the same families back to null.
 */
#include "programs/vekmain/StepFamilies.h"

#include <utility>

#include "control/DesignController.h"
#include "control/KeyInSteps.h"
#include "control/ParamBranches.h"
#include "commands/CurveBoardPort.h"
#include "commands/PatternStepsPort.h"
#include "commands/NotchStepsPort.h"
#include "commands/SymbolBranchPort.h"
#include "control/StepConstructions.h"
#include "programs/vekmain/GradingStepPorts.h"
#include "tools/piece/SeamStepsPort.h"

namespace {

// Which object serves which families, by the order m_owned is filled in.
struct Serving {
  size_t owner;
  ActionFamily family;
};
// Owner 2 appears three times because a single CKeyInSteps object serves three families, so 11
// objects cover 13 families.
constexpr Serving kServing[] = {
    {0, ActionFamily::kRecordBranch},     {1, ActionFamily::kCurveLibrary},
    {2, ActionFamily::kKeyInMeasure},     {2, ActionFamily::kGradingKeyIn},
    {2, ActionFamily::kResultFromStep1},  {3, ActionFamily::kNotchRefs},
    {4, ActionFamily::kSeamAllowance},    {5, ActionFamily::kSpecialMirror},
    {6, ActionFamily::kProjectionTags},   {7, ActionFamily::kPatternPerSize},
    {8, ActionFamily::kGradingDirection}, {9, ActionFamily::kSpecialPointMove}, {10, ActionFamily::kJoiningCurve},
};

}  // namespace

// The ports object must exist before the body runs, since several steps are given its address.
// Declared ahead of m_owned, it is also destroyed after those steps.
CStudioStepFamilies::CStudioStepFamilies() : m_gradingPorts(std::make_unique<CStudioGradingPorts>()) {
  m_owned.push_back(std::make_unique<CRecordBranchSteps>(&SymbolBranchPort()));
  m_owned.push_back(std::make_unique<CCurveLibrarySteps>(&CurveBoardPort()));
  m_owned.push_back(std::make_unique<CKeyInSteps>());
  m_owned.push_back(std::make_unique<CNotchSteps>(&NotchStepsPort()));
  m_owned.push_back(std::make_unique<CSeamAllowanceSteps>(&g_seamStepsPort));
  m_owned.push_back(std::make_unique<CSpecialMirrorSteps>(m_gradingPorts.get()));
  m_owned.push_back(std::make_unique<CProjectionTagSteps>());
  m_owned.push_back(std::make_unique<CPatternPerSizeSteps>(&PatternStepsPort()));
  m_owned.push_back(std::make_unique<CGradingDirectionSteps>(m_gradingPorts.get(), m_gradingPorts.get()));
  m_owned.push_back(std::make_unique<CSpecialPointMoveSteps>(m_gradingPorts.get()));
  m_owned.push_back(std::make_unique<CJoiningCurveSteps>());
}

CStudioStepFamilies::~CStudioStepFamilies() = default;

void CStudioStepFamilies::Register(CDesignController& controller) {
  for (const Serving& s : kServing) controller.SetStepFamily(s.family, m_owned[s.owner].get());
}

void CStudioStepFamilies::Unregister(CDesignController& controller) {
  for (const Serving& s : kServing) controller.SetStepFamily(s.family, nullptr);
}

void CStudioStepFamilies::SetKeyInBar(CKeyInBarPort* bar, CKeyInBar* keyInBar) {
  m_gradingPorts->SetBar(bar, keyInBar);
  // The key-in steps are found by type, so this loop does not depend on their index.
  for (auto& family : m_owned)
    if (auto* keyIn = dynamic_cast<CKeyInSteps*>(family.get())) keyIn->SetBar(bar);
}
