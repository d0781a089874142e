#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"

namespace {

// A curve's control points followed by its trim cell.
std::vector<FPoint> Curve(std::vector<FPoint> pts, FPoint cell = {0, 0}) {
  pts.push_back(cell);
  return pts;
}
int Count(const std::vector<FPoint>& curve) { return static_cast<int>(curve.size()) - 1; }

std::vector<FPoint> Smooth(const std::vector<FPoint>& curve, int level = 3) {
  std::vector<FPoint> out(Count(curve) * 16 + 1, FPoint{-99, -99});
  int count = -1;
  EXPECT_EQ(SmoothCurve(level, curve.data(), Count(curve), out.data(), &count), 0);
  out.resize(count);
  return out;
}

void ExpectPoint(const FPoint& got, float x, float y, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, x, eps) << got;
  EXPECT_NEAR(got.y, y, eps) << got;
}

std::vector<FPoint> Crossings(const std::vector<FPoint>& curve, int type, const void* partner,
                              int partnerCount = 0) {
  std::vector<FPoint> out(kMaxCurveCrossings);
  int count = -1;
  EXPECT_EQ(IntersectCurveWith(curve.data(), Count(curve), type, partner, partnerCount, out.data(), &count), 0);
  out.resize(count);
  return out;
}

SegmentRecord Seg(FPoint a, FPoint b) {
  SegmentRecord s;
  MakeSegment(a, b, &s);
  return s;
}

// A zig-zag of n spans, 50 long and 10 high: far longer than 300.
std::vector<FPoint> LongZigZag(int spans, float step = 50, float height = 10) {
  std::vector<FPoint> pts;
  for (int i = 0; i <= spans; ++i) pts.push_back({i * step, (i % 2) * height});
  return Curve(pts);
}

}  // namespace

TEST(SmoothCurve, CountsAndControlPointsAtEachLevel) {
  const auto two = Curve({{1, 2}, {7, -3}});
  for (int level : {-1, 0, 3, 4, 9}) {
    SCOPED_TRACE(level);
    auto out = Smooth(two, level);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (FPoint{1, 2}));
    EXPECT_EQ(out[1], (FPoint{7, -3}));
  }
  const auto three = Curve({{0, 0}, {5, 5}, {10, 0}});
  struct Row { int level; size_t count; };
  static const Row rows[] = {{3, 17}, {1, 5}, {4, 33}, {9, 33}, {-2, 3}, {0, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    auto out = Smooth(three, r.level);
    ASSERT_EQ(out.size(), r.count);
    const size_t step = (r.count - 1) / 2;
    EXPECT_EQ(out[0], (FPoint{0, 0}));
    EXPECT_EQ(out[step], (FPoint{5, 5}));
    EXPECT_EQ(out[2 * step], (FPoint{10, 0}));
  }
}

TEST(SmoothCurve, SubdivisionValues) {
  // A symmetric input gives a mirror-symmetric polyline.
  auto sym = Smooth(Curve({{0, 0}, {5, 5}, {10, 0}}));
  for (size_t i = 0; i < sym.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sym[i].x + sym[16 - i].x, 10, 1e-4);
    EXPECT_NEAR(sym[i].y, sym[16 - i].y, 1e-4);
  }
  ExpectPoint(sym[4], 2.5f, 4.3f);
  ExpectPoint(sym[1], 0.420776f, 1.281649f);

  // Uneven spans weight the new points towards the shorter side.
  auto out = Smooth(Curve({{0, 0}, {4, 1}, {6, 5}, {3, 8}}));
  ASSERT_EQ(out.size(), 25u);
  ExpectPoint(out[4], 2.321994f, 0.098598f);
  ExpectPoint(out[12], 5.569295f, 2.864356f);
  ExpectPoint(out[20], 5.308259f, 6.631162f);
  ExpectPoint(out[24], 3, 8, 0);

  // Collinear control points stay on their line, evenly spaced.
  auto line = Smooth(Curve({{0, 0}, {5, 0}, {10, 0}}));
  ASSERT_EQ(line.size(), 17u);
  for (size_t i = 0; i < line.size(); ++i) ExpectPoint(line[i], 0.625f * i, 0);
}

// Numbers in [0, 1), the same from the same seed.
struct UnitDraws {
  uint64_t state;
  float operator()() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state >> 40) * 0x1.0p-24f;
  }
};

// The pass this machine uses against the plain one, on points of every sort: the
// same bits for every point (a NaN may carry another sign, as a build of the plain
// pass with another compiler may give it), for every spacing of the pass.
TEST(SmoothCurve, PassesAgreeBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  UnitDraws unit{12345};
  struct Kind { const char* name; float scale; float odd; };  // odd: a point's chance of a NaN or infinity
  const Kind kinds[] = {
      {"ordinary", 100, 0}, {"tiny", 1e-30f, 0}, {"huge", 3e37f, 0}, {"with NaN and infinities", 50, 0.15f},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (int h : {2, 4, 8, 16}) {
      for (int spans : {2, 3, 7}) {
        const int count = spans * h + 1;
        std::vector<FPoint> plain(count);
        for (int i = 0; i < count; i += h) {
          FPoint& p = plain[i];
          p = {(unit() - 0.5f) * k.scale, (unit() - 0.5f) * k.scale};
          if (i > 0 && unit() < 0.2f) p = plain[i - h];  // a repeated point
          if (unit() < k.odd) p.x = unit() < 0.5f ? nan : -inf;
          if (unit() < k.odd) p.y = unit() < 0.5f ? -nan : inf;
        }
        std::vector<FPoint> fast = plain;
        RefineSmoothPass(plain.data(), count, h, true);
        RefineSmoothPass(fast.data(), count, h, false);
        for (int i = 0; i < count; ++i) {
          for (const auto& [a, b] : {std::pair{plain[i].x, fast[i].x}, std::pair{plain[i].y, fast[i].y}}) {
            uint32_t wa, wb;
            std::memcpy(&wa, &a, 4);
            std::memcpy(&wb, &b, 4);
            EXPECT_TRUE(wa == wb || (std::isnan(a) && std::isnan(b)))
                << "h " << h << " spans " << spans << " point " << i << ": " << std::hex << wa << " " << wb;
          }
        }
      }
    }
  }
}

// Curves smoothed side by side against each smoothed alone, bit for bit (a NaN's sign
// too: both come from the same build): curves of every sort, some with close control
// points (which are smoothed alone), some trimmed, an odd number of them, at every
// level and for counts from one control point up.
TEST(SmoothCurve, CurvesSmoothedTogetherMatchEachAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  UnitDraws unit{777};
  struct Kind { const char* name; float scale; float odd; float close; float trimmed; };
  const Kind kinds[] = {
      {"ordinary", 100, 0, 0, 0},        {"trimmed", 100, 0, 0, 0.5f},
      {"tiny", 1e-30f, 0, 0, 0},         {"huge", 3e37f, 0, 0, 0.3f},
      {"close points", 100, 0, 0.2f, 0.3f}, {"with NaN and infinities", 50, 0.1f, 0, 0.2f},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (int level : {0, 1, 3, 4, 7}) {
      for (int n : {1, 2, 3, 4, 7, 20}) {
        constexpr int kCurves = 7;
        std::vector<std::vector<FPoint>> curves(kCurves);
        for (auto& c : curves) {
          for (int i = 0; i < n; ++i) {
            FPoint p{(unit() - 0.5f) * k.scale, (unit() - 0.5f) * k.scale};
            if (i > 0 && unit() < k.close) p = {c.back().x + 0.01f, c.back().y};
            if (unit() < k.odd) p.x = unit() < 0.5f ? nan : -inf;
            if (unit() < k.odd) p.y = unit() < 0.5f ? -nan : inf;
            c.push_back(p);
          }
          c.push_back(unit() < k.trimmed ? FPoint{unit() * k.scale / 4, unit() * k.scale} : FPoint{0, 0});
        }
        const size_t room = static_cast<size_t>(n) * 16 + 1;
        std::vector<std::vector<FPoint>> alone(kCurves, std::vector<FPoint>(room)), together = alone;
        std::vector<const FPoint*> in;
        std::vector<FPoint*> out;
        int counts[kCurves];
        int16_t results[kCurves];
        for (int c = 0; c < kCurves; ++c) {
          in.push_back(curves[c].data());
          out.push_back(together[c].data());
        }
        for (int most : {4, 2}) {  // four at once where the machine can, and two
          for (auto& t : together) std::fill(t.begin(), t.end(), FPoint{-99, -99});
          SmoothCurves(level, n, in.data(), out.data(), counts, results, kCurves, most);
          for (int c = 0; c < kCurves; ++c) {
            int count = -1;
            ASSERT_EQ(SmoothCurve(level, curves[c].data(), n, alone[c].data(), &count), results[c]);
            ASSERT_EQ(counts[c], count) << "level " << level << " n " << n << " curve " << c;
            EXPECT_EQ(std::memcmp(alone[c].data(), together[c].data(), static_cast<size_t>(count) * sizeof(FPoint)), 0)
                << "most " << most << " level " << level << " n " << n << " curve " << c;
          }
        }
      }
    }
  }
}

TEST(SmoothCurve, CloseControlPointsMerge) {
  // The third point lies 0.01 from the second: dropped, and the span after the
  // second becomes straight.
  auto out = Smooth(Curve({{0, 0}, {1, 0}, {1.01f, 0}, {2, 0}}));
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[8], (FPoint{1, 0}));
  EXPECT_EQ(out[9], (FPoint{2, 0}));

  // Only two points kept: no zero-filled slots remain.
  out = Smooth(Curve({{0, 0}, {5, 1}, {5.01f, 1}}));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], (FPoint{5, 1}));
  out = Smooth(Curve({{3, 3}, {3.01f, 3}, {8, 4}}));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (FPoint{3, 3}));
  EXPECT_EQ(out[1], (FPoint{8, 4}));

  // Closer than 0.02 to its predecessor, even when that one was dropped.
  out = Smooth(Curve({{0, 0}, {0.015f, 0}, {0.03f, 0}}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (FPoint{0, 0}));

  // Empty input.
  std::vector<FPoint> none = Curve({});
  int count = -1;
  EXPECT_EQ(SmoothCurve(3, none.data(), 0, nullptr, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(SmoothCurve, TrimCell) {
  const std::vector<FPoint> pts = {{0, 0}, {5, 0}, {10, 0}};
  struct Row { const char* name; FPoint cell; std::vector<float> xs; };
  const Row rows[] = {
      {"inside", {1, 3}, {1, 1.25f, 1.875f, 2.5f, 3}},
      {"before the start, ending at once", {-2, 0}, {-2, 0}},
      {"beyond the end", {9, 12}, {9, 9.375f, 12}},
      {"whole length", {0, 10}, {0, 0.625f, 1.25f, 1.875f, 2.5f, 3.125f, 3.75f, 4.375f, 5, 5.625f,
                                 6.25f, 6.875f, 7.5f, 8.125f, 8.75f, 9.375f, 10}},
      {"within 0.001 of zero is untrimmed", {0.0005f, -0.0005f},
       {0, 0.625f, 1.25f, 1.875f, 2.5f, 3.125f, 3.75f, 4.375f, 5, 5.625f, 6.25f, 6.875f, 7.5f,
        8.125f, 8.75f, 9.375f, 10}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto out = Smooth(Curve(pts, r.cell));
    ASSERT_EQ(out.size(), r.xs.size());
    for (size_t i = 0; i < out.size(); ++i) ExpectPoint(out[i], r.xs[i], 0);
  }
  // A curve collapsed to one point keeps it under a trim.
  auto out = Smooth(Curve({{4, 4}, {4.01f, 4}, {4.02f, 4}}, {1, 2}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (FPoint{4, 4}));
}

TEST(SmoothCurve, Length) {
  auto straight = Curve({{0, 0}, {5, 0}, {10, 0}});
  int n = 3;
  float len = -1;
  EXPECT_EQ(CalcSmoothCurveLength(straight.data(), &n, &len), 0);
  EXPECT_EQ(n, 17);
  EXPECT_NEAR(len, 10, 1e-4);
  auto trimmed = Curve({{0, 0}, {5, 0}, {10, 0}}, {1, 3});
  n = 3;
  CalcSmoothCurveLength(trimmed.data(), &n, &len);
  EXPECT_EQ(n, 5);
  EXPECT_NEAR(len, 2, 1e-4);
  auto bent = Curve({{0, 0}, {5, 5}, {10, 0}});
  n = 3;
  CalcSmoothCurveLength(bent.data(), &n, &len);
  EXPECT_GT(len, 2 * std::sqrt(50.0f));  // longer than the control polygon's chords
  EXPECT_LT(len, 16);
}

TEST(CurveCrossings, WithLinesIncludingTheExtensions) {
  auto bent = Curve({{0, 0}, {5, 5}, {10, 0}});
  SegmentRecord vertical = Seg({2.3f, -1}, {2.3f, 1});  // short, but taken as infinite
  auto x = Crossings(bent, kGeomLine, &vertical);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0].x, 2.3f, 1e-4);
  EXPECT_GT(x[0].y, 3.5f);
  EXPECT_LT(x[0].y, 4.5f);

  auto straight = Curve({{0, 0}, {5, 0}, {10, 0}});
  struct Row { const char* name; float x; size_t count; };
  static const Row rows[] = {
      {"inside", 4.1f, 1},
      {"on the backward extension", -100, 1},
      {"on the forward extension", 305, 1},
      {"beyond both extensions", -301, 0},
      {"beyond the forward extension", 311, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SegmentRecord line = Seg({r.x, 5}, {r.x, 6});
    x = Crossings(straight, kGeomLine, &line);
    ASSERT_EQ(x.size(), r.count);
    if (r.count) ExpectPoint(x[0], r.x, 0, 1e-3f);
  }
  // Parallel to the curve's line: nothing.
  SegmentRecord parallel = Seg({0, 1}, {10, 1});
  EXPECT_TRUE(Crossings(straight, kGeomLine, &parallel).empty());
}

TEST(CurveCrossings, LongCurvesCrossEverywhere) {
  // Twenty spans of a 1000-long zig-zag each cross y = 4.3 once; the crossings far
  // beyond arc length 300 count too.
  auto zig = LongZigZag(20);
  SegmentRecord mid = Seg({0, 4.3f}, {1, 4.3f});
  auto x = Crossings(zig, kGeomLine, &mid);
  ASSERT_EQ(x.size(), 20u);
  for (size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(x[i].y, 4.3f, 1e-3);
    EXPECT_GT(x[i].x, 50.0f * i);
    EXPECT_LT(x[i].x, 50.0f * (i + 1));
  }
  // A circle near the far end, and a second curve crossing there.
  ArcRecord circle{980, 0, 3, 0, 0};
  x = Crossings(Curve({{0, 0}, {500, 0}, {1000, 0}}), kGeomArc, &circle);
  ASSERT_EQ(x.size(), 2u);
  auto across = Curve({{800, -10}, {800, 0.3f}, {800, 10}});
  x = Crossings(Curve({{0, 0}, {500, 0}, {1000, 0}}), kGeomSmoothCurve, across.data(), Count(across));
  ASSERT_EQ(x.size(), 1u);
  ExpectPoint(x[0], 800, 0, 1e-3f);
  // The extension starts from the true end, not from arc length 300.
  SegmentRecord past = Seg({1200, -1}, {1200, 1});
  x = Crossings(Curve({{0, 0}, {500, 0}, {1000, 0}}), kGeomLine, &past);
  ASSERT_EQ(x.size(), 1u);
}

TEST(CurveCrossings, WithCirclesAndCurves) {
  auto straight = Curve({{0, 0}, {5, 0}, {10, 0}});
  ArcRecord circle{5, 0, 2, 0, 90};  // the whole circle counts
  auto x = Crossings(straight, kGeomArc, &circle);
  ASSERT_EQ(x.size(), 2u);
  ExpectPoint(x[0], 3, 0, 1e-3f);
  ExpectPoint(x[1], 7, 0, 1e-3f);
  ArcRecord behind{-50, 0, 2, 0, 0};
  EXPECT_EQ(Crossings(straight, kGeomArc, &behind).size(), 2u);
  ArcRecord apart{5, 5, 2, 0, 0};
  EXPECT_TRUE(Crossings(straight, kGeomArc, &apart).empty());

  auto upright = Curve({{4, -5}, {4, 0.3f}, {4, 5}});
  x = Crossings(straight, kGeomSmoothCurve, upright.data(), Count(upright));
  ASSERT_EQ(x.size(), 1u);
  ExpectPoint(x[0], 4, 0, 1e-3f);

  // The same curve (within 0.01) has no crossings with itself.
  auto bent = Curve({{0, 0}, {5, 5}, {10, 0}});
  auto nearlyBent = Curve({{0.005f, 0}, {5, 5.005f}, {10, 0}});
  EXPECT_TRUE(Crossings(bent, kGeomSmoothCurve, nearlyBent.data(), 3).empty());

  // Curves meeting end to end report the shared point.
  auto next = Curve({{10, 0}, {15, 5}, {20, 0}});
  x = Crossings(bent, kGeomSmoothCurve, next.data(), 3);
  ASSERT_FALSE(x.empty());
  for (const FPoint& p : x) ExpectPoint(p, 10, 0, 1e-3f);
}

TEST(CurveCrossings, StopAtTheLimit) {
  auto zig = LongZigZag(1100, 2, 2);
  SegmentRecord mid = Seg({0, 0.77f}, {1, 0.77f});
  auto x = Crossings(zig, kGeomLine, &mid);
  EXPECT_EQ(static_cast<int>(x.size()), kMaxCurveCrossings);
  EXPECT_LT(x.back().x, 2 * 1024 + 2);  // the first ones, in order
}

TEST(CurveCrossings, IntersectCurvesPicksNearestTheReference) {
  const FPoint far{9999, 9999};
  const FPoint cross1[] = {{0, 0}, {2, 2}}, cross2[] = {{0, 2}, {2, 0}};
  const FPoint par[] = {{0, 1}, {2, 3}}, dot[] = {{1, 1}, {1, 1}};
  FPoint out{-7, -7};
  EXPECT_EQ(IntersectCurves(kGeomLine, cross1, 2, kGeomLine, cross2, 2, far, &out), 1);
  ExpectPoint(out, 1, 1);
  EXPECT_EQ(IntersectCurves(kGeomLine, cross1, 2, kGeomLine, par, 2, far, &out), 0);
  EXPECT_EQ(IntersectCurves(kGeomLine, dot, 2, kGeomLine, cross2, 2, far, &out), 2);
  EXPECT_EQ(IntersectCurves(kGeomLine, cross1, 2, kGeomLine, dot, 2, far, &out), 3);
  EXPECT_EQ(IntersectCurves(kGeomLine, cross1, 2, 8, cross2, 2, far, &out), 0);

  const FPoint axis[] = {{-5, 0}, {5, 0}};
  ArcRecord circle{0, 0, 2, 0, 90}, other{3, 0, 2, 0, 0};
  struct Row { const char* name; int t1; const void* g1; int t2; const void* g2; FPoint ref, want; };
  const Row rows[] = {
      {"line, arc: nearer the reference", kGeomLine, axis, kGeomArc, &circle, {5, 0}, {2, 0}},
      {"arc, line", kGeomArc, &circle, kGeomLine, axis, {-5, 1}, {-2, 0}},
      {"tie goes to the later point", kGeomLine, axis, kGeomArc, &circle, {0, 5}, {-2, 0}},
      {"no reference: the first", kGeomLine, axis, kGeomArc, &circle, far, {2, 0}},
      {"arcs", kGeomArc, &circle, kGeomArc, &other, {1, -9}, {1.5f, -std::sqrt(1.75f)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(IntersectCurves(r.t1, r.g1, 2, r.t2, r.g2, 2, r.ref, &out), 1);
    ExpectPoint(out, r.want.x, r.want.y, 1e-3f);
  }
  ArcRecord away{0, 10, 1, 0, 0};
  EXPECT_EQ(IntersectCurves(kGeomArc, &circle, 0, kGeomArc, &away, 0, far, &out), 0);

  // A curve on either side, with the nearest of its crossings.
  auto wave = Curve({{0, 0}, {5, 5}, {10, 0}});
  const FPoint flat[] = {{-1, 2}, {11, 2}};
  for (bool curveFirst : {true, false}) {
    SCOPED_TRACE(curveFirst);
    FPoint left{-7, -7}, right{-7, -7};
    if (curveFirst) {
      EXPECT_EQ(IntersectCurves(kGeomSmoothCurve, wave.data(), 3, kGeomLine, flat, 2, {0, 2}, &left), 1);
      EXPECT_EQ(IntersectCurves(kGeomSmoothCurve, wave.data(), 3, kGeomLine, flat, 2, {10, 2}, &right), 1);
    } else {
      EXPECT_EQ(IntersectCurves(kGeomLine, flat, 2, kGeomSmoothCurve, wave.data(), 3, {0, 2}, &left), 1);
      EXPECT_EQ(IntersectCurves(kGeomLine, flat, 2, kGeomSmoothCurve, wave.data(), 3, {10, 2}, &right), 1);
    }
    EXPECT_NEAR(left.y, 2, 1e-3);
    EXPECT_NEAR(right.y, 2, 1e-3);
    EXPECT_NEAR(left.x + right.x, 10, 1e-3);
    EXPECT_LT(left.x, 2);
  }
}

TEST(CurveOffset, StraightCurves) {
  struct Row { const char* name; int mode; FPoint ref; float d0, d1; float y0, y1, y2; };
  static const Row rows[] = {
      {"left", 1, {}, 2, 0, 2, 2, 2},
      {"right", 2, {}, 2, 0, -2, -2, -2},
      {"towards the reference", 0, {5, -3}, 2, 0, -2, -2, -2},
      {"separate start and end distances", -1, {}, 1, 3, 1, 2, 3},
      {"separate, to the right", -2, {}, 1, 3, -1, -2, -3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto c = Curve({{0, 0}, {5, 0}, {10, 0}});
    const float d[2] = {r.d0, r.d1};
    EXPECT_EQ(OffsetCurveControlPoints(r.mode, r.ref, d, c.data(), 3), 0);
    ExpectPoint(c[0], 0, r.y0);
    ExpectPoint(c[1], 5, r.y1);
    ExpectPoint(c[2], 10, r.y2);
    EXPECT_EQ(c[3], (FPoint{0, 0}));
  }
  auto c = Curve({{0, 0}, {5, 0}, {10, 0}});
  const float d[2] = {2, 2};
  EXPECT_EQ(OffsetCurveControlPoints(5, {}, d, c.data(), 3), 1);
  EXPECT_EQ(c[1], (FPoint{5, 0}));

  // A merged control point moves with the point it merged into.
  c = Curve({{0, 0}, {5, 0}, {5.005f, 0}, {10, 0}});
  EXPECT_EQ(OffsetCurveControlPoints(1, {}, d, c.data(), 4), 0);
  ExpectPoint(c[1], 5, 2);
  ExpectPoint(c[2], 5.005f, 2);  // the foot: both lines there are parallel
  ExpectPoint(c[3], 10, 2);
}

TEST(CurveOffset, BentCurveKeepsItsShape) {
  // Control points on a circle of radius 10, counter-clockwise: left is inwards.
  std::vector<FPoint> pts;
  for (int deg = 0; deg <= 180; deg += 30)
    pts.push_back({static_cast<float>(10 * std::cos(deg * std::numbers::pi / 180)),
                   static_cast<float>(10 * std::sin(deg * std::numbers::pi / 180))});
  auto c = Curve(pts);
  const float d[2] = {2, 2};
  ASSERT_EQ(OffsetCurveControlPoints(1, {}, d, c.data(), Count(c)), 0);
  for (int k = 0; k < Count(c); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(std::hypot(c[k].x, c[k].y), 8, 0.02);
  }
}

TEST(CurveOffset, TrimmedEndsStayOnTheOldNormals) {
  auto c = Curve({{0, 0}, {5, 0}, {10, 0}}, {1, 9});
  const float d[2] = {2, 2};
  ASSERT_EQ(OffsetCurveControlPoints(1, {}, d, c.data(), 3), 0);
  ExpectPoint(c[3], 1, 9, 1e-3f);

  // Trimmed to the whole length: the trim is dropped.
  c = Curve({{0, 0}, {5, 0}, {10, 0}}, {0, 10});
  ASSERT_EQ(OffsetCurveControlPoints(2, {}, d, c.data(), 3), 0);
  EXPECT_EQ(c[3], (FPoint{0, 0}));

  // A bent curve trimmed at both ends, offset outwards: the new trimmed ends lie
  // on the normals through the old ones.
  std::vector<FPoint> pts;
  for (int deg = 0; deg <= 180; deg += 30)
    pts.push_back({static_cast<float>(10 * std::cos(deg * std::numbers::pi / 180)),
                   static_cast<float>(10 * std::sin(deg * std::numbers::pi / 180))});
  c = Curve(pts, {3, 25});
  auto before = Smooth(c);
  ASSERT_EQ(OffsetCurveControlPoints(2, {}, d, c.data(), Count(c)), 0);
  auto after = Smooth(c);
  // The normals are taken from chords about 1 long, a few degrees off the radius; a
  // trim kept unchanged would put the ends about 2.09 from the old ones.
  for (auto [old, now] : {std::pair{before.front(), after.front()}, std::pair{before.back(), after.back()}}) {
    EXPECT_NEAR(std::hypot(now.x, now.y), 12, 0.02);
    float moved = std::hypot(now.x - old.x, now.y - old.y);
    EXPECT_GT(moved, 1.99f);
    EXPECT_LT(moved, 2.03f);
  }
}
