// The draw tool's figures on a pattern of three sizes, checked against coordinates
// worked out by hand, and the per-piece results inserted as the draw group does.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;  // drafting in every checked size
constexpr float kTol = 1e-4f;

struct Seg {
  float x1, y1, x2, y2;
};

// Three sizes S (master), M and L, all checked and shown, drafted together.
class DrawToolFixture : public ::testing::Test {
 protected:
  DrawToolFixture() {
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    driver = std::make_unique<CCommandDriver>(data, table);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  ~DrawToolFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
  }

  CDesignController& C() { return driver->Controller(); }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  static CGeoRef Points(const std::vector<FPoint>& ps) {
    std::vector<CGeoRef> refs;
    for (const FPoint& p : ps) refs.push_back(Pt(p.x, p.y));
    return g_geometry.MakeComposite(CGeoRef{}, refs.data(), static_cast<int16_t>(refs.size()));
  }
  static CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }
  // One value per target piece.
  static CGeoRef PerPiece(const std::vector<CGeoRef>& values) {
    CGeoRef joined;
    for (const CGeoRef& v : values) joined = g_geometry.JoinElements(joined, &v, 1);
    return joined;
  }
  static Seg Ends(const CGeoRef& line) {
    CGeoRef a, b;
    FPoint s, e;
    g_geometry.GetEndPoints(line, &a, &b, &s, &e);
    return {s.x, s.y, e.x, e.y};
  }
  static void ExpectSeg(const Seg& got, const Seg& want) {
    EXPECT_NEAR(got.x1, want.x1, kTol);
    EXPECT_NEAR(got.y1, want.y1, kTol);
    EXPECT_NEAR(got.x2, want.x2, kTol);
    EXPECT_NEAR(got.y2, want.y2, kTol);
  }
  static ArcRecord Arc(const CGeoRef& arc) {
    CExpansion x;
    g_geometry.Expand(arc, x);
    ArcRecord a;
    if (x.kind == kGeomArc && x.points != nullptr) a = {x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
    return a;
  }
  // What the draw group does with a zero answer: component i into target piece i.
  CGeoRef Insert(const CGeoRef& result) {
    C().GetApplySizes(C().GetSizeList());
    return g_geometry.AddComponentsForSizes(&C(), result);
  }
  // Every element of a piece, by packed id.
  std::vector<int32_t> ElementsOf(int32_t piece) {
    std::vector<int32_t> ids;
    for (int32_t number = 1; number <= 50; ++number) {
      CShape shape;
      if (C().GetElement(PackElementId(number, piece, 0), shape) != 0) ids.push_back(PackElementId(number, piece, 0));
    }
    return ids;
  }
  CGeoRef Stored(int32_t id) {
    CShape shape;
    if (C().GetElement(id, shape) == 0) return {};
    return g_geometry.MakeElementFromShape(shape);
  }

  TestPattern data;
  CCommandTable table;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;

 private:
  int16_t m_savedApply = 0;
};

// ---- entry 8: curve through picked points

TEST_F(DrawToolFixture, CurveGivesOneFigurePerChainEachInItsPiece) {
  const CGeoRef chains = PerPiece({Points({{0, 0}, {2, 3}, {5, 4}}), Points({{1, 1}, {6, 2}}),
                                   Points({{0, 0}, {3, 5}, {6, 5}, {9, 1}})});
  CGeoRef in[3] = {chains, {}, {}};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCurve(in, &result), 0);
  ASSERT_EQ(result.kind, kRefJoined);
  ASSERT_EQ(result.count, 3);
  EXPECT_EQ(g_geometry.GetComponents(result, 1, 1).kind, kGeomSmoothCurve);
  const CGeoRef line = g_geometry.GetComponents(result, 2, 2);
  ASSERT_EQ(line.kind, kGeomLine);  // two points make a line, not a curve
  ExpectSeg(Ends(line), {1, 1, 6, 2});
  EXPECT_EQ(g_geometry.GetComponents(result, 3, 3).kind, kGeomSmoothCurve);

  Insert(result);
  // One element number in all three pieces; the line went into the second.
  const std::vector<int32_t> s = ElementsOf(pieces[0]), m = ElementsOf(pieces[1]), l = ElementsOf(pieces[2]);
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(GetElementIdNumber(s[0]), GetElementIdNumber(m[0]));
  EXPECT_EQ(GetElementIdNumber(s[0]), GetElementIdNumber(l[0]));
  ExpectSeg(Ends(Stored(m[0])), {1, 1, 6, 2});
}

TEST_F(DrawToolFixture, CurveRefusesInputsThatAreNoPerPieceChains) {
  struct Row {
    const char* what;
    CGeoRef input;
    int16_t answer;
  };
  const Row rows[] = {
      {"plain composite of points", Points({{0, 0}, {1, 1}, {2, 0}}), 1},
      {"empty input", CGeoRef{}, 1},
      {"one chain of a single point", PerPiece({Points({{0, 0}})}), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[1] = {row.input};
    CGeoRef result = Pt(9, 9);
    EXPECT_EQ(g_drawTool.DrawCurve(in, &result), row.answer);
  }
}

// A chain too short in the first piece keeps its place: the second chain's figure
// still goes into the second piece, and the first piece gets nothing.
TEST_F(DrawToolFixture, CurveChainTooShortKeepsTheOthersInTheirPieces) {
  CGeoRef in[1] = {PerPiece({Points({{0, 0}}), Points({{1, 1}, {6, 2}}), Points({{2, 2}, {4, 4}})})};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCurve(in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  EXPECT_TRUE(ElementsOf(pieces[0]).empty());
  ASSERT_EQ(ElementsOf(pieces[1]).size(), 1u);
  ExpectSeg(Ends(Stored(ElementsOf(pieces[1])[0])), {1, 1, 6, 2});
  ASSERT_EQ(ElementsOf(pieces[2]).size(), 1u);
  ExpectSeg(Ends(Stored(ElementsOf(pieces[2])[0])), {2, 2, 4, 4});
}

// ---- entries 2-4: lines

TEST_F(DrawToolFixture, LineThroughPoints) {
  CGeoRef result;
  {
    SCOPED_TRACE("three picked points and a last one: three lines");
    CGeoRef in[3] = {Points({{0, 0}, {1, 2}, {3, 2}}), {}, Pt(4, 0)};
    ASSERT_EQ(g_drawTool.DrawLine(C(), 1, in, &result), 0);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    const CGeoRef lines = g_geometry.GetComponents(result, 1, 1);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), 3);
    const Seg want[3] = {{0, 0, 1, 2}, {1, 2, 3, 2}, {3, 2, 4, 0}};
    for (int k = 0; k < 3; ++k) ExpectSeg(Ends(g_geometry.GetComponents(lines, k + 1, k + 1)), want[k]);
  }
  {
    SCOPED_TRACE("a single point in all: no line");
    CGeoRef in[3] = {Pt(1, 1), {}, {}};
    EXPECT_EQ(g_drawTool.DrawLine(C(), 1, in, &result), 1);
  }
}

TEST_F(DrawToolFixture, HorizontalAndVerticalLines) {
  struct Row {
    int16_t variant;
    Seg want;
  };
  const Row rows[] = {{2, {2, 3, 7, 3}}, {3, {2, 3, 2, 9}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.variant);
    CGeoRef in[3] = {Pt(2, 3), {}, Pt(7, 9)};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawLine(C(), row.variant, in, &result), 0);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
  CGeoRef in[3] = {Pt(2, 3), {}, Text("7")};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawLine(C(), 2, in, &result), 1) << "the end is no point";
}

// The end placed on a slanted line (4,0)-(8,8) at (7,6): the horizontal line from
// (2,3) stops where it meets that line, (5.5,3), not below the pick.
TEST_F(DrawToolFixture, HorizontalLineStopsOnTheElementItsEndWasPlacedOn) {
  const float line[4] = {4, 0, 8, 8};
  data.Place(5, pieces[0], 1, kGeomLine, line, nullptr);
  const FPoint q{7, 6};
  // A point step's answer when it snaps onto an element: a point whose tag names it.
  const CGeoRef snapped = g_geometry.MakeTaggedPoint(2, &q, &q, 0, 0, 0, "PRJ(E5,0.7500)");
  CGeoRef in[3] = {Pt(2, 3), {}, snapped};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawLine(C(), 2, in, &result), 0);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {2, 3, 5.5f, 3});
}

// ---- entries 5-7: circles

TEST_F(DrawToolFixture, CirclesByPointsInOneSize) {
  g_sysAttr.m_words[kWordApplyChecked] = 0;
  struct Row {
    const char* what;
    int16_t variant;
    std::vector<FPoint> points;
    int16_t answer;
    ArcRecord want;
  };
  const Row rows[] = {
      {"centre and point", 1, {{1, 1}, {4, 5}}, 0, {1, 1, 5, 0, 0}},
      {"diameter", 2, {{0, 0}, {6, 8}}, 0, {3, 4, 5, 0, 0}},
      {"three points", 1, {{0, 0}, {1, 1}, {2, 2}}, 1, {}},
      {"one point", 2, {{0, 0}}, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CGeoRef in[3] = {Points(row.points), {}, {}};
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawCircle(row.variant, C(), in, &result), row.answer);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 1);
    if (row.answer != 0) {
      EXPECT_EQ(g_geometry.GetComponents(result, 1, 1).kind, kRefEmpty);
      continue;
    }
    const ArcRecord a = Arc(g_geometry.GetComponents(result, 1, 1));
    EXPECT_NEAR(a.cx, row.want.cx, kTol);
    EXPECT_NEAR(a.cy, row.want.cy, kTol);
    EXPECT_NEAR(a.radius, row.want.radius, kTol);
  }
}

// The radius typed per size; a refused radius (0) in the first size leaves that size
// empty and puts nothing of the others' circles into it.
TEST_F(DrawToolFixture, RadiusCircleInEverySizeKeepsEachSizesCircle) {
  const int16_t size = g_drawState.GetCurrentSize();
  CGeoRef in[3] = {PerPiece({Pt(1, 1), Pt(2, 2), Pt(3, 3)}), PerPiece({Text("0"), Text("2"), Text("3")}), {}};
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawCircle(3, C(), in, &result), 0);
  EXPECT_EQ(g_drawState.GetCurrentSize(), size) << "the current size comes back";
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  Insert(result);
  EXPECT_TRUE(ElementsOf(pieces[0]).empty());
  const float want[3][3] = {{0, 0, 0}, {2, 2, 2}, {3, 3, 3}};
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<int32_t> ids = ElementsOf(pieces[i]);
    ASSERT_EQ(ids.size(), 1u);
    const ArcRecord a = Arc(Stored(ids[0]));
    EXPECT_NEAR(a.cx, want[i][0], kTol);
    EXPECT_NEAR(a.cy, want[i][1], kTol);
    EXPECT_NEAR(a.radius, want[i][2], kTol);
  }
}

TEST_F(DrawToolFixture, RadiusCircleRefusedEverywhereAnswersOne) {
  CGeoRef in[3] = {PerPiece({Pt(1, 1), Pt(2, 2), Pt(3, 3)}), PerPiece({Text("0"), Text("0"), Text("0.0005")}), {}};
  CGeoRef result;
  EXPECT_EQ(g_drawTool.DrawCircle(3, C(), in, &result), 1);
}

}  // namespace
