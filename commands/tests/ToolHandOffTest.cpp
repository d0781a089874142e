// Groups 3 and 4 hand the command to the text, mark and pattern tools (the dart on
// drawn legs draws them with the program's draw tool); without a tool the command
// does nothing, with one its answer decides the result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"

namespace {

// A pattern tool that notes the operations the group hands it, by name and mode, and
// answers as told.
class CTools : public CPatternTool {
 public:
  int16_t MoveDart(CToolController&, int16_t mode, CGeoRef* refs) override { return Note("MoveDart", mode, refs); }
  int16_t MakePleat(CToolController&, int16_t mode, CGeoRef* refs) override { return Note("MakePleat", mode, refs); }
  int16_t Spread(CToolController&, int16_t mode, CGeoRef* refs) override { return Note("Spread", mode, refs); }
  int16_t AddDartFoldLine(CToolController&, CGeoRef* refs) override { return Note("AddDartFoldLine", 0, refs); }
  int16_t MakeDart(CToolController&, const uint8_t* record, CGeoRef* refs, bool) override {
    if (record != nullptr) recordWord = static_cast<int16_t>(record[0] | (record[1] << 8));
    return Note("MakeDart", 0, refs);
  }
  CGeoRef MakeCollar(CToolController&, int16_t mode, CGeoRef* refs) override {
    Note("MakeCollar", mode, refs);
    return {};
  }
  std::vector<std::pair<std::string, int16_t>> pattern;
  int16_t recordWord = 0;
  CGeoRef slot2;
  int16_t answer = 0;

 private:
  int16_t Note(const char* op, int16_t mode, CGeoRef* refs) {
    pattern.push_back({op, mode});
    if (refs != nullptr) slot2 = refs[2];
    return answer;
  }
};

class ToolHandOffTest : public GroupFixture {
 protected:
  void SetUp() override { LoadGroups({}); }
  int16_t Run(int16_t group, int16_t first, int16_t second) {
    return Controller().ExecuteGroup(group, first, second, refs);
  }
  void UseTools() {
    groups.Tools().pattern = &tools;
    groups.Tools().draw = &g_drawTool;
    groups.Tools().windows = &windows;
  }
  CTools tools;
  CTestWindows windows;
  CGeoRef refs[20];
};

TEST_F(ToolHandOffTest, WithoutTheToolsTheCommandsDoNothing) {
  struct Row {
    int16_t group, first, second;
    const char* tool;
  };
  const Row rows[] = {{3, 1, 1, "text tool"}, {3, 2, 3, "mark tool"}, {4, 1, 1, "pattern tool"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tool);
    EXPECT_EQ(Run(row.group, row.first, row.second), 2);
    EXPECT_NE(Controller().GetNotes().back().find(row.tool), std::string::npos);
  }
}

TEST_F(ToolHandOffTest, ConstructionsPassTheirModesAndFailWithSeventeen) {
  UseTools();
  // Outside the table: nothing called.
  for (int16_t second : {int16_t{0}, int16_t{9}, int16_t{10}, int16_t{21}}) EXPECT_EQ(Run(4, 1, second), 2);
  EXPECT_EQ(Run(4, 2, 1), 2);
  EXPECT_TRUE(tools.pattern.empty());
  EXPECT_EQ(Run(4, 1, 6), 2);
  EXPECT_EQ(Run(4, 1, 8), 2);
  EXPECT_EQ(Run(4, 1, 14), 2);
  CParRecord pleat(418);
  pleat.SetWord(0, 9);
  ASSERT_TRUE(pleat.Write(11201));
  EXPECT_EQ(Run(4, 1, 11), 2);
  EXPECT_EQ(tools.pattern, (std::vector<std::pair<std::string, int16_t>>{
                               {"MoveDart", 4}, {"MakePleat", 5}, {"Spread", 2}, {"MakePleat", 9}}));
  tools.answer = 1;
  EXPECT_EQ(Run(4, 1, 1), 17);
  EXPECT_EQ(Run(4, 1, 3), 2);  // each size's dart: 2 whatever it reports
  EXPECT_EQ(Run(4, 1, 19), 2);
  // A dart whose legs cannot be drawn: 17 and no dart.
  const size_t calls = tools.pattern.size();
  EXPECT_EQ(Run(4, 1, 15), 17);
  EXPECT_EQ(tools.pattern.size(), calls);
}

}  // namespace
