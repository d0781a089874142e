// The rotate commands' execute stage, deleting the picked elements in every size,
// and aligning the other sizes to the shown one at a snapped point.
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditSteps.h"
#include "tools/edit/EditTool.h"

// ---- rotate

int16_t CEditTool::RotateElements(int16_t mode, CDesignController& c, int16_t stage, CGeoRef* refs) {
  // The previews of stages 1, 2, 4 and 5 belong to the controller's steps.
  if (stage != 3) {
    c.Note("the rotate command's preview stages are not available: nothing done");
    return 1;
  }
  if (refs == nullptr || (mode != 1 && mode != 2)) return 1;
  BeginCommand(c);
  const int before = PendingChanges(c);
  CDrawSizeLoop sizes(c, true);
  for (int t = 1; t <= sizes.Count(); ++t) {
    sizes.Enter(t);
    const CGeoRef a = PieceInput(refs[0], t), centre = PieceInput(refs[1], t), from = PieceInput(refs[2], t);
    const CGeoRef to = PieceInput(refs[5], t), typed = PieceInput(refs[6], t);
    const bool first = t == 1 && !IsReplaying(c);
    float q1[4] = {}, q2[4] = {}, off[4] = {};
    m_step.Get(CEditStepValues::kLine1, q1), m_step.Get(CEditStepValues::kLine2, q2);
    m_step.Get(CEditStepValues::kOffset, off);
    FPoint cp = PointOfRef(FirstPoint(centre)), fp = PointOfRef(FirstPoint(from));
    if (!first) {
      if (!IsTied(c, centre)) cp = {q1[0], q1[1]};
      if (!IsTied(c, from)) fp = {q2[0], q2[1]};
    }
    float angle = 0;
    auto measure = [&](const FPoint& tp) {
      float dt = 0, df = 0;
      CalcSegmentAngle(cp, tp, &dt);
      CalcSegmentAngle(cp, fp, &df);
      return static_cast<float>((dt - df) * 57.29578121995553);
    };
    if (to.kind != kRefEmpty) {
      const FPoint tp = PointOfRef(FirstPoint(to));
      angle = first || IsTied(c, to) ? measure(tp) : off[0];
    } else if (mode == 1) {
      angle = g_geometry.EvalTextValue(&c, 7, typed);
    } else {
      float r = 0;
      CalcDistance(cp, fp, &r);
      if (r < 0.001f) break;
      char text[256] = {};
      int16_t length = 0;
      g_geometry.GetText(typed, text, &length);
      const float chord = EvalDialogLength(c, text, static_cast<int>(strnlen(text, sizeof text)));
      // A chord longer than the diameter has no angle: that piece is refused.
      if (std::fabs(chord * 0.5f / r) > 1) {
        c.Note("a chord longer than the circle's diameter is refused");
        return 1;
      }
      angle = static_cast<float>(2 * std::asin(chord * 0.5 / r) * 57.29577951308232);
    }
    if (first) {
      const float a1[4] = {cp.x, cp.y, 0, 0}, a2[4] = {fp.x, fp.y, 0, 0}, turn[2] = {angle, angle};
      m_step.Set(CEditStepValues::kLine1, a1), m_step.Set(CEditStepValues::kLine2, a2);
      m_step.Set(CEditStepValues::kOffset, turn);
    }
    RotateSelection(c, a, g_geometry.MakePoint(&cp.x, &cp.y), angle, (a.flags & 1) != 0);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}

// ---- delete

int16_t CEditTool::DeleteElements(CDesignController& c, CGeoRef input) {
  const int before = PendingChanges(c);
  CDrawSizeLoop sizes(c, true);
  const int n = PieceInputCount(c, input);
  for (int i = 1; i <= n && i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    const CGeoRef a = PieceInput(input, i);
    if (CGeometryEngine::GetComponentCount(a) == 0) continue;
    g_geometry.DeleteComponentRange(&c, a, 0, 0);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}

// ---- align sizes at a point

int16_t CEditTool::AlignSizesAtPoint(CDesignController& c, CGeoRef* refs) {
  CPatternData* data = c.GetPatternData();
  CFormula* formula = c.GetFormula();
  if (refs == nullptr || data == nullptr || formula == nullptr) return 1;
  const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[1], 1), 1, 1).kind != kRefEmpty
                        ? g_geometry.GetComponents(PieceInput(refs[1], 1), 1, 1)
                        : PieceInput(refs[1], 1);
  if (!IsTied(c, p)) return 1;
  char tag[256] = {};
  g_geometry.GetTagText(p, tag);
  const CGeoRef a = PieceInput(refs[0], 1);
  const int32_t shown = data->GetPieceTable().GetCurrentPiece();
  BeginCommand(c);
  const int before = PendingChanges(c);
  // The snapped point in a size; false when its text does not evaluate there.
  auto evaluate = [&](int32_t piece, FPoint* point) {
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    c.BindEvaluatorSize(piece);
    formula->EvaluateText(&c, tag, static_cast<int>(strnlen(tag, sizeof tag)), 6);
    if (formula->GetLastError() != FormulaError::kNone) return false;
    *point = formula->GetResultPoint();
    return true;
  };
  CDrawSizeLoop sizes(c, true);
  // The base point in the shown size; the loop puts the remembered size back.
  FPoint b{};
  if (!evaluate(shown, &b)) return 1;
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    if (piece == shown) continue;
    FPoint q{};
    // A size where the point has no value is left where it is.
    if (!evaluate(piece, &q)) continue;
    MoveRotateSelection(c, a, 1, g_geometry.MakePoint(&q.x, &q.y), g_geometry.MakePoint(&b.x, &b.y), false);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}
