// Marks placed along a chain from a template, elements given a template's shape
// between their own ends, and a curve re-smoothed to a length with its mirrored
// partners rebuilt.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/CommandTool.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kFarEndModes[] = {4, 5};  // marks that keep their stored position
constexpr float kBeforeTemplate = 100.0f;   // the reference point's distance before a template's start
// Relation codes of the model's mirror lookup: about a line, and a point standing
// for its three axis marks.
constexpr int16_t kMirrorLine = 2;
constexpr int16_t kPointMarkAtAxes = 20;
constexpr int16_t kAxisMarks[] = {21, 22, 24};

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A chain component: its reference, the element it names and its length.
struct Link {
  CGeoRef ref;
  int32_t id = 0;
  float length = 0;
};

std::vector<Link> LinksOf(CGeoRef chain) {
  std::vector<Link> links;
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(chain); ++i) {
    Link l;
    l.ref = g_geometry.GetComponents(chain, i, i);
    l.id = TaggedId(l.ref);
    l.length = g_geometry.GetLength(l.ref);
    links.push_back(l);
  }
  return links;
}

// Where p lies against a component: a line's left 1 / right -1, an arc's inside 1 /
// outside -1, a curve by its smoothed course; 0 on it or for other kinds.
int16_t SideAgainst(CGeoRef component, const FPoint& p) {
  CExpansion x;
  g_geometry.Expand(component, x);
  if (!x.HasArrays()) return 0;
  if (x.kind == kGeomLine) {
    SegmentRecord seg;
    std::memcpy(static_cast<void*>(&seg), x.points, sizeof seg);
    return SideOfSegment(seg, p);
  }
  if (x.kind == kGeomArc) {
    ArcRecord arc;
    std::memcpy(static_cast<void*>(&arc), x.points, sizeof arc);
    return ComparePointToCircle(arc, p);
  }
  if (x.kind == kGeomSmoothCurve) {
    const std::vector<FPoint> course = ComponentVertices(g_geometry, component);
    return PointSideOfPolyline(course.data(), static_cast<int>(course.size()), p);
  }
  return 0;
}

}  // namespace

int16_t CCommandTool::InsertMarks(CCommandContext& context, int16_t alongChain, CGeoRef chain, CGeoRef side,
                                  const uint8_t* markTemplate, int16_t count, const float* positions) {
  CPatternModel* model = context.GetModel();
  const std::vector<Link> links = LinksOf(chain);
  if (model == nullptr || markTemplate == nullptr || links.empty()) return 0;
  CPatternData* data = model->GetPatternData();

  // Each mark: the component it stands on, its end indicator, side and position.
  struct Placement {
    size_t link;
    int16_t end, side;
    float position;
  };
  std::vector<Placement> placements;
  if (alongChain != 0) {
    float total = 0;
    for (const Link& l : links) total += l.length;
    const uint16_t sides = CGeometryEngine::GetComponentCount(side);
    for (int16_t k = 0; k < count && positions != nullptr; ++k) {
      float at = positions[k] < 0 ? total : positions[k];
      size_t i = 0;
      while (i + 1 < links.size() && at > links[i].length) at -= links[i++].length;
      at = std::fmin(at, links[i].length);
      CGeoRef startRef, endRef;
      FPoint first, second;
      g_geometry.GetEndPoints(links[i].ref, &startRef, &endRef, &first, &second);
      const FPoint start = g_geometry.PointOf(g_geometry.GetStartPoint(links[i].ref));
      const int16_t end = Dist(start, first) < Dist(start, second) ? 1 : 2;
      // The side reference's component for this one (its only one when it has one).
      const uint16_t s = sides >= i + 1 ? static_cast<uint16_t>(i + 1) : uint16_t{1};
      const CGeoRef sidePart = g_geometry.GetComponents(side, s, s);
      // Expanded, not read as a plain point: a click leaves a point tagged without an
      // element, which PointOf reads as the origin.
      CExpansion sidePoint;
      g_geometry.Expand(g_geometry.GetStartPoint(sidePart), sidePoint);
      const int16_t where = sides > 0 && sidePoint.HasArrays() ? SideAgainst(links[i].ref, sidePoint.First()) : 0;
      placements.push_back({i, end, where, at});
    }
  } else {
    const int16_t mode = RecI16(markTemplate, Mark37Rec::kMode);
    const bool keeps = mode == kFarEndModes[0] || mode == kFarEndModes[1];
    for (size_t i = 0; i < links.size(); ++i) {
      float at = RecF32(markTemplate, Mark37Rec::kDistance);
      if (!keeps) at = at < 0 ? links[i].length : std::fmin(at, links[i].length);
      placements.push_back({i, RecI16(markTemplate, Mark37Rec::kEnd), RecI16(markTemplate, Mark37Rec::kSide), at});
    }
  }

  int16_t placed = 0;
  for (const Placement& p : placements) {
    const Link& host = links[p.link];
    if (host.id == 0) continue;
    std::vector<uint8_t> rec(markTemplate, markTemplate + Mark37Rec::kSize);
    RecSetI32(rec.data(), Mark37Rec::kId1, host.id);
    RecSetI16(rec.data(), Mark37Rec::kEnd, p.end);
    RecSetI16(rec.data(), Mark37Rec::kSide, p.side);
    RecSetF32(rec.data(), Mark37Rec::kDistance, p.position);
    // The anchor at the position, measured from the end the indicator names.
    CGeoRef startRef, endRef;
    FPoint first, second;
    g_geometry.GetEndPoints(host.ref, &startRef, &endRef, &first, &second);
    // A negative position (kept by modes 4 and 5) stands for the far end.
    const float at = p.position < 0 ? host.length : p.position;
    const FPoint anchor = g_geometry.PointOf(g_geometry.PointAtDistance(host.ref, &at, p.end == 1 ? startRef : endRef));
    const float point[2] = {anchor.x, anchor.y};
    CShape shape;
    if (shape.SetGeometry(kGeomTwoArmMark, point, rec.data()) != 0) continue;
    model->ApplyCurrentLineStyle(shape);
    const int32_t layer = model->GetElementLayer(host.id);
    const int32_t id = model->InsertElement(0, 0, PackElementId(layer, GetElementIdPiece(host.id), 0), shape);
    if (id < 1) continue;
    RecSetI32(rec.data(), Mark37Rec::kId2, id);
    RecomputeMark(context, 1, anchor, rec.data());
    RecomputeMark(context, 2, anchor, rec.data());
    if (shape.SetGeometry(kGeomTwoArmMark, point, rec.data()) != 0) continue;
    DrawShapeModeInView(&context, shape, kDrawNormal, data);
    model->UpdateElement(kUpdateGeometry | kUpdateGeomData, id, shape);
    ++placed;
  }
  return placed;
}

CGeoRef CCommandTool::FitTemplateToElements(CCommandContext& context, int16_t mode, CGeoRef templateElement,
                                            CGeoRef set) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return {};
  const CGeoRef shapeOf = g_geometry.GetComponents(templateElement, 1, 1);
  CGeoRef unused[2];
  FPoint from, to;
  g_geometry.GetEndPoints(shapeOf, &unused[0], &unused[1], &from, &to);
  CShape pattern;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (g_geometry.StoreIntoShape(shapeOf, pattern) != 0 || pattern.CopyPoints(&type, points.out(), second.out()) != 0 ||
      !points)
    return {};
  const float span = Dist(from, to);
  if (span <= 0) return {};
  const FPoint reference{from.x - kBeforeTemplate * (to.x - from.x) / span,
                         from.y - kBeforeTemplate * (to.y - from.y) / span};

  CGeoRef elements = set;
  if (mode == 2) {
    // The line between the set's first two points, inserted, is the set.
    const CGeoRef line = g_geometry.MakeLine(g_geometry.GetComponents(set, 1, 1), g_geometry.GetComponents(set, 2, 2));
    const int16_t saved = g_geometry.GetCommitMode();
    g_geometry.SetCommitMode(1);
    elements = g_geometry.AddToPattern(&context, line, kDrawNormal);
    g_geometry.SetCommitMode(saved);
  }
  CPatternData* data = model->GetPatternData();
  std::vector<CGeoRef> result;
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(elements); ++i) {
    const CGeoRef part = g_geometry.GetComponents(elements, i, i);
    const int32_t id = TaggedId(part);
    CShape shape;
    if (id == 0 || model->GetElement(id, shape) == 0) continue;
    CGeoRef refs[2];
    FPoint a, b;
    g_geometry.GetEndPoints(part, &refs[0], &refs[1], &a, &b);
    if (Dist(b, reference) < Dist(a, reference)) std::swap(a, b);
    // A copy of the template's geometry for each element.
    CShape copy;
    int16_t copyType = 0;
    HeapBlock<float> copyPoints;
    HeapBlock<void> copySecond;
    if (pattern.CopyPoints(&copyType, copyPoints.out(), copySecond.out()) != 0 || !copyPoints) continue;
    TransformElementGeometry(5, 2, &from.x, &to.x, &a.x, &b.x, copyType, copyPoints.get(), copySecond.get());
    DrawShapeModeInView(&context, shape, kDrawErase, data);
    if (shape.SetGeometry(copyType, copyPoints.get(), copySecond.get()) != 0) continue;
    model->UpdateElement(kUpdateGeometry, id, shape);
    DrawShapeModeInView(&context, shape, kDrawNormal, data);
    result.push_back(g_geometry.MakeTaggedPoint(1, &a, &a, 0, GetPatternHandle(data), id, nullptr));
  }
  if (result.empty()) return {};
  return g_geometry.MakeCompositeFromArray(result.data(), static_cast<int16_t>(result.size()));
}

void CCommandTool::ResmoothCurve(CCommandContext& context, CGeoRef curve, float length) {
  CPatternModel* model = context.GetModel();
  const int32_t id = TaggedId(curve);
  CShape shape;
  if (model == nullptr || id == 0 || model->GetElement(id, shape) == 0 || shape.GetType() != kGeomSmoothCurve) return;
  CPatternData* data = model->GetPatternData();
  const CGeoRef whole = g_geometry.FlattenCurve(&context, GetElementIdPiece(id), GetElementIdNumber(id), 0);
  const CGeoRef fitted = g_geometry.FitCurveLength(whole, length);
  DrawShapeModeInView(&context, shape, kDrawErase, data);
  if (g_geometry.StoreIntoShape(fitted, shape) != 0) return;
  model->UpdateElement(kUpdateGeometry, id, shape);
  DrawShapeModeInView(&context, shape, kDrawNormal, data);

  // Its mirrored partners about the reference element follow it.
  const int32_t axis = context.GetReferenceElement();
  CShape reference;
  if (axis == 0 || model->GetElement(PackElementId(axis, GetElementIdPiece(id), 0), reference) == 0) return;
  std::vector<int16_t> codes;
  if (reference.GetType() == kGeomLine) {
    codes.push_back(kMirrorLine);
  } else if (reference.GetType() == kGeomPoint) {
    if (reference.m_markKind == kPointMarkAtAxes)
      codes.assign(std::begin(kAxisMarks), std::end(kAxisMarks));
    else
      codes.push_back(reference.m_markKind);
  }
  for (const int16_t code : codes) {
    const int32_t partner = context.FindMirroredElement(code, axis, id);
    if (partner > 0) context.UpdateMirroredElement(code, axis, PackElementId(partner, GetElementIdPiece(id), 0), id);
  }
}
