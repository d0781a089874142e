#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "dialogs/size/SizeTableModel.h"
#include "dialogs/size/tests/SizeTableKit.h"
#include "pattern/PatternData.h"
#include "testkit/PatternSamples.h"

namespace {

using sizetest::Companion;
using sizetest::TableBytes;

// A table of named sizes with one measure "chest" holding `values` and a second
// measure holding 10 x the first; one record per size with ids 1.., no sub sizes.
void Plain(CSizeTableModel& m, const std::vector<std::string>& names, const std::vector<float>& values) {
  m.data.table.AppendColumn(9, "chest\nCH");
  m.data.table.AppendColumn(6, "waist\n");
  for (size_t i = 0; i < names.size(); ++i) {
    m.data.table.AppendRow(static_cast<int>(names[i].size()), names[i].c_str());
    m.data.table.SetCell(static_cast<int>(i) + 1, 1, values[i]);
    m.data.table.SetCell(static_cast<int>(i) + 1, 2, 10 * values[i]);
    m.data.records.push_back({static_cast<int32_t>(i) + 1, 1, 0, 0});
    m.data.colours.push_back(kSizePalette[i % 20]);
  }
  m.data.lastSizeId = static_cast<int32_t>(names.size());
  m.data.currentSizeId = 1;
}

std::vector<float> Column(const CLabeledTable& t, int column) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  std::vector<float> v;
  for (int r = 1; r <= rows; ++r) v.push_back(t.GetCell(r, column));
  return v;
}

std::vector<std::string> RowNames(const CLabeledTable& t) {
  int rows = 0;
  t.GetSize(&rows, nullptr);
  std::vector<std::string> v;
  for (int r = 1; r <= rows; ++r) v.push_back(RowLabelText(t, r));
  return v;
}

// Main sizes A and B with sub-size count 3 and master 2: A_1, A, A_3, B_1, B, B_3
// (ids 1 to 6), chest 84 and 88 in the mains, each sub size 2 cm off its main
// size per sub-size step; current size A. Table 5 holds 100 x chest.
void Groups(CSizeTableModel& m) {
  const std::vector<std::string> names = {"A_1", "A", "A_3", "B_1", "B", "B_3"};
  std::vector<float> chest = {82, 84, 86, 86, 88, 90};
  Plain(m, names, chest);
  m.data.records = {{1, 1, 2, 1}, {2, 1, 0, 2}, {3, 1, 2, 3}, {4, 1, 5, 1}, {5, 1, 0, 2}, {6, 1, 5, 3}};
  m.data.subSizeCount = 3;
  m.data.masterSubSize = 2;
  m.data.currentSizeId = 2;
  for (float& v : chest) v *= 100;
  Companion(m.companions[4], chest);
  Companion(m.companions[0], {1, 2});
}

}  // namespace

TEST(SizeTableModel, AppendInsertAndDeleteExtrapolateFromTheNeighbours) {
  static const struct Row {
    const char* name;
    std::vector<float> chest;
    int command;  // 0 append one, 1 append five, 2 insert at p, 3 delete record p
    int p;
    std::vector<float> expectChest;
    std::vector<float> expectCompanion;  // a per-main table of 1, 2, 3, ...
  } rows[] = {
      {"append one", {84, 88, 92}, 0, 0, {84, 88, 92, 96}, {1, 2, 3, 4}},
      {"append five", {84, 88, 92}, 1, 0, {84, 88, 92, 96, 100, 104, 108, 112}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"insert between", {84, 88, 92}, 2, 1, {84, 86, 88, 92}, {1, 1.5f, 2, 3}},
      {"insert in front", {84, 88, 92}, 2, 0, {80, 84, 88, 92}, {0, 1, 2, 3}},
      {"insert in front of two", {84, 88}, 2, 0, {80, 84, 88}, {1, 2}},
      {"append to a single size", {84}, 0, 0, {84, 0}, {1, 0}},
      {"delete the middle", {84, 88, 92}, 3, 1, {84, 92}, {1, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSizeTableModel m;
    std::vector<std::string> names;
    std::vector<float> ranks;
    for (size_t i = 0; i < row.chest.size(); ++i) {
      names.push_back(std::string(1, static_cast<char>('A' + i)));
      ranks.push_back(static_cast<float>(i + 1));
    }
    Plain(m, names, row.chest);
    Companion(m.companions[2], ranks);
    switch (row.command) {
      case 0: m.AppendSize(); break;
      case 1: m.AppendFiveSizes(); break;
      case 2: ASSERT_TRUE(m.InsertSize(row.p)); break;
      default: m.DeleteSize(row.p); break;
    }
    EXPECT_EQ(Column(m.data.table, 1), row.expectChest);
    std::vector<float> waist;
    for (float v : row.expectChest) waist.push_back(10 * v);
    EXPECT_EQ(Column(m.data.table, 2), waist);
    if (row.chest.size() == 2 && row.command == 2) {
      // A per-main table of two rows: the new first row from rows 2 and 3 (2 x 1 - 2).
      EXPECT_EQ(Column(m.companions[2], 1), (std::vector<float>{0, 1, 2}));
    } else {
      EXPECT_EQ(Column(m.companions[2], 1), row.expectCompanion);
    }
    // One record and one colour per row; new sizes have fresh ids and the palette.
    ASSERT_EQ(m.data.records.size(), row.expectChest.size());
    ASSERT_EQ(m.data.colours.size(), row.expectChest.size());
    if (row.command == 2) {
      EXPECT_EQ(m.data.records[static_cast<size_t>(row.p)],
                (CSizeRecord{static_cast<int32_t>(row.chest.size()) + 1, 0, 0, 0}));
      EXPECT_EQ(m.data.colours[static_cast<size_t>(row.p)], kSizePalette[row.p]);
    }
  }
}

TEST(SizeTableModel, InsertAndDeleteKeepTheSelectionOnTheSameSizes) {
  // Selection by record index: the old commands left it in place, so after an insert
  // in front the next size over was graded.
  CSizeTableModel m;
  Plain(m, {"S", "M", "L", "XL"}, {84, 88, 0, 96});
  m.data.currentSizeId = 2;
  m.selection = {2};  // L
  ASSERT_TRUE(m.InsertSize(0));
  EXPECT_EQ(m.selection, (std::set<int>{3}));
  m.extras[0] = 4;
  ASSERT_TRUE(m.GradeBySteps(true, false));
  EXPECT_EQ(Column(m.data.table, 1), (std::vector<float>{80, 84, 88, 92, 96}));  // L graded, not M
  m.selection = {3, 4};  // L, XL
  m.DeleteSize(1);       // S
  EXPECT_EQ(m.selection, (std::set<int>{2, 3}));
  m.selection = {1, 2};
  m.DeleteSize(1);  // the selected M goes with its selection
  EXPECT_EQ(m.selection, (std::set<int>{1}));
}

TEST(SizeTableModel, GroupsOfSubSizesAreAppendedInsertedAndDeletedWhole) {
  CSizeTableModel m;
  Groups(m);
  m.AppendSize();
  ASSERT_EQ(m.SizeCount(), 9);
  // Main 2 x 88 - 84 = 92; sub sizes 92 plus their reference's offset (A's group,
  // the current size's): -2 and +2.
  EXPECT_EQ(Column(m.data.table, 1), (std::vector<float>{82, 84, 86, 86, 88, 90, 90, 92, 94}));
  EXPECT_EQ(Column(m.companions[4], 1),
            (std::vector<float>{8200, 8400, 8600, 8600, 8800, 9000, 9000, 9200, 9400}));
  EXPECT_EQ(Column(m.companions[0], 1), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(m.data.records[7], (CSizeRecord{7, 0, 0, 2}));
  EXPECT_EQ(m.data.records[6], (CSizeRecord{8, 0, 7, 1}));
  EXPECT_EQ(m.data.records[8], (CSizeRecord{9, 0, 7, 3}));
  EXPECT_EQ(RowNames(m.data.table), (std::vector<std::string>{"A_1", "A", "A_3", "B_1", "B", "B_3", "1", "", "3"}));

  // Five groups name the main rows too.
  CSizeTableModel five;
  Groups(five);
  five.AppendFiveSizes();
  ASSERT_EQ(five.SizeCount(), 21);
  EXPECT_EQ(RowNames(five.data.table)[7], "A");
  EXPECT_FLOAT_EQ(five.data.table.GetCell(20, 1), 88 + 5 * 4);

  // Insert before B in view mode 1: a group between A and B, main 86.
  CSizeTableModel ins;
  Groups(ins);
  ins.viewMode = 1;
  ASSERT_TRUE(ins.InsertSize(1));
  EXPECT_EQ(Column(ins.data.table, 1), (std::vector<float>{82, 84, 86, 84, 86, 88, 86, 88, 90}));
  EXPECT_EQ(Column(ins.companions[0], 1), (std::vector<float>{1, 1.5f, 2}));
  EXPECT_FALSE(ins.InsertSize(3));  // no third main size

  // Deleting main size A takes its group: three rows here and in table 5, one in 1-4.
  CSizeTableModel del;
  Groups(del);
  del.DeleteSize(1);
  EXPECT_EQ(RowNames(del.data.table), (std::vector<std::string>{"B_1", "B", "B_3"}));
  EXPECT_EQ(Column(del.companions[4], 1), (std::vector<float>{8600, 8800, 9000}));
  EXPECT_EQ(Column(del.companions[0], 1), (std::vector<float>{2}));
  del.DeleteSize(2);  // a sub size alone
  EXPECT_EQ(RowNames(del.data.table), (std::vector<std::string>{"B_1", "B"}));
  EXPECT_EQ(del.data.colours.size(), 2u);
}

TEST(SizeTableModel, GradesBySteps) {
  static const struct Row {
    const char* name;
    bool byStep;
    std::set<int> selection;
    std::vector<float> expect;
  } rows[] = {
      {"by step", true, {}, {84, 88, 92, 96}},
      {"by offset", false, {}, {92, 88, 92, 92}},
      {"only the selected", true, {2, 3}, {80, 88, 92, 96}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSizeTableModel m;
    Plain(m, {"S", "M", "L", "XL"}, {80, 88, 0, 0});
    m.data.currentSizeId = 2;
    m.extras[0] = 4;
    m.selection = row.selection;
    ASSERT_TRUE(m.GradeBySteps(row.byStep, false));
    EXPECT_EQ(Column(m.data.table, 1), row.expect);
    EXPECT_EQ(Column(m.data.table, 2), (std::vector<float>{800, 880, 0, 0}));  // no step, unchanged
    EXPECT_TRUE(m.extras.empty());
    EXPECT_TRUE(m.selection.empty());
  }
  // Sub sizes of every group against their own main size.
  for (const bool byStep : {true, false}) {
    SCOPED_TRACE(byStep ? "sub sizes by step" : "sub sizes by offset");
    CSizeTableModel m;
    Groups(m);
    m.extras[0] = 1.5f;
    ASSERT_TRUE(m.GradeBySteps(byStep, true));
    const std::vector<float> expect = byStep ? std::vector<float>{82.5f, 84, 85.5f, 86.5f, 88, 89.5f}
                                             : std::vector<float>{85.5f, 84, 85.5f, 89.5f, 88, 89.5f};
    EXPECT_EQ(Column(m.data.table, 1), expect);
  }
  // A current size that is a sub size has no main-size reference: nothing changes.
  CSizeTableModel m;
  Groups(m);
  m.viewMode = 1;
  m.data.currentSizeId = 3;
  m.extras[0] = 1;
  EXPECT_FALSE(m.GradeBySteps(true, false));
  EXPECT_EQ(m.extras.size(), 1u);
}

TEST(SizeTableModel, RegroupsMainSizesIntoSubSizesAndBack) {
  CSizeTableModel m;
  Plain(m, {"S", "M"}, {84, 88});
  m.data.colours = {0x11, 0x22};
  Companion(m.companions[4], {840, 880});
  const std::vector<std::string> names = {"S_A", "S", "S_C", "M_A", "M", "M_C"};
  m.ApplySubSizes(3, 2, names, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(RowNames(m.data.table), names);
  EXPECT_EQ(m.data.records, (std::vector<CSizeRecord>{
                                {3, 1, 1, 1}, {1, 1, 0, 2}, {4, 1, 1, 3}, {5, 1, 2, 1}, {2, 1, 0, 2}, {6, 1, 2, 3}}));
  EXPECT_EQ(m.data.colours[1], 0x11u);
  EXPECT_EQ(m.data.colours[4], 0x22u);
  EXPECT_EQ(m.data.colours[0], kSizePalette[0]);
  EXPECT_EQ(Column(m.data.table, 1), (std::vector<float>{84, 84, 84, 88, 88, 88}));
  EXPECT_EQ(Column(m.companions[4], 1), (std::vector<float>{840, 840, 840, 880, 880, 880}));
  EXPECT_EQ(m.data.subSizeCount, 3);
  EXPECT_EQ(m.data.masterSubSize, 2);
  EXPECT_EQ(m.GetSubSizeNames(), (std::vector<std::string>{"A", "S", "C"}));

  m.ApplySubSizes(0, 0, {}, {});
  EXPECT_EQ(RowNames(m.data.table), (std::vector<std::string>{"S", "M"}));
  EXPECT_EQ(m.data.records, (std::vector<CSizeRecord>{{1, 1, 0, 0}, {2, 1, 0, 0}}));
  EXPECT_EQ(m.data.subSizeCount, 0);

  // An unticked master still keeps its main size: the sub sizes name it.
  m.ApplySubSizes(2, 1, {"S", "S_b", "M", "M_b"}, {0, 1, 1, 0});
  EXPECT_EQ(RowNames(m.data.table), (std::vector<std::string>{"S", "S_b", "M"}));
  EXPECT_EQ(m.data.records[1].parentId, m.data.records[0].sizeId);
  EXPECT_EQ(m.data.records[0], (CSizeRecord{1, 1, 0, 1}));
}

TEST(SizeTableModel, MeasureNamesAreComparedIgnoringCaseAndLibraryNamesArePlaced) {
  CSizeTableModel m;
  Plain(m, {"S"}, {84});
  EXPECT_EQ(m.FindMeasureName("", ""), 0);
  EXPECT_EQ(m.FindMeasureName("CHEST", "x"), 1);
  EXPECT_EQ(m.FindMeasureName("hip", "ch"), 2);
  EXPECT_EQ(m.FindMeasureName("hip", ""), 0);
  EXPECT_TRUE(m.IsMeasureNameUsed(2, 0, "Chest"));
  EXPECT_FALSE(m.IsMeasureNameUsed(1, 0, "chest"));  // its own name
  EXPECT_FALSE(m.IsMeasureNameUsed(1, 1, ""));       // an empty second text never collides

  // Every column named: the first entry gets a column of its own (it was dropped).
  std::vector<int> refused;
  m.PlaceLibraryNames(m.FirstUnnamedMeasure(), {{"hip", "HI"}, {"waist", "W"}, {"neck", "NK"}}, &refused);
  EXPECT_EQ(refused, (std::vector<int>{20086}));
  ASSERT_EQ(m.MeasureCount(), 4);
  EXPECT_EQ(ColumnLabelText(m.data.table, 3), "hip\nHI");
  EXPECT_EQ(ColumnLabelText(m.data.table, 4), "neck\nNK");

  // Measures inserted and deleted carry their steps.
  m.extras = {{0, 1.0f}, {2, 3.0f}, {3, 4.0f}};
  m.InsertMeasure(2);
  EXPECT_EQ(m.extras, (std::map<int, float>{{0, 1.0f}, {3, 3.0f}, {4, 4.0f}}));
  m.DeleteMeasure(2);
  EXPECT_EQ(m.extras, (std::map<int, float>{{0, 1.0f}, {2, 3.0f}, {3, 4.0f}}));
  EXPECT_EQ(m.MeasureCount(), 20);  // never fewer than the rows shown
}

TEST(SizeTableModel, ShownFlagsKeepOneSizeShown) {
  CSizeTableModel m;
  Plain(m, {"S", "M", "L"}, {1, 2, 3});
  m.data.currentSizeId = 2;
  m.SetViewShown(0);
  EXPECT_EQ(m.data.records[1].shown, 1);
  EXPECT_EQ(m.data.records[0].shown, 0);
  m.viewMode = 1;
  m.SetViewShown(0);
  EXPECT_EQ(m.data.records[1].shown, 0);
  m.EnsureOneShown();
  EXPECT_EQ(m.data.records[1].shown, 1);
}

TEST(SizeTableModel, OpeningAndTakingBackWithoutAChangeKeepsEveryTableByteForByte) {
  // A pattern with sub sizes: S (master) with S_2, M with M_2, and values in every
  // table, graded kind 1 among them (it used to come back empty).
  TestPattern p;
  CPieceTable& pieces = p.GetPieceTable();
  pieces.SetSizeRange(2, 1);
  pieces.AddNameRecord(1, 0, 1);
  pieces.AddNameRecord(2, 1, 2);
  pieces.AddNameRecord(3, 0, 1);
  pieces.AddNameRecord(4, 3, 2);
  pieces.SetCurrentPiece(3);
  pieces.SetPieceChecked(2, 0);
  CLabeledTable& sizes = p.GetSizeTable();
  sizes.AppendColumn(9, "chest\nCH");
  sizes.AppendColumn(4, "hip");
  for (const char* name : {"S", "S_2", "M", "M_2"}) sizes.AppendRow(static_cast<int>(std::strlen(name)), name);
  for (int r = 1; r <= 4; ++r) sizes.SetCell(r, 1, 80.123456f + static_cast<float>(r)), sizes.SetCell(r, 2, 90);
  Companion(p.GetGradeRules().GetValueTable(1), {1.5f, 2.5f, 3.5f, 4.5f});
  Companion(p.GetGradeRules().GetValueTable(0), {7, 8});
  Companion(p.GetNamedRules().GetTable(), {5, 6});
  const std::vector<std::string> before = {TableBytes(p.GetSizeTable()),
                                           TableBytes(p.GetSpecialElements().GetValueTable()),
                                           TableBytes(p.GetElementRules().GetValueTable()),
                                           TableBytes(p.GetNamedRules().GetTable()),
                                           TableBytes(p.GetGradeRules().GetValueTable(0)),
                                           TableBytes(p.GetGradeRules().GetValueTable(1))};

  CSizeTableModel m;
  m.LoadFromPattern(p);
  EXPECT_EQ(m.data.records, (std::vector<CSizeRecord>{{1, 1, 0, 1}, {2, 0, 1, 2}, {3, 1, 0, 1}, {4, 1, 3, 2}}));
  EXPECT_EQ(m.data.subSizeCount, 2);
  EXPECT_EQ(m.data.currentSizeId, 3);
  EXPECT_EQ(m.data.lastSizeId, 4);
  EXPECT_EQ(m.MeasureCount(), 20);
  EXPECT_EQ(m.initialMeasureCount, 2);
  m.EnsureOneShown();
  CLabeledTable out;
  m.GetSizeTable(out);
  const std::vector<std::string> after = {TableBytes(out),           TableBytes(m.companions[0]),
                                          TableBytes(m.companions[1]), TableBytes(m.companions[2]),
                                          TableBytes(m.companions[3]), TableBytes(m.companions[4])};
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << "table " << i;
}

TEST(SizeTableModel, SavedFileNamesGetTheirExtensionOnce) {
  static const struct Row {
    const char* path;
    const char* ext;
    const char* expect;
  } rows[] = {
      {"/d/lib", ".nam", "/d/lib.nam"},
      {"/d/lib.NAM", ".nam", "/d/lib.NAM"},
      {"/d/lib.txt", ".nam", "/d/lib.txt.nam"},
      {"table.siz", ".siz", "table.siz"},
      {"s", ".siz", "s.siz"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(WithExtension(row.path, row.ext), row.expect);
  }
}
