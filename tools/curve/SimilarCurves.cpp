// Curves that take another curve's shape between their own ends: a reference curve
// copied onto target elements (entries 3 and 4) and a curve's shape carried to new
// end points with its end tangents kept (the carry over the sizes uses it).
#include <cmath>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "control/ToolController.h"
#include "pattern/Shape.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr float kOrientationReach = -100.0f;  // behind the reference's start on its chord
constexpr float kBlendFloor = 0.01f;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

FPoint At(const CGeoRef& e, float t, const CGeoRef& from) { return PointOfRef(g_geometry.PointAtDistance(e, &t, from)); }

// The reference curve's geometry fitted from its chord r0-r1 onto t0-t1.
CGeoRef FittedCurve(const CGeoRef& reference, const FPoint& r0, const FPoint& r1, const FPoint& t0, const FPoint& t1) {
  CExpansion x;
  g_geometry.Expand(reference, x);
  if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return {};
  if (TransformElementGeometry(5, 2, &r0.x, &r1.x, &t0.x, &t1.x, kGeomSmoothCurve, x.points, x.counts) != 0) return {};
  return g_geometry.MakeElement(kGeomSmoothCurve, x.counts, x.points);
}

// The line through two points; false when they lie within 0.001.
bool Line(const FPoint& p, const FPoint& q, LineEquation* eq) { return CalcLineEquation(p, q, eq) == 0; }

FPoint Along(const FPoint& p, const LineEquation& eq, float d) {
  FPoint out = p;
  MovePointAlongLine(p, eq, d, &out);
  return out;
}

// Where p lies along from-to: 0 at from, 1 at to (0 when they coincide).
float Ratio(const FPoint& from, const FPoint& to, const FPoint& p) {
  const float dx = to.x - from.x, dy = to.y - from.y, len2 = dx * dx + dy * dy;
  return len2 > 0 ? ((p.x - from.x) * dx + (p.y - from.y) * dy) / len2 : 0;
}

}  // namespace

int16_t CCurveEditTool::MakeSimilar(int16_t type, CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef reference = PieceElement(c, PickedElements(PieceInput(refs[0], k)), 1, 1, piece);
    CExpansion rx;
    g_geometry.Expand(reference, rx);
    if (rx.kind != kGeomSmoothCurve) break;
    const CGeoRef rs = g_geometry.GetStartPoint(reference);
    const FPoint r0 = At(reference, 0, rs), r1 = At(reference, g_geometry.GetLength(reference), rs);
    const float chord = Dist(r0, r1);
    if (chord < 0.001f) break;
    const FPoint o{r0.x + kOrientationReach * (r1.x - r0.x) / chord, r0.y + kOrientationReach * (r1.y - r0.y) / chord};
    const CGeoRef orientation = g_geometry.MakePoint(&o.x, &o.y);

    CGeoRef targets = PieceInput(refs[1], k);
    if (type == 2) {
      FPoint a, b;
      if (!ExpandPoint(g_geometry.GetComponents(targets, 1, 1), &a) ||
          !ExpandPoint(g_geometry.GetComponents(targets, 2, 2), &b)) {
        sizes.Leave();
        continue;
      }
      const int16_t saved = g_geometry.GetCommitMode();
      g_geometry.SetCommitMode(1);
      targets = g_geometry.AddToPattern(&c, g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y), 0);
      g_geometry.SetCommitMode(saved);
    } else {
      targets = PickedElements(targets);
    }
    const int n = CGeometryEngine::GetComponentCount(targets);
    for (int j = 1; j <= n; ++j) {
      int32_t id = 0;
      const CGeoRef target = PieceElement(c, targets, 1, j, piece, &id);
      if (id == 0 || target.IsEmpty()) continue;
      // Each end measured from the end nearer the orientation point, so that a target
      // is matched end to end, never flipped.
      const FPoint t0 = At(target, 0, orientation), t1 = At(target, g_geometry.GetLength(target), orientation);
      WriteGeometry(c, id, FittedCurve(reference, r0, r1, t0, t1));
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CCurveEditTool::TransferCurveShape(const FPoint& a1, const FPoint& a2, const FPoint& b1, const FPoint& b2,
                                           std::vector<FPoint>& m) {
  const int n = static_cast<int>(m.size());
  if (n < 2) return 1;
  // The level-3 course gives each end's neighbour along the curve.
  std::vector<FPoint> cells = m;
  cells.push_back({0, 0});
  std::vector<FPoint> s(static_cast<size_t>((n - 1) * 8 + 1));
  int count = 0;
  SmoothCurve(3, cells.data(), n, s.data(), &count);
  if (count < 3) return 1;
  const float d1 = Dist(a1, s[1]), d2 = Dist(a2, s[1]);
  const bool reversed = d1 >= d2;
  const FPoint g1 = reversed ? s[static_cast<size_t>(count - 2)] : s[1];
  const FPoint g2 = reversed ? s[1] : s[static_cast<size_t>(count - 2)];

  LineEquation t1, t2, chord, u1, u2;
  if (!Line(a1, g1, &t1) || !Line(a2, g2, &t2) || !Line(a1, a2, &chord)) return 1;
  const float l = Dist(a1, a2);
  const FPoint e1 = Along(a1, t1, l), e2 = Along(a2, t2, l);
  if (!Line(a1, e2, &u2) || !Line(a2, e1, &u1)) return 1;

  LineEquation chordN, t1n, t2n, u1n, u2n;
  if (!Line(b1, b2, &chordN)) return 1;
  const float ln = Dist(b1, b2);
  ParallelLineThroughPoint(b1, t1, &t1n);
  ParallelLineThroughPoint(b2, t2, &t2n);
  const FPoint e1n = Along(b1, t1n, ln), e2n = Along(b2, t2n, ln);
  if (!Line(b1, e2n, &u2n) || !Line(b2, e1n, &u1n)) return 1;

  std::vector<FPoint> out = m;
  for (int k = 1; k + 1 < n; ++k) {
    const FPoint mk = m[static_cast<size_t>(k)];
    // Where the point lies in the old frame, seen along each slant.
    LineEquation p1, p2;
    ParallelLineThroughPoint(mk, u1, &p1);
    ParallelLineThroughPoint(mk, u2, &p2);
    FPoint c1, dd1, c2, dd2;
    if (IntersectLineEquations(p1, chord, &c1) == 0 || IntersectLineEquations(p1, t1, &dd1) == 0 ||
        IntersectLineEquations(p2, chord, &c2) == 0 || IntersectLineEquations(p2, t2, &dd2) == 0)
      continue;
    // Signed ratios: a point beyond the chord's ends or the tangents keeps its side.
    const float ak = Ratio(a1, a2, c1), ck = Ratio(a1, a2, c2);
    const float bk = Ratio(dd1, c1, mk), ek = Ratio(dd2, c2, mk);
    // The same place in the new frame.
    const FPoint v1 = Along(b1, chordN, ak * ln), v2 = Along(b1, chordN, ck * ln);
    LineEquation q1, q2;
    ParallelLineThroughPoint(v1, u1n, &q1);
    ParallelLineThroughPoint(v2, u2n, &q2);
    FPoint w1, w2;
    if (IntersectLineEquations(q1, t1n, &w1) == 0 || IntersectLineEquations(q2, t2n, &w2) == 0) continue;
    // From the tangent back towards the chord, as far as the point lay between them.
    const FPoint pp1{w1.x + (v1.x - w1.x) * bk, w1.y + (v1.y - w1.y) * bk};
    const FPoint pp2{w2.x + (v2.x - w2.x) * ek, w2.y + (v2.y - w2.y) * ek};
    // The first reconstruction holds near A1's end, the second near A2's.
    const float t = reversed ? ak : ck;
    const float gap = Dist(pp1, pp2);
    if (gap >= kBlendFloor) {
      const float w = std::sin(t * static_cast<float>(M_PI) / 2);
      out[static_cast<size_t>(k)] = {pp1.x + (pp2.x - pp1.x) * w, pp1.y + (pp2.y - pp1.y) * w};
    } else {
      out[static_cast<size_t>(k)] = pp1;
    }
  }
  out.front() = reversed ? b2 : b1;
  out.back() = reversed ? b1 : b2;
  m = out;
  return 0;
}
