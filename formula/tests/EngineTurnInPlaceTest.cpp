// Mirroring and turn-and-move of elements in place, and on pattern elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "formula/tests/PatternEditFixture.h"

namespace {

// Moves existing elements by mirroring or by a turn and shift, then reads their coordinates back
// through the references held from before, so a result left in a new copy would not pass. Elements
// are built with the engine `e`, and several are handed over together as a composite. The later
// tests place a line and a text in the pattern first: RotateMoveElement answers their tags with
// moved copies, while RotateMovePatternElements changes the pattern itself and must be undoable.
class TurnInPlaceTest : public PatternEditTest {
 protected:
  // The first count is the number of points, half the number of floats: {1, 0, 2, 0} gives the
  // counts {2, 0}.
  CGeoRef Polyline(std::vector<float> xy) {
    const int16_t counts[2] = {static_cast<int16_t>(xy.size() / 2), 0};
    return e.MakeElement(kGeomPolyline, counts, xy.data());
  }
  CGeoRef Curve(std::vector<float> xy) { return e.MakeCurve(xy.data(), static_cast<int16_t>(xy.size() / 2)); }
};

TEST_F(TurnInPlaceTest, MirroringMovesEachPointCellOnce) {
  struct Row {
    const char* what;
    std::function<CGeoRef()> element;
    CGeoRef axis;
    int pairs;
    std::vector<FPoint> want;
  };
  // The rows share these axes, while each element is built by its lambda only when its row runs,
  // because mirroring overwrites the element it is given.
  const CGeoRef diagonal = Line(0, 0, 1, 1), xAxis = Line(0, 0, 10, 0);
  const std::vector<Row> rows = {
      {"a point about the diagonal", [&] { return Pt(2, 0); }, diagonal, 1, {{0, 2}}},
      {"a line", [&] { return Line(1, 1, 3, 2); }, xAxis, 1, {{1, -1}}},
      {"a curve's control points", [&] { return Curve({0, 1, 1, 2, 2, 1}); }, xAxis, 3, {{0, -1}, {1, -2}, {2, -1}}},
      {"a polyline's points", [&] { return Polyline({0, 1, 1, 2}); }, xAxis, 2, {{0, -1}, {1, -2}}},
      {"an axis of no length leaves it", [&] { return Pt(2, 3); }, Line(1, 1, 1, 1), 1, {{2, 3}}},
      {"an axis that is no line leaves it", [&] { return Pt(2, 3); }, Pt(0, 0), 1, {{2, 3}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const CGeoRef el = row.element();
    // The call hands back the same reference, so the points can be read through `el` afterwards.
    EXPECT_TRUE(e.MirrorInPlace(el, row.axis).IsEqual(el));
    const std::vector<FPoint> got = Points(el, row.pairs);
    ASSERT_EQ(got.size(), row.want.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], row.want[i].x, row.want[i].y);
  }

  // Two lines sharing their middle point cell: it is reflected once, not twice.
  const CGeoRef a = Pt(0, 0), m = Pt(1, 1), b = Pt(2, 0);
  // Both lines name the cell `m`. Reflecting once per line would bring it back to (1, 1), so the
  // expected (1, -1) tells the two cases apart.
  const CGeoRef both = Composite({e.MakeLine(a, m), e.MakeLine(m, b)});
  e.MirrorInPlace(both, xAxis);
  ExpectNear(e.PointOf(m), 1, -1);
  // An arc through three reflected points is the reflected arc.
  const CGeoRef arc = e.MakeArcThroughPoints(Pt(1, 0), Pt(0, 1), Pt(-1, 0));
  e.MirrorInPlace(arc, xAxis);
  ExpectNear(e.PointOf(e.GetStartPoint(arc)), 1, 0);
  // The arc's ends lie on the axis and stay put, so only its middle point shows the reflection:
  // (0, 1) becomes (0, -1). It is reached through the cell two places after the arc's own.
  ExpectNear(PointNamedBy(arc.GetPoolIndex() + 2), 0, -1);
}

TEST_F(TurnInPlaceTest, TurnAndMoveRewritesTheCellsAndLeavesPolylines) {
  const CGeoRef line = Line(1, 0, 2, 0);
  const CGeoRef poly = Polyline({1, 0, 2, 0});
  const CGeoRef shared = e.GetStartPoint(line);
  const float angle = 90;
  // A turn of 90 degrees about the origin takes (1, 0) to (0, 1) and (2, 0) to (0, 2); the move
  // then gives (5, 6) and (5, 7).
  const CGeoRef got = e.RotateMoveElement(Composite({line, poly, shared}), Pt(0, 0), &angle, Pt(5, 5));
  ASSERT_EQ(got.GetCount(), 3);
  ExpectNear(Start(line), 5, 6);
  ExpectNear(End(line), 5, 7);
  ExpectNear(e.PointOf(shared), 5, 6);  // a shared point cell turns once
  const std::vector<FPoint> still = Points(poly, 2);
  ExpectNear(still[0], 1, 0);
  ExpectNear(still[1], 2, 0);

  // A curve without control points is taken over unchanged.
  const int32_t cell = e.AppendCells(std::vector<GeoCell>(1).data(), 1);
  // The reference is put together by hand over a single cell. The point behind it in the composite
  // shows that such a curve does not end the walk.
  const CGeoRef empty = CGeometryEngine::MakeRef(kGeomSmoothCurve, 0, 0, cell);
  const CGeoRef both = e.RotateMoveElement(Composite({empty, Pt(1, 0)}), Pt(0, 0), &angle, Pt(0, 0));
  ASSERT_EQ(both.GetCount(), 2);
  EXPECT_TRUE(At(both, 1).IsEqual(empty));
  ExpectNear(e.PointOf(At(both, 2)), 0, 1);
}

TEST_F(TurnInPlaceTest, TaggedPointsGiveWorkingCopies) {
  PlaceLine(1, 1, 0, 2, 0);
  PlaceText(2, 1, 0, "abc");
  const FPoint q{1, 0};
  const CGeoRef free = e.MakeTaggedPoint(2, &q, &q, 0, 0, 0, "FIX(1,0)");
  const float angle = 90;
  const CGeoRef got = e.RotateMoveElement(Composite({Tag(1), Tag(2), free}), Pt(0, 0), &angle, Pt(0, 0));
  ASSERT_EQ(got.GetCount(), 3);
  EXPECT_EQ(At(got, 1).GetKind(), kGeomLine);
  ExpectNear(Start(At(got, 1)), 0, 1);
  EXPECT_EQ(At(got, 2).GetKind(), kGeomPoint) << "a text comes back as the point of its position";
  ExpectNear(e.PointOf(At(got, 2)), 0, 1);
  ExpectNear(Points(free, 1)[0], 0, 1);  // a tagged point without element moves itself
  ExpectPoints(PointsOf(1), {1, 0, 2, 0});  // the pattern is not touched
}

TEST_F(TurnInPlaceTest, PatternElementsFollowAndTextsTurn) {
  PlaceLine(1, 1, 0, 2, 0);
  PlaceText(2, 1, 0, "abc");
  // Closes the step that placed the elements, so that undoing the turn leads back to the bytes
  // taken next and not to an empty pattern.
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  const float angle = 30;
  // A tag whose element is missing comes first: the others still find their own.
  const CGeoRef targets = Composite({Tag(9), Tag(1), Tag(2)});
  EXPECT_TRUE(e.RotateMovePatternElements(&context, targets, Pt(0, 0), &angle, Pt(0, 0)).IsEqual(targets));
  // The line's start and the text's position are both (1, 0), so both land on (cos 30, sin 30),
  // about (0.866, 0.5).
  const float c = std::cos(30 * 3.14159265f / 180), s = std::sin(30 * 3.14159265f / 180);
  ExpectPoints(PointsOf(1), {c, s, 2 * c, 2 * s});
  ExpectPoints(PointsOf(2), {c, s});
  const std::vector<uint8_t> rec = TextRecordOf(2);
  ASSERT_FALSE(rec.empty());
  // A text does not only change place: the angle in its record takes up the turn too, while its
  // characters stay.
  EXPECT_NEAR(RecF32(rec.data(), TextRec::kAngle2), 30, 1e-4);
  EXPECT_EQ(TextOf(2), "abc");
  t.ExpectUndoAndRedo(before);
}

}  // namespace
