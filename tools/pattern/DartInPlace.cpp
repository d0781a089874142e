// A dart cut into one outline element in the current size: the element opened by the
// dart's width where the centre line meets it, two legs to the apex, and by the
// options the legs trued or curved, ordered with a fold line, a mark point, notches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "formula/PatternModel.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr float kAtEnd = 0.001f;       // a dart point this near an end opens nothing
constexpr float kEqualLegs = 0.01f;    // legs within this count as equally long
constexpr float kBlendShare = 0.6666667f;

FPoint Toward(FPoint from, FPoint to, float t) {
  const float d = Dist(from, to);
  if (d <= 0) return from;
  return {from.x + (to.x - from.x) * t / d, from.y + (to.y - from.y) * t / d};
}

FPoint Lerp(FPoint a, FPoint b, float f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }

// The leg (a tag) replaced by `made`, under the leg's own number; the new tag.
CGeoRef ReplaceLeg(CToolController& c, const CGeoRef& leg, const CGeoRef& made) {
  const int32_t id = IdOf(leg);
  const CGeoRef got = Insert(c, g_geometry.MakeCompositeFromArray(&made, 1), {GetElementIdNumber(id)});
  if (CGeometryEngine::GetComponentCount(got) == 0) return leg;
  Delete(c, id);
  return Part(got, 1);
}

// Curved legs: inward (type 2), the leg runs straight from its foot and bends into
// the apex; outward, it leaves the apex straight and swings out to its foot. The feet
// are read again from the legs.
void CurveLegs(CToolController& c, int16_t type, FPoint q, float half, CGeoRef& l1, CGeoRef& l2, FPoint& pa,
               FPoint& pb) {
  CommitModeScope commit(1);
  OtherEnd(l1, q, &pa);
  OtherEnd(l2, q, &pb);
  const FPoint m0{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
  const FPoint c3 = Lerp(q, m0, 0.3f), c6 = Lerp(q, m0, 0.6f);
  const auto side = [&](FPoint foot, float f) {
    // The middle line moved by half the width toward the foot, measured from M0.
    const float len = Dist(q, m0);
    FPoint n{0, 0};
    if (len > 0) n = {-(m0.y - q.y) / len, (m0.x - q.x) / len};
    if ((foot.x - m0.x) * n.x + (foot.y - m0.y) * n.y < 0) n = {-n.x, -n.y};
    const FPoint start{m0.x + n.x * half, m0.y + n.y * half};
    return Lerp(start, {q.x + n.x * half, q.y + n.y * half}, f);
  };
  const auto shaped = [&](FPoint foot) {
    if (type == 2) return ReshapeEnd(Line(foot, c3), c3, c6, q, true);
    return ReshapeEnd(Line(q, side(foot, 0.3f)), side(foot, 0.3f), side(foot, 0.6f), foot, true);
  };
  const CGeoRef one = shaped(pa), two = shaped(pb);
  if (!one.IsEmpty()) l1 = ReplaceLeg(c, l1, Part(one, 1));
  if (!two.IsEmpty()) l2 = ReplaceLeg(c, l2, Part(two, 1));
}

// A curved centre line lends the legs its shape: the curve laid onto each leg so that
// its apex end lands on the apex and its other end on the leg's foot. Other centre
// lines leave the legs as they are.
void LayCentreShapeOnLegs(CToolController& c, const CGeoRef& centre, FPoint q, CGeoRef& l1, CGeoRef& l2) {
  CExpansion shape;
  g_geometry.Expand(centre, shape);
  if (shape.kind != kGeomSmoothCurve || !shape.HasArrays()) return;
  const std::vector<FPoint> course = ComponentVertices(g_geometry, centre);
  const int16_t n = shape.CountWord();
  if (course.size() < 2 || n < 2) return;
  const bool apexFirst = Dist(course.front(), q) <= Dist(course.back(), q);
  const FPoint from = apexFirst ? course.front() : course.back(), to = apexFirst ? course.back() : course.front();
  const auto laid = [&](FPoint foot) {
    // The similarity that takes from -> q and to -> foot.
    const float ux = to.x - from.x, uy = to.y - from.y, vx = foot.x - q.x, vy = foot.y - q.y;
    const float d = ux * ux + uy * uy;
    std::vector<float> points;
    for (int16_t k = 0; k < n && d > 0; ++k) {
      const float x0 = shape.points[2 * k] - from.x, y0 = shape.points[2 * k + 1] - from.y;
      const float re = (vx * ux + vy * uy) / d, im = (vy * ux - vx * uy) / d;
      points.push_back(q.x + x0 * re - y0 * im);
      points.push_back(q.y + x0 * im + y0 * re);
    }
    return g_geometry.MakeCurve(points.data(), static_cast<int16_t>(points.size() / 2));
  };
  FPoint foot{};
  if (OtherEnd(l1, q, &foot)) l1 = ReplaceLeg(c, l1, laid(foot));
  if (OtherEnd(l2, q, &foot)) l2 = ReplaceLeg(c, l2, laid(foot));
}

}  // namespace

CGeoRef CPatternToolCore::BuildDartInPlace(CToolController& c, const DartOptions& o, CGeoRef* t, CGeoRef* cl,
                                           const float* w, const float markPair[2], FPoint x) {
  CPatternModel* model = c.GetModel();
  const int32_t outlineId = IdOf(*t), centreId = IdOf(*cl);
  if (model == nullptr || outlineId == 0 || centreId == 0 || w == nullptr) return {};
  LayerScope layer;
  const int32_t outlineLayer = model->GetElementLayer(outlineId);
  if (outlineLayer > 0) g_drawState.SetCurrentLayer(outlineLayer);
  const float half = *w / 2;

  // Geometry, on copies of the two elements.
  const CGeoRef outline = g_geometry.CloneElement(Part(*t, 1));
  const CGeoRef centre = g_geometry.CloneElement(Part(*cl, 1));
  FPoint p{}, s{}, e{};
  if (!Crossing(outline, centre, x, &p)) return {};
  CGeoRef sr, er;
  g_geometry.GetEndPoints(outline, &sr, &er, &s, &e);
  if (Dist(p, s) < kAtEnd || Dist(p, e) < kAtEnd) return {};
  const CGeoRef a = SubElement(outline, s, p), b = SubElement(outline, p, e);
  if (a.IsEmpty() || b.IsEmpty() || half < 0) return {};
  // A part exactly half the width long is kept (its new part is empty).
  if (g_geometry.GetLength(a) < half || g_geometry.GetLength(b) < half) return {};
  FPoint pa{}, pb{}, q{};
  if (!PointAlong(a, half, p, &pa) || !PointAlong(b, half, p, &pb) || !OtherEnd(centre, p, &q)) return {};
  OtherEnd(outline, s, &e);

  // The outline element replaced by its two parts (its notches follow them), the
  // centre line by the legs; both start at the apex.
  // A part as long as half the width leaves nothing on its side: it stands as the
  // point at the leg's foot.
  const bool emptyA = Dist(s, pa) < kAtEnd, emptyB = Dist(pb, e) < kAtEnd;
  std::vector<CGeoRef> kept;
  if (!emptyA) kept.push_back(SubElement(a, s, pa));
  if (!emptyB) kept.push_back(SubElement(b, pb, e));
  const CGeoRef parts =
      ReplaceElement(c, 1, outlineId, g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size())));
  if (CGeometryEngine::GetComponentCount(parts) < kept.size()) return {};
  const int32_t centreNumber = GetElementIdNumber(centreId);
  const CGeoRef legs = Insert(c, Pair(Line(q, pa), Line(q, pb)), {centreNumber, centreNumber});
  Delete(c, centreId);
  CGeoRef a2 = emptyA ? Point(pa) : Part(parts, 1);
  CGeoRef b2 = emptyB ? Point(pb) : Part(parts, emptyA ? 1 : 2);
  CGeoRef l1 = Part(legs, 1), l2 = Part(legs, 2);

  // Truing: the shorter leg lengthened along itself to the other's length, the
  // outline part at its foot blended onto the new foot.
  if (o.type != 1 || o.truing != 1) {
    const float len1 = g_geometry.GetLength(l1), len2 = g_geometry.GetLength(l2);
    if (std::fabs(len1 - len2) <= kEqualLegs) {
      // Legs as long as each other: the seam across the dart is made smooth.
      CGeoRef block[3] = {Pair(a2, b2), Pair(l1, l2), Point(q)};
      SmoothNewDartSeam(c, block);
      a2 = Part(block[0], 1);
      b2 = Part(block[0], 2);
      l1 = Part(block[1], 1);
      l2 = Part(block[1], 2);
    } else {
      const bool first = len1 < len2;
      CGeoRef& leg = first ? l1 : l2;
      CGeoRef& part = first ? a2 : b2;
      FPoint& foot = first ? pa : pb;
      const FPoint farEnd = first ? s : e;
      const FPoint moved = Toward(q, foot, std::max(len1, len2));
      leg = ReplaceLeg(c, leg, Line(q, moved));
      const CGeoRef partGeometry = g_geometry.CloneElement(part);
      const float partLength = g_geometry.GetLength(partGeometry);
      const float k = std::min(g_geometry.GetLength(centre), kBlendShare * partLength);
      FPoint blend{};
      if (IdOf(part) != 0 && PointAlong(partGeometry, partLength - k, farEnd, &blend)) {
        const CGeoRef reshaped = ReshapeEnd(partGeometry, foot, blend, moved, false);
        const CGeoRef got = ReplaceElement(c, 1, IdOf(part), reshaped);
        const uint16_t n = CGeometryEngine::GetComponentCount(got);
        // The part at the leg's foot stands for the outline part from now on.
        if (n > 0) part = Part(got, n);
      }
      foot = moved;
    }
  }

  // Curved legs, and the shape of a curved centre line laid onto them.
  if (o.type == 2 || o.type == 3) CurveLegs(c, o.type, q, half, l1, l2, pa, pb);
  LayCentreShapeOnLegs(c, centre, q, l1, l2);

  // Order and fold line.
  OtherEnd(l1, q, &pa);
  OtherEnd(l2, q, &pb);
  CGeoRef newC = o.order == 3 ? Pair(l2, l1) : Pair(l1, l2);
  const CGeoRef newT = o.order == 3 ? Pair(b2, a2) : Pair(a2, b2);
  CGeoRef result, foldCentre;
  if (o.order == 2 || o.order == 3) result = MakeDartFoldLine(c, newC, &foldCentre);

  // The mark point on the dart's centre, at its distance from the apex.
  if (o.mark != 1 && markPair != nullptr) {
    const FPoint mouth{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    if (Dist(q, mouth) > 0) {
      const CGeoRef mark = InsertMarkPoint(c, Toward(q, mouth, markPair[0]), markPair[1]);
      if (!mark.IsEmpty()) {
        const CGeoRef list[3] = {Part(newC, 1), Part(newC, 2), mark};
        newC = g_geometry.MakeCompositeFromArray(list, 3);
      }
    }
  }

  // Legs removed: the legs and the fold's centre line, named by their own tags (the
  // fold's result also lists the outline parts its truing made).
  if (o.keep == 1) {
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(newC); ++k) Delete(c, IdOf(Part(newC, k)));
    Delete(c, IdOf(foldCentre));
  }

  if (o.notches == 2) {
    if (IdOf(a2) != 0) NotchAtFoot(*this, c, a2, pa, q);
    if (IdOf(b2) != 0) NotchAtFoot(*this, c, b2, pb, q);
  }
  *t = newT;
  *cl = newC;
  return result;
}
