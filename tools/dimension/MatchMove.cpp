// The match move: elements moved so that a point on a source line lands on a point of
// a target line, the source line's direction there along the target's, optionally
// mirrored about the target line. While the command runs the moved part is shown
// inverted (drawn twice it is gone); the place is recorded as a ratio along the
// target line, so that every size puts the part at the same relative place, and the
// slide the clicks gave as a value of its own, so that a replay slides the source
// point as far as the live run did. The command is a step of the construction
// history: its execution takes everything it places the part by from its inputs,
// which a replay rebuilds in every size.
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "formula/RecordSupport.h"
#include "formula/StepStack.h"
#include "geometry/ShapeTransform.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kActionCarryOut = 1;
constexpr int16_t kActionFlip = 3;
constexpr float kForwardStep = 0.1f;  // how far ahead the direction at a point is taken
constexpr int16_t kFirstNonGeometryType = 32;  // texts and areas do not take part
constexpr uint16_t kMirroredFlags = 0xFFFF;
constexpr int kSlideInput = 11;     // input 12: the slide, kept for the replay
constexpr int16_t kNumberClass = 7;  // a plain number, no unit

// What an input holds for the first target piece (a joined input's first value).
CGeoRef FirstValue(const CGeoRef& input) {
  return input.kind == kRefJoined || input.kind == kRefComposite ? g_geometry.GetComponents(input, 1, 1) : input;
}

// The line an input names, as engine geometry of the element in the piece (the input
// as it is when it names no element).
CGeoRef LineOf(CToolController& c, const CGeoRef& input, int32_t pieceId) {
  const CGeoRef first = g_geometry.GetComponents(input, 1, 1);
  int32_t id = PickedId(first);
  if (id == 0) return first;
  if (pieceId != 0) id = PackElementId(GetElementIdNumber(id), pieceId, 0);
  return StoredElement(c, id);
}

FPoint PointAlong(const CGeoRef& line, float distance) {
  const CGeoRef start = g_geometry.GetStartPoint(line);
  return PointOfRef(g_geometry.PointAtDistance(line, &distance, start));
}

float DistanceTo(const CGeoRef& line, const FPoint& p) {
  FPoint q = p;
  return g_geometry.DistanceAlongElement(line, g_geometry.GetStartPoint(line), g_geometry.MakePoint(&q.x, &q.y));
}

// The place a position input gives on the line as a distance from its start: none,
// the start; a point, its foot on the line; an element, its crossing with the line
// nearest the element's start. False (the distance untouched) when there is no point.
bool PositionOn(const CGeoRef& line, const CGeoRef& position, float* distance) {
  if (position.IsEmpty()) {
    *distance = 0;
    return true;
  }
  const CGeoRef first = g_geometry.GetComponents(position, 1, 1);
  CExpansion x;
  g_geometry.Expand(first, x);
  if (!x.HasArrays()) return false;
  CGeoRef at;
  if (x.kind == kGeomPoint) {
    FPoint p = x.First();
    const CGeoRef point = g_geometry.MakePoint(&p.x, &p.y);
    at = g_geometry.ProjectPoint(line, point, point);
  } else {
    at = g_geometry.Intersect(line, first, g_geometry.GetStartPoint(first));
  }
  FPoint p;
  if (!ExpandPoint(at, &p)) return false;
  *distance = DistanceTo(line, p);
  return true;
}

// The point at the distance along the line and the point 1.0 further on in the
// line's forward direction there.
void PointAndAhead(const CGeoRef& line, float distance, FPoint* p, FPoint* ahead) {
  *p = PointAlong(line, distance);
  const FPoint next = PointAlong(line, distance + kForwardStep);
  const float dx = next.x - p->x, dy = next.y - p->y;
  const float run = std::hypot(dx, dy);
  *ahead = run > 0 ? FPoint{p->x + dx / run, p->y + dy / run} : FPoint{p->x + 1, p->y};
}

float Direction(const FPoint& a, const FPoint& b) {
  return static_cast<float>(std::atan2(double(b.y) - a.y, double(b.x) - a.x) * 180.0 / 3.14159265358979323846);
}

}  // namespace

int16_t CDimensionTool::SetUpMatchMove(CToolController& c, CGeoRef* refs) {
  for (int i = 0; i < 5; ++i) m_inputs[i] = refs[i];
  m_elementCount = CGeometryEngine::GetComponentCount(refs[0]);
  if (refs[1].IsEmpty() || refs[3].IsEmpty() || m_elementCount == 0) return 1;
  const CGeoRef source = LineOf(c, refs[1], 0), target = LineOf(c, refs[3], 0);
  // A position that gives no point keeps the distance it had.
  PositionOn(source, refs[2], &m_sourceDistance);
  PositionOn(target, refs[4], &m_targetDistance);
  m_slide = 0;
  m_mirror = 1;
  return 0;
}

int16_t CDimensionTool::BeginMatchMove(CToolController& c, CGeoRef* refs) {
  m_s1 = m_s2 = m_t1 = m_t2 = FPoint{};
  m_action = 0;
  if (SetUpMatchMove(c, refs) != 0) return 1;
  DrawMatchMove(c);
  return 0;
}

void CDimensionTool::DrawMatchMove(CToolController& c) {
  PointAndAhead(LineOf(c, m_inputs[1], 0), m_sourceDistance + m_slide, &m_s1, &m_s2);
  PointAndAhead(LineOf(c, m_inputs[3], 0), m_targetDistance + m_slide, &m_t1, &m_t2);
  m_drawnMirror = m_mirror;
  DrawMovedElements(c, true, 0);
  if (m_action == kActionFlip) m_action = 0;
}

void CDimensionTool::DrawMovedElements(CToolController& c, bool inverted, int32_t colour) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr || !c.IsCurrentPieceShown()) return;
  CDC* dc = painter->GetDeviceContext();
  int rop = R2_COPYPEN;
  if (inverted && dc != nullptr) rop = dc->SetROP2(R2_NOT);
  const float s1[2] = {m_s1.x, m_s1.y}, s2[2] = {m_s2.x, m_s2.y};
  const float t1[2] = {m_t1.x, m_t1.y}, t2[2] = {m_t2.x, m_t2.y};
  const uint16_t n = CGeometryEngine::GetComponentCount(m_inputs[0]);
  for (uint16_t j = 1; j <= n; ++j) {
    const int32_t id = PickedId(g_geometry.GetComponents(m_inputs[0], j, j));
    CShape shape;
    if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0 || shape.GetType() >= kFirstNonGeometryType)
      continue;
    if (TransformShapeGeometry(3, 2, s1, s2, t1, t2, &shape) != 0) continue;
    if (m_drawnMirror == -1 && TransformShapeGeometry(4, 3, t1, t2, nullptr, nullptr, &shape) != 0) continue;
    if (!inverted) shape.m_colour = colour;
    painter->DrawShape(&shape, 0, nullptr);
  }
  if (inverted && dc != nullptr) dc->SetROP2(rop);
}

int16_t CDimensionTool::UpdateMatchMove(CToolController& c, CGeoRef* refs) {
  if (refs[6].IsEmpty()) return 0;
  DrawMovedElements(c, true, 0);  // the drawing so far goes
  if (m_mirror == m_drawnMirror) {
    const CGeoRef target = LineOf(c, m_inputs[3], 0);
    FPoint click;
    if (ExpandPoint(g_geometry.GetComponents(refs[6], 1, 1), &click)) {
      const CGeoRef point = g_geometry.MakePoint(&click.x, &click.y);
      FPoint foot;
      if (ExpandPoint(g_geometry.ProjectPoint(target, point, point), &foot))
        m_slide = DistanceTo(target, foot) - m_targetDistance;
    }
    refs[6] = CGeoRef{};
  }
  DrawMatchMove(c);
  return 1;
}

CGeoRef CDimensionTool::RecordMatchMove(CToolController& c, CGeoRef* refs) {
  CFormula* formula = c.GetFormula();
  const CGeoRef target = LineOf(c, refs[3], 0);
  if (formula == nullptr || target.IsEmpty()) return {};
  // The end the ratio counts from: the one nearer the crossing of the target line
  // with the target position (the position itself when it is a point).
  FPoint crossing = m_t1;
  const CGeoRef position = g_geometry.GetComponents(refs[4], 1, 1);
  if (!position.IsEmpty()) {
    CExpansion x;
    g_geometry.Expand(position, x);
    if (x.HasArrays() && x.kind == kGeomPoint) {
      crossing = x.First();
    } else if (x.HasArrays()) {
      FPoint p;
      if (ExpandPoint(g_geometry.Intersect(target, position, g_geometry.GetStartPoint(target)), &p)) crossing = p;
    }
  }
  CGeoRef startRef, endRef;
  FPoint start, end;
  if (g_geometry.GetEndPoints(target, &startRef, &endRef, &start, &end) != 0) return {};
  const bool fromEnd = std::hypot(end.x - crossing.x, end.y - crossing.y) < std::hypot(start.x - crossing.x, start.y - crossing.y);
  const FPoint reference = fromEnd ? end : start;
  const float length = g_geometry.GetLength(target);
  if (length <= 0) return {};
  FPoint t = m_t1, r = reference;
  const float along = g_geometry.DistanceAlongElement(target, g_geometry.MakePoint(&r.x, &r.y), g_geometry.MakePoint(&t.x, &t.y));
  FPoint pick = reference;
  const CGeoRef at = g_geometry.MakePoint(&pick.x, &pick.y);
  CGeoRef made = formula->BuildRatTag(&c, refs[3], at, along / length);
  if (!made.IsEmpty() && m_mirror == -1) made.flags = kMirroredFlags;
  RecordSlide(c, refs);
  return made;
}

void CDimensionTool::RecordSlide(CToolController& c, CGeoRef* refs) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || script->GetStepCount() <= kSlideInput) return;
  char text[32] = {};
  const int n = std::snprintf(text, sizeof text, "%.4f", static_cast<double>(m_slide));
  const CGeoRef slide = g_geometry.MakeText(text, static_cast<int16_t>(n));
  refs[kSlideInput] = slide;
  script->m_pickedFirst[kSlideInput] = slide;
  g_stepStack.UpdateStepRecords(&c, slide, static_cast<int16_t>(kSlideInput));
}

int16_t CDimensionTool::ApplyMatchMove(CToolController& c, CGeoRef* refs) {
  m_action = static_cast<int16_t>(g_geometry.EvalTextValue(&c, kNumberClass, FirstValue(refs[8])));
  int16_t answer = 1;
  if (m_action == kActionFlip) {
    // The part drawn so far goes and the flipped one comes: the screen shows only it.
    m_mirror = static_cast<int16_t>(-m_mirror);
    DrawMovedElements(c, true, 0);
    DrawMatchMove(c);
    answer = 1;
  } else if (m_action == kActionCarryOut) {
    answer = 0;
    CPatternModel* model = c.GetModel();
    CFormula* formula = c.GetFormula();
    const bool mirrored = refs[10].flags == kMirroredFlags;
    const bool copies = (refs[0].flags & 1) != 0;
    // Recorded inputs hold the point rebuilt in every size; a live one is the point
    // of the shown size, its tag rebuilt in each.
    const bool perSize = refs[10].kind == kRefJoined;
    char tag[256] = {};
    const bool hasTag = !perSize && g_geometry.GetTagText(refs[10], tag) > 0 && tag[0] != '\0';
    // The slide the clicks gave, as recorded; the tool's own when the script keeps none.
    const CGeoRef slideInput = FirstValue(refs[kSlideInput]);
    const float slide = slideInput.IsEmpty() ? m_slide : g_geometry.EvalTextValue(&c, kNumberClass, slideInput);
    CDrawSizeLoop sizes(c, true);
    for (int k = 1; model != nullptr && k <= sizes.Count(); ++k) {
      const int32_t piece = sizes.Enter(k);
      const CGeoRef source = LineOf(c, PieceSlot(refs[1], k, piece), piece);
      const CGeoRef target = LineOf(c, PieceSlot(refs[3], k, piece), piece);
      float sourceDistance = m_sourceDistance;
      PositionOn(source, PieceSlot(refs[2], k, piece), &sourceDistance);
      FPoint s, s2, t, t2;
      PointAndAhead(source, sourceDistance + slide, &s, &s2);
      // The recorded point rebuilt in this size; the point as recorded without a tag.
      // A size where the recorded point has no place (its line missing) is left.
      if (!ExpandPoint(g_geometry.GetComponents(PieceSlot(refs[10], k, piece), 1, 1), &t)) {
        sizes.Leave();
        continue;
      }
      bool lost = false;
      if (hasTag && formula != nullptr) {
        const FPoint rebuilt = record::EvaluatePoint(&c, tag, &lost);
        if (!lost) t = rebuilt;
      }
      PointAndAhead(target, DistanceTo(target, t), &t, &t2);
      const float turn = Direction(t, t2) - Direction(s, s2);
      CPatternModel::SelectionRequest request;
      request.painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
      request.pieceId = piece;
      CIntArray ids;
      // The numbered points a click brings along name no element.
      g_geometry.GetTagIds(ElementSlot(refs[0], k, piece), ids);
      for (int i = 0; i < ids.GetSize(); ++i) request.numbers.AddUnique(GetElementIdNumber(ids.GetAt(i)));
      if (request.numbers.GetSize() == 0) {
        sizes.Leave();
        continue;
      }
      if (copies) {
        CIntArray numbers;
        numbers.Copy(request.numbers);
        model->CopyElementsToLayer(piece, numbers, g_drawState.GetCurrentLayer());
      }
      request.p1 = s;
      request.p2 = t;
      answer = model->MoveSelection(request);
      if (turn != 0) {
        request.p1 = {turn, 0};
        request.p2 = t;
        answer = model->RotateSelection(request);
      }
      if (mirrored) {
        const FPoint axis[2] = {t, t2};
        answer = model->MirrorSelectionAlt(request.painter, piece, axis, request.numbers);
      }
      sizes.Leave();
    }
  }
  if (CElementPainter* painter = c.GetPainter()) painter->InvalidateDeviceRect(nullptr);
  return answer;
}

void CDimensionTool::DrawMatchMoveFeedback(CToolController& c) {
  DrawMovedElements(c, true, 0);
}
