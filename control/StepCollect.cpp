// The input of the current step: clicks that pick points and elements, the right
// button that closes a step, typed texts (command names, values, points), the arrow
// keys that take back or give back picked points, the mouse tracking, and the status
// line's prompt, captions and counter.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/StatusText.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/ControllerMessages.h"
#include "control/InputController.h"
#include "control/SnapCandidate.h"
#include "formula/ElementGeometry.h"
#include "formula/EnginePick.h"
#include "formula/Formula.h"
#include "pattern/ElementPainter.h"

namespace {

constexpr int16_t kMarkCandidateRed = 3;  // palette red
constexpr int16_t kMarkPick = 5;          // palette blue: the step's own picks
constexpr uint16_t kPickModifiers = 3;    // 1 Ctrl, 2 Shift: what a click adds to the step's reference

int16_t Abs16(int16_t v) { return static_cast<int16_t>(v < 0 ? -v : v); }

bool TakesClicks(int16_t kind) {
  switch (kind) {
    case kKindP: case kKindD: case kKindE: case kKindW: case kKindO: case kKindN: case kKindM: case kKindR:
      return true;
    default:
      return false;
  }
}

bool IsTypedStep(int16_t kind) { return kind == kKindS || kind == kKindQ || kind == kKindT; }

// Whether a typed text is a plain number: digits, blanks, "+", "-" and "." outside
// square brackets.
bool IsPlainNumber(const char* text) {
  bool inBrackets = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '[') inBrackets = true;
    else if (*p == ']') inBrackets = false;
    else if (!inBrackets && std::strchr("0123456789 +-.", *p) == nullptr) return false;
  }
  return true;
}

// The default pick mode of an element step (0 for other steps).
int16_t DefaultPickMode(const ScriptStep& step) {
  const int16_t mode = StepMode(step);
  switch (step.code) {
    case kKindD: case kKindW: case kKindN: case kKindR:
      return 1;
    case kKindM:
      return static_cast<int16_t>(Abs16(mode) + 1);
    case kKindE: case kKindO:
      return mode == 0 || Abs16(step.value) > 2 ? 2 : static_cast<int16_t>(Abs16(mode) + 1);
    default:
      return 0;
  }
}

// The engine's pick mode for a step's pick mode: 1 the element under the cursor
// (the engine's nearest, 0), 4 the chain and 5 the outline keep their numbers; the
// positions along an element (2, 3, 6) pick the element itself.
int16_t EnginePickMode(int16_t pickMode) { return pickMode == 4 || pickMode == 5 ? pickMode : int16_t{0}; }

// Whether a typed text has an "x" or a "y" outside square brackets.
bool HasOffsetLetters(const char* text) {
  bool inBrackets = false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '[') inBrackets = true;
    else if (*p == ']') inBrackets = false;
    else if (!inBrackets && std::strchr("xXyY", *p) != nullptr) return true;
  }
  return false;
}

// Whether a typed value evaluates: no error of the evaluator and a finite result.
bool Evaluates(CCommandContext& context, const char* text) {
  CFormula* formula = context.GetFormula();
  if (formula == nullptr) return true;
  float value = 0;
  context.EvaluateKeyInText(text, &value);
  return formula->GetLastError() == FormulaError::kNone && std::isfinite(value);
}

}  // namespace

bool CInputController::InViewBox(int x, int y) const {
  const CElementPainter* painter = GetPainter();
  if (painter == nullptr) return false;
  float window[4] = {};
  painter->GetViewWindow(window);
  float wx = 0, wy = 0;
  painter->ViewToWorld(x, y, &wx, &wy);
  // Half a pixel: the scale is world units a device unit.
  const float tolerance = 0.5f * painter->GetViewScale();
  return wx >= std::fmin(window[0], window[2]) - tolerance && wx <= std::fmax(window[0], window[2]) + tolerance &&
         wy >= std::fmin(window[1], window[3]) - tolerance && wy <= std::fmax(window[1], window[3]) + tolerance;
}

void CInputController::DrawConnectingLines(const CGeoRef& chain, int count, int16_t drawMode) {
  if (GetPainter() == nullptr || count < 2) return;
  CPoolScope pool(g_geometry);
  const CGeoRef lines = LinesThroughPoints(chain, count);
  if (lines.IsEmpty()) return;
  const int16_t savedCommit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(this, lines, drawMode);
  g_geometry.SetCommitMode(savedCommit);
}

CStepInput& CInputController::StepInputFor(CCommandScript& script, const ScriptStep& step) {
  m_stepInput.m_entries.assign(1, StepEntry{});
  StepEntry& entry = m_stepInput.m_entries[0];
  const bool point = step.code == kKindP || step.code == kKindN;
  // A W step is a window: two free corners, then what lies in or across it, the
  // corners kept after the picks.
  const bool window = step.code == kKindW;
  entry.type = point ? (step.code == kKindN ? int16_t{16} : int16_t{2}) : window ? int16_t{4} : int16_t{1};
  entry.needed = Abs16(step.value);
  // A D step takes so many elements; other element steps count what a click gives.
  entry.elementsOnly = step.code == kKindD;
  if (IsElementKind(step.code)) entry.categoryMask = StepPickCategories(step);
  entry.feedbackFlag = static_cast<int16_t>(StepMode(step) != 0 ? -1 : 0);
  m_stepInput.m_currentEntry = 0;
  m_stepInput.m_pickMode = EnginePickMode(script.m_pickMode);
  m_stepInput.m_snapMode = window ? int16_t{0} : script.m_pointMode;
  m_stepInput.m_stepResult = script.m_picked;
  if (window) m_stepInput.m_stepCount = static_cast<int16_t>(CGeometryEngine::GetComponentCount(script.m_picked));
  m_stepInput.m_clickIndex = script.m_inputIndex;
  m_stepInput.m_feedbackType = script.m_feedbackMode;
  return m_stepInput;
}

// ---- clicks

int16_t CInputController::OnLeftButton(int32_t keyFlags, intptr_t point) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return 1;
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr || !TakesClicks(step->code)) return 0;
  const int x = PointX(point), y = PointY(point);
  if (!InViewBox(x, y)) return 0;
  script->m_arrowMax = 0;
  const int16_t flags = StepFlags(*step);
  if ((step->code == kKindP || step->code == kKindD || step->code == kKindE || step->code == kKindW) && flags > 0) {
    if ((flags & 1) != 0 && (keyFlags & kMouseControl) != 0) script->m_modifier = 1;
    else if ((flags & 2) != 0 && (keyFlags & kMouseShift) != 0) script->m_modifier = 2;
  }
  if (step->code == kKindN && (((flags & 1) != 0 && (keyFlags & kMouseControl) != 0) ||
                               ((flags & 2) != 0 && (keyFlags & kMouseShift) != 0))) {
    // A curve point of the rubber band, not an input of the step: the curve through
    // the points is taken off and drawn again through the new one. A point-chain band
    // is that curve, drawn inverting where it stands.
    float wx = 0, wy = 0;
    GetPainter()->ViewToWorld(x, y, &wx, &wy);
    const bool chainBand = script->m_feedbackMode == kFeedbackPointChain;
    if (chainBand) DrawStepFeedback(static_cast<int16_t>(-kFeedbackPointChain), script->m_last);
    script->AddInputPoint(FPoint{wx, wy});
    if (chainBand) DrawStepFeedback(static_cast<int16_t>(-kFeedbackPointChain), script->m_last);
    else script->DrawInputCurve(GetPainter(), 1);
    return 0;
  }
  const int16_t result = TakePick(x, y);
  script->m_modifier = 0;
  return result;
}

int16_t CInputController::TakePick(int32_t x, int32_t y) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return 0;
  if (script->m_currentStep >= script->GetStepCount()) return 2;
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr || step->code == 0) return 0;
  const int index = script->m_inputIndex == 1 ? 1 : 0;
  script->m_device[index][0] = x;
  script->m_device[index][1] = y;
  int32_t device[2] = {x, y};
  CStepInput& input = StepInputFor(*script, *step);
  const bool elements = step->code == kKindD;
  // A D step counts the elements picked, not the points a click brings along.
  const auto count = [&](CGeoRef r) {
    return elements ? CountStepPicks(r) : static_cast<int>(CGeometryEngine::GetComponentCount(r));
  };
  const int before = count(script->m_picked);
  // The modifiers the step's earlier element picks brought: the reference is built
  // anew with each pick, and each pick keeps what it was taken with. On a point step
  // they hold the band from the last point to its row or column, which is the last
  // click's to say.
  const bool pointStep = step->code == kKindP || step->code == kKindN;
  const uint16_t earlier = pointStep ? uint16_t{0} : static_cast<uint16_t>(script->m_picked.flags & kPickModifiers);
  if (step->code == kKindP || step->code == kKindN || step->code == kKindW) {
    if ((step->code == kKindP || step->code == kKindW) && index == 1 && script->m_feedbackMode != 0)
      DrawStepFeedback(static_cast<int16_t>(-script->m_feedbackMode), script->m_device[index]);
    script->m_picked = PointForStep(this, input, device);
    if (step->code == kKindW) g_statusText.Compose(2, 2, script->m_pickMode, nullptr, nullptr, nullptr);
    else g_statusText.Compose(2, 2, script->m_pointMode + 7, nullptr, nullptr, nullptr);
  } else if (IsElementKind(step->code)) {
    if (script->m_feedbackMode != 4 && script->m_feedbackMode != 6) script->m_length = 0;
    const CGeoRef picked = PickForStep(this, input, device);
    if (!picked.IsEmpty()) script->m_picked = picked;
    g_statusText.Compose(2, 2, script->m_pickMode, nullptr, nullptr, nullptr);
  } else {
    return 0;
  }
  script->m_inputIndex = input.m_clickIndex;
  const int after = count(script->m_picked);
  if (after > before) script->m_stepInputs = static_cast<int16_t>(script->m_stepInputs + (after - before));
  g_statusText.Compose(2, 3, script->m_stepInputs, nullptr, nullptr, nullptr);
  script->m_picked.flags = static_cast<uint16_t>(script->m_picked.flags | earlier | script->m_modifier);
  const int16_t current = script->m_currentStep;
  if (current < CCommandScript::kPickedRoom) script->m_pickedFirst[current] = script->m_picked;
  const ScriptStep* next = script->GetStep(StepNextField(*step) - 1);
  if (next != nullptr && next->code == kKindU && after > 0) {
    // Through the expansion: a picked point may be a tag that keeps its coordinates
    // in the pattern, not a point cell.
    FPoint world;
    PointOfRef(g_geometry.GetComponents(script->m_picked, 1, 1), &world);
    script->m_inputs[index] = world;
    int dx = 0, dy = 0;
    GetPainter()->WorldToView(world.x, world.y, &dx, &dy);
    script->m_device[index][0] = dx;
    script->m_device[index][1] = dy;
  }
  if (script->m_stepInputs < Abs16(step->value)) return 0;
  SetFeedbackFromElement(-1, script->m_device[index], CGeoRef{});
  const ScriptStep* previous = script->GetStep(current - 1);
  if (current >= 2 && previous != nullptr && previous->code == kKindU && Abs16(step->value) != 5)
    script->m_pickedFirst[current - 1] = script->m_picked;
  script->m_inputIndex = 0;
  return 2;
}

int16_t CInputController::OnRightButton(int32_t /*keyFlags*/, intptr_t point) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return 0;
  const ScriptStep* step = script->GetCurrentStep();
  if (step != nullptr && step->code == kKindL) return 0;
  script->m_arrowMax = 0;
  int32_t device[2] = {PointX(point), PointY(point)};
  CElementPainter* painter = GetPainter();
  if (InViewBox(device[0], device[1])) {
    // The curve an N step's Ctrl and Shift clicks drew comes off whatever the band.
    script->DrawInputCurve(painter, 0);
    if (script->m_feedbackMode != 0) {
      DrawStepFeedback(static_cast<int16_t>(-script->m_feedbackMode), device);
      g_statusText.Compose(2, 4, 0, &script->m_length, nullptr, nullptr);
    } else if (painter != nullptr) {
      // No band: the curves stay as edited, in their plain look; the length label
      // (drawn inverting) comes off.
      script->DrawStoredCurves(painter, 0);
      FPoint at;
      painter->ViewToWorld(script->m_last[0], script->m_last[1], &at.x, &at.y);
      script->DrawLengthLabel(painter, script->m_length, at);
    }
  }
  script->m_length = 0;
  // The points picked so far are joined by lines, which stay on the view.
  const int n = CGeometryEngine::GetComponentCount(script->m_picked);
  if (step != nullptr && n > 1 && StepMode(*step) == 0) DrawConnectingLines(script->m_picked, n, 0);
  SetFeedbackFromElement(-1, device, CGeoRef{});
  return 2;
}

// A D or E step's picks after an arrow key kept n of them: the band starts again from
// the last one kept, and the lines joining them are drawn again (mode 0) or the band
// takes n points (other modes).
void CInputController::ChainAfterArrow(CCommandScript& script, const ScriptStep& step, const CGeoRef& kept,
                                       int16_t before, int16_t n) {
  CElementPainter* painter = GetPainter();
  if (painter == nullptr) return;
  const int16_t band = script.m_feedbackMode;
  // Drawn inverting: the first drawing takes the band off, the second (after its
  // start moved) puts it back.
  if (band != 0) DrawStepFeedback(static_cast<int16_t>(-band), script.m_last);
  FPoint last;
  if (PointOfRef(g_geometry.GetComponents(kept, static_cast<uint16_t>(n), static_cast<uint16_t>(n)), &last)) {
    int x = 0, y = 0;
    painter->WorldToView(last.x, last.y, &x, &y);
    script.m_anchor[0] = x;
    script.m_anchor[1] = y;
  }
  if (StepMode(step) != 0) script.m_inputCount = n;
  if (band != 0) DrawStepFeedback(static_cast<int16_t>(-band), script.m_last);
  if (StepMode(step) == 0) {
    DrawConnectingLines(m_arrowPicked, before, -1);
    DrawConnectingLines(m_arrowPicked, n, -2);
  }
}

int16_t CInputController::OnMouseMove(int32_t /*keyFlags*/, intptr_t point) {
  const int x = PointX(point), y = PointY(point);
  if (CElementPainter* painter = GetPainter()) {
    FPoint world;
    painter->ViewToWorld(x, y, &world.x, &world.y);
    g_statusText.Compose(3, 2, 0, nullptr, &world, nullptr);
  }
  CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr) {
    TrackOther(point);
    return 1;
  }
  if (!InViewBox(x, y)) return 0;
  int16_t kind = step->code;
  if (kind == kKindZ) {
    const ScriptStep* target = script->GetStep(StepNextField(*step) - 1);
    kind = target != nullptr ? target->code : 0;
  }
  const int16_t pointMode = script->m_pointMode;
  if (kind == kKindP || (!IsElementKind(kind))) {
    if (pointMode == 1 || pointMode == 2 || pointMode == 5) TrackSnap(point);
    else if (pointMode == 3) TrackModeThree(point);
    else if (kind == kKindP || pointMode == 0 || pointMode == 4) TrackPlain(point);
    else TrackOther(point);
    if (kind == kKindP && (pointMode == 0 || pointMode == 4)) {
      // The candidate under the cursor in red, the one before and the step's own
      // picks in their own look.
      const ScriptStep* target = step->code == kKindZ ? script->GetStep(StepNextField(*step) - 1) : step;
      const int16_t current = script->m_currentStep;
      DrawTaggedElements(m_candidateRef);
      if (current >= 0 && current < CCommandScript::kPickedRoom) DrawTaggedElements(script->m_pickedFirst[current]);
      const int32_t device[2] = {x, y};
      int16_t count = 0;
      FindSnapCandidate(this, StepInputFor(*script, *target), device, &m_candidateRef, &count);
      if (count > 0) ::DrawTaggedElements(GetPainter(), m_candidateRef, kMarkCandidateRed);
    }
  } else if (script->m_pickMode == 1) {
    TrackSnap(point);
  } else {
    TrackPlain(point);
  }
  if (script->m_feedbackMode != 0) {
    const int32_t device[2] = {x, y};
    DrawStepFeedback(script->m_feedbackMode, device);
    if (script->m_length > 0.001f) g_statusText.Compose(2, 4, 0, &script->m_length, nullptr, nullptr);
  }
  return 0;
}

// ---- typed text

int16_t CInputController::OnKeyInText(int32_t key, const char* text) {
  if (key == kKeyEscape) {
    // The running command ends as its cancel does: what it has not made is dropped,
    // and the view is drawn again without its bands and shown-only figures.
    if (GetCurrentScript() != nullptr) {
      Post(kInputEnd, 0);
      if (m_reply != nullptr) m_reply->Redraw();
    }
    return 0;
  }
  char typed[256] = {};
  if (text != nullptr) std::strncpy(typed, text, 255);
  if (const int32_t command = WaitsForTypedText() ? 0 : GetCommandTable().FindKeyCommand(typed); command != 0) {
    Post(kInputBegin, command);
    return 0;
  }
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) {
    if (typed[0] != '\0') SayNotTaken(kTextNoSuchCommand, typed);
    return 1;
  }
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr) return 0;
  const int16_t current = script->m_currentStep;

  if ((key == kKeyLeft || key == kKeyRight) && (step->code == kKindP || step->code == kKindD || step->code == kKindE)) {
    int16_t n = static_cast<int16_t>(CGeometryEngine::GetComponentCount(script->m_picked));
    // A P step may give back every point; D and E keep their first pick.
    if (step->code != kKindP && n == 0) return 0;
    // The first arrow key after a click keeps what was picked, to give it back from.
    if (script->m_arrowMax == 0) {
      script->m_arrowMax = n;
      m_arrowPicked = script->m_picked;
    }
    const int16_t least = step->code == kKindP ? 0 : 1;
    int16_t changed = 0;  // the component given back or taken again
    if (key == kKeyLeft && n > least) changed = n--;
    else if (key == kKeyRight && n < script->m_arrowMax) changed = ++n;
    else return 0;
    if (step->code == kKindP) {
      // A point given back leaves its element in its own look; one taken again marks
      // its element as the step's picks are marked.
      const CGeoRef component =
          g_geometry.GetComponents(m_arrowPicked, static_cast<uint16_t>(changed), static_cast<uint16_t>(changed));
      if (key == kKeyLeft) DrawTaggedElements(component);
      else ::DrawTaggedElements(GetPainter(), component, kMarkPick);
    }
    const CGeoRef kept = n > 0 ? g_geometry.GetComponents(m_arrowPicked, 1, static_cast<uint16_t>(n)) : CGeoRef{};
    if (current < CCommandScript::kPickedRoom) script->m_pickedFirst[current] = kept;
    if (step->code != kKindP) ChainAfterArrow(*script, *step, kept, static_cast<int16_t>(CGeometryEngine::GetComponentCount(script->m_picked)), n);
    script->m_picked = kept;
    g_statusText.Compose(2, 3, n, nullptr, nullptr, nullptr);
    return 0;
  }
  if (key == kKeyLeft || key == kKeyRight) return 0;

  if (step->code == kKindZ) {
    const ScriptStep* alternative = script->GetStep(StepAltField(*step) - 1);
    const ScriptStep* next = script->GetStep(StepNextField(*step) - 1);
    int16_t branch = alternative != nullptr ? alternative->code : 0;
    const CGeoRef own = current < CCommandScript::kPickedRoom ? script->m_pickedFirst[current] : CGeoRef{};
    if (own.flags == 0 && next != nullptr && (next->code == kKindE || next->code == kKindO)) {
      if (ProcessKeyInText(typed, static_cast<int>(std::strlen(typed))) != 4) branch = next->code;
    }
    if (IsTypedStep(branch)) {
      if (branch == kKindT && IsPlainNumber(typed) && own.flags == 0) {
        std::strncpy(script->m_xExpression, typed, CCommandScript::kKeyInRoom);
        script->m_xExpression[CCommandScript::kKeyInRoom - 1] = 0;
        float value = 0;
        EvaluateKeyInText(typed, &value);
        g_unitSetting.Convert(1, &value);
        script->m_value = value;
        g_statusText.Compose(2, 4, 0, &script->m_value, nullptr, nullptr);
        return 0;
      }
      script->m_value = 0;
      script->m_stepInputs = 0;
      script->m_picked = CGeoRef{};
      if (script->m_feedbackMode != 4 && script->m_feedbackMode != 6) RedrawFeedback(-1);
      script->m_inputIndex = 0;
      g_stepStack.UpdateStepRecords(this, own, current);
      script->m_currentStep = static_cast<int16_t>(StepAltField(*step) - 1);
      if (script->m_currentStep >= 0 && script->m_currentStep < CCommandScript::kPickedRoom)
        script->m_pickedFirst[script->m_currentStep] = CGeoRef{};
      ShowStepPrompt(script, script->m_currentStep, 0);
      return OnViewMessage(kInputKeyIn, key, reinterpret_cast<intptr_t>(text));
    }
  }
  if (TakeTypedInput(key, typed) == 2) Post(kInputAdvance, kInputKeyIn);
  return 0;
}

bool CInputController::WaitsForTypedText() const {
  const CCommandScript* script = GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  return step != nullptr && step->code == kKindT;
}

int16_t CInputController::TakeTypedInput(int32_t /*key*/, const char* text) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || script->GetStepCount() == 0) return 0;
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr) return 0;
  if (step->code == kKindP) return TakeTypedPoint(*script, *step, text);
  script->m_typedOffset[0] = script->m_typedOffset[1] = 0;
  script->m_stepInputs = 0;
  script->m_value = 0;
  script->m_xExpression[0] = script->m_yExpression[0] = '\0';
  char typed[64] = {};
  std::strncpy(typed, text != nullptr ? text : "", 63);
  const int16_t answer = ProcessKeyInText(typed, static_cast<int>(std::strlen(typed)));
  switch (answer) {
    case 1: case 2: case 3: case 6:
      // A plain value must evaluate; offsets ("x2y-1"), which tools read themselves,
      // are theirs to check.
      if (answer == 2 && !HasOffsetLetters(typed) && !Evaluates(*this, script->m_keyInRaw)) {
        SayNotTaken(kTextNotAValue, typed);
        return 0;
      }
      TakeTypedValue();
      return 2;
    case 4: {
      // The band goes: the typed point takes the place of the cursor's.
      if (script->m_feedbackMode != 0 && script->m_feedbackActive != 0)
        DrawStepFeedback(static_cast<int16_t>(-script->m_feedbackMode), script->m_last);
      const int index = script->m_inputIndex == 1 ? 1 : 0;
      const uint16_t n = CGeometryEngine::GetComponentCount(script->m_picked);
      if (n == 0 && Abs16(step->value) != 1 && Abs16(step->value) != 2) return TakePick(-999, -999);
      // The engine's typed point is an offset tag from the last point taken (from the
      // origin before the first), so it is given the typed point relative to that.
      FPoint base{};
      if (n > 0) {
        // Through the expansion: a freely picked point is a tag without a point cell.
        PointOfRef(g_geometry.GetComponents(script->m_picked, n, n), &base);
        script->m_inputs[index] = base;
      }
      ApplyKeyInValues();
      CStepInput& input = StepInputFor(*script, *step);
      const FPoint& typedPoint = script->m_inputs[index];
      std::snprintf(input.m_xText, sizeof input.m_xText, "%.6g", static_cast<double>(typedPoint.x - base.x));
      std::snprintf(input.m_yText, sizeof input.m_yText, "%.6g", static_cast<double>(typedPoint.y - base.y));
      int32_t device[2] = {-999, -999};
      const uint16_t before = n;
      script->m_picked = PointForStep(this, input, device);
      const uint16_t after = CGeometryEngine::GetComponentCount(script->m_picked);
      if (after > before) script->m_stepInputs = static_cast<int16_t>(after);
      if (script->m_currentStep < CCommandScript::kPickedRoom) script->m_pickedFirst[script->m_currentStep] = script->m_picked;
      if (script->m_stepInputs < Abs16(step->value)) return 0;
      script->m_inputIndex = 0;
      return 2;
    }
    case 5: {
      float value = 0;
      EvaluateKeyInText(typed, &value);
      script->m_value = value;
      g_statusText.Compose(2, 4, 0, &script->m_value, nullptr, nullptr);
      return 0;
    }
    default:
      if (typed[0] != '\0') SayNotTaken(kTextNotTaken, typed);
      return 0;
  }
}

int16_t CInputController::TakeTypedPoint(CCommandScript& script, const ScriptStep& step, const char* text) {
  char work[CCommandScript::kKeyInRoom] = {};
  const size_t length = text != nullptr ? strnlen(text, sizeof work) : 0;
  CFormula* formula = GetFormula();
  if (length == 0 || length >= sizeof work || formula == nullptr) {
    if (length > 0) SayNotTaken(kTextNotAPoint, text);
    return 0;
  }
  std::memcpy(work, text, length);
  // Two values with a comma become "x..y.." here, as the other point steps read them.
  char x[CCommandScript::kKeyInRoom] = {}, y[CCommandScript::kKeyInRoom] = {};
  const int16_t kind = CFormula::NormalizeKeyInText(step.code, g_unitSetting, work, sizeof work) < 0
                           ? int16_t{-1}
                           : SplitKeyInText(work, x, y);
  if (kind < 1 || kind > 3) {
    SayNotTaken(kTextNotAPoint, text);
    return 0;
  }
  // Relative to the last point the command placed: this step's own before the steps'
  // before it; absolute ("ax..ay..") or with no point placed yet, from the origin.
  CGeoRef from;
  for (int k = script.m_currentStep; kind != 1 && from.IsEmpty() && k >= 0; --k) {
    const CGeoRef picks = k < CCommandScript::kPickedRoom ? script.m_pickedFirst[k] : CGeoRef{};
    FPoint scratch;
    for (uint16_t c = CGeometryEngine::GetComponentCount(picks); c >= 1 && from.IsEmpty(); --c) {
      const CGeoRef one = g_geometry.GetComponents(picks, c, c);
      if (PointOfRef(one, &scratch)) from = one;
    }
  }
  const CGeoRef point = formula->BuildOffsetTag(this, from, x, y);
  FPoint placed;
  if (point.IsEmpty() || !PointOfRef(point, &placed) || !std::isfinite(placed.x) || !std::isfinite(placed.y)) {
    SayNotTaken(kTextNotAValue, text);
    return 0;
  }
  // The band goes: the typed point takes the place of the cursor's.
  if (script.m_feedbackMode != 0 && script.m_feedbackActive != 0)
    DrawStepFeedback(static_cast<int16_t>(-script.m_feedbackMode), script.m_last);
  // A chain's lines so far come off; they are drawn again through the new point.
  const bool chain = StepMode(step) == 0 && Abs16(step.value) > 2;
  const int before = CGeometryEngine::GetComponentCount(script.m_picked);
  if (chain && before >= 2) DrawConnectingLines(script.m_picked, before, -1);
  script.m_picked = g_geometry.MakeComposite(script.m_picked, &point, 1);
  script.m_stepInputs = static_cast<int16_t>(CGeometryEngine::GetComponentCount(script.m_picked));
  const int16_t current = script.m_currentStep;
  if (current >= 0 && current < CCommandScript::kPickedRoom) script.m_pickedFirst[current] = script.m_picked;
  const int index = script.m_inputIndex == 1 ? 1 : 0;
  script.m_inputs[index] = placed;
  if (CElementPainter* painter = GetPainter()) {
    int dx = 0, dy = 0;
    painter->WorldToView(placed.x, placed.y, &dx, &dy);
    script.m_device[index][0] = dx;
    script.m_device[index][1] = dy;
  }
  g_statusText.Compose(2, 3, script.m_stepInputs, nullptr, nullptr, nullptr);
  if (script.m_stepInputs < Abs16(step.value)) {
    // More points to come: the band starts again at the typed point, as it does at a
    // clicked one, and the length it showed from the point before goes.
    if (chain && script.m_stepInputs >= 2) DrawConnectingLines(script.m_picked, script.m_stepInputs, -2);
    if (script.m_feedbackMode != 4 && script.m_feedbackMode != 6) {
      script.m_inputIndex = 0;
      SetFeedbackFromElement(kFeedbackLine, script.m_device[index], CGeoRef{});
    }
    script.m_length = 0;
    g_statusText.Compose(2, 4, 0, &script.m_length, nullptr, nullptr);
    return 0;
  }
  SetFeedbackFromElement(-1, script.m_device[index], CGeoRef{});
  script.m_inputIndex = 0;
  return 2;
}

void CInputController::SayNotTaken(int32_t number, const char* typed) {
  char reason[256] = {};
  g_textTable.Query(1, number, reason);
  std::string line = reason;
  if (typed != nullptr && typed[0] != '\0') line += std::string(": \"") + typed + "\"";
  const ScriptStep* step = CurrentStep();
  if (step != nullptr && step->prompt[0] != '\0') line += std::string(". ") + step->prompt;
  g_statusText.Compose(1, 1, 0, nullptr, nullptr, line.c_str());
}

void CInputController::TakeTypedValue() {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return;
  const int16_t current = script->m_currentStep;
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr || current > 19 || !IsTypedStep(step->code)) return;
  CStepInput& input = StepInputFor(*script, *step);
  std::strncpy(input.m_keyInText, script->m_keyInRaw, CStepInput::kTextRoom);
  input.m_keyInText[CStepInput::kTextRoom - 1] = 0;
  const CGeoRef element = TextForStep(this, input);
  script->m_picked = element;
  script->m_pickedFirst[current] = element;
  if (!element.IsEmpty()) script->m_stepInputs = Abs16(step->value) > 0 ? Abs16(step->value) : int16_t{1};
}

// ---- the status line

void CInputController::ShowStepPrompt(CCommandScript* script, int16_t index, int16_t reset) {
  if (script == nullptr) return;
  if (index == 0) {
    g_statusText.Compose(0, 0, 0, nullptr, nullptr, nullptr);
    g_statusText.Compose(2, 1, 0, nullptr, nullptr, script->m_name);
  }
  if (reset != 0) {
    script->m_value = 0;
    script->m_stepInputs = 0;
    script->m_picked = CGeoRef{};
    script->m_inputIndex = 0;
    script->m_keyInRaw[0] = script->m_xExpression[0] = script->m_yExpression[0] = '\0';
  }
  g_statusText.Compose(2, 3, script->m_stepInputs, nullptr, nullptr, nullptr);
  const ScriptStep* step = script->GetStep(index);
  if (step == nullptr) return;
  const ScriptStep* shown = step;
  if (step->code == kKindZ) shown = script->GetStep(StepNextField(*step) - 1);
  const int16_t kind = shown != nullptr ? shown->code : 0;
  if (kind == kKindP) {
    if (script->m_modeLock != 2) script->m_pointMode = StepMode(*shown);
    g_statusText.Compose(2, 2, script->m_pointMode + 7, nullptr, nullptr, nullptr);
  } else if (IsElementKind(kind)) {
    int16_t fallback = DefaultPickMode(*shown);
    if (step->code == kKindZ && kind == kKindW) fallback = 1;
    if (script->m_modeLock == 1) {
      if (kind == kKindN) script->m_pickMode = 1;
    } else if (script->m_pickMode == 0 || (script->m_pickMode != fallback && script->m_lockStep != index)) {
      script->m_pickMode = fallback;
    }
    g_statusText.Compose(2, 2, script->m_pickMode, nullptr, nullptr, nullptr);
  } else if (IsTypedStep(kind)) {
    g_statusText.Compose(2, 2, 0, nullptr, nullptr, nullptr);
  }
  if (step->code > 0) g_statusText.Compose(1, 1, 0, nullptr, nullptr, step->prompt);
}
