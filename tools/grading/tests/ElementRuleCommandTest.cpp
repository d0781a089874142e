// Element rules: the amounts split at the first comma, the side of the click, the end
// the rule starts from, the reference elements; deleting the rules of picked elements
// and every rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ElementId.h"
#include "base/ParFile.h"
#include "pattern/PatternGrading.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

// Runs the element rule commands as the program does: the amounts and the mode come from a
// parameter file, the element, side and reference from picks in fixed input slots. Each run uses a
// new CGradingTool, so what carries over between runs is the pattern and the file. Sub-command 1
// sets a rule, 5 deletes those of the picked elements and 6 deletes all; the results are read back
// from the pattern's grading data.
class ElementRuleCommandTest : public GradingScene {
 protected:
  ElementRuleCommandTest() { std::remove(ParPath("$$ElementRule").c_str()); }
  ~ElementRuleCommandTest() override { std::remove(ParPath("$$ElementRule").c_str()); }

  // Fills the first of two 80-byte records with the amounts text, cut at 79 characters so that it
  // can't run into the second, and puts the mode in word 10 of 12.
  static void WriteRule(const char* amounts, int16_t mode) {
    char records[160] = {};
    std::snprintf(records, 80, "%s", amounts);
    int16_t words[12] = {};
    words[10] = mode;
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$ElementRule").c_str(), nullptr, 0, records, 80, 2, words, 12), 0);
  }
  // A pick of element `number` of the current piece at `at`.
  CGeoRef ElementPick(int32_t number, FPoint at) {
    return g_geometry.MakeTaggedPoint(1, &at, &at, 0, 0, PackElementId(number, s, 0), nullptr);
  }
  void Run(int16_t sub, CGeoRef* refs) {
    CGradingTool tool(&host);
    tool.RunGradingType(Controller(), 3, sub, refs);
  }
  // The rule of the element as "A|B mode side end ref1 ref2", "" without one.
  std::string RuleOf(int32_t element) {
    // The rule's data starts with two 80-byte texts, the amounts before and after the first comma.
    // The %.80s limits keep the print of one from running on into the next.
    uint8_t texts[kElementRuleDataSize] = {};
    int16_t mode = 0, side = 0, end = 0;
    int32_t r1 = 0, r2 = 0;
    if (Grading().GetElementRule(element, texts, &mode, &side, &end, &r1, &r2) != 0) return "";
    char out[256];
    std::snprintf(out, sizeof out, "%.80s|%.80s %d %d %d %d %d", reinterpret_cast<char*>(texts),
                  reinterpret_cast<char*>(texts + 80), mode, side, end, r1, r2);
    // The bytes after the two texts must be zero; otherwise the returned message fails the
    // comparison in the caller.
    for (int k = 160; k < kElementRuleDataSize; ++k)
      if (texts[k] != 0) return "bytes 160 on not zero";
    return out;
  }
};

TEST_F(ElementRuleCommandTest, RuleFieldsFromTheFileAndThePicks) {
  struct Row {
    const char* what;
    const char* amounts;
    int16_t mode;
    FPoint pick;     // on element 1, (0, 0) to (10, 0)
    FPoint side;
    bool reference;  // element 3 picked as the first reference
    const char* expected;
  };
  const Row rows[] = {
      {"two amounts, left side", "1.5,-0.5", 1, {2, 0}, {5, 3}, false, "1.5|-0.5 1 1 0 0 0"},
      {"one amount, right side", "2", 1, {2, 0}, {5, -3}, false, "2| 1 2 0 0 0"},
      {"leading comma: empty first amount", ",3", 1, {2, 0}, {5, 3}, false, "|3 1 1 0 0 0"},
      {"side point on the element counts as right", "1,1", 1, {2, 0}, {5, 0}, false, "1|1 1 2 0 0 0"},
      {"mode 2 near the first point", "1,2,3", 2, {2, 0}, {5, 3}, false, "1|2,3 2 1 1 0 0"},
      {"mode 2 midway: the last point", "1,2", 2, {5, 0}, {5, 3}, false, "1|2 2 1 2 0 0"},
      {"mode 2 near the last point, with a reference", "1,2", 2, {9, 0}, {5, 3}, true, "1|2 2 1 2 3 0"},
  };
  // The rows share one pattern, so each run replaces the rule the row before left on element 1.
  // The second row thus also shows that an old second amount is cleared.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteRule(row.amounts, row.mode);
    CGeoRef refs[20];
    // Where this pick lies decides the end in mode 2: (2,0) is 2 from the first point and 8 from
    // the last, giving end 1, while the tie at (5,0) gives 2. Mode 1 stores end 0 wherever the
    // pick is.
    refs[3] = ElementPick(1, row.pick);
    refs[4] = g_geometry.MakePoint(&row.side.x, &row.side.y);
    if (row.reference) refs[5] = ElementPick(3, {10, 5});
    Run(1, refs);
    EXPECT_EQ(RuleOf(1), row.expected);
  }
}

TEST_F(ElementRuleCommandTest, NothingIsSetWithoutTheFileAKnownModeOrTheElement) {
  struct Row {
    const char* what;
    bool file;
    int16_t mode;
    int32_t element;
  };
  const Row rows[] = {
      {"no file", false, 1, 1},
      {"mode 3", true, 3, 1},
      {"mode 0", true, 0, 1},
      {"no such element", true, 1, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Removes the file of the row before, so that a row without a file really runs without one.
    std::remove(ParPath("$$ElementRule").c_str());
    if (row.file) WriteRule("1,1", row.mode);
    CGeoRef refs[20];
    refs[3] = ElementPick(row.element, {2, 0});
    const FPoint side{5, 3};
    refs[4] = g_geometry.MakePoint(&side.x, &side.y);
    Run(1, refs);
    // The count covers the whole pattern, so a rule set on an unexpected element would show as
    // well.
    EXPECT_EQ(Grading().GetElementRuleCount(), 0);
  }
}

TEST_F(ElementRuleCommandTest, DeletingRulesOfPickedElementsAndEveryRule) {
  WriteRule("1,1", 1);
  for (int32_t element : {1, 2, 3}) {
    CGeoRef refs[20];
    // The element comes from the id in the pick, not from its place: the same point gives three
    // different elements their rules.
    refs[3] = ElementPick(element, {2, 0});
    const FPoint side{5, 3};
    refs[4] = g_geometry.MakePoint(&side.x, &side.y);
    Run(1, refs);
  }
  ASSERT_EQ(Grading().GetElementRuleCount(), 3);
  // Closes the step that holds the three new rules, so that the undo below takes back the
  // deletions alone.
  data.CommitJournalStep(0);
  CGeoRef refs[20];
  const CGeoRef picks[2] = {ElementPick(1, {2, 0}), ElementPick(4, {0, 5})};  // 4 has no rule
  refs[0] = g_geometry.MakeCompositeFromArray(picks, 2);
  Run(5, refs);
  EXPECT_EQ(RuleOf(1), "");
  EXPECT_EQ(Grading().GetElementRuleCount(), 2);
  // Gets the same picks as before but ignores them: the rules of elements 2 and 3, which weren't
  // picked, go too.
  Run(6, refs);
  EXPECT_EQ(Grading().GetElementRuleCount(), 0);
  // Both deletions fall into this one step, so a single undo brings back all three rules.
  data.CommitJournalStep(0);
  data.Undo();
  EXPECT_EQ(Grading().GetElementRuleCount(), 3);
}

}  // namespace
