// A dart with spreading: the dart built in place, then its two outline parts stretched
// back to the lengths the dart took from them (horizontally, vertically or along the
// element), the neighbours at the element's ends following at both ends or at the
// end away from the fixed side.
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr float kNearer = 0.00001f;  // squared distances closer than this count as equal
constexpr float kAtEnd = 0.001f;
constexpr float kGuide = 10.0f;      // the guide line's length

// A neighbour's end at `at` moved to `to`, its other end staying.
void StretchAt(CToolController& c, int32_t id, FPoint at, FPoint to) {
  CShape shape;
  if (c.GetElement(id, shape) == 0) return;
  const CGeoRef e = g_geometry.MakeElementFromShape(shape);
  CGeoRef r1, r2;
  FPoint s{}, t{};
  g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
  const bool startThere = Dist(s, at) <= Dist(t, at);
  StretchElement(c, id, startThere ? t : s, startThere ? s : t, to);
}

}  // namespace

int16_t CPatternToolCore::BuildSpreadDart(CToolController& c, const DartOptions& o, CGeoRef* t, CGeoRef* cl,
                                          FPoint fixedSide, const float* w, const float markPair[2], FPoint x) {
  CPatternModel* model = c.GetModel();
  const int32_t outlineId = IdOf(*t), centreId = IdOf(*cl);
  if (model == nullptr || outlineId == 0 || centreId == 0 || w == nullptr) return 0;
  LayerScope layer;
  const int32_t outlineLayer = model->GetElementLayer(outlineId);
  if (outlineLayer > 0) g_drawState.SetCurrentLayer(outlineLayer);

  // The element's ends: N the one nearer X, F the other; its lengths either side of P.
  const CGeoRef outline = g_geometry.CloneElement(Part(*t, 1));
  CGeoRef r1, r2;
  FPoint s{}, e{}, p{};
  g_geometry.GetEndPoints(outline, &r1, &r2, &s, &e);
  const auto d2 = [](FPoint a, FPoint b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
  const bool startNear = d2(e, x) - d2(s, x) > kNearer;
  const FPoint n = startNear ? s : e, f = startNear ? e : s;
  if (!Crossing(outline, g_geometry.CloneElement(Part(*cl, 1)), x, &p)) return 0;
  const float ls = g_geometry.GetLength(SubElement(outline, s, p));
  const float le = g_geometry.GetLength(SubElement(outline, p, e));
  const std::vector<int32_t> atN = PathsThrough(c, outlineId, n), atF = PathsThrough(c, outlineId, f);

  DartOptions inPlace = o;
  inPlace.order = 1;
  inPlace.mark = 1;
  inPlace.keep = 2;
  inPlace.notches = 1;
  BuildDartInPlace(c, inPlace, t, cl, w, markPair, x);
  if (IdOf(Part(*cl, 1)) == centreId || IdOf(*cl) == 0) return 0;  // refused

  // The sides: side 1 the new part that ends at the start-side end, side 2 the other.
  const FPoint es = ls >= le ? f : n, ee = ls >= le ? n : f;
  CGeoRef side1, side2;
  FPoint f1{}, f2{};
  for (uint16_t k = 1; k <= 2; ++k) {
    const CGeoRef part = Part(*t, k);
    if (IdOf(part) == 0) continue;
    const CGeoRef g = g_geometry.CloneElement(part);
    CGeoRef a, b;
    FPoint ps{}, pe{};
    g_geometry.GetEndPoints(g, &a, &b, &ps, &pe);
    if (Dist(ps, es) < kAtEnd || Dist(pe, es) < kAtEnd) {
      side1 = part;
      f1 = Dist(ps, es) < kAtEnd ? pe : ps;
    } else if (Dist(ps, ee) < kAtEnd || Dist(pe, ee) < kAtEnd) {
      side2 = part;
      f2 = Dist(ps, ee) < kAtEnd ? pe : ps;
    }
  }
  if (side1.IsEmpty() || side2.IsEmpty()) return 0;

  // The new ends: on a level or upright guide line at the distance that gives each
  // side its old length back (exactly so for straight sides), or along the element.
  FPoint es2{}, ee2{};
  const auto newEnd = [&](const CGeoRef& side, FPoint end, FPoint other, float length, FPoint* out) {
    const CGeoRef g = g_geometry.CloneElement(side);
    const float now = g_geometry.GetLength(g);
    if (now <= 0) return false;
    if (o.direction == 3) return PointAlong(g, now - length, end, out);
    const float radius = Dist(end, other) * length / now;
    const FPoint along = o.direction == 2 ? FPoint{end.x, end.y + kGuide} : FPoint{end.x + kGuide, end.y};
    const CGeoRef centre = Point(other);
    return Crossing(Line(end, along), g_geometry.MakeCircle(1, &centre, &radius), end, out);
  };
  if (!newEnd(side1, es, f1, ls, &es2) || !newEnd(side2, ee, f2, le, &ee2)) return 0;
  StretchElement(c, IdOf(side1), f1, es, es2);
  StretchElement(c, IdOf(side2), f2, ee, ee2);

  // The neighbours follow.
  const std::vector<int32_t>& atEs = es.x == f.x && es.y == f.y ? atF : atN;
  const std::vector<int32_t>& atEe = es.x == f.x && es.y == f.y ? atN : atF;
  if (o.spreading == 2) {
    for (int32_t id : atEs) StretchAt(c, id, es, es2);
    for (int32_t id : atEe) StretchAt(c, id, ee, ee2);
  } else {
    // The fixed side's end stays: the dart and its sides move back onto it, the
    // neighbours at the other end take the rest.
    const bool fixedAtN = d2(fixedSide, n) < d2(fixedSide, f);
    const FPoint ef = fixedAtN ? n : f;
    const bool fixedIsEs = ef.x == es.x && ef.y == es.y;
    const FPoint ef2 = fixedIsEs ? es2 : ee2, eg = fixedIsEs ? ee : es, eg2 = fixedIsEs ? ee2 : es2;
    const FPoint shift{ef.x - ef2.x, ef.y - ef2.y};
    const auto move = [&](FPoint q) { return FPoint{q.x + shift.x, q.y + shift.y}; };
    MapElement(c, IdOf(side1), move);
    MapElement(c, IdOf(side2), move);
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(*cl); ++k) MapElement(c, IdOf(Part(*cl, k)), move);
    for (int32_t id : (fixedIsEs ? atEe : atEs)) StretchAt(c, id, eg, move(eg2));
  }

  // The legs as spread: the apex where they meet, the feet at their other ends.
  CGeoRef leg1 = Part(*cl, 1), leg2 = Part(*cl, 2);
  FPoint start{}, apex{}, foot1{}, foot2{};
  if (!PointOf(g_geometry.GetStartPoint(g_geometry.CloneElement(leg1)), &start) ||
      !Crossing(g_geometry.CloneElement(leg1), g_geometry.CloneElement(leg2), start, &apex) ||
      !OtherEnd(g_geometry.CloneElement(leg1), apex, &foot1) || !OtherEnd(g_geometry.CloneElement(leg2), apex, &foot2))
    return 0;
  CGeoRef foldCentre;
  if (o.order == 2 || o.order == 3) {
    *cl = o.order == 3 ? Pair(leg2, leg1) : Pair(leg1, leg2);
    MakeDartFoldLine(c, *cl, &foldCentre);
  }
  if (o.mark != 1 && markPair != nullptr) {
    const FPoint mouth{(foot1.x + foot2.x) / 2, (foot1.y + foot2.y) / 2};
    const float d = Dist(apex, mouth);
    if (d > 0)
      InsertMarkPoint(c, {apex.x + (mouth.x - apex.x) * markPair[0] / d, apex.y + (mouth.y - apex.y) * markPair[0] / d},
                      markPair[1]);
  }
  if (o.keep == 1) {
    Delete(c, IdOf(leg1));
    Delete(c, IdOf(leg2));
    Delete(c, IdOf(foldCentre));
  }
  if (o.notches == 2) {
    const FPoint feet[2] = {foot1, foot2};
    const int32_t legIds[2] = {IdOf(leg1), IdOf(leg2)};
    for (int k = 0; k < 2; ++k) {
      const std::vector<int32_t> there = PathsThrough(c, legIds[k], feet[k]);
      if (!there.empty()) NotchAtFoot(*this, c, Tag(c, there[0], feet[k]), feet[k], apex);
    }
  }
  return 0;
}
