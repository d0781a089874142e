// The modify tool object, the helpers its commands share (picks, the symmetry
// partners), and the two split commands.
#include "tools/modify/ModifyTool.h"

#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

CModifyTool g_modifyTool;

namespace {

constexpr int16_t kPointMarkBothAxes = 20;  // a point axis that mirrors across, up and through it
constexpr float kAxisReach = 10.0f;        // only fixes a mirror line's direction

}  // namespace

CGeoRef PieceSlot(const CGeoRef& input, int k, int32_t pieceId) {
  if (input.kind == kRefJoined) return PieceInput(input, k);
  const int n = CGeometryEngine::GetComponentCount(input);
  if (n == 0) return {};
  std::vector<CGeoRef> out;
  for (int i = 1; i <= n; ++i) {
    CGeoRef c = g_geometry.GetComponents(input, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    const int32_t id = c.kind == kRefTagged ? PickedId(c) : 0;
    // A numbered point belongs to no piece: it keeps its own id.
    if (id != 0 && GetElementIdPiece(id) != 0 && GetElementIdPiece(id) != pieceId) {
      const FPoint p = PickPoint(c);
      c = g_geometry.MakeTaggedPoint(1, &p, &p, 0, c.aux, PackElementId(GetElementIdNumber(id), pieceId, 0), nullptr);
    }
    out.push_back(c);
  }
  if (input.kind != kRefComposite) return out.front();
  return g_geometry.MakeCompositeFromArray(out.data(), static_cast<int16_t>(out.size()));
}

CGeoRef ElementSlot(const CGeoRef& input, int k, int32_t pieceId) {
  const CGeoRef slot = PieceSlot(input, k, pieceId);
  const int n = CGeometryEngine::GetComponentCount(slot);
  std::vector<CGeoRef> out;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = g_geometry.GetComponents(slot, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    // A numbered point's id has no piece part; an element pick's always has one.
    if (c.kind == kRefTagged && GetElementIdPiece(PickedId(c)) == 0) continue;
    out.push_back(c);
  }
  if (out.empty()) return {};
  if (out.size() == 1) return out.front();
  return g_geometry.MakeCompositeFromArray(out.data(), static_cast<int16_t>(out.size()));
}

int32_t PickedId(const CGeoRef& pick) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(pick, 1, 1), &owner, &id);
  return id;
}

FPoint PickPoint(const CGeoRef& pick) { return PointOfRef(g_geometry.GetStartPoint(pick)); }

CGeoRef StoredElement(CToolController& c, int32_t id) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0) return {};
  return g_geometry.MakeElementFromShape(shape);
}

std::vector<MirrorCode> SymmetryMirrors(CToolController& c, int32_t pieceId) {
  if (c.m_symmetryRef == 0) return {};
  CShape axis;
  if (c.GetElement(PackElementId(c.m_symmetryRef, pieceId, 0), axis) == 0) return {};
  float p[4] = {};  // a shape shows at most two points
  const int n = axis.GetPoints(p);
  if (axis.GetType() == kGeomLine && n >= 2) return {{kMirrorAboutLine, {{{p[0], p[1]}, {p[2], p[3]}}}}};
  if (axis.GetType() != kGeomPoint || n < 1) return {};
  const FPoint at{p[0], p[1]};
  const std::pair<FPoint, FPoint> across{at, {at.x + kAxisReach, at.y}}, up{at, {at.x, at.y + kAxisReach}};
  if (axis.m_markKind == kPointMarkBothAxes)
    return {{kMirrorAcross, {across}}, {kMirrorUp, {up}}, {kMirrorHalfTurn, {across, up}}};
  if (axis.m_markKind == kMirrorAcross) return {{kMirrorAcross, {across}}};
  // Any other kind is searched under its own code and mirrors about the vertical.
  return {{axis.m_markKind, {up}}};
}

FPoint MirrorPoint(const MirrorCode& m, const FPoint& p) {
  FPoint q = p;
  for (const auto& [a, b] : m.lines) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    if (len2 <= 0) continue;
    const float t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
    const FPoint foot{a.x + t * dx, a.y + t * dy};
    q = {2 * foot.x - q.x, 2 * foot.y - q.y};
  }
  return q;
}

CGeoRef MirroredCopy(const MirrorCode& m, const CGeoRef& geometry) {
  const CGeoRef copy = g_geometry.CloneComposite(geometry);
  for (const auto& [a, b] : m.lines) {
    FPoint s = a, e = b;
    g_geometry.MirrorInPlace(copy, g_geometry.MakeLineXY(&s.x, &s.y, &e.x, &e.y));
  }
  return copy;
}

CGeoRef ReplaceWithPartners(CToolController& c, int16_t mode, int32_t id, const CGeoRef& g) {
  const int32_t piece = GetElementIdPiece(id);
  // The partners are found on the pattern as it is, before anything changes.
  struct Partner {
    int32_t id;
    CGeoRef geometry;
  };
  std::vector<Partner> partners;
  for (const MirrorCode& m : SymmetryMirrors(c, piece)) {
    const int32_t number = c.FindMirroredElement(m.code, c.m_symmetryRef, id);
    if (number > 0) partners.push_back({PackElementId(number, piece, 0), MirroredCopy(m, g)});
  }
  const CGeoRef made = g_modifyTool.ReplaceElement(c, mode, id, g);
  // A partner already replaced as another's (a point axis finds one element under
  // two codes) is missing now, and its replacement does nothing.
  for (const Partner& p : partners) g_modifyTool.ReplaceElement(c, mode, p.id, p.geometry);
  return made;
}

// ---- entries 5 and 6: splitting

int16_t CModifyTool::SplitElements(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (mode != 1 && mode != 2) return 1;
  int16_t answer = mode == 2 ? 0 : 1;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    if (mode == 2) {
      const CGeoRef pick = g_geometry.GetComponents(PieceSlot(refs[0], k, piece), 1, 1);
      const CGeoRef at = PieceSlot(refs[1], k, piece);
      const int32_t id = PickedId(pick);
      const CGeoRef x = StoredElement(c, id);
      if (x.IsEmpty() || at.IsEmpty()) {
        sizes.Leave();
        continue;
      }
      // The element's two ends as points, measured from its start.
      const CGeoRef start = g_geometry.GetStartPoint(x);
      const float zero = 0, length = g_geometry.GetLength(x);
      const CGeoRef s = g_geometry.PointAtDistance(x, &zero, start);
      const CGeoRef t = g_geometry.PointAtDistance(x, &length, start);
      const CGeoRef parts[2] = {g_geometry.GetSubElement(x, s, s, at, at), g_geometry.GetSubElement(x, at, at, t, t)};
      // A point at an end leaves one empty part: the element stays in one piece.
      std::vector<CGeoRef> kept;
      for (const CGeoRef& part : parts)
        if (!part.IsEmpty() && g_geometry.GetLength(part) > 0.001f) kept.push_back(part);
      if (!kept.empty())
        ReplaceWithPartners(c, 1, id, g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size())));
      sizes.Leave();
      continue;
    }
    const CGeoRef picks = PieceSlot(refs[0], k, piece);
    const CGeoRef cutters = PieceSlot(refs[1], k, piece);
    const CGeoRef references = PieceSlot(refs[3], k, piece);
    const int n = CGeometryEngine::GetComponentCount(picks);
    if (cutters.IsEmpty() || n == 0) {
      sizes.Leave();
      continue;
    }
    const CGeoRef cutter = g_geometry.GetComponents(cutters, 1, 1);
    const int32_t cutterId = PickedId(cutter);
    for (int i = 1; i <= n; ++i) {
      const CGeoRef pick = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      const int32_t id = PickedId(pick);
      CShape cutterShape;
      if (cutterId == 0 || c.GetElement(cutterId, cutterShape) == 0) continue;
      const CGeoRef element = StoredElement(c, id);
      if (element.IsEmpty()) continue;
      CGeoRef g;
      if (cutterShape.GetType() == kGeomTwoArmMark) {
        // A mark cuts where its anchor stands, when that lies on the element.
        float p[4] = {};
        cutterShape.GetPoints(p);
        const CGeoRef at = g_geometry.MakePoint(&p[0], &p[1]);
        if (g_geometry.IsPointOnElement(at, element) == 0) continue;
        g = g_geometry.SplitAtPoint(element, at, at, 0);
      } else if (element.kind == kGeomArc) {
        const CGeoRef cut = StoredElement(c, cutterId);
        CGeoRef a, b;
        FPoint sa, sb;
        g_geometry.GetEndPoints(cut, &a, &b, &sa, &sb);
        const CGeoRef x1 = g_geometry.Intersect(element, cut, a);
        const CGeoRef x2 = g_geometry.Intersect(element, cut, b);
        if (x1.kind != kGeomPoint || x2.kind != kGeomPoint) continue;
        const CGeoRef parts[2] = {g_geometry.GetSubElement(element, x1, x1, x2, x2),
                                  g_geometry.GetSubElement(element, x2, x2, x1, x1)};
        g = g_geometry.MakeCompositeFromArray(parts, 2);
      } else {
        const CGeoRef cut = StoredElement(c, cutterId);
        CGeoRef r;
        if (CGeometryEngine::GetComponentCount(references) == n)
          r = g_geometry.GetComponents(references, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
        else if (i == 1)
          r = g_geometry.GetStartPoint(cut);
        // Only a real crossing splits: one on the cutter's and the element's run.
        const CGeoRef x = g_geometry.IntersectExtended(1, cut, 1, element, r);
        if (x.kind != kGeomPoint) continue;
        g = g_geometry.SplitAtPoint(element, x, x, 0);
      }
      if (g.IsEmpty()) continue;
      ReplaceWithPartners(c, 1, id, g);
    }
    answer = 0;
    sizes.Leave();
  }
  return answer;
}
