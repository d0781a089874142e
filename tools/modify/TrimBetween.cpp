// Entry 4: picked elements trimmed between boundaries taken two by two; with the
// inverting flag the complementary parts stay.
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

int16_t CModifyTool::TrimBetweenBoundaries(CToolController& c, CGeoRef* refs) {
  const bool inverted = refs[0].GetFlags() != 0;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef set = ElementSlot(refs[0], k, piece);
    const CGeoRef picks = ElementSlot(refs[1], k, piece);
    const int nb = CGeometryEngine::GetComponentCount(set);
    const int n = CGeometryEngine::GetComponentCount(picks);
    if (nb == 0 || nb % 2 != 0 || n == 0) return 1;
    // The boundaries as geometry: a pick stands for its element.
    std::vector<CGeoRef> bounds;
    for (int i = 1; i <= nb; ++i) {
      const CGeoRef b = g_geometry.GetComponents(set, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      const int32_t id = b.kind == kRefTagged ? PickedId(b) : 0;
      const CGeoRef g = id != 0 ? StoredElement(c, id) : b;
      CExpansion x;
      g_geometry.Expand(g, x);
      if (x.kind != kGeomLine && x.kind != kGeomArc && x.kind != kGeomSmoothCurve) return 1;
      bounds.push_back(g);
    }
    for (int i = 1; i <= n; ++i) {
      const int32_t id = PickedId(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      const CGeoRef v = StoredElement(c, id);
      if (v.IsEmpty()) continue;
      CGeoRef s, e;
      FPoint ps, pe;
      g_geometry.GetEndPoints(v, &s, &e, &ps, &pe);
      // The end nearer the first boundary's crossing is the near end; a tie makes
      // the start the far end.
      CGeoRef nearEnd = s, farEnd = e;
      const CGeoRef x = g_geometry.Intersect(v, bounds[0], g_geometry.GetStartPoint(bounds[0]));
      if (x.kind == kGeomPoint) {
        const FPoint at = PointOfRef(x);
        if (std::hypot(pe.x - at.x, pe.y - at.y) <= std::hypot(ps.x - at.x, ps.y - at.y)) std::swap(nearEnd, farEnd);
      }
      // Each end of a pair: a boundary cut with V near its own start, or an end point.
      struct End {
        CGeoRef at, hint;
      };
      const auto boundary = [&](int j) { return End{bounds[static_cast<size_t>(j)], g_geometry.GetStartPoint(bounds[static_cast<size_t>(j)])}; };
      std::vector<std::pair<End, End>> pairs;
      if (!inverted) {
        for (int j = 0; j + 1 < nb; j += 2) pairs.push_back({boundary(j), boundary(j + 1)});
      } else {
        pairs.push_back({{nearEnd, nearEnd}, boundary(0)});
        for (int j = 1; j + 1 < nb; j += 2) pairs.push_back({boundary(j), boundary(j + 1)});
        pairs.push_back({boundary(nb - 1), {farEnd, farEnd}});
      }
      std::vector<CGeoRef> kept;
      for (const auto& [a, b] : pairs) {
        const CGeoRef part = g_geometry.GetSubElement(v, a.at, a.hint, b.at, b.hint);
        if (part.IsEmpty()) continue;
        CExpansion px;
        g_geometry.Expand(part, px);
        if (px.kind <= 0 || g_geometry.GetLength(part) <= 0.001f) continue;
        kept.push_back(part);
      }
      const CGeoRef k2 = kept.empty() ? CGeoRef{}
                                      : g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size()));
      ReplaceWithPartners(c, 1, id, k2);
    }
    sizes.Leave();
  }
  return 0;
}
