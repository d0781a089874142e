// Parallels at a distance and through a point: free lines keep their length, stored
// ones are cut or lengthened to the elements meeting their ends, against figures
// worked out by hand.
#include <cmath>
#include <limits>
#include <string>

#include "testkit/QueuedPicks.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {

class ParallelTest : public DrawToolFixture {
 protected:
  // Stores one line a size (the same number in each) and answers the master's
  // element as a pick names it.
  CGeoRef Store(const std::vector<Seg>& perSize) {
    std::vector<CGeoRef> lines;
    for (const Seg& s : perSize) lines.push_back(LineRef(s.x1, s.y1, s.x2, s.y2));
    const CGeoRef added = Insert(PerPiece(lines));
    return g_geometry.GetComponents(g_geometry.GetComponents(added, 1, 1), 1, 1);
  }
  CGeoRef Store(const Seg& s) { return Store(std::vector<Seg>{s}); }
  // Type 1's inputs: distance, element, side point.
  static void AtDistance(CGeoRef* in, const char* d, const CGeoRef& element, const CGeoRef& side) {
    in[0] = Text(d);
    in[3] = element;
    in[5] = side;
  }
};

class OneSizeParallel : public ParallelTest {
 protected:
  OneSizeParallel() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
};

TEST_F(OneSizeParallel, AtADistanceAndThroughAPoint) {
  struct Row {
    const char* what;
    std::vector<Seg> stored;  // the first is the element; empty: a free line
    int16_t type;
    const char* distance;
    FPoint point;  // the side point (type 1) or the point passed through (type 2)
    int16_t answer;
    Seg want;
  };
  const Seg base{0, 0, 10, 0};
  const Seg slanted{0, 0, -2, 5}, upright{10, 0, 10, 5};
  const Row rows[] = {
      {"a free line keeps its length", {}, 1, "2", {5, 3}, 0, {0, 2, 10, 2}},
      {"below the line", {}, 1, "2", {5, -3}, 0, {0, -2, 10, -2}},
      // y = 2 meets the slanted line at x = -0.8.
      {"stored: lengthened to the slanted and stopped on the upright", {base, slanted, upright}, 1, "2", {5, 3}, 0,
       {-0.8f, 2, 10, 2}},
      {"through (3, 4): distance 4", {base, slanted, upright}, 2, "", {3, 4}, 0, {-1.6f, 4, 10, 4}},
      {"distance 0 builds nothing", {}, 1, "0", {5, 3}, 1, {}},
      {"through a point on the line builds nothing", {base}, 2, "", {3, 0}, 1, {}},
      // A chain of two short pieces leaves the far end; the third reaches y = 2.
      {"the walk along a chain reaches the third", {base, {10, 0, 10.5f, 0.5f}, {10.5f, 0.5f, 11, 1}, {11, 1, 11, 4}},
       1, "2", {5, 3}, 0, {0, 2, 11, 2}},
      // From the second piece on, each leads back to the other: the walk gives up
      // and the end keeps its place.
      {"two that lead to each other", {base, {10, 0, 10.5f, 0.5f}, {10.5f, 0.5f, 11, 1}, {11, 1, 11.5f, 0.5f}}, 1, "2",
       {5, 3}, 0, {0, 2, 10, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    CGeoRef element = LineRef(0, 0, 10, 0);
    for (size_t k = 0; k < row.stored.size(); ++k) {
      const CGeoRef made = Store(row.stored[k]);
      if (k == 0) element = made;
    }
    CGeoRef in[8] = {};
    const CGeoRef p = Pt(row.point.x, row.point.y);
    if (row.type == 1) {
      AtDistance(in, row.distance, element, p);
    } else {
      in[0] = element;
      in[1] = p;
    }
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawParallel(row.type, C(), in, &result), row.answer);
    if (row.answer == 0) ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), row.want);
  }
}

TEST_F(OneSizeParallel, MissingInputsAreNothingDone) {
  CGeoRef in[8] = {};
  CGeoRef result;
  AtDistance(in, "2", LineRef(0, 0, 10, 0), CGeoRef{});
  EXPECT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 1) << "no side point";
  AtDistance(in, "2", CGeoRef{}, Pt(1, 1));
  EXPECT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 1) << "no element";
  AtDistance(in, "2", LineRef(0, 0, 10, 0), Pt(1, 1));
  EXPECT_EQ(g_drawTool.DrawParallel(3, C(), in, &result), 1) << "no such type";
}

// Two elements at the far end both reach the parallel: the nearer crossing is taken
// in the first size and kept, one component a size, for the others; a kept choice
// (a replay's) is used as it stands.
TEST_F(ParallelTest, AChoiceAtAnEndIsMadeOnceAndServesEverySize) {
  // Size S ends at x = 10, M at 12, L at 14; each has an upright and a slanted end.
  const CGeoRef element = Store({{0, 0, 10, 0}, {0, 0, 12, 0}, {0, 0, 14, 0}});
  Store({{10, 0, 10, 5}, {12, 0, 12, 5}, {14, 0, 14, 5}});
  Store({{10, 0, 12, 5}, {12, 0, 14, 5}, {14, 0, 16, 5}});
  CGeoRef in[8] = {};
  AtDistance(in, "2", element, Pt(5, 3));
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  const float ends[3] = {10, 12, 14};
  for (uint16_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ExpectSeg(Ends(g_geometry.GetComponents(result, i, i)), {0, 2, ends[i - 1], 2});
  }
  ASSERT_EQ(in[7].kind, kRefJoined) << "the choice kept for every size";
  EXPECT_EQ(in[7].count, 3);
  EXPECT_EQ(in[6].kind, kRefEmpty) << "no choice at the start";

  // The slanted one chosen (as a replay finds it): its crossing, 0.8 further on.
  CIntArray numbers;
  const CGeoRef chosen = g_geometry.GetComponents(PieceInput(in[7], 1), 1, 1);
  CPatternData* owner = nullptr;
  int32_t id = 0;
  ASSERT_NE(g_geometry.GetTagPoint(chosen, &owner, &id), 0);
  CGeoRef replay[8] = {};
  AtDistance(replay, "2", element, Pt(5, 3));
  CGeoRef slanted;
  for (int32_t piece : pieces) {
    CIntArray ids;
    ids.Add(PackElementId(GetElementIdNumber(id) + 1, piece, 0));
    const CGeoRef tag = g_geometry.MakeTaggedPointsForIds(&data, ids);
    slanted = g_geometry.JoinElements(slanted, &tag, 1);
  }
  replay[7] = slanted;
  ASSERT_EQ(g_drawTool.DrawParallel(1, C(), replay, &result), 0);
  for (uint16_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ExpectSeg(Ends(g_geometry.GetComponents(result, i, i)), {0, 2, ends[i - 1] + 0.8f, 2});
  }
}

// Where both the upright and the slanted end qualify, the user is asked once, in the
// first size, and picks in the view; the choice serves every size and is kept in
// input 8, so that a replay asks nothing. A pick refused keeps the end where it is.
TEST_F(ParallelTest, TheUserPicksOneOfSeveralNeighboursOnceForEverySize) {
  struct Row {
    const char* what;
    std::vector<FPoint> clicks;  // in the view of the first size; NaN x: the right button
    float further;               // how far each size's end moves on
    bool kept;                   // a choice kept in input 8
  };
  const float right = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {"the slanted end picked", {{11, 2.5f}}, 0.8f, true},
      {"the upright end picked", {{10, 2.5f}}, 0, true},
      {"a click beside both waits for the next", {{5, 4}, {11, 2.5f}}, 0.8f, true},
      {"the right button: no neighbour", {{right, 0}}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    // Size S ends at x = 10, M at 12, L at 14; each has an upright and a slanted end.
    const CGeoRef element = Store({{0, 0, 10, 0}, {0, 0, 12, 0}, {0, 0, 14, 0}});
    Store({{10, 0, 10, 5}, {12, 0, 12, 5}, {14, 0, 14, 5}});
    Store({{10, 0, 12, 5}, {12, 0, 14, 5}, {14, 0, 16, 5}});
    CQueuedPicks picks(C());
    for (const FPoint& p : row.clicks) {
      if (std::isnan(p.x)) picks.Refuse();
      else picks.Answer(p.x, p.y);
    }
    const size_t asked = driver->MessageBoxes().size();
    CGeoRef in[8] = {};
    AtDistance(in, "2", element, Pt(5, 3));
    CGeoRef result;
    ASSERT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 0);
    EXPECT_EQ(picks.Loops(), 1) << "picked once, in the first size only";
    ASSERT_EQ(driver->MessageBoxes().size(), asked + 1) << "asked once";
    EXPECT_NE(driver->MessageBoxes().back().find("Several elements"), std::string::npos);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
    const float ends[3] = {10, 12, 14};
    for (uint16_t i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      ExpectSeg(Ends(g_geometry.GetComponents(result, i, i)), {0, 2, ends[i - 1] + row.further, 2});
    }
    EXPECT_EQ(in[6].kind, kRefEmpty) << "no question at the start";
    if (!row.kept) {
      EXPECT_EQ(in[7].kind, kRefEmpty);
      continue;
    }
    ASSERT_EQ(in[7].kind, kRefJoined);
    EXPECT_EQ(in[7].count, 3);
    // The replay: the choice is there and nothing is asked.
    ASSERT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 0);
    EXPECT_EQ(driver->MessageBoxes().size(), asked + 1);
    EXPECT_EQ(picks.Loops(), 1);
    for (uint16_t i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      ExpectSeg(Ends(g_geometry.GetComponents(result, i, i)), {0, 2, ends[i - 1] + row.further, 2});
    }
  }
}

// A live pick names the master's element: every size offsets its own namesake.
TEST_F(ParallelTest, ALivePickOffsetsEachSizesOwnElement) {
  const CGeoRef element = Store({{0, 0, 10, 0}, {0, 1, 12, 1}, {0, 2, 14, 2}});
  CGeoRef in[8] = {};
  AtDistance(in, "1", element, Pt(5, 9));
  CGeoRef result;
  ASSERT_EQ(g_drawTool.DrawParallel(1, C(), in, &result), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(result), 3);
  ExpectSeg(Ends(g_geometry.GetComponents(result, 1, 1)), {0, 1, 10, 1});
  ExpectSeg(Ends(g_geometry.GetComponents(result, 2, 2)), {0, 2, 12, 2});
  ExpectSeg(Ends(g_geometry.GetComponents(result, 3, 3)), {0, 3, 14, 3});
}

}  // namespace
