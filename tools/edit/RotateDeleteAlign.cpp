// The rotate commands' execute stage, deleting the picked elements in every size,
// and aligning the other sizes to the shown one at a snapped point.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditSteps.h"
#include "tools/edit/EditTool.h"

namespace {

constexpr int32_t kAlignMemory = 10405;  // the alignment options' file
constexpr size_t kAlignRecord = 16;
constexpr float kSamePoint = 0.001f;  // meeting points nearer than this are one

// The kinds a preview carries: lines, arcs, curves, texts and the marks drawn with them.
bool IsPreviewKind(int16_t kind) {
  for (int16_t k : {1, 2, 3, 7, 8, 32, 37, 40, 43})
    if (kind == k) return true;
  return false;
}

// Component n's first point, false when the reference has fewer components.
bool PointAt(CGeoRef r, uint16_t n, FPoint* out) {
  if (CGeometryEngine::GetComponentCount(r) < n) return false;
  *out = PointOfRef(FirstPoint(g_geometry.GetComponents(r, n, n)));
  return true;
}

// The two points of a line input: exactly two components.
bool LineOf(CGeoRef r, FPoint* s, FPoint* e) {
  return CGeometryEngine::GetComponentCount(r) == 2 && PointAt(r, 1, s) && PointAt(r, 2, e);
}

// Copies of the previewable components of `elements`, joined into one composite;
// empty when none is previewable.
CGeoRef CopiesOf(CGeoRef elements) {
  CGeoRef joined{};
  const int n = CGeometryEngine::GetComponentCount(elements);
  for (int i = 1; i <= n; ++i) {
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(elements, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), x);
    if (!x.HasArrays() || !IsPreviewKind(x.kind)) continue;
    const CGeoRef copy = g_geometry.MakeElement(x.kind, x.counts, x.points);
    if (!copy.IsEmpty()) joined = g_geometry.MakeComposite(joined, &copy, 1);
  }
  return joined;
}

// The step's feedback shape drawn inverting: a second draw takes it off again.
void DrawInverting(CToolController& c, CGeoRef shape) {
  if (shape.IsEmpty() || c.GetPainter() == nullptr) return;
  const int16_t savedCommit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  {
    CPoolScope pool(g_geometry);
    g_geometry.AddToPattern(&c, shape, -2);
  }
  g_geometry.SetCommitMode(savedCommit);
}

// The lines the previews are built on, drawn inverting as rubber bands.
void DrawBands(CToolController& c, std::initializer_list<std::pair<FPoint, FPoint>> bands) {
  for (const auto& [a, b] : bands) {
    if (a.x == b.x && a.y == b.y) continue;
    DrawInverting(c, g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y));
  }
}

// Becomes the running step's feedback shape, drawn.
void ShowFeedback(CToolController& c, CGeoRef shape) {
  CCommandScript* script = c.GetCurrentScript();
  if (script != nullptr) script->m_element = shape;
  DrawInverting(c, shape);
}

// The shape laid from line (s1, e1) onto line (s2, e2): s1 onto s2, then turned about
// s2 by the lines' difference of direction.
void LayOnto(CGeoRef* shape, FPoint s1, FPoint e1, FPoint s2, FPoint e2) {
  g_geometry.MoveElementInPlace(s1.x, s1.y, s2.x, s2.y, shape);
  const FPoint moved{e1.x + s2.x - s1.x, e1.y + s2.y - s1.y};
  const float len = std::hypot(e2.x - s2.x, e2.y - s2.y);
  if (len < 0.001f || std::hypot(moved.x - s2.x, moved.y - s2.y) < 0.001f) return;
  g_geometry.RotateElementInPlace(s2.x, s2.y, moved.x, moved.y, e2.x, e2.y, shape);
}

// The length along `source` from its start s to where it meets `target` again, the
// meeting looked for from the source's far end (the walk runs from s toward it); 0
// when they meet only at s, a meeting this near s counting as s.
float NextMeeting(const CGeoRef& source, const CGeoRef& target, FPoint s) {
  CGeoRef r1, r2;
  FPoint first, far;
  g_geometry.GetEndPoints(source, &r1, &r2, &first, &far);
  const CGeoRef meet = g_geometry.IntersectExtended(1, source, 1, target, g_geometry.MakePoint(&far.x, &far.y));
  if (CGeometryEngine::GetComponentCount(meet) == 0) return 0;
  const FPoint p = PointOfRef(FirstPoint(g_geometry.GetComponents(meet, 1, 1)));
  if (std::hypot(p.x - s.x, p.y - s.y) < kSamePoint) return 0;
  const float along = g_geometry.DistanceAlongElement(source, g_geometry.MakePoint(&s.x, &s.y), g_geometry.MakePoint(&p.x, &p.y));
  return along >= kSamePoint ? along : 0;
}

}  // namespace

// ---- the command handler's stages of the rotate commands

int16_t CEditTool::PreviewAlignment(CToolController& c, CGeoRef* refs) {
  FPoint s1, e1, s2, e2;
  if (!LineOf(refs[1], &s1, &e1) || !LineOf(refs[2], &s2, &e2)) return 1;
  CGeoRef shape = CopiesOf(refs[0]);
  if (!shape.IsEmpty()) LayOnto(&shape, s1, e1, s2, e2);
  DrawBands(c, {{s1, e1}, {s2, e2}});
  ShowFeedback(c, shape);
  return 0;
}

int16_t CEditTool::MeasureAlignment(CToolController& c, CGeoRef* refs) {
  FPoint s1, e1, s2, e2;
  if (!LineOf(refs[1], &s1, &e1) || !LineOf(refs[2], &s2, &e2)) return 1;
  // The leading integer and the option word are kept as they were.
  CParRecord memory(kAlignRecord);
  int32_t leading = 0;
  if (ReadWriteParFile(-1, CParRecord::PathOf(kAlignMemory).c_str(), &leading, 1, memory.Bytes().data(),
                       static_cast<int16_t>(kAlignRecord), 1, nullptr, 0) == 1) {
    leading = 0;
    std::fill(memory.Bytes().begin(), memory.Bytes().end(), uint8_t{0});
  }
  // Laid onto line B, line A starts where B starts: s1 meets the target right there.
  // With a walked length the elements along the lines are curves that may meet again:
  // the walk is then the length along the source to where it meets the target next.
  float walked = 0;
  if (std::fabs(memory.Float(2)) >= 0.01f) {
    CGeoRef moved = g_geometry.CloneElement(RunningElement(c, s1, e1));
    if (!moved.IsEmpty()) {
      LayOnto(&moved, s1, e1, s2, e2);
      walked = NextMeeting(moved, RunningElement(c, s2, e2), s2);
    }
  }
  float d1 = 0, d2 = 0;
  CalcSegmentAngle(s1, e1, &d1);
  CalcSegmentAngle(s2, e2, &d2);
  const double angle = (static_cast<double>(d2) - d1) * 57.29578;
  const double radius = std::hypot(e1.x - s1.x, e1.y - s1.y);
  memory.SetFloat(2, walked);
  memory.SetFloat(6, static_cast<float>(angle));
  memory.SetFloat(10, static_cast<float>(2 * std::sin(angle / 57.29578 / 2) * radius));
  if (!memory.Write(kAlignMemory, leading)) return 1;
  return 0;
}

int16_t CEditTool::PreviewTurn(CToolController& c, CGeoRef* refs) {
  // The points picked so far (the centre, the point turned from) as bands from the centre.
  FPoint centre, from;
  const bool hasCentre = PointAt(refs[1], 1, &centre), hasFrom = PointAt(refs[2], 1, &from);
  if (hasCentre && hasFrom) DrawBands(c, {{centre, from}});
  ShowFeedback(c, CopiesOf(refs[0]));
  return 0;
}

// ---- rotate

int16_t CEditTool::RotateElements(int16_t mode, CToolController& c, int16_t stage, CGeoRef* refs) {
  if (refs == nullptr) return 1;
  switch (stage) {
    case 1: return PreviewAlignment(c, refs);
    case 2: return MeasureAlignment(c, refs);
    case 4:
    case 5: return PreviewTurn(c, refs);
    case 3: break;
    default: return 1;
  }
  if (mode != 1 && mode != 2) return 1;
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

int16_t CEditTool::DeleteElements(CToolController& c, CGeoRef input) {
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

int16_t CEditTool::AlignSizesAtPoint(CToolController& c, CGeoRef* refs) {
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
