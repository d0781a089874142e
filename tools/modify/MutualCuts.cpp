// Entry 7: picked elements cut at their crossings with each other.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr float kSamePoint = 0.001f;

bool IsPath(const CGeoRef& r) { return r.kind == kGeomLine || r.kind == kGeomArc || r.kind == kGeomSmoothCurve; }

// The pieces of one element in order from its start: each next one starts or ends
// where the chain so far ends (kept as it runs, not reversed).
std::vector<CGeoRef> ChainFromStart(std::vector<CGeoRef> group, const FPoint& start) {
  std::vector<CGeoRef> chain;
  FPoint at = start;
  size_t left = group.size();
  while (left > 0) {
    bool appended = false;
    for (CGeoRef& piece : group) {
      if (piece.IsEmpty()) continue;
      CGeoRef a, b;
      FPoint s, e;
      g_geometry.GetEndPoints(piece, &a, &b, &s, &e);
      const bool fromStart = std::hypot(s.x - at.x, s.y - at.y) < kSamePoint;
      if (!fromStart && std::hypot(e.x - at.x, e.y - at.y) >= kSamePoint) continue;
      chain.push_back(piece);
      at = fromStart ? e : s;
      piece = CGeoRef{};
      --left;
      appended = true;
      break;
    }
    // A scan that finds no piece at the current point (a middle piece was dropped,
    // or none starts at the element's start): the rest follow in list order, so no
    // piece is lost and the chaining ends.
    if (!appended) {
      for (const CGeoRef& piece : group)
        if (!piece.IsEmpty()) chain.push_back(piece);
      break;
    }
  }
  return chain;
}

}  // namespace

int16_t CModifyTool::CutElementsMutually(CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(refs[0], k, piece);
    const int n = CGeometryEngine::GetComponentCount(picks);
    CGeoRef pieces;
    HeapBlock<int32_t> sources;
    const int32_t count = n > 0 ? g_geometry.SplitAtCrossings(picks, &pieces, sources.out()) : 0;
    for (int m = 1; m <= n && sources; ++m) {
      const CGeoRef pick = g_geometry.GetComponents(picks, static_cast<uint16_t>(m), static_cast<uint16_t>(m));
      const int32_t id = PickedId(pick);
      const CGeoRef element = StoredElement(c, id);
      if (element.IsEmpty()) continue;
      std::vector<CGeoRef> group;
      for (int32_t i = 0; i < count; ++i) {
        const CGeoRef piece = g_geometry.GetComponents(pieces, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1));
        if (std::abs(sources.get()[i]) == std::abs(id) && IsPath(piece)) group.push_back(piece);
      }
      CGeoRef a, b;
      FPoint s, e;
      g_geometry.GetEndPoints(element, &a, &b, &s, &e);
      const std::vector<CGeoRef> chain = ChainFromStart(group, s);
      // No pieces left: the element lay along another picked one and goes.
      const CGeoRef g =
          chain.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(chain.data(), static_cast<int16_t>(chain.size()));
      ReplaceWithPartners(c, 1, id, g);
    }
    sizes.Leave();
  }
  return 0;
}
