// Group 5: named formulas built from picked points and elements, stored in the
// pattern; the key-in bar then lists its variables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/CommandTable.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "formula/NamedFormulaList.h"
#include "formula/ParametricPattern.h"
#include "testkit/CommandDriver.h"

namespace {

// Runs group 5 through a headless driver on a one-piece pattern and checks the outcome as text. A
// test fills the shared refs array with points and a name, calls Run, then compares what Formulas
// reads back from the pattern and what system word 21 holds. That word is global, so the fixture
// saves it and puts it back.
class NamedValueGroupsTest : public ::testing::Test {
 protected:
  NamedValueGroupsTest() {
    data.GetPieceTable().AddPiece("S");
    const int32_t s = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetCurrentPiece(s);
    data.SetMasterPiece(s);
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Register(driver->Controller());
    m_mode = g_sysAttr.m_words[21];
  }
  ~NamedValueGroupsTest() override { g_sysAttr.m_words[21] = m_mode; }
  CGeoRef Fixed(float x, float y) { return driver->Controller().GetFormula()->BuildFixTag(&driver->Controller(), {x, y}); }
  static CGeoRef Name(const char* text) { return g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text))); }
  // The named formulas as "name=text".
  std::vector<std::string> Formulas() {
    // Keeps list order; a pattern with no list gives an empty vector, the same as an empty list.
    std::vector<std::string> out;
    CNamedFormulaList* list = GetNamedFormulas(&data);
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
      const char* name = nullptr;
      const char* text = nullptr;
      list->GetAt(i, &name, &text);
      out.push_back(std::string(name) + "=" + text);
    }
    return out;
  }
  int16_t Run(int16_t first, int16_t second) { return driver->Controller().ExecuteGroup(5, first, second, refs); }

  // The driver is built from data and table, so both are declared before it and destroyed after
  // it.
  CParametricPattern data;
  CCommandTable table;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
  CGeoRef refs[20];
  int16_t m_mode = 0;
};

TEST_F(NamedValueGroupsTest, TwoPointsMakeTheFormOfTheirMeasure) {
  refs[0] = Fixed(1, 2);
  refs[1] = Fixed(4, 6);
  const std::string p1 = "FIX(1.0000,2.0000)", p2 = "FIX(4.0000,6.0000)";
  char tag[128] = {};
  g_geometry.GetTagText(refs[0], tag);
  // Stops here if the tag's format differs, since each expected text below is built from p1 and
  // p2.
  ASSERT_EQ(std::string(tag), p1) << "the point's tag is what the formula names";
  struct Row {
    int16_t second;
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {3, "d", "DIS(" + p1 + ", " + p2 + ")"},
      {5, "dx", "XDS(" + p1 + ", " + p2 + ")"},
      {6, "dy", "YDS(" + p1 + ", " + p2 + ")"},
      {7, "a", "ANG(" + p1 + ", " + p2 + ")"},
  };
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    refs[2] = Name(row.name);
    // Cleared for each row, so the 2 checked below must come from this run and not the one before.
    g_sysAttr.m_words[21] = 0;
    EXPECT_EQ(Run(2, row.second), 2);
    // Formulas pile up across rows: after "dx" the list must hold "d" and "dx", in that order.
    expected.push_back(std::string(row.name) + "=" + row.text);
    EXPECT_EQ(Formulas(), expected);
    EXPECT_EQ(g_sysAttr.m_words[21], 2);  // the key-in bar lists the variables
  }
  // One point: X and Y of its tag.
  refs[1] = Name("x");
  // With one point the name moves up to slot 1, replacing the second point; slot 0 still holds (1,
  // 2).
  EXPECT_EQ(Run(2, 1), 2);
  EXPECT_EQ(Formulas().back(), "x=X(" + p1 + ")");
}

TEST_F(NamedValueGroupsTest, OtherParametersOnlyShowTheVariables) {
  const int shown = driver->KeyInBarShown();
  g_sysAttr.m_words[21] = 0;
  EXPECT_EQ(Run(2, 9), 2);
  EXPECT_EQ(g_sysAttr.m_words[21], 2);
  EXPECT_EQ(driver->KeyInBarShown(), shown + 1);
  EXPECT_TRUE(Formulas().empty());
  g_sysAttr.m_words[21] = 0;
  // The result is 2 here as well, so only word 21 staying 0 tells this case from the one above.
  EXPECT_EQ(Run(1, 3), 2);  // another first parameter: nothing at all
  EXPECT_EQ(g_sysAttr.m_words[21], 0);
}

}  // namespace
