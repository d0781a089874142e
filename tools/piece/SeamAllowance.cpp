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

  // Offsets: one per edge that exists and has a width.
  std::vector<CGeoRef> raw;
  for (const int32_t id : work) {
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
    if (!part.IsEmpty()) joined.push_back(part);
  }
  if (!joined.empty()) m_seamOutline = g_geometry.MakeCompositeFromArray(joined.data(), static_cast<int16_t>(joined.size()));
  DrawPreview(context, m_seamOutline, kDrawSeamMode);
  return 0;
}
