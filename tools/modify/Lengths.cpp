// Entries 9 and 15: lengthening or shortening picked lines, arcs and curves at their
// ends by two amounts, or bringing one measure (horizontal or vertical extent, length
// along the element) to a value.
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
constexpr int16_t kScaleOperation = 5;
constexpr int16_t kEndInPlace = 2;
constexpr float kDegrees = 57.29577951308232f;

bool Lengthens(int16_t kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }

int16_t KindOf(const CGeoRef& g) {
  CExpansion x;
  g_geometry.Expand(g, x);
  return x.kind;
}

// The points at distances a from the end nearer r and b from the other end, both
// measured outwards (negative: inwards); the part between them in the element's own
// direction.
CGeoRef Trimmed(const CGeoRef& e, const CGeoRef& r, float a, float b) {
  const float length = g_geometry.GetLength(e);
  const float fromNear = -a, fromFar = length + b;
  const CGeoRef pa = g_geometry.PointAtDistance(e, &fromNear, r);
  const CGeoRef pb = g_geometry.PointAtDistance(e, &fromFar, r);
  const float zero = 0;
  const FPoint near = PointOfRef(g_geometry.PointAtDistance(e, &zero, r));
  const FPoint start = PointOfRef(g_geometry.GetStartPoint(e));
  const bool nearIsStart = std::hypot(near.x - start.x, near.y - start.y) < 0.001f;
  if (KindOf(e) == kGeomLine) {
    // A line runs on past its ends.
    return nearIsStart ? g_geometry.MakeLine(pa, pb) : g_geometry.MakeLine(pb, pa);
  }
  return nearIsStart ? g_geometry.GetSubElement(e, pa, pa, pb, pb) : g_geometry.GetSubElement(e, pb, pb, pa, pa);
}

}  // namespace

int16_t CModifyTool::ChangeLength(CToolController& c, int32_t count, int32_t measure, int32_t variant,
                                  CGeoRef* refs) {
  const int16_t cnt = static_cast<int16_t>(count), m = static_cast<int16_t>(measure),
                v = static_cast<int16_t>(variant);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(refs[2], k, piece);
    const int n = CGeometryEngine::GetComponentCount(picks);
    if (n == 0) {
      if (cnt == 0) return 1;
      sizes.Leave();
      continue;
    }
    const float first = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[0], k));
    const float second = cnt == 0 ? g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], k)) : 0;
    for (int i = 1; i <= n; ++i) {
      const CGeoRef pick = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      const int32_t id = PickedId(pick);
      const CGeoRef e = StoredElement(c, id);
      if (e.IsEmpty() || !Lengthens(KindOf(e))) continue;
      const CGeoRef r = g_geometry.GetStartPoint(pick);
      const float zero = 0, length = g_geometry.GetLength(e);
      const FPoint near = PointOfRef(g_geometry.PointAtDistance(e, &zero, r));
      const FPoint far = PointOfRef(g_geometry.PointAtDistance(e, &length, r));
      if (cnt == 0) {
        const CGeoRef g = Trimmed(e, r, first, second);
        if (!g.IsEmpty()) ReplaceWithPartners(c, 2, id, g);
        continue;
      }
      if (cnt != 1) continue;
      if (m == 0 || m == 1) {
        // The picked end goes to the extent u from the far end, the element scaled
        // and turned about the far end; partners stay as they are.
        FPoint t = near;
        const float moving = m == 0 ? near.x : near.y, fixed = m == 0 ? far.x : far.y;
        const float d = moving - fixed;
        const float to = std::fabs(d) > 0.001f ? fixed + first * (d > 0 ? 1.0f : -1.0f) : fixed + first;
        (m == 0 ? t.x : t.y) = to;
        const CGeoRef slots[5] = {pick, g_geometry.MakePoint(&t.x, &t.y), {}, {}, {}};
        g_geometry.TransformPatternElements(&c, kScaleOperation, kEndInPlace, slots);
        continue;
      }
      if (m != 2) continue;
      if (v == 3) {
        if (KindOf(e) != kGeomSmoothCurve) continue;
        const CGeoRef g = g_geometry.FitCurveLength(e, first);
        if (!g.IsEmpty()) ReplaceWithPartners(c, 2, id, g);
        continue;
      }
      // The element from its far end to the point u from it.
      CGeoRef g = Trimmed(e, r, first - length, 0);
      if (g.IsEmpty()) continue;
      if (v == 0 || v == 1) {
        // The new end swung about the far end onto the level (or the plumb line) of
        // the old picked end.
        const float shift = length - first;
        const CGeoRef nRef = g_geometry.PointAtDistance(e, &shift, r);
        const FPoint nPoint = PointOfRef(nRef);
        const FPoint other{near.x + (v == 0 ? 1.0f : 0.0f), near.y + (v == 1 ? 1.0f : 0.0f)};
        const CGeoRef line = g_geometry.MakeLineXY(&near.x, &near.y, &other.x, &other.y);
        const CGeoRef centre = g_geometry.MakePoint(&far.x, &far.y);
        const CGeoRef circle = g_geometry.MakeCircle(2, &centre, &nRef);
        const CGeoRef x = g_geometry.Intersect(circle, line, g_geometry.MakePoint(&nPoint.x, &nPoint.y));
        if (x.kind != kGeomPoint) continue;
        const FPoint to = PointOfRef(x);
        const float angle =
            (std::atan2(to.y - far.y, to.x - far.x) - std::atan2(nPoint.y - far.y, nPoint.x - far.x)) * kDegrees;
        g = g_geometry.RotateMoveElement(g, centre, &angle, centre);
      }
      ReplaceWithPartners(c, 2, id, g);
    }
    sizes.Leave();
  }
  return 0;
}
