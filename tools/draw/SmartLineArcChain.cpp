// The smart line (a horizontal or vertical line, a chain of segments or a smooth
// curve, as its inputs say) and the arc chain (shallow arcs over the equal parts of
// the line between two points).
#include <cmath>

#include "base/ElementKinds.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
constexpr int16_t kCountClass = 7;
// Direction flags of input 3 and the form flag of input 7.
constexpr uint16_t kHorizontal = 2, kVertical = 1, kSegments = 2;
constexpr int kFewestArcs = 1, kMostArcs = 20;
// How far each arc bulges from its chord's middle, in centimetres.
constexpr float kBulge = 2.0f;

CGeoRef NewPoint(float x, float y) { return g_geometry.MakePoint(&x, &y); }

}  // namespace

int16_t CDrawTool::DrawSmartLine(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef start = g_geometry.GetComponents(PieceInput(refs[0], i), 1, 1);
    FPoint s;
    // An unusable input ends the loop; the pieces before keep their figures.
    if (!ExpandPoint(start, &s)) break;
    const uint16_t direction = PieceInput(refs[2], i).flags;
    const CGeoRef end = g_geometry.GetComponents(PieceInput(refs[4], i), 1, 1);
    CGeoRef figure;
    if ((direction & (kHorizontal | kVertical)) != 0) {
      const int16_t variant = (direction & kHorizontal) != 0 ? 2 : 3;
      if (end.kind != kRefEmpty) {
        figure = AxisLine(c, variant, start, end, SnappedElement(c, end), piece);
      } else {
        const CGeoRef typed = PieceInput(refs[3], i);
        if (typed.kind == kRefEmpty) break;
        float length = g_geometry.EvalTextValue(&c, kLengthClass, typed);
        g_unitSetting.Convert(1, &length);  // typed in the display unit
        const CGeoRef to = variant == 2 ? NewPoint(s.x + length, s.y) : NewPoint(s.x, s.y + length);
        figure = AxisLine(c, variant, start, to, 0, piece);
      }
    } else {
      const CGeoRef chain = PieceInput(refs[10], i);
      if (end.kind == kRefEmpty || CGeometryEngine::GetComponentCount(chain) < 2) break;
      if ((PieceInput(refs[6], i).flags & kSegments) != 0) {
        figure = g_geometry.MakeLineFromPoints(0, chain, {});
      } else {
        figure = g_geometry.MakeCurveFromPoints(chain);
      }
    }
    made = made || figure.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &figure, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawArcChain(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    const CGeoRef ends = PieceInput(refs[0], i);
    FPoint a, b;
    if (!ExpandPoint(g_geometry.GetComponents(ends, 1, 1), &a) || !ExpandPoint(g_geometry.GetComponents(ends, 2, 2), &b))
      break;
    const float typed = g_geometry.EvalTextValue(&c, kCountClass, PieceInput(refs[1], i));
    if (!(typed >= kFewestArcs && typed < kMostArcs + 1)) break;
    const int n = static_cast<int>(typed);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0) break;
    // Each arc's middle: the chord's middle moved the bulge to the left of A to B
    // (the way back to the part's start, turned a quarter clockwise).
    const float ux = -dx / length, uy = -dy / length;
    const float ox = uy * kBulge, oy = -ux * kBulge;
    CGeoRef arcs;
    for (int j = 0; j < n; ++j) {
      const auto at = [&](int k) {
        const float t = static_cast<float>(k) / static_cast<float>(2 * n);
        return FPoint{a.x + dx * t, a.y + dy * t};
      };
      const FPoint p0 = at(2 * j), m = at(2 * j + 1), p2 = at(2 * j + 2);
      const CGeoRef arc = MakeThreePointArc(NewPoint(p0.x, p0.y), NewPoint(m.x + ox, m.y + oy), NewPoint(p2.x, p2.y));
      arcs = g_geometry.MakeComposite(arcs, &arc, 1);
    }
    made = true;
    *result = g_geometry.JoinElements(*result, &arcs, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
