// Entry 3: trimming picked elements at a cutting element.
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

int16_t CModifyTool::TrimElements(CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef cutters = ElementSlot(refs[0], k, piece);
    const CGeoRef picks = ElementSlot(refs[1], k, piece);
    const CGeoRef references = PieceSlot(refs[3], k, piece);
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(cutters, 1, 1), x);
    const bool cuts = x.kind == kGeomLine || x.kind == kGeomArc || x.kind == kGeomSmoothCurve;
    const int n = CGeometryEngine::GetComponentCount(picks);
    // The pieces already trimmed stay as they are.
    if (!cuts || CGeometryEngine::GetComponentCount(cutters) != 1 || n == 0) return 1;
    const CGeoRef cutter = g_geometry.GetComponents(cutters, 1, 1);
    for (int i = 1; i <= n; ++i) {
      const CGeoRef pick = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      const int32_t id = PickedId(pick);
      const CGeoRef element = StoredElement(c, id);
      if (element.IsEmpty()) continue;
      const CGeoRef r = CGeometryEngine::GetComponentCount(references) == n
                            ? g_geometry.GetComponents(references, static_cast<uint16_t>(i), static_cast<uint16_t>(i))
                            : g_geometry.GetStartPoint(cutter);
      // Only a real crossing trims: one on the element's and the cutter's run.
      const CGeoRef at = g_geometry.IntersectExtended(1, element, 1, cutter, r);
      if (at.kind != kGeomPoint) continue;
      // The part holding the end nearer the pick comes first and goes.
      const CGeoRef parts = g_geometry.SplitAtPoint(element, at, g_geometry.GetStartPoint(pick), 1);
      const uint16_t count = CGeometryEngine::GetComponentCount(parts);
      if (count == 0) continue;
      const CGeoRef kept = g_geometry.GetComponents(parts, count == 1 ? 1 : 2, count == 1 ? 1 : 2);
      if (kept.IsEmpty()) continue;
      ReplaceWithPartners(c, 2, id, kept);
    }
    sizes.Leave();
  }
  return 0;
}
