// Measuring along a smooth curve's level-3 course (control points followed by their
// trim cell, as SmoothCurve.h lays them out): its length, its ends, the point at a
// distance, how far along it points lie, and the trim cell of the part between two
// points. The geometry engine's measuring wraps these; the pattern container calls
// them directly on a shape's points.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "base/GeomKernel.h"

// Over the course of n control points. Mode 1: values[0] = the length. Mode 2:
// outPoints[i] at distance values[i] along, walking from the end nearer ref; the
// last segment runs on by 300, and a distance nothing reaches leaves outPoints[i]
// as it was. Modes 3 and 4: values[i] = the distance along of outPoints[i] where it
// lies within 0.05 of a segment (mode 4 walks from the end nearer ref), else as it
// was. 0 (nothing done when n < 1, for another mode or when scratch memory fails).
int16_t MeasureAlongCourse(int mode, const FPoint* points, int n, const FPoint& ref, float* values, int k,
                           FPoint* outPoints);

// The length of the course; 0 without one.
float CourseLength(const FPoint* points, int n);

// The first and last points of the course; false (outputs untouched) without one.
bool CourseEnds(const FPoint* points, int n, FPoint* start, FPoint* end);

// The point at `distance` along the course from its end nearer `ref`; false when the
// course and its run-on do not reach that far.
bool CoursePointAtDistance(const FPoint* points, int n, const FPoint& ref, float distance, FPoint* out);

// CoursePointAtDistance for many distances along one course from one ref: the course
// is smoothed and its segments measured once, and each distance finds its segment by
// a binary search instead of a walk, with the same point as the single call.
class CCourseWalk {
 public:
  CCourseWalk(const FPoint* points, int n, const FPoint& ref);
  // The same walk over the course already smoothed from those points (at level 3,
  // as SmoothCurve gives it): `count` points from `course`.
  CCourseWalk(const FPoint* course, size_t count, const FPoint& ref);
  bool PointAt(float distance, FPoint* out) const;
  // The course's length, as CourseLength gives it for the same points.
  float Length() const { return m_length; }

 private:
  struct Step {
    SegmentRecord seg;  // the last one run on
    double acc = 0;     // the distance along at its start
    double reach = 0;   // the farthest distance it places
    double reachSoFar = 0;  // the largest reach up to it
    FPoint a;
  };
  void Walk(const FPoint* course, size_t count, const FPoint& ref);
  bool Place(size_t i, double want, FPoint* out) const;
  std::vector<Step> m_steps;
  std::vector<size_t> m_degenerate;  // steps too short to measure, where ends are placed
  bool m_monotone = true;  // false with a non-finite length: walk every step instead
  float m_length = 0;
};

// The trim cell (start, end) that makes the curve the part of itself between a and
// b. Each end is measured along the whole curve run on by 200 at both ends, an end
// off the course first taken to its nearest foot on it; a trim that would keep the
// whole curve from its start to its last control point is (0, 0). False when a and b
// are the same point (within 0.00001), n < 1 or neither end could be measured.
bool SubCourseTrim(const FPoint* points, int n, const FPoint& a, const FPoint& b, FPoint* trim);
