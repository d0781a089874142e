// Groups 7 and 10 run nested inside a waiting command and write into its script: a
// point built from typed values, the pick mode and the point mode.
#include <gtest/gtest.h>

#include <cstring>

#include "base/UnitSetting.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"

namespace {

class InputGroupsTest : public GroupFixture {
 protected:
  // 300 waits for an element (E) and then a point (P); 13102 and 13111 switch the
  // pick mode to 1 and the point mode to 0; 12901 is a point by values without steps
  // (its references are the waiting command's, given by the test).
  void SetUp() override {
    LoadGroups({{300, Chain("EP"), 6, 0, 0, 0, 5, 4},
                {13102, {}, 10, 0, 0, 0, 1, 1},
                {13103, {}, 10, 0, 0, 0, 1, 0},
                {13111, {}, 10, 0, 0, 0, 2, 7},
                {13115, {}, 10, 0, 0, 0, 2, 11}});
  }
};

TEST_F(InputGroupsTest, ModeSwitchesWriteIntoTheWaitingCommand) {
  struct Row {
    const char* name;
    int32_t command;
    int16_t pickMode, pointMode, lock;  // pick mode -1: as the step set it
  };
  const Row rows[] = {
      {"pick inside box", 13102, 1, 0, 1},
      {"point free: caption 7 is mode 0", 13111, -1, 0, 2},
      {"crossing point: caption 11 is mode 4", 13115, -1, 4, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    driver->Start(300);
    CCommandScript* waiting = Script();
    ASSERT_NE(waiting, nullptr);
    std::strcpy(waiting->m_xExpression, "12");
    waiting->m_value = 12;
    driver->Start(row.command);
    ASSERT_EQ(Script(), waiting);  // the switch ended, the waiting command goes on
    if (row.pickMode >= 0) {
      EXPECT_EQ(waiting->m_pickMode, row.pickMode);
    }
    EXPECT_EQ(waiting->m_pointMode, row.pointMode);
    EXPECT_EQ(waiting->m_modeLock, row.lock);
    if (row.lock == 1) {
      // Choosing a pick mode clears the value the status line shows.
      EXPECT_EQ(waiting->m_value, 0.0f);
      EXPECT_EQ(waiting->m_xExpression[0], '\0');
      EXPECT_EQ(waiting->m_lockStep, waiting->m_currentStep);
    }
    driver->RightClick(0, 0);
    driver->RightClick(0, 0);
  }
}

TEST_F(InputGroupsTest, OutsideANestedCommandTheSwitchesChangeNothing) {
  EXPECT_EQ(groups.Tools().draw, nullptr);
  CInputModeGroup group;
  CGeoRef refs[20];
  EXPECT_EQ(group.RunGroup(Controller(), 1, 1, refs), 2);
  driver->Start(300);
  CCommandScript* root = Script();
  // The root alone: no parent script, nothing written.
  EXPECT_EQ(group.RunGroup(Controller(), 2, 9, refs), 2);
  EXPECT_EQ(root->m_modeLock, 0);
  EXPECT_EQ(root->m_pointMode, 0);
}

// Group 7 on a point tag: VRF of the element's start point, the values in cm.
class PointByValuesTest : public InputGroupsTest {
 protected:
  // Writes "$$12901" with method 0 and the two texts.
  void Values(const char* dx, const char* dy, int16_t method = 0) {
    CParRecord record(774);
    record.SetWord(2, method);
    std::memcpy(record.Bytes().data() + 4 + 128 * method, dx, std::strlen(dx));
    std::memcpy(record.Bytes().data() + 388 + 128 * method, dy, std::strlen(dy));
    ASSERT_TRUE(record.Write(12901));
  }
  // The point built for the waiting command with a fixed point as the measured
  // element and the element in slot 4.
  FPoint Built(bool nested = true) {
    driver->Start(300);
    CCommandScript* waiting = Script();
    if (nested) {
      auto inner = std::make_unique<CCommandScript>();
      Controller().PushScript(std::move(inner));
    }
    const float x = 3, y = 4;
    CGeoRef refs[20];
    refs[2] = Controller().GetFormula()->BuildFixTag(&Controller(), FPoint{x, y});
    refs[4] = refs[2];
    CPointByValuesGroup group;
    EXPECT_EQ(group.RunGroup(Controller(), 1, 6, refs), 2);
    if (nested) Controller().PopScript();
    const CGeoRef made = waiting->m_nestedResult;
    if (made.IsEmpty()) return FPoint{-999, -999};
    CExpansion point;
    g_geometry.Expand(made, point);
    return point.First();
  }
  void TearDown() override { g_unitSetting.SetUnit(m_unit); }
  int16_t m_unit = g_unitSetting.GetUnit();
};

TEST_F(PointByValuesTest, PlainNumbersComeInTheDisplayUnitFormulasAsTyped) {
  struct Row {
    const char* name;
    int16_t unit;
    const char* dx;
    const char* dy;
    FPoint expected;
  };
  const Row rows[] = {
      {"10 mm is 1 cm", kUnitMM, "10", "-20", {4, 2}},
      {"cm unchanged", kUnitCM, "10", "2.5", {13, 6.5f}},
      {"a product stays as typed, in cm", kUnitMM, "2*3", "0", {9, 4}},
      {"both empty give 0 and 0", kUnitMM, "", "", {3, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_unitSetting.SetUnit(row.unit);
    Values(row.dx, row.dy);
    const FPoint p = Built();
    EXPECT_NEAR(p.x, row.expected.x, 1e-4);
    EXPECT_NEAR(p.y, row.expected.y, 1e-4);
    driver->RightClick(0, 0);
    driver->RightClick(0, 0);
  }
}

TEST_F(PointByValuesTest, OutsideANestedCommandOrWithAnUnknownMethodNothingIsBuilt) {
  Values("1", "1");
  EXPECT_EQ(Built(false).x, -999);
  driver->RightClick(0, 0);
  driver->RightClick(0, 0);
  Values("1", "1", 3);
  EXPECT_EQ(Built().x, -999);
}

}  // namespace
