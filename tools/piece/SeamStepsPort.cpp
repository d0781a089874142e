/*
 * Turns the picks and tables of the allowance steps into rows of g_pieceTool's seam state and
 * starts the allowance from them. SetEdgeList fills the outline that LocateCorner and EdgeAt
 * search for a picked point, so it has to run before them. Both look elements up through
 * m_controller, which is set by PreparePieceTool and by the calls that apply the allowance; while
 * it is null they find nothing.
 */
#include "tools/piece/SeamStepsPort.h"

#include <cmath>

#include "base/ElementId.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

CSeamStepsPort g_seamStepsPort;

namespace {

constexpr float kAtEnd = 0.01f;

// Leaves start and end unwritten on failure: no controller or model, an element that is not found,
// or a negative shape type, which means no geometry.
bool EdgeEnds(CToolController* c, int32_t id, FPoint* start, FPoint* end) {
  CShape shape;
  if (c == nullptr || c->GetModel() == nullptr || c->GetModel()->GetElement(id, shape) == 0 || shape.GetType() < 0)
    return false;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(shape), &r1, &r2, start, end);
  return true;
}

// Only the first component counts; further picks in the same reference are ignored.
FPoint PointOfPick(const CGeoRef& r) {
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(r, 1, 1), x);
  return x.First();
}

}  // namespace

float CSeamStepsPort::Length(const CGeoRef& r) {
  float total = 0;
  // Components are numbered from 1; an empty reference has none and gives 0.
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(r); ++i)
    total += g_geometry.GetLength(g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
  return total;
}

void CSeamStepsPort::ApplyNotchRecord(CToolController&, const CGeoRef&, CParRecord&) {}

bool CSeamStepsPort::LocateCorner(const CGeoRef& corner, int32_t* element, int* side) {
  const FPoint p = PointOfPick(corner);
  // Neighbouring edges share a vertex, so several ends can match: the edge listed first wins, and
  // its start is tried before its end.
  for (int i = 0; i < g_pieceTool.m_outlineEdges.GetSize(); ++i) {
    FPoint s, e;
    if (!EdgeEnds(m_controller, g_pieceTool.m_outlineEdges.GetAt(i), &s, &e)) continue;
    for (int end = 0; end < 2; ++end) {
      const FPoint& q = end == 0 ? s : e;
      if (std::hypot(p.x - q.x, p.y - q.y) <= kAtEnd) {
        *element = g_pieceTool.m_outlineEdges.GetAt(i);
        *side = end;
        return true;
      }
    }
  }
  return false;
}

int32_t CSeamStepsPort::FurtherElement(CToolController&, const CGeoRef& reference) {
  // The element of the first pick: its number, as the corner records keep it.
  if (CGeometryEngine::GetComponentCount(reference) == 0) return 0;
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(reference, 1, 1), &pattern, &id);
  return id == 0 ? 0 : GetElementIdNumber(id);
}

void CSeamStepsPort::FinishSeamAllowance(CToolController& c, const CornerTables& corners) {
  m_controller = &c;
  for (int s = 0; s < 2; ++s) {
    g_pieceTool.m_cornerEdges[s].RemoveAll();
    // Row r ties the arrays together: entry r of m_cornerEdges[s] names the edge whose type,
    // parameters and reference element sit in slot r. Entries past kRoom are dropped.
    for (size_t r = 0; r < corners.side[s].size() && r < CSeamState::kRoom; ++r) {
      const CornerEntry& entry = corners.side[s][r];
      g_pieceTool.m_cornerEdges[s].Add(entry.element);
      g_pieceTool.m_cornerTypes[s][r] = entry.kind;
      g_pieceTool.m_cornerParams[s][r][0] = entry.first;
      g_pieceTool.m_cornerParams[s][r][1] = entry.second;
      g_pieceTool.m_cornerRefElements[s][r] = entry.further;
    }
  }
  g_pieceTool.ApplySeamAllowance(1, c);
}

bool CSeamStepsPort::EdgeAt(const CGeoRef& point, int32_t* element, FPoint* start, FPoint* end) {
  const FPoint p = PointOfPick(point);
  for (int i = 0; i < g_pieceTool.m_outlineEdges.GetSize(); ++i) {
    const int32_t id = g_pieceTool.m_outlineEdges.GetAt(i);
    CShape shape;
    if (m_controller == nullptr || m_controller->GetModel()->GetElement(id, shape) == 0) continue;
    // The hit may lie anywhere along the edge, unlike in LocateCorner, which accepts ends only.
    if (!shape.HitTest(p, kAtEnd) || !EdgeEnds(m_controller, id, start, end)) continue;
    *element = id;
    return true;
  }
  return false;
}

void CSeamStepsPort::AddEdgeWidths(int32_t element, SeamWidths widths) {
  // An edge already listed has its widths overwritten in place, even when the list is full; only a
  // new edge is turned away then.
  int k = g_pieceTool.m_widthEdges.Find(element);
  if (k < 0) {
    if (g_pieceTool.m_widthEdges.GetSize() >= CSeamState::kRoom) return;
    g_pieceTool.m_widthEdges.Add(element);
    k = g_pieceTool.m_widthEdges.GetSize() - 1;
  }
  g_pieceTool.m_edgeWidths[k][0] = widths.start;
  g_pieceTool.m_edgeWidths[k][1] = widths.end;
}

void CSeamStepsPort::ApplySeamAllowance(CToolController& c, int16_t mode) {
  m_controller = &c;
  g_pieceTool.ApplySeamAllowance(mode, c);
}

void CSeamStepsPort::PreparePieceTool(CToolController& c) {
  m_controller = &c;
  g_pieceTool.ResetSeamState(&c);
}

void CSeamStepsPort::SetEdgeList(const std::vector<int32_t>& edges) {
  g_pieceTool.m_outlineEdges.RemoveAll();
  // An outline longer than the state holds gets no allowance rather than a part of one.
  if (edges.size() > static_cast<size_t>(CSeamState::kRoom)) return;
  const int32_t size = CurrentSizeId();
  for (size_t i = 0; i < edges.size(); ++i) {
    // The sign moves into the direction slot: -12 is stored as element 12 of the current size with
    // direction -1.
    g_pieceTool.m_outlineEdges.Add(PackElementId(std::abs(edges[i]), size, 0));
    g_pieceTool.m_edgeDirections[i] = edges[i] < 0 ? -1 : 1;
  }
}
