// The execute steps (letter X) of a command script: the frame (the restriction off
// the base size, the next-step conventions) and the dispatch over action codes, as
// one table keyed by code. The tool-step families are done here through the tools'
// port; the other families are routines registered by the parts that do their work.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/ElementKinds.h"
#include "base/TextTable.h"
#include "control/DesignController.h"
#include "formula/StepStack.h"

namespace {

using F = ActionFamily;

constexpr int32_t kTextPositionNotRecorded = 34580;  // the match move's position has no step to be kept in

// Sorted by code; a test walks it against the codes the command compiler accepts.
constexpr ActionHandler kActionHandlers[] = {
#define VK_ACTION_HANDLER(code, family, subActions, what) {code, F::k##family},
    VK_ACTION_CODES(VK_ACTION_HANDLER)
#undef VK_ACTION_HANDLER
};

// Their steps work per size, so they run off the base size and in replays too.
constexpr uint16_t kPerSizeCodes[] = {11204, 11205, 11211, 11801, 10822, 10835, 10837, 11246};

const ActionHandler* FindHandler(uint16_t code) {
  const auto* end = std::end(kActionHandlers);
  const auto* it = std::lower_bound(std::begin(kActionHandlers), end, code,
                                    [](const ActionHandler& h, uint16_t c) { return h.code < c; });
  return it != end && it->code == code ? it : nullptr;
}

StepAnswer Next() { return {StepNext::kNext, 0}; }
StepAnswer Alt() { return {StepNext::kAlt, 0}; }
StepAnswer AltIf(int16_t result) { return result != 0 ? Alt() : Next(); }

}  // namespace

std::span<const ActionHandler> ActionCodeHandlers() { return kActionHandlers; }

bool RunsPerSize(uint16_t code) { return std::find(std::begin(kPerSizeCodes), std::end(kPerSizeCodes), code) != std::end(kPerSizeCodes); }

void CDesignController::SetStepFamily(ActionFamily family, CStepFamily* routine) {
  if (family < ActionFamily::kCount) m_families[static_cast<size_t>(family)] = routine;
}

// The tool objects' step routines and what their results make of the next step.
StepAnswer CDesignController::RunToolStep(ActionFamily family, uint16_t action, int16_t sub, CGeoRef* refs) {
  CToolStepPort& t = *m_tools;
  switch (family) {
    case F::kDrawTool:
      t.ExecuteDrawStep(*this, refs);
      return {StepNext::kTool, 0};
    case F::kTextTool:
      t.ExecuteTextStep(*this, refs);
      return {StepNext::kTool, 0};
    case F::kPieceTool:
      t.ExecutePieceStep(*this, refs);
      return {StepNext::kTool, 0};
    case F::kEditTool:
      return AltIf(t.ExecuteEditStep(1, *this, action == 10406 ? static_cast<int16_t>(sub + 3) : sub, refs));
    case F::kDimension: {
      if (sub == 1) return t.DimensionStep1(*this, refs) == 0 ? Next() : Alt();
      if (sub == 2) {
        // The execute step works on a copy of the inputs: the click the slide took and
        // cleared goes from the command's own input 7 too, so that a right click at
        // the clicks goes on to the action instead of sliding to it again.
        const bool clicked = !refs[6].IsEmpty();
        const int16_t slid = t.DimensionStep2(*this, refs);
        CCommandScript* script = GetCurrentScript();
        if (clicked && refs[6].IsEmpty() && script != nullptr) script->m_pickedFirst[6] = CGeoRef{};
        return slid == 0 ? Next() : Alt();
      }
      if (sub != 3) return {StepNext::kUnchanged, 0};
      // The tool answers the reference itself (a recorded point with its tag), kept
      // as it is. A script without a step for it cannot keep it in the history: the
      // command ends there, nothing moved, rather than place a part no replay finds.
      const CGeoRef measured = t.MeasureBox(*this, refs);
      CCommandScript* script = GetCurrentScript();
      script->m_pickedFirst[10] = measured;
      if (g_stepStack.UpdateStepRecords(this, measured, 10) != 0) {
        Note("execute step " + std::to_string(action) + ": the script has no step 11 to record the position in");
        char text[256] = {};
        g_textTable.Query(1, kTextPositionNotRecorded, text);
        if (GetFramePort() != nullptr) GetFramePort()->ShowMessage(text);
        return {StepNext::kEnd, 0};
      }
      const int value = static_cast<int>(g_geometry.EvalTextValue(this, 7, refs[8]));
      if (value != 3) return Next();
      t.DimensionStep3(*this, refs);
      return Alt();
    }
    case F::kCurveEdit:
      switch (action) {
        case 10813:
        case 10814:
          return AltIf(t.ModifyCurvePoints(static_cast<int16_t>(action - 10812), *this, sub, refs));
        case 10821:
          return t.MergeCurves(*this, refs, sub) != 0 ? StepAnswer{StepNext::kStep, 7} : Next();
        case 10822:
          return AltIf(t.MergeCurves(*this, refs, static_cast<int16_t>(sub + 10)));
        case 10834:
          return AltIf(t.SquareCurveToLine(*this, refs, static_cast<int16_t>(sub + 10)));
        case 10835:
          return AltIf(t.MergeCurves(*this, refs, static_cast<int16_t>(sub + 20)));
        case 10837:
          if (sub == 1) {
            if (IsWorkingOffBase() || g_recordManager.IsReplaying()) return Next();
            return AltIf(t.MergeCurves(*this, refs, 34));
          }
          return AltIf(t.MergeCurves(*this, refs, static_cast<int16_t>(sub + 29)));
        default:
          return Next();
      }
    default:
      return Next();
  }
}

int16_t CDesignController::ExecuteStep(CGeoRef* references) {
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr) return 2;
  const uint16_t action = static_cast<uint16_t>(std::abs(step->value));
  const int16_t sub = step->promptNumber;
  const int16_t next = static_cast<int16_t>(StepNextField(*step) - 1);
  const int16_t alternative = static_cast<int16_t>(StepAltField(*step) - 1);
  if ((IsWorkingOffBase() || g_recordManager.IsReplaying()) && !RunsPerSize(action)) {
    script->m_nextStep = next;
    return 2;
  }
  const ActionHandler* handler = FindHandler(action);
  StepAnswer answer = Next();
  if (handler == nullptr) {
    answer = Next();
  } else if (handler->family <= F::kPieceTool) {
    if (m_tools != nullptr) {
      answer = RunToolStep(handler->family, action, sub, references);
    } else {
      Note("execute step " + std::to_string(action) + ": the tools are not available");
    }
  } else if (CStepFamily* family = m_families[static_cast<size_t>(handler->family)]) {
    answer = family->RunStep(*this, action, sub, references);
  } else {
    Note("execute step " + std::to_string(action) + ": its family is not available");
  }
  script = GetCurrentScript();
  if (script == nullptr) return 2;
  switch (answer.next) {
    case StepNext::kNext: script->m_nextStep = next; break;
    case StepNext::kAlt: script->m_nextStep = alternative; break;
    case StepNext::kStep: script->m_nextStep = answer.step; break;
    case StepNext::kEnd: script->m_nextStep = -1; break;
    case StepNext::kTool: break;
    case StepNext::kUnchanged:
      break;
  }
  // An execute step runs at once, without waiting for input: a next step left at
  // (or set to) the step itself would run it again for ever.
  if (script->m_nextStep == script->m_currentStep) {
    Note("execute step " + std::to_string(action) + " sub-action " + std::to_string(sub) +
         " left its next step unchanged: taken as its next step");
    script->m_nextStep = next != script->m_currentStep ? next : int16_t{-1};
  }
  return 2;
}
