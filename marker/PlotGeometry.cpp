/*
 * Orders the elements of an outline into a closed chain and cuts shapes down to what lies in a
 * box. ClipShapeToBox turns line-like shapes into points for ClipPolylineToBox, which walks the
 * vertices, takes border points from SegmentBoxCrossing or ClipSegment, joins the parts that touch
 * and stores them as new polylines. Ordering and clipping share one joining distance, while the
 * vertex test uses a slightly grown box so that points on the border count as inside. Nothing is
 * kept between calls; results go into the caller's lists and arrays.
 */
#include "marker/PlotGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "pattern/ShapeList.h"

namespace {

// Also the distance at which ClipPolylineToBox joins parts, so changing it affects clipping as
// well as outline ordering.
constexpr float kEndsMeet = 0.01f;        // two element ends join
constexpr float kDistinct = 0.001f;       // two outline points are one
constexpr float kArcDistinctEnds = 0.05f; // an arc with closer ends gives no points
constexpr float kInsideTolerance = 0.001f;
// Added on all four sides for the vertex test of ClipPolylineToBox; crossings are still worked out
// on the box as given.
constexpr float kBoxGrowth = 0.01f;
constexpr float kCrossingApart = 0.03f;   // a crossing this near its vertex is the vertex

using Chain = std::vector<FPoint>;

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

bool IsOutlineType(int type) {
  return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
}

// Start and end point of a line-like shape.
bool EndPoints(const CShape& shape, FPoint* start, FPoint* end) {
  float p[4];
  // Any answer other than two points counts as having no ends, which makes OrderOutlineIds fail.
  if (shape.GetPoints(p) != 2) return false;
  *start = {p[0], p[1]};
  *end = {p[2], p[3]};
  return true;
}

Chain ToChain(const CPointArray& points) {
  return Chain(points.GetData(), points.GetData() + points.GetSize());
}

// The box from four values in any corner order.
CBoundBox NormalBox(const float box[4]) { return CBoundBox(box[0], box[1], box[2], box[3]); }

}  // namespace

// Starts from the first id, run forward, and joins elements greedily by their ends. It then
// measures the outline's orientation and turns the whole chain round if needed. `ids` is rewritten
// only at the end or on failure.
int16_t OrderOutlineIds(const CShapeGroup& group, CIntArray& ids, CIntArray* unjoined) {
  if (unjoined) unjoined->RemoveAll();
  const int n = ids.GetSize();
  if (n == 0) return 0;
  // Every failure leaves both lists empty, so no half-ordered outline reaches the caller.
  auto fail = [&ids, unjoined] {
    ids.RemoveAll();
    if (unjoined) unjoined->RemoveAll();
    return int16_t{1};
  };
  std::vector<const CShape*> shapes(static_cast<size_t>(n), nullptr);
  std::vector<FPoint> starts(static_cast<size_t>(n)), ends(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const CShape* shape = group.GetShape(ids.GetAt(i) - 1);
    if (shape == nullptr || !IsOutlineType(shape->GetType())) return fail();
    if (!EndPoints(*shape, &starts[size_t(i)], &ends[size_t(i)])) return fail();
    shapes[size_t(i)] = shape;
  }

  // Chain: each time, the first unused entry whose start (else whose end) meets the
  // current point.
  std::vector<bool> used(static_cast<size_t>(n), false);
  std::vector<int32_t> chain{ids.GetAt(0)};
  // Runs parallel to `chain`: the position in the input for each signed id, used to find the shape
  // and its ends again.
  std::vector<size_t> order{0};
  used[0] = true;
  const FPoint chainStart = starts[0];
  FPoint current = ends[0];
  for (bool took = true; took;) {
    took = false;
    // The search starts again from the first entry after each join, so where several elements
    // meet, the earliest unused one in the list wins.
    for (int i = 0; i < n && !took; ++i) {
      const size_t k = size_t(i);
      if (used[k]) continue;
      if (Distance(starts[k], current) < kEndsMeet) {
        chain.push_back(ids.GetAt(i));
        current = ends[k];
      } else if (Distance(ends[k], current) < kEndsMeet) {
        chain.push_back(-ids.GetAt(i));
        current = starts[k];
      } else {
        continue;
      }
      used[k] = true;
      order.push_back(k);
      took = true;
    }
  }
  // The last end must come back to the start of the first element. A single element passes when
  // its own two ends meet.
  if (Distance(current, chainStart) > kEndsMeet) return fail();

  // The outline polygon in chain order, to learn its orientation.
  Chain polygon;
  CPointArray points;
  for (size_t c = 0; c < order.size(); ++c) {
    const CShape& shape = *shapes[order[c]];
    Chain element;
    if (shape.GetType() == kGeomArc && Distance(starts[order[c]], ends[order[c]]) <= kArcDistinctEnds) {
      // An arc whose ends nearly meet adds nothing to the outline.
    } else if (ShapeOutlinePoints(shape, &points)) {
      element = ToChain(points);
    } else {
      return fail();
    }
    // A negative id means the element is run backwards, so its points must be reversed before they
    // are added to the polygon.
    if (chain[c] < 0) std::reverse(element.begin(), element.end());
    // Later elements skip their first point, which repeats the end of the element before.
    for (size_t p = (c == 0 ? 0 : 1); p < element.size(); ++p) {
      const bool last = p + 1 == element.size();
      if (!polygon.empty() && Distance(element[p], polygon.back()) < kDistinct) {
        // The element's last point replaces a near-equal one instead of being dropped, so the
        // polygon carries on from the element's true end.
        if (last) polygon.back() = element[p];
        continue;
      }
      polygon.push_back(element[p]);
    }
  }
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(polygon.data(), int(polygon.size()), &area, &orientation);
  // Turning the outline round takes both steps, reversing the order and flipping every sign: 1, 2,
  // -3 becomes 3, -2, -1.
  if (orientation == -1) {
    std::reverse(chain.begin(), chain.end());
    for (int32_t& id : chain) id = -id;
  }

  // Must come before `ids` is emptied, since the entries left over are read from it.
  if (unjoined) {
    for (int i = 0; i < n; ++i)
      if (!used[size_t(i)]) unjoined->Add(ids.GetAt(i));
  }
  ids.RemoveAll();
  for (int32_t id : chain) ids.Add(id);
  return 0;
}

// Line-like shapes are cut, the rest are kept whole or dropped. A copy that fails is left out
// without notice, as there is no return value.
void ClipShapeToBox(const CShape& shape, const float box[4], CShapeList& out) {
  out.DeleteAll();
  const CBoundBox clip = NormalBox(box);
  auto copyWhole = [&out, &shape] {
    auto copy = std::make_unique<CShape>();
    if (copy->CopyFrom(shape) == 0) out.Add(std::move(copy));
  };
  const int type = shape.GetType();
  switch (type) {
    case kGeomPoint: {
      float p[2];
      if (shape.GetPoints(p) == 1 && clip.ContainsPoint(FPoint{p[0], p[1]}, kInsideTolerance)) copyWhole();
      return;
    }
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      CPointArray points;
      // Curves and arcs are cut as the points of their outline, so what comes out is a polyline
      // even when the whole shape lies inside.
      if (ShapeOutlinePoints(shape, &points))
        ClipPolylineToBox(points.GetData(), points.GetSize(), box, out);
      return;
    }
    case kGeomText:
    case kGeomPieceInfo:
    case kGeomTwoArmMark:
    case kGeomSymbol:
    case kGeomFill:
    case kGeomPicture:
    case kGeomDrawBlock: {
      float b[4];
      if (!shape.GetBoundingBox(b)) return;
      // Two opposite corners are enough: if both lie in the clip box, the whole bounding box does.
      // A text that sticks out partly is dropped.
      if (clip.ContainsPoint(FPoint{b[0], b[1]}, kInsideTolerance) &&
          clip.ContainsPoint(FPoint{b[2], b[3]}, kInsideTolerance))
        copyWhole();
      return;
    }
    default:
      return;
  }
}

namespace {

// The part of segment a-b inside the box (Liang-Barsky); false when none or when it
// only touches the box at a point.
bool ClipSegment(const CBoundBox& box, FPoint a, FPoint b, FPoint* inA, FPoint* inB) {
  // t0 and t1 bound the part of the segment still inside. In a box from 0 to 10, the segment (-5,
  // 5) to (15, 5) enters at t0 = 5/20 = 0.25 and leaves at t1 = 15/20 = 0.75, giving (0, 5) to
  // (10, 5).
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(a.x) - box.xmin, double(box.xmax) - a.x, double(a.y) - box.ymin,
                       double(box.ymax) - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: either wholly beyond it, or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 >= t1) return false;
  *inA = {float(a.x + t0 * dx), float(a.y + t0 * dy)};
  *inB = {float(a.x + t1 * dx), float(a.y + t1 * dy)};
  return Distance(*inA, *inB) >= kDistinct;
}

bool Meet(const FPoint& a, const FPoint& b) { return PointsCoincide(a.x, a.y, b.x, b.y, kEndsMeet); }

// Crossing of segment a-b with the box outline that lies farther than kCrossingApart
// (in x or y) from `vertex`.
bool CrossingApartFrom(const float box[4], const FPoint& a, const FPoint& b, const FPoint& vertex,
                       FPoint* out) {
  // A vertex on the border is its own crossing; refusing points this near keeps it from being
  // stored twice.
  const float segment[4] = {a.x, a.y, b.x, b.y};
  if (SegmentBoxCrossing(box, segment, out) != 0) return false;
  return std::fabs(out->x - vertex.x) > kCrossingApart || std::fabs(out->y - vertex.y) > kCrossingApart;
}

void EmitPolyline(const Chain& chain, CShapeList& out) {
  // The point count is handed over as a 16-bit number, so a chain above 32767 points is dropped,
  // as is one of a single point.
  if (chain.size() < 2 || chain.size() > size_t(INT16_MAX)) return;
  auto shape = std::make_unique<CShape>();
  const int16_t count = static_cast<int16_t>(chain.size());
  // Relies on FPoint being two floats, x then y, with nothing between or after them.
  if (shape->SetGeometry(kGeomPolyline, reinterpret_cast<const float*>(chain.data()), &count) == 0)
    out.Add(std::move(shape));
}

}  // namespace

// Walks the vertices and collects a chain for each stretch inside. In a box from 0 to 10, the
// points (-5, 5), (5, 5), (15, 5) give one chain: (0, 5), (5, 5), (10, 5).
void ClipPolylineToBox(const FPoint* points, int count, const float box[4], CShapeList& out) {
  if (points == nullptr || count < 1) return;
  CBoundBox test = NormalBox(box);
  test.xmin -= kBoxGrowth;
  test.ymin -= kBoxGrowth;
  test.xmax += kBoxGrowth;
  test.ymax += kBoxGrowth;
  const CBoundBox clip = NormalBox(box);
  auto inside = [&test](const FPoint& p) { return test.ContainsPoint(p, kInsideTolerance); };

  std::vector<Chain> chains;
  Chain open;
  bool wasInside = inside(points[0]);
  if (wasInside) open.push_back(points[0]);
  for (int i = 1; i < count; ++i) {
    const FPoint& prev = points[i - 1];
    const FPoint& p = points[i];
    const bool in = inside(p);
    FPoint cross;
    if (in && !wasInside) {
      open.clear();
      if (CrossingApartFrom(box, prev, p, p, &cross)) open.push_back(cross);
      open.push_back(p);
    } else if (in) {
      open.push_back(p);
    } else if (wasInside) {
      if (CrossingApartFrom(box, prev, p, prev, &cross)) open.push_back(cross);
      chains.push_back(std::move(open));
      // A moved-from vector has no specified content, so it is cleared before it is used again.
      open.clear();
    } else {
      // Both ends outside: the segment may still pass through the box.
      FPoint a, b;
      // SegmentBoxCrossing would give one crossing, but here both the entry and the exit are
      // needed.
      if (ClipSegment(clip, prev, p, &a, &b)) chains.push_back(Chain{a, b});
    }
    wasInside = in;
  }
  // The polyline ended inside, so its last chain is still open.
  if (wasInside) chains.push_back(std::move(open));

  // Join the chains that meet end to end, from the last one backwards.
  while (!chains.empty()) {
    Chain c = std::move(chains.back());
    chains.pop_back();
    for (size_t h = 0; h < chains.size() && !c.empty();) {
      Chain& other = chains[h];
      if (other.empty()) {
        ++h;
        continue;
      }
      // Whichever ends meet, one or both chains are reversed until the end of `c` touches the
      // front of `other`.
      const FPoint s = c.front(), e = c.back(), f = other.front(), l = other.back();
      if (Meet(s, f)) {
        std::reverse(c.begin(), c.end());
      } else if (Meet(s, l)) {
        std::reverse(c.begin(), c.end());
        std::reverse(other.begin(), other.end());
      } else if (Meet(e, f)) {
      } else if (Meet(e, l)) {
        std::reverse(other.begin(), other.end());
      } else {
        ++h;
        continue;
      }
      // The first point of `other` is left out, as it coincides with the end of `c`.
      c.insert(c.end(), other.begin() + 1, other.end());
      chains.erase(chains.begin() + std::ptrdiff_t(h));
      // `c` has a new end, so chains already passed over may now fit. Each join removes one chain,
      // so the loop ends.
      h = 0;
    }
    EmitPolyline(c, out);
  }
}

// The edge order decides, not the distance along the segment: from (-5, 5) to (15, 5) through a
// box from 0 to 10, the answer is (10, 5) on the right edge, though the left edge is crossed
// first.
int16_t SegmentBoxCrossing(const float box[4], const float segment[4], FPoint* out) {
  const float xmin = box[0], ymin = box[1], xmax = box[2], ymax = box[3];
  const float edges[4][4] = {{xmin, ymin, xmax, ymin},
                             {xmax, ymin, xmax, ymax},
                             {xmax, ymax, xmin, ymax},
                             {xmin, ymax, xmin, ymin}};
  const double p0x = segment[0], p0y = segment[1];
  const double dx = double(segment[2]) - p0x, dy = double(segment[3]) - p0y;
  for (const auto& e : edges) {
    const double q0x = e[0], q0y = e[1];
    const double ex = double(e[2]) - q0x, ey = double(e[3]) - q0y;
    const double den = dx * ey - ex * dy;
    // Parallel to this edge, or a segment of no length. A segment lying along an edge can still be
    // caught by the two edges at right angles to it.
    if (den == 0) continue;
    // t is the position along the segment and u along the edge, both from 0 to 1 with the ends
    // included, so a corner counts as a crossing.
    const double t = ((q0x - p0x) * ey - (q0y - p0y) * ex) / den;
    const double u = ((q0x - p0x) * dy - (q0y - p0y) * dx) / den;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
      *out = {float(p0x + t * dx), float(p0y + t * dy)};
      return 0;
    }
  }
  return 1;
}

// A crossing at an inner vertex can be reported once for each segment that ends there, so the
// count may exceed the number of distinct points.
int16_t CountPolylineCrossings(const FPoint* first, int firstCount, const FPoint* second,
                               int secondCount, FPoint* out, int32_t* outCount) {
  int32_t found = 0;
  for (int i = 0; i + 1 < firstCount; ++i) {
    for (int j = 0; j + 1 < secondCount; ++j) {
      // The slot is handed over before the answer is known, and a pair that does not cross leaves
      // it to be overwritten. `found` never exceeds the number of pairs already tried, so one slot
      // per pair is enough.
      if (IntersectSegments(first[i], first[i + 1], second[j], second[j + 1], &out[found]) >= 0) ++found;
    }
  }
  *outCount = found;
  return 0;
}
