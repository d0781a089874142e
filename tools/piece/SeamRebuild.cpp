// Seam lines and corners rebuilt on the stored elements of the current size: the
// grading pass's hook (each edge's seam line as an offset of its present geometry,
// then its corners) and the rebuild of one corner where two seam lines meet.
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "formula/CommandContext.h"
#include "formula/ParamPatternModel.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamCornerShape.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

namespace {

constexpr int16_t kLeaveAlone = 99;
constexpr int16_t kNoAllowance = 13;
constexpr float kShortEdge = 0.8f;
constexpr float kNoWidth = 0.001f;
constexpr float kMeeting = 0.01f;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

CElementPainter* PainterIfShown(CCommandContext& context) {
  return IsCurrentPieceShown(&context) ? context.GetPainter() : nullptr;
}

// The geometry of an element, with its ends; empty when it has none.
CGeoRef GeometryOf(const CShape& shape, FPoint* start = nullptr, FPoint* end = nullptr) {
  if (shape.GetType() < 0) return CGeoRef{};
  const CGeoRef e = g_geometry.MakeElementFromShape(shape);
  if (e.IsEmpty()) return e;
  FPoint s, t;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
  if (start != nullptr) *start = s;
  if (end != nullptr) *end = t;
  return e;
}

// The shape's geometry replaced: `e`, or none when e is empty.
void SetGeometryOf(CShape& shape, const CGeoRef& e) {
  HeapBlock<void> record;
  const int16_t kind = shape.GetLink(record.out());
  if (e.IsEmpty() || g_geometry.StoreIntoShape(e, shape) != 0) shape.MakeEmpty();
  if (kind > 0 && record) shape.SetLink(kind, record.get());
}

// Deletes the element of a corner slot with its dependants and clears the slot.
void DeleteSlot(CCommandContext& context, CPatternModel& model, int32_t& slot) {
  if (slot <= 0) return;
  model.DeleteElementCascade(PainterIfShown(context), SizedId(slot));
  slot = 0;
}

// A new seam element (a seam line or a corner piece) with the look of the outline
// edge `edge`, inserted at its place on its layer; its number, 0 when refused.
int32_t InsertSeamElement(CPatternModel& model, const CGeoRef& geometry, int32_t edge, const CSeamLineLink& link,
                          bool currentStyle) {
  CShape styleFrom, shape;
  if (g_geometry.StoreIntoShape(geometry, shape) != 0) return 0;
  if (!currentStyle && model.GetElement(SizedId(edge), styleFrom) != 0) {
    shape.m_colour = styleFrom.m_colour;
    shape.m_penWidth = styleFrom.m_penWidth;
    shape.SetLineStyle(styleFrom.m_lineStyle, styleFrom.m_styleData.Get());
  } else {
    model.ApplyCurrentLineStyle(shape);
  }
  uint8_t bytes[CSeamLineLink::kSize];
  link.Write(bytes);
  shape.SetLink(kLinkOutline, bytes);
  const int32_t layer = model.GetElementLayer(SizedId(edge));
  const int32_t id = model.InsertElement(edge, 0, PackElementId(layer > 0 ? layer : 1, CurrentSizeId(), 0), shape);
  if (id <= 0) return 0;
  CShape stored;
  if (model.GetElement(id, stored) != 0) WriteLineLink(model, id, stored, link);
  return GetElementIdNumber(id);
}

// A seam line stored with new geometry (flag 2), then its link (flag 64).
bool StoreSeamLine(CPatternModel& model, int32_t number, CShape& shape, const CGeoRef& geometry,
                   const CSeamLineLink* link) {
  SetGeometryOf(shape, geometry);
  if (model.UpdateElement(kUpdateGeometry, SizedId(number), shape) == 0) return false;
  return link == nullptr || WriteLineLink(model, SizedId(number), shape, *link);
}

}  // namespace

void CPieceTool::RebuildSeamCorner(CCommandContext& context, CShape& edge, const FPoint& p) {
  std::set<int32_t> handed;
  RebuildSeamCornerOnce(context, edge, p, handed);
}

void CPieceTool::RebuildSeamCornerOnce(CCommandContext& context, CShape& edge, const FPoint& p,
                                       std::set<int32_t>& handed) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return;
  FPoint a, b;
  const CGeoRef e1 = GeometryOf(edge, &a, &b);
  CSeamEdgeLink l1;
  if (e1.IsEmpty() || !ReadEdgeLinkOf(edge, l1)) return;
  const int h = NearerEnd(p, a, b);
  const int16_t t = l1.cornerType[h];
  if (t == kLeaveAlone || t == kNoAllowance) return;
  const int32_t e1Id = SizedId(l1.ownNumber);
  if (l1.neighbour[h] == l1.ownNumber) {
    // A single closed edge: its corner has no geometry.
    l1.buildState[h] = kSeamBuildNothing;
    WriteEdgeLink(*model, e1Id, edge, l1);
    return;
  }
  const int32_t n2 = FindSeamRunEnd(context, l1.ownNumber, l1.neighbour[h]);
  CShape e2Shape;
  CSeamEdgeLink l2;
  if (n2 == 0 || model->GetElement(SizedId(n2), e2Shape) == 0 || !ReadEdgeLinkOf(e2Shape, l2)) return;
  FPoint c, d;
  const CGeoRef e2 = GeometryOf(e2Shape, &c, &d);
  if (e2.IsEmpty()) return;
  const int g = NearerEnd(p, c, d);

  if (t < 0 && t != -1) {
    // The neighbour owns this corner. Both holding a negative type would hand it
    // back and forth: the second hand-over stops, the corner is left unbuilt.
    if (!handed.insert(l1.ownNumber).second || handed.count(n2) != 0) return;
    l2.buildState[g] = kSeamBuildCorner;
    uint8_t bytes[CSeamEdgeLink::kSize];
    l2.Write(bytes);
    e2Shape.SetLink(kLinkAttach, bytes);
    RebuildSeamCornerOnce(context, e2Shape, p, handed);
    return;
  }
  if (t == 0) return;

  CShape s1Shape, s2Shape;
  CSeamLineLink k1, k2;
  if (l1.seamLine == 0 || model->GetElement(SizedId(l1.seamLine), s1Shape) == 0) return;
  CGeoRef s1 = GeometryOf(s1Shape);
  if (s1.IsEmpty()) return;
  ReadLineLinkOf(s1Shape, k1);
  if (l2.seamLine == 0 || model->GetElement(SizedId(l2.seamLine), s2Shape) == 0) return;
  CGeoRef s2 = GeometryOf(s2Shape);
  if (s2.IsEmpty()) return;
  ReadLineLinkOf(s2Shape, k2);

  // The corner is computed before anything goes: a construction that cannot be
  // completed leaves the old corner as it was.
  const int16_t type = static_cast<int16_t>(std::abs(t));
  SeamCornerResult result;
  bool built = false;
  if (type != kNoAllowance && type <= 15) {
    SeamCornerInput in;
    in.type = type;
    in.p = p;
    in.e1 = ReadCornerEdge(e1, p);
    in.e2 = ReadCornerEdge(e2, p);
    in.p1 = l1.param1[h];
    in.p2 = CornerTypeHasSecond(type) && type != 12 ? l1.SecondFloat(h) : 0;
    in.width[0] = l1.width[0];
    in.width[1] = l1.width[1];
    in.forward = l1.offsetSide < 0;
    in.beyond = l2.width[g];
    if (type == 12 && !ResolveCornerReference(*model, l1.SecondInt(h), l1.referenceEnd, p, in)) return;
    built = ComputeSeamCorner(in, s1, s2, result);
    if (!built && type != 1) return;
  }

  int32_t* slots1 = h == 0 ? k1.startCorner : k1.endCorner;
  int32_t* slots2 = g == 0 ? k2.startCorner : k2.endCorner;
  for (int i = 0; i < 2; ++i) DeleteSlot(context, *model, slots1[i]);
  for (int i = 0; i < 2; ++i) DeleteSlot(context, *model, slots2[i]);

  if (built) {
    for (size_t i = 0; i < result.pieces.size() && i < 2; ++i)
      slots1[i] = InsertSeamElement(*model, result.pieces[i], l1.ownNumber, CSeamLineLink{}, false);
    // Seam lines that already meet stay as they are.
    const bool meeting = type == 1 && Distance(g_geometry.PointOf(g_geometry.GetStartPoint(s1)),
                                               g_geometry.PointOf(g_geometry.GetStartPoint(s2))) < kMeeting;
    if (!meeting) {
      if (!StoreSeamLine(*model, l1.seamLine, s1Shape, result.s1, nullptr)) return;
      if (model->GetElement(SizedId(l1.seamLine), s1Shape) == 0) return;
      if (!StoreSeamLine(*model, l2.seamLine, s2Shape, result.s2, nullptr)) return;
      if (model->GetElement(SizedId(l2.seamLine), s2Shape) == 0) return;
    }
  }

  WriteLineLink(*model, SizedId(l1.seamLine), s1Shape, k1);
  WriteLineLink(*model, SizedId(l2.seamLine), s2Shape, k2);
  l1.buildState[h] = kSeamBuildNothing;
  WriteEdgeLink(*model, e1Id, edge, l1);
  l2.buildState[g] = kSeamBuildNothing;
  l2.cornerType[g] = static_cast<int16_t>(-l1.cornerType[h]);
  WriteEdgeLink(*model, SizedId(n2), e2Shape, l2);
}

void CPieceTool::RegradeSeam(int16_t mode, CCommandContext& context, CShape& edge) {
  CPatternModel* model = context.GetModel();
  CSeamEdgeLink link;
  if (model == nullptr || (mode != 1 && mode != 2) || !ReadEdgeLinkOf(edge, link)) return;
  if (mode == 1) {
    RegradeSeamLine(context, edge, link);
    return;
  }
  CShape current;
  FPoint ends[2];
  if (model->GetElement(SizedId(link.ownNumber), current) == 0 || GeometryOf(current, &ends[0], &ends[1]).IsEmpty())
    return;
  for (int end = 0; end < 2; ++end) {
    if (end == 1 && model->GetElement(SizedId(link.ownNumber), current) == 0) return;
    if (link.buildState[end] < kSeamBuildCorner) continue;
    if (link.cornerType[end] >= 1) {
      RebuildSeamCorner(context, end == 0 ? edge : current, ends[end]);
      continue;
    }
    // The neighbour builds it: its type at the shared end made positive first.
    const int32_t n = FindSeamRunEnd(context, link.ownNumber, link.neighbour[end]);
    CShape other;
    CSeamEdgeLink nl;
    if (n == 0 || model->GetElement(SizedId(n), other) == 0) return;
    if (!ReadEdgeLinkOf(other, nl)) {
      if (end == 1) return;
      continue;
    }
    FPoint s, e;
    if (GeometryOf(other, &s, &e).IsEmpty()) continue;
    const int at = Distance(ends[end], e) > Distance(ends[end], s) ? 0 : 1;
    if (nl.cornerType[at] < 1) {
      nl.cornerType[at] = static_cast<int16_t>(-nl.cornerType[at]);
      uint8_t bytes[CSeamEdgeLink::kSize];
      nl.Write(bytes);
      other.SetLink(kLinkAttach, bytes);
    }
    RebuildSeamCorner(context, other, at == 0 ? s : e);
  }
}

void CPieceTool::RegradeSeamLine(CCommandContext& context, CShape& edge, CSeamEdgeLink& link) {
  CPatternModel* model = context.GetModel();
  if (link.buildState[0] == kSeamBuildNothing || link.buildState[0] == kSeamBuildCorner) return;
  float widths[2] = {link.width[0], link.width[1]};
  if (link.cornerType[0] == kNoAllowance || link.cornerType[1] == kNoAllowance) widths[0] = widths[1] = 0;
  const CGeoRef element = GeometryOf(edge);
  CGeoRef offset;
  if (!element.IsEmpty() && (std::fabs(widths[0]) >= kNoWidth || std::fabs(widths[1]) >= kNoWidth)) {
    offset = g_geometry.OffsetElement(link.offsetSide < 0 ? -1 : -2, element, widths, CGeoRef{});
    FPoint s, e;
    CGeoRef r1, r2;
    if (!offset.IsEmpty()) {
      g_geometry.GetEndPoints(offset, &r1, &r2, &s, &e);
      if (Distance(s, e) < kShortEdge) {
        // Too short to cut against its neighbours: its chord extended by the mean width.
        const float reach = (widths[0] + widths[1]) / 2, d = Distance(s, e);
        const FPoint u = d > 0 ? FPoint{(e.x - s.x) / d, (e.y - s.y) / d} : FPoint{1, 0};
        const FPoint a = {s.x - u.x * reach, s.y - u.y * reach}, b = {e.x + u.x * reach, e.y + u.y * reach};
        offset = g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
      }
    }
  }
  if (link.seamLine != 0) {
    CShape line;
    // A seam line number that names a deleted element is treated as none, so that
    // the edge gets a seam line again.
    if (model->GetElement(SizedId(link.seamLine), line) != 0) {
      CSeamLineLink k;
      ReadLineLinkOf(line, k);
      k.owner = link.ownNumber;
      for (int32_t* slot : {&k.startCorner[0], &k.startCorner[1], &k.endCorner[0], &k.endCorner[1]})
        DeleteSlot(context, *model, *slot);
      if (model->GetElement(SizedId(link.seamLine), line) != 0)
        StoreSeamLine(*model, link.seamLine, line, offset, &k);
      RefreshNotches(context, link.ownNumber);
      return;
    }
    link.seamLine = 0;
  }
  CSeamLineLink k;
  k.owner = link.ownNumber;
  if (offset.IsEmpty()) {
    RefreshNotches(context, link.ownNumber);
    return;
  }
  const int32_t number = InsertSeamElement(*model, offset, link.ownNumber, k, true);
  if (number > 0) {
    link.seamLine = number;
    uint8_t bytes[CSeamEdgeLink::kSize];
    link.Write(bytes);
    edge.SetLink(kLinkAttach, bytes);
  }
  RefreshNotches(context, link.ownNumber);
}

void CPieceTool::RefreshNotches(CCommandContext& context, int32_t edgeNumber) {
  auto* param = dynamic_cast<CParamPatternModel*>(context.GetModel());
  if (param == nullptr) return;
  CIntArray related;
  param->CollectRelatedElements(1, SizedId(edgeNumber), related);
  for (int i = 0; i < related.GetSize(); ++i) {
    CShape s;
    if (param->GetElement(SizedId(related.GetAt(i)), s) == 0 || s.GetType() != kGeomTwoArmMark) continue;
    // Written again (our shapes keep no attribute mark to clear), the notch is on
    // the change list, so the grading pass recomputes it on the new seam line.
    param->UpdateElement(kUpdateGeometry | kUpdateGeomData, SizedId(related.GetAt(i)), s);
  }
}
