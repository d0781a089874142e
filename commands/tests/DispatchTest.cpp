// Every registered group through the controller's dispatch with no tool handed in:
// numbers outside a group's table, and the tools' commands, answer as the groups
// say, and nothing is left in the pool.
#include <gtest/gtest.h>

#include "commands/tests/GroupFixture.h"

namespace {

class DispatchTest : public GroupFixture {
 protected:
  void SetUp() override { LoadGroups({}); }
};

TEST_F(DispatchTest, GroupsAnswerOutOfRangeNumbersAndMissingToolsAsTheyShould) {
  struct Row {
    int16_t group, first, second;
    int16_t expected;
    const char* note;  // a note the dispatch or the group leaves, or null
  };
  const Row rows[] = {
      {0, 1, 1, 2, nullptr},
      {11, 1, 1, 2, nullptr},
      {8, 1, 1, 2, "grading tool"},         // in range, no tool: nothing done
      {1, 1, 0, 6, nullptr},                // drawing: out of range ends the command
      {1, 1, 32, 6, nullptr},
      {1, 2, 2, 6, nullptr},
      {1, 1, 2, 2, "draw tool"},            // in range, no tool: nothing done
      {2, 6, 1, 2, nullptr},
      {2, 1, 20, 2, nullptr},
      {2, 1, 3, 2, "edit tool"},
      {2, 3, 18, 2, nullptr},
      {2, 5, 1, 2, "piece tool"},
      {3, 1, 5, 2, nullptr},
      {3, 3, 1, 2, nullptr},
      {4, 2, 1, 2, nullptr},
      {4, 1, 9, 2, nullptr},
      {5, 1, 3, 2, nullptr},
      {6, 3, 1, 2, nullptr},
      {6, 4, 10, 2, nullptr},
      {6, 5, 4, 2, nullptr},
      {6, 6, 4, 2, nullptr},
      {7, 1, 5, 2, nullptr},
      {9, 2, 1, 2, nullptr},
      {9, 1, 4, 2, nullptr},
      {10, 3, 1, 2, nullptr},
  };
  CGeoRef refs[20];
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.group << " " << row.first << " " << row.second);
    const size_t notes = Controller().GetNotes().size();
    EXPECT_EQ(Controller().ExecuteGroup(row.group, row.first, row.second, refs), row.expected);
    if (row.note != nullptr) {
      ASSERT_GT(Controller().GetNotes().size(), notes);
      EXPECT_NE(Controller().GetNotes().back().find(row.note), std::string::npos);
    }
    ExpectPoolBalanced();
  }
}

}  // namespace
