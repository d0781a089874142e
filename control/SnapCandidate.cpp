/*
 * Runs a click's pick as a trial at a device point, and reads an element id back from the tag of
 * the reference such a pick yields.
 */
#include "control/SnapCandidate.h"

#include "formula/CommandContext.h"
#include "formula/EnginePick.h"
#include "formula/StepInput.h"

int16_t FindSnapCandidate(CCommandContext* context, const CStepInput& step, const int32_t* device, CGeoRef* candidate,
                          int16_t* count) {
  *candidate = CGeoRef{};
  *count = 0;
  // Both outputs are already empty here, so null input reads as no candidate.
  if (context == nullptr || device == nullptr) return 0;
  // The nearest pick a click would make; nothing is added to the step.
  PickElements(context, &step, 0, 0, device, candidate, count);
  return 0;
}

int32_t CandidateElement(CGeoRef candidate) {
  if (CGeometryEngine::GetComponentCount(candidate) == 0) return 0;
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(candidate, 1, 1), &pattern, &id);
  return id;
}
