// The engine's in-place edits: elements scaled, stretched, moved and turned by
// rewriting their cells, and expansions stored back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "testkit/EngineTestKit.h"

namespace {

// Checks the edits that rewrite an element's cells in the pool instead of making a new element:
// scaling, stretching, moving, turning and storing an expansion back. A handle only refers to
// cells, so the tests often pass a copy of it to the engine and read the result through one they
// kept. For the same reason, elements that share a point cell change together, which one test
// checks directly. Kinds that an operation must leave alone are tested next to those it changes.
class InPlaceTest : public EngineTest {
 protected:
  CGeoRef Text(float x, float y, const char* text) {
    // Zeroed first, so that the text copied below without its terminator still ends in a zero
    // byte. The text has to be shorter than the room from kText to the end of the record.
    unsigned char rec[TextRec::kSize] = {};
    const float height = 1;
    std::memcpy(rec + TextRec::kHeight, &height, 4);
    std::memcpy(rec + TextRec::kText, text, std::strlen(text));
    const float at[2] = {x, y};
    return e.MakeElement(kGeomText, rec, at);
  }
  FPoint Start(const CGeoRef& r) { return Ends(r).first; }
  FPoint End(const CGeoRef& r) { return Ends(r).second; }
};

TEST_F(InPlaceTest, ScaleMovesLinesAndLeavesTexts) {
  const CGeoRef text = Text(3, 3, "A");
  const CGeoRef both = Composite({Line(1, 0, 2, 0), text});
  const float factor = 2;
  CGeoRef r = both;
  e.ScaleElementInPlace(0, 0, &r, &factor);
  // Read through the untouched handle, which shows that the cells changed and not just r. About
  // the origin with factor 2, x runs from 2 to 4 instead of 1 to 2.
  const CGeoRef line = e.GetComponents(both, 1, 1);
  ExpectNear(Start(line), 2, 0);
  ExpectNear(End(line), 4, 0);
  ExpectNear(Points(text, 1)[0], 3, 3);
}

TEST_F(InPlaceTest, StretchCarriesTheNearerEndOntoQ) {
  struct Row {
    const char* name;
    // P only selects the end, which then lands on Q itself and is not shifted by Q - P. In the
    // first row a shift would give (0.1, 9.9), but (0, 10) is expected.
    FPoint p, q;
    FPoint start, end;
  };
  static const Row rows[] = {
      {"P near the end", {9.9f, 0.1f}, {0, 10}, {0, 0}, {0, 10}},
      {"P near the start", {0.5f, 0}, {10, 5}, {10, 5}, {10, 0}},
      {"P in the middle takes the end (ties go to it)", {5, 0}, {10, 10}, {0, 0}, {10, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef line = Line(0, 0, 10, 0);
    e.StretchElementInPlace(row.p.x, row.p.y, row.q.x, row.q.y, &line);
    ExpectNear(Start(line), row.start.x, row.start.y, 1e-4f);
    ExpectNear(End(line), row.end.x, row.end.y, 1e-4f);
  }
  // Arcs are not stretched.
  const float arc[5] = {0, 0, 5, 0, 90};
  CGeoRef a = e.MakeSimpleElement(kGeomArc, arc);
  const FPoint before = End(a);
  // P is exactly the arc's end, so it is the kind of element, not the distance, that keeps it from
  // being stretched.
  e.StretchElementInPlace(0, 5, 3, 3, &a);
  ExpectNear(End(a), before.x, before.y);
}

TEST_F(InPlaceTest, MoveAndRotateRewriteSharedPointCells) {
  // Two lines on one shared point cell: moving one moves the other's end too.
  const CGeoRef a = Pt(0, 0), b = Pt(10, 0), c = Pt(10, 5);
  CGeoRef first = e.MakeLine(a, b);
  const CGeoRef second = e.MakeLine(b, c);
  // The vector is (1, 2). Both lines use the cell of b, so the second line's start goes to (11,
  // 2), while its end, the cell of c, stays.
  e.MoveElementInPlace(0, 0, 1, 2, &first);
  ExpectNear(e.PointOf(a), 1, 2);
  ExpectNear(Start(second), 11, 2);
  ExpectNear(End(second), 10, 5);

  // A quarter turn about the origin: A-B along x, A-C along y.
  CGeoRef pt = Pt(3, 0);
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &pt);
  ExpectNear(e.PointOf(pt), 0, 3);
  const float arcRec[5] = {5, 0, 1, 0, 90};
  CGeoRef arc = e.MakeSimpleElement(kGeomArc, arcRec);
  // The centre turns from (5, 0) to (0, 5) and both angles grow by 90, while the radius stays 1.
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &arc);
  CExpansion x;
  e.Expand(arc, x);
  EXPECT_NEAR(x.points[0], 0, 1e-4);
  EXPECT_NEAR(x.points[1], 5, 1e-4);
  EXPECT_NEAR(x.points[2], 1, 1e-4);
  EXPECT_NEAR(x.points[3], 90, 1e-3);
  EXPECT_NEAR(x.points[4], 180, 1e-3);
}

TEST_F(InPlaceTest, MovingCarriesEveryKindByTheVector) {
  const float pts[6] = {0, 0, 5, 5, 10, 0};
  const float arcRec[5] = {0, 0, 2, 0, 90};
  struct Row {
    const char* name;
    CGeoRef element;
  };
  const Row rows[] = {
      {"point", Pt(1, 1)},
      {"line", Line(1, 1, 4, 5)},
      {"arc", e.MakeSimpleElement(kGeomArc, arcRec)},
      {"curve", e.MakeCurve(pts, 3)},
      {"text", Text(2, 3, "AB")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CExpansion before;
    e.Expand(row.element, before);
    CGeoRef r = row.element;
    // The vector runs from the first point to the second: (4 - 1, -1 - 1) = (3, -2). The element
    // is expanded again through the row's own handle.
    e.MoveElementInPlace(1, 1, 4, -1, &r);
    CExpansion after;
    e.Expand(row.element, after);
    ASSERT_TRUE(after.HasArrays());
    if (row.element.GetKind() == kGeomLine || row.element.GetKind() == kGeomArc) {
      // Records: their first pair moves, the rest (direction and length, radius and
      // angles) stays.
      EXPECT_NEAR(after.points[0], before.points[0] + 3, 1e-4);
      EXPECT_NEAR(after.points[1], before.points[1] - 2, 1e-4);
      for (int i = 2; i < 5; ++i) EXPECT_NEAR(after.points[i], before.points[i], 1e-3);
    } else {
      // The number of pairs that must move. A curve's fourth pair holds trims and not a position,
      // so it is left out.
      const int n = row.element.GetKind() == kGeomSmoothCurve ? 3 : 1;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(after.points[2 * i], before.points[2 * i] + 3, 1e-4);
        EXPECT_NEAR(after.points[2 * i + 1], before.points[2 * i + 1] - 2, 1e-4);
      }
    }
  }
}

TEST_F(InPlaceTest, TwoArmMarkMovesItsPointsAndTurnsItsArms) {
  unsigned char rec[Mark37Rec::kSize] = {};
  const float pa[2] = {1, 0}, pb[2] = {4, 0}, va[2] = {1, 0}, vb[2] = {0, 2};
  std::memcpy(rec + 8, pa, 8);
  std::memcpy(rec + Mark37Rec::kP2, pb, 8);
  std::memcpy(rec + Mark37Rec::kV1, va, 8);
  std::memcpy(rec + Mark37Rec::kV2, vb, 8);
  CGeoRef mark = e.MakeElement(kGeomTwoArmMark, rec, pa);
  e.RotateElementInPlace(0, 0, 1, 0, 0, 1, &mark);  // a quarter turn about the origin
  CExpansion x;
  e.Expand(mark, x);
  ASSERT_TRUE(x.HasArrays());
  const auto* r = static_cast<const unsigned char*>(x.counts);
  float got[8];
  std::memcpy(got, r + 8, 8);
  std::memcpy(got + 2, r + Mark37Rec::kP2, 8);
  std::memcpy(got + 4, r + Mark37Rec::kV1, 8);
  std::memcpy(got + 6, r + Mark37Rec::kV2, 8);
  // A quarter turn takes (x, y) to (-y, x), for the two points and the two arm vectors alike: the
  // arm (0, 2) becomes (-2, 0).
  const float want[8] = {0, 1, 0, 4, 0, 1, -2, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  ExpectNear(x.First(), 0, 1);  // the element's own point becomes the new A

  e.MoveElementInPlace(0, 0, 1, 1, &mark);
  e.Expand(mark, x);
  // The record is fetched from x.counts again, because r was taken before x was refilled. Only the
  // second point and the first arm are read, so the other entries of got are still from before the
  // move.
  std::memcpy(got, static_cast<const unsigned char*>(x.counts) + Mark37Rec::kP2, 8);
  std::memcpy(got + 4, static_cast<const unsigned char*>(x.counts) + Mark37Rec::kV1, 8);
  EXPECT_NEAR(got[0], 1, 1e-4);
  EXPECT_NEAR(got[1], 5, 1e-4);
  EXPECT_NEAR(got[4], 0, 1e-4) << "moving leaves the arm vectors";
  EXPECT_NEAR(got[5], 1, 1e-4);
}

TEST_F(InPlaceTest, StoreElementInPlaceWritesCurvesWithTheirTrims) {
  const float pts[6] = {0, 0, 5, 5, 10, 0};
  CGeoRef curve = e.MakeCurve(pts, 3);
  // Three control points followed by the trim pair. The count passed along is 3 and does not
  // include the trims.
  const float moved[8] = {1, 1, 6, 6, 11, 1, 0.5f, 0.25f};
  const int16_t n = 3;
  e.StoreElementInPlace(curve, &n, moved);
  const std::vector<FPoint> got = Points(curve, 4);
  ASSERT_EQ(got.size(), 4u);
  ExpectNear(got[1], 6, 6);
  ExpectNear(got[3], 0.5f, 0.25f);
  // More points than the element has cells: only its own are written.
  const int16_t many = 4;
  const float longer[10] = {2, 2, 7, 7, 12, 2, 99, 99, 0, 0};
  // Made after the curve, so its cell would show a write that ran past the curve's own cells.
  const CGeoRef after = Pt(-1, -1);
  // The fourth point, (99, 99), has no cell in a curve made with three points, so it is dropped
  // and the point behind keeps its value.
  e.StoreElementInPlace(curve, &many, longer);
  ExpectNear(Points(curve, 3)[2], 12, 2);
  ExpectNear(e.PointOf(after), -1, -1);
}

}  // namespace
