// Lines joining two elements and trimmed curves re-fitted: the engine's measuring
// operations over a pattern, through the editing model and a command context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "testkit/EngineTestKit.h"
#include "testkit/PatternSamples.h"

namespace {

// Tests two engine operations on a small pattern: joining two elements by lines placed at
// proportional steps, and re-fitting a trimmed curve as an untrimmed one over the same course. The
// fixture wires a pattern into an editing model and that model into a command context, which is
// what the engine receives. Geometry comes back as element references, so the helpers expand them
// into points, and also read stored elements through the model to see whether the pattern itself
// changed. Both tests of curve re-fitting depend on that difference between the returned geometry
// and the stored one.
const FPoint kBent[5] = {{0, 0}, {10, 8}, {20, 0}, {30, 8}, {0, 0}};


// A pattern of the current size's piece behind a command context.
class PatternMeasureTest : public EngineTest {
 protected:
  PatternMeasureTest() {
    data.GetPieceTable().AddPiece("S");
    data.GetPieceTable().AddPiece("M");
    model.SetPatternData(&data);
    context.SetModel(&model);
    // The current size is global drawing state, held outside the pattern. It has to name the piece
    // the elements are placed in, because only joins drawn in the current size count as already
    // drawn.
    g_drawState.SetCurrentSize(kPiece);
  }
  static std::unique_ptr<CShapeGeom> CurveGeom(std::vector<FPoint> points, FPoint trim) {
    // The count is taken before the trim cell is appended, since that cell travels behind the
    // control points without being counted: three control points give n = 3 and four points in the
    // array.
    const int16_t n = static_cast<int16_t>(points.size());
    points.push_back(trim);
    auto geom = CreateShapeGeom(kGeomSmoothCurve);
    EXPECT_EQ(geom->SetPoints(&points[0].x, &n), 0);
    return geom;
  }
  // The control points and trim cell of a curve element reference.
  std::vector<FPoint> CurvePoints(const CGeoRef& r) {
    CExpansion x;
    e.Expand(r, x);
    if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return {};
    // The count word covers the control points only, so one more point is read to include the trim
    // cell. Anything that is not a curve yields an empty vector, so check the size before
    // indexing.
    return Points(r, x.CountWord() + 1);
  }
  std::vector<FPoint> StoredCurve(int32_t number) {
    CShape shape;
    model.GetElement(PackElementId(number, kPiece, 0), shape);
    return CurvePoints(e.MakeElementFromShape(shape));
  }

  static constexpr int32_t kPiece = 1;
  TestPattern data;
  CPatternModel model;
  CCommandContext context;
};

// In a row's wanted lines, a lies on A and b on B, and the direction is checked. For lines already
// drawn the direction is free: one row draws (0, 5) to (0, 0) and still suppresses that join.
struct Join {
  FPoint a, b;
};

TEST_F(PatternMeasureTest, ConnectingLinesLeaveOutEndJoinsAlreadyDrawn) {
  struct Row {
    const char* name;
    FPoint bEnd;       // B runs from (0, 5) to here; A from (0, 0) to (10, 0)
    FPoint refB;       // B is measured from its end nearer this point
    int16_t n;
    std::initializer_list<Join> drawn;  // lines of the current size, beside A and B
    int32_t drawnPiece;
    std::initializer_list<Join> want;
  };
  // n steps make n + 1 joins, of which only the first and last can be left out. With n = 2, A of
  // length 10 advances by 5 and B of length 20 by 10, so the middle join runs from (5, 0) to (10,
  // 5). Measuring B from its far end swaps its ends, and the joins cross.
  static const Row rows[] = {
      {"n = 1: the joins of the start points and of the end points", {10, 5}, {0, 5}, 1, {}, kPiece,
       {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}}},
      {"an end join already drawn is left out", {10, 5}, {0, 5}, 1, {{{0, 5}, {0, 0}}}, kPiece,
       {{{10, 0}, {10, 5}}}},
      {"both drawn: nothing made", {10, 5}, {0, 5}, 1, {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}}, kPiece, {}},
      {"a join in another size does not count", {10, 5}, {0, 5}, 1, {{{0, 0}, {0, 5}}}, 2,
       {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}}},
      {"an element through one end only does not count", {10, 5}, {0, 5}, 1, {{{-5, 0}, {0, 0}}}, kPiece,
       {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}}},
      {"inner joins are made whatever is drawn", {10, 5}, {0, 5}, 2, {{{0, 0}, {0, 5}}, {{10, 0}, {10, 5}}},
       kPiece, {{{5, 0}, {5, 5}}}},
      {"B measured from its far end", {10, 5}, {10, 5}, 1, {}, kPiece, {{{0, 0}, {10, 5}}, {{10, 0}, {0, 5}}}},
      {"steps in proportion to each length", {20, 5}, {0, 5}, 2, {}, kPiece,
       {{{0, 0}, {0, 5}}, {{5, 0}, {10, 5}}, {{10, 0}, {20, 5}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs its own pattern: element numbers 1 and 2 are used again, and a join left by
    // an earlier row could suppress one wanted here.
    TestPattern fresh;
    fresh.GetPieceTable().AddPiece("S");
    fresh.GetPieceTable().AddPiece("M");
    model.SetPatternData(&fresh);
    fresh.Place(1, kPiece, 1, *LineGeom(0, 0, 10, 0));
    fresh.Place(2, kPiece, 1, *LineGeom(0, 5, row.bEnd.x, row.bEnd.y));
    int32_t number = 3;
    for (const Join& j : row.drawn) fresh.Place(number++, row.drawnPiece, 1, *LineGeom(j.a.x, j.a.y, j.b.x, j.b.y));

    const CGeoRef lines = e.MakeConnectingLines(&context, Line(0, 0, 10, 0), Pt(0, 0),
                                                Line(0, 5, row.bEnd.x, row.bEnd.y), Pt(row.refB.x, row.refB.y), row.n);
    const int want = static_cast<int>(row.want.size());
    // The result's form depends on how many lines remain: none gives the empty reference, a single
    // line comes back bare, and only two or more are wrapped in a composite.
    EXPECT_EQ(lines.GetKind(), want == 0 ? kRefEmpty : want == 1 ? kGeomLine : kRefComposite);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(lines), want);
    int i = 1;
    for (const Join& j : row.want) {
      CGeoRef s, t;
      FPoint from{}, to{};
      e.GetEndPoints(e.GetComponents(lines, i, i), &s, &t, &from, &to);
      ExpectNear(from, j.a.x, j.a.y);
      ExpectNear(to, j.b.x, j.b.y);
      ++i;
    }
  }
  // The last fresh pattern was destroyed with the loop body, so the model must stop pointing at
  // it.
  model.SetPatternData(&data);
}

TEST_F(PatternMeasureTest, ConnectingLinesNeedTwoElementsAndSteps) {
  EXPECT_TRUE(e.MakeConnectingLines(&context, Line(0, 0, 1, 0), Pt(0, 0), Line(0, 1, 1, 1), Pt(0, 1), 0).IsEmpty());
  EXPECT_TRUE(e.MakeConnectingLines(&context, CGeoRef{}, Pt(0, 0), Line(0, 1, 1, 1), Pt(0, 1), 1).IsEmpty());
  // No point can be placed along a polyline: no line may start from nowhere.
  const int16_t three = 3;
  const float poly[6] = {0, 0, 3, 4, 3, 10};
  const CGeoRef polyline = e.MakeElement(kGeomPolyline, &three, poly);
  EXPECT_TRUE(e.MakeConnectingLines(&context, polyline, Pt(0, 0), Line(0, 1, 1, 1), Pt(0, 1), 2).IsEmpty());
  // The polyline is refused as the second element too, and even with n = 1, where the joins would
  // need nothing but end points.
  EXPECT_TRUE(e.MakeConnectingLines(&context, Line(0, 1, 1, 1), Pt(0, 1), polyline, Pt(0, 0), 1).IsEmpty());
}

TEST_F(PatternMeasureTest, FlattenCurveLeavesWhatHasNoTrim) {
  const float arc[5] = {0, 0, 3, 0, 90};
  auto arcGeom = CreateShapeGeom(kGeomArc);
  ASSERT_EQ(arcGeom->SetPoints(arc, nullptr), 0);
  data.Place(1, kPiece, 1, *LineGeom(0, 0, 10, 0));
  data.Place(2, kPiece, 1, *arcGeom);
  // A trim start of 0.0005 is small enough to count as no trim, so this curve must come back as it
  // is.
  data.Place(3, kPiece, 1, *CurveGeom({{0, 0}, {10, 8}, {20, 0}}, {0.0005f, 0}));
  data.Place(4, kPiece, 1, *EmptyGeom());

  struct Row {
    const char* name;
    int32_t number;
    int16_t wantKind;  // 0: the all-zero reference
  };
  static const Row rows[] = {
      {"line", 1, kGeomLine},
      {"arc", 2, kGeomArc},
      {"untrimmed curve", 3, kGeomSmoothCurve},
      {"empty element", 4, kRefEmpty},
      {"missing element", 9, kRefEmpty},
      {"number 0", 0, kRefEmpty},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShape before;
    model.GetElement(PackElementId(row.number, kPiece, 0), before);
    // The update flag is set here, so the later comparison proves that the stored element survives
    // even when writing back is allowed.
    const CGeoRef got = e.FlattenCurve(&context, kPiece, row.number, 1);
    EXPECT_EQ(got.GetKind(), row.wantKind);
    if (row.wantKind == kRefEmpty) continue;
    // The element's own geometry comes back and the pattern keeps it.
    EXPECT_TRUE(e.IsSameGeometry(got, e.MakeElementFromShape(before)));
    CShape after;
    model.GetElement(PackElementId(row.number, kPiece, 0), after);
    EXPECT_TRUE(e.IsSameGeometry(e.MakeElementFromShape(after), e.MakeElementFromShape(before)));
  }
  EXPECT_TRUE(e.FlattenCurve(nullptr, kPiece, 1, 0).IsEmpty());
}

TEST_F(PatternMeasureTest, FlattenCurveFollowsTheTrimmedCourse) {
  const std::vector<FPoint> control = {{0, 0}, {10, 8}, {20, 0}, {30, 8}};
  int n = 4;
  float whole = 0;
  CalcSmoothCurveLength(kBent, &n, &whole);
  // Both trim values are distances along the curve from its start. This cell drops the first 3
  // units and the last 4, leaving a course of length whole - 7.
  const FPoint trim{3, whole - 4};
  data.Place(1, kPiece, 1, *CurveGeom(control, trim));
  const CGeoRef trimmed = e.MakeElementFromShape(*data.FindPieceElement(kPiece, 1));
  // The trimmed course's ends, on the untrimmed curve.
  float at[2] = {trim.x, trim.y};
  FPoint ends[2] = {};
  e.MeasureAlongCurve(2, kBent, 4, kBent[0], at, 2, ends);

  // The order matters: the crossing line placed in the second round stays in the pattern, so it is
  // also there for the updating call after the loop.
  for (bool crossed : {false, true}) {
    SCOPED_TRACE(crossed ? "a line through control point 3 keeps it" : "no other element");
    if (crossed) data.Place(2, kPiece, 1, *LineGeom(20, -5, 20, 5));
    const CGeoRef flat = e.FlattenCurve(&context, kPiece, 1, 0);
    const std::vector<FPoint> points = CurvePoints(flat);
    // n control points, one more for the kept one, and a zero trim cell.
    ASSERT_EQ(points.size(), crossed ? 6u : 5u);
    ExpectNear(points.back(), 0, 0);
    ExpectNear(points.front(), ends[0].x, ends[0].y, 1e-3f);
    // The last control point is second from the end, because the trim cell closes the array.
    ExpectNear(points[points.size() - 2], ends[1].x, ends[1].y, 1e-3f);
    EXPECT_NEAR(e.GetLength(flat), e.GetLength(trimmed), 0.01 * e.GetLength(trimmed));
    if (crossed) {
      bool kept = false;
      for (size_t i = 0; i + 1 < points.size(); ++i) kept |= std::hypot(points[i].x - 20, points[i].y) < 1e-3;
      EXPECT_TRUE(kept);
    }
    // Without the update flag the pattern keeps its trimmed curve.
    EXPECT_NEAR(StoredCurve(1).back().x, trim.x, 1e-6);
  }
  // With it the pattern's element becomes the re-fitted curve.
  const std::vector<FPoint> flat = CurvePoints(e.FlattenCurve(&context, kPiece, 1, 1));
  const std::vector<FPoint> stored = StoredCurve(1);
  ASSERT_EQ(stored.size(), flat.size());
  for (size_t i = 0; i < flat.size(); ++i) ExpectNear(stored[i], flat[i].x, flat[i].y, 1e-6f);
}

}  // namespace
