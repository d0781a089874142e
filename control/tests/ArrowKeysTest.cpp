// The design controller's arrow keys on commands waiting on a loop step, through the
// command driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/GeomKernel.h"
#include "base/UnitSetting.h"
#include "control/tests/ControllerFixture.h"

namespace {

constexpr int16_t kRotate = 10406;

FPoint OnCircle(float radius, float degrees) {
  const double r = degrees / 57.29577951308232;
  return {static_cast<float>(radius * std::cos(r)), static_cast<float>(radius * std::sin(r))};
}

std::string Formatted(float value) {
  char text[64] = {};
  g_unitSetting.FormatLengthAsIs(&value, text);
  return text;
}

// The rotation waits on its loop step with the element dragged round the centre
// (0, 0) to `dragged`: the first picked point A is the centre, the second B is
// (10, 0), and the feedback element is the line from the centre to the dragged point.
class RotateArrowsTest : public ControllerFixture {
 protected:
  void Begin(const char* letters, uint16_t id, float value, FPoint dragged) {
    Load({{id, Chain(letters)}});
    ASSERT_EQ(driver->Start(id), 0);
    CCommandScript* s = Script();
    const float ax = 0, ay = 0, bx = 10, by = 0;
    s->m_pickedFirst[1] = g_geometry.MakePoint(&ax, &ay);
    s->m_pickedFirst[2] = g_geometry.MakePoint(&bx, &by);
    s->m_worldAnchor = FPoint{0, 0};
    s->m_worldSecond = dragged;
    s->m_value = value;
    s->m_element = g_geometry.MakeLineXY(&ax, &ay, &dragged.x, &dragged.y);
  }
  FPoint ElementEnd() {
    CGeoRef a, b;
    FPoint start, end;
    g_geometry.GetEndPoints(Script()->m_element, &a, &b, &start, &end);
    return end;
  }
};

TEST_F(RotateArrowsTest, EachKeyTurnsByADegreeOrATenthWithCtrlAndStaysWithinATurn) {
  struct Row {
    const char* name;
    float value;      // the rotation before the key
    float dragged;    // direction of the dragged point
    int32_t key;
    bool ctrl;
    float rotation;   // after the key
    float turn;       // from B, about the centre
  };
  const Row rows[] = {
      {"no angle yet: the drag's direction, then Left", 0, 90, kKeyLeft, false, 91, 91},
      {"no angle yet, Right with Ctrl", 0, 90, kKeyRight, true, 89.9f, 89.9f},
      {"a stored angle is kept", 30, 90, kKeyLeft, false, 31, 31},
      {"past a turn comes back by 360", 359.5f, 90, kKeyLeft, false, 0.5f, 0.5f},
      {"past a turn the other way", -359.5f, 90, kKeyRight, false, -0.5f, -0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin("Z", kRotate, row.value, OnCircle(10, row.dragged));
    if (row.ctrl) driver->Press(kKeyControl);
    driver->Arrow(row.key);
    if (row.ctrl) driver->Release(kKeyControl);
    CCommandScript* s = Script();
    EXPECT_NEAR(s->m_value, row.rotation, 1e-3);
    const FPoint expected = OnCircle(10, row.turn);
    EXPECT_NEAR(s->m_worldSecond.x, expected.x, 1e-3);
    EXPECT_NEAR(s->m_worldSecond.y, expected.y, 1e-3);
    const FPoint end = ElementEnd();  // the feedback element went with it
    EXPECT_NEAR(end.x, expected.x, 1e-3);
    EXPECT_NEAR(end.y, expected.y, 1e-3);
    EXPECT_EQ(driver->KeyInText(), Formatted(row.turn));
    EXPECT_EQ(Script()->GetCommandId(), kRotate);  // still waiting on its loop step
    driver.reset();
  }
}

// Two Left keys in a row: the second turns on from where the first left the element.
TEST_F(RotateArrowsTest, KeysAddUp) {
  Begin("Z", kRotate, 0, OnCircle(10, 45));
  driver->Arrow(kKeyLeft);
  driver->Arrow(kKeyLeft);
  EXPECT_NEAR(Script()->m_value, 47, 1e-3);
  const FPoint expected = OnCircle(10, 47);
  EXPECT_NEAR(ElementEnd().x, expected.x, 1e-3);
  EXPECT_NEAR(ElementEnd().y, expected.y, 1e-3);
}

// Another step kind or another command: the base handles the key and the rotation
// stays as it was.
TEST_F(RotateArrowsTest, OtherStepsAndCommandsLeaveTheRotationAlone) {
  struct Row {
    const char* name;
    const char* letters;
    uint16_t id;
  };
  const Row rows[] = {{"a point step", "P", kRotate}, {"another command", "Z", 10405}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin(row.letters, row.id, 30, OnCircle(10, 90));
    driver->Arrow(kKeyLeft);
    EXPECT_FLOAT_EQ(Script()->m_value, 30);
    EXPECT_FLOAT_EQ(Script()->m_worldSecond.y, 10);
    EXPECT_EQ(driver->KeyInText(), "");
    driver.reset();
  }
}

}  // namespace
