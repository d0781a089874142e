// The command group entry: the pool scope round every group but 7, the groups
// without a routine, and the step entry's 999 triple.
#include <gtest/gtest.h>

#include <vector>

#include "control/DesignController.h"
#include "geometry/GeometryEngine.h"

namespace {

// A group routine that makes pool cells, as a tool operation does, and leaves the
// last one's reference where the interrupted command would read it.
class CCellMakingGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController&, int16_t, int16_t, CGeoRef*) override {
    ++calls;
    const float x = 1, y = 2;
    made = g_geometry.MakePoint(&x, &y);
    return 17;
  }
  int calls = 0;
  CGeoRef made;
};

class GroupDispatchTest : public ::testing::Test {
 protected:
  CPoolScope m_outer{g_geometry};  // what a running command's mark would be
  CDesignController controller;
  CCellMakingGroup routine;
  CGeoRef refs[20];
};

TEST_F(GroupDispatchTest, GroupsOutsideOneToTenDoNothingAndLeaveThePoolAsItWas) {
  for (int g = 1; g <= CDesignController::kGroupCount; ++g) controller.SetCommandGroup(g, &routine);
  for (int16_t group : {int16_t{0}, int16_t{11}, int16_t{999}, int16_t{-3}}) {
    SCOPED_TRACE(group);
    const int32_t cells = g_geometry.GetCellCount();
    const int16_t depth = g_geometry.GetMarkDepth();
    EXPECT_EQ(controller.ExecuteGroup(group, 1, 1, refs), 2);
    EXPECT_EQ(g_geometry.GetCellCount(), cells);
    EXPECT_EQ(g_geometry.GetMarkDepth(), depth);
  }
  EXPECT_EQ(routine.calls, 0);
}

TEST_F(GroupDispatchTest, EveryGroupButSevenReleasesTheCellsItMade) {
  for (int16_t group = 1; group <= CDesignController::kGroupCount; ++group) {
    SCOPED_TRACE(group);
    controller.SetCommandGroup(group, &routine);
    const int32_t cells = g_geometry.GetCellCount();
    EXPECT_EQ(controller.ExecuteGroup(group, 1, 2, refs), 17);  // the routine's own result
    if (group == 7) {
      EXPECT_GT(g_geometry.GetCellCount(), cells);  // its result stays readable
      EXPECT_FLOAT_EQ(g_geometry.PointOf(routine.made).y, 2.0f);
    } else {
      EXPECT_EQ(g_geometry.GetCellCount(), cells);
    }
  }
}

TEST_F(GroupDispatchTest, AGroupWithoutItsRoutineAnswersTwoAndSaysSo) {
  const int32_t cells = g_geometry.GetCellCount();
  EXPECT_EQ(controller.ExecuteGroup(4, 1, 1, refs), 2);
  EXPECT_EQ(g_geometry.GetCellCount(), cells);
  ASSERT_FALSE(controller.GetNotes().empty());
  EXPECT_NE(controller.GetNotes().back().find("group 4"), std::string::npos);
}

TEST_F(GroupDispatchTest, TheStepEntryPassesEverythingButTheTriple999) {
  controller.SetCommandGroup(3, &routine);
  const int16_t depth = g_geometry.GetMarkDepth();
  EXPECT_EQ(controller.ExecuteStepGroup(999, 999, 999, refs), 2);
  EXPECT_EQ(g_geometry.GetMarkDepth(), depth);
  EXPECT_EQ(controller.ExecuteStepGroup(999, 999, 1, refs), 2);  // to the group entry
  EXPECT_EQ(controller.ExecuteStepGroup(3, 999, 999, refs), 17);
  EXPECT_EQ(routine.calls, 1);
}

}  // namespace
