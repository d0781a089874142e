/*
 * Exercises a list of name and value items and a table whose columns are read in pairs as rules,
 * through both their accessors and their file records. List items count from 0, while rules, rows
 * and columns count from 1. Rule n takes columns 2n - 1 and 2n; the part of a label before the
 * line feed names the rule, and the part after it is the column's formula text. FillRules builds
 * the table that two of the rule tests share. Damaged or cut records must make Read return 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pattern/NamedValues.h"
#include "pattern/tests/RecordStream.h"

namespace {
// The name at the index; "<none>" when refused with a zeroed output.
std::string Name(const CNamedValueList& list, int index) {
  char out[CNamedValueList::kNameChars + 1];
  // Filled with a marker first, so a refused call that leaves even one byte unwritten gives "<not
  // zeroed>".
  std::memset(out, 'x', sizeof out);
  if (list.GetName(index, out) == 0) return out;
  return std::string(out, sizeof out) == std::string(sizeof out, '\0') ? "<none>" : "<not zeroed>";
}
}  // namespace

TEST(NamedValueList, IndexedItemsAndRefusals) {
  CNamedValueList list;
  // Add returns the position of the new item, here 0 to 49.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(list.Add({CString("c") + CString(std::to_string(i)), 0x10000 * i}), i);
  EXPECT_EQ(list.GetValue(49), 0x10000 * 49);
  EXPECT_EQ(list.GetValue(50), 16777215);
  EXPECT_EQ(list.GetValue(-1), 16777215);
  EXPECT_EQ(Name(list, 50), "<none>");  // output zeroed all the same

  // The 25-letter name is accepted, not refused, and comes back as its first 20 letters.
  ASSERT_EQ(list.SetName(3, "abcdefghijklmnopqrstuvwxy"), 0);
  EXPECT_EQ(Name(list, 3), "abcdefghijklmnopqrst");
  EXPECT_EQ(list.SetName(50, "x"), 1);
  EXPECT_EQ(list.SetValue(50, 1), 1);
  ASSERT_EQ(list.SetValue(0, -7), 0);
  EXPECT_EQ(list.GetValue(0), -7);
}

TEST(NamedValueList, RecordRoundTrips) {
  CNamedValueList list;
  list.Add({"red", 0x0000FF});
  list.Add({"", -2});
  TempFolder dir;
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return list.Write(f); });
  // The count comes first, then for each item the name length, the name without a terminator, and
  // the value: 4 + (4 + 3 + 4) + (4 + 0 + 4) = 23 bytes.
  EXPECT_EQ(bytes, I32(2) + I32(3) + "red" + I32(0xFF) + I32(0) + I32(-2));

  CNamedValueList back;
  back.Add({"stale", 1});  // reading starts from an empty list
  // Starts at -1 so that the 0 checked below has to come from the read, which must use up the
  // whole record.
  long left = -1;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }, &left), 0);
  EXPECT_EQ(left, 0);
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(Name(back, 0), "red");
  EXPECT_EQ(Name(back, 1), "");
  EXPECT_EQ(back.GetValue(1), -2);
  EXPECT_EQ(WriteRecord(dir, [&](CFileStream& f) { return back.Write(f); }), bytes);

  // A negative name length stands for an empty name.
  ASSERT_EQ(ReadRecord(dir, I32(1) + I32(-4) + I32(9), [&](CFileStream& f) { return back.Read(f); }), 0);
  // The list still held "red" from the read before, so these checks also show that it was emptied
  // again.
  EXPECT_EQ(Name(back, 0), "");
  EXPECT_EQ(back.GetValue(0), 9);

  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(list.Write(closed), 1);
}

TEST(NamedValueList, DamagedRecordsAreRefused) {
  CNamedValueList list;
  list.Add({"a", 1});
  list.Add({"bb", 2});
  TempFolder dir;
  const std::string good = WriteRecord(dir, [&](CFileStream& f) { return list.Write(f); });
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    CNamedValueList back;
    EXPECT_EQ(ReadRecord(dir, good.substr(0, cut), [&](CFileStream& f) { return back.Read(f); }), 1);
    // The count takes 4 bytes, "a" 9 and "bb" 10, together 23. From a cut at 13 on, "a" is
    // complete, but "bb" never is, so a second item could not have come from the record.
    EXPECT_LE(back.GetCount(), 1);  // what was read whole stays
  }

  static const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"negative count", I32(-1)},
      {"count beyond the limit", I32(kMaxNamedValues + 1) + std::string(64, '\0')},
      {"count larger than the file", I32(1000) + I32(0) + I32(5)},
      {"name longer than the file", I32(1) + I32(0x7FFFFFF0) + "abc" + I32(1)},
      {"name beyond the limit",
       I32(1) + I32(kMaxNamedValueNameLength + 1) + std::string(70000, 'n') + I32(1)},
  };
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.name);
    CNamedValueList back;
    EXPECT_EQ(ReadRecord(dir, row.bytes, [&](CFileStream& f) { return back.Read(f); }), 1);
    // Unlike with a cut record, nothing may be kept here. The count of 1000 is followed by one
    // complete item, an empty name with the value 5, and still the list has to stay empty.
    EXPECT_EQ(back.GetCount(), 0);
  }
}

namespace {
// Rule columns: "chest" with a formula in its first column, "waist" of numbers,
// and a fifth column without a partner.
void FillRules(CNamedRuleTable& rules, int rows) {
  CLabeledTable& t = rules.GetTable();
  const std::string labels[] = {"chest\n[B]/4+1", "chest\n", "waist", "waist\n", "lone"};
  for (const std::string& label : labels) t.AppendColumn(static_cast<int>(label.size()), label.c_str());
  for (int r = 1; r <= rows; ++r) {
    t.AppendRow(0, nullptr);
    // A cell's value tells its place: row 3, column 4 holds 34.
    for (int c = 1; c <= 5; ++c) t.SetCell(r, c, static_cast<float>(10 * r + c));
  }
}
}  // namespace

TEST(NamedRuleTable, RulesAreColumnPairs) {
  CNamedRuleTable rules;
  FillRules(rules, 6);
  // Five columns give 5 / 2 = 2 rules; the odd one is left out.
  EXPECT_EQ(rules.GetRuleCount(), 2);

  char name[CNamedRuleTable::kNameChars + 1];
  ASSERT_EQ(rules.GetRuleName(1, name), 0);
  EXPECT_STREQ(name, "chest");
  ASSERT_EQ(rules.GetRuleName(2, name), 0);
  EXPECT_STREQ(name, "waist");
  EXPECT_EQ(rules.GetRuleName(0, name), 1);

  char text1[CNamedRuleTable::kTextSize], text2[CNamedRuleTable::kTextSize];
  float v1 = -1, v2 = -1;
  int16_t kinds[2] = {-1, -1};
  ASSERT_EQ(rules.GetRule(1, text1, text2, 2, &v1, &v2, kinds), 0);
  EXPECT_STREQ(text1, "[B]/4+1");
  // Kind 0 marks a column with formula text, kind 1 a column of numbers.
  EXPECT_EQ(kinds[0], 0);
  EXPECT_STREQ(text2, "");  // a line feed with nothing after it: a number column
  EXPECT_EQ(kinds[1], 1);
  EXPECT_EQ(v2, 22.0f);
  ASSERT_EQ(rules.GetRule(2, text1, text2, 3, &v1, &v2, kinds), 0);
  // Rule 2 reads columns 3 and 4, so row 3 gives 33 and 34. The label "waist" has no line feed at
  // all and still counts as a number column.
  EXPECT_EQ(v1, 33.0f);
  EXPECT_EQ(v2, 34.0f);
  EXPECT_EQ(kinds[0], 1);
  ASSERT_EQ(rules.GetRule(2, text1, text2, 7, &v1, &v2, kinds), 0);  // a row outside: 0
  EXPECT_EQ(v1, 0.0f);

  std::memset(text1, 'x', sizeof text1);
  EXPECT_EQ(rules.GetRule(3, text1, text2, 1, &v1, &v2, kinds), 1);  // column 6 is missing
  EXPECT_EQ(text1[0], '\0');

  float values1[10], values2[10];
  // On input the room in both arrays, on output the number of rows copied: all 6 with room for 10,
  // and just the first 2 when it is set to 2 below.
  int count = 10;
  ASSERT_EQ(rules.GetRuleColumn(2, text1, text2, &count, values1, values2, kinds), 0);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(values1[0], 13.0f);
  EXPECT_EQ(values2[5], 64.0f);
  count = 2;
  ASSERT_EQ(rules.GetRuleColumn(1, text1, text2, &count, values1, values2, kinds), 0);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(text1, "[B]/4+1");
  EXPECT_EQ(values2[1], 22.0f);
  EXPECT_EQ(rules.GetRuleColumn(3, text1, text2, &count, values1, values2, kinds), 1);
}

TEST(NamedRuleTable, LongNamesAndTextsAreCut) {
  CNamedRuleTable rules;
  const std::string label = std::string(30, 'n') + "\n" + std::string(100, 't');
  rules.GetTable().AppendColumn(static_cast<int>(label.size()), label.c_str());
  // A rule needs both its columns, so the long label gets a partner.
  rules.GetTable().AppendColumn(1, "m");
  char name[CNamedRuleTable::kNameChars + 1];
  ASSERT_EQ(rules.GetRuleName(1, name), 0);
  EXPECT_EQ(std::string(name), std::string(20, 'n'));
  char text1[CNamedRuleTable::kTextSize], text2[CNamedRuleTable::kTextSize];
  float v1, v2;
  int16_t kinds[2];
  // The table has no rows, yet the call succeeds, because the texts come from the labels. The
  // 100-letter text is cut to 79.
  ASSERT_EQ(rules.GetRule(1, text1, text2, 1, &v1, &v2, kinds), 0);
  EXPECT_EQ(std::string(text1), std::string(79, 't'));
}

TEST(NamedRuleTable, RecordIsTheLabeledTableRecord) {
  CNamedRuleTable rules;
  FillRules(rules, 2);
  TempFolder dir;
  const std::string bytes = WriteRecord(dir, [&](CFileStream& f) { return rules.Write(f); });
  EXPECT_EQ(bytes, WriteRecord(dir, [&](CFileStream& f) { return rules.GetTable().Write(f); }));
  CNamedRuleTable back;
  ASSERT_EQ(ReadRecord(dir, bytes, [&](CFileStream& f) { return back.Read(f); }), 0);
  char name[CNamedRuleTable::kNameChars + 1];
  ASSERT_EQ(back.GetRuleName(2, name), 0);
  EXPECT_STREQ(name, "waist");
  // The unpaired fifth column belongs to no rule but still travels in the record: 10 * 2 + 5 = 25.
  EXPECT_EQ(back.GetTable().GetCell(2, 5), 25.0f);
  EXPECT_EQ(ReadRecord(dir, bytes.substr(0, bytes.size() - 1), [&](CFileStream& f) { return back.Read(f); }),
            1);

  // A static call, so no table is needed to write these seven numbers, 28 bytes.
  EXPECT_EQ(WriteRecord(dir, [](CFileStream& f) { return CNamedRuleTable::WriteEmpty(f); }),
            I32(1) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0));
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(CNamedRuleTable::WriteEmpty(closed), 1);
}
