// The key-in bar's work without windows: keypad typing in double-byte text, the rule
// grid's distribute, toggle, page and apply operations, the rule texts and the bytes
// of the rule parameter files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "studio/KeyInEntry.h"

namespace {

// Checks the key-in bar's helpers through plain calls, with no window open. Most tests run a table
// of rows, and SCOPED_TRACE names the failing one. The keypad and grid tests compare values held
// in memory. The rule file tests instead call a writer, then read the parameter file back raw from
// the kPar folder, so the byte layout is pinned as well as the round trip. Those files outlive a
// test, so one that relies on defaults has to remove them first.
std::string ParBytes(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The result of std::remove is ignored, so a file that is already absent is no failure.
void RemovePar(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  std::remove(path);
}

// "\xB0\xA1" is one two-byte (GBK) character.
constexpr const char* kWide = "\xB0\xA1";

TEST(KeypadTest, KeysEditTheTextByCharacters) {
  const std::string wideAtEnd = std::string("12") + kWide;
  struct Row {
    const char* name;
    std::string text;
    int start, end;
    std::string key;
    std::string expected;
    int caret;
  };
  // Start, end and caret are byte offsets, so the caret behind "12" and one wide character is 3.
  // Replacing 1..3 of "1234" with "0.1" keeps "1" and "4" and puts the caret at 1 + 3 = 4. BS
  // looks at the start alone: with 1..3 selected it removes the "1" before the start, not the
  // selection.
  const Row rows[] = {
      {"BS at the start leaves the text", "12", 0, 0, "BS", "12", 0},
      {"BS removes the character before the caret", "123", 2, 2, "BS", "13", 1},
      {"BS ignores the selection's end", "1234", 1, 3, "BS", "234", 0},
      {"BS removes a two-byte character whole", wideAtEnd, 3, 3, "BS", "12", 2},
      {"a key at the start goes in front", "5", 0, 0, "1/2", "1/25", 3},
      {"a key at the caret goes in there", "15", 1, 1, ".", "1.5", 2},
      {"a key behind a two-byte character", wideAtEnd, 3, 3, "+", wideAtEnd + "+", 4},
      {"a key replaces the selection", "1234", 1, 3, "0.1", "10.14", 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const KeypadResult r = ApplyKeypadKey(row.text, row.start, row.end, row.key);
    EXPECT_EQ(r.text, row.expected);
    EXPECT_EQ(r.caret, row.caret);
  }
}

TEST(KeypadTest, TheTextNeverGrowsPast127BytesNorEndsInsideACharacter) {
  const std::string full(127, '7');
  // At the end of a full text the key itself is cut off and the caret stays; at the front, below,
  // the key goes in and the last byte drops out.
  KeypadResult r = ApplyKeypadKey(full, 127, 127, "0.001");
  EXPECT_EQ(r.text, full);
  EXPECT_EQ(r.caret, 127);
  r = ApplyKeypadKey(full, 0, 0, "1");
  EXPECT_EQ(r.text.size(), 127u);
  EXPECT_EQ(r.text.substr(0, 2), "17");
  // A two-byte character that would end at byte 128 goes altogether.
  const std::string nearlyFull = std::string(125, '7') + kWide;
  // 1 + 125 + 2 makes 128 bytes. Cutting at 127 would leave half of the wide character, so the
  // result is 126 bytes long.
  r = ApplyKeypadKey(nearlyFull, 0, 0, "1");
  EXPECT_EQ(r.text, "1" + std::string(125, '7'));
}

// Four sizes, the base second, everything marked but the base.
struct FourSizes {
  // The base is counted from 1, so base 2 is index 1 in the value rows. The member initializers
  // have run before this body, so values can already be cleared here.
  FourSizes(int16_t stepInput, int16_t rowsKind = kRowsDx) {
    grid.Reset(4, 2);
    grid.stepInput = stepInput;
    grid.rowsKind = rowsKind;
    values->Clear();
  }
  CRuleGrid grid;
  std::unique_ptr<CKeyInValues> values = std::make_unique<CKeyInValues>();
  // Row 0 of v holds the dx values and row 1 the dy values.
  float* dx() { return values->v[0]; }
};

TEST(RuleGridTest, EqualStepAndApplyGiveOffsetsFromTheBase) {
  struct Row {
    const char* name;
    int16_t stepInput;
    float afterSpread[4];
  };
  // With 1.5 typed at the base, offsets are (i - 1) * 1.5 for index i, while steps repeat 1.5 for
  // each size. Either way the base's own slot ends at 0.
  const Row rows[] = {
      {"offsets: each size its distance from the base", 0, {-1.5f, 0, 1.5f, 3.0f}},
      {"steps: each size the step itself", 1, {1.5f, 0, 1.5f, 1.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FourSizes t(row.stepInput);
    t.dx()[1] = 1.5f;
    ASSERT_TRUE(t.grid.Distribute(*t.values, false));
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(t.dx()[i], row.afterSpread[i]) << i;
    // Steps are summed outward from the base and turn negative below it: index 3 becomes 1.5 + 1.5
    // = 3 and index 0 becomes -1.5. Offsets pass through unchanged, so both kinds of input end
    // alike.
    t.grid.ToOffsets(*t.values);
    const float applied[4] = {-1.5f, 0, 1.5f, 3.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(t.dx()[i], applied[i]) << i;
  }
}

TEST(RuleGridTest, AValueAtTheBaseOverridesEverythingTypedElsewhere) {
  FourSizes t(1);
  t.dx()[0] = 7;
  t.dx()[3] = 9;
  t.dx()[1] = 2;
  // No Distribute comes first: ToOffsets itself spreads a value still standing at the base. The 2
  // gives -2, 0, 2, 4, and the typed 7 and 9 are lost.
  t.grid.ToOffsets(*t.values);
  const float expected[4] = {-2, 0, 2, 4};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(t.dx()[i], expected[i]) << i;
}

TEST(RuleGridTest, NothingTypedAtTheBaseSpreadsNothing) {
  FourSizes t(0);
  // So small a value at the base counts as nothing typed, and the 4 beside it must survive the
  // refused call.
  t.dx()[1] = 0.005f;
  t.dx()[2] = 4;
  EXPECT_FALSE(t.grid.Distribute(*t.values, false));
  EXPECT_FLOAT_EQ(t.dx()[2], 4);
  CRuleGrid noBase;
  // Base 0 means that no base is set, so there is nothing to spread from.
  noBase.Reset(4, 0);
  noBase.rowsKind = kRowsDx;
  EXPECT_FALSE(noBase.Distribute(*t.values, true));
}

TEST(RuleGridTest, TheSameStepWithStepInputReachesOnlyTheBasesNeighboursInsideTheRange) {
  struct Row {
    const char* name;
    int base;
    float expected[4];
  };
  const Row rows[] = {
      {"base inside", 2, {1, 0, 1, 0}},
      {"base first", 1, {0, 1, 0, 0}},
      {"base last", 4, {0, 0, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CRuleGrid grid;
    grid.Reset(4, row.base);
    grid.stepInput = 1;
    grid.rowsKind = kRowsBoth;
    auto values = std::make_unique<CKeyInValues>();
    values->Clear();
    // row.base counts from 1, hence the - 1. The typed step moves to the neighbours and its own
    // slot becomes 0; a base at either end has just one neighbour.
    values->v[0][row.base - 1] = 1;
    values->v[1][row.base - 1] = 1;
    ASSERT_TRUE(grid.Distribute(*values, true));
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(values->v[0][i], row.expected[i]) << i;
      EXPECT_FLOAT_EQ(values->v[1][i], row.expected[i]) << i;
    }
    // Nothing is written past the sizes: not the slot after the last size, not the
    // dx row's last slot (which lies just before the dy row's first).
    EXPECT_EQ(values->v[0][4], 0);
    EXPECT_EQ(values->v[1][4], 0);
    EXPECT_EQ(values->v[0][CKeyInValues::kMaxSizes - 1], 0);
  }
}

TEST(RuleGridTest, TogglesAndPagesFollowTheBase) {
  CRuleGrid grid;
  grid.Reset(25, 12);
  EXPECT_EQ(grid.firstColumn, 11);  // the base column shown first
  // Reset leaves each size marked except the base, so clearing one gives ToggleBelow a mixed set
  // to start from.
  grid.checks[0] = 0;
  grid.ToggleBelow();  // one unmarked: all marked
  for (int i = 0; i < 11; ++i) EXPECT_EQ(grid.checks[i], 1) << i;
  grid.ToggleBelow();  // all marked: all unmarked
  for (int i = 0; i < 11; ++i) EXPECT_EQ(grid.checks[i], 0) << i;
  EXPECT_EQ(grid.checks[11], 0);  // the base
  EXPECT_EQ(grid.checks[12], 1);
  grid.ToggleAbove();
  for (int i = 12; i < 25; ++i) EXPECT_EQ(grid.checks[i], 0) << i;

  // Ten columns show and a page moves by nine, so one column stays in sight. From 9 the move to 18
  // is held at 25 - 10 = 15, and from there PageRight returns false; PageLeft goes to 15 - 9 = 6.
  grid.firstColumn = 9;
  EXPECT_TRUE(grid.PageRight());
  EXPECT_EQ(grid.firstColumn, 15);
  EXPECT_FALSE(grid.PageRight());
  EXPECT_EQ(grid.firstColumn, 15);
  EXPECT_TRUE(grid.PageLeft());
  EXPECT_EQ(grid.firstColumn, 6);

  grid.Reset(25, 20);  // fewer than 9 sizes after the base: the last ten shown
  EXPECT_EQ(grid.firstColumn, 15);
  // Eight sizes fit within the ten columns, so the first column is 0 whatever the base.
  grid.Reset(8, 3);
  EXPECT_FALSE(grid.PageRight());
  EXPECT_EQ(grid.firstColumn, 0);
}

TEST(RuleTextTest, RuleTextsNameTheValueColumns) {
  struct Row {
    const char* name;
    std::string text;
    const char* expected;
  };
  // A column number n becomes "Dn" and 0 becomes "0"; for element rules -1 stands for no column.
  // The extra value is printed with three decimals. For kRowsDyDxOff the column comes in as the
  // first argument but lands in the dy place, behind a fixed "0".
  const Row rows[] = {
      {"one row", PointRuleText(14001, kRowsDx, 3, 0, 0), "D3"},
      {"one row without a column", PointRuleText(14001, kRowsDx, 0, 0, 0), "0"},
      {"two rows", PointRuleText(14002, kRowsBoth, 3, 4, 0), "D3,D4"},
      {"two rows, the second empty", PointRuleText(14006, kRowsBoth, 3, 0, 0), "D3,0"},
      {"14003 adds its extra value", PointRuleText(14003, kRowsBoth, 0, 5, 1.25f), "0,D5,1.250"},
      {"14004 ends with a zero dy", PointRuleText(14004, kRowsDx, 2, 0, 0), "D2,0"},
      {"14027 starts with a zero dx", PointRuleText(14027, kRowsDyDxOff, 2, 0, 0), "0,D2"},
      {"no rows", PointRuleText(14007, kRowsNone, 1, 2, 0), ""},
      {"formulas, an empty dx", PointRuleFormula(14002, kRowsBoth, "", "[W]/4", 0), "0,[W]/4"},
      {"formula with the extra value", PointRuleFormula(14003, kRowsBoth, "1", "2", 0.5f), "1,2,0.500"},
      {"formula of the dy row", PointRuleFormula(14027, kRowsDyDxOff, "x", "[H]", 0), "0,[H]"},
      {"element rule, both", ElementRuleText(1, 2), "D1,D2"},
      {"element rule, dy only", ElementRuleText(-1, 2), "0,D2"},
      {"element rule, none", ElementRuleText(-1, -1), "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.text, row.expected);
  }
}

TEST(RuleFileTest, CutLineFilesHoldTheirBlocks) {
  ASSERT_EQ(WriteCutLineTexts(2, 5, "[A]", "[B]"), 0);
  // Three little-endian 16-bit words: the first argument, 0 for texts or 1 for values, then the
  // count. The length 6 is given because the bytes contain zeros, which would end a plain literal
  // early.
  EXPECT_EQ(ParBytes("$$CutLine1"), std::string("\x02\x00\x00\x00\x05\x00", 6));
  const std::string texts = ParBytes("$$CutLine2");
  // Two fields of 80 bytes, each text ended by a zero, so the second starts at byte 80.
  ASSERT_EQ(texts.size(), 160u);
  EXPECT_STREQ(texts.c_str(), "[A]");
  EXPECT_STREQ(texts.c_str() + 80, "[B]");

  const float dx[3] = {-1, 0, 2}, dy[3] = {0, 0, 0};
  ASSERT_EQ(WriteCutLineValues(2, 3, dx, dy), 0);
  EXPECT_EQ(ParBytes("$$CutLine1"), std::string("\x02\x00\x01\x00\x03\x00", 6));
  const std::string values = ParBytes("$$CutLine2");
  // Six floats, the three dx before the three dy, then the same 160 bytes of text fields, here all
  // zero.
  ASSERT_EQ(values.size(), 6 * 4 + 160u);
  float read[6];
  std::memcpy(read, values.data(), sizeof read);
  // Every dy value 0: the dx values stand in for them.
  const float expected[6] = {-1, 0, 2, -1, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read[i], expected[i]) << i;
  EXPECT_EQ(values.substr(24), std::string(160, '\0'));
}

TEST(RuleFileTest, PointAndElementRulesKeepTheVariantChoices) {
  // With both files gone ReadVariantChoices falls back to its defaults: 1 in the first eleven
  // slots and 0 after them.
  RemovePar("$$PointRule");
  RemovePar("$$ElementRule");
  int16_t choices[kVariantSlots] = {};
  ReadVariantChoices(choices);
  for (int i = 0; i < kVariantSlots; ++i) EXPECT_EQ(choices[i], i < 11 ? 1 : 0) << i;

  choices[9] = 10;
  choices[10] = 2;
  ASSERT_EQ(WritePointRule(std::string(90, 'x'), choices), 0);
  const std::string point = ParBytes("$$PointRule");
  ASSERT_EQ(point.size(), 80u + 24u);
  EXPECT_EQ(point.substr(0, 80), std::string(80, 'x'));  // cut at 80 bytes
  // Slot 9 stays 0 here, so the 10 read back below must come from the point rule's file.
  int16_t element[kVariantSlots] = {};
  element[10] = 2;
  ASSERT_EQ(WriteElementRule("D1,D2", element), 0);
  EXPECT_EQ(ParBytes("$$ElementRule").size(), 160u + 24u);

  int16_t read[kVariantSlots] = {};
  element[10] = 2;
  ReadVariantChoices(read);
  EXPECT_EQ(read[9], 10);
  EXPECT_EQ(read[10], 2);  // from the element rule's file

  // A missing file reads as type 0.
  RemovePar("$$KeyBarType");
  EXPECT_EQ(ReadKeyBarType(), 0);
  WriteKeyBarType(2);
  EXPECT_EQ(ReadKeyBarType(), 2);
}


TEST(KeyInListTest, ACellNamesTheEntryOfItsGroup) {
  struct Row {
    int16_t type;
    bool running;
    int row, column;
    int entry, nameColumn;
  } rows[] = {
      {1, false, 0, 0, 0, 0},   {1, false, 0, 5, 1, 3},  {1, false, 1, 11, 7, 9},
      {1, false, 0, 12, -1, 0},  // past the fourth group
      {1, true, 1, 2, 3, 0},    {1, true, 1, 8, 5, 6},   {1, true, 0, 9, -1, 0},
      {2, false, 0, 9, 4, 8},   {2, false, 2, 3, 11, 2}, {2, false, 0, 10, -1, 0},
      {2, true, 1, 7, 7, 6},    {2, true, 0, 8, -1, 0},
      {0, false, 0, 0, -1, 0},  {3, false, 0, 0, -1, 0},  // values and measurements type nothing
      {1, false, -1, 0, -1, 0}, {2, false, 0, -1, -1, 0},  // no row or column under the pointer
  };
  // Type 1 has three columns a group, type 2 two. A row holds four and five groups, one fewer
  // while running. The entry is row * groups + column / width: type 1, row 1, column 11 gives 4 +
  // 3 = 7, and its name column is the group's first, 9.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " running " << r.running << " cell " << r.row << ","
                                    << r.column);
    EXPECT_EQ(KeyInListEntry(r.type, r.running, r.row, r.column), r.entry);
    // Cells without an entry have no name column to check.
    if (r.entry >= 0) {
      EXPECT_EQ(KeyInListNameColumn(r.type, r.column), r.nameColumn);
    }
  }
}

TEST(VariantTipTest, TheButtonUnderThePointCountsOnlyInsideTheBand) {
  struct Row {
    int buttons, x, y, button;
  } rows[] = {
      {3, 390, 24, 0},  {3, 437, 72, 0}, {3, 438, 40, 1}, {3, 533, 40, 2},
      {3, 534, 40, -1},                   // the fourth of three
      {3, 400, 23, -1}, {3, 400, 73, -1},  // the band's edges are outside
      {3, 389, 40, 0},                     // a step left of the first still truncates to it
      {3, 341, 40, -1}, {0, 400, 40, -1}, {8, 390 + 48 * 7, 40, 7},
  };
  // Buttons are 48 pixels wide from x = 390: 533 gives 143 / 48 = 2 and 534 gives 3, one too many
  // for three buttons. Integer division truncates towards zero, so 389 still gives 0, while 341
  // gives -49 / 48 = -1. y must lie strictly between 23 and 73.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.buttons << " buttons at " << r.x << "," << r.y);
    EXPECT_EQ(VariantButtonAt(r.buttons, r.x, r.y), r.button);
  }
}

}  // namespace
