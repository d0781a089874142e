// The seam outline of the working seam state: every edge offset by its widths to
// the side its direction and the mode give, neighbouring offsets cut or extended to
// meet. A preview in the geometry pool; nothing goes into the pattern.
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr float kNoWidth = 0.001f;
constexpr float kShortEdge = 0.8f;
constexpr int16_t kDrawEraseMode = -1;
constexpr int16_t kDrawSeamMode = 7;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The preview drawn (or erased) with the engine's commit mode off.
void DrawPreview(CCommandContext& context, const CGeoRef& r, int16_t mode) {
  if (r.IsEmpty()) return;
  const int16_t saved = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(&context, r, mode);
  g_geometry.SetCommitMode(saved);
}

// The point at `along` from a on the line a-b (negative: before a).
FPoint Along(const FPoint& a, const FPoint& b, float along) {
  const float d = Distance(a, b);
  if (d <= 0) return a;
  return {a.x + (b.x - a.x) * along / d, a.y + (b.y - a.y) * along / d};
}

// The trim point of component f with a neighbour: the crossing found from the end
// of f nearer the neighbour's start point, else that end itself.
CGeoRef TrimPoint(const CGeoRef& f, const FPoint& fStart, const FPoint& fEnd, const CGeoRef& neighbour,
                  const FPoint& neighbourStart) {
  const bool nearStart = Distance(fStart, neighbourStart) < Distance(fEnd, neighbourStart);
  const FPoint hint = nearStart ? fStart : fEnd;
  const CGeoRef hintRef = g_geometry.MakePoint(&hint.x, &hint.y);
  const CGeoRef crossing = g_geometry.Intersect(f, neighbour, hintRef);
  return crossing.GetKind() == kGeomPoint ? crossing : hintRef;
}

}  // namespace

float CPieceTool::EdgeWidth(int32_t id, int end) const {
  const int k = m_widthEdges.Find(id);
  return k >= 0 && k < kRoom ? m_edgeWidths[k][end] : DefaultSeamWidth();
}

void CPieceTool::BuildCorners(CCommandContext& context, const std::vector<int32_t>& work,
                              const std::vector<int>& componentOf, std::vector<CGeoRef>& seam) {
  CPatternModel* model = context.GetModel();
  const int n = static_cast<int>(work.size());
  for (int s = 0; s < 2 && n > 1; ++s) {
    for (int r = 0; r < m_cornerEdges[s].GetSize() && r < kRoom; ++r) {
      const int16_t type = static_cast<int16_t>(m_cornerTypes[s][r]);
      if (type < 2) continue;
      const int32_t own = m_cornerEdges[s].GetAt(r);
      int m = 0;
      while (m < n && work[static_cast<size_t>(m)] != own) ++m;
      if (m == n) continue;
      const int at = m_outlineEdges.Find(own);
      const int32_t d = at >= 0 && at < kDirectionSlots ? m_edgeDirections[at] : 1;
      // The neighbour at this vertex: the next edge of the ring when the vertex is
      // where the running order leaves this edge, else the previous one.
      const int other = ((d == -1 && s == 0) || (d == 1 && s == 1)) ? (m + 1) % n : (m + n - 1) % n;
      const int32_t neighbour = work[static_cast<size_t>(other)];
      const int c1 = componentOf[static_cast<size_t>(m)], c2 = componentOf[static_cast<size_t>(other)];
      CShape ownShape, nextShape;
      if (c1 < 0 || c2 < 0 || model == nullptr || model->GetElement(own, ownShape) == 0 ||
          model->GetElement(neighbour, nextShape) == 0)
        continue;
      CGeoRef r1, r2;
      FPoint start, end, ns, ne;
      g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(ownShape), &r1, &r2, &start, &end);
      const FPoint vertex = s == 0 ? start : end;
      // The neighbour's own record at this vertex is built by this one.
      g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(nextShape), &r1, &r2, &ns, &ne);
      const int side = std::hypot(vertex.x - ne.x, vertex.y - ne.y) <= std::hypot(vertex.x - ns.x, vertex.y - ns.y) ? 1 : 0;
      const int v = m_cornerEdges[side].Find(neighbour);
      if (v >= 0 && v < kRoom) {
        m_cornerShapes[side][v] = CGeoRef{};
        m_cornerTypes[side][v] = -std::abs(static_cast<int32_t>(type));
      }
      const float params[4] = {m_cornerParams[s][r][0], m_cornerParams[s][r][1], EdgeWidth(own, 0), EdgeWidth(own, 1)};
      m_cornerShapes[s][r] = BuildSeamCorner(context, type, own, neighbour, &seam[static_cast<size_t>(c1)],
                                             &seam[static_cast<size_t>(c2)], params, vertex,
                                             m_cornerRefElements[s][r]);
    }
  }
}

int16_t CPieceTool::ApplySeamAllowance(int16_t mode, CCommandContext& context) {
  CPatternModel* model = context.GetModel();
  // Edges without allowance leave the ring: their neighbours meet.
  std::vector<int32_t> work;
  for (int i = 0; i < m_outlineEdges.GetSize(); ++i)
    if (m_noSeamEdges.Find(m_outlineEdges.GetAt(i)) < 0) work.push_back(m_outlineEdges.GetAt(i));

  DrawPreview(context, m_seamOutline, kDrawEraseMode);
  m_seamOutline = CGeoRef{};
  for (auto& side : m_cornerShapes)
    for (CGeoRef& shape : side) {
      DrawPreview(context, shape, kDrawEraseMode);
      shape = CGeoRef{};
    }
  if (model == nullptr) return 0;

  // Offsets: one per edge that exists and has a width; componentOf[m] is working
  // position m's component (-1: none).
  std::vector<CGeoRef> raw;
  std::vector<int> componentOf(work.size(), -1);
  for (size_t m = 0; m < work.size(); ++m) {
    const int32_t id = work[m];
    CShape shape;
    if (model->GetElement(id, shape) == 0 || shape.GetType() < 0) continue;
    const CGeoRef element = g_geometry.MakeElementFromShape(shape);
    const float widths[2] = {EdgeWidth(id, 0), EdgeWidth(id, 1)};
    if (std::fabs(widths[0]) < kNoWidth && std::fabs(widths[1]) < kNoWidth) continue;
    const int at = m_outlineEdges.Find(id);
    const int32_t d = at >= 0 && at < kDirectionSlots ? m_edgeDirections[at] : 0;
    const int side = mode == 1 ? (d == 1 ? 1 : 2) : (d < 0 ? 1 : 2);
    CGeoRef copy = g_geometry.OffsetElement(static_cast<int16_t>(-side), element, widths, CGeoRef{});
    if (copy.IsEmpty()) continue;
    FPoint start, end;
    CGeoRef startRef, endRef;
    g_geometry.GetEndPoints(copy, &startRef, &endRef, &start, &end);
    if (Distance(start, end) < kShortEdge) {
      // Too short to cut against its neighbours: a chord extended by the mean width.
      const float reach = (widths[0] + widths[1]) / 2;
      const FPoint a = Along(start, end, -reach), b = Along(end, start, -reach);
      copy = g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
    }
    componentOf[m] = static_cast<int>(raw.size());
    raw.push_back(copy);
  }

  // Each offset cut or extended where it meets the one before and the one after.
  const int n = static_cast<int>(raw.size());
  std::vector<CGeoRef> joined;
  for (int f = 0; f < n; ++f) {
    const CGeoRef& previous = raw[(f + n - 1) % n];
    const CGeoRef& next = raw[(f + 1) % n];
    FPoint fs, fe, ps, pe, ns, ne;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(raw[f], &r1, &r2, &fs, &fe);
    g_geometry.GetEndPoints(previous, &r1, &r2, &ps, &pe);
    g_geometry.GetEndPoints(next, &r1, &r2, &ns, &ne);
    if (n < 2) {
      joined.push_back(raw[f]);
      continue;
    }
    const CGeoRef a = TrimPoint(raw[f], fs, fe, previous, ps);
    const CGeoRef b = TrimPoint(raw[f], fs, fe, next, ns);
    const bool forward = Distance(g_geometry.PointOf(b), fs) > Distance(g_geometry.PointOf(a), fs);
    const CGeoRef part = forward ? g_geometry.GetSubElement(raw[f], a, a, b, b) : g_geometry.GetSubElement(raw[f], b, b, a, a);
    joined.push_back(part.IsEmpty() ? raw[f] : part);
  }
  BuildCorners(context, work, componentOf, joined);
  if (!joined.empty()) m_seamOutline = g_geometry.MakeCompositeFromArray(joined.data(), static_cast<int16_t>(joined.size()));
  DrawPreview(context, m_seamOutline, kDrawSeamMode);
  for (const auto& side : m_cornerShapes)
    for (const CGeoRef& shape : side) DrawPreview(context, shape, kDrawSeamMode);
  return 0;
}
