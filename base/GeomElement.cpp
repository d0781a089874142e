// Plane geometry kernel on element geometries: sides of and nearest points on point
// lists and arcs, moving whole geometries, and the crossing of two elements.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"

namespace {

using geom::Dist;

// The segment of a point list that PointSideOfPolyline judges the side by.
int ChooseSideSegment(const FPoint* pts, int n, const FPoint& q) {
  // Needs n >= 2, which the caller checks. The result j names the segment from pts[j] to pts[j +
  // 1].
  if (n == 2) return 0;
  int vertex = 0;
  double best = 9999.9;
  for (int i = 0; i < n; ++i) {
    double d = Dist(pts[i], q);
    // On equal distances the later vertex wins, so in a closed list whose first and last points
    // coincide the last one is taken, never index 0.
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
    // Only a foot inside the segment's box counts; otherwise the endless line through a distant
    // segment could pass close to q and win.
    if (TestPointInSegmentBox(foot, pts[j], pts[j + 1]) == 0) continue;
    float sd;
    SignedDistanceToLine(q, eq, &sd);
    double d = std::fabs(sd);
    // A segment must be at least as near as the nearest vertex. With that vertex 2 away, a segment
    // whose foot is 5 away is dropped.
    if (d <= vertexDist && d <= bestSeg) bestSeg = d, chosen = j;
  }
  if (chosen >= 0) return chosen;
  if (vertex == 0) return 0;
  // An end vertex touches one segment only: with n = 5, vertex 4 gives segment 3.
  if (vertex == n - 1) return n - 2;
  // An inner vertex with no foot on either side: the segment whose line lies
  // farther from q decides.
  SegmentRecord before, after;
  MakeSegment(pts[vertex - 1], pts[vertex], &before);
  MakeSegment(pts[vertex], pts[vertex + 1], &after);
  float d1, d2;
  DistanceToSegmentLine(before, q, &d1);
  DistanceToSegmentLine(after, q, &d2);
  // Segment vertex - 1 ends at the vertex and segment vertex starts there. Distances 1 before and
  // 3 after choose the one after, as does a tie.
  return d1 <= d2 ? vertex : vertex - 1;
}

}  // namespace

// The side is judged from one chosen segment, not the whole list. 0 also comes back for fewer than
// two points or when the segment cannot be made.
int16_t PointSideOfPolyline(const FPoint* points, int count, const FPoint& p) {
  if (count < 2) return 0;
  int j = ChooseSideSegment(points, count, p);
  SegmentRecord seg;
  if (MakeSegment(points[j], points[j + 1], &seg) != 0) return 0;
  return SideOfSegment(seg, p);
}

// For the point-list types, a line included, `geometry` is `count` points and the result is the
// index of the segment holding the nearest foot. For an arc it is one ArcRecord, `count` is not
// used and the result is 0.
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
      // A foot on the segment splits its length in two: 4 + 6 = 10. One lying 3 past the end gives
      // 13 + 3 against 10 and is passed over.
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
  // From here `out` stays p itself unless a cut on the arc is found.
  if (type != kGeomArc) return 0;
  const auto& arc = *static_cast<const ArcRecord*>(geometry);
  SegmentRecord line;
  FPoint cut[2];
  MakeSegment(p, {arc.cx, arc.cy}, &line);
  if (IntersectSegmentCircle(line, arc, &cut[0], &cut[1]) == -1) return 0;
  double d[2];
  // The line through the centre cuts the circle on both sides. For radius 5 and p 8 from the
  // centre the cuts are 3 and 13 away; if the near one is off the arc it counts as 9999 and the
  // far one wins. With both off, neither is less and p stays.
  for (int i = 0; i < 2; ++i) d[i] = TestPointOnArc(arc, cut[i]) == 0 ? Dist(cut[i], p) : 9999;
  if (d[0] < d[1]) *out = cut[0];
  else if (d[1] < d[0]) *out = cut[1];
  return 0;
}

// Turns about `centre`, then shifts so that `centre` lands on `target`: from (1,1) to (4,5)
// everything moves by (3,4) after the turn. A line is a SegmentRecord here, not two points as in
// IntersectCurves.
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
      // The record is rebuilt from its placed ends, so the values derived from them, such as its
      // length, agree with the new position.
      MakeSegment(place(seg.Start()), place(seg.End()), static_cast<SegmentRecord*>(out));
      break;
    }
    case kGeomArc: {
      ArcRecord arc = *static_cast<const ArcRecord*>(geometry);
      FPoint c = place({arc.cx, arc.cy});
      arc.cx = c.x;
      arc.cy = c.y;
      // Both angles grow alike, which keeps the sweep. They are not wrapped: 350 turned by 20
      // becomes 370.
      arc.startAngle += angleDeg;
      arc.endAngle += angleDeg;
      *static_cast<ArcRecord*>(out) = arc;
      break;
    }
    case kGeomSmoothCurve: {
      const auto* in = static_cast<const FPoint*>(geometry);
      auto* dst = static_cast<FPoint*>(out);
      if (count < 0) count = 0;
      // The cell after the last point is carried over unplaced, so both arrays need room for count
      // + 1 cells.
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
      // Of the nine floats only the anchor (0 and 1) and the angle (7) change.
      rec[7] += angleDeg;
      std::memcpy(out, rec, sizeof rec);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Returns 1 with the crossing in `out`; 0 for no crossing or a type not handled; 2 or 3 when the
// first or second line cannot be made. `out` is written only with 1.
int16_t IntersectCurves(int type1, const void* geometry1, int count1, int type2,
                        const void* geometry2, int count2, const FPoint& ref, FPoint* out) {
  auto known = [](int t) { return t == kGeomLine || t == kGeomArc || t == kGeomSmoothCurve; };
  if (!known(type1) || !known(type2)) return 0;
  // Lines come as two points and are made into records first.
  SegmentRecord seg1, seg2;
  if (type1 == kGeomLine) {
    const auto* p = static_cast<const FPoint*>(geometry1);
    if (MakeSegment(p[0], p[1], &seg1) != 0) return 2;
  }
  if (type2 == kGeomLine) {
    const auto* p = static_cast<const FPoint*>(geometry2);
    if (MakeSegment(p[0], p[1], &seg2) != 0) return 3;
  }
  const void* g1 = type1 == kGeomLine ? static_cast<const void*>(&seg1) : geometry1;
  const void* g2 = type2 == kGeomLine ? static_cast<const void*>(&seg2) : geometry2;

  FPoint pair[2];
  std::vector<FPoint> many;  // a curve's crossings
  FPoint* found = pair;
  int count = 0;
  if (type1 == kGeomSmoothCurve || type2 == kGeomSmoothCurve) {
    if (type1 == kGeomSmoothCurve)
      IntersectCurveWith(static_cast<const FPoint*>(g1), count1, type2, g2, count2, &many);
    else
      IntersectCurveWith(static_cast<const FPoint*>(g2), count2, type1, g1, count1, &many);
    // Taken after the vector is filled, since growing it may move its storage.
    found = many.data();
    count = static_cast<int>(many.size());
  } else if (type1 == kGeomLine && type2 == kGeomLine) {
    count = IntersectSegmentLines(seg1, seg2, &found[0]) == -1 ? 0 : 1;
  } else {
    int r;
    if (type1 == kGeomArc && type2 == kGeomArc)
      r = IntersectCircles(*static_cast<const ArcRecord*>(g1), *static_cast<const ArcRecord*>(g2),
                           &found[0], &found[1]);
    else if (type1 == kGeomLine)
      r = IntersectSegmentCircle(seg1, *static_cast<const ArcRecord*>(g2), &found[0], &found[1]);
    else
      r = IntersectSegmentCircle(seg2, *static_cast<const ArcRecord*>(g1), &found[0], &found[1]);
    // The circle routines answer -1 for no crossing and 0 for two points; other results count as
    // one.
    count = r == -1 ? 0 : r == 0 ? 2 : 1;
  }
  if (count == 0) return 0;

  int best = 0;
  // A `ref` with both coordinates at 9999 or more means no preference, and the first crossing is
  // returned. Otherwise the nearest to `ref` wins, the later one on a tie.
  if (count > 1 && !(ref.x >= 9999 && ref.y >= 9999)) {
    double bestDist = Dist(found[0], ref);
    for (int i = 1; i < count; ++i) {
      double d = Dist(found[i], ref);
      if (d <= bestDist) bestDist = d, best = i;
    }
  }
  *out = found[best];
  return 1;
}
