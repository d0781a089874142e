// Plane geometry kernel on element geometries: sides of and nearest points on point
// lists and arcs, moving whole geometries, and the crossing of two elements.
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"

namespace {

double Dist(const FPoint& a, const FPoint& b) {
  return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// The segment of a point list that PointSideOfPolyline judges the side by.
int ChooseSideSegment(const FPoint* pts, int n, const FPoint& q) {
  if (n == 2) return 0;
  int vertex = 0;
  double best = 9999.9;
  for (int i = 0; i < n; ++i) {
    double d = Dist(pts[i], q);
    if (d <= best) best = d, vertex = i;
  }
  const double vertexDist = best;
  int chosen = -1;
  double bestSeg = 9999.9;
  for (int j = 0; j + 1 < n; ++j) {
    LineEquation eq;
    if (CalcLineEquation(pts[j], pts[j + 1], &eq) != 0) continue;
    FPoint foot;
    ProjectPointOnLine(q, eq, &foot);
    if (TestPointInSegmentBox(foot, pts[j], pts[j + 1]) == 0) continue;
    float sd;
    SignedDistanceToLine(q, eq, &sd);
    double d = std::fabs(sd);
    if (d <= vertexDist && d <= bestSeg) bestSeg = d, chosen = j;
  }
  if (chosen >= 0) return chosen;
  if (vertex == 0) return 0;
  if (vertex == n - 1) return n - 2;
  // An inner vertex with no foot on either side: the segment whose line lies
  // farther from q decides.
  SegmentRecord before, after;
  MakeSegment(pts[vertex - 1], pts[vertex], &before);
  MakeSegment(pts[vertex], pts[vertex + 1], &after);
  float d1, d2;
  DistanceToSegmentLine(before, q, &d1);
  DistanceToSegmentLine(after, q, &d2);
  return d1 <= d2 ? vertex : vertex - 1;
}

}  // namespace

int16_t PointSideOfPolyline(const FPoint* points, int count, const FPoint& p) {
  if (count < 2) return 0;
  int j = ChooseSideSegment(points, count, p);
  SegmentRecord seg;
  if (MakeSegment(points[j], points[j + 1], &seg) != 0) return 0;
  return SideOfSegment(seg, p);
}

int16_t NearestPointOnElement(int type, const FPoint& p, const void* geometry, int count,
                              FPoint* out) {
  if (type == kGeomLine || type == kGeomSmoothCurve || type == kGeomPolyline) {
    const auto* pts = static_cast<const FPoint*>(geometry);
    double best = 9999;
    int found = -1;
    for (int i = 0; i + 1 < count; ++i) {
      SegmentRecord seg;
      FPoint foot;
      MakeSegment(pts[i], pts[i + 1], &seg);
      ProjectPointOnSegment(seg, p, &foot);
      if (std::fabs(seg.length - Dist(foot, pts[i]) - Dist(foot, pts[i + 1])) > 0.01) continue;
      double d = Dist(foot, p);
      if (d < best) {
        best = d;
        found = i;
        *out = foot;
      }
    }
    return static_cast<int16_t>(found < 0 ? 0 : found);
  }
  *out = p;
  if (type != kGeomArc) return 0;
  const auto& arc = *static_cast<const ArcRecord*>(geometry);
  SegmentRecord line;
  FPoint cut[2];
  MakeSegment(p, {arc.cx, arc.cy}, &line);
  if (IntersectSegmentCircle(line, arc, &cut[0], &cut[1]) == -1) return 0;
  double d[2];
  for (int i = 0; i < 2; ++i) d[i] = TestPointOnArc(arc, cut[i]) == 0 ? Dist(cut[i], p) : 9999;
  if (d[0] < d[1]) *out = cut[0];
  else if (d[1] < d[0]) *out = cut[1];
  return 0;
}

int16_t RotateAndMoveGeometry(int type, const void* geometry, int count, const FPoint& centre,
                              float angleDeg, const FPoint& target, void* out) {
  const double mx = static_cast<double>(target.x) - centre.x;
  const double my = static_cast<double>(target.y) - centre.y;
  auto place = [&](const FPoint& p) {
    FPoint r;
    RotatePoint(centre, angleDeg, p, &r);
    return FPoint{static_cast<float>(r.x + mx), static_cast<float>(r.y + my)};
  };
  switch (type) {
    case kGeomLine: {
      const auto& seg = *static_cast<const SegmentRecord*>(geometry);
      MakeSegment(place(seg.Start()), place(seg.End()), static_cast<SegmentRecord*>(out));
      break;
    }
    case kGeomArc: {
      ArcRecord arc = *static_cast<const ArcRecord*>(geometry);
      FPoint c = place({arc.cx, arc.cy});
      arc.cx = c.x;
      arc.cy = c.y;
      arc.startAngle += angleDeg;
      arc.endAngle += angleDeg;
      *static_cast<ArcRecord*>(out) = arc;
      break;
    }
    case kGeomSmoothCurve: {
      const auto* in = static_cast<const FPoint*>(geometry);
      auto* dst = static_cast<FPoint*>(out);
      if (count < 0) count = 0;
      FPoint cell = in[count];  // read before writing: `out` may be `geometry`
      for (int i = 0; i < count; ++i) dst[i] = place(in[i]);
      dst[count] = cell;
      break;
    }
    case kGeomText: {
      float rec[9];
      std::memcpy(rec, geometry, sizeof rec);
      FPoint anchor = place({rec[0], rec[1]});
      rec[0] = anchor.x;
      rec[1] = anchor.y;
      rec[7] += angleDeg;
      std::memcpy(out, rec, sizeof rec);
      break;
    }
    default:
      break;
  }
  return 0;
}
