// Pattern elements moved, turned, mirrored, aligned and scaled by the points and
// values of a tool's slots, in place or as copies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "formula/tests/PatternEditFixture.h"

namespace {

// Runs the engine's pattern transformation through its array of five slots, with the targets in
// the first and the points, lines or plain numbers that steer it in the rest. An operation code
// selects the kind of change and a sub-mode its variant; sub-modes 11 and 12 insert copies where
// the others used here change the targets. An in-place call returns an empty reference whether it
// worked or was refused, so the tests judge it by reading the pattern back. Copy mode returns a
// composite of tags, from which the new element numbers are taken. Tests of refusal and undo
// commit the open journal step before they take their snapshot.
class PatternTransformTest : public PatternEditTest {
 protected:
  CGeoRef Value(float v) {
    CGeoRef slot;
    // A plain number has no reference kind of its own: its four bytes are laid over the front of
    // an otherwise empty slot, where the engine reads them.
    std::memcpy(static_cast<void*>(&slot), &v, sizeof v);
    return slot;
  }
  CGeoRef Run(int16_t operation, int16_t subMode, std::vector<CGeoRef> params, CGeoRef targets) {
    CGeoRef slots[5] = {targets};
    // Parameters go into slots 1 to 4. Unused slots stay empty, which the row without a scaling
    // centre relies on, and a fifth parameter would be dropped silently.
    for (size_t k = 0; k < params.size() && k < 4; ++k) slots[k + 1] = params[k];
    return e.TransformPatternElements(&context, operation, subMode, slots);
  }
};

TEST_F(PatternTransformTest, OperationsOnOneLineFollowTheirSlots) {
  struct Row {
    const char* what;
    int16_t operation, subMode;
    std::function<std::vector<CGeoRef>()> params;
    // Where the target was picked. Dragging moves the end nearer this point: a tag at (0.1, 0)
    // selects (0, 0), one at (9, 0) selects (10, 0).
    FPoint tagAt;
    std::vector<float> line;  // the line (0, 0)-(10, 0) afterwards
  };
  // Mirroring in x = 5 maps x to 10 - x, so the ends change places; the axis through (0, 1) maps y
  // to 2 - y. Standing upright finds the turn that makes slot 1's line vertical and the move that
  // brings its start to (1, 1), then applies both to the target: (10, 0) turns to (0, 10) and
  // lands on (1, 11).
  const std::vector<Row> rows = {
      {"move by the vector of two points", 2, 1, [&] { return std::vector<CGeoRef>{Composite({Pt(0, 0), Pt(3, 4)})}; },
       {}, {3, 4, 13, 4}},
      {"three points do not make a vector", 2, 1,
       [&] { return std::vector<CGeoRef>{Composite({Pt(0, 0), Pt(3, 4), Pt(1, 1)})}; }, {}, {0, 0, 10, 0}},
      {"move 5 along -y", 2, 3, [&] { return std::vector<CGeoRef>{Value(5)}; }, {}, {0, -5, 10, -5}},
      {"move 2 along +x", 2, 5, [&] { return std::vector<CGeoRef>{Value(2)}; }, {}, {2, 0, 12, 0}},
      {"turn 90 about the origin", 3, 1, [&] { return std::vector<CGeoRef>{Pt(0, 0), Value(90)}; }, {}, {0, 0, 0, 10}},
      {"mirror in the line x = 5", 4, 1, [&] { return std::vector<CGeoRef>{Composite({Pt(5, 0), Pt(5, 1)})}; }, {},
       {10, 0, 0, 0}},
      {"mirror in the horizontal axis through (0, 1)", 4, 3, [&] { return std::vector<CGeoRef>{Pt(0, 1)}; }, {},
       {0, 2, 10, 2}},
      {"drag the nearer end onto (0, 5)", 5, 2, [&] { return std::vector<CGeoRef>{Pt(0, 5)}; }, {0.1f, 0},
       {0, 5, 10, 0}},
      {"drag from the far end's side", 5, 2, [&] { return std::vector<CGeoRef>{Pt(10, 5)}; }, {9, 0},
       {0, 0, 10, 5}},
      {"the new point on the far end: refused, written back", 5, 2, [&] { return std::vector<CGeoRef>{Pt(10, 0)}; },
       {0.1f, 0}, {0, 0, 10, 0}},
      {"stand the line of slot 1 upright on (1, 1)", 5, 3,
       [&] { return std::vector<CGeoRef>{Line(0, 0, 4, 0), Pt(1, 1)}; }, {}, {1, 1, 1, 11}},
      {"operation 1 leaves the geometry", 1, 0, [&] { return std::vector<CGeoRef>{}; }, {}, {0, 0, 10, 0}},
      {"operation 6 writes back unchanged", 6, 2, [&] {
         CGeoRef slot;
         slot.kind = 5;
         return std::vector<CGeoRef>{slot};
       }, {}, {0, 0, 10, 0}},
  };
  int32_t number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row gets a new element, so the changes made by earlier rows cannot reach the line it
    // checks.
    PlaceLine(++number, 0, 0, 10, 0);
    const CGeoRef result = Run(row.operation, row.subMode, row.params(), Tag(number, row.tagAt));
    EXPECT_TRUE(result.IsEmpty()) << "in place, the result is all zero";
    ExpectPoints(PointsOf(number), row.line);
  }
}

TEST_F(PatternTransformTest, FailedConditionsTouchAndDrawNothing) {
  struct Row {
    const char* what;
    int16_t operation, subMode;
    std::function<std::vector<CGeoRef>()> params;
  };
  // Each row breaks one condition, such as an unknown code, a missing parameter or one of the
  // wrong kind. In the last row the point (1, 0) circles the origin at radius 1 and can never
  // reach the line x = 5.
  const std::vector<Row> rows = {
      {"three points for a move", 2, 1, [&] { return std::vector<CGeoRef>{Composite({Pt(0, 0), Pt(1, 1), Pt(2, 2)})}; }},
      {"a first word past 1023", 6, 2, [&] {
         CGeoRef slot;
         slot.kind = 1024;
         return std::vector<CGeoRef>{slot};
       }},
      {"move sub-mode 7", 2, 7, [&] { return std::vector<CGeoRef>{Value(1)}; }},
      {"rotate sub-mode 6", 3, 6, [&] { return std::vector<CGeoRef>{Pt(0, 0), Value(1)}; }},
      {"mirror sub-mode 0", 4, 0, [&] { return std::vector<CGeoRef>{Pt(0, 0)}; }},
      {"operation 8", 8, 1, [&] { return std::vector<CGeoRef>{Pt(0, 0)}; }},
      {"scale without a centre", 7, 1, [&] { return std::vector<CGeoRef>{}; }},
      {"align without two pairs", 5, 1, [&] { return std::vector<CGeoRef>{Composite({Pt(0, 0), Pt(1, 0)})}; }},
      {"stand upright on a line", 5, 3, [&] { return std::vector<CGeoRef>{Line(0, 0, 1, 0), Line(0, 0, 0, 1)}; }},
      {"turn onto an element it never meets", 3, 4,
       [&] { return std::vector<CGeoRef>{Pt(0, 0), Pt(1, 0), Line(5, -1, 5, 1)}; }},
  };
  PlaceLine(1, 0, 0, 10, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    t.data.CommitJournalStep(0);
    const std::string before = t.Bytes();
    // Drawing recorded earlier would otherwise be counted against this call.
    painter.elementCalls.clear();
    EXPECT_TRUE(Run(row.operation, row.subMode, row.params(), Tag(1)).IsEmpty());
    EXPECT_TRUE(t.Bytes() == before);
    EXPECT_TRUE(painter.elementCalls.empty());
  }
  // No targets at all.
  EXPECT_TRUE(Run(2, 1, {Composite({Pt(0, 0), Pt(3, 4)})}, CGeoRef{}).IsEmpty());
}

TEST_F(PatternTransformTest, ScalingAboutAPointScalesACircle) {
  PlaceCircle(1, 1, 0, 1);
  Run(7, 1, {Pt(0, 0), Value(2)}, Tag(1));
  // The raw values are centre and radius. Doubling about the origin takes the centre from (1, 0)
  // to (2, 0) and the radius from 1 to 2.
  ExpectPoints(RawOf(1, 3), {2, 0, 2});
}

TEST_F(PatternTransformTest, TurningAPointOntoAnElement) {
  // The point (3, 0) turned about the origin onto the line x = 0 (sub-mode 4) and
  // back from it (5): a quarter turn either way.
  struct Row {
    int16_t subMode;
    std::vector<float> line;
  };
  for (const Row& row : {Row{4, {0, 0, 0, 10}}, Row{5, {0, 0, 0, -10}}}) {
    SCOPED_TRACE(row.subMode);
    PlaceLine(row.subMode, 0, 0, 10, 0);
    // The sub-mode doubles as the element number. The point's circle of radius 3 meets this line
    // only at (0, 3), since the line spans y = 1 to 8; that gives +90 degrees for sub-mode 4 and
    // -90 for 5.
    Run(3, row.subMode, {Pt(0, 0), Pt(3, 0), Line(0, 1, 0, 8)}, Tag(row.subMode));
    ExpectPoints(PointsOf(row.subMode), row.line);
  }
}

TEST_F(PatternTransformTest, EachTargetChangesAndTheStepUndoes) {
  PlaceLine(1, 0, 0, 10, 0);
  PlaceLine(2, 0, 1, 10, 1);
  // Closes the step that placed the lines, so that one undo takes back the move of both targets
  // and nothing earlier.
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  Run(2, 1, {Composite({Pt(0, 0), Pt(3, 4)})}, Composite({Tag(1), Tag(2)}));
  ExpectPoints(PointsOf(1), {3, 4, 13, 4});
  ExpectPoints(PointsOf(2), {3, 5, 13, 5});
  t.ExpectUndoAndRedo(before);
}

TEST_F(PatternTransformTest, CopyModeInsertsCopiesAndLeavesTheSources) {
  PlaceLine(1, 0, 0, 10, 0);
  painter.elementCalls.clear();
  // Sub-mode 12 is the copying form of the drag in sub-mode 2: the copy's nearer end goes to (0,
  // 5) while the source stays put.
  const CGeoRef result = Run(5, 12, {Pt(0, 5)}, Tag(1, {0.1f, 0}));
  ExpectPoints(PointsOf(1), {0, 0, 10, 0});
  ASSERT_EQ(result.GetKind(), kRefComposite);
  ASSERT_EQ(result.GetCount(), 1);
  EXPECT_EQ(result.GetAux(), 0);
  const int32_t id = TagId(At(result, 1));
  EXPECT_EQ(GetElementIdPiece(id), t.a) << "the copy goes into the current size";
  EXPECT_NE(GetElementIdNumber(id), 1);
  ExpectPoints(PointsOf(GetElementIdNumber(id)), {0, 5, 10, 0});
  for (const auto& call : painter.elementCalls) EXPECT_NE(call.colourCode, -4) << "the source is not erased";
  // Undo takes the copy out and redo puts it back. (The insertion's undo is not
  // byte-exact in the container's counters, so the elements are compared.)
  t.data.CommitJournalStep(0);
  t.data.Undo();
  // A type of -1 means the pattern holds no element of that number.
  EXPECT_EQ(TypeOf(GetElementIdNumber(id)), -1);
  ExpectPoints(PointsOf(1), {0, 0, 10, 0});
  t.data.Redo();
  ExpectPoints(PointsOf(GetElementIdNumber(id)), {0, 5, 10, 0});

  // Operation 1 in copy mode duplicates each target.
  const CGeoRef twins = Run(1, 11, {}, Composite({Tag(1), Tag(GetElementIdNumber(id))}));
  ASSERT_EQ(twins.GetCount(), 2);
  ExpectPoints(PointsOf(GetElementIdNumber(TagId(At(twins, 1)))), {0, 0, 10, 0});
  ExpectPoints(PointsOf(GetElementIdNumber(TagId(At(twins, 2)))), {0, 5, 10, 0});
}

TEST_F(PatternTransformTest, MissingTargetsAreSkipped) {
  PlaceLine(2, 0, 0, 10, 0);
  // Element 7 was never placed. Its tag must neither stop the move of element 2 behind it nor
  // bring an element 7 into being.
  Run(2, 1, {Composite({Pt(0, 0), Pt(0, 1)})}, Composite({Tag(7), Tag(2)}));
  ExpectPoints(PointsOf(2), {0, 1, 10, 1});
  EXPECT_EQ(TypeOf(7), -1);
}

}  // namespace
