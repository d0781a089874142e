// Intersections, projections, bounds, end points and point tests of elements, and
// the point transform that moves a shared point cell once per operation.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementGeom.h"
#include "base/CurveMeasure.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineCells.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

namespace {

// Finds where elements cross, the foot of a perpendicular, the side a point lies on, bounds and
// end points, and moves pool points in place. References are first expanded to plain geometry.
// Crossings then collects solutions on the extended elements; its callers filter them, take the
// one nearest a reference point and append it to the pool as a new point. ProjectPoint builds on
// PerpendicularLine and Intersect, and both intersections get their end points from GetEndPoints.
// TransformPointOnce stands apart: it remembers the points already moved, and mode 0 must clear
// that record before a new operation.
constexpr double kSharedEnd = 0.001;      // ends that are one point
constexpr double kSharedEndNearR = 0.5;   // ... and the caller points at
constexpr double kTouchingEnds = 0.01;    // ends that meet when nothing crosses
// Compares a segment's length with the summed distances from a point to its two ends. A point
// beyond an end adds its overshoot twice, so the reach past an end is half of this, 0.005.
constexpr double kOnLineSlack = 0.01;
// In degrees: the gap between start and end angle below which an arc counts as a whole circle.
constexpr double kFullCircle = 0.001;
// Counted in entries; TransformPointOnce turns it into bytes for GrowMem.
constexpr int kDonePointGrowth = 1024;

bool InKinds(int kind, int last) { return kind >= kGeomPoint && kind <= last; }

// The point that picks among several solutions: R's first point, or the origin.
FPoint ReferencePoint(const ExpandedElement& r) {
  // The origin takes part as an ordinary point: without a point in R, callers pick the solution
  // nearest (0, 0).
  return r.kind == kGeomPoint && r.Has() ? r.First() : FPoint{};
}

// The candidate nearest ref; a later one at the same distance wins.
bool NearestTo(const std::vector<FPoint>& candidates, const FPoint& ref, FPoint* out) {
  // With no candidates *out stays untouched, and the callers go on to look for ends that touch.
  if (candidates.empty()) return false;
  double best = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const double d = geom::Dist2(candidates[i], ref);
    if (i == 0 || d <= best) {
      best = d;
      *out = candidates[i];
    }
  }
  return true;
}

// Reads the kernel's result code: -1 adds nothing, 0 adds both points, and other values add just
// the first.
void AddCrossings(int result, const FPoint& first, const FPoint& second, std::vector<FPoint>* out) {
  if (result == -1) return;
  out->push_back(first);
  if (result == 0) out->push_back(second);
}

// Crossings of two expanded lines, arcs or curves, their extensions included: lines
// as infinite lines, arcs as whole circles, curves over their whole course extended
// beyond both ends. False when the pair of kinds has no rule.
bool Crossings(const ExpandedElement& a, const ExpandedElement& b, std::vector<FPoint>* out) {
  // True says just that the pair has a rule; the list can still come back empty.
  const int ka = a.kind, kb = b.kind;
  if (ka == kGeomSmoothCurve || kb == kGeomSmoothCurve) {
    // With two curves, a is the curve and b the partner; otherwise the roles follow the kinds, so
    // the order of the arguments does not matter.
    const ExpandedElement& curve = ka == kGeomSmoothCurve ? a : b;
    const ExpandedElement& partner = ka == kGeomSmoothCurve ? b : a;
    if (partner.kind != kGeomLine && partner.kind != kGeomArc && partner.kind != kGeomSmoothCurve)
      return false;
    // Appended straight to the caller's list: no buffer of the largest size per call.
    IntersectCurveWith(curve.Points(), curve.Count(), partner.kind, partner.points,
                       partner.kind == kGeomSmoothCurve ? partner.Count() : 1, out);
    return true;
  }
  FPoint p, q;
  if (ka == kGeomLine && kb == kGeomLine) {
    if (IntersectSegmentLines(a.Segment(), b.Segment(), &p) == 0) out->push_back(p);
  } else if (ka == kGeomLine && kb == kGeomArc) {
    AddCrossings(IntersectSegmentCircle(a.Segment(), b.Arc(), &p, &q), p, q, out);
  } else if (ka == kGeomArc && kb == kGeomLine) {
    AddCrossings(IntersectSegmentCircle(b.Segment(), a.Arc(), &p, &q), p, q, out);
  } else if (ka == kGeomArc && kb == kGeomArc) {
    AddCrossings(IntersectCircles(a.Arc(), b.Arc(), &p, &q), p, q, out);
  } else {
    return false;
  }
  return true;
}

// A point on the circle of an arc so large that the angle slack would reach past a
// line's: on the arc when within its sweep (worked in double) or as near an end as a
// line's slack, so that a crossing beyond an end is not taken for one on the arc.
// The whole circle only while its ends meet too.
int16_t OnLargeArc(const ArcRecord& arc, const FPoint& q) {
  const double toRad = geom::kPi / 180;
  const auto at = [&](double degrees) {
    return FPoint{static_cast<float>(arc.cx + arc.radius * std::cos(degrees * toRad)),
                  static_cast<float>(arc.cy + arc.radius * std::sin(degrees * toRad))};
  };
  const FPoint from = at(arc.startAngle), to = at(arc.endAngle);
  // The remainder folds full turns away, so angles 0 and 360 count as equal, just like 0 and 0.
  // The ends must also lie close together, because on a large radius even a tiny angle is a real
  // gap.
  if (std::fabs(std::remainder(static_cast<double>(arc.endAngle) - arc.startAngle, 360.0)) < kFullCircle &&
      geom::Dist(from, to) < EngineRun::kArcWholeEnds)
    return 0;
  // Adding 720 keeps the value positive before fmod. From 350 to 10 degrees: -340 + 720 = 380, a
  // sweep of 20. A point at 5 degrees gives 375, so 15, and is within it; one at 340 gives 350 and
  // is not.
  const double sweep = std::fmod(static_cast<double>(arc.endAngle) - arc.startAngle + 720, 360);
  const double angle = std::atan2(static_cast<double>(q.y) - arc.cy, static_cast<double>(q.x) - arc.cx) / toRad;
  if (std::fmod(angle - arc.startAngle + 720, 360) <= sweep) return 0;
  // Half the line slack, because this is one plain distance, while the line test counts an
  // overshoot twice.
  return std::min(geom::Dist(q, from), geom::Dist(q, to)) <= kOnLineSlack / 2 ? 0 : 10;
}

}  // namespace

// Can only shorten the list: with 5 points done, 3 keeps the first three and lets the last two be
// moved again, while 9 leaves all five. The set is rebuilt from the kept part, since both must
// hold the same indices.
void CGeometryEngine::SetDonePointCount(int32_t n) {
  m_donePointCount = std::clamp(n, 0, m_donePointCount);
  m_donePointSet.clear();
  m_donePointSet.insert(m_donePoints, m_donePoints + m_donePointCount);
}

// Moves one pool point in place, at most once until the record is cleared. Lines and arcs share
// point cells, so an operation that visits each element would otherwise move a shared end twice.
// Mode 1 turns and shifts, mode 2 mirrors about a line, mode 0 starts a new operation; the result
// is 0 in every case.
int16_t CGeometryEngine::TransformPointOnce(int16_t mode, CGeoRef point, const FPoint* centre,
                                            const float* angle, const FPoint* target,
                                            const CGeoRef* axis) {
  if (mode == 0) {
    SetDonePointCount(0);
    return 0;
  }
  if (mode != 1 && mode != 2) return 0;
  const int32_t index = point.GetPoolIndex();
  if (m_donePointSet.count(index) != 0) return 0;
  SegmentRecord mirror;
  // These argument checks come before the point is recorded, so a call that cannot move it leaves
  // it free for a later one.
  if (mode == 1 && (centre == nullptr || angle == nullptr || target == nullptr)) return 0;
  if (mode == 2) {
    if (axis == nullptr) return 0;
    ExpandedElement a(*this, *axis);
    if (a.kind != kGeomLine || !a.Has()) return 0;
    mirror = a.Segment();
  }
  if (m_donePointCount >= m_donePointCapacity) {
    const size_t old = static_cast<size_t>(m_donePointCapacity) * sizeof(int32_t);
    const size_t grown = old + kDonePointGrowth * sizeof(int32_t);
    // A list that cannot grow leaves the point unmoved rather than writing past it.
    if (GrowMem(m_donePoints, old, grown) != 0) return 0;
    // Raised only once the memory has grown, so the capacity never promises more entries than the
    // list has.
    m_donePointCapacity += kDonePointGrowth;
  }
  m_donePoints[m_donePointCount++] = index;
  m_donePointSet.insert(index);
  int32_t at = index;
  // Two points wide to take a whole pool cell; the second half is read and written back unchanged.
  FPoint cell[2];
  PoolAccess(1, &at, 1, cell, 1);
  FPoint moved = cell[0];
  if (mode == 1) {
    FPoint turned;
    RotatePoint(*centre, *angle, cell[0], &turned);
    // After the turn, the shift carries the centre onto the target. With angle 0, centre (10, 0)
    // and target (20, 5), the point (12, 3) ends at (22, 8).
    moved = geom::MakePoint(static_cast<double>(turned.x) + target->x - centre->x,
                            static_cast<double>(turned.y) + target->y - centre->y);
  } else {
    MirrorPointAboutSegment(mirror, cell[0], &moved);
  }
  cell[0] = moved;
  PoolAccess(2, &at, 1, cell, 1);
  return 0;
}

// Joins the boxes of the components, which are numbered from 1. Kinds without a rule here, such as
// points and texts, add nothing, so an element made only of those gives the empty box.
CBoundBox CGeometryEngine::GetBounds(CGeoRef element) {
  CBoundBox box;
  box.SetEmpty();
  const int components = GetComponentCount(element);
  for (int i = 1; i <= components; ++i) {
    ExpandedElement e(*this, GetComponents(element, i, i));
    if (!e.Has()) continue;
    CBoundBox own;
    if (e.kind == kGeomLine) {
      const SegmentRecord seg = e.Segment();
      // The segment record holds a start, a direction and a length, so both ends are worked out
      // before the box is taken.
      const FPoint ends[2] = {seg.Start(), seg.End()};
      CalcElementBounds(kGeomLine, &ends[0].x, nullptr, &own);
    } else if (e.kind == kGeomArc || e.kind == kGeomSmoothCurve || e.kind == kGeomPolyline || e.kind == kGeomDrawBlock) {
      CalcElementBounds(e.kind, e.points, e.counts, &own);
    } else {
      continue;
    }
    box.Union(own);
  }
  return box;
}

// Looks at the first component only. For lines and arcs the returned references are the element's
// own points, so changing those cells changes the element; for other kinds they are new points
// appended to the pool on each call, even if the caller drops them.
int16_t CGeometryEngine::GetEndPoints(CGeoRef element, CGeoRef* startRef, CGeoRef* endRef,
                                      FPoint* start, FPoint* end) {
  const CGeoRef first = GetComponents(element, 1, 1);
  if (first.GetKind() == kGeomLine || first.GetKind() == kGeomArc) {
    // The element's own point cells, shared.
    CGeoRef ends[2];
    ReadElementCells(first, 1, ends, 2);
    *startRef = ends[0];
    *endRef = ends[1];
    ExpandedElement s(*this, ends[0]);
    ExpandedElement e(*this, ends[1]);
    // An end that does not expand leaves the caller's value as it was.
    if (s.Has()) *start = s.First();
    if (e.Has()) *end = e.First();
    return 0;
  }
  ExpandedElement e(*this, first);
  // Here none of the four outputs is written, although the result is still 0.
  if (e.kind == kRefEmpty || !e.Has()) return 0;
  FPoint a = e.First(), b = e.First();
  // Reached when the reference is of another kind but expands to a line or arc.
  if (e.kind == kGeomLine || e.kind == kGeomArc) {
    GetRecordEndPoints(e.kind, e.points, &a, &b);
  } else if (e.kind == kGeomSmoothCurve) {
    CourseEnds(e.Points(), e.Count(), &a, &b);
  } else if (e.kind == kGeomPicture || e.kind == kGeomDrawBlock) {
    // Both ends become the middle of the first two points.
    a = b = geom::MakePoint((static_cast<double>(e.Points()[0].x) + e.Points()[1].x) / 2,
                            (static_cast<double>(e.Points()[0].y) + e.Points()[1].y) / 2);
  }
  *start = a;
  *end = b;
  *startRef = MakePoint(&a.x, &a.y);
  *endRef = MakePoint(&b.x, &b.y);
  return 0;
}

// Intersects the elements with their extensions included: the result need not lie on either one. R
// chooses among several crossings.
CGeoRef CGeometryEngine::Intersect(CGeoRef a, CGeoRef b, CGeoRef r) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  ExpandedElement er(*this, r);
  if (!IsBasicKind(ea.kind) || !IsBasicKind(eb.kind) || !ea.Has() || !eb.Has()) return CGeoRef{};
  const FPoint ref = ReferencePoint(er);

  FPoint endsA[2], endsB[2];
  CGeoRef unused[2];
  GetEndPoints(a, &unused[0], &unused[1], &endsA[0], &endsA[1]);
  GetEndPoints(b, &unused[0], &unused[1], &endsB[0], &endsB[1]);
  // Tried before any crossing is computed: ends within 0.001 of each other win outright if they
  // are within 0.5 of the reference point.
  for (const FPoint& pa : endsA)
    for (const FPoint& pb : endsB)
      if (geom::Dist(pa, pb) <= kSharedEnd && geom::Dist(pa, ref) <= kSharedEndNearR) {
        FPoint p = pa;
        return MakePoint(&p.x, &p.y);
      }

  // A point or polyline given first is returned as it is, and so is a point given second, with no
  // test that it lies on the other element.
  if (ea.kind == kGeomPoint || ea.kind == kGeomPolyline) return a;
  const bool aCrosses = ea.kind == kGeomLine || ea.kind == kGeomArc || ea.kind == kGeomSmoothCurve;
  if (aCrosses && eb.kind == kGeomPoint) return b;
  std::vector<FPoint> candidates;
  if (!aCrosses || !Crossings(ea, eb, &candidates)) return CGeoRef{};

  FPoint result;
  if (!NearestTo(candidates, ref, &result)) {
    bool found = false;
    // Nothing crosses, so the first pair of ends within 0.01 serves instead. This wider limit
    // ignores the reference point.
    for (const FPoint& pa : endsA)
      for (const FPoint& pb : endsB)
        if (!found && geom::Dist(pa, pb) <= kTouchingEnds) {
          result = pa;
          found = true;
        }
    if (!found) return CGeoRef{};
  }
  return MakePoint(&result.x, &result.y);
}

// Like Intersect, but each element has a mode: 0 accepts crossings on its extension, 1 only those
// on the element itself. This method expands the references and finds the ends; IntersectExpanded
// does the choosing.
CGeoRef CGeometryEngine::IntersectExtended(int16_t modeA, CGeoRef a, int16_t modeB, CGeoRef b, CGeoRef r) {
  ExpandedElement ea(*this, a);
  ExpandedElement eb(*this, b);
  ExpandedElement er(*this, r);
  if (!InKinds(ea.kind, kGeomSmoothCurve) || !InKinds(eb.kind, kGeomSmoothCurve) || !ea.Has() || !eb.Has()) return CGeoRef{};
  FPoint endsA[2], endsB[2];
  CGeoRef unused[2];
  GetEndPoints(a, &unused[0], &unused[1], &endsA[0], &endsA[1]);
  GetEndPoints(b, &unused[0], &unused[1], &endsB[0], &endsB[1]);
  return IntersectExpanded(*this, modeA, ea, endsA, modeB, eb, endsB, ReferencePoint(er));
}

// Takes elements already expanded, with two end points for each, so it appends nothing to the pool
// but the result.
CGeoRef IntersectExpanded(CGeometryEngine& engine, int16_t modeA, const ExpandedElement& ea, const FPoint* endsA,
                          int16_t modeB, const ExpandedElement& eb, const FPoint* endsB, const FPoint& ref) {
  if (!InKinds(ea.kind, kGeomSmoothCurve) || !InKinds(eb.kind, kGeomSmoothCurve) || !ea.Has() || !eb.Has()) return CGeoRef{};
  if (ea.kind == kGeomSmoothCurve && eb.kind == kGeomSmoothCurve) {
    // Curves that run into each other at the ends the caller points at meet there.
    auto nearEnds = [&ref](const FPoint* ends, std::vector<FPoint>* out) {
      // Equal distances add both ends, as for a closed curve whose ends coincide.
      const double d0 = geom::Dist(ends[0], ref), d1 = geom::Dist(ends[1], ref);
      if (d0 <= d1) out->push_back(ends[0]);
      if (d1 <= d0) out->push_back(ends[1]);
    };
    std::vector<FPoint> nearA, nearB;
    nearEnds(endsA, &nearA);
    nearEnds(endsB, &nearB);
    for (const FPoint& pa : nearA)
      for (const FPoint& pb : nearB)
        if (geom::Dist(pa, pb) <= kSharedEnd) {
          FPoint p = pa;
          return engine.MakePoint(&p.x, &p.y);
        }
  }

  std::vector<FPoint> found, candidates;
  if (Crossings(ea, eb, &found)) {
    // A mode other than 0 or 1 rejects every crossing, which leaves only the shared ends below.
    auto passes = [&engine](int16_t mode, const ExpandedElement& e, const FPoint& p) {
      if (mode == 0) return true;
      if (mode != 1) return false;
      return engine.TestPointOnElement(p, e.kind, e.Count(), e.points) == 0;
    };
    for (const FPoint& p : found)
      if (passes(modeA, ea, p) && passes(modeB, eb, p)) candidates.push_back(p);
  }
  FPoint result;
  if (!NearestTo(candidates, ref, &result)) {
    bool met = false;
    // Uses the tight limit of 0.001, and applies whatever the modes are: ends that coincide lie on
    // both elements.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        if (!met && geom::Dist(endsA[i], endsB[j]) <= kSharedEnd) {
          result = endsA[i];
          met = true;
        }
    if (!met) return CGeoRef{};
  }
  return engine.MakePoint(&result.x, &result.y);
}

// Builds a line that starts at the point and is perpendicular to a line, or to the chord between a
// curve's ends. For an arc it runs from the centre to the point.
CGeoRef CGeometryEngine::PerpendicularLine(CGeoRef point, CGeoRef element) {
  ExpandedElement e(*this, element);
  ExpandedElement p(*this, point);
  if (!e.Has() || !p.Has()) return CGeoRef{};
  const FPoint from = p.First();
  double ux = 0, uy = 0, length = 0;
  if (e.kind == kGeomLine) {
    const SegmentRecord seg = e.Segment();
    ux = seg.ux, uy = seg.uy, length = seg.length;
  } else if (e.kind == kGeomSmoothCurve) {
    FPoint start, end;
    CGeoRef refs[2];
    GetEndPoints(element, &refs[0], &refs[1], &start, &end);
    length = geom::Dist(start, end);
    // The ends of a closed or nearly closed curve give no usable direction, and dividing by such a
    // length could fail, so the x axis stands in.
    if (length < 0.5) {
      ux = 1, uy = 0, length = 1;
    } else {
      ux = (static_cast<double>(end.x) - start.x) / length;
      uy = (static_cast<double>(end.y) - start.y) / length;
    }
  } else if (e.kind == kGeomArc) {
    FPoint centre{e.Arc().cx, e.Arc().cy};
    return MakeLine(MakePoint(&centre.x, &centre.y), GetComponents(point, 1, 1));
  } else {
    return CGeoRef{};
  }
  float x1 = from.x, y1 = from.y;
  // The direction turned a quarter left, as long as the element. For a line from (0, 0) to (10, 0)
  // and the point (3, 4) this gives (3, 14). It leads away from the element, but Intersect extends
  // it and still finds (3, 0).
  float x2 = static_cast<float>(from.x - uy * length), y2 = static_cast<float>(from.y + ux * length);
  return MakeLineXY(&x1, &y1, &x2, &y2);
}

// The foot is the crossing of the element with its perpendicular through the point. On a circle
// there can be two: with centre (0, 0), radius 5 and the point (10, 0), they are (5, 0) and (-5,
// 0), and R decides. Passing the point itself as R gives the near one.
CGeoRef CGeometryEngine::ProjectPoint(CGeoRef element, CGeoRef point, CGeoRef r) {
  const CGeoRef first = GetComponents(element, 1, 1);
  ExpandedElement e(*this, first);
  if (!e.Has()) return CGeoRef{};
  // These kinds have a single position, which is the answer wherever the point lies.
  if (e.kind == kGeomPoint || e.kind == kGeomText || e.kind == kGeomPieceInfo || e.kind == kGeomTwoArmMark) {
    FPoint p = e.First();
    return MakePoint(&p.x, &p.y);
  }
  const CGeoRef perpendicular = PerpendicularLine(point, first);
  if (perpendicular.GetKind() == kRefEmpty) return CGeoRef{};
  return Intersect(first, perpendicular, r);
}

// Gives 1 for left and -1 for right of a line's direction; 0 also stands for input that cannot be
// judged.
int16_t CGeometryEngine::SideOfElement(CGeoRef element, CGeoRef point) {
  ExpandedElement p(*this, point);
  if (p.kind != kGeomPoint || !p.Has()) return 0;
  ExpandedElement e(*this, element);
  if (!e.Has()) return 0;
  SegmentRecord seg;
  if (e.kind == kGeomLine) {
    seg = e.Segment();
  } else if (e.kind == kGeomSmoothCurve) {
    CGeoRef first, last;
    // A curve is judged by its first end segment alone, however it bends later.
    GetCurveEndSegments(element, &first, &last);
    ExpandedElement head(*this, first);
    if (head.kind != kGeomLine || !head.Has()) return 0;
    seg = head.Segment();
  } else if (e.kind == kGeomArc) {
    // Inside or outside becomes left or right only together with the direction in which the arc
    // runs, hence the product.
    return static_cast<int16_t>(ComparePointToCircle(e.Arc(), p.First()) * GetArcDirection(element));
  } else {
    return 0;
  }
  // The counter-clockwise angle from the direction to P: beyond a half turn is right.
  float toEnd = 0, toP = 0;
  CalcSegmentAngleDeg(seg.Start(), seg.End(), &toEnd);
  CalcSegmentAngleDeg(seg.Start(), p.First(), &toP);
  // For a line heading 90 degrees and a point seen at 30, the difference is -60, brought to 300,
  // so the point is on the right. A point exactly on the line gives 0 or 180 and counts as left.
  double a = static_cast<double>(toP) - toEnd;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a > 180 ? -1 : 1;
}

// Gives 0 when the point is on the element, a side when it is off the line, circle or course, and
// 10 when it is in line with the element but beyond its ends. Without geometry, or for kinds not
// handled, the kind itself comes back.
int16_t CGeometryEngine::TestPointOnElement(const FPoint& q, int16_t kind, int16_t count,
                                            const float* geometry) {
  if (geometry == nullptr) return kind;
  if (kind == kGeomLine) {
    SegmentRecord seg;
    // Relies on the record's first five floats lying one after another from sx; the arc below does
    // the same from cx.
    std::copy(geometry, geometry + 5, &seg.sx);
    const int16_t side = SideOfSegment(seg, q);
    if (side != 0) return side;
    // On a segment of length 10, a point 0.004 past the end gives -0.008 and passes; one 0.006
    // past gives -0.012 and yields 10.
    const double slack = seg.length - geom::Dist(seg.Start(), q) - geom::Dist(seg.End(), q);
    return std::fabs(slack) >= kOnLineSlack ? 10 : 0;
  }
  if (kind == kGeomArc) {
    ArcRecord arc;
    std::copy(geometry, geometry + 5, &arc.cx);
    const int16_t side = ComparePointToCircle(arc, q);
    if (side != 0) return side;
    // True for radii above about 286.5, where 0.001 degrees along the circle is longer than 0.005.
    if (arc.radius * kFullCircle * geom::kPi / 180 > kOnLineSlack / 2) return OnLargeArc(arc, q);
    if (std::fabs(arc.startAngle - arc.endAngle) < kFullCircle) return 0;
    float angle = 0;
    CalcSegmentAngleDeg(FPoint{arc.cx, arc.cy}, q, &angle);
    return TestAngleInArc(angle, arc.startAngle, arc.endAngle) != 0 ? 10 : 0;
  }
  if (kind == kGeomSmoothCurve) {
    const auto* points = reinterpret_cast<const FPoint*>(geometry);
    // Room for eight course points per given point and one more; a negative count is taken as
    // zero.
    std::vector<FPoint> course(static_cast<size_t>(std::max<int>(count, 0)) * 8 + 1);
    int n = 0;
    SmoothCurve(3, points, count, course.data(), &n);
    const int16_t side = PointSideOfPolyline(course.data(), n, q);
    if (side != 0) return side;
    // The side test can pass beyond the course's ends, so the point must also lie between the ends
    // of one of its pieces.
    for (int i = 1; i < n; ++i) {
      const double slack = geom::Dist(course[i - 1], course[i]) - geom::Dist(course[i - 1], q) -
                           geom::Dist(q, course[i]);
      if (std::fabs(slack) < kOnLineSlack) return 0;
    }
    return 10;
  }
  return kind;
}

// Tests only the first point of the element; one without geometry gives 0 before any test is made.
int16_t CGeometryEngine::ClassifyPointInPolygon(const CPointArray& polygon, CGeoRef element) {
  ExpandedElement e(*this, element);
  if (!e.Has()) return 0;
  CPointArray copy(polygon);
  return PointInPolygonByAngles(e.First(), copy.GetData(), copy.GetSize());
}
