// New seam widths along a run of outline edges, built at once on the stored seam
// lines: each run edge offset by its width, neighbouring offsets joined, and edges
// picked for exclusion taken out of the run, their neighbours' seam lines joined
// directly across the gap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

namespace {

constexpr int16_t kLeaveAlone = 99;
constexpr float kShortEdge = 0.8f;
constexpr float kJoinedEnds = 0.1f;
constexpr float kBisectorReach = 1.0f;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
CGeoRef PointRef(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// One edge of the run with its stored state.
struct RunEdge {
  int32_t number = 0;
  CSeamEdgeLink link;
  CGeoRef element, offset;
  FPoint start, end;
  bool usable = false;
};

// The next edge along the running order of the outline.
int32_t NextAlong(const CSeamEdgeLink& link) { return link.offsetSide < 0 ? link.neighbour[1] : link.neighbour[0]; }

// Where an edge's offset meets a run neighbour's at their shared vertex: the crossing
// of the offsets, else the offset's crossing with the outline corner's bisector;
// the offset's own end when the two edges share no vertex.
FPoint Joint(const RunEdge& e, const RunEdge& other, const FPoint& vertex, const FPoint& ownEnd) {
  const bool shared = Distance(vertex, other.start) <= kJoinedEnds || Distance(vertex, other.end) <= kJoinedEnds;
  if (!shared || !other.usable || other.offset.IsEmpty()) return ownEnd;
  CGeoRef crossing = g_geometry.Intersect(e.offset, other.offset, PointRef(vertex));
  if (crossing.GetKind() == kGeomPoint) return g_geometry.PointOf(crossing);
  const FPoint far1 = Distance(vertex, e.start) <= Distance(vertex, e.end) ? e.end : e.start;
  const FPoint far2 = Distance(vertex, other.start) <= Distance(vertex, other.end) ? other.end : other.start;
  const auto toward = [&](const FPoint& q) {
    const float d = Distance(vertex, q);
    return d > 0 ? FPoint{vertex.x + (q.x - vertex.x) * kBisectorReach / d, vertex.y + (q.y - vertex.y) * kBisectorReach / d}
                 : vertex;
  };
  const FPoint a = toward(far1), b = toward(far2);
  const FPoint q = {vertex.x - (b.y - a.y), vertex.y + (b.x - a.x)};
  const CGeoRef bisector = g_geometry.MakeLineXY(&vertex.x, &vertex.y, &q.x, &q.y);
  crossing = g_geometry.Intersect(e.offset, bisector, PointRef(vertex));
  return crossing.GetKind() == kGeomPoint ? g_geometry.PointOf(crossing) : ownEnd;
}

}  // namespace

int16_t CPieceTool::ChangeSeamWidths(CToolController& c, CGeoRef* block) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr || block == nullptr) return 0;
  const std::vector<int32_t> picked = PickedIds(block[0]), excluded = PickedIds(block[1]), typed = PickedIds(block[2]);
  const auto isExcluded = [&](int32_t number) {
    return std::any_of(excluded.begin(), excluded.end(), [&](int32_t id) { return GetElementIdNumber(id) == number; });
  };

  // The run: the picked edges in running order, found through their seam links.
  std::vector<int32_t> numbers;
  for (int32_t id : picked) numbers.push_back(GetElementIdNumber(id));
  std::vector<int32_t> order;
  if (!numbers.empty()) {
    int32_t first = numbers[0];
    // Back to the first picked edge whose predecessor along the outline is not picked.
    for (size_t guard = 0; guard < numbers.size(); ++guard) {
      bool found = false;
      for (int32_t candidate : numbers) {
        CShape s;
        CSeamEdgeLink l;
        if (model->GetElement(SizedId(candidate), s) == 0 || !ReadEdgeLinkOf(s, l) || NextAlong(l) != first) continue;
        first = candidate;
        found = true;
        break;
      }
      if (!found) break;
    }
    for (int32_t at = first; order.size() < numbers.size();) {
      if (std::find(order.begin(), order.end(), at) != order.end() ||
          std::find(numbers.begin(), numbers.end(), at) == numbers.end())
        break;
      order.push_back(at);
      CShape s;
      CSeamEdgeLink l;
      if (model->GetElement(SizedId(at), s) == 0 || !ReadEdgeLinkOf(s, l)) break;
      at = NextAlong(l);
    }
    for (int32_t number : numbers)
      if (std::find(order.begin(), order.end(), number) == order.end()) order.push_back(number);
  }
  std::vector<RunEdge> run;
  for (int32_t number : order)
    if (!isExcluded(number)) run.push_back(RunEdge{number, {}, {}, {}, {}, {}, false});
  const int n = static_cast<int>(run.size());

  // Offsets with the default width or the typed one, on the side of the seam links.
  for (int i = 0; i < n; ++i) {
    RunEdge& e = run[static_cast<size_t>(i)];
    CShape shape;
    if (model->GetElement(SizedId(e.number), shape) == 0 || !ReadEdgeLinkOf(shape, e.link)) continue;
    e.element = g_geometry.MakeElementFromShape(shape);
    if (e.element.IsEmpty()) continue;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e.element, &r1, &r2, &e.start, &e.end);
    float widths[2] = {DefaultSeamWidth(), DefaultSeamWidth()};
    // Edge k of the typed ones takes text k; past the last text, the last one.
    const int texts = CGeometryEngine::GetComponentCount(block[3]);
    for (size_t k = 0; k < typed.size() && texts > 0; ++k) {
      if (GetElementIdNumber(typed[k]) != e.number) continue;
      const auto at = static_cast<uint16_t>(std::min(static_cast<int>(k) + 1, texts));
      widths[0] = widths[1] = g_geometry.EvalTextValue(&c, 6, g_geometry.GetComponents(block[3], at, at));
    }
    e.link.width[0] = widths[0];
    e.link.width[1] = widths[1];
    // The side the grading pass's hook uses too, so a later rebuild keeps it.
    e.offset = g_geometry.OffsetElement(e.link.offsetSide < 0 ? -1 : -2, e.element, widths, CGeoRef{});
    if (e.offset.IsEmpty()) continue;
    FPoint s, t;
    g_geometry.GetEndPoints(e.offset, &r1, &r2, &s, &t);
    if (Distance(s, t) < kShortEdge) {
      const float reach = (widths[0] + widths[1]) / 2, d = Distance(s, t);
      const FPoint u = d > 0 ? FPoint{(t.x - s.x) / d, (t.y - s.y) / d} : FPoint{1, 0};
      const FPoint a = {s.x - u.x * reach, s.y - u.y * reach}, b = {t.x + u.x * reach, t.y + u.y * reach};
      e.offset = g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
    }
    e.usable = true;
  }

  for (int i = 0; i < n; ++i) {
    RunEdge& e = run[static_cast<size_t>(i)];
    CShape line, edge;
    CSeamLineLink k;
    if (!e.usable || e.link.seamLine == 0 || model->GetElement(SizedId(e.link.seamLine), line) == 0 ||
        !ReadLineLinkOf(line, k) || model->GetElement(SizedId(e.number), edge) == 0)
      continue;
    const RunEdge& previous = run[static_cast<size_t>((i + n - 1) % n)];
    const RunEdge& next = run[static_cast<size_t>((i + 1) % n)];
    const RunEdge& atStart = e.link.offsetSide < 0 ? previous : next;
    const RunEdge& atEnd = e.link.offsetSide < 0 ? next : previous;
    FPoint os, oe;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e.offset, &r1, &r2, &os, &oe);
    const FPoint j1 = n > 1 ? Joint(e, atStart, e.start, os) : os;
    const FPoint j2 = n > 1 ? Joint(e, atEnd, e.end, oe) : oe;
    const CGeoRef part = g_geometry.GetSubElement(e.offset, PointRef(j1), PointRef(j1), PointRef(j2), PointRef(j2));
    if (g_geometry.StoreIntoShape(part.IsEmpty() ? e.offset : part, line) != 0 ||
        model->UpdateElement(kUpdateGeometry, SizedId(e.link.seamLine), line) == 0)
      continue;
    RefreshNotches(c, e.number);
    // Across an excluded edge the run neighbour becomes the neighbour; the corner
    // there is the joint just made, which the corner rebuild leaves alone.
    const RunEdge* sides[2] = {&atStart, &atEnd};
    for (int end = 0; end < 2 && n > 1; ++end) {
      const int32_t recorded = e.link.neighbour[end];
      if (sides[end]->number == recorded || !isExcluded(recorded)) continue;
      e.link.neighbour[end] = sides[end]->number;
      e.link.cornerType[end] = kLeaveAlone;
    }
    if (model->GetElement(SizedId(e.link.seamLine), line) != 0) WriteLineLink(*model, SizedId(e.link.seamLine), line, k);
    if (model->GetElement(SizedId(e.number), edge) != 0) WriteEdgeLink(*model, SizedId(e.number), edge, e.link);
  }

  // The excluded edges go, with their seam lines: the joined neighbours span their place.
  for (int32_t id : excluded) {
    CShape shape;
    CSeamEdgeLink link;
    if (model->GetElement(id, shape) == 0 || !ReadEdgeLinkOf(shape, link)) continue;
    const int32_t seamLine = link.seamLine;
    link.ownNumber = link.neighbour[0] = link.neighbour[1] = link.seamLine = 0;
    WriteEdgeLink(*model, id, shape, link);
    CElementPainter* painter = IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr;
    if (seamLine != 0) model->DeleteElementCascade(painter, SizedId(seamLine));
    model->DeleteElementCascade(painter, id);
  }
  return 0;
}
