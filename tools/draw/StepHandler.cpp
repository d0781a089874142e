// The draw tool's step handler: the steps of the commands that branch on what was
// typed or record a value in the history while their inputs are being collected.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/StepStack.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/draw/Regions.h"

namespace {

constexpr int16_t kLengthClass = 6;
// A typed perpendicular length below this draws no perpendicular.
constexpr float kShortestLength = 0.001f;

// Value v recorded as the input of step k (1-based) of the running command.
void RecordStep(CToolController& c, CGeoRef v, int16_t k) {
  g_stepStack.UpdateStepRecords(&c, v, static_cast<int16_t>(k - 1));
}

// A projection tag of the picked element's start point on the element. A pick is a
// tag at the place clicked: the start is the stored element's own.
CGeoRef StartTag(CToolController& c, const CGeoRef& pick) {
  CFormula* formula = c.GetFormula();
  if (formula == nullptr) return {};
  const CGeoRef element = PieceElement(c, pick, 1, 1, g_drawState.GetCurrentSize());
  if (element.kind == kRefEmpty) return {};
  return formula->WritePrjTag(&c, g_geometry.GetComponents(pick, 1, 1), g_geometry.GetStartPoint(element));
}

// ---- the smart line
// Its start flags are the direction flags of input 3 (2 horizontal, 1 vertical: a
// line that needs no chain); its closing flag is input 7's segments flag, under
// which each placed point shows the segments drawn so far.
constexpr uint16_t kDirectionFlags = 3;
constexpr uint16_t kSegmentsFlag = 2;
// The script's state word while the line is being closed with nothing more placed.
constexpr int16_t kClosingState = 3;
// Fixed step indices (0-based) the smart line goes on at.
constexpr int16_t kPlaceStep = 6, kClosePlaceStep = 9, kCompleteStep = 11;
// The step that gives its own input the form's flags (direction or segments).
constexpr int16_t kFormVariant = 3;
// The input slots (0-based) of its steps.
constexpr int kStart = 0, kDirection = 2, kTyped = 3, kSecond = 4, kForm = 6, kPlaced = 7, kClosing = 9,
              kChain = 10;

// An input the step changes: in the step's references and in the script's own, from
// which the next step's references are taken.
void SetInput(CCommandScript& script, CGeoRef* refs, int slot, const CGeoRef& value) {
  refs[slot] = value;
  script.m_pickedFirst[slot] = value;
}

bool HasComponent(const CGeoRef& r) { return CGeometryEngine::GetComponentCount(r) > 0; }

// The chain kept in the history as the texts of its points. Its step takes no input
// of its own, and the record such a step is given keeps nothing to rebuild the chain
// from on a replay; a point record keeps the start, the typed second point as its
// offset from the start, and each placed point.
void RecordChain(CToolController& c, const CGeoRef& chain) {
  CHistoryStep* step = g_stepStack.GetCurrentStep();
  if (step == nullptr) return;
  for (int16_t k = static_cast<int16_t>(step->GetRecordCount() - 1); k >= 0; --k) {
    CConstructionRecord* record = step->GetRecord(k);
    if (record->GetArgumentIndex() != kChain) continue;
    if (auto* points = dynamic_cast<CPointRecord*>(record)) {
      points->Capture(&c, chain, kChain);
      return;
    }
    step->RemoveRecord(k);
  }
  auto record = std::make_unique<CPointRecord>();
  record->Capture(&c, chain, kChain);
  step->AddRecord(std::move(record));
}

std::vector<CGeoRef> PointsOf(const CGeoRef& chain) {
  std::vector<CGeoRef> out;
  const uint16_t n = CGeometryEngine::GetComponentCount(chain);
  for (uint16_t k = 1; k <= n; ++k) out.push_back(g_geometry.GetComponents(chain, k, k));
  return out;
}

CGeoRef ChainOf(const std::vector<CGeoRef>& points) {
  return points.empty() ? CGeoRef{}
                        : g_geometry.MakeCompositeFromArray(points.data(), static_cast<int>(points.size()));
}

// The device position of a world point; false without a painter.
bool DevicePoint(CToolController& c, const FPoint& p, int32_t out[2]) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr) return false;
  int x = 0, y = 0;
  painter->WorldToView(p.x, p.y, &x, &y);
  out[0] = x;
  out[1] = y;
  return true;
}

// The pointer goes onto the point the line goes on from, when the view has a window.
void MoveCursorOnto(CToolController& c, const int32_t device[2]) {
  auto* painter = dynamic_cast<CDevicePainter*>(c.GetPainter());
  if (painter == nullptr || painter->m_window == nullptr) return;
  POINT p{device[0], device[1]};
  ::ClientToScreen(painter->m_window->GetSafeHwnd(), &p);
  ::SetCursorPos(p.x, p.y);
}

// The rubber band through the chain's points, from the first (feedback `mode`), with
// the pointer moved onto the last; the last point's device position, or false when
// the chain has no usable point or there is no view.
bool BandThrough(CToolController& c, CCommandScript& script, const CGeoRef& chain, int16_t mode) {
  const std::vector<CGeoRef> points = PointsOf(chain);
  int32_t device[2] = {};
  bool started = false;
  for (const CGeoRef& point : points) {
    FPoint p;
    if (!ExpandPoint(point, &p) || !DevicePoint(c, p, device)) return false;
    if (!started) {
      c.SetFeedbackFromElement(mode, device, CGeoRef{});
      started = true;
    }
    script.AddInputPoint(p);
  }
  if (!started) return false;
  script.DrawFeedback(&c, mode, device[0], device[1]);
  MoveCursorOnto(c, device);
  return true;
}

// A placed point for the chain: one placed by its fractions inside a box becomes a
// fixed point at its coordinates (the box is not kept with the line).
CGeoRef Placed(CToolController& c, const CGeoRef& point) {
  char tag[256] = {};
  g_geometry.GetTagText(point, tag);
  FPoint p;
  CFormula* formula = c.GetFormula();
  if (std::strncmp(tag, "FRM(", 4) != 0 || formula == nullptr || !ExpandPoint(point, &p)) return point;
  const CGeoRef fixed = formula->BuildFixTag(&c, p);
  return fixed.kind != kRefEmpty ? fixed : point;
}

// The second point typed: an offset from the start, or (an absolute entry) a fixed point.
CGeoRef TypedPoint(CToolController& c, CCommandScript& script, const CGeoRef& typed, const CGeoRef& start) {
  char text[CCommandScript::kKeyInRoom] = {};
  int16_t length = 0;
  CFormula* formula = c.GetFormula();
  if (typed.kind != kGeomText || formula == nullptr || g_geometry.GetText(typed, text, &length) <= 0) return {};
  std::memset(script.m_xExpression, 0, sizeof script.m_xExpression);
  std::memset(script.m_yExpression, 0, sizeof script.m_yExpression);
  // The text is read as a point whatever step is current: this step is an execute
  // step, whose own answer for a typed text is "nothing".
  c.ProcessKeyInText(text, static_cast<int>(std::strlen(text)));
  if (script.m_keyInKind < 1 || script.m_keyInKind > 3) return {};
  const bool absolute = script.m_keyInKind == 1;
  return formula->BuildOffsetTag(&c, absolute ? CGeoRef{} : start, script.m_xExpression, script.m_yExpression);
}

void SmartLineStep(CToolController& c, CCommandScript& script, const ScriptStep& step, int16_t next, CGeoRef* refs) {
  const int16_t variant = step.promptNumber;
  if (variant == kFormVariant) {
    // The form the command was authored for: this step's own input carries the flag
    // word (parameter 8) that the later steps and the execute method read, and the
    // history keeps it with the step for the replay.
    const int slot = script.m_currentStep;
    if (slot >= 0 && slot < CCommandScript::kPickedRoom) {
      CGeoRef form;
      form.flags = static_cast<uint16_t>(step.Param(6));
      SetInput(script, refs, slot, form);
    }
    script.m_nextStep = next;
    return;
  }
  if (variant == 1) {
    if ((refs[kDirection].flags & kDirectionFlags) != 0) {
      // A horizontal or vertical line needs an end or a length, and no chain.
      script.m_nextStep = HasComponent(refs[kSecond]) || HasComponent(refs[kTyped]) ? next : int16_t{-1};
      return;
    }
    // The line starts afresh from the start point.
    const CGeoRef start = g_geometry.GetComponents(refs[kStart], 1, 1);
    CGeoRef second = g_geometry.GetComponents(refs[kSecond], 1, 1);
    if (second.kind == kRefEmpty) {
      second = TypedPoint(c, script, refs[kTyped], start);
      if (second.kind != kRefEmpty) {
        SetInput(script, refs, kSecond, second);
        RecordStep(c, refs[kSecond], kSecond + 1);
      }
    }
    if (start.kind == kRefEmpty || second.kind == kRefEmpty) {
      script.m_nextStep = -1;  // nothing to go on from
      return;
    }
    SetInput(script, refs, kChain, ChainOf({start, second}));
    BandThrough(c, script, refs[kChain], kFeedbackPointChain);
    script.m_nextStep = kPlaceStep;
    RecordChain(c, refs[kChain]);
    return;
  }
  if (variant != 2) return;
  const bool closing = (refs[kForm].flags & kSegmentsFlag) != 0;
  const int slot = closing ? kClosing : kPlaced;
  // Taken from the script's own inputs: the place step may come after this one in
  // the script, beyond the references handed to it.
  const CGeoRef point = g_geometry.GetComponents(script.m_pickedFirst[slot], 1, 1);
  if (point.kind == kRefEmpty && (!closing || script.GetStepValue() == kClosingState)) {
    script.m_nextStep = kCompleteStep;
    return;
  }
  std::vector<CGeoRef> points = PointsOf(refs[kChain]);
  if (point.kind != kRefEmpty) {
    points.push_back(Placed(c, point));
    SetInput(script, refs, kChain, ChainOf(points));
    RecordChain(c, refs[kChain]);
  }
  if (!closing) {
    BandThrough(c, script, refs[kChain], kFeedbackPointChain);
    script.m_nextStep = kPlaceStep;
    SetInput(script, refs, kPlaced, CGeoRef{});
    return;
  }
  // The segments so far are shown, not inserted: the execute step inserts them.
  script.DrawFeedback(&c, -1, 0, 0);
  const int16_t mode = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  for (size_t k = 1; k < points.size(); ++k) {
    const CGeoRef segment = g_geometry.MakeLine(points[k - 1], points[k]);
    if (segment.kind != kRefEmpty) g_geometry.AddToPattern(&c, segment, 0);
  }
  g_geometry.SetCommitMode(mode);
  if (!points.empty()) BandThrough(c, script, ChainOf({points.back()}), kFeedbackLine);
  script.m_nextStep = kClosePlaceStep;
  SetInput(script, refs, kClosing, CGeoRef{});
}

}  // namespace

int16_t CDrawTool::OnCommandStep(CToolController& c, CGeoRef* refs) {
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
    case 10224:  // smart line: the chain of points placed so far, with its rubber band
      SmartLineStep(c, *script, *step, next, refs);
      break;
    case 10218:  // area fill, piece fill, region transfer: the region collected
    case 10220:
    case 10221:
      RegionStep(*this, c, *script, command, step->promptNumber, next, alternative, refs);
      break;
    default:
      // The others (18001, 10219 ...) leave the script as it is.
      break;
  }
  return 0;
}
