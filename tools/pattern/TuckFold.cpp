// The tuck between two legs: the legs trued against the outline (darts) or shortened
// with slanted marks (pleats), the outline folded between them and the centre line;
// the dart fold line that finds the outline elements at a dart's legs, and its command.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr int16_t kDartTuck = 2;
constexpr float kNarrowOpening = 0.5f;  // openings narrower than this are not trued
constexpr float kMaxApexAngle = 80.0f;
constexpr float kMinApexAngle = 0.01f;
constexpr float kHalfDegree = 0.008726646f;  // pi / 360
constexpr float kSameLength = 0.001f;
constexpr float kNoTruing = 0.01f;
constexpr float kLegHinge = 0.2f;        // the mirror line runs this far along the leg
constexpr float kMeets = 0.035f;         // a stored end this near a leg's end meets it
constexpr float kFoldReach = 1.0f;
constexpr int kBlendPoints = 4;

FPoint Mid(FPoint a, FPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

FPoint Toward(FPoint from, FPoint to, float t) {
  const float d = Dist(from, to);
  if (d <= 0) return from;
  return {from.x + (to.x - from.x) * t / d, from.y + (to.y - from.y) * t / d};
}

int16_t KindOf(const CGeoRef& e) {
  CExpansion x;
  g_geometry.Expand(e, x);
  return x.kind;
}

// The leg element's geometry written over as the line from a to b.
void RewriteLeg(CToolController& c, int32_t id, FPoint a, FPoint b) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0) return;
  const float ends[4] = {a.x, a.y, b.x, b.y};
  DrawShapeModeInView(&c, shape, -4, c.GetPatternData());
  if (shape.SetGeometry(kGeomLine, ends, nullptr) != 0) return;
  c.GetModel()->UpdateElement(kUpdateGeometry, id, shape);
  DrawShapeModeInView(&c, shape, 0, c.GetPatternData());
}

// The path elements of the current size, other than `own`, that meet p: they pass
// through it and one of their first two stored points lies within kMeets of it.
std::vector<int32_t> MeetingAt(CToolController& c, int32_t own, FPoint p) {
  std::vector<int32_t> out;
  for (int32_t id : PathsThrough(c, own, p)) {
    CShape shape;
    c.GetElement(id, shape);
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) continue;
    const float* q = points.get();
    // Curves and polylines store their count apart; every path stores two points first.
    if (Dist({q[0], q[1]}, p) <= kMeets || Dist({q[2], q[3]}, p) <= kMeets) out.push_back(id);
  }
  return out;
}

}  // namespace

CGeoRef CPatternToolBase::BuildTuckFold(CToolController& c, int16_t kind, CGeoRef leg1, CGeoRef outline1,
                                        CGeoRef leg2, CGeoRef outline2, float stitched, float interval,
                                        CGeoRef* centreOut) {
  std::vector<CGeoRef> made;
  const auto joinMade = [&]() {
    return made.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(made.data(), static_cast<int16_t>(made.size()));
  };
  CGeoRef legs[2] = {g_geometry.CloneElement(Part(leg1, 1)), g_geometry.CloneElement(Part(leg2, 1))};
  CGeoRef outlines[2] = {Part(outline1, 1), Part(outline2, 1)};
  const int32_t legIds[2] = {IdOf(leg1), IdOf(leg2)};
  FPoint outer[2], inner[2];
  for (int k = 0; k < 2; ++k) {
    FPoint start{};
    const CGeoRef copy = g_geometry.CloneElement(outlines[k]);
    if (!PointOf(g_geometry.GetStartPoint(copy), &start) || !PointAlong(legs[k], 0.0f, start, &outer[k]) ||
        !OtherEnd(legs[k], outer[k], &inner[k]))
      return {};
  }
  FPoint apex{};
  const bool meet = Crossing(legs[0], legs[1], inner[0], &apex);
  if (!meet) apex = Mid(inner[0], inner[1]);

  // Truing: darts only, legs that meet, an opening of at least kNarrowOpening.
  if (kind <= kDartTuck && meet) {
    const float len[2] = {g_geometry.GetLength(legs[0]), g_geometry.GetLength(legs[1])};
    const float w = Dist(outer[0], outer[1]);
    if (w >= kNarrowOpening && std::fabs(len[0] - len[1]) >= kSameLength) {
      float target[2] = {len[0], len[1]};
      bool both = false;
      if (KindOf(g_geometry.CloneElement(outlines[0])) == kGeomLine &&
          KindOf(g_geometry.CloneElement(outlines[1])) == kGeomLine) {
        float angle = std::atan2(outer[1].y - apex.y, outer[1].x - apex.x) -
                      std::atan2(outer[0].y - apex.y, outer[0].x - apex.x);
        angle = std::fabs(angle * 57.295776f);
        while (angle >= 360.0f) angle -= 360.0f;
        if (angle >= kMinApexAngle && angle <= kMaxApexAngle) {
          const float h = angle * kHalfDegree;
          float ext = (1.0f / std::cos(h) - 1.0f) * w / std::tan(h);
          if (ext > kNoTruing) {
            if (std::fabs(len[0] - len[1]) > ext / 2) ext /= 2;
            target[0] = target[1] = std::max(len[0], len[1]) + ext;
            both = true;
          }
        }
      }
      if (!both && std::fabs(len[0] - len[1]) >= kNoTruing) target[0] = target[1] = std::max(len[0], len[1]);
      for (int k = 0; k < 2; ++k) {
        if (!both && len[k] >= std::max(len[0], len[1])) continue;
        const FPoint n = Toward(apex, outer[k], target[k]);
        if (Dist(n, outer[k]) < kNoTruing) continue;
        // The outline's stretch nearest the old end becomes a blend onto the new end.
        const CGeoRef o = g_geometry.CloneElement(outlines[k]);
        FPoint from{}, farEnd{};
        if (!PointAlong(o, w, outer[k], &from) || !OtherEnd(o, outer[k], &farEnd)) continue;
        std::vector<float> points;
        for (int i = 0; i < kBlendPoints; ++i) {
          const float f = static_cast<float>(i) / (kBlendPoints - 1), u = 1 - f;
          points.push_back(u * u * from.x + 2 * u * f * outer[k].x + f * f * n.x);
          points.push_back(u * u * from.y + 2 * u * f * outer[k].y + f * f * n.y);
        }
        const CGeoRef blend = g_geometry.MakeCurve(points.data(), kBlendPoints);
        const CGeoRef got = ReplaceElement(c, 1, IdOf(outlines[k]), Pair(blend, SubElement(o, from, farEnd)));
        for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(got); ++i) made.push_back(Part(got, i));
        if (CGeometryEngine::GetComponentCount(got) > 0) outlines[k] = Part(got, 1);
        RewriteLeg(c, legIds[k], n, inner[k]);
        legs[k] = Line(n, inner[k]);
        outer[k] = n;
      }
    }
  }

  // The fold: the outline beyond leg 1 mirrored about the leg and cut at the centre
  // line, then that part mirrored about the centre line and cut at leg 2.
  const FPoint m = Mid(outer[0], outer[1]);
  FPoint up{-(outer[1].y - outer[0].y), outer[1].x - outer[0].x};
  const float upLength = std::hypot(up.x, up.y);
  if (upLength <= 0) return joinMade();
  up = {up.x / upLength, up.y / upLength};
  if ((apex.x - m.x) * up.x + (apex.y - m.y) * up.y < 0) up = {-up.x, -up.y};
  const CGeoRef centreLine = Line(m, {m.x + up.x * kFoldReach, m.y + up.y * kFoldReach});
  FPoint hinge{};
  PointAlong(legs[0], kLegHinge, outer[0], &hinge);
  const CGeoRef mirrored = g_geometry.MirrorInPlace(g_geometry.CloneElement(outlines[0]), Line(outer[0], hinge));
  FPoint x1{}, y2{};
  if (!Crossing(mirrored, centreLine, m, &x1)) return joinMade();
  const CGeoRef part1 = SubElement(mirrored, outer[0], x1);
  const CGeoRef copy = g_geometry.MirrorInPlace(g_geometry.CloneElement(part1), centreLine);
  if (!Crossing(copy, legs[1], outer[1], &y2)) return joinMade();
  const CGeoRef part2 = SubElement(copy, x1, y2);
  const CGeoRef folded =
      Insert(c, Pair(part1, part2), {GetElementIdNumber(IdOf(outlines[0])), GetElementIdNumber(IdOf(outlines[1]))});
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(folded); ++i) made.push_back(Part(folded, i));

  // Pleats: slanted marks between the legs and the legs shortened to the stitching.
  FPoint ends[2] = {inner[0], inner[1]};
  if (kind > kDartTuck) {
    if (stitched < 0.01f) return joinMade();
    const int n = interval < 0.01f ? 1 : static_cast<int>(stitched / interval);
    const float step = interval < 0.01f ? stitched : interval;
    std::vector<CGeoRef> marks;
    for (int k = 0; k < n; ++k) {
      FPoint a{}, b{};
      if (PointAlong(legs[0], static_cast<float>(k) * step, outer[0], &a) &&
          PointAlong(legs[1], static_cast<float>(k + 1) * step, outer[1], &b))
        marks.push_back(Line(a, b));
    }
    if (!marks.empty()) {
      const CGeoRef got = Insert(c, g_geometry.MakeCompositeFromArray(marks.data(), static_cast<int16_t>(marks.size())),
                                 std::vector<int32_t>(marks.size(), 0));
      for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(got); ++i) made.push_back(Part(got, i));
    }
    PointAlong(legs[0], stitched, outer[0], &ends[0]);
    PointAlong(legs[1], stitched, outer[1], &ends[1]);
    const CGeoRef shortened = Insert(c, Pair(Line(outer[0], ends[0]), Line(outer[1], ends[1])),
                                     {GetElementIdNumber(legIds[0]), GetElementIdNumber(legIds[1])});
    for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(shortened); ++i) made.push_back(Part(shortened, i));
    Delete(c, legIds[0]);
    Delete(c, legIds[1]);
  }

  // The centre line, from the fold to the middle of the inner ends.
  const CGeoRef line = Line(x1, Mid(ends[0], ends[1]));
  const CGeoRef centre = Insert(c, g_geometry.MakeCompositeFromArray(&line, 1), {GetElementIdNumber(legIds[0])});
  if (CGeometryEngine::GetComponentCount(centre) > 0) {
    made.push_back(Part(centre, 1));
    if (centreOut != nullptr) *centreOut = Part(centre, 1);
  }
  return joinMade();
}

CGeoRef CPatternToolCore::MakeDartFoldLine(CToolController& c, CGeoRef dart, CGeoRef* centre) {
  if (CGeometryEngine::GetComponentCount(dart) != 2) return {};
  const CGeoRef legs[2] = {Part(dart, 1), Part(dart, 2)};
  FPoint start{}, apex{};
  if (!PointOf(g_geometry.GetStartPoint(legs[0]), &start) || !Crossing(legs[0], legs[1], start, &apex)) return {};
  CGeoRef beyond[2];
  for (int k = 0; k < 2; ++k) {
    FPoint outer{};
    if (!OtherEnd(legs[k], apex, &outer)) return {};
    const std::vector<int32_t> met = MeetingAt(c, IdOf(legs[k]), outer);
    // Exactly one other element at the leg's end: a corner there holds two.
    if (met.size() != 1) return {};
    beyond[k] = Tag(c, met[0], outer);
  }
  return BuildTuckFold(c, kDartTuck, legs[0], beyond[0], legs[1], beyond[1], 0.0f, 0.0f, centre);
}

int16_t CPatternTool::AddDartFoldLine(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr) return 1;
  int built = 0;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    if (CGeometryEngine::GetComponentCount(MakeDartFoldLine(c, PieceTags(c, refs[0], i, piece))) > 0) ++built;
    sizes.Leave();
  }
  return built > 0 ? 0 : 1;
}
