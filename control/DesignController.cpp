// The design controller: its construction over the studio's model and formula
// evaluator, and the arrow keys that shorten or lengthen the result reference of
// the commands that collect elements on a loop step.
#include "control/DesignController.h"

#include <cmath>
#include <vector>

#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ControllerMessages.h"
#include "formula/ElementGeometry.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

// Commands whose Z step collects elements into the result reference.
constexpr int16_t kResultArrowCommands[] = {10218, 10221, 11246};
// The rotation whose angle the arrow keys step while it waits on its loop step.
constexpr int16_t kRotateCommand = 10406;
// The command whose eleventh step gathers a chain of points the arrow keys shorten
// or lengthen again, with a Shift mark on its seventh step's pick.
constexpr int16_t kChainCommand = 10224;
constexpr int kChainStep = 10;
constexpr int kChainShiftStep = 6;
constexpr int16_t kWordSmoothing = 752;  // anti-aliased lines; off while feedback inverts

// Degrees from `from` to `to`, counter-clockwise from +x.
float Direction(const FPoint& from, const FPoint& to) {
  float radians = 0;
  CalcSegmentAngle(from, to, &radians);
  return radians * 57.295776f;
}

// Within one turn either way.
float WithinATurn(float degrees) {
  if (degrees > 360) return degrees - 360;
  if (degrees < -360) return degrees + 360;
  return degrees;
}

// Through the expansion: a freely picked point is a tag without a point cell.
FPoint FirstPointOf(const CGeoRef& r) {
  FPoint p;
  if (CGeometryEngine::GetComponentCount(r) == 0 || !PointOfRef(g_geometry.GetComponents(r, 1, 1), &p)) return FPoint{};
  return p;
}

}  // namespace

CDesignController::CDesignController() = default;

CDesignController::CDesignController(CPatternModel* model, CFormula* formula) {
  SetModel(model);
  SetFormula(formula);
}

CDesignController::~CDesignController() = default;

int16_t CDesignController::OnKeyInText(int32_t key, const char* text) {
  if (ArrowsOnResult(key) || ArrowsOnRotation(key) || ArrowsOnPointChain(key)) return 0;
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

// Left turns the dragged element one degree further counter-clockwise, Right one
// degree back (a tenth with Ctrl held); the turn so far goes to the key-in edit.
bool CDesignController::ArrowsOnRotation(int32_t key) {
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr || script->GetCommandId() != kRotateCommand || step->code != kKindZ ||
      (key != kKeyLeft && key != kKeyRight))
    return false;
  const float increment = GetFramePort() != nullptr && GetFramePort()->IsControlDown() ? 0.1f : 1.0f;
  const FPoint a = FirstPointOf(script->m_pickedFirst[1]);
  const FPoint b = FirstPointOf(script->m_pickedFirst[2]);
  const FPoint centre = script->m_worldAnchor;
  const FPoint dragged = script->m_worldSecond;
  float& rotation = script->m_value;
  // No angle yet: the turn starts from where the drag has brought the element.
  if (std::fabs(rotation) < 0.001f) rotation = Direction(a, dragged);
  const float step1 = key == kKeyLeft ? increment : -increment;
  const float turn = WithinATurn(rotation - Direction(a, b) + step1);
  rotation = WithinATurn(rotation + step1);
  FPoint turned;
  RotatePoint(centre, turn, b, &turned);

  if (!script->m_element.IsEmpty() && GetPainter() != nullptr) {
    const int16_t savedCommit = g_geometry.GetCommitMode();
    const int16_t savedSmoothing = g_sysAttr.m_words[kWordSmoothing];
    g_sysAttr.m_words[kWordSmoothing] = 0;
    g_geometry.SetCommitMode(0);
    // Drawn inverting: the first draw takes the element off the view.
    {
      CPoolScope pool(g_geometry);
      g_geometry.AddToPattern(this, script->m_element, -2);
    }
    g_geometry.RotateElementInPlace(centre.x, centre.y, dragged.x, dragged.y, turned.x, turned.y, &script->m_element);
    {
      CPoolScope pool(g_geometry);
      g_geometry.AddToPattern(this, script->m_element, -2);
    }
    g_geometry.SetCommitMode(savedCommit);
    g_sysAttr.m_words[kWordSmoothing] = savedSmoothing;
  }
  script->m_worldSecond = turned;
  char text[64] = {};
  g_unitSetting.FormatLengthAsIs(&turn, text);
  if (GetFramePort() != nullptr) GetFramePort()->SetKeyInText(text);
  return true;
}

// Left gives back the last point of the chain (never the first), Right takes it
// again up to the count at the first arrow key; the feedback starts from the last
// point kept.
bool CDesignController::ArrowsOnPointChain(int32_t key) {
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr || script->GetCommandId() != kChainCommand) return false;
  if (key != kKeyLeft && key != kKeyRight) return false;
  const bool shifted = (script->m_pickedFirst[kChainShiftStep].flags & 2) != 0;
  if (step->code != kKindZ && !(script->m_arrowMax > 0 && key == kKeyRight) && !shifted) return false;
  if (script->m_currentStep == 2) return false;
  CGeoRef& chain = script->m_pickedFirst[kChainStep];
  const int16_t before = static_cast<int16_t>(CGeometryEngine::GetComponentCount(chain));
  if (before == 0 || (before == script->m_arrowMax && key == kKeyRight)) return false;
  if (script->m_arrowMax == 0) script->m_arrowMax = before;
  int16_t n = before;
  if (key == kKeyLeft && n > 1) --n;
  else if (key == kKeyRight && n < script->m_arrowMax) ++n;
  // The count word is set, so the cells stay to be taken again.
  chain.count = static_cast<uint16_t>(n);
  // Through the expansion: a freely picked point is a tag without a point cell.
  FPoint start;
  PointOfRef(g_geometry.GetComponents(chain, n, n), &start);
  int device[2] = {0, 0};
  if (GetPainter() != nullptr) GetPainter()->WorldToView(start.x, start.y, &device[0], &device[1]);
  const int16_t mode = script->m_feedbackMode;
  // The band is drawn inverting where it stands: the first drawing takes it off, the
  // second (after its start or its points changed) puts it back. A plain drawing at
  // the point where the band stands would be passed over.
  if (mode != 0) DrawStepFeedback(static_cast<int16_t>(-mode), script->m_last);
  if (shifted || (n >= 2 && chain.flags != 0)) {
    script->m_anchor[0] = device[0];
    script->m_anchor[1] = device[1];
    if (mode != 0) DrawStepFeedback(static_cast<int16_t>(-mode), script->m_last);
    // The chain's lines as they were come off (inverting), the kept ones go on.
    CGeoRef whole = chain;
    whole.count = static_cast<uint16_t>(before);
    DrawConnectingLines(whole, before, -1);
    DrawConnectingLines(chain, n, -2);
  } else {
    script->m_inputCount = n;
    script->m_anchor[0] = device[0];
    script->m_anchor[1] = device[1];
    if (mode != 0) DrawStepFeedback(static_cast<int16_t>(-mode), script->m_last);
    if (n == 1) {
      // One point left: the script goes back to gathering from its second step.
      script->m_nextStep = 1;
      Post(kInputAdvance, kInputLButton);
    }
  }
  g_stepStack.UpdateStepRecords(this, chain, kChainStep);
  return true;
}
