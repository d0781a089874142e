// Length links in one size: the stored difference or ratio, and the driven chain
// reshaped so that it holds again.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ElementKinds.h"
#include "formula/LengthLinks.h"

namespace {

LinkElement Line(FPoint a, FPoint b, int16_t reversed = 0) { return LinkElement{MakeLinePoints(a, b), reversed}; }

float Length(const std::vector<ElementPoints>& group) {
  float sum = 0.0f;
  for (const ElementPoints& e : group) sum += ElementLength(e);
  return sum;
}

TEST(LengthLink, StoredValues) {
  float value = -1.0f;
  ASSERT_TRUE(ComputeLinkValue(false, 50, 48, &value));
  EXPECT_FLOAT_EQ(value, 2.0f);
  ASSERT_TRUE(ComputeLinkValue(true, 52.5f, 50, &value));
  EXPECT_FLOAT_EQ(value, 1.05f);
  // A ratio over a group of no length keeps the size's previous value.
  value = 1.05f;
  EXPECT_FALSE(ComputeLinkValue(true, 52.5f, 0, &value));
  EXPECT_FLOAT_EQ(value, 1.05f);
}

TEST(LengthLink, DrivenGroupTakesTheLinkedLength) {
  // First group: 20 + 30 along x, a gap of 1 between them; second group one line.
  const std::vector<LinkElement> first = {Line({0, 0}, {20, 0}), Line({51, 0}, {21, 0}, 1)};
  struct Row {
    const char* name;
    std::vector<LinkElement> driver;
    const std::vector<LinkElement>* driven;
    LinkApplication link;
    float length;
  };
  const std::vector<LinkElement> second48 = {Line({0, 5}, {48, 5})};
  const std::vector<LinkElement> second49 = {Line({0, 5}, {49, 5})};
  const std::vector<LinkElement> first52 = {Line({0, 0}, {52, 0})};
  const std::vector<LinkElement> second50 = {Line({0, 5}, {50, 5})};
  const std::vector<LinkElement> first63 = {Line({0, 0}, {63, 0})};
  const std::vector<LinkElement> second60 = {Line({0, 5}, {60, 5})};
  const std::vector<LinkElement> first52_5 = {Line({0, 0}, {52.5f, 0})};
  const Row rows[] = {
      // difference 2 (50 / 48): the second group grows to 49, the first follows to 51
      {"difference from second", second49, &first, {false, false, false, 0, 2.0f}, 51},
      {"difference from first", first52, &second48, {true, false, false, 0, 2.0f}, 50},
      // ratio 1.05 (52.5 / 50)
      {"ratio from first", first63, &second50, {true, true, false, 0, 1.05f}, 60},
      {"ratio from second", second60, &first52_5, {false, true, false, 0, 1.05f}, 63},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ElementPoints> out;
    ASSERT_EQ(ApplyLengthLink(row.driver, *row.driven, row.link, &out), 0);
    ASSERT_EQ(out.size(), row.driven->size());
    EXPECT_NEAR(Length(out), row.length, 0.01f);
  }
  // Split in the old proportions, the gap between the elements kept, the reversed
  // element still reversed, the fixed end in place.
  std::vector<ElementPoints> out;
  ASSERT_EQ(ApplyLengthLink(second49, first, {false, false, false, 0, 2.0f}, &out), 0);
  EXPECT_NEAR(ElementLength(out[0]), 20.4f, 0.01f);
  EXPECT_NEAR(ElementLength(out[1]), 30.6f, 0.01f);
  EXPECT_NEAR(out[0].First().x, 0.0f, 1e-4f);
  EXPECT_NEAR(out[1].Last().x - out[0].Last().x, 1.0f, 0.01f);
  EXPECT_GT(out[1].First().x, out[1].Last().x);
}

TEST(LengthLink, ReshapeRefusalsAndOptions) {
  std::vector<ElementPoints> out;
  const std::vector<LinkElement> driver = {Line({0, 0}, {5, 0})};
  // A vertical driven line whose end may only slide along x cannot shrink to 5.
  const std::vector<LinkElement> upright = {Line({0, 0}, {0, 10})};
  EXPECT_EQ(ApplyLengthLink(driver, upright, {true, false, false, 0, 0.0f}, &out), 1);
  EXPECT_EQ(ApplyLengthLink(driver, upright, {true, false, false, 1, 0.0f}, &out), 0);
  EXPECT_NEAR(ElementLength(out[0]), 5.0f, 1e-3f);
  // Another direction option leaves the driven element as it was.
  ASSERT_EQ(ApplyLengthLink(driver, upright, {true, false, false, 2, 0.0f}, &out), 0);
  EXPECT_EQ(out[0].floats, upright[0].geometry.floats);
  // A ratio of 0 has no target.
  EXPECT_EQ(ApplyLengthLink(driver, upright, {true, true, false, 1, 0.0f}, &out), 1);
  EXPECT_EQ(ApplyLengthLink(driver, {}, {true, false, false, 0, 0.0f}, &out), 1);
}

TEST(LengthLink, ArcsInTheDrivenChain) {
  // A quarter circle of radius 10 about the origin, from (10, 0) to (0, 10).
  ElementPoints arc;
  arc.type = kGeomArc;
  arc.count = 1;
  arc.floats = {0, 0, 10, 0, 90};
  const float quarter = ElementLength(arc);
  std::vector<ElementPoints> out;
  // Alone it is scaled as an arc: twice the length, twice the radius.
  const std::vector<LinkElement> driver = {Line({0, 50}, {2 * quarter, 50})};
  ASSERT_EQ(ApplyLengthLink(driver, {LinkElement{arc, 0}}, {true, false, false, 0, 0.0f}, &out), 0);
  ASSERT_EQ(out[0].type, kGeomArc);
  EXPECT_NEAR(out[0].floats[2], 20.0f, 1e-3f);
  EXPECT_NEAR(ElementLength(out[0]), 2 * quarter, 0.01f);
  // After a line, the chain is doubled and the arc's piece is a curve.
  const std::vector<LinkElement> chain = {Line({10, -10}, {10, 0}), LinkElement{arc, 0}};
  const std::vector<LinkElement> longer = {Line({0, 50}, {2 * (10 + quarter), 50})};
  ASSERT_EQ(ApplyLengthLink(longer, chain, {true, false, false, 1, 0.0f}, &out), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(ElementLength(out[0]), 20.0f, 0.01f);
  ASSERT_EQ(out[1].type, kGeomSmoothCurve);
  EXPECT_NEAR(ElementLength(out[1]), 2 * quarter, 0.05f);
  // Scaled about the chain's start (10, -10): the far end (0, 10) goes to (-10, 30).
  EXPECT_NEAR(out[1].Last().x, -10.0f, 0.01f);
  EXPECT_NEAR(out[1].Last().y, 30.0f, 0.01f);
}

TEST(LengthLink, OneWayLinkKeepsTheDrivenElementsInPlace) {
  // The driver: a curve bulging up, far from the driven curve.
  const std::vector<LinkElement> driver = {LinkElement{MakeCurvePoints({{100, 100}, {105, 104}, {110, 100}}), 0}};
  const std::vector<LinkElement> driven = {LinkElement{MakeCurvePoints({{0, 0}, {10, 1}, {20, 0}}), 0}};
  std::vector<ElementPoints> out;
  ASSERT_EQ(ApplyLengthLink(driver, driven, {true, false, true, 0, 0.0f}, &out), 0);
  ASSERT_EQ(out.size(), 1u);
  const std::vector<FPoint> course = SmoothedCourse(out[0]);
  ASSERT_GE(course.size(), 3u);
  EXPECT_NEAR(course.front().x, 0.0f, 1e-3f);  // on the driven chain's own ends
  EXPECT_NEAR(course.back().x, 20.0f, 1e-3f);
  EXPECT_NEAR(course.back().y, 0.0f, 1e-3f);
  // The driver's shape at twice its size: the bulge of 4 becomes 8.
  float top = 0.0f;
  for (const FPoint& p : course) top = std::max(top, p.y);
  EXPECT_NEAR(top, 8.0f, 0.1f);
}

}  // namespace
