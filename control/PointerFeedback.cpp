// The design controller's pointer feedback: on every mouse move while a command
// waits for input, the cursor for the step, the snap candidate of point steps, the
// point marked on the element under the cursor for element steps that take a
// position along it, the rubber band, and the rotation's angle in the key-in edit.
// What a move draws the next one takes off again before it draws anew.
#include <cstring>

#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "control/DesignController.h"
#include "control/KeyInSteps.h"
#include "control/SnapCandidate.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "formula/EnginePick.h"
#include "formula/PatternModel.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"

namespace {

constexpr int16_t kRotateCommand = 10406;
// Commands that place a symbol, a picture or an attribute block, previewed on a move.
constexpr int16_t kPreviewCommands[] = {10218, 10221, 11246};
constexpr int16_t kDrawPreview = 3;  // the engine's draw mode of a placement preview
// A command whose rubber band follows the cursor freely whatever key the last click held.
constexpr int16_t kFreeBandCommand = 12408;
// Bits of the element filter a moving pointer does without, cleared in this order.
constexpr uint32_t kMoveFilterClears[] = {0x2, 0x4, 0x8, 0x1, 0x2000, 0x1D, 0x2BC};
constexpr uint32_t kWhite = 0xFFFFFF;
// Palette indexes: the candidate's look (blue), the derived point's mark (cyan), and
// the pens that take a mark off again on a white view and on any other.
constexpr int16_t kMarkCandidate = 5;
constexpr int16_t kColourDerived = 8;
constexpr int16_t kColourOnWhite = 2, kColourOnOther = 1;
constexpr int16_t kSymbolDerived = 13;
// What the hooks show: the cursor on a white view, and on any other.
struct CursorPair {
  int16_t white, other;
};
constexpr CursorPair kCursorModeThree{169, 1106};  // pointing hand
constexpr CursorPair kCursorPlain{170, 1105};      // bow-tie
constexpr CursorPair kCursorSnap{168, 1103};       // triangle pointing at its hot spot
constexpr CursorPair kCursorOther{167, 1102};      // crosshair

// The element filter narrowed while the pointer moves, put back on every path.
class CMoveFilterScope {
 public:
  CMoveFilterScope() : m_saved(g_elementFilter.GetMask()) {
    for (uint32_t bits : kMoveFilterClears) g_elementFilter.SetBits(bits, 0);
  }
  ~CMoveFilterScope() { g_elementFilter.SetMask(m_saved); }
  CMoveFilterScope(const CMoveFilterScope&) = delete;
  CMoveFilterScope& operator=(const CMoveFilterScope&) = delete;

 private:
  uint32_t m_saved;
};

// A symbol mark at a world point in a palette colour, at twice the point-mark size.
void DrawSymbolAt(CElementPainter* elementPainter, const FPoint& at, int16_t colour) {
  auto* painter = dynamic_cast<CDevicePainter*>(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  const int16_t savedKind = painter->m_markKindValue, savedMode = painter->m_colourMode;
  const int32_t savedColour = painter->m_currentColour;
  const float savedSize = painter->m_markSize;
  const uint8_t savedOwn = painter->m_ownColour;
  painter->m_markKindValue = kSymbolDerived;
  painter->m_colourMode = -1;
  painter->m_currentColour = colour;
  painter->m_ownColour = 1;
  painter->m_markSize = savedSize * 2;
  const float point[2] = {at.x, at.y};
  painter->DrawSymbolMark(point, nullptr);
  painter->m_markKindValue = savedKind;
  painter->m_colourMode = savedMode;
  painter->m_currentColour = savedColour;
  painter->m_markSize = savedSize;
  painter->m_ownColour = savedOwn;
}

// The first point of component 1 of a reference; false when it has none.
bool FirstPoint(CGeoRef r, FPoint* out) {
  if (CGeometryEngine::GetComponentCount(r) == 0) return false;
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(r, 1, 1), x);
  if (x.points == nullptr) return false;
  *out = FPoint{x.points[0], x.points[1]};
  return true;
}

}  // namespace

// ---- the cursors

void CDesignController::ShowCursor(int16_t onWhite, int16_t onOther) {
  const int16_t id = g_elementFilter.GetBackColor() == kWhite ? onWhite : onOther;
  m_cursorId = id;
  if (HCURSOR cursor = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))) SetCursor(cursor);
}

void CDesignController::TrackModeThree(intptr_t) { ShowCursor(kCursorModeThree.white, kCursorModeThree.other); }
void CDesignController::TrackPlain(intptr_t) { ShowCursor(kCursorPlain.white, kCursorPlain.other); }
void CDesignController::TrackSnap(intptr_t) { ShowCursor(kCursorSnap.white, kCursorSnap.other); }
void CDesignController::TrackOther(intptr_t) { ShowCursor(kCursorOther.white, kCursorOther.other); }

// ---- one move

int16_t CDesignController::OnMouseMove(int32_t /*keyFlags*/, intptr_t point) {
  const int x = PointX(point), y = PointY(point);
  CElementPainter* painter = GetPainter();
  if (painter != nullptr) {
    FPoint world;
    painter->ViewToWorld(x, y, &world.x, &world.y);
    g_statusText.Compose(3, 2, 0, nullptr, &world, nullptr);
  }
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) {
    TrackOther(point);
    return 1;
  }
  if (!InViewBox(x, y)) return 0;
  const ScriptStep* step = script->GetCurrentStep();
  if (step == nullptr) {
    TrackOther(point);
    return 1;
  }
  CMoveFilterScope filter;
  const int32_t device[2] = {x, y};
  const ScriptStep* next = script->GetStep(StepNextField(*step) - 1);
  const int16_t t = step->code;
  const int16_t w = next != nullptr ? next->code : int16_t{0};
  const int16_t pointMode = script->m_pointMode;
  if (t == kKindP || (t == kKindZ && w == kKindP)) {
    if (pointMode == 1 || pointMode == 2 || pointMode == 5) TrackSnap(point);
    else if (pointMode == 3) TrackModeThree(point);
    else TrackPlain(point);
    if (pointMode == 0 || pointMode == 4) MarkPointCandidate(*script, *step, device);
  } else if (IsElementKind(t) || (t == kKindZ && IsElementKind(w))) {
    if (script->m_pickMode == 1) TrackSnap(point);
    else TrackPlain(point);
    if (script->m_pickMode >= 2) MarkDerivedPoint(*script, t == kKindZ ? *next : *step, device);
  } else {
    if (pointMode == 1 || pointMode == 2 || pointMode == 5) TrackSnap(point);
    else if (pointMode == 3) TrackModeThree(point);
    else if (pointMode == 0 || pointMode == 4) TrackPlain(point);
    else TrackOther(point);
  }

  if (script->m_feedbackMode > 0) {
    // This band is never held to a row or column by the key of the last click.
    const bool free = script->GetCommandId() == kFreeBandCommand;
    const int16_t modifier = script->m_modifier;
    const uint16_t flags = script->m_picked.flags;
    if (free) {
      script->m_modifier = 0;
      script->m_picked.flags = static_cast<uint16_t>(flags & ~(kPickVerticalOnly | kPickHorizontalOnly));
    }
    DrawStepFeedback(script->m_feedbackMode, device);
    if (free) {
      script->m_modifier = modifier;
      script->m_picked.flags = flags;
    }
  }
  if (script->GetCommandId() == kRotateCommand && script->m_feedbackMode == kFeedbackElementRotate)
    ShowRotationAngle(*script);
  if (script->m_length > 0.001f) g_statusText.Compose(2, 4, 0, &script->m_length, nullptr, nullptr);
  return 0;
}

// The element under the cursor that a click would snap to is shown in the marked
// look, the one before it goes back to its own; the step's picks stay marked.
void CDesignController::MarkPointCandidate(CCommandScript& script, const ScriptStep& step, const int32_t* device) {
  CElementPainter* painter = GetPainter();
  const CGeoRef previous = m_candidateRef;
  const int16_t current = script.m_currentStep;
  const CGeoRef own = current >= 0 && current < CCommandScript::kPickedRoom ? script.m_pickedFirst[current] : CGeoRef{};
  ::DrawTaggedElements(painter, own, kMarkCandidate);
  const ScriptStep* target = step.code == kKindZ ? script.GetStep(StepNextField(step) - 1) : &step;
  if (target == nullptr) return;
  int16_t count = 0;
  FindSnapCandidate(this, StepInputFor(script, *target), device, &m_candidateRef, &count);
  const int32_t before = CandidateElement(previous);
  if (count > 0) {
    // The same element as before: nothing to draw again.
    if (CandidateElement(m_candidateRef) == before) return;
    if (before != 0) DrawTaggedElements(previous);
    ::DrawTaggedElements(painter, m_candidateRef, kMarkCandidate);
    return;
  }
  if (before != 0) DrawTaggedElements(previous);
  CPoolScope pool(g_geometry);
  const int16_t savedCommit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  // A candidate that is one of the points being collected keeps its mark.
  const int16_t collecting = step.code == kKindZ ? static_cast<int16_t>(StepNextField(step) - 1) : current;
  const CGeoRef collected =
      collecting >= 0 && collecting < CCommandScript::kPickedRoom ? script.m_pickedFirst[collecting] : CGeoRef{};
  CIntArray ids;
  if (before != 0) g_geometry.GetTagIds(collected, ids);
  for (int i = 0; i < ids.GetSize(); ++i)
    if (ids.GetAt(i) == before) {
      ::DrawTaggedElements(painter, previous, kMarkCandidate);
      break;
    }
  // Away from every element, what the command is about to place is shown (drawn,
  // never stored).
  bool previews = false;
  for (int16_t id : kPreviewCommands) previews = previews || id == script.GetCommandId();
  if (previews && m_preview != nullptr) {
    const CGeoRef preview = m_preview->GetPlacementPreview(script.GetCommandId());
    if (!preview.IsEmpty()) g_geometry.AddToPattern(this, preview, kDrawPreview);
  }
  g_geometry.SetCommitMode(savedCommit);
}

// For element steps that take a position along the element (at a typed distance,
// the middle, a share of the length) the point is marked on the element under the
// cursor; the mark of the last move is drawn over first.
void CDesignController::MarkDerivedPoint(CCommandScript& script, const ScriptStep& step, const int32_t* device) {
  CElementPainter* painter = GetPainter();
  const bool white = g_elementFilter.GetBackColor() == kWhite;
  if (m_derivedMarked) {
    DrawSymbolAt(painter, m_derivedPoint, white ? kColourOnWhite : kColourOnOther);
    m_derivedMarked = false;
  }
  DrawTaggedElements(m_candidateRef);
  int16_t count = 0;
  FindSnapCandidate(this, StepInputFor(script, step), device, &m_candidateRef, &count);
  if (count <= 0) return;
  ::DrawTaggedElements(painter, m_candidateRef, kMarkCandidate);
  const CGeoRef element = g_geometry.GetComponents(m_candidateRef, 1, 1);
  const CGeoRef start = g_geometry.GetStartPoint(element);
  CGeoRef derived;
  switch (script.m_pickMode) {
    case 2: {
      const float distance =
          EvaluateText(script.m_keyInRaw, static_cast<int>(strnlen(script.m_keyInRaw, CCommandScript::kKeyInRoom)), 6);
      derived = g_geometry.PointAtDistance(element, &distance, start);
      break;
    }
    case 3:
      derived = g_geometry.MidPoint(element);
      break;
    case 6: {
      const float distance = g_geometry.GetLength(element) * script.m_value;
      derived = g_geometry.PointAtDistance(element, &distance, start);
      break;
    }
    default:
      return;
  }
  CExpansion x;
  g_geometry.Expand(derived, x);
  if (x.kind != kGeomPoint || x.points == nullptr) return;
  m_derivedPoint = FPoint{x.points[0], x.points[1]};
  DrawSymbolAt(painter, m_derivedPoint, kColourDerived);
  m_derivedMarked = true;
}

// The rotation's turn so far, from the first picked direction to the dragged point.
void CDesignController::ShowRotationAngle(CCommandScript& script) {
  FPoint a, b;
  if (!FirstPoint(script.m_pickedFirst[1], &a) || !FirstPoint(script.m_pickedFirst[2], &b)) return;
  const std::string text = RotationAngleText(a, b, script.m_worldSecond);
  if (GetFramePort() != nullptr) GetFramePort()->SetKeyInText(text.c_str());
}
