// A line of a typed length from a picked point: towards a second point, or at right
// angles to the element the first point lies on, on the second point's side.
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

// The element number P's tag names in the piece; 0 when none.
int32_t ElementUnder(CToolController& c, const CGeoRef& p) {
  const auto* model = dynamic_cast<const CParamPatternModel*>(c.GetModel());
  int32_t numbers[2] = {0, 0};
  return model != nullptr && model->ParseElementTag(&c, p, numbers) > 0 ? numbers[0] : 0;
}

CGeoRef Perpendicular(CToolController& c, int32_t pieceId, const CGeoRef& p, const CGeoRef& q, float length) {
  const int32_t number = ElementUnder(c, p);
  CShape shape;
  if (number <= 0 || c.GetElement(PackElementId(number, pieceId, 0), shape) == 0) return {};
  const CGeoRef element = g_geometry.MakeElementFromShape(shape);
  const CGeoRef base = shape.GetType() == kGeomLine ? element : g_geometry.MakeTangentLine(element, p, p, p);
  // The engine makes no tangent from a point on a circle; at right angles to it is
  // the radius through P, which the engine's perpendicular to an arc gives.
  const CGeoRef s = g_geometry.PerpendicularLine(p, base.kind == kRefEmpty && shape.GetType() == kGeomArc ? element : base);
  if (s.kind == kRefEmpty) return {};
  const float back = -length;
  const CGeoRef m1 = g_geometry.PointAtDistance(s, &length, p);
  const CGeoRef m2 = g_geometry.PointAtDistance(s, &back, p);
  // On Q's side; Q as far from both (on the element) takes M2.
  const CGeoRef from = g_geometry.PointDistance(q, m2) > g_geometry.PointDistance(q, m1) ? m1 : m2;
  return g_geometry.MakeLine(from, p);
}

}  // namespace

int16_t CDrawTool::DrawLineFromPoint(CToolController& c, int16_t mode, CGeoRef* refs, const char* lengthText,
                                     CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, false);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const float length = EvalDialogLength(c, lengthText, 128);
    const CGeoRef x = PieceInput(refs[0], i);
    const CGeoRef p = g_geometry.GetComponents(x, 1, 1);
    const CGeoRef q = g_geometry.GetComponents(x, 2, 2);
    CGeoRef line;
    if (p.kind != kRefEmpty && q.kind != kRefEmpty) {
      if (mode != 0) {
        line = Perpendicular(c, pieceId, p, q, length);
      } else {
        const CGeoRef m = g_geometry.PointAtDistance(g_geometry.MakeLine(p, q), &length, p);
        if (m.kind != kRefEmpty) line = g_geometry.MakeLine(p, m);
      }
    }
    made = made || line.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &line, 1);
  }
  return made ? 0 : 1;
}
