// Entries 8, 10 and 11: a sharp corner, a fillet and a curved corner between two
// picked elements, repeated on the pairs their symmetry partners form.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
constexpr float kNoDistance = 0.001f;
constexpr float kDegrees = 57.295776f;
constexpr int kCornerStrings = 9;  // strings between the legs; their 8 crossings shape the curve

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
CGeoRef Pt(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }

bool IsPathKind(int16_t kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }
int16_t KindOf(const CGeoRef& e) {
  CExpansion x;
  g_geometry.Expand(e, x);
  return x.HasArrays() ? x.kind : int16_t{0};
}

// The element cut at X, or extended to it, without the part that holds its end
// nearer the pick: a line from its far end, an arc about its centre with the near
// end's angle moved, a curve cut on its course or reaching X through one more control
// point. Empty for other kinds.
CGeoRef TrimToCorner(const CGeoRef& e, const FPoint& x, const FPoint& pick) {
  CExpansion ex;
  g_geometry.Expand(e, ex);
  if (!ex.HasArrays()) return {};
  if (ex.kind == kGeomArc) {
    ArcRecord arc;
    std::memcpy(static_cast<void*>(&arc), ex.points, sizeof arc);
    const FPoint centre{arc.cx, arc.cy};
    const FPoint atStart{arc.cx + arc.radius * std::cos(arc.startAngle / kDegrees),
                         arc.cy + arc.radius * std::sin(arc.startAngle / kDegrees)};
    const FPoint atEnd{arc.cx + arc.radius * std::cos(arc.endAngle / kDegrees),
                       arc.cy + arc.radius * std::sin(arc.endAngle / kDegrees)};
    float angle = 0;
    CalcSegmentAngleDeg(centre, x, &angle);
    (Dist(atStart, pick) <= Dist(atEnd, pick) ? arc.startAngle : arc.endAngle) = angle;
    return g_geometry.MakeSimpleElement(kGeomArc, &arc.cx);
  }
  CGeoRef a, b;
  FPoint s, t;
  g_geometry.GetEndPoints(e, &a, &b, &s, &t);
  const bool dropStart = Dist(s, pick) <= Dist(t, pick);
  if (ex.kind == kGeomLine) {
    const FPoint from = dropStart ? x : s, to = dropStart ? t : x;
    return g_geometry.MakeLineXY(&from.x, &from.y, &to.x, &to.y);
  }
  if (ex.kind != kGeomSmoothCurve) return {};
  const CGeoRef at = Pt(x);
  if (g_geometry.IsPointOnElement(at, e) != 0)
    return dropStart ? g_geometry.GetSubElement(e, at, at, Pt(t), Pt(t)) : g_geometry.GetSubElement(e, Pt(s), Pt(s), at, at);
  const int n = ex.CountWord();
  if (n < 2) return {};
  std::vector<float> points(ex.points, ex.points + 2 * n);
  points.insert(dropStart ? points.begin() : points.end(), {x.x, x.y});
  return g_geometry.MakeCurve(points.data(), static_cast<int16_t>(n + 1));
}

// One pair to corner: the two elements (packed ids), where each was picked, and the
// mode's extra points (the fillet point; the cutting line's two points).
struct CornerPair {
  int32_t a = 0, b = 0;
  FPoint pa, pb;
  FPoint extra[2];
};

// The pairs the symmetry partners of the picked pair form, found before anything
// changes: the mirror image about a line axis; about a point axis of kind 20 the
// image across, the one through the point and the one up, in this order. A pair one
// of whose elements has no partner, or names an element of an earlier pair, is left
// out: the construction is not repeated on the picked elements themselves.
std::vector<CornerPair> PartnerPairs(CToolController& c, int32_t piece, const CornerPair& picked) {
  std::vector<MirrorCode> mirrors = SymmetryMirrors(c, piece);
  if (mirrors.size() == 3) std::swap(mirrors[1], mirrors[2]);
  std::vector<CornerPair> pairs;
  std::vector<int32_t> used = {GetElementIdNumber(picked.a), GetElementIdNumber(picked.b)};
  for (const MirrorCode& m : mirrors) {
    const int32_t na = c.FindMirroredElement(m.code, c.m_symmetryRef, picked.a);
    const int32_t nb = c.FindMirroredElement(m.code, c.m_symmetryRef, picked.b);
    if (na <= 0 || nb <= 0 || na == nb) continue;
    bool seen = false;
    for (int32_t u : used) seen = seen || u == na || u == nb;
    if (seen) continue;
    used.push_back(na);
    used.push_back(nb);
    CornerPair p;
    p.a = PackElementId(na, piece, 0);
    p.b = PackElementId(nb, piece, 0);
    p.pa = MirrorPoint(m, picked.pa);
    p.pb = MirrorPoint(m, picked.pb);
    for (int i = 0; i < 2; ++i) p.extra[i] = MirrorPoint(m, picked.extra[i]);
    pairs.push_back(p);
  }
  return pairs;
}

// The point of E at its full length from its end nearer P: its far end.
CGeoRef FarEnd(const CGeoRef& e, const FPoint& p) {
  const float length = g_geometry.GetLength(e);
  return g_geometry.PointAtDistance(e, &length, Pt(p));
}

}  // namespace

bool CModifyTool::JoinAtCorner(CToolController& c, int32_t* a, const FPoint& pa, int32_t* b, const FPoint& pb,
                               FPoint* corner) {
  const CGeoRef ea = StoredElement(c, *a), eb = StoredElement(c, *b);
  if (ea.IsEmpty() || eb.IsEmpty()) return false;
  const CGeoRef reference = Pt(pa);
  // On both, then A extended, then B extended, then wherever they meet.
  CGeoRef x;
  const int16_t tries[3][2] = {{1, 1}, {0, 1}, {1, 0}};
  for (const auto& t : tries) {
    x = g_geometry.IntersectExtended(t[0], ea, t[1], eb, reference);
    if (x.kind == kGeomPoint) break;
  }
  if (x.kind != kGeomPoint) x = g_geometry.Intersect(ea, eb, reference);
  if (x.kind != kGeomPoint) return false;
  const FPoint at = g_geometry.PointOf(x);
  const std::pair<int32_t*, FPoint> sides[2] = {{a, pa}, {b, pb}};
  for (const auto& [id, pick] : sides) {
    const CGeoRef g = TrimToCorner(StoredElement(c, *id), at, pick);
    if (g.IsEmpty()) continue;
    const int32_t made = PickedId(ReplaceElement(c, 2, *id, g));
    if (made != 0) *id = made;
  }
  if (corner != nullptr) *corner = at;
  return true;
}

int16_t CModifyTool::MakeCorners(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (mode < 1 || mode > 3) return 1;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    CornerPair picked;
    const CGeoRef picks = ElementSlot(refs[0], k, piece);
    if (mode == 3) {
      const CGeoRef first = g_geometry.GetComponents(picks, 1, 1);
      const CGeoRef second = g_geometry.GetComponents(PieceSlot(refs[2], k, piece), 1, 1);
      picked = {PickedId(first), PickedId(second), PickPoint(first), PickPoint(second),
                {PointOfRef(PieceSlot(refs[1], k, piece)), PointOfRef(PieceSlot(refs[3], k, piece))}};
    } else {
      if (CGeometryEngine::GetComponentCount(picks) != 2) return 1;
      const CGeoRef first = g_geometry.GetComponents(picks, 1, 1), second = g_geometry.GetComponents(picks, 2, 2);
      picked = {PickedId(first), PickedId(second), PickPoint(first), PickPoint(second), {}};
      const CGeoRef instead = PieceSlot(refs[2], k, piece);
      if (mode == 1 && CGeometryEngine::GetComponentCount(instead) >= 2) {
        picked.pa = PointOfRef(g_geometry.GetComponents(instead, 1, 1));
        picked.pb = PointOfRef(g_geometry.GetComponents(instead, 2, 2));
      }
      if (mode == 2) {
        const CGeoRef at = PieceSlot(refs[1], k, piece);
        if (at.IsEmpty()) return 1;
        picked.extra[0] = PointOfRef(at);
      }
    }
    std::vector<CornerPair> pairs = {picked};
    for (const CornerPair& p : PartnerPairs(c, piece, picked)) pairs.push_back(p);
    const float distance = mode == 2 ? g_geometry.EvalTextValue(&c, kLengthClass, PieceSlot(refs[4], k, piece)) : 0;

    for (CornerPair& pair : pairs) {
      if (mode != 3) {
        if (!IsPathKind(KindOf(StoredElement(c, pair.a))) || !IsPathKind(KindOf(StoredElement(c, pair.b)))) return 1;
        FPoint corner;
        const bool met = JoinAtCorner(c, &pair.a, pair.pa, &pair.b, pair.pb, &corner);
        if (mode == 1) continue;
        if (!met) return 1;  // no corner, no fillet: the command stops
        const CGeoRef e1 = StoredElement(c, pair.a), e2 = StoredElement(c, pair.b);
        const CGeoRef w = std::fabs(distance) < kNoDistance ? Pt(pair.extra[0])
                                                            : g_geometry.PointAtDistance(e1, &distance, Pt(corner));
        CGeoRef t1, t2;
        const CGeoRef fillet = g_geometry.MakeFilletArc(1, e1, e2, w, &t1, &t2);
        if (fillet.IsEmpty()) return 1;  // a radius of 0.1 or less: the sharp corner stays
        const CIntArray none;
        g_geometry.AddComponentsToPattern(none, &c, fillet, none);
        const float half = g_geometry.GetLength(fillet) / 2;
        const CGeoRef middle = g_geometry.PointAtDistance(fillet, &half, t1);
        const std::pair<int32_t, CGeoRef> ends[2] = {{pair.a, t1}, {pair.b, t2}};
        for (const auto& [id, touch] : ends) {
          const CGeoRef e = StoredElement(c, id);
          const CGeoRef g = e.kind == kGeomLine ? g_geometry.MakeLine(touch, FarEnd(e, corner))
                                                : g_geometry.TrimAtIntersection(e, fillet, middle);
          if (!g.IsEmpty()) ReplaceElement(c, 2, id, g);
        }
        continue;
      }
      // Mode 3: the corner curve between where the cutting line crosses the two.
      const CGeoRef e1 = StoredElement(c, pair.a), e2 = StoredElement(c, pair.b);
      const CGeoRef x = g_geometry.Intersect(e1, e2, Pt(pair.pa));
      const CGeoRef line = g_geometry.MakeLine(Pt(pair.extra[0]), Pt(pair.extra[1]));
      if (e1.IsEmpty() || e2.IsEmpty() || x.kind != kGeomPoint || line.IsEmpty()) continue;
      const CGeoRef a1 = g_geometry.Intersect(line, e1, x), a2 = g_geometry.Intersect(line, e2, x);
      // Elements or a line that do not cross: nothing to round, the pair is left.
      if (a1.kind != kGeomPoint || a2.kind != kGeomPoint) continue;
      const FPoint p1 = g_geometry.PointOf(a1), p2 = g_geometry.PointOf(a2), cp = g_geometry.PointOf(x);
      std::vector<FPoint> strings[2];
      for (int n = 1; n <= kCornerStrings; ++n) {
        const float f = static_cast<float>(n) / (kCornerStrings + 1);
        strings[0].push_back({p1.x + (cp.x - p1.x) * f, p1.y + (cp.y - p1.y) * f});
        strings[1].push_back({cp.x + (p2.x - cp.x) * f, cp.y + (p2.y - cp.y) * f});
      }
      std::vector<float> points = {p1.x, p1.y};
      for (int n = 0; n + 1 < kCornerStrings; ++n) {
        FPoint s0 = strings[0][n], q0 = strings[1][n], s1 = strings[0][n + 1], q1 = strings[1][n + 1];
        const CGeoRef cross = g_geometry.Intersect(g_geometry.MakeLineXY(&s0.x, &s0.y, &q0.x, &q0.y),
                                                   g_geometry.MakeLineXY(&s1.x, &s1.y, &q1.x, &q1.y), x);
        if (cross.kind != kGeomPoint) continue;
        const FPoint q = g_geometry.PointOf(cross);
        points.push_back(q.x);
        points.push_back(q.y);
      }
      points.push_back(p2.x);
      points.push_back(p2.y);
      const CGeoRef curve = g_geometry.MakeCurve(points.data(), static_cast<int16_t>(points.size() / 2));
      const std::pair<int32_t, CGeoRef> sides[2] = {{pair.a, a1}, {pair.b, a2}};
      for (const auto& [id, at] : sides) {
        const CGeoRef e = StoredElement(c, id);
        const CGeoRef far = FarEnd(e, cp);
        const CGeoRef g = g_geometry.GetSubElement(e, at, at, far, far);
        if (!g.IsEmpty()) ReplaceElement(c, 2, id, g);
      }
      const CIntArray none;
      g_geometry.AddComponentsToPattern(none, &c, curve, none);
    }
    sizes.Leave();
  }
  return 0;
}
