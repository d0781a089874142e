// Element sets across sizes: insertion size by size, tagged updates, tags for ids,
// stretching with the master size's decision, coinciding points, curve lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/GeomKernel.h"
#include "formula/tests/PatternEditFixture.h"

namespace {

// Runs the engine `e` of the fixture on small patterns and reads the outcome back through the
// model, the shared draw state and the returned references. A test that checks undo first commits
// its set-up as a journal step, then takes the pattern's bytes, then edits, so that undo has
// exactly that state to return to. The current size in `g_drawState` is shared between the calls.
// It is set before an edit in another size and must survive an insertion that works through
// several sizes.
class SizesTest : public PatternEditTest {
 protected:
  // Takes x and y in turn, so the point count is half the number of floats: six floats give three
  // control points.
  CGeoRef Curve(std::vector<float> xy) { return e.MakeCurve(xy.data(), static_cast<int16_t>(xy.size() / 2)); }
};

TEST_F(SizesTest, ThreeSizesGiveThreeInstancesUnderOneNumber) {
  TestPattern three;
  three.GetPieceTable().SetSizeRange(3, 1);
  three.GetPieceTable().AddPiece("Back");
  const int32_t sizes[3] = {three.GetPieceTable().GetPieceIdAt(1), three.GetPieceTable().GetPieceIdAt(2), three.GetPieceTable().GetPieceIdAt(3)};
  for (int32_t s : sizes) three.GetPieceTable().SetPieceChecked(s, 1);
  three.GetPieceTable().RebuildShownList();
  three.SetMasterPiece(sizes[0]);
  // The middle size is made current because it is neither the first nor the last one visited. If
  // the insertion left the current size where its loop ended, the checks on `sizes[1]` further
  // down would fail.
  three.GetPieceTable().SetCurrentPiece(sizes[1]);
  model.SetPatternData(&three);
  g_drawState.SetCurrentSize(static_cast<int16_t>(sizes[1]));
  for (int32_t s : sizes) context.GetSizeList().Add(s);

  // Component n belongs to the n-th entry of the size list. The lines end at x = 10, 11 and 12, so
  // a component stored under the wrong size shows up in the geometry check.
  const CGeoRef got = e.AddComponentsForSizes(&context, Composite({Line(0, 0, 10, 0), Line(0, 0, 11, 0),
                                                                    Line(0, 0, 12, 0)}));
  ASSERT_EQ(got.GetKind(), kRefJoined);
  ASSERT_EQ(got.GetCount(), 3);
  const int32_t number = GetElementIdNumber(TagId(At(got, 1)));
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    const int32_t id = TagId(At(got, d + 1));
    EXPECT_EQ(GetElementIdNumber(id), number);
    EXPECT_EQ(GetElementIdPiece(id), sizes[d]);
    CShape shape;
    ASSERT_NE(model.GetElement(id, shape), 0);
    float xy[4] = {};
    shape.GetPoints(xy);
    EXPECT_NEAR(xy[2], 10.0f + d, 1e-4) << "each size has its own geometry";
  }
  EXPECT_EQ(g_drawState.GetCurrentSize(), sizes[1]) << "the current size comes back";
  EXPECT_EQ(painter.m_currentSize, sizes[1]);

  // A first size that could not be drafted keeps an empty place: nothing goes into it,
  // and the sizes after it share their numbers all the same.
  CGeoRef gap;
  // Joining one by one from an empty reference gives the empty component a place of its own, so
  // the two lines stay at places 2 and 3 and still meet the second and third size.
  for (const CGeoRef& c : {CGeoRef{}, Line(0, 2, 10, 2), Line(0, 2, 11, 2)}) gap = e.JoinElements(gap, &c, 1);
  // Taken before the insertion: a shared number above it proves that no existing element was
  // reused, and a maximum equal to that number afterwards proves that only one was used up.
  const int32_t before = three.GetMaxElementNumber();
  const CGeoRef later = e.AddComponentsForSizes(&context, gap);
  ASSERT_EQ(later.GetCount(), 3);
  EXPECT_TRUE(At(later, 1).IsEmpty()) << "the first size's place";
  const int32_t shared = GetElementIdNumber(TagId(At(later, 2)));
  EXPECT_GT(shared, before);
  for (int d = 1; d < 3; ++d) {
    SCOPED_TRACE(d);
    const int32_t id = TagId(At(later, d + 1));
    EXPECT_EQ(GetElementIdNumber(id), shared);
    EXPECT_EQ(GetElementIdPiece(id), sizes[d]);
  }
  CShape none;
  // The first size counts as unfilled either when the lookup finds nothing or when it yields a
  // shape without a positive type.
  EXPECT_TRUE(model.GetElement(PackElementId(shared, sizes[0], 0), none) == 0 || none.GetType() <= 0);
  EXPECT_EQ(three.GetMaxElementNumber(), shared) << "one new number for the two sizes";

  // A component past the last listed size has nowhere to go.
  context.GetSizeList().RemoveAll();
  context.GetSizeList().Add(sizes[0]);
  const CGeoRef cut = e.AddComponentsForSizes(&context, Composite({Line(0, 1, 10, 1), Line(0, 1, 11, 1)}));
  EXPECT_EQ(cut.GetCount(), 1);
  EXPECT_EQ(g_drawState.GetCurrentSize(), sizes[1]);
  // `three` is local to this test, so the model is pointed back at the fixture's pattern before it
  // goes out of scope.
  model.SetPatternData(&t.data);
}

TEST_F(SizesTest, TaggedUpdatesReplaceOrCopy) {
  PlaceLine(1, 0, 0, 10, 0);
  t.data.Place(2, t.a, 1, *EmptyGeom());
  const float segment[5] = {0, 1, 0, 1, 5};  // (0, 1) upwards, 5 long
  // Closes the step holding the placed elements. Otherwise undoing the update could take them away
  // as well and would not lead back to `before`.
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  // With 0 as second argument the tagged element is overwritten and an empty reference comes back.
  // With 1, as below, the element is kept and the geometry goes into a new one, whose tag is
  // returned.
  EXPECT_TRUE(e.UpdateTaggedElement(&context, 0, Tag(1), kGeomLine, nullptr, segment).IsEmpty());
  ExpectPoints(PointsOf(1), {0, 1, 0, 6});
  t.ExpectUndoAndRedo(before);

  // Geometry of another kind is not written into a line.
  const float point[2] = {3, 3};
  // The point data is well formed, so it is the mismatch with the line's kind that has to stop the
  // write.
  const int16_t one[2] = {1, 0};
  e.UpdateTaggedElement(&context, 0, Tag(1), kGeomPoint, one, point);
  ExpectPoints(PointsOf(1), {0, 1, 0, 6});

  const CGeoRef copy = e.UpdateTaggedElement(&context, 1, Tag(1), kGeomLine, nullptr, segment);
  ASSERT_EQ(copy.GetKind(), kRefTagged);
  const int32_t id = TagId(copy);
  EXPECT_NE(GetElementIdNumber(id), 1);
  EXPECT_EQ(GetElementIdPiece(id), t.a);
  ExpectPoints(PointsOf(GetElementIdNumber(id)), {0, 1, 0, 6});

  EXPECT_TRUE(e.UpdateTaggedElement(&context, 1, Tag(2), kGeomLine, nullptr, segment).IsEmpty())
      << "an empty element is not copied";
  // Number 9 was never placed. A missing source gives the same empty result as an empty one.
  EXPECT_TRUE(e.UpdateTaggedElement(&context, 1, Tag(9), kGeomLine, nullptr, segment).IsEmpty());
}

TEST_F(SizesTest, TagsForIdsSkipMissingAndEmptyElements) {
  PlaceLine(1, 0, 0, 10, 0);
  t.data.Place(2, t.a, 1, *EmptyGeom());
  CIntArray ids;
  // Number 1 is a line, 2 an empty element and 3 does not exist, so one tag out of three ids is
  // expected.
  for (int32_t n : {1, 2, 3}) ids.Add(t.Id(n));
  const CGeoRef got = e.MakeTaggedPointsForIds(&t.data, ids);
  ASSERT_EQ(got.GetCount(), 1);
  // The joined reference carries the handle of the pattern its tags belong to.
  EXPECT_EQ(got.GetAux(), GetPatternHandle(&t.data));
  EXPECT_EQ(TagId(At(got, 1)), t.Id(1));
  EXPECT_TRUE(e.MakeTaggedPointsForIds(&t.data, CIntArray{}).IsEmpty());
  CIntArray none;
  // A list whose ids all drop out gives an empty reference, just like an empty list, and not a
  // joined one with no components.
  none.Add(t.Id(3));
  EXPECT_TRUE(e.MakeTaggedPointsForIds(&t.data, none).IsEmpty());
}

TEST_F(SizesTest, StretchDecidesInTheMasterSizeAndReusesItElsewhere) {
  PlaceLine(1, 0, 0, 10, 0);
  PlaceLine(1, 0, 0, 12, 0, t.b);  // graded: its end lies outside the box
  PlaceLine(2, 0, 5, 10, 5);
  PlaceLine(2, 0, 5, 10, 5, t.b);
  // The box spans x 10 to 11 and y -1 to 1. A point on its edge counts as inside, while element 2
  // ends at (10, 5) and is missed.
  const CGeoRef box = Composite({Pt(10, -1), Pt(11, 1)});  // the end (10, 0) on its edge
  // Only the difference of the two points matters: (0, 0) to (2, 1) shifts a caught end by 2 and
  // 1, so (10, 0) becomes (12, 1) and the start at (0, 0) stays.
  const CGeoRef move = Composite({Pt(0, 0), Pt(2, 1)});
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  const CGeoRef got = e.StretchPatternElements(&context, box, move, Composite({Tag(1), Tag(2)}));
  // Both elements are returned, although only the first one changed.
  EXPECT_EQ(got.GetCount(), 2);
  ExpectPoints(PointsOf(1), {0, 0, 12, 1});
  ExpectPoints(PointsOf(2), {0, 5, 10, 5});
  t.ExpectUndoAndRedo(before);

  // From here the edit runs in the other size. There the end (12, 0) is outside the box, yet it
  // moves to (14, 1), because which ends move was settled by the call above. The order of the two
  // calls therefore matters.
  g_drawState.SetCurrentSize(static_cast<int16_t>(t.b));
  e.StretchPatternElements(&context, box, move, Composite({Tag(1, {}, t.b), Tag(2, {}, t.b)}));
  ExpectPoints(PointsOf(1, t.b), {0, 0, 14, 1});
  ExpectPoints(PointsOf(2, t.b), {0, 5, 10, 5});

  // An element that was not stretched in the master size is left alone.
  PlaceLine(3, 10, 0, 10, 3, t.b);
  // Its start (10, 0) lies on the box edge, so judged by its own geometry it would move. No
  // earlier call stretched number 3 in the master size, and that decides.
  e.StretchPatternElements(&context, box, move, Tag(3, {}, t.b));
  ExpectPoints(PointsOf(3, t.b), {10, 0, 10, 3});
}

TEST_F(SizesTest, StretchNeedsTwoCornersAMoveAndElements) {
  PlaceLine(1, 0, 0, 10, 0);
  const CGeoRef box = Composite({Pt(9, -1), Pt(11, 1)});
  struct Row {
    const char* what;
    CGeoRef a, b, elements;
  };
  // Each row spoils one argument and keeps the other two usable, so a result that is not empty
  // points to the check concerned.
  const Row rows[] = {
      {"one corner", Pt(9, -1), Composite({Pt(0, 0), Pt(1, 0)}), Tag(1)},
      {"one move point", box, Pt(0, 0), Tag(1)},
      {"no elements", box, Composite({Pt(0, 0), Pt(1, 0)}), CGeoRef{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(e.StretchPatternElements(&context, row.a, row.b, row.elements).IsEmpty());
    ExpectPoints(PointsOf(1), {0, 0, 10, 0});
  }
  // A move of no length writes the element back as it was.
  e.StretchPatternElements(&context, box, Composite({Pt(1, 1), Pt(1, 1)}), Tag(1));
  ExpectPoints(PointsOf(1), {0, 0, 10, 0});
}

TEST_F(SizesTest, PointsCoincideWithinHalfAHundredth) {
  // The points differ by 0.004 on each axis, about 0.0057 in a straight line, so a limit of 0.005
  // has to be applied per axis for this to hold.
  EXPECT_TRUE(e.PointsCoincide(Pt(1, 1), Pt(1.004f, 0.996f)));
  EXPECT_FALSE(e.PointsCoincide(Pt(1, 1), Pt(1.006f, 1)));
  // The line starts exactly at the point, but a reference that is not a point never coincides
  // here.
  EXPECT_FALSE(e.PointsCoincide(Pt(0, 0), Line(0, 0, 1, 0)));
  EXPECT_FALSE(e.PointsCoincide(CGeoRef{}, Pt(0, 0)));
}

TEST_F(SizesTest, CurvesAreFittedToALengthOrLeftAsTheyAre) {
  struct Row {
    const char* what;
    std::vector<float> control;
    float target;
    bool fitted;
  };
  // The ends are 10 apart, so no bulge can bring a curve down to 9. In the last row the middle
  // point lies on the chord, and scaling a bulge of zero leaves it zero.
  const std::vector<Row> rows = {
      {"a shorter bulge", {0, 0, 5, 2, 10, 0}, 10.5f, true},
      {"a longer bulge: the factor doubles first", {0, 0, 5, 1, 10, 0}, 13, true},
      {"shorter than the chord", {0, 0, 5, 2, 10, 0}, 9, false},
      {"a straight curve cannot grow", {0, 0, 5, 0, 10, 0}, 12, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const CGeoRef curve = Curve(row.control);
    const CGeoRef got = e.FitCurveLength(curve, row.target);
    if (!row.fitted) {
      // A target out of reach hands back the curve itself, not the nearest fit.
      EXPECT_TRUE(got.IsEqual(curve));
      continue;
    }
    EXPECT_NEAR(e.GetLength(got), row.target, 0.0011);
    // Fitting may change only the bulge, so both ends have to stay where the control points put
    // them.
    ExpectNear(Start(got), 0, 0, 1e-3f);
    ExpectNear(End(got), 10, 0, 1e-3f);
  }
  // A trimmed curve is left as it is.
  const CGeoRef trimmed = Curve({0, 0, 5, 2, 10, 0});
  const float trims[4] = {1, 0, 0, 0};
  // The four trim values go into the cell three places after the curve's first, matching its three
  // control points. A curve with another number of points would need another offset.
  e.WriteCells(trimmed.GetPoolIndex() + 3, trims, 1);
  // A length of 12 would be in reach without the trim, since a flatter curve between the same ends
  // was fitted to 13 above.
  EXPECT_TRUE(e.FitCurveLength(trimmed, 12).IsEqual(trimmed));
  const CGeoRef line = Line(0, 0, 1, 0);
  EXPECT_TRUE(e.FitCurveLength(line, 2).IsEqual(line)) << "only curves are fitted";
}

}  // namespace
