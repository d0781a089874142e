// The draw tool's step handler: the steps of the commands that branch on what was
// typed or record a value in the history while their inputs are being collected.
#include <cstdlib>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/StepStack.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
// A typed perpendicular length below this draws no perpendicular.
constexpr float kShortestLength = 0.001f;

// Value v recorded as the input of step k (1-based) of the running command.
void RecordStep(CDesignController& c, CGeoRef v, int16_t k) {
  g_stepStack.UpdateStepRecords(&c, v, static_cast<int16_t>(k - 1));
}

// A projection tag of the picked element's start point on the element. A pick is a
// tag at the place clicked: the start is the stored element's own.
CGeoRef StartTag(CDesignController& c, const CGeoRef& pick) {
  CFormula* formula = c.GetFormula();
  if (formula == nullptr) return {};
  const CGeoRef element = PieceElement(c, pick, 1, 1, g_drawState.GetCurrentSize());
  if (element.kind == kRefEmpty) return {};
  return formula->WritePrjTag(&c, g_geometry.GetComponents(pick, 1, 1), g_geometry.GetStartPoint(element));
}

}  // namespace

int16_t CDrawTool::OnCommandStep(CDesignController& c, CGeoRef* refs) {
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr || refs == nullptr) return 0;
  const int command = std::abs(step->value);
  const int16_t next = static_cast<int16_t>(StepNextField(*step) - 1);
  const int16_t alternative = static_cast<int16_t>(StepAltField(*step) - 1);
  switch (command) {
    case 10210:  // parallel at a distance: the distance typed once serves the next ones
      if (refs[2].kind == kGeomText) {
        refs[0] = refs[2];
        RecordStep(c, refs[0], 1);
      } else if (refs[0].kind == kGeomText) {
        RecordStep(c, refs[0], 1);
      }
      script->m_nextStep = next;
      break;
    case 10212:  // perpendicular: no length typed goes the other way
      script->m_nextStep =
          g_geometry.EvalTextValue(&c, kLengthClass, refs[1]) < kShortestLength ? alternative : next;
      break;
    case 10214: {  // length line: the distance shown, or the input asked for again
      CGeoRef scratch;
      script->m_nextStep = DrawLengthLine(c, step->promptNumber, refs, &scratch) != 0 ? alternative : next;
      break;
    }
    case 10215:  // angle line: where the picked line starts, for the replay
      RecordStep(c, StartTag(c, refs[0]), 6);
      script->m_nextStep = next;
      break;
    case 10217: {  // angle bisector: both arms' starts, in the order picked
      const CGeoRef arms = PickedElements(refs[0]);
      const CGeoRef tags[2] = {StartTag(c, g_geometry.GetComponents(arms, 1, 1)),
                               StartTag(c, g_geometry.GetComponents(arms, 2, 2))};
      RecordStep(c, g_geometry.MakeCompositeFromArray(tags, 2), 4);
      script->m_nextStep = next;
      break;
    }
    default:
      // The others (18001, 10219 ...) leave the script as it is.
      break;
  }
  return 0;
}
