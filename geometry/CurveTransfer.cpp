/*
 * Replaces a smooth curve's end trim with refitted control points, and redraws a curve between two
 * other end points. Both work on expanded copies of elements and build new ones in g_geometry; the
 * input elements are not edited. The transfer bakes the trim first, then maps each control point
 * through the frame of the source segment into that of the target segment.
 */
#include "geometry/CurveTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "base/SegmentFrame.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"

namespace {

constexpr float kBakedTrim = 0.01f;  // smaller trims are left to the curve
constexpr float kSameEnd = 0.005f;

bool Coincide(const FPoint& a, const FPoint& b) { return PointsCoincide(a.x, a.y, b.x, b.y, kSameEnd); }

// The end of the element at the reference point (its point at distance 0 from the
// nearer end); false when there is none.
bool EndAt(CGeoRef element, CGeoRef reference, FPoint* out) {
  const float zero = 0;
  ExpandedElement p(g_geometry, g_geometry.PointAtDistance(element, &zero, reference));
  if (!p.Has()) return false;
  *out = p.First();
  return true;
}

// On false the output point is left untouched.
bool FirstPointOf(CGeoRef element, FPoint* out) {
  ExpandedElement p(g_geometry, element);
  if (!p.Has()) return false;
  *out = p.First();
  return true;
}

}  // namespace

// Smooths the control points and their trim cell into a dense polyline, then reduces that to
// control points. The buffer is not cut to the result, so callers must go by the returned count,
// not out.size().
int RefitTrimmedCurve(const FPoint* control, int n, const FPoint* fixed, int fixedCount,
                      std::vector<FPoint>& out) {
  if (n < 1) return 0;
  // Level-3 smoothing makes at most eight course points per control point.
  std::vector<FPoint> course(static_cast<size_t>(n) * 8 + 1);
  int count = 0;
  if (SmoothCurve(3, control, n, course.data(), &count) != 0 || count < 2) return 0;
  // Fixed points come on top of the free ones: 6 control points and 2 fixed ask for 8.
  const int wanted = n + fixedCount;
  out.assign(static_cast<size_t>(ReducedControlPointRoom(wanted, fixedCount)), FPoint{});
  int made = 0;
  if (ReducePolylineToControlPoints(course.data(), count, out.data(), &made, fixed, fixedCount, wanted) != 0)
    return 0;
  return made < 1 ? 0 : made;
}

CGeoRef BakeCurveTrim(CGeoRef element) {
  ExpandedElement e(g_geometry, element);
  if (e.kind != kGeomSmoothCurve || !e.Has()) return element;
  const int n = e.Count();
  if (n < 1) return element;
  // The trim cell sits just past the n control points.
  const FPoint trim = e.Points()[n];
  if (std::fabs(trim.x) < kBakedTrim && std::fabs(trim.y) < kBakedTrim) return element;

  std::vector<FPoint> control;
  const int made = RefitTrimmedCurve(e.Points(), n, nullptr, 0, control);
  if (made < 1) return element;
  const int16_t word = static_cast<int16_t>(made);
  const CGeoRef baked = g_geometry.MakeElement(kGeomSmoothCurve, &word, &control[0].x);
  return baked.IsEmpty() ? element : baked;
}

CGeoRef TransferCurveShape(int mode, CGeoRef curve, CGeoRef sourceStart, CGeoRef target,
                           CGeoRef targetStart, float factor) {
  const CGeoRef source = BakeCurveTrim(curve);
  ExpandedElement e(g_geometry, source);
  if (e.kind != kGeomSmoothCurve || !e.Has() || e.Count() < 1) return target;

  CGeoRef startRef, endRef;
  FPoint e1{}, e2{}, at{};
  g_geometry.GetEndPoints(source, &startRef, &endRef, &e1, &e2);
  // When sourceStart lies at the second end, the ends swap so that e1 is the start; if no point is
  // found, the engine's order stands.
  if (EndAt(source, sourceStart, &at) && Coincide(at, e2)) std::swap(e1, e2);

  FPoint k{}, l{};
  if (mode == 1) {
    if (target.GetKind() == kRefEmpty) return target;
    g_geometry.GetEndPoints(target, &startRef, &endRef, &k, &l);
    if (EndAt(target, targetStart, &at) && Coincide(at, l)) std::swap(k, l);
  } else if (!FirstPointOf(g_geometry.GetComponents(target, 1, 1), &k) ||
             !FirstPointOf(g_geometry.GetComponents(target, 2, 2), &l)) {
    return target;
  }
  if (Coincide(k, l)) return target;

  // Control points followed by the curve's trim cell.
  const int n = e.Count();
  std::vector<FPoint> moved(e.Points(), e.Points() + n + 1);
  // Stops before cell n, so the trim cell is carried over unscaled.
  for (int i = 0; i < n; ++i) {
    float along = 0, across = 0;
    // A closed curve has no segment to measure against.
    if (ToSegmentFrame(moved[i], e1, e2, &along, &across) != 0) return target;
    // Only the across part is scaled: 2 with factor 0.5 becomes 1, and factor -1 mirrors the curve
    // over the segment.
    FromSegmentFrame(&moved[i], k, l, along, across * factor);
  }
  const int16_t word = static_cast<int16_t>(n);
  return g_geometry.MakeElement(kGeomSmoothCurve, &word, &moved[0].x);
}
