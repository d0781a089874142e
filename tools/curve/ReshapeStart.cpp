// Reshaping the start of a line, arc or curve (entry 5): the stretch from the start
// to where a guide point's perpendicular meets the element is replaced by a bend that
// leaves that foot in the element's own direction and ends at the start.
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "pattern/PatternData.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int kBendPoints = 7;
constexpr int kRebuiltPoints = 8;
constexpr float kOnElement = 0.001f;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool CCurveEditTool::PullCurveStart(CToolController& c, int32_t id, const CGeoRef& e, const FPoint& s,
                                    const CGeoRef& guide) {
  if (e.IsEmpty()) return false;
  const CGeoRef perpendicular = g_geometry.PerpendicularLine(guide, e);
  FPoint q;
  if (!ExpandPoint(g_geometry.Intersect(e, perpendicular, guide), &q)) return false;
  const CGeoRef sRef = g_geometry.MakePoint(&s.x, &s.y), qRef = g_geometry.MakePoint(&q.x, &q.y);
  const float length = g_geometry.GetLength(e);
  const CGeoRef endRef = g_geometry.PointAtDistance(e, &length, sRef);
  FPoint end;
  ExpandPoint(endRef, &end);
  // K1 from the start to the foot, K2 from the foot to the end (none at the end).
  const CGeoRef k1 = g_geometry.GetSubElement(e, sRef, sRef, qRef, qRef);
  const float x = g_geometry.GetLength(k1);
  if (k1.IsEmpty() || x < kOnElement) return false;
  const bool hasK2 = Dist(q, end) > kOnElement;
  // The bend leaves Q along K1 (towards X, a tenth of K1 from Q), reaches as far as
  // K1 is long, and comes round to S.
  const float tenth = 0.1f * x;
  FPoint xp;
  if (!ExpandPoint(g_geometry.PointAtDistance(k1, &tenth, qRef), &xp) || Dist(xp, q) < kOnElement) return false;
  const FPoint z{q.x + (xp.x - q.x) * x / Dist(xp, q), q.y + (xp.y - q.y) * x / Dist(xp, q)};
  std::vector<FPoint> bend;
  for (int k = 0; k < kBendPoints; ++k) {
    const float t = static_cast<float>(k) / (kBendPoints - 1);
    bend.push_back({q.x + t * (z.x - q.x) + t * t * (s.x - z.x), q.y + t * (z.y - q.y) + t * t * (s.y - z.y)});
  }
  std::vector<CGeoRef> parts;
  if (hasK2) parts.push_back(g_geometry.GetSubElement(e, qRef, qRef, endRef, endRef));
  parts.push_back(g_geometry.MakeCurveFromPoints(RowRef(bend)));
  std::vector<FPoint> row =
      DivisionPoints(g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size())), kRebuiltPoints);
  if (row.size() < 2) return false;
  // The element keeps its direction: the rebuilt curve runs from S.
  if (Dist(row.front(), s) > Dist(row.back(), s)) std::reverse(row.begin(), row.end());
  return WriteGeometry(c, id, g_geometry.MakeCurveFromPoints(RowRef(row)));
}

int16_t CCurveEditTool::ReshapeCurveStart(CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picked = PieceInput(refs[0], k);
    int32_t id = 0;
    const CGeoRef e = PieceElement(c, PickedElements(picked), 1, 1, piece, &id);
    const CGeoRef guide = g_geometry.GetComponents(PieceInput(refs[1], k), 1, 1);
    const CGeoRef target = g_geometry.GetComponents(PieceInput(refs[2], k), 1, 1);
    CExpansion ex, tx;
    g_geometry.Expand(e, ex);
    g_geometry.Expand(target, tx);
    const bool shaped = ex.kind == kGeomLine || ex.kind == kGeomArc || ex.kind == kGeomSmoothCurve;
    // The pieces before keep their change.
    if (g_geometry.GetComponents(picked, 1, 1).kind != kRefTagged || id == 0 || !shaped || guide.IsEmpty() ||
        tx.kind != kGeomPoint)
      return 1;
    const float zero = 0;
    FPoint s;
    ExpandPoint(g_geometry.PointAtDistance(e, &zero, g_geometry.GetStartPoint(e)), &s);
    // The new start point names no pattern point here: it takes part in no geometry.
    PullCurveStart(c, id, e, s, guide);
    sizes.Leave();
  }
  return 0;
}
