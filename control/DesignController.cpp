// The design controller: its construction over the studio's model and formula
// evaluator, and the arrow keys that shorten or lengthen the result reference of
// the commands that collect elements on a loop step.
#include "control/DesignController.h"

#include "control/ControllerMessages.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

// Commands whose Z step collects elements into the result reference.
constexpr int16_t kResultArrowCommands[] = {10218, 10221, 11246};

}  // namespace

CDesignController::CDesignController() = default;

CDesignController::CDesignController(CPatternModel* model, CFormula* formula) {
  SetModel(model);
  SetFormula(formula);
}

CDesignController::~CDesignController() = default;

int16_t CDesignController::OnKeyInText(int32_t key, const char* text) {
  if (ArrowsOnResult(key)) return 0;
  return CInputController::OnKeyInText(key, text);
}

// Left gives back the last element of the result reference, Right takes it again,
// never past the count it had at the first arrow key.
bool CDesignController::ArrowsOnResult(int32_t key) {
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr || step->code != kKindZ || (key != kKeyLeft && key != kKeyRight)) return false;
  bool listed = false;
  for (int16_t id : kResultArrowCommands) listed = listed || id == script->GetCommandId();
  if (!listed) return false;
  int16_t n = static_cast<int16_t>(CGeometryEngine::GetComponentCount(m_resultRef));
  if (script->m_arrowMax == 0) script->m_arrowMax = n;
  CPatternData* data = GetModel() != nullptr ? GetModel()->GetPatternData() : nullptr;
  auto draw = [&](int16_t component, int16_t mode) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(m_resultRef, static_cast<uint16_t>(component),
                                                    static_cast<uint16_t>(component)),
                           &pattern, &id);
    CShape shape;
    if (data == nullptr || GetPainter() == nullptr || !IsCurrentPieceShown() || GetModel()->GetElement(id, shape) == 0)
      return;
    GetPainter()->DrawShape(&shape, mode, data);
  };
  // The component count word is set, so the cells stay to be taken again.
  if (key == kKeyLeft && n > 0) {
    draw(n, 0);
    g_stepStack.SwitchOffLastPick();
    m_resultRef.count = static_cast<uint16_t>(--n);
  } else if (key == kKeyRight && n < script->m_arrowMax) {
    m_resultRef.count = static_cast<uint16_t>(++n);
    draw(n, 5);
    g_stepStack.SwitchOnNextPick();
  }
  return true;
}
