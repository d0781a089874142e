// The seam across a dart made smooth: the dart closed by turning the seam part beyond
// it about the dart, the joined seam replaced by a smooth curve through nine points
// spread evenly along it, the curve cut where the first leg crosses it, the part
// beyond turned back to the open dart, and the seam parts and legs replaced.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "control/DesignController.h"
#include "control/ToolGeometry.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr int kSeamPoints = 9;
constexpr float kFar = 1000.0f;
constexpr float kSidePoint = 250.0f;
constexpr float kInner = 0.5f;  // the closing direction is taken from this far inside
constexpr float kDegrees = 57.295776f;

FPoint Toward(FPoint from, FPoint to, float t) {
  const float d = Dist(from, to);
  if (d <= 0) return from;
  return {from.x + (to.x - from.x) * t / d, from.y + (to.y - from.y) * t / d};
}

FPoint Mid(const std::vector<FPoint>& line) {
  const float half = PolylineLength(line) / 2;
  float run = 0;
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const float d = Dist(line[k], line[k + 1]);
    if (run + d >= half && d > 0) {
      const float f = (half - run) / d;
      return {line[k].x + (line[k + 1].x - line[k].x) * f, line[k].y + (line[k + 1].y - line[k].y) * f};
    }
    run += d;
  }
  return line.empty() ? FPoint{} : line.back();
}

// 1 left of the line a->b, -1 right, 0 on it.
int Side(FPoint a, FPoint b, FPoint p) {
  const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// p turned about `centre` by `angle` degrees, then moved by target - centre.
FPoint Turn(FPoint p, FPoint centre, float angle, FPoint target) {
  const float r = angle / kDegrees, cs = std::cos(r), sn = std::sin(r);
  const float x = p.x - centre.x, y = p.y - centre.y;
  return {target.x + x * cs - y * sn, target.y + x * sn + y * cs};
}

// n points spread evenly along the polyline, its ends included.
std::vector<FPoint> Divide(const std::vector<FPoint>& line, int n) {
  std::vector<FPoint> out;
  const float total = PolylineLength(line);
  size_t k = 0;
  float run = 0;
  for (int i = 0; i < n; ++i) {
    const float at = total * static_cast<float>(i) / static_cast<float>(n - 1);
    while (k + 2 < line.size() && run + Dist(line[k], line[k + 1]) < at) run += Dist(line[k], line[k + 1]), ++k;
    const float d = Dist(line[k], line[k + 1]);
    const float f = d > 0 ? std::min(1.0f, (at - run) / d) : 0;
    out.push_back({line[k].x + (line[k + 1].x - line[k].x) * f, line[k].y + (line[k + 1].y - line[k].y) * f});
  }
  return out;
}

float Direction(FPoint from, FPoint to) {
  float a = std::atan2(to.y - from.y, to.x - from.x) * kDegrees;
  return a < 0 ? a + 360 : a;
}

}  // namespace

int16_t CPatternToolCore::SmoothNewDartSeam(CDesignController& c, CGeoRef record[3]) {
  const CGeoRef seam = record[0], legs = record[1];
  FPoint apex{};
  if (CGeometryEngine::GetComponentCount(seam) != 2 || CGeometryEngine::GetComponentCount(legs) != 2 ||
      (!PointOf(record[2], &apex) && !PointOf(Part(record[2], 1), &apex)))
    return 0;
  CGeoRef part[2] = {Part(seam, 1), Part(seam, 2)}, leg[2] = {Part(legs, 1), Part(legs, 2)};
  for (const CGeoRef& r : {part[0], part[1], leg[0], leg[1]})
    if (IdOf(r) == 0) return 0;
  std::vector<FPoint> line[2] = {ComponentVertices(g_geometry, part[0]), ComponentVertices(g_geometry, part[1])};
  const std::vector<FPoint> l1 = ComponentVertices(g_geometry, leg[0]), l2 = ComponentVertices(g_geometry, leg[1]);
  if (line[0].size() < 2 || line[1].size() < 2 || l1.size() < 2 || l2.size() < 2) return 0;

  // Each leg's apex end and seam end, seen from a point far inside the dart.
  const FPoint inside = Toward(Mid(line[0]), apex, kFar);
  const auto ends = [&](const std::vector<FPoint>& l, FPoint* apexEnd, FPoint* seamEnd) {
    const bool frontIn = Dist(l.front(), inside) <= Dist(l.back(), inside);
    *apexEnd = frontIn ? l.front() : l.back();
    *seamEnd = frontIn ? l.back() : l.front();
  };
  FPoint qa{}, sa{}, qb{}, sb{};
  ends(l1, &qa, &sa);
  ends(l2, &qb, &sb);
  // Closed at the shorter leg's length; the directions taken from just inside.
  const float len = std::min(Dist(qa, sa), Dist(qb, sb));
  const FPoint a1 = Toward(qa, sa, len), b1 = Toward(qb, sb, len);
  const FPoint innerA = Toward(a1, qa, kInner), innerB = Toward(b1, qb, kInner);
  const float theta = Direction(innerA, a1) - Direction(innerB, b1);
  // The seam part on the second leg's side is the one turned.
  const FPoint q = Toward(Mid(l1), Mid(l2), kSidePoint);
  const int qSide = Side(qa, sa, q);
  const int after = Side(qa, sa, Mid(line[1])) * qSide >= 1 ? 1 : 0;
  const int before = 1 - after;
  std::vector<FPoint> closed = line[before];
  if (Dist(closed.front(), a1) < Dist(closed.back(), a1)) std::reverse(closed.begin(), closed.end());
  std::vector<FPoint> turned;
  for (const FPoint& p : line[after]) turned.push_back(Turn(p, b1, theta, a1));
  if (Dist(turned.back(), a1) < Dist(turned.front(), a1)) std::reverse(turned.begin(), turned.end());
  closed.insert(closed.end(), turned.begin() + 1, turned.end());

  // The smooth seam, cut where the first leg crosses it.
  std::vector<float> points;
  for (const FPoint& p : Divide(closed, kSeamPoints)) points.insert(points.end(), {p.x, p.y});
  const CGeoRef smooth = g_geometry.MakeCurve(points.data(), kSeamPoints);
  FPoint x{};
  if (!Crossing(smooth, Line(qa, sa), a1, &x)) return 0;
  const CGeoRef pieces = g_geometry.SplitAtPoint(smooth, Point(x), Point(closed.front()), 1);
  if (CGeometryEngine::GetComponentCount(pieces) != 2) return 0;
  CGeoRef newPart[2];
  for (uint16_t k = 1; k <= 2; ++k) {
    const CGeoRef one = Part(pieces, k);
    const std::vector<FPoint> v = ComponentVertices(g_geometry, one);
    // The piece on the turned side goes back to the open dart.
    const bool beyond = !v.empty() && Side(qa, sa, Mid(v)) * qSide >= 1;
    if (beyond) {
      const float back = -theta;
      newPart[after] = g_geometry.RotateMoveElement(g_geometry.CloneElement(one), Point(a1), &back, Point(b1));
    } else {
      newPart[before] = one;
    }
  }
  if (newPart[0].IsEmpty() || newPart[1].IsEmpty()) return 0;
  // The legs end on the new seam: the first at the crossing, the second at the
  // crossing turned back with the seam beyond it.
  const FPoint xb = Turn(x, a1, -theta, b1);

  CGeoRef madeParts[2];
  for (int k = 0; k < 2; ++k) {
    const CGeoRef got = ReplaceElement(c, 1, IdOf(part[k]), g_geometry.MakeCompositeFromArray(&newPart[k], 1));
    madeParts[k] = CGeometryEngine::GetComponentCount(got) > 0 ? Part(got, 1) : part[k];
  }
  const CGeoRef newLegs = Insert(c, Pair(Line(qa, x), Line(qb, xb)),
                                 {GetElementIdNumber(IdOf(leg[0])), GetElementIdNumber(IdOf(leg[1]))});
  if (CGeometryEngine::GetComponentCount(newLegs) == 2) {
    Delete(c, IdOf(leg[0]));
    Delete(c, IdOf(leg[1]));
    record[1] = newLegs;
  }
  record[0] = Pair(madeParts[0], madeParts[1]);
  return 0;
}
