// Lines through points, horizontal and vertical lines, and circles.
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
// These three are the kind argument of MakeCircle and do not match DrawCircle's variants: variant
// 3 uses 1, variant 1 uses 2 and variant 2 uses 3.
constexpr int16_t kCircleByRadius = 1;
constexpr int16_t kCircleThroughPoint = 2;
constexpr int16_t kCircleOnDiameter = 3;
// A circle below this radius is none: the pattern keeps no such arc; nor a line
// whose ends lie closer than this.
constexpr float kLeastRadius = 0.001f;
constexpr float kLeastLength = 0.001f;

// The kind and pointer are tested before points[2], the arc's radius, is read. The limit itself
// passes: 0.001 is kept, 0.0005 is refused.
bool HasRoom(const CGeoRef& circle) {
  CExpansion x;
  g_geometry.Expand(circle, x);
  return x.kind == kGeomArc && x.points != nullptr && x.points[2] >= kLeastRadius;
}

// The lines of a composite whose ends lie apart: a line with both ends on one spot
// draws nothing, and a command left with none changes nothing.
CGeoRef WithoutPointLines(const CGeoRef& lines) {
  const int n = CGeometryEngine::GetComponentCount(lines);
  std::vector<CGeoRef> kept;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef line = g_geometry.GetComponents(lines, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (line.kind != kRefEmpty && g_geometry.GetLength(line) >= kLeastLength) kept.push_back(line);
  }
  // With nothing dropped the composite goes back untouched. An empty component counts in n but is
  // never kept, so it forces a rebuild.
  if (static_cast<int>(kept.size()) == n) return lines;
  if (kept.empty()) return {};
  return g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size()));
}

}  // namespace

// The number of the element the point is tagged to, or 0 when the model is of another type or the
// tag does not parse; AxisLine takes 0 as no element to reach.
int32_t SnappedElement(CToolController& c, const CGeoRef& point) {
  const auto* model = dynamic_cast<const CParamPatternModel*>(c.GetModel());
  if (model == nullptr) return 0;
  int32_t numbers[2] = {0, 0};
  return model->ParseElementTag(&c, point, numbers) > 0 ? numbers[0] : 0;
}

// Variant 2 keeps P's y and takes Q's x, so the line is horizontal; otherwise it is vertical. From
// P (10, 20) and Q (30, 50) the end is (30, 20) or (10, 50). An empty result means P or Q gave no
// coordinates.
CGeoRef AxisLine(CToolController& c, int16_t variant, const CGeoRef& p, const CGeoRef& q, int32_t number,
                 int32_t pieceId) {
  FPoint a, b;
  if (!ExpandPoint(p, &a) || !ExpandPoint(q, &b)) return {};
  const float x = variant == 2 ? b.x : a.x;
  const float y = variant == 2 ? a.y : b.y;
  const CGeoRef end = g_geometry.MakePoint(&x, &y);
  CGeoRef line = g_geometry.MakeLineFromPoints(1, p, end);
  if (number > 0 && pieceId > 0) {
    CShape shape;
    if (c.GetElement(PackElementId(number, pieceId, 0), shape) != 0) {
      const CGeoRef element = g_geometry.MakeElementFromShape(shape);
      const CGeoRef meet = g_geometry.Intersect(line, element, p);
      // The end moves onto the element only if the two meet; otherwise the line keeps the end
      // taken from Q.
      if (meet.kind != kRefEmpty) line = g_geometry.MakeLineFromPoints(1, p, meet);
    }
  }
  return line;
}

int16_t CDrawTool::DrawLine(CToolController& c, int16_t variant, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  const int n = PieceInputCount(c, refs[0]);
  if (variant == 1) {
    // Only the per-piece components are combined: no size is switched.
    for (int i = 1; i <= n; ++i) {
      const CGeoRef last = PieceInput(refs[2], i);
      const CGeoRef points = g_geometry.MakeComposite(PieceInput(refs[0], i), &last, 1);
      CGeoRef lines;
      // Fewer than two points leave this empty, yet it is still joined below, so later pieces keep
      // their position in the result.
      if (CGeometryEngine::GetComponentCount(points) > 1) lines = g_geometry.MakeLineFromPoints(0, points, {});
      lines = WithoutPointLines(lines);
      made = made || lines.kind != kRefEmpty;
      *result = g_geometry.JoinElements(*result, &lines, 1);
    }
    return made ? 0 : 1;
  }
  if (variant != 2 && variant != 3) return 1;
  CIntArray pieces;
  c.GetApplySizes(pieces);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[0], i), 1, 1);
    const CGeoRef q = g_geometry.GetComponents(PieceInput(refs[2], i), 1, 1);
    // Inputs count from 1, the size list from 0. An input beyond the list gets piece 0, and
    // AxisLine then skips the element lookup.
    const int32_t pieceId = i <= pieces.GetSize() ? pieces.GetAt(i - 1) : 0;
    const CGeoRef line = AxisLine(c, variant, p, q, SnappedElement(c, q), pieceId);
    made = made || line.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &line, 1);
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawPointByFormula(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  // Only wholly empty inputs are refused here; after this the command reports success whatever the
  // loop makes.
  if (refs[0].kind == kRefEmpty || refs[1].kind == kRefEmpty) return 1;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    // Enter comes before the two texts are evaluated, so that they are worked out for this piece's
    // size; Leave closes it before the next.
    sizes.Enter(i);
    const float x = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[0], i));
    const float y = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    const CGeoRef point = g_geometry.MakePoint(&x, &y);
    *result = g_geometry.JoinElements(*result, &point, 1);
    sizes.Leave();
  }
  return 0;
}

int16_t CDrawTool::DrawCircle(int16_t variant, CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  if (variant < 1 || variant > 3) return 1;
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    CGeoRef circle;
    if (variant == 3) {
      const CGeoRef centre = PieceInput(refs[0], i);
      const float radius = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
      circle = g_geometry.MakeCircle(kCircleByRadius, &centre, &radius);
    } else {
      const CGeoRef points = PieceInput(refs[0], i);
      // Exactly two points are needed; any other count leaves this piece's place empty.
      if (CGeometryEngine::GetComponentCount(points) == 2) {
        const CGeoRef centre = g_geometry.GetComponents(points, 1, 1);
        const CGeoRef other = g_geometry.GetComponents(points, 2, 2);
        // For variant 2 the point named centre is just one end of the diameter.
        circle = g_geometry.MakeCircle(variant == 1 ? kCircleThroughPoint : kCircleOnDiameter, &centre, &other);
      }
    }
    // A centre on its own circle, or a diameter whose ends are one point, draws
    // nothing, and the command then changes nothing.
    if (circle.kind != kGeomArc || !HasRoom(circle)) circle = CGeoRef{};
    made = made || circle.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &circle, 1);
    sizes.Leave();
  }
  // One drawn circle among the pieces is enough for success; 1 means that none was made.
  return made ? 0 : 1;
}
