// Every record of the built command table meets its work through a named row: its
// group, first and second parameter resolve to one row (or to no group work at all),
// and the row's group has a routine once the command groups are registered.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/CommandTable.h"
#include "commands/CommandGroups.h"
#include "control/CommandRows.h"
#include "control/DesignController.h"

namespace {

// The record's words 1 to 9 as the table keeps them: the follow-up, then the group,
// first and second parameter.
constexpr int kGroupWord = 1, kFirstWord = 2, kSecondWord = 3;

TEST(CommandRows, EveryBuiltRecordResolvesToANamedRow) {
  CCommandTable table;
  table.Load();
  ASSERT_GT(table.GetRecordCount(), 0) << "the program folder's Acommand.cm3";
  CDesignController controller;
  CCommandGroups groups;
  groups.Register(controller);
  std::set<std::string> named;
  for (int i = 0; i < table.GetRecordCount(); ++i) {
    const CommandRecord& r = *table.GetRecord(i);
    const int group = static_cast<int16_t>(r.words[kGroupWord]);
    const int first = static_cast<int16_t>(r.words[kFirstWord]);
    const int second = r.words[kSecondWord];
    SCOPED_TRACE(::testing::Message() << "command " << r.number << " " << r.name << ": " << group << " " << first
                                      << " " << second);
    if (CommandRows::IsNoGroup(group, first, second)) continue;
    const CommandRows::CommandRow* row = CommandRows::FindRow(group, first, second);
    ASSERT_NE(row, nullptr) << "no row";
    EXPECT_NE(std::string(row->name), "");
    EXPECT_NE(controller.GetCommandGroup(group), nullptr) << "no routine for the row's group";
    named.insert(row->name);
  }
  groups.Unregister(controller);
  // The table is walked for real: the drawing, editing and grading rows are met.
  for (const char* name : {"Circle", "Undo", "GradingPointRules"}) EXPECT_TRUE(named.count(name)) << name;
}

// A name finds its own row, and the rows' names are distinct.
TEST(CommandRows, NamesAreDistinctAndFindTheirRows) {
  std::set<std::string> names;
  for (const CommandRows::CommandRow& r : CommandRows::kRows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(names.insert(r.name).second) << "named twice";
    EXPECT_EQ(CommandRows::FindRowNamed(r.name), &r);
    EXPECT_EQ(&CommandRows::RowOf(r.row), &r);
    EXPECT_GE(r.group, 1);
    EXPECT_LE(r.group, CDesignController::kGroupCount);
  }
  EXPECT_EQ(CommandRows::FindRowNamed("circle"), nullptr);
}

}  // namespace
