// The point and text input of command steps: a click or typed coordinates become a
// tagged point snapped to the element under the cursor (end, middle, crossing, foot,
// ratio) or a free point, whose tag rebuilds it for every size; the rubber band
// follows the points taken. Texts become text elements.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Memory.h"
#include "base/UnitSetting.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ElementGeometry.h"
#include "formula/EnginePick.h"
#include "formula/EngineStepParts.h"
#include "formula/Formula.h"
#include "formula/StepInput.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

constexpr int32_t kTyped = -999;  // a device point of (-999, -999): the texts give the point
constexpr int16_t kKindEmpty = 0;

// The painter draws the points of a step with mark 1 and solid lines; what it had is
// put back on every way out.
class PointMarkScope {
 public:
  explicit PointMarkScope(CElementPainter& painter)
      : m_painter(painter), m_mark(painter.GetMarkKind()), m_style(painter.GetLineStyleCode()) {
    painter.SetMarkKind(1);
    painter.SetLineStyleCode(0);
  }
  ~PointMarkScope() {
    m_painter.SetMarkKind(m_mark);
    m_painter.SetLineStyleCode(m_style);
  }
  PointMarkScope(const PointMarkScope&) = delete;
  PointMarkScope& operator=(const PointMarkScope&) = delete;

 private:
  CElementPainter& m_painter;
  int16_t m_mark;
  int16_t m_style;
};

// The polyline through the step result's points, drawn in a mode of AddToPattern
// (-1 the background colour, -2 the contrast colour) without going into the pattern.
void DrawTakenPoints(CCommandContext* context, CGeoRef points, int16_t mode) {
  const CGeoRef lines = g_geometry.MakeLineFromPoints(0, points, CGeoRef{});
  const int16_t saved = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(context, lines, mode);
  g_geometry.SetCommitMode(saved);
}

void DrawScriptFeedback(CCommandContext* context, int16_t mode, const int32_t* at) {
  if (CCommandScript* running = context->GetCurrentScript()) running->DrawFeedback(context, mode, at[0], at[1]);
}

// The mouse cursor onto a device point of the painter's window.
void MoveCursorTo(CElementPainter* painter, const int32_t* at) {
  auto* device = dynamic_cast<CDevicePainter*>(painter);
  if (device == nullptr || device->m_window == nullptr) return;
  POINT p{at[0], at[1]};
  ::ClientToScreen(device->m_window->GetSafeHwnd(), &p);
  ::SetCursorPos(p.x, p.y);
}

// The point of a type-14 entry: on the curve the parent script holds, as the snap
// mode says, else the click; taken as a fixed point. All zero without that curve.
CGeoRef PointOnStoredCurve(CCommandContext* context, CStepInput& script, CFormula& formula, int index) {
  const CCommandScript* parent = context->GetParentScript();
  int16_t kind = 0, count = 0;
  HeapBlock<FPoint> points;
  if (parent == nullptr || parent->CopyStoredCurve(0, &kind, &count, points.out()) != 0 || kind != kGeomSmoothCurve ||
      !points)
    return CGeoRef{};
  const CGeoRef curve = g_geometry.MakeElement(kGeomSmoothCurve, &count, reinterpret_cast<const float*>(points.get()));
  FPoint& click = script.m_clickPoints[index];
  const CGeoRef at = g_geometry.MakePoint(&click.x, &click.y);
  CGeoRef q;
  switch (script.m_snapMode) {
    case 2: {
      const float t = formula.EvaluateText(context, script.m_xText, static_cast<int>(std::strlen(script.m_xText)), 6);
      q = g_geometry.PointAtDistance(curve, &t, at);
      break;
    }
    case 3:
      q = g_geometry.MidPoint(curve);
      break;
    case 5:
      q = g_geometry.ProjectPoint(curve, at, at);
      break;
    case 6: {
      const float t = g_geometry.GetLength(curve) * script.m_ratio;
      q = g_geometry.PointAtDistance(curve, &t, at);
      break;
    }
    default:
      break;
  }
  if (q.kind == kGeomPoint) click = ExpandedPoint(q);
  return formula.BuildFixTag(context, click);
}

// A decimal value in the display unit as its length text. Inch fractions keep the
// numerator as digits after the point (3 5/16 is the value 3.05 with sixteenths), so a
// typed 12.5 is first turned into twelve and eight sixteenths: formatting 12.5 as it
// stands would read fifty sixteenths.
void FormatTypedLength(const CUnitSetting& units, float value, char* out) {
  const int r = units.GetResolution();
  int g = 1;
  while (g < r) g *= 10;
  if (units.GetUnit() == kUnitInch && g != r) {
    const double magnitude = std::fabs(static_cast<double>(value));
    double whole = std::floor(magnitude);
    long numerator = std::lround((magnitude - whole) * r);
    if (numerator >= r) {
      whole += 1;
      numerator = 0;
    }
    const double shown = whole + static_cast<double>(numerator) / g;
    value = static_cast<float>(value < 0 ? -shown : shown);
  }
  units.FormatLengthAsIs(&value, out);
}

}  // namespace

namespace {

// A free click within the pick aperture of the end of a shown element: that end, as
// the end snap gives it (so that what is drawn from it joins the element and follows
// it when it moves); empty when no end is that near.
CGeoRef NearElementEnd(CCommandContext* context, CStepInput& script, const int32_t* click, const FPoint& at) {
  auto* painter = dynamic_cast<CDevicePainter*>(context->GetPainter());
  CFormula* formula = context->GetFormula();
  if (painter == nullptr || formula == nullptr) return {};
  CGeoRef picked;
  int16_t count = 0;
  PickElements(context, &script, 0, 0, click, &picked, &count);
  if (count == 0) return {};
  const CGeoRef first = g_geometry.GetComponents(picked, 1, 1);
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(first, &pattern, &id);
  ElementGeometry e;
  if (!FetchElement(context, id, &e)) return {};
  const float reach = painter->m_pickAperture * painter->GetScale();
  const FPoint a = ElementEnd(e, 1), b = ElementEnd(e, 2);
  const float near = std::min(std::hypot(at.x - a.x, at.y - a.y), std::hypot(at.x - b.x, at.y - b.y));
  if (!(near <= reach)) return {};
  return formula->BuildEndTag(context, picked, g_geometry.GetStartPoint(first), "");
}

}  // namespace

CGeoRef PointForStep(CCommandContext* context, CStepInput& script, int32_t* device) {
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  CFormula* formula = context != nullptr ? context->GetFormula() : nullptr;
  const StepEntry* entry = script.CurrentEntry();
  if (painter == nullptr || formula == nullptr || device == nullptr || entry == nullptr) return script.m_stepResult;
  PointMarkScope marks(*painter);
  const int needed = script.NeededCount();
  const int n = CGeometryEngine::GetComponentCount(script.m_stepResult);
  if (n >= needed) return script.m_stepResult;
  const int32_t click[2] = {device[0], device[1]};
  const bool typed = click[0] == kTyped && click[1] == kTyped;

  // The feedback of the last point goes.
  if (n >= 2 && entry->feedbackFlag == 0)
    DrawTakenPoints(context, script.m_stepResult, -1);
  else if (n >= 1 && entry->feedbackFlag > 0)
    DrawScriptFeedback(context, static_cast<int16_t>(-script.m_feedbackType), click);

  const int index = script.m_clickIndex == 1 ? 1 : 0;
  FPoint& clicked = script.m_clickPoints[index];
  if (!typed) {
    painter->ViewToWorld(click[0], click[1], &clicked.x, &clicked.y);
  } else {
    // Typed values stand where a click would: an empty text counts as 0.
    clicked.x = formula->EvaluateText(context, script.m_xText, static_cast<int>(strnlen(script.m_xText, CStepInput::kTextRoom)), 6);
    clicked.y = formula->EvaluateText(context, script.m_yText, static_cast<int>(strnlen(script.m_yText, CStepInput::kTextRoom)), 6);
  }

  // The new point.
  bool haveType = true;
  CGeoRef point;
  switch (entry->type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 16: {
      const int16_t snap = script.m_snapMode;
      CGeoRef picked;
      int16_t pickedCount = 0;
      if (snap >= 2 && !typed) PickElements(context, &script, 0, 0, click, &picked, &pickedCount);
      if (pickedCount > 0) {
        context->DrawTaggedElements(picked);
        const CGeoRef pick = g_geometry.GetStartPoint(g_geometry.GetComponents(picked, 1, 1));
        if (snap == 2 || (snap == 4 && entry->type == 4)) {
          point = formula->BuildEndTag(context, picked, pick, script.m_xText);
        } else if (snap == 3) {
          point = formula->BuildMidTag(context, picked, pick, script.m_xText);
        } else if (snap == 4) {
          if (script.m_clickIndex != 1) {
            // The first element of a crossing: wait for the second.
            script.m_firstElement = picked;
            script.m_clickIndex = 1;
            if (entry->type == 16 || entry->feedbackFlag > 0)
              DrawScriptFeedback(context, static_cast<int16_t>(-script.m_feedbackType), click);
            return script.m_stepResult;
          }
          point = formula->BuildIntTag(context, picked, script.m_firstElement, pick);
          script.m_clickIndex = 0;
        } else if (snap == 5) {
          point = formula->WritePrjTag(context, picked, pick);
        } else if (snap == 6) {
          point = formula->BuildRatTag(context, picked, pick, script.m_ratio);
        }
      } else if (typed) {
        if (CGeometryEngine::GetComponentCount(script.m_stepResult) > 0) {
          point = formula->BuildOffsetTag(context, script.m_stepResult, script.m_xText, script.m_yText);
        } else {
          CGeoRef origin = formula->BuildFixTag(context, FPoint{0, 0});
          if (entry->type == 5 && needed == 2) {
            script.m_stepResult = g_geometry.MakeComposite(script.m_stepResult, &origin, 1);
            ++script.m_stepCount;
          }
          point = formula->BuildOffsetTag(context, origin, script.m_xText, script.m_yText);
        }
      } else if (const CGeoRef end = snap == 0 && !typed ? NearElementEnd(context, script, click, clicked) : CGeoRef{};
                 !end.IsEmpty()) {
        point = end;
      } else {
        float box[4] = {};
        if (script.GetReferenceBox(-1, script.m_stepResults, box) != 0)
          point = formula->BuildFrameTag(context, box, script.m_clickPoints[index]);
        else
          point = formula->BuildFixTag(context, script.m_clickPoints[index]);
      }
      break;
    }
    case 14:
      point = PointOnStoredCurve(context, script, *formula, index);
      break;
    default:
      haveType = false;
      break;
  }

  // Taking it.
  if (haveType) {
    if (entry->type == 4) {
      if (script.m_clickIndex == 0) {
        script.m_stepResult = g_geometry.MakeComposite(script.m_stepResult, &point, 1);
        script.m_corner1 = point;
        ++script.m_stepCount;
      } else if (script.m_clickIndex == 1) {
        script.m_corner2 = point;
        if (typed) {
          // Typed values were offsets from the first corner.
          script.m_clickPoints[1].x += script.m_clickPoints[0].x;
          script.m_clickPoints[1].y += script.m_clickPoints[0].y;
        }
        const int16_t boxMode = script.m_pickMode > 0 ? script.m_pickMode : int16_t{2};
        const CGeoRef picked = PickAtWorldPoints(context, &script, boxMode, script.m_corner1, script.m_corner2);
        CGeoRef rebuilt = CGeometryEngine::GetComponentCount(picked) > 0 ? picked : CGeoRef{};
        const CGeoRef corners[2] = {script.m_corner1, script.m_corner2};
        rebuilt = g_geometry.MakeComposite(rebuilt, corners, 2);
        script.m_stepCount = static_cast<int16_t>(script.m_stepCount + 2);
        if (!typed) {
          script.m_xText[0] = '\0';
          script.m_yText[0] = '\0';
        }
        script.m_stepResult = formula->BuildRelativeTag(context, rebuilt, script.m_xText, script.m_yText,
                                                        CStepInput::kTextRoom);
      }
    } else if (point.kind == kKindEmpty) {
      script.m_stepResult = CGeoRef{};
      return script.m_stepResult;
    } else {
      script.m_stepResult = g_geometry.MakeComposite(script.m_stepResult, &point, 1);
      ++script.m_stepCount;
    }
  }

  // The feedback for the next point.
  if (script.m_feedbackType != 4 && script.m_feedbackType != 6 && script.m_stepCount >= needed)
    return script.m_stepResult;
  const uint16_t m = CGeometryEngine::GetComponentCount(script.m_stepResult);
  if (m >= 1) script.m_clickPoints[0] = ExpandedPoint(g_geometry.GetComponents(script.m_stepResult, m, m));
  int at[2] = {0, 0};
  painter->WorldToView(script.m_clickPoints[0].x, script.m_clickPoints[0].y, &at[0], &at[1]);
  const int32_t next[2] = {at[0], at[1]};
  device[0] = next[0];
  device[1] = next[1];
  if (m >= 2 && entry->feedbackFlag == 0) DrawTakenPoints(context, script.m_stepResult, -2);
  if ((entry->type == 1 || entry->type == 4) && script.m_clickIndex == 0) {
    script.m_clickIndex = 1;
    context->SetFeedbackFromElement(kFeedbackRectangle, next, CGeoRef{});
  } else if (entry->feedbackFlag > 0) {
    // The view's device points are pixels already.
    if (m == 1) context->SetFeedbackFromElement(kFeedbackPointChain, next, CGeoRef{});
    if (m >= 2 && (next[0] != click[0] || next[1] != click[1])) {
      // Snapped away from the click: the band jumps to the point and the cursor follows.
      DrawScriptFeedback(context, static_cast<int16_t>(-script.m_feedbackType), click);
      script.AddFeedbackPoint(script.m_clickPoints[0]);
      DrawScriptFeedback(context, static_cast<int16_t>(-script.m_feedbackType), next);
      MoveCursorTo(painter, next);
    } else {
      script.AddFeedbackPoint(script.m_clickPoints[0]);
    }
  } else if (script.m_feedbackType == 4 || script.m_feedbackType == 6) {
    DrawScriptFeedback(context, script.m_feedbackType, next);
    MoveCursorTo(painter, next);
  } else {
    script.m_clickIndex = 0;
    context->SetFeedbackFromElement(kFeedbackLine, next, CGeoRef{});
  }
  return script.m_stepResult;
}

CGeoRef TextForStep(CCommandContext* /*context*/, CStepInput& script) {
  const size_t length = strnlen(script.m_keyInText, CStepInput::kTextRoom - 1);
  script.m_stepResult = g_geometry.MakeText(script.m_keyInText, static_cast<int16_t>(length));
  script.m_stepCount = static_cast<int16_t>(length);
  return script.m_stepResult;
}

CGeoRef LengthTextForStep(CCommandContext* context, CStepInput& script) {
  script.m_stepResult = CGeoRef{};
  char* text = script.m_keyInText;
  text[CStepInput::kTextRoom - 1] = '\0';
  const size_t length = std::strlen(text);
  const bool plain = length > 0 && std::strspn(text, "0123456789 +-.") == length && std::strchr(text, '.') != nullptr;
  CFormula* formula = context != nullptr ? context->GetFormula() : nullptr;
  if (plain && formula != nullptr && g_unitSetting.GetUnit() != kUnitCM) {
    const float v = formula->EvaluateText(context, text, static_cast<int>(length), 6);
    char shown[kLengthTextSize] = {};
    FormatTypedLength(g_unitSetting, v, shown);
    std::snprintf(text, CStepInput::kTextRoom, "%s", shown);
  }
  return TextForStep(context, script);
}
