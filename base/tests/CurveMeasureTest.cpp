// Measuring along a curve's course: length, ends, points at distances and the trim
// of the part between two points.
#include "base/CurveMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/SmoothCurve.h"

namespace {

// Control points followed by their trim cell.
std::vector<FPoint> Curve(std::vector<FPoint> points, FPoint trim = {}) {
  points.push_back(trim);
  return points;
}

int Count(const std::vector<FPoint>& curve) { return static_cast<int>(curve.size()) - 1; }

const std::vector<FPoint> kStraight = Curve({{0, 0}, {5, 0}, {10, 0}});

TEST(CurveMeasure, LengthAndEnds) {
  EXPECT_NEAR(CourseLength(kStraight.data(), 3), 10, 1e-4);
  const auto trimmed = Curve({{0, 0}, {5, 0}, {10, 0}}, {1, 3});
  EXPECT_NEAR(CourseLength(trimmed.data(), 3), 2, 1e-4);
  FPoint start{-1, -1}, end{-1, -1};
  ASSERT_TRUE(CourseEnds(trimmed.data(), 3, &start, &end));
  EXPECT_NEAR(start.x, 1, 1e-4);
  EXPECT_NEAR(end.x, 3, 1e-4);
  // The course runs through the control points of a bent curve, bulging past them.
  const auto bent = Curve({{0, 0}, {5, 5}, {10, 0}});
  EXPECT_GT(CourseLength(bent.data(), 3), 2 * std::sqrt(50.0f));
  EXPECT_LT(CourseLength(bent.data(), 3), 16);
  // Nothing to measure without control points; the ends stay as they were.
  EXPECT_EQ(CourseLength(kStraight.data(), 0), 0);
  EXPECT_FALSE(CourseEnds(kStraight.data(), 0, &start, &end));
  EXPECT_NEAR(start.x, 1, 1e-4);
}

TEST(CurveMeasure, PointAtDistanceFromTheNearerEnd) {
  struct Row {
    const char* name;
    FPoint ref;
    float distance;
    bool placed;
    float x;
  };
  static const Row rows[] = {
      {"from the start", {-1, 0}, 3, true, 3},
      {"from the end", {11, 1}, 3, true, 7},
      {"on the run-on past the end", {-1, 0}, 250, true, 250},
      {"beyond the run-on", {-1, 0}, 400, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint at{-99, -99};
    EXPECT_EQ(CoursePointAtDistance(kStraight.data(), 3, r.ref, r.distance, &at), r.placed);
    if (!r.placed) continue;
    EXPECT_NEAR(at.x, r.x, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-3);
  }
}

TEST(CurveMeasure, SubCourseTrimBetweenTwoPoints) {
  struct Row {
    const char* name;
    FPoint a, b;
    bool made;
    FPoint trim;
  };
  static const Row rows[] = {
      {"in order", {2, 0}, {6, 0}, true, {2, 6}},
      {"against the sense", {6, 0}, {2, 0}, true, {2, 6}},
      {"an end off the course goes to its foot", {0, 0}, {4, 1}, true, {0, 4}},
      {"an end past the last point", {0, 0}, {12, 0}, true, {0, 12}},
      {"start to the last point keeps the whole curve", {0, 0}, {10, 0}, true, {0, 0}},
      {"one point twice", {3, 0}, {3.000001f, 0}, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint trim{-99, -99};
    EXPECT_EQ(SubCourseTrim(kStraight.data(), 3, r.a, r.b, &trim), r.made);
    if (!r.made) continue;
    EXPECT_NEAR(trim.x, r.trim.x, 1e-3);
    EXPECT_NEAR(trim.y, r.trim.y, 1e-3);
    auto part = kStraight;
    part[3] = trim;
    const float expected = r.trim.x == 0 && r.trim.y == 0 ? 10 : r.trim.y - r.trim.x;
    EXPECT_NEAR(CourseLength(part.data(), Count(part)), expected, 1e-3);
  }
  FPoint trim;
  EXPECT_FALSE(SubCourseTrim(kStraight.data(), 0, {0, 0}, {5, 0}, &trim));
}

// A part of a bent curve measured from its start is as long as the course walked to
// the point, and the point at that distance is the point itself.
TEST(CurveMeasure, PartLengthAndPointAtDistanceAgree) {
  const auto bent = Curve({{0, 0}, {4, 6}, {9, 2}, {14, 7}});
  FPoint start, end;
  ASSERT_TRUE(CourseEnds(bent.data(), 4, &start, &end));
  const float whole = CourseLength(bent.data(), 4);
  for (float share : {0.1f, 0.5f, 0.9f}) {
    SCOPED_TRACE(share);
    FPoint at;
    ASSERT_TRUE(CoursePointAtDistance(bent.data(), 4, start, share * whole, &at));
    auto part = bent;
    ASSERT_TRUE(SubCourseTrim(bent.data(), 4, start, at, &part[4]));
    EXPECT_NEAR(CourseLength(part.data(), 4), share * whole, 0.01f);
  }
}

}  // namespace

// The walk over a course smoothed once places every distance where the single call
// does, bit for bit: before the start, on each segment and its ends, at repeated
// control points (degenerate segments), on the run-on and beyond it, from either end;
// and its length is the single call's, whichever end it walks from.
TEST(CurveMeasure, CourseWalkPlacesAsTheSingleCall) {
  const std::vector<std::vector<FPoint>> curves = {
      kStraight,
      Curve({{0, 0}, {5, 5}, {10, 0}, {20, 3}, {25, -7}}),
      Curve({{0, 0}, {4, 4}, {4, 4}, {4, 4}, {9, 1}, {9, 1}, {12, 6}}),
      Curve({{0, 0}, {0, 0}}),
      Curve({{3, 1}, {8, 2}, {2, 9}}, {1.5f, 6}),
      Curve({{0, 0}, {1, 0}, {NAN, 2}, {3, 0}}),
  };
  const FPoint refs[] = {{0, 0}, {30, 0}, {-5, 3}};
  for (size_t c = 0; c < curves.size(); ++c) {
    for (const FPoint& ref : refs) {
      SCOPED_TRACE(testing::Message() << "curve " << c << " ref " << ref.x << "," << ref.y);
      const FPoint* pts = curves[c].data();
      const int n = Count(curves[c]);
      const CCourseWalk walk(pts, n, ref);
      // The same walk over the course smoothed beforehand, as a curve keeps it.
      std::vector<FPoint> course(size_t(n) * 8 + 1);
      int count = 0;
      if (SmoothCurve(3, pts, n, course.data(), &count) != 0) count = 0;
      const CCourseWalk kept(course.data(), size_t(count), ref);
      const float length = CourseLength(pts, n);
      const float walked = walk.Length(), keptLength = kept.Length();
      EXPECT_EQ(std::memcmp(&walked, &length, sizeof length), 0) << walked << " vs " << length;
      EXPECT_EQ(std::memcmp(&keptLength, &length, sizeof length), 0) << keptLength << " vs " << length;
      std::vector<float> distances = {-1, -0.001f, 0, 0.0005f, 0.001f, 0.002f, length, length + 1, length + 299.9f,
                                      length + 300.5f, NAN};
      for (int k = 0; k <= 400; ++k) distances.push_back(length * float(k) / 400);
      // Exactly at and beside each measured point: where the segments meet.
      for (int k = 1; k <= 64; ++k) {
        const float at = length * float(k) / 64;
        distances.push_back(std::nextafter(at, -INFINITY));
        distances.push_back(std::nextafter(at, INFINITY));
      }
      for (float d : distances) {
        SCOPED_TRACE(d);
        FPoint want{-7, -7}, got{-7, -7};
        const bool placed = CoursePointAtDistance(pts, n, ref, d, &want);
        FPoint fromKept{-7, -7};
        ASSERT_EQ(walk.PointAt(d, &got), placed);
        ASSERT_EQ(kept.PointAt(d, &fromKept), placed);
        if (!placed) continue;
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << want.x << "," << want.y << " vs " << got.x << "," << got.y;
        EXPECT_EQ(std::memcmp(&want, &fromKept, sizeof want), 0) << want.x << "," << want.y << " vs " << fromKept.x << ","
                                                                 << fromKept.y;
      }
    }
  }
}
