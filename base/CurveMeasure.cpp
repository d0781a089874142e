// Measuring along a smooth curve's course: one walk over the smoothed polyline serves
// lengths, points at distances and distances of points.
#include "base/CurveMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"

namespace {

constexpr double kDegenerate = 0.00001;
constexpr double kPlaceSlack = 0.001;
constexpr double kRunOn = 300;  // distances this far past the end lie on the last segment
constexpr double kOffCourse = 0.05;
constexpr double kSameEnd = 0.00001;
constexpr float kRunIn = 200;  // how far a curve is extended to place ends beyond it
constexpr double kNotMeasured = 0.001;
constexpr double kWholeCurve = 0.0001;

// The level-3 smoothed course of n control points with their trim cell; empty when
// there is none.
std::vector<FPoint> Course(const FPoint* points, int n) {
  if (n < 1) return {};
  std::vector<FPoint> out(static_cast<size_t>(n) * 8 + 1);
  int count = 0;
  if (SmoothCurve(3, points, n, out.data(), &count) != 0) count = 0;
  out.resize(static_cast<size_t>(count));
  return out;
}

}  // namespace

int16_t MeasureAlongCourse(int mode, const FPoint* points, int n, const FPoint& ref, float* values, int k,
                           FPoint* outPoints) {
  std::vector<FPoint> course = Course(points, n);
  const int count = static_cast<int>(course.size());
  if ((mode == 2 || mode == 4) && count > 0 &&
      geom::Dist(ref, course.back()) < geom::Dist(ref, course.front()))
    std::reverse(course.begin(), course.end());

  double acc = 0;
  int placed = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const FPoint& a = course[i];
    const FPoint& b = course[i + 1];
    SegmentRecord seg;
    MakeSegment(a, b, &seg);
    const double length = geom::Dist(a, b);
    const bool degenerate = !(length > kDegenerate);
    switch (mode) {
      case 1:
        if (!degenerate) acc += length;
        break;
      case 2: {
        const bool firstPair = i == 0;
        const bool lastPair = i + 2 == count;
        if (lastPair) seg.length = static_cast<float>(seg.length + kRunOn);
        if (degenerate) {
          for (int v = 0; v < k; ++v)
            if (std::fabs(std::fabs(values[v]) - std::fabs(acc)) <= kPlaceSlack) {
              outPoints[v] = a;
              if (++placed >= k) return 0;
            }
        }
        const double reach = acc + seg.length - kPlaceSlack;
        for (int v = 0; v < k; ++v) {
          const double want = values[v];
          if (want <= reach && (firstPair || want >= acc - kPlaceSlack)) {
            PointAtDistanceFromNearerEnd(seg, a, static_cast<float>(want - acc), &outPoints[v]);
            if (++placed >= k) return 0;
          }
        }
        acc += length;
        break;
      }
      case 3:
      case 4: {
        if (degenerate) break;
        LineEquation line;
        const bool hasLine = CalcLineEquation(a, b, &line) == 0;
        for (int v = 0; v < k && hasLine; ++v) {
          if (TestPointInSegmentBox(outPoints[v], a, b) == 0) continue;
          float off = 0;
          SignedDistanceToLine(outPoints[v], line, &off);
          if (std::fabs(off) <= kOffCourse) values[v] = static_cast<float>(acc + geom::Dist(a, outPoints[v]));
        }
        acc += length;
        break;
      }
      default:
        break;
    }
  }
  if (mode == 1 && k > 0) values[0] = static_cast<float>(acc);
  return 0;
}

float CourseLength(const FPoint* points, int n) {
  float total = 0;
  MeasureAlongCourse(1, points, n, FPoint{}, &total, 1, nullptr);
  return total;
}

bool CourseEnds(const FPoint* points, int n, FPoint* start, FPoint* end) {
  const std::vector<FPoint> course = Course(points, n);
  if (course.empty()) return false;
  *start = course.front();
  *end = course.back();
  return true;
}

bool CoursePointAtDistance(const FPoint* points, int n, const FPoint& ref, float distance, FPoint* out) {
  float value = distance;
  FPoint at{NAN, NAN};
  MeasureAlongCourse(2, points, n, ref, &value, 1, &at);
  if (std::isnan(at.x)) return false;
  *out = at;
  return true;
}

CCourseWalk::CCourseWalk(const FPoint* points, int n, const FPoint& ref) {
  const std::vector<FPoint> course = Course(points, n);
  Walk(course.data(), course.size(), ref);
}

CCourseWalk::CCourseWalk(const FPoint* course, size_t count, const FPoint& ref) { Walk(course, count, ref); }

void CCourseWalk::Walk(const FPoint* course, size_t count, const FPoint& ref) {
  // Summed from the course's start whichever end the walk starts from, as
  // MeasureAlongCourse measures it.
  double total = 0;
  for (size_t i = 0; i + 1 < count; ++i) {
    const double length = geom::Dist(course[i], course[i + 1]);
    if (length > kDegenerate) total += length;
  }
  m_length = static_cast<float>(total);
  // The walk runs from the end nearer `ref`.
  const bool backwards = count > 0 && geom::Dist(ref, course[count - 1]) < geom::Dist(ref, course[0]);
  const auto at = [&](size_t i) -> const FPoint& { return backwards ? course[count - 1 - i] : course[i]; };
  double acc = 0, reachSoFar = -INFINITY;
  if (count > 1) m_steps.reserve(count - 1);
  for (size_t i = 0; i + 1 < count; ++i) {
    Step s;
    s.a = at(i);
    MakeSegment(at(i), at(i + 1), &s.seg);
    const double length = geom::Dist(at(i), at(i + 1));
    if (i + 2 == count) s.seg.length = static_cast<float>(s.seg.length + kRunOn);
    if (!(length > kDegenerate)) m_degenerate.push_back(i);
    s.acc = acc;
    s.reach = acc + s.seg.length - kPlaceSlack;
    if (!std::isfinite(s.reach) || !std::isfinite(length)) m_monotone = false;
    reachSoFar = std::max(reachSoFar, s.reach);
    s.reachSoFar = reachSoFar;
    m_steps.push_back(s);
    acc += length;
  }
}

bool CCourseWalk::Place(size_t i, double want, FPoint* out) const {
  const Step& s = m_steps[i];
  if (!(want <= s.reach && (i == 0 || want >= s.acc - kPlaceSlack))) return false;
  PointAtDistanceFromNearerEnd(s.seg, s.a, static_cast<float>(want - s.acc), out);
  return true;
}

bool CCourseWalk::PointAt(float distance, FPoint* out) const {
  // The first step that places the distance, as the walk in MeasureAlongCourse finds it:
  // a degenerate step at that distance takes its start, any step whose reach covers it
  // a point on it.
  const double want = distance;
  const auto degenerateHit = [&](size_t i) {
    return std::fabs(std::fabs(want) - std::fabs(m_steps[i].acc)) <= kPlaceSlack;
  };
  if (!m_monotone) {
    size_t d = 0;
    for (size_t i = 0; i < m_steps.size(); ++i) {
      if (d < m_degenerate.size() && m_degenerate[d] == i && degenerateHit(m_degenerate[d++])) {
        *out = m_steps[i].a;
        return true;
      }
      if (Place(i, want, out)) return true;
    }
    return false;
  }
  // The distances along only grow, so the first step reaching `want` is the only one
  // that can place it.
  const auto first = std::partition_point(m_steps.begin(), m_steps.end(),
                                          [&](const Step& s) { return !(s.reachSoFar >= want); });
  const size_t main = size_t(first - m_steps.begin());
  for (size_t i : m_degenerate) {
    if (i > main) break;
    if (degenerateHit(i)) {
      *out = m_steps[i].a;
      return true;
    }
  }
  return main < m_steps.size() && Place(main, want, out);
}

bool SubCourseTrim(const FPoint* control, int n, const FPoint& a, const FPoint& b, FPoint* trim) {
  if (n < 1 || geom::Dist(a, b) < kSameEnd) return false;
  std::vector<FPoint> points(control, control + n + 1);
  // The course over the whole curve, run on by kRunIn at both ends, so that ends a
  // little beyond the curve can be placed.
  points[n] = FPoint{};
  int smoothed = n;
  float length = 0;
  CalcSmoothCurveLength(points.data(), &smoothed, &length);
  points[n] = FPoint{-kRunIn, length + kRunIn};
  const std::vector<FPoint> course = Course(points.data(), n);

  FPoint ends[2] = {a, b};
  float along[2] = {0, 0};
  MeasureAlongCourse(3, points.data(), n, FPoint{}, along, 2, ends);
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(along[i]) >= kNotMeasured) continue;
    // The kernel leaves the point as it is when no foot falls on the course.
    NearestPointOnElement(kGeomPolyline, ends[i], course.data(), static_cast<int>(course.size()), &ends[i]);
    MeasureAlongCourse(3, points.data(), n, FPoint{}, &along[i], 1, &ends[i]);
  }
  for (float& d : along)
    if (std::fabs(d) > kNotMeasured) d -= kRunIn;
  const int larger = along[1] > along[0] ? 1 : 0;
  float trimStart = along[1 - larger], trimEnd = along[larger];
  if (std::fabs(trimStart) < kNotMeasured && std::fabs(trimEnd) < kNotMeasured) return false;
  if (geom::Dist(ends[larger], points[n - 1]) <= kWholeCurve && std::fabs(trimStart) < kWholeCurve)
    trimStart = trimEnd = 0;
  *trim = FPoint{trimStart, trimEnd};
  return true;
}
