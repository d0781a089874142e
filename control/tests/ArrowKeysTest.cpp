// The design controller's arrow keys on commands waiting on a loop step, through the
// command driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/GeomKernel.h"
#include "base/UnitSetting.h"
#include "control/tests/ControllerFixture.h"
#include "formula/Formula.h"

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

// The picked points are tags without point cells of their own (as free picks are):
// the turn is measured from where they stand, not from the origin.
TEST_F(RotateArrowsTest, FreelyPickedPointsTurnFromWhereTheyStand) {
  Load({{kRotate, Chain("Z")}});
  ASSERT_EQ(driver->Start(kRotate), 0);
  CCommandScript* s = Script();
  CFormula* formula = Controller().GetFormula();
  s->m_pickedFirst[1] = formula->BuildFixTag(&Controller(), FPoint{5, 5});
  s->m_pickedFirst[2] = formula->BuildFixTag(&Controller(), FPoint{15, 5});
  s->m_worldAnchor = FPoint{5, 5};
  s->m_worldSecond = FPoint{5, 15};  // dragged a quarter turn
  driver->Arrow(kKeyLeft);
  EXPECT_NEAR(Script()->m_value, 91, 1e-3);
  EXPECT_NEAR(Script()->m_worldSecond.x, 5 + 10 * std::cos(91 / 57.29577951308232), 1e-3);
  EXPECT_NEAR(Script()->m_worldSecond.y, 5 + 10 * std::sin(91 / 57.29577951308232), 1e-3);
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

// The point-chain command waits with four points gathered on its eleventh step's
// reference, at (0, 0), (10, 0), (10, 10) and (0, 10).
class ChainArrowsTest : public ControllerFixture {
 protected:
  static constexpr uint16_t kChain = 10224;
  void Begin(const char* letters, int16_t current = 0, uint16_t shiftOnSeventh = 0) {
    Load({{kChain, Chain(letters)}});
    ASSERT_EQ(driver->Start(kChain), 0);
    CCommandScript* s = Script();
    const float xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    CGeoRef points[4];
    for (int k = 0; k < 4; ++k) points[k] = g_geometry.MakePoint(&xs[k], &ys[k]);
    s->m_pickedFirst[10] = g_geometry.MakeCompositeFromArray(points, 4);
    s->m_pickedFirst[6].flags = shiftOnSeventh;
    s->m_currentStep = current;
    driver->ClearReplies();
  }
  int Count() { return CGeometryEngine::GetComponentCount(Script()->m_pickedFirst[10]); }
};

TEST_F(ChainArrowsTest, LeftGivesBackPointsDownToOneAndRightTakesThemAgain) {
  Begin("ZPP");
  struct Row {
    int32_t key;
    int count;
  };
  const Row keys[] = {{kKeyLeft, 3}, {kKeyLeft, 2}, {kKeyRight, 3}, {kKeyRight, 4}, {kKeyRight, 4}};
  for (const Row& row : keys) {
    SCOPED_TRACE(::testing::Message() << (row.key == kKeyLeft ? "Left" : "Right") << " to " << row.count);
    driver->Arrow(row.key);
    EXPECT_EQ(Count(), row.count);
    EXPECT_EQ(Script()->m_currentStep, 0);
  }
  EXPECT_EQ(Script()->m_arrowMax, 4);
  EXPECT_TRUE(driver->Replies().empty());
  // The band now starts from the last point kept, (10, 10) after Left.
  driver->Arrow(kKeyLeft);
  EXPECT_EQ(Script()->m_inputCount, 3);
  int x = 0, y = 0;
  driver->Painter().WorldToView(10, 10, &x, &y);
  EXPECT_EQ(Script()->m_anchor[0], x);
  EXPECT_EQ(Script()->m_anchor[1], y);
}

TEST_F(ChainArrowsTest, AtOnePointTheScriptGoesBackToItsSecondStep) {
  Begin("ZPP");  // the loop step goes on to the second step
  Script()->m_stepInputs = 1;  // the loop step has its input
  driver->Arrow(kKeyLeft);
  driver->Arrow(kKeyLeft);
  driver->ClearReplies();
  driver->Arrow(kKeyLeft);  // down to the first point
  EXPECT_EQ(Count(), 1);
  ASSERT_FALSE(driver->Replies().empty());
  EXPECT_EQ(driver->Replies().front(), (CCommandDriver::Reply{kInputAdvance, kInputLButton}));
  EXPECT_EQ(Script()->m_currentStep, 1);
  driver->Arrow(kKeyLeft);  // never below one
  EXPECT_EQ(Count(), 1);
}

// Off the loop step the keys only lengthen a shortened chain, unless the seventh
// step's pick carries Shift; the third step always leaves them to the base.
TEST_F(ChainArrowsTest, OffTheLoopStepOnlyShiftOrALengtheningKeyIsTaken) {
  struct Row {
    const char* name;
    const char* letters;
    int16_t current;
    uint16_t shift;
    int count;  // after Left
  };
  const Row rows[] = {
      {"a point step, no Shift: the base", "PPP", 0, 0, 4},
      {"a point step with Shift on the seventh pick", "PPP", 0, 2, 3},
      {"the third step, even with Shift: the base", "ZZZ", 2, 2, 4},
      {"the loop step", "ZZZ", 1, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Begin(row.letters, row.current, row.shift);
    driver->Arrow(kKeyLeft);
    EXPECT_EQ(Count(), row.count);
    driver.reset();
  }
}

}  // namespace
