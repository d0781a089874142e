// The model's pickers beside its class: elements at a point on shown layers, special
// elements caught by a box, and the curve's attached points in nearest picking.
#include <gtest/gtest.h>

#include <vector>

#include "formula/ModelQueries.h"
#include "formula/tests/PickScene.h"
#include "pattern/AttachedPointTable.h"

namespace {

using PickQueriesTest = PickScene;

TEST_F(PickQueriesTest, ElementsAtAPointKeepToShownLayersInFilterMode) {
  CIntArray list;
  EXPECT_EQ(CollectVisibleElementsAtPoint(model, s, FPoint{10, 0}, list), 0);  // empty pattern
  Line(s, 1, 0, 0, 10, 0, 1);
  Line(s, 2, 10, 0, 10, 10, 2);
  Line(s, 3, 20, 0, 30, 0, 2);
  data.GetWorkingLayers().Add(1);
  struct Row {
    const char* name;
    int16_t module;
    std::vector<int32_t> numbers;
  } rows[] = {
      {"every layer outside the filter mode", 0, {1, 2}},
      {"filter mode: only layer 1 is shown", 1, {1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_sysAttr.m_words[kWordModule] = row.module;
    ASSERT_EQ(CollectVisibleElementsAtPoint(model, s, FPoint{10, 0}, list), static_cast<int>(row.numbers.size()));
    for (size_t i = 0; i < row.numbers.size(); ++i) EXPECT_NE(list.Find(row.numbers[i]), -1);
  }
  // Without pattern data nothing is found.
  CPatternModel bare;
  EXPECT_EQ(CollectVisibleElementsAtPoint(bare, s, FPoint{10, 0}, list), 0);
}

TEST_F(PickQueriesTest, SpecialElementsInABox) {
  const float cut1[6] = {0, 0, 10, 0, 10, 10};  // an L
  const float cut2[4] = {0, 3, 10, 3};          // 3 above the first
  const int32_t n1 = data.GetSpecialElementEdit().AddSpecialElement(0, cut1, 3);
  const int32_t n2 = data.GetSpecialElementEdit().AddSpecialElement(0, cut2, 2);
  ASSERT_GT(n1, kSpecialElementBase);
  ASSERT_GT(n2, kSpecialElementBase);
  ASSERT_NE(n1, n2);
  struct Row {
    const char* name;
    int16_t window;
    float box[4];
    std::vector<int32_t> numbers;
    FPoint first;  // the point of the first result
  } rows[] = {
      {"window over both: each at its foot", 1, {4, -1, 6, 4}, {n1, n2}, {5, 0}},
      {"window corners given the other way", 1, {6, 4, 4, -1}, {n1, n2}, {5, 0}},
      {"nearest: the chain nearer the centre", 0, {4, -0.5f, 6, 4}, {n2}, {5, 3}},
      {"nearest at equal distance: the first stays", 0, {4, -0.5f, 6, 3.5f}, {n1}, {5, 0}},
      {"window: no foot, the nearer end", 1, {-2, 2, 0.5f, 4}, {n2}, {0, 3}},
      {"nothing in the box", 1, {20, 20, 21, 21}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef result;
    int16_t count = -1;
    ASSERT_EQ(PickSpecialElementPoints(model, row.window, &painter, row.box, &result, &count), 0);
    ASSERT_EQ(count, static_cast<int16_t>(row.numbers.size()));
    EXPECT_EQ(Ids(result), row.numbers);
    if (count > 0) {
      const FPoint first = g_geometry.PointOf(g_geometry.GetStartPoint(g_geometry.GetComponents(result, 1, 1)));
      EXPECT_NEAR(first.x, row.first.x, 1e-4);
      EXPECT_NEAR(first.y, row.first.y, 1e-4);
    }
    EXPECT_EQ(painter.GetClipMode(), 0);
  }
  // Only while the current size is the pattern's current piece; what the caller
  // holds is counted either way.
  const float box[4] = {4, -1, 6, 4};
  CGeoRef held;
  int16_t count = 0;
  PickSpecialElementPoints(model, 1, &painter, box, &held, &count);
  EXPECT_EQ(count, 2);
  g_drawState.SetCurrentSize(static_cast<int16_t>(m));
  PickSpecialElementPoints(model, 1, &painter, box, &held, &count);
  EXPECT_EQ(count, 2);
  CPatternModel bare;
  EXPECT_EQ(PickSpecialElementPoints(bare, 1, &painter, box, &held, &count), 1);
}

// A curve from point 1 to point 2 with an attached point near its middle: a nearest
// pick stands for whichever of the three lies nearest along the curve.
TEST_F(PickQueriesTest, NearestPickOnACurveWeighsAttachedPoints) {
  const float curve[8] = {0, 0, 10, 0, 20, 0, 0, 0};  // three control points and the trim cell
  Put(s, 4, kGeomSmoothCurve, curve, 3);
  data.Point(s, 1, 0, 0, 1, 4);
  data.Point(s, 2, 20, 0, 1, 4);
  const int32_t links[2] = {1, 2};
  data.SetElementPointLinks(s, 4, 2, links);
  struct Row {
    const char* name;
    float x;
    int32_t point;
  } rows[] = {
      {"near the start", 2, 1},
      {"just before the middle: the start without attached points", 9, 1},
      {"near the end", 18, 2},
  };
  auto pick = [&](float x) {
    const float box[4] = {x - 0.5f, -0.5f, x + 0.5f, 0.5f};
    CGeoRef result;
    int16_t count = 0;
    model.PickPoints(0, &painter, box, &result, &count);
    return Ids(result);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(pick(row.x), std::vector<int32_t>{row.point});
  }
  const int32_t attached = data.GetAttachedPoints().Add(s, 4, 12, 0);
  ASSERT_NE(attached, 0);
  EXPECT_EQ(pick(9), std::vector<int32_t>{attached});   // nearer 12 than 0
  EXPECT_EQ(pick(5), std::vector<int32_t>{1});          // 5 from the start, 7 from the point
  EXPECT_EQ(pick(6), std::vector<int32_t>{1});          // a tie: the start stays
  EXPECT_EQ(pick(17), std::vector<int32_t>{2});

  // In filter mode a curve on a layer that is not shown is no candidate.
  g_sysAttr.m_words[kWordModule] = 1;
  data.GetWorkingLayers().Add(2);
  EXPECT_TRUE(pick(2).empty());
}

}  // namespace
