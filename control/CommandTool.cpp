/*
 * Implements the geometric constructions and the interactive pick that command tools share. The
 * constructions follow one path: references are expanded through g_geometry into coordinates, the
 * arithmetic is done on plain points, and any result goes back as a new reference. An empty
 * reference or a zero stands for input that cannot be used, so callers must test for it. The pick
 * loop instead takes its messages and candidates from a port and turns to g_geometry only to count
 * or chain what was found. Apart from the destructor, which releases the buffer, the code here
 * touches none of the tool's own fields.
 */
#include "control/CommandTool.h"
#include "control/ToolGeometry.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"

// The vertices a component is walked by: a line's two ends, else its drawn course.
std::vector<FPoint> ComponentVertices(CGeometryEngine& engine, CGeoRef component) {
  CExpansion x;
  engine.Expand(component, x);
  std::vector<FPoint> out;
  if (!x.HasArrays()) return out;
  if (x.kind == kGeomLine) {
    SegmentRecord seg;
    // A byte copy reads the record without relying on the type or alignment of the expansion's
    // buffer.
    std::memcpy(static_cast<void*>(&seg), x.points, sizeof seg);
    out = {seg.Start(), seg.End()};
    return out;
  }
  if (x.kind == kGeomPoint) {
    out = {x.First()};
    return out;
  }
  if (x.kind == kGeomSmoothCurve) {
    const int n = x.CountWord();
    // Fewer than two control points span no course, and a count of 0 would make the size below
    // negative before its cast to size_t.
    if (n < 2) return out;
    // Room for eight points per span plus the last one: 4 control points give 3 * 8 + 1 = 25. The
    // vector is then cut to the count actually produced.
    std::vector<FPoint> smooth(static_cast<size_t>((n - 1) * 8 + 1));
    int count = 0;
    if (SmoothCurve(3, reinterpret_cast<const FPoint*>(x.points), n, smooth.data(), &count) == 0)
      smooth.resize(static_cast<size_t>(count));
    else
      smooth.clear();
    return smooth;
  }
  FPoint* list = nullptr;
  int16_t n = 0;
  engine.GetPrimitivePoints(x.kind, x.points, x.CountWord(), &list, &n);
  if (list != nullptr) out.assign(list, list + n);
  // The list belongs to this function once filled, so it is released only after its points are
  // copied.
  FreeMem(list);
  return out;
}

namespace {

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

CCommandTool::~CCommandTool() {
  FreeMem(m_buffer);
  m_buffer = nullptr;
}

int16_t CCommandTool::SideOfElement(CGeoRef point, CGeoRef element) {
  if (point.IsEmpty()) return 0;
  CExpansion px;
  g_geometry.Expand(point, px);
  if (px.kind != kGeomPoint || !px.HasArrays()) return point.kind == kRefTagged ? px.kind : point.kind;
  const FPoint p = px.First();

  // The component whose vertex lies nearest the point, and that vertex.
  std::vector<FPoint> best;
  size_t at = 0;
  // Also the search limit: when no vertex is nearer than this, best stays empty and the result is
  // 0.
  float nearest = 9999.9f;
  const uint16_t components = CGeometryEngine::GetComponentCount(element);
  // Component numbers start at 1 and the range is inclusive, so (i, i) fetches a single one.
  for (uint16_t i = 1; i <= components; ++i) {
    std::vector<FPoint> v = ComponentVertices(g_geometry, g_geometry.GetComponents(element, i, i));
    for (size_t k = 0; k < v.size(); ++k) {
      const float d = Distance(p, v[k]);
      if (d < nearest) {
        nearest = d;
        best = v;
        at = k;
      }
    }
  }
  if (best.size() < 2) return 0;
  // The segment: the first or last one at the ends, else toward the nearer neighbour.
  size_t first = at;
  if (at == 0) {
    first = 0;
  } else if (at + 1 == best.size()) {
    first = at - 1;
  } else if (Distance(p, best[at - 1]) < Distance(p, best[at + 1])) {
    first = at - 1;
  }
  LineEquation eq;
  // The two vertices must stay in stored order, since swapping them would flip the sign of the
  // result.
  if (CalcLineEquation(best[first], best[first + 1], &eq) != 0) return 0;
  float d = 0;
  SignedDistanceToLine(p, eq, &d);
  if (std::fabs(d) <= 0.001f) return 0;
  return d > 0 ? 1 : -1;
}

CGeoRef CCommandTool::MakeParabolaCurve(int16_t n, CGeoRef p0, CGeoRef p1, CGeoRef p2) {
  FPoint a, b, c;
  for (auto [ref, out] : {std::pair{p0, &a}, std::pair{p1, &b}, std::pair{p2, &c}}) {
    CExpansion x;
    g_geometry.Expand(ref, x);
    if (x.kind != kGeomPoint || !x.HasArrays()) return {};
    *out = x.First();
  }
  std::vector<CGeoRef> points{p0};
  // The end references are reused and only the inner points are made. At t = 0 the formula gives
  // a, at t = 1 it gives c, and b only steers the course: x values 0, 4, 8 with n = 3 give 0 + 2 +
  // 1 = 3 at t = 0.5. The body runs only for n >= 3, so n - 1 is never zero.
  for (int k = 1; k <= n - 2; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n - 1);
    const float x = a.x + t * (b.x - a.x) + t * t * (c.x - b.x);
    const float y = a.y + t * (b.y - a.y) + t * t * (c.y - b.y);
    points.push_back(g_geometry.MakePoint(&x, &y));
  }
  points.push_back(p2);
  return g_geometry.MakeCurveFromPoints(
      g_geometry.MakeCompositeFromArray(points.data(), static_cast<int16_t>(points.size())));
}

CGeoRef CCommandTool::MakeThreePointArc(CGeoRef a, CGeoRef b, CGeoRef c) {
  FPoint pa, pb, pc;
  for (auto [ref, out] : {std::pair{a, &pa}, std::pair{b, &pb}, std::pair{c, &pc}}) {
    CExpansion x;
    g_geometry.Expand(ref, x);
    if (x.kind != kGeomPoint || !x.HasArrays()) return {};
    *out = x.First();
  }
  // No circle runs through three points on a line: the caller gets the line itself.
  LineEquation eq;
  if (CalcLineEquation(pa, pc, &eq) == 0) {
    float d = 0;
    SignedDistanceToLine(pb, eq, &d);
    // The distance is to the unbounded line, so B may lie beyond C: A (0,0), B (15,0.02), C (10,0)
    // still gives the line from A to C.
    if (std::fabs(d) <= 0.03f) return g_geometry.MakeLine(a, c);
  }
  return g_geometry.MakeArcThroughPoints(a, b, c);
}

CGeoRef CCommandTool::PickInPiece(int16_t mode, CPickPort& port, int32_t pieceId, CIntArray& list) {
  CGeoRef shown;
  PickMessage message;
  // The loop waits for each message rather than polling an empty queue.
  while (port.WaitMessage(message)) {
    switch (message.kind) {
      case PickMessage::kRightDown:
        port.ShowCandidate(shown, {});
        return {};
      case PickMessage::kQuit:
        return {};
      case PickMessage::kMove: {
        CIntArray numbers;
        const CGeoRef candidate = port.SnapCandidates(message.world, pieceId, numbers);
        port.ShowCandidate(shown, candidate);
        // Remembered so that the next move or a right click can restore its normal drawing.
        shown = candidate;
        break;
      }
      case PickMessage::kLeftDown: {
        if (mode == 1 && list.GetSize() > 0) {
          // List order decides, not nearness. A click that misses them all keeps the loop waiting,
          // without trying the snap search.
          for (int i = 0; i < list.GetSize(); ++i) {
            const CGeoRef hit = port.HitElement(list.GetAt(i), pieceId, message.world);
            if (!hit.IsEmpty()) return hit;
          }
          break;
        }
        CIntArray numbers;
        const CGeoRef found = port.SnapCandidates(message.world, pieceId, numbers);
        if (found.IsEmpty()) break;
        const uint16_t count = CGeometryEngine::GetComponentCount(found);
        if (mode == 1) {
          if (count == 1) return found;
        } else if (mode == 2) {
          // Repeated numbers are dropped in order of first appearance: 5, 7, 5 becomes 5, 7.
          CIntArray once;
          for (int i = 0; i < numbers.GetSize(); ++i)
            if (once.Find(numbers.GetAt(i)) < 0) once.Add(numbers.GetAt(i));
          CGeoRef chain;
          int32_t* ids = nullptr;
          const int16_t chained = g_geometry.ChainComponents(3, &message.world, found, &chain, &ids);
          FreeMem(ids);
          // The caller's list is replaced only once a chain is accepted, so a rejected click
          // leaves it intact.
          if (chained > 1) {
            list.RemoveAll();
            for (int i = 0; i < once.GetSize(); ++i) list.Add(once.GetAt(i));
            return chain;
          }
        } else if (mode == 3) {
          list.RemoveAll();
          for (int i = 0; i < numbers.GetSize(); ++i) list.Add(numbers.GetAt(i));
          return found;
        }
        break;
      }
      default:
        port.Dispatch(message);
        break;
    }
  }
  return {};
}

void MapPointsBetweenBoxes(const FPoint& a1, const FPoint& a2, const FPoint& b1, const FPoint& b2,
                           const FPoint* in, FPoint* out, int count) {
  // The sign of the extents is kept, so a target box running the other way mirrors the points.
  const auto scale = [](float from, float to) {
    return std::fabs(from) >= 0.01f && std::fabs(to) >= 0.01f ? to / from : 1.0f;
  };
  const float sx = scale(a2.x - a1.x, b2.x - b1.x);
  const float sy = scale(a2.y - a1.y, b2.y - b1.y);
  // With x running from 0 to 10 in the source and 5 to 25 in the target, the scale is 2 and x = 3
  // lands on 11. Both coordinates are read before the write, so in and out may be the same array.
  for (int i = 0; i < count; ++i)
    out[i] = {(in[i].x - a1.x) * sx + b1.x, (in[i].y - a1.y) * sy + b1.y};
}
