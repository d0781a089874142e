// Element operations for cutting pieces: intersections, point tests, splits, walks
// along an element and its middle point.
#include "nesting/ElementOps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"

namespace {

// Besides its use with Near, this is also the radial slack for arcs in RawOnElement and the chord
// at or below which RawPointForm refuses an arc.
constexpr float kOnElement = 0.05f;    // a point this close in x and y lies on an element
constexpr float kSameEnd = 0.005f;     // a point this close to an end is that end
constexpr float kVertex = 0.001f;      // a crossing this close to a vertex is on it
constexpr float kDistinct = 0.1f;      // two crossings this far apart are two
// Added around the first element's box only, so elements that merely touch within tolerance still
// reach the crossing test.
constexpr float kBoxGrowth = 0.1f;
constexpr float kAngleSlack = 0.1f;    // degrees
constexpr float kWholeLength = 0.01f;  // a walk this close to the length ends at the far end
constexpr double kPi = 3.14159265358979323846;

// The tolerance is a square, not a circle: with 0.05, points 0.05 apart in both x and y still
// match, although their distance is about 0.07.
bool Near(const FPoint& a, const FPoint& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

double Dist(const FPoint& a, const FPoint& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The shape's raw geometry: a line's four floats, an arc's ArcRecord, a curve's control
// points with their trim cell, a polyline's points; count is the point count word.
struct Raw {
  int16_t type = -1;
  std::vector<float> data;
  int16_t count = 0;
};

// Copies the geometry into raw->data, so a Raw does not depend on the shape or the buffers
// afterwards. On false the Raw may be half filled (type or count set, no data) and must not be
// used.
bool ReadRaw(const CShape& shape, Raw* raw) {
  int16_t type = -1;
  float* points = nullptr;
  void* second = nullptr;
  // Both buffers are this function's to free. The failure branch does it by hand because the
  // HeapBlocks that hold them do not exist yet.
  if (shape.CopyPoints(&type, &points, &second) != 0 || points == nullptr) {
    FreeMem(points);
    FreeMem(second);
    return false;
  }
  HeapBlock<float> keepPoints(points);
  HeapBlock<void> keepSecond(second);
  raw->type = type;
  size_t floats = 0;
  switch (type) {
    case kGeomPoint: floats = 2; raw->count = 1; break;
    case kGeomLine: floats = 4; raw->count = 2; break;
    case kGeomArc: floats = 5; raw->count = 1; break;
    case kGeomSmoothCurve:
    case kGeomPolyline:
      if (second == nullptr) return false;
      raw->count = *static_cast<const int16_t*>(second);
      // A curve carries two more floats behind its control points: a count of 4 copies 10 floats
      // for a curve and 8 for a polyline.
      floats = size_t(raw->count) * 2 + (type == kGeomSmoothCurve ? 2 : 0);
      break;
    default: return false;
  }
  raw->data.assign(points, points + floats);
  return true;
}

// Reads the five floats in place as a record. Valid only when type is kGeomArc, and only while
// raw.data lives unchanged.
const ArcRecord& ArcOf(const Raw& raw) { return *reinterpret_cast<const ArcRecord*>(raw.data.data()); }

FPoint ArcPointAt(const ArcRecord& arc, double degrees) {
  const double a = degrees * kPi / 180.0;
  return {float(arc.cx + arc.radius * std::cos(a)), float(arc.cy + arc.radius * std::sin(a))};
}

// Start and end angles with the start at 0 or above and the end not below it; equal
// angles are the full circle.
void ArcSweep(const ArcRecord& arc, double* start, double* end) {
  // After this, end minus start is the sweep even across zero: 350 to 10 becomes 350 to 370, and
  // -90 to 90 becomes 270 to 450.
  double s = arc.startAngle, e = arc.endAngle;
  while (s < 0) s += 360.0;
  while (e < s) e += 360.0;
  if (e - s < 1e-4) e = s + 360.0;
  *start = s;
  *end = e;
}

// The output is cleared first and filled only on success, so a false result leaves it empty.
bool RawPointForm(const Raw& raw, std::vector<FPoint>* out) {
  out->clear();
  if (raw.type == kGeomLine) {
    out->push_back({raw.data[0], raw.data[1]});
    out->push_back({raw.data[2], raw.data[3]});
    return true;
  }
  if (raw.type == kGeomArc) {
    const ArcRecord& arc = ArcOf(raw);
    // An arc whose ends meet although its angles differ has no point form: 0 to 360 is refused
    // here, while 0 to 0 goes on to the kernel.
    if (Dist(ArcPointAt(arc, arc.startAngle), ArcPointAt(arc, arc.endAngle)) <= kOnElement &&
        std::fabs(arc.endAngle - arc.startAngle) > 1e-4f)
      return false;
  }
  if (raw.type == kGeomPoint) return false;
  CPointArray points;
  if (GetPrimitiveOutlinePoints(raw.type, raw.data.data(), raw.count, &points) != 0 || points.GetSize() < 2)
    return false;
  out->assign(points.GetData(), points.GetData() + points.GetSize());
  return true;
}

// Points and arcs are answered from their own numbers, so an arc that RawPointForm refuses still
// has ends. Other kinds take the first and last point of their form.
bool RawEnds(const Raw& raw, FPoint* a, FPoint* b) {
  if (raw.type == kGeomPoint) {
    *a = *b = {raw.data[0], raw.data[1]};
    return true;
  }
  if (raw.type == kGeomArc) {
    const ArcRecord& arc = ArcOf(raw);
    *a = ArcPointAt(arc, arc.startAngle);
    *b = ArcPointAt(arc, arc.endAngle);
    return true;
  }
  std::vector<FPoint> form;
  if (!RawPointForm(raw, &form)) return false;
  *a = form.front();
  *b = form.back();
  return true;
}

// An arc is tested against its true circle and sweep, other kinds against their point form, so a
// curve is judged by its chords. A point element has no form and gives false.
bool RawOnElement(const Raw& raw, const FPoint& p) {
  if (raw.type == kGeomArc) {
    const ArcRecord& arc = ArcOf(raw);
    if (std::fabs(Dist(p, {arc.cx, arc.cy}) - arc.radius) > kOnElement) return false;
    double s = 0, e = 0;
    ArcSweep(arc, &s, &e);
    double angle = std::atan2(double(p.y) - arc.cy, double(p.x) - arc.cx) * 180.0 / kPi;
    // atan2 gives -180 to 180, while ArcSweep starts at 0 or above. On an arc from 350 to 370, a
    // point at 5 degrees fails as 5 and passes as 365.
    if (angle < 0) angle += 360.0;
    // An arc that runs past 360 degrees holds its small angles a turn later.
    for (double a : {angle, angle + 360.0})
      if (a > s - kAngleSlack && a < e + kAngleSlack) return true;
    return false;
  }
  std::vector<FPoint> form;
  if (!RawPointForm(raw, &form)) return false;
  FPoint nearest;
  if (FindNearestOnPolyline(p.x, p.y, form.data(), int(form.size()), &nearest) == 0) return false;
  return Near(nearest, p, kOnElement);
}

// False for an element without a point form, such as a single point; IntersectElements then
// reports no intersection.
bool RawBox(const Raw& raw, CBoundBox* box) {
  std::vector<FPoint> form;
  if (raw.type == kGeomArc) {
    // The whole circle's box: enough to rule out distant elements.
    const ArcRecord& arc = ArcOf(raw);
    *box = CBoundBox(arc.cx - arc.radius, arc.cy - arc.radius, arc.cx + arc.radius, arc.cy + arc.radius);
    return true;
  }
  if (!RawPointForm(raw, &form)) return false;
  // Starts from the first point, not from zero, so an element far from the origin does not get a
  // box stretched back to it.
  float b[4] = {form[0].x, form[0].y, form[0].x, form[0].y};
  for (const FPoint& p : form) {
    b[0] = std::min(b[0], p.x);
    b[1] = std::min(b[1], p.y);
    b[2] = std::max(b[2], p.x);
    b[3] = std::max(b[3], p.y);
  }
  *box = CBoundBox(b[0], b[1], b[2], b[3]);
  return true;
}

// The kernel's geometry of one intersectable piece: a line as its two points, an arc
// as its record, a curve as its control points; a polyline is asked segment by segment.
struct Part {
  // The data pointer leads into the Raw the part was made from, which must outlive the part and
  // stay unchanged.
  int type;
  const void* data;
  int count;
};

std::vector<Part> PartsOf(const Raw& raw) {
  std::vector<Part> parts;
  if (raw.type == kGeomPolyline) {
    // Segment i covers floats 2i to 2i+3, so neighbours share a vertex: 4 points give 3 parts,
    // starting at floats 0, 2 and 4.
    for (int i = 0; i + 1 < raw.count; ++i) parts.push_back({kGeomLine, &raw.data[size_t(2 * i)], 2});
  } else if (raw.type == kGeomLine || raw.type == kGeomArc || raw.type == kGeomSmoothCurve) {
    parts.push_back({raw.type, raw.data.data(), raw.count});
  }
  return parts;
}

// Rebuilds the segment as a Raw of its own, so that the ends and tolerance of this one segment
// decide, not those of the whole polyline.
bool OnPart(const Part& part, const FPoint& p) {
  if (part.type != kGeomLine) return true;  // arcs and curves are tested as a whole
  Raw seg;
  seg.type = kGeomLine;
  seg.count = 2;
  const float* f = static_cast<const float*>(part.data);
  seg.data.assign(f, f + 4);
  return RawOnElement(seg, p);
}

// The crossing of the two elements nearest `ref`: a polyline's segments are each
// asked and only crossings lying on their segment compete.
bool CrossingNearest(const Raw& a, const Raw& b, const FPoint& ref, FPoint* out) {
  const std::vector<Part> pa = PartsOf(a), pb = PartsOf(b);
  bool found = false;
  double best = 0;
  for (const Part& x : pa)
    for (const Part& y : pb) {
      FPoint p;
      // One call gives at most one crossing for a pair, chosen by ref. Another crossing can only
      // be found by asking again from another reference point.
      if (IntersectCurves(x.type, x.data, x.count, y.type, y.data, y.count, ref, &p) != 1) continue;
      // When an element is a single part its crossing is not tested here, so the caller must still
      // check that the point lies on both elements.
      if ((pa.size() > 1 && !OnPart(x, p)) || (pb.size() > 1 && !OnPart(y, p))) continue;
      const double d = Dist(p, ref);
      if (!found || d < best) {
        found = true;
        best = d;
        *out = p;
      }
    }
  return found;
}

bool AtVertex(const Raw& raw, const FPoint& p) {
  std::vector<FPoint> form;
  if (!RawPointForm(raw, &form)) return false;
  for (const FPoint& v : form)
    if (Near(v, p, kVertex)) return true;
  return false;
}

// Everything but an arc is measured along its point form, the same course PointAlongElement walks,
// so half this length is half way on that walk. Gives 0 when there is no form.
double RawLength(const Raw& raw) {
  if (raw.type == kGeomArc) {
    float length = 0;
    CalcArcLength(ArcOf(raw), &length);
    return length;
  }
  std::vector<FPoint> form;
  if (!RawPointForm(raw, &form)) return 0;
  double sum = 0;
  for (size_t i = 1; i < form.size(); ++i) sum += Dist(form[i - 1], form[i]);
  return sum;
}

// The copy comes first so that the new element takes over what the original carries, and the new
// geometry then replaces the copied one. Null when the geometry is refused.
std::unique_ptr<CShape> ShapeLike(const CShape& element, int16_t type, const float* points, int16_t count) {
  auto shape = std::make_unique<CShape>();
  shape->CopyFrom(element);
  if (shape->SetGeometry(type, points, &count) != 0) return nullptr;
  return shape;
}

}  // namespace

namespace elementops {

bool PointForm(const CShape& element, std::vector<FPoint>* out) {
  Raw raw;
  return ReadRaw(element, &raw) && RawPointForm(raw, out);
}

bool EndPoints(const CShape& element, FPoint* first, FPoint* second) {
  Raw raw;
  return ReadRaw(element, &raw) && RawEnds(raw, first, second);
}

}  // namespace elementops

// Looks for crossings from both ends of the first element and, only if none counts, from both ends
// of the second. Entries of points beyond the returned number are not written.
int IntersectElements(const CShape& first, const CShape& second, FPoint points[2]) {
  Raw a, b;
  if (!ReadRaw(first, &a) || !ReadRaw(second, &b)) return 0;
  CBoundBox boxA, boxB;
  if (!RawBox(a, &boxA) || !RawBox(b, &boxB)) return 0;
  const CBoundBox grown(boxA.xmin - kBoxGrowth, boxA.ymin - kBoxGrowth, boxA.xmax + kBoxGrowth,
                        boxA.ymax + kBoxGrowth);
  // A result of 2 is taken as boxes apart, which saves the crossing search.
  if (ClassifyBoxOverlap(grown, boxB) == 2) return 0;
  // Asking from two ends is what finds two crossings. For a line from (-5, 0) to (5, 0) and a
  // circle of radius 2 around the origin, the ends lead to (-2, 0) and (2, 0), which are 4 apart,
  // so the result is 2.
  for (int round = 0; round < 2; ++round) {
    FPoint ends[2];
    if (!RawEnds(round == 0 ? a : b, &ends[0], &ends[1])) return 0;
    FPoint found[2];
    bool counted[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
      if (!CrossingNearest(a, b, ends[k], &found[k])) continue;
      // In the first round a crossing at a vertex of the first element counts as on it even if the
      // element test says no. It must lie on the second element in either round.
      const bool onFirst = RawOnElement(a, found[k]) || (round == 0 && AtVertex(a, found[k]));
      counted[k] = onFirst && RawOnElement(b, found[k]);
    }
    if (counted[0] && counted[1]) {
      points[0] = found[0];
      // Both ends often lead to the same crossing; a difference of at most 0.1 in both x and y
      // makes it one point.
      if (std::fabs(found[0].x - found[1].x) > kDistinct || std::fabs(found[0].y - found[1].y) > kDistinct) {
        points[1] = found[1];
        return 2;
      }
      return 1;
    }
    if (counted[0] || counted[1]) {
      points[0] = counted[0] ? found[0] : found[1];
      return 1;
    }
  }
  return 0;
}

bool IsPointOnElement(const CShape& element, float x, float y) {
  Raw raw;
  return ReadRaw(element, &raw) && RawOnElement(raw, {x, y});
}

// Both parts are finished before either is appended, so a return of 1 leaves the list as it was,
// with count 0. The parts are appended in order from the first end to the second.
int SplitElementAtPoint(const CShape& element, const FPoint& point, CShapeList* list, int* count) {
  *count = 0;
  Raw raw;
  if (!ReadRaw(element, &raw)) return 1;
  FPoint ends[2];
  if (!RawEnds(raw, &ends[0], &ends[1])) return 1;
  // Count stays 0 although the list grows by one: that is how the caller tells an uncut element
  // from two parts.
  auto whole = [&]() {
    auto copy = std::make_unique<CShape>();
    if (copy->CopyFrom(element) != 0) return 1;
    list->AddNew(std::move(copy));
    *count = 0;
    return 0;
  };
  // Has to come before the switch, since a cut at an end would make a part with next to no length.
  if (Near(point, ends[0], kSameEnd) || Near(point, ends[1], kSameEnd)) return whole();
  std::unique_ptr<CShape> parts[2];
  switch (raw.type) {
    case kGeomLine: {
      // The point is used as given, not moved onto the line, so both parts meet in it exactly.
      // Callers should pass a point that lies on the element.
      const float one[4] = {ends[0].x, ends[0].y, point.x, point.y};
      const float two[4] = {point.x, point.y, ends[1].x, ends[1].y};
      parts[0] = ShapeLike(element, kGeomLine, one, 2);
      parts[1] = ShapeLike(element, kGeomLine, two, 2);
      break;
    }
    case kGeomArc: {
      const ArcRecord& arc = ArcOf(raw);
      double s = 0, e = 0;
      ArcSweep(arc, &s, &e);
      // The cut angle must be lifted to the start or above before it is halved below. On an arc
      // from 350 to 370 cut at 5 degrees, 365 gives middles at 357.5 and 367.5; an unlifted 5
      // would put the first at 177.5, on the far side of the circle.
      double at = std::atan2(double(point.y) - arc.cy, double(point.x) - arc.cx) * 180.0 / kPi;
      while (at < s) at += 360.0;
      ArcRecord made[2];
      if (MakeArcThroughPoints(ends[0], ArcPointAt(arc, (s + at) / 2), point, &made[0]) != 0 ||
          MakeArcThroughPoints(point, ArcPointAt(arc, (at + e) / 2), ends[1], &made[1]) != 0)
        return 1;
      // The record is handed over as plain floats starting at cx, the same layout ArcOf reads.
      for (int k = 0; k < 2; ++k) parts[k] = ShapeLike(element, kGeomArc, &made[k].cx, 1);
      break;
    }
    case kGeomSmoothCurve: {
      // Opened before the first engine element is made; the parts are stored into shapes of their
      // own before it closes.
      CPoolScope scope(g_geometry);
      const CGeoRef e = g_geometry.MakeElementFromShape(element);
      CGeoRef startRef, endRef;
      FPoint a, b;
      if (e.IsEmpty() || g_geometry.GetEndPoints(e, &startRef, &endRef, &a, &b) != 0) return 1;
      const CGeoRef at = g_geometry.MakePoint(&point.x, &point.y);
      // Each bound is passed twice: the first piece runs from the start to the cut, the second
      // from the cut to the end.
      const CGeoRef sub[2] = {g_geometry.GetSubElement(e, startRef, startRef, at, at),
                              g_geometry.GetSubElement(e, at, at, endRef, endRef)};
      for (int k = 0; k < 2; ++k) {
        if (sub[k].IsEmpty()) return 1;
        parts[k] = std::make_unique<CShape>();
        parts[k]->CopyFrom(element);
        if (g_geometry.StoreIntoShape(sub[k], *parts[k]) != 0) return 1;
      }
      break;
    }
    case kGeomPolyline: {
      const FPoint* pts = reinterpret_cast<const FPoint*>(raw.data.data());
      FPoint nearest;
      // The result is 1-based: i for inside segment i, -k for at vertex k, 0 for none. With points
      // p0 to p4, 2 gives p0, p1, point and point, p2, p3, p4; -3 gives p0, p1, point and point,
      // p3, p4, so the point takes the place of p2.
      const int at = FindNearestOnPolyline(point.x, point.y, pts, raw.count, &nearest);
      if (at == 0) return 1;
      // Inside segment i, or at vertex k: the first part ends before the vertex.
      const int lastBefore = at > 0 ? at - 1 : -at - 2;
      const int firstAfter = at > 0 ? at : -at;
      std::vector<FPoint> one(pts, pts + lastBefore + 1), two{point};
      one.push_back(point);
      two.insert(two.end(), pts + firstAfter, pts + raw.count);
      // The nearest place is the polyline's first or last vertex, though the point was too far off
      // for the end test above. One part would hold only the point, so the element stays whole.
      if (lastBefore < 0 || firstAfter >= raw.count) return whole();
      parts[0] = ShapeLike(element, kGeomPolyline, &one[0].x, int16_t(one.size()));
      parts[1] = ShapeLike(element, kGeomPolyline, &two[0].x, int16_t(two.size()));
      break;
    }
    default: return 1;
  }
  if (parts[0] == nullptr || parts[1] == nullptr) return 1;
  list->AddNew(std::move(parts[0]));
  list->AddNew(std::move(parts[1]));
  *count = 2;
  return 0;
}

// Walks from the chosen end: lines and arcs through the kernel, curves and polylines along their
// point form.
int PointAlongElement(const CShape& element, float distance, const FPoint& end, FPoint* out) {
  Raw raw;
  if (!ReadRaw(element, &raw)) return 1;
  FPoint ends[2];
  if (!RawEnds(raw, &ends[0], &ends[1])) return 1;
  // An end that matches neither is silently taken as the second. On a closed element, where both
  // ends match, the walk starts from the first.
  const bool fromFirst = Near(end, ends[0], kSameEnd);
  const FPoint from = fromFirst ? ends[0] : ends[1];
  // Settled before the walk, so rounding in the length cannot leave the result just short of the
  // far end.
  if (std::fabs(RawLength(raw) - distance) < kWholeLength) {
    *out = fromFirst ? ends[1] : ends[0];
    return 0;
  }
  switch (raw.type) {
    case kGeomLine: {
      SegmentRecord seg;
      MakeSegment(ends[0], ends[1], &seg);
      return PointAtDistanceFromNearerEnd(seg, from, distance, out) == 0 ? 0 : 1;
    }
    case kGeomArc: return PointOnArcAtDistance(ArcOf(raw), from, distance, out) == 0 ? 0 : 1;
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      std::vector<FPoint> form;
      if (!RawPointForm(raw, &form)) return 1;
      // With the starting end in front, the loop below serves both directions.
      if (!fromFirst) std::reverse(form.begin(), form.end());
      double sum = 0;
      for (size_t i = 1; i < form.size(); ++i) {
        const double step = Dist(form[i - 1], form[i]);
        // For (0, 0), (3, 0), (3, 4) and distance 5, the first step of 3 is passed, then t = (5 -
        // 3) / 4 = 0.5 gives (3, 2). The step > 0 test keeps repeated points from dividing by
        // zero.
        if (sum + step > distance && step > 0) {
          const double t = (distance - sum) / step;
          *out = {float(form[i - 1].x + t * (form[i].x - form[i - 1].x)),
                  float(form[i - 1].y + t * (form[i].y - form[i - 1].y))};
          return 0;
        }
        sum += step;
      }
      *out = form.back();  // beyond the far end: the walk stops there
      return 0;
    }
    default: return 1;
  }
}

int GetShapeMidPoint(const CShape& shape, FPoint* out) {
  if (shape.GetType() == kGeomPolyline) {  // the engine keeps no polylines: walk half its length
    Raw raw;
    FPoint a, b;
    if (!ReadRaw(shape, &raw) || !RawEnds(raw, &a, &b)) return 1;
    // Starting from the element's own first end makes the end match certain.
    return PointAlongElement(shape, float(RawLength(raw) / 2), a, out);
  }
  CPoolScope scope(g_geometry);
  const CGeoRef e = g_geometry.MakeElementFromShape(shape);
  if (e.IsEmpty()) return 1;
  const CGeoRef mid = g_geometry.MidPoint(e);
  CExpansion x;
  g_geometry.Expand(mid, x);
  // The middle reference is not tested itself; an expansion without points is what shows that
  // there is no middle.
  if (x.points == nullptr) return 1;
  *out = x.First();
  return 0;
}
