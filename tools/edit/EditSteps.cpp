// The edit tool's shared small steps.
#include "tools/edit/EditSteps.h"

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeList.h"
#include "tools/draw/DrawSizes.h"
#include "tools/edit/EditTool.h"

namespace {

// Component n's first point, or the component itself when it is a point.
FPoint PointOfComponent(CGeoRef r, uint16_t n) {
  CGeoRef part = CGeometryEngine::GetComponentCount(r) >= n ? g_geometry.GetComponents(r, n, n) : CGeoRef{};
  // A reference that yields no first component stands for itself, so a bare point works like a
  // group of one. There is no such fallback for n = 2.
  if (n == 1 && part.kind == kRefEmpty) part = r;
  CExpansion x;
  g_geometry.Expand(part, x);
  // A reference without points gives (0, 0), which callers cannot tell from a real point at the
  // origin.
  return x.points != nullptr ? x.First() : FPoint{};
}

}  // namespace

CGeoRef FirstPoint(CGeoRef r) {
  const FPoint p = PointOfComponent(r, 1);
  return g_geometry.MakePoint(&p.x, &p.y);
}

// Two or more components are measured between the first points of the first two; anything less is
// taken as one line. MoveRotateSelection subtracts two of these results, so its turn can be
// negative: 30 - 90 = -60.
float Direction(CGeoRef r) {
  FPoint a = PointOfComponent(r, 1), b{};
  if (CGeometryEngine::GetComponentCount(r) >= 2) {
    b = PointOfComponent(r, 2);
  } else {
    // A single line: its two ends.
    CGeoRef s, e;
    // A group of one is unwrapped first, so that the line itself is asked for its ends; this call
    // also replaces the value a was given above.
    g_geometry.GetEndPoints(g_geometry.GetComponentCount(r) == 1 ? g_geometry.GetComponents(r, 1, 1) : r, &s, &e, &a,
                            &b);
  }
  float degrees = 0;
  CalcSegmentAngleDeg(a, b, &degrees);
  return degrees;
}

// The cast gives null both for a controller without a model and for a model of another class, so
// callers need just the one test.
CParamPatternModel* ParamModel(CToolController& c) { return dynamic_cast<CParamPatternModel*>(c.GetModel()); }

bool IsReplaying(CToolController& c) {
  CParamPatternModel* model = ParamModel(c);
  return model != nullptr && model->GetRecordManager() != nullptr && model->GetRecordManager()->IsReplaying();
}

// The parsed numbers are needed only as the call's output and are dropped; a positive result is
// the whole answer.
bool IsTied(CToolController& c, CGeoRef point) {
  CParamPatternModel* model = ParamModel(c);
  int32_t numbers[2] = {0, 0};
  return model != nullptr && model->ParseElementTag(&c, point, numbers) > 0;
}

int PendingChanges(CToolController& c) {
  CPatternData* data = c.GetPatternData();
  return data != nullptr ? data->GetPendingRecordCount() : 0;
}

void ApplyToSnapshot(CShapeList& snapshot, const EditTransform& t) {
  switch (t.kind) {
    case EditTransform::kMove: snapshot.MoveAll(t.from, t.to); break;
    case EditTransform::kMoveRotate:
      snapshot.MoveAll(t.from, t.to);
      // The move has already brought from onto to, so turning about to keeps that point in place.
      // Turning about to before the move would carry the shapes elsewhere.
      snapshot.RotateAll(t.angle, t.to);
      break;
    case EditTransform::kRotate: snapshot.RotateAll(t.angle, t.to); break;
    case EditTransform::kMirror: snapshot.MirrorAll(t.mirrorKind, t.from, t.to); break;
  }
}

void ApplyInPlace(CPatternModel& model, CElementPainter* painter, int32_t pieceId, const CIntArray& ids,
                  const EditTransform& t) {
  CPatternModel::SelectionRequest request;
  request.painter = painter;
  request.pieceId = pieceId;
  for (int i = 0; i < ids.GetSize(); ++i) {
    const int32_t id = ids.GetAt(i);
    // The sign is taken off before the number is unpacked and put back afterwards, because a
    // negative id cannot be unpacked directly: the negated id of element 7 goes in as -7.
    request.numbers.Add(id < 0 ? -GetElementIdNumber(-id) : GetElementIdNumber(id));
  }
  // The request is shared with the move, and this overwrites both of its points: the angle travels
  // in p1's x and the centre in p2. It must therefore run after MoveSelection has used them.
  auto rotate = [&](float angle, const FPoint& centre) {
    request.p1 = {angle, 0};
    request.p2 = centre;
    model.RotateSelection(request);
  };
  switch (t.kind) {
    case EditTransform::kMove:
    case EditTransform::kMoveRotate:
      request.p1 = t.from;
      request.p2 = t.to;
      model.MoveSelection(request);
      // A zero angle saves the second call to the model; the move alone is then the whole change.
      if (t.kind == EditTransform::kMoveRotate && t.angle != 0) rotate(t.angle, t.to);
      break;
    case EditTransform::kRotate: rotate(t.angle, t.to); break;
    case EditTransform::kMirror:
      // Kind 3 needs both points of the axis and has its own model call. The other kinds pass from
      // twice, and to is not read for them.
      if (t.mirrorKind == 3) {
        const FPoint axis[2] = {t.from, t.to};
        model.MirrorSelectionAlt(painter, pieceId, axis, request.numbers);
      } else {
        request.mode = t.mirrorKind;
        request.p1 = t.from;
        request.p2 = t.from;
        model.MirrorSelection(request);
      }
      break;
  }
}

// The controller is kept as a plain pointer through which Set and Get find the model each time, so
// it must outlive the use of these values.
void CEditStepValues::Begin(CToolController& c) {
  m_controller = &c;
  for (bool& set : m_set) set = false;
}

// The caller's array must hold two floats for the point and the offset and four for the other
// slots. The value is kept here before the model is looked for, so it survives when there is no
// parametric model.
void CEditStepValues::Set(Slot slot, const float* v) {
  const int n = slot == kPoint || slot == kOffset ? 2 : 4;
  for (int k = 0; k < n; ++k) m_values[slot][k] = v[k];
  m_set[slot] = true;
  CParamPatternModel* model = m_controller != nullptr ? ParamModel(*m_controller) : nullptr;
  if (model == nullptr) return;
  switch (slot) {
    case kPoint: model->SetEditBasePoint(v[0], v[1]); break;
    case kOffset: model->SetEditOffset(v[0], v[1]); break;
    case kLine1: model->SetEditQuad1(v); break;
    case kLine2: model->SetEditQuad2(v); break;
    case kAxis: model->SetEditQuad3(v); break;
    default: break;
  }
}

void CEditStepValues::Get(Slot slot, float* v) const {
  const int n = slot == kPoint || slot == kOffset ? 2 : 4;
  CParamPatternModel* model = m_controller != nullptr ? ParamModel(*m_controller) : nullptr;
  // A value set during this command wins over the model's. A slot not yet set is read from the
  // model, which is how a replay gets the values of its step.
  if (m_set[slot] || model == nullptr) {
    for (int k = 0; k < n; ++k) v[k] = m_values[slot][k];
    return;
  }
  switch (slot) {
    case kPoint: model->GetEditBasePoint(&v[0], &v[1]); break;
    case kOffset: model->GetEditOffset(&v[0], &v[1]); break;
    case kLine1: model->GetEditQuad1(v); break;
    case kLine2: model->GetEditQuad2(v); break;
    case kAxis: model->GetEditQuad3(v); break;
    default: break;
  }
}
