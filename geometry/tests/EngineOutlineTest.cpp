// Outline polygons of composites, containment and primitive point lists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Memory.h"
#include "testkit/EngineTestKit.h"

namespace {

class OutlineTest : public EngineTest {
 protected:
  CGeoRef Composite(const std::vector<CGeoRef>& parts) {
    return e.MakeComposite(CGeoRef{}, parts.data(), static_cast<int16_t>(parts.size()));
  }
  CGeoRef Circle(float r) {
    const float rec[5] = {0, 0, r, 0, 0};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
  std::vector<FPoint> Polygon(const CGeoRef& outline, const std::vector<int32_t>& senses) {
    CPointArray out;
    out.Add(99, 99);  // emptied first
    e.GetOutlinePoints(outline, senses.data(), &out);
    return std::vector<FPoint>(out.GetData(), out.GetData() + out.GetSize());
  }
};

TEST_F(OutlineTest, FourLinesCloseOnTheirFirstPoint) {
  const CGeoRef square = Composite({Line(0, 0, 4, 0), Line(4, 0, 4, 4), Line(4, 4, 0, 4), Line(0, 4, 0, 0)});
  const std::vector<FPoint> poly = Polygon(square, {1, 1, 1, 1});
  ASSERT_EQ(poly.size(), 5u);
  EXPECT_EQ(poly.front(), poly.back());
  ExpectNear(poly[2], 4, 4);
}

TEST_F(OutlineTest, ComponentsAgainstTheirSenseAreWalkedBackwards) {
  // The second and fourth lines are stored end to start.
  const CGeoRef square = Composite({Line(0, 0, 4, 0), Line(4, 4, 4, 0), Line(4, 4, 0, 4), Line(0, 0, 0, 4)});
  const std::vector<FPoint> poly = Polygon(square, {1, -1, 1, -1});
  const std::vector<FPoint> want = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  ASSERT_EQ(poly.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectNear(poly[i], want[i].x, want[i].y);
  // The first component reversed starts the polygon at its end.
  const std::vector<FPoint> back = Polygon(Composite({Line(4, 0, 0, 0), Line(4, 0, 4, 4)}), {-1, 1});
  ASSERT_EQ(back.size(), 3u);
  ExpectNear(back[0], 0, 0);
  ExpectNear(back[2], 4, 4);
}

TEST_F(OutlineTest, ArcPointCountsFollowTheRadius) {
  struct Row {
    const char* name;
    float radius, start, end;
    size_t points;
  };
  static const Row rows[] = {
      {"circle radius 10: 22.5 degree steps", 10, 0, 0, 41},
      {"circle radius 1000: 2 degree steps", 1000, 0, 0, 451},
      {"circle radius 10000: 1 degree steps", 10000, 0, 0, 901},
      {"half circle radius 1000", 1000, 0, 180, 226},
      {"small quarter arc: at least 41", 1, 0, 90, 41},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const float rec[5] = {0, 0, r.radius, r.start, r.end};
    const std::vector<FPoint> poly = Polygon(Composite({e.MakeSimpleElement(kGeomArc, rec)}), {1});
    ASSERT_EQ(poly.size(), r.points);
    const double a = r.end * 3.141592653589793 / 180;
    ExpectNear(poly.back(), static_cast<float>(r.radius * std::cos(a)), static_cast<float>(r.radius * std::sin(a)),
               r.radius * 1e-5f);
    for (const FPoint& p : poly) EXPECT_NEAR(std::hypot(p.x, p.y), r.radius, r.radius * 1e-5);
  }
}

TEST_F(OutlineTest, PointInOutline) {
  const CGeoRef square = Composite({Line(0, 0, 4, 0), Line(4, 0, 4, 4), Line(4, 4, 0, 4), Line(0, 4, 0, 0)});
  const std::vector<int32_t> senses = {1, 1, 1, 1};
  EXPECT_EQ(e.IsPointInOutline(Pt(2, 2), square, senses.data()), 1);
  EXPECT_EQ(e.IsPointInOutline(Pt(4, 4), square, senses.data()), 1);  // on a vertex
  EXPECT_EQ(e.IsPointInOutline(Pt(5, 2), square, senses.data()), 0);
  EXPECT_EQ(e.IsPointInOutline(Pt(0.5f, 0.5f), Composite({Circle(1)}), senses.data()), 1);
  EXPECT_EQ(e.IsPointInOutline(Pt(0.8f, 0.8f), Composite({Circle(1)}), senses.data()), 0);
  // Three points or fewer contain nothing.
  EXPECT_EQ(e.IsPointInOutline(Pt(1, 0.5f), Composite({Line(0, 0, 4, 0), Line(4, 0, 0, 2)}), senses.data()), 0);
}

TEST_F(OutlineTest, PrimitivePointLists) {
  const float line[4] = {0, 0, 3, 4};
  const float smallArc[5] = {0, 0, 0.5f, 0, 90};
  const float bigArc[5] = {0, 0, 10, 0, 0};
  const float midArc[5] = {0, 0, 10, 90, 180};  // 15.7 long: 15 points
  const float curve[8] = {0, 0, 10, 0, 20, 0, 0, 0};
  const float poly[6] = {0, 0, 1, 1, 2, 0};
  struct Row {
    const char* name;
    int16_t kind;
    const float* data;
    int16_t count;
    int16_t points;
  };
  static const Row rows[] = {
      {"line", kGeomLine, line, 2, 2},
      {"arc 0.785 long: raised to 3", kGeomArc, smallArc, 1, 3},
      {"full circle 62.8 long: held at 45", kGeomArc, bigArc, 1, 45},
      {"quarter of radius 10", kGeomArc, midArc, 1, 15},
      {"curve of 3 control points", kGeomSmoothCurve, curve, 3, 17},
      {"polyline", kGeomPolyline, poly, 3, 3},
      {"text: nothing", kGeomText, line, 1, 0},
  };
  HeapBlock<FPoint> held(static_cast<FPoint*>(AllocMem(16)));  // freed on entry
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int16_t n = -1;
    EXPECT_EQ(e.GetPrimitivePoints(r.kind, r.data, r.count, held.slot(), &n), 0);
    const FPoint* list = held.get();
    ASSERT_EQ(n, r.points);
    if (n == 0) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    if (r.kind == kGeomArc) {
      const float a = r.data[3] * 3.14159265f / 180;
      ExpectNear(list[0], r.data[2] * std::cos(a), r.data[2] * std::sin(a));
    }
    if (r.kind == kGeomPolyline) ExpectNear(list[1], 1, 1);
  }
}

}  // namespace
