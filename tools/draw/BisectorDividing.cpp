// The angle bisector of two elements and the dividing lines between two elements.
#include <cmath>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kNumberClass = 7;
constexpr int16_t kAngleFromArm = 3;
constexpr float kDegreesPerRadian = 57.29578f;
// Below this a bisector has no length to draw.
constexpr float kShortest = 0.001f;
constexpr float kOnElement = 0.001f;
// The dividing lines of one piece are one composite, whose count word holds 65535.
constexpr int kMostDivisions = 65534;

// The end of E away from V: its full length measured from the end nearer V.
CGeoRef FarEnd(const CGeoRef& e, const CGeoRef& v) {
  const float length = g_geometry.GetLength(e);
  return g_geometry.PointAtDistance(e, &length, v);
}

bool ShareAnElement(CToolController& c, int32_t pieceId, const FPoint& a, const FPoint& b) {
  CIntArray atA, atB;
  c.CollectElementsAtPoint(pieceId, 0, a, atA, kOnElement);
  c.CollectElementsAtPoint(pieceId, 0, b, atB, kOnElement);
  for (int i = 0; i < atA.GetSize(); ++i)
    for (int k = 0; k < atB.GetSize(); ++k)
      if (atA.GetAt(i) == atB.GetAt(k)) return true;
  return false;
}

}  // namespace

int16_t CDrawTool::DrawBisector(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef pair = PickedElements(PieceInput(refs[0], i));
    const CGeoRef e1 = PieceElement(c, pair, 1, 1, piece);
    const CGeoRef e2 = PieceElement(c, pair, 1, 2, piece);
    if (CGeometryEngine::GetComponentCount(pair) < 2) return 1;
    const CGeoRef v = e1.kind != kRefEmpty && e2.kind != kRefEmpty ? g_geometry.Intersect(e1, e2, g_geometry.GetStartPoint(e1))
                                                                   : CGeoRef{};
    if (v.kind == kRefEmpty) {
      // A piece without both arms, or arms that never meet, gets no bisector.
      const CGeoRef none;
      *result = g_geometry.JoinElements(*result, &none, 1);
      sizes.Leave();
      continue;
    }
    CGeoRef p1, p2;
    if (refs[3].kind != kRefEmpty) {
      const CGeoRef arms = PieceInput(refs[3], i);
      p1 = g_geometry.GetComponents(arms, 1, 1);
      p2 = g_geometry.GetComponents(arms, 2, 2);
    } else {
      p1 = FarEnd(e1, v);
      p2 = FarEnd(e2, v);
    }
    const FPoint at = PointOfRef(v);
    float a1 = 0, a2 = 0;
    CalcSegmentAngle(at, PointOfRef(p1), &a1);
    CalcSegmentAngle(at, PointOfRef(p2), &a2);
    float half = (a2 - a1) * 0.5f * kDegreesPerRadian;
    if (half < 0) half += 180;
    const float length = g_geometry.EvalTextValue(&c, kNumberClass, PieceInput(refs[1], i));
    CGeoRef bisector;
    if (length >= kShortest) {
      const CGeoRef arm = g_geometry.MakeLine(v, p1);
      const CGeoRef end = g_geometry.PointAtAngleFrom(kAngleFromArm, &half, arm, v, &length, p1);
      if (end.kind != kRefEmpty) bisector = g_geometry.MakeLine(v, end);
    }
    made = made || bisector.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &bisector, 1);
    sizes.Leave();
  }
  // Every piece reached its figure's place; without one figure in all there is
  // nothing to insert, and the command says so.
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawDividingLines(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const CGeoRef a = PieceElement(c, refs[0], i, 1, pieceId);
    const CGeoRef b = PieceElement(c, refs[1], i, 1, pieceId);
    const float typed = g_geometry.EvalTextValue(&c, kNumberClass, PieceInput(refs[2], i));
    // Truncated toward zero; a count the composite cannot hold is refused.
    const int n = typed >= 1 && typed <= kMostDivisions ? static_cast<int>(typed) : 0;
    CGeoRef lines;
    if (a.kind != kRefEmpty && b.kind != kRefEmpty && n >= 1) {
      const CGeoRef sa = g_geometry.GetStartPoint(a);
      const CGeoRef sb = g_geometry.GetStartPoint(b);
      const float stepA = g_geometry.GetLength(a) / static_cast<float>(n);
      const float stepB = g_geometry.GetLength(b) / static_cast<float>(n);
      for (int k = 1; k <= n + 1; ++k) {
        const float da = static_cast<float>(k - 1) * stepA;
        const float db = static_cast<float>(k - 1) * stepB;
        const CGeoRef pa = g_geometry.PointAtDistance(a, &da, sa);
        const CGeoRef pb = g_geometry.PointAtDistance(b, &db, sb);
        // The first and last lines are left out where an element already joins the ends.
        if ((k == 1 || k == n + 1) && ShareAnElement(c, pieceId, PointOfRef(pa), PointOfRef(pb))) continue;
        lines = g_geometry.AppendElement(lines, g_geometry.MakeLine(pa, pb));
      }
    }
    if (lines.kind == kRefEmpty) return 1;
    *result = g_geometry.JoinElements(*result, &lines, 1);
    sizes.Leave();
  }
  return CGeometryEngine::GetComponentCount(*result) > 0 ? 0 : 1;
}
