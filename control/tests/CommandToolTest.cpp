// The command tool base: sides, parabolas, box mapping, three-point arcs and the
// pick loop.
#include "control/CommandTool.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

class CommandToolTest : public ::testing::Test {
 protected:
  // MakePoint takes addresses, so the by-value parameters give it something to point at and tests
  // can pass literals.
  CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  FPoint Point(CGeoRef r) {
    CExpansion x;
    g_geometry.Expand(r, x);
    return x.First();
  }
  // Declared before the tool, so it is constructed first and destroyed last.
  CPoolScope scope{g_geometry};
  CCommandTool tool;
};

TEST_F(CommandToolTest, SideOfLine) {
  // The line runs towards +x, so a positive y is on its left and expects 1, a negative y expects
  // -1. The rows put the on-the-line tolerance between 0.0005, which still counts as 0, and 0.01,
  // which already has a side.
  const CGeoRef line = g_geometry.MakeLine(Pt(0, 0), Pt(10, 0));
  struct Row {
    float x, y;
    int16_t side;
  } rows[] = {
      {5, 1, 1}, {5, -1, -1}, {5, 0, 0}, {5, 0.0005f, 0}, {5, -0.0005f, 0}, {5, 0.01f, 1},
      // beyond the ends the end segment's line decides
      {-3, 2, 1}, {14, -2, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "(" << r.x << ", " << r.y << ")");
    EXPECT_EQ(tool.SideOfElement(Pt(r.x, r.y), line), r.side);
  }
}

TEST_F(CommandToolTest, SideOfInputsThatAreNoPoint) {
  const CGeoRef line = g_geometry.MakeLine(Pt(0, 0), Pt(10, 0));
  // An empty reference gives 0, the same answer as a point on the line. A reference of another
  // kind gives that kind back, so a nonzero result is a side only when the first argument is a
  // point.
  EXPECT_EQ(tool.SideOfElement(CGeoRef{}, line), 0);
  EXPECT_EQ(tool.SideOfElement(line, line), kGeomLine);
}

TEST_F(CommandToolTest, SideOfCurveUsesTheSegmentNearThePoint) {
  // A hump: left of its direction is above on the way up and still above at the top.
  const float pts[] = {0, 0, 5, 5, 10, 0};
  // The count is in points, not floats: three x, y pairs.
  const CGeoRef curve = g_geometry.MakeCurve(pts, 3);
  ASSERT_EQ(curve.kind, kGeomSmoothCurve);
  EXPECT_EQ(tool.SideOfElement(Pt(5, 7), curve), 1);
  EXPECT_EQ(tool.SideOfElement(Pt(5, 3), curve), -1);
  // Near the far end the curve runs downwards: left of it lies to the right in x.
  EXPECT_EQ(tool.SideOfElement(Pt(11, 1), curve), 1);
}

TEST_F(CommandToolTest, ParabolaCurve) {
  const CGeoRef p0 = Pt(0, 0), p1 = Pt(4, 4), p2 = Pt(8, 0);
  // With a count of 2 the middle point plays no part: the result is the straight line from p0 to
  // p2.
  const CGeoRef two = tool.MakeParabolaCurve(2, p0, p1, p2);
  EXPECT_EQ(two.kind, kGeomLine);
  FPoint a, b;
  CGeoRef rs, re;
  g_geometry.GetEndPoints(two, &rs, &re, &a, &b);
  EXPECT_FLOAT_EQ(a.x, 0);
  EXPECT_FLOAT_EQ(b.x, 8);

  const CGeoRef three = tool.MakeParabolaCurve(3, p0, p1, p2);
  ASSERT_EQ(three.kind, kGeomSmoothCurve);
  CExpansion x;
  g_geometry.Expand(three, x);
  ASSERT_EQ(x.CountWord(), 3);
  // t = 1/2: P0 + (P1 - P0)/2 + (P2 - P1)/4
  EXPECT_FLOAT_EQ(x.points[2], 3);
  // Expanded points lie flat as x, y pairs, so indices 2 and 3 are the middle point: x = 0 + 4/2 +
  // 4/4 = 3 and y = 0 + 4/2 - 4/4 = 1.
  EXPECT_FLOAT_EQ(x.points[3], 1);
  EXPECT_FLOAT_EQ(x.points[4], 8);
  EXPECT_FLOAT_EQ(x.points[5], 0);

  // A line in place of the middle point yields an empty reference instead of a curve.
  EXPECT_TRUE(tool.MakeParabolaCurve(3, p0, two, p2).IsEmpty());
}

TEST_F(CommandToolTest, MapPointsBetweenBoxes) {
  struct Row {
    const char* name;
    FPoint a1, a2, b1, b2, in, out;
  } rows[] = {
      {"scaled both ways", {0, 0}, {10, 10}, {100, 100}, {120, 105}, {5, 4}, {110, 102}},
      {"zero-width source keeps x offsets", {3, 0}, {3, 10}, {50, 0}, {70, 20}, {5, 5}, {52, 10}},
      {"zero-height target keeps y offsets", {0, 0}, {10, 10}, {0, 7}, {20, 7}, {5, 4}, {10, 11}},
  };
  // Each axis maps alone, as b1 + (in - a1) * target size / source size: 100 + 5 * 20/10 = 110 in
  // the first row. If either size is zero the factor becomes 1, as in 50 + (5 - 3) = 52 and 7 + 4
  // = 11.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FPoint out{};
    MapPointsBetweenBoxes(r.a1, r.a2, r.b1, r.b2, &r.in, &out, 1);
    EXPECT_FLOAT_EQ(out.x, r.out.x);
    EXPECT_FLOAT_EQ(out.y, r.out.y);
  }
  // A count of 0 must write nothing, so the -7 put in beforehand has to survive.
  FPoint in{1, 1}, out{-7, -7};
  MapPointsBetweenBoxes({0, 0}, {1, 1}, {0, 0}, {2, 2}, &in, &out, 0);
  EXPECT_FLOAT_EQ(out.x, -7);
}

TEST_F(CommandToolTest, ThreePointArcOrLine) {
  struct Row {
    const char* name;
    float bx, by;
    int16_t kind;
  } rows[] = {
      {"bulging", 5, 3, kGeomArc},
      {"collinear", 5, 0, kGeomLine},
      {"within the tolerance", 5, 0.02f, kGeomLine},
      {"just outside it", 5, 0.05f, kGeomArc},
  };
  // The chord lies on the x axis, so the middle point's y is its distance from it; the tolerance
  // falls between 0.02 and 0.05. Line or arc, the result must run from the first point to the
  // third.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CGeoRef made = tool.MakeThreePointArc(Pt(0, 0), Pt(r.bx, r.by), Pt(10, 0));
    EXPECT_EQ(made.kind, r.kind);
    FPoint s, e;
    CGeoRef rs, re;
    g_geometry.GetEndPoints(made, &rs, &re, &s, &e);
    EXPECT_NEAR(s.x, 0, 1e-4);
    EXPECT_NEAR(e.x, 10, 1e-4);
  }
}

// A view whose messages come from a list; every WaitMessage takes one.
class ScriptedView : public CPickPort {
 public:
  // An empty queue answers false, and that call still counts as a wait.
  bool WaitMessage(PickMessage& m) override {
    ++waits;
    if (queue.empty()) return false;
    m = queue.front();
    queue.pop_front();
    return true;
  }
  void Dispatch(const PickMessage&) override { ++dispatched; }
  // Clicks left of x = 5 find nothing; others report number 7 and the candidate.
  CGeoRef SnapCandidates(const FPoint& at, int32_t, CIntArray& numbers) override {
    ++snaps;
    if (at.x < 5) return {};
    numbers.Add(7);
    return candidate;
  }
  // Number 9 alone can be hit, so a test can tell a listed pick from a snapped one.
  CGeoRef HitElement(int32_t number, int32_t, const FPoint& at) override {
    return number == 9 && at.x > 5 ? candidate : CGeoRef{};
  }
  std::deque<PickMessage> queue;
  CGeoRef candidate;
  int waits = 0, dispatched = 0, snaps = 0;
};

TEST_F(CommandToolTest, PickInPieceWaitsForEachMessage) {
  ScriptedView view;
  view.candidate = Pt(6, 6);
  // The click at (1, 1) finds nothing and must not end the loop; the one at (6, 6) does. Of the
  // four messages taken, just the first is dispatched.
  view.queue = {{PickMessage::kOther, {}}, {PickMessage::kMove, {6, 6}}, {PickMessage::kLeftDown, {1, 1}},
                {PickMessage::kLeftDown, {6, 6}}, {PickMessage::kOther, {}}};
  CIntArray list;
  const CGeoRef got = tool.PickInPiece(1, view, 3, list);
  EXPECT_TRUE(got.IsEqual(view.candidate));
  EXPECT_EQ(view.waits, 4);  // one wait per message, the last one never taken
  EXPECT_EQ(view.dispatched, 1);
  EXPECT_EQ(view.queue.size(), 1u);
}

TEST_F(CommandToolTest, PickInPieceEndsOnTheRightButton) {
  ScriptedView view;
  view.candidate = Pt(6, 6);
  // The last click would succeed, so its staying in the queue shows that the right button ended
  // the loop.
  view.queue = {{PickMessage::kLeftDown, {1, 1}}, {PickMessage::kRightDown, {}}, {PickMessage::kLeftDown, {6, 6}}};
  CIntArray list;
  EXPECT_TRUE(tool.PickInPiece(1, view, 3, list).IsEmpty());
  EXPECT_EQ(view.queue.size(), 1u);
}

TEST_F(CommandToolTest, PickInPieceModesOneWithListAndThree) {
  ScriptedView view;
  view.candidate = Pt(6, 6);
  view.queue = {{PickMessage::kLeftDown, {6, 6}}};
  CIntArray list;
  // Number 8 never hits in this view, so a miss on one listed element must not fail the whole
  // pick.
  list.Add(8);
  list.Add(9);
  EXPECT_TRUE(tool.PickInPiece(1, view, 3, list).IsEqual(view.candidate));
  EXPECT_EQ(view.snaps, 0);  // listed elements are hit-tested, not snapped

  view.queue = {{PickMessage::kLeftDown, {6, 6}}};
  // Mode 3 hands the snapped element's number back through the list, which starts empty so that 7
  // is its sole entry.
  CIntArray three;
  EXPECT_TRUE(tool.PickInPiece(3, view, 3, three).IsEqual(view.candidate));
  ASSERT_EQ(three.GetSize(), 1);
  EXPECT_EQ(three.GetAt(0), 7);
}

}  // namespace
