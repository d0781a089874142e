// The rule table file: the two forms of a rule column, the bytes written, the fitting
// of a read file onto another pattern's sizes, and files that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "dialogs/grading/RuleTableFile.h"
#include "dialogs/grading/tests/RuleKit.h"
#include "testkit/ScopedProgramFolder.h"

using ruletest::Column;
using ruletest::MakeRules;

namespace {

// Builds rule tables in memory, writes them out and reads them back, checking return codes, raw
// bytes and cell values. MakeRules fills a table, FileBytes turns it into file bytes, and the
// tests either read fields at fixed offsets or pass damaged copies to ParseRuleTableFile. The
// asserted layout is the base index at offset 0, row and column counts at 16 and 20, label widths
// at 24 and 28, labels from 32 on and the cells last. Refusal tests also compare the target before
// and after, because a failed read or save must change nothing.
std::vector<uint8_t> FileBytes(const CLabeledTable& t, int32_t base) {
  CFileStream out;
  out.OpenMemory();
  EXPECT_EQ(WriteRuleTable(out, t, base), 0);
  const auto bytes = out.Writer()->Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  int32_t v = 0;
  // Copying the bytes avoids a misaligned read. The offset is not checked, so four bytes must
  // exist from it on.
  std::memcpy(&v, &b[at], 4);
  return v;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  // A size mismatch returns here, before the loop could index past `want`; the calling test itself
  // goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "row " << i + 1;
}

}  // namespace

TEST(RuleTableFileTest, StepFormAndBackAtEveryBase) {
  const struct {
    int base;
    // In step form the base row keeps its value and each other row holds the difference between
    // neighbours. With base 3, the values 1 to 5 become 1, 1, 3, 1, 1: only the third row is still
    // a value.
    std::vector<float> steps;
  } rows[] = {{3, {1, 1, 3, 1, 1}}, {1, {1, 1, 1, 1, 1}}, {5, {1, 1, 1, 1, 5}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.base);
    CLabeledTable t;
    MakeRules(t, 5, {{"A", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}});
    RuleValuesToSteps(t, row.base);
    ExpectNear(Column(t, 1), row.steps);
    RuleStepsToValues(t, row.base);
    ExpectNear(Column(t, 1), {1, 2, 3, 4, 5});
    // This column falls, so the way back depends on the sign of a step as well as on its size.
    ExpectNear(Column(t, 2), {5, 4, 3, 2, 1});
  }
}

TEST(RuleTableFileTest, WritesTheBaseIndexThenTheTableAndUnnamedRulesGo) {
  CLabeledTable t;
  // The name alone decides what goes: the first rule has values and the last has none, yet both
  // are dropped, and only the two columns of B remain.
  MakeRules(t, 4, {{"", {1, 2, 3, 4}, {}}, {"B", {5, 6, 7, 8}, {0, 0, 0, 9}}, {"", {}, {}}});
  DropUnnamedRules(t);
  std::vector<uint8_t> b = FileBytes(t, 2);
  EXPECT_EQ(I32At(b, 0), 2);
  EXPECT_EQ(I32At(b, 4), 1);
  // Offsets 8 and 12 are held only to a lower bound; the exact counts follow at 16 and 20.
  EXPECT_GE(I32At(b, 8), 4);
  EXPECT_GE(I32At(b, 12), 2);
  EXPECT_EQ(I32At(b, 16), 4);  // rows
  EXPECT_EQ(I32At(b, 20), 2);  // one rule left
  const int32_t wr = I32At(b, 24), wc = I32At(b, 28);
  EXPECT_EQ(wr, 0);
  // The label width applies per column. Two columns of four rows give 32 header bytes, 2 * wc
  // label bytes and 2 * 4 * 4 = 32 cell bytes.
  EXPECT_EQ(b.size(), 32u + 2u * static_cast<size_t>(wc) + 2u * 4u * 4u);
  // Building the string stops at the first zero byte, so the label must be terminated inside its
  // slot.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32])), "B");
  float first = 0;
  // Cells start right after both label slots. The first one is 5 from rule B, not the 1 of the
  // dropped rule.
  std::memcpy(&first, &b[32 + 2 * static_cast<size_t>(wc)], 4);
  EXPECT_EQ(first, 5.0f);

  // Every rule without a name: R rows, no columns, nothing after the header.
  CLabeledTable none;
  MakeRules(none, 3, {{"", {1, 2, 3}, {}}});
  DropUnnamedRules(none);
  b = FileBytes(none, 0);
  EXPECT_EQ(I32At(b, 16), 3);
  EXPECT_EQ(I32At(b, 20), 0);
  EXPECT_EQ(b.size(), 32u);
}

TEST(RuleTableFileTest, TheExtensionIsAddedUnlessTheNameEndsInIt) {
  const struct {
    // The match ignores case and keeps the typed spelling. "rul" has no dot and becomes "rul.rul",
    // while another ending such as ".txt" stays and gets the new one behind it.
    const char* typed;
    const char* saved;
  } rows[] = {{"/d/a", "/d/a.rul"},     {"/d/a.RUL", "/d/a.RUL"}, {"/d/a.rUl", "/d/a.rUl"},
              {"/d/a.txt", "/d/a.txt.rul"}, {"rul", "rul.rul"},    {".rul", ".rul"}};
  for (const auto& row : rows) EXPECT_EQ(RuleFileName(row.typed), row.saved) << row.typed;
}

TEST(RuleTableFileTest, AReadFileIsFittedOntoTheSizesOfThePattern) {
  const struct {
    const char* name;
    std::vector<float> file;
    // Bases count from 1, and file row r lands on row r + base - fileBase. In the first case the
    // shift is 5 - 3 = 2, so 1 to 5 fill rows 3 to 7, and the step of 1 gives -1 and 0 above them
    // and 6 below.
    int fileBase, rows, base;
    // The two extreme bases also test the arithmetic: 2 - (INT32_MIN + 1) is 2147483649, which
    // does not fit in an int32_t.
    std::vector<float> want;
  } cases[] = {
      // The file's third row on the fifth; missing rows continue the outermost step.
      {"bases meet", {1, 2, 3, 4, 5}, 3, 8, 5, {-1, 0, 1, 2, 3, 4, 5, 6}},
      {"fewer sizes drop the rows without a partner", {1, 2, 3, 4, 5}, 3, 3, 2, {2, 3, 4}},
      // The file's base is its first row: lower sizes go one first step down each.
      {"base first", {10, 12, 15}, 1, 5, 3, {6, 8, 10, 12, 15}},
      {"base last", {10, 12, 15}, 3, 5, 3, {10, 12, 15, 18, 21}},
      {"one size gives every size its value", {7}, 1, 4, 2, {7, 7, 7, 7}},
      // A base outside the file reads the missing rows as 0.
      {"base past the file", {1, 2}, 5, 3, 2, {0, 0, 0}},
      {"base far beyond any row", {1, 2}, INT32_MAX, 3, 2, {0, 0, 0}},
      {"base far below any row", {1, 2}, INT32_MIN + 1, 3, 2, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLabeledTable file, out;
    // Both columns get the same values, so one expected list serves for the two.
    MakeRules(file, static_cast<int>(c.file.size()), {{"A", c.file, c.file}});
    ASSERT_EQ(FitRuleTable(file, c.fileBase, c.rows, c.base, false, out), 0);
    int rows = 0, columns = 0;
    out.GetSize(&rows, &columns);
    EXPECT_EQ(rows, c.rows);
    ASSERT_EQ(columns, 2);
    ExpectNear(Column(out, 1), c.want);
    ExpectNear(Column(out, 2), c.want);
  }
}

TEST(RuleTableFileTest, ThirtyColumnsStayThirtyAndLabelsCome) {
  CLabeledTable file, out;
  std::vector<ruletest::Rule> rules;
  // Each rule takes two columns, so fifteen rules make thirty.
  for (int k = 0; k < 15; ++k) rules.push_back({"R" + std::to_string(k), {1, 2}, {3, 4}});
  MakeRules(file, 2, rules);
  ASSERT_EQ(FitRuleTable(file, 1, 8, 1, false, out), 0);
  int rows = 0, columns = 0;
  out.GetSize(&rows, &columns);
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(columns, 30);
  int size = 0;
  char* label = nullptr;
  ASSERT_EQ(out.GetColumnLabel(29, &size, &label), 0);
  EXPECT_STREQ(label, "R14");
  // The label is a buffer handed to the caller, who must free it after the last use.
  FreeMem(label);
  // In step form every column is turned: 1, 2 continued is 1..8, all steps 1.
  ASSERT_EQ(FitRuleTable(file, 1, 8, 1, true, out), 0);
  ExpectNear(Column(out, 1), {1, 1, 1, 1, 1, 1, 1, 1});
}

TEST(RuleTableFileTest, ShortOrDamagedFilesAreRefusedAndTheTableKept) {
  CLabeledTable t;
  MakeRules(t, 3, {{"A", {1, 2, 3}, {4, 5, 6}}});
  const std::vector<uint8_t> good = FileBytes(t, 1);
  std::vector<uint8_t> hugeRows = good;
  const int32_t big = 1 << 20;
  // Offset 16 is the row count. Nothing else differs from the good file, so the refusal can only
  // come from the 1048576 rows.
  std::memcpy(&hugeRows[16], &big, 4);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } rows[] = {{"empty", {}},
              {"base index only", {1, 0, 0, 0}},
              {"cut in the cells", std::vector<uint8_t>(good.begin(), good.end() - 3)},
              {"rows beyond the limit", hugeRows}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CLabeledTable kept;
    MakeRules(kept, 2, {{"K", {9, 9}, {}}});
    const std::string before = ruletest::TableBytes(kept);
    CFileStream in;
    ASSERT_TRUE(in.OpenBytes(row.bytes.data(), row.bytes.size()));
    // A value no file here contains, which shows that a refused read leaves the caller's base
    // index alone.
    int32_t base = -7;
    CReadError error;
    EXPECT_EQ(ParseRuleTableFile(in, &base, kept, &error), 1);
    EXPECT_FALSE(error.Ok());
    EXPECT_EQ(base, -7);
    EXPECT_EQ(ruletest::TableBytes(kept), before);
  }
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(good.data(), good.size()));
  CLabeledTable read;
  int32_t base = 0;
  // The undamaged bytes must still parse, or the refusals above would prove nothing. A null error
  // pointer is allowed.
  ASSERT_EQ(ParseRuleTableFile(in, &base, read, nullptr), 0);
  EXPECT_EQ(base, 1);
  EXPECT_EQ(ruletest::TableBytes(read), ruletest::TableBytes(t));
}

TEST(RuleTableFileTest, AFailedSaveLeavesThePreviousFile) {
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  const std::string path = folder.Path() + "/keep.rul";
  CLabeledTable t;
  MakeRules(t, 2, {{"A", {1, 2}, {}}});
  ASSERT_EQ(WriteRuleTableFile(path.c_str(), t, 0, false), 0);
  const auto size = std::filesystem::file_size(path);
  // A table the reader would refuse is not written over the old file.
  CLabeledTable wide;
  // The label width is one above kMaxTableLabelSize; the table is otherwise a single row and
  // column.
  wide.Reset(1, 1, kMaxTableLabelSize + 1, 0);
  EXPECT_EQ(WriteRuleTableFile(path.c_str(), wide, 0, false), 1);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  int32_t base = -1;
  CLabeledTable back;
  // An equal file size could hide changed bytes, so the old file is also read back and compared
  // whole.
  ASSERT_EQ(ReadRuleTableFile(path.c_str(), &base, back, nullptr, false), 0);
  EXPECT_EQ(ruletest::TableBytes(back), ruletest::TableBytes(t));
}

// The first save of a rule table built in memory writes what a read gives back, and
// a cell without a finite number is refused where it lies, naming it, and is not
// written from the dialog's table.
TEST(RuleTableFileTest, AFirstSaveReadsBackAndCellsMustBeFinite) {
  CLabeledTable t;
  MakeRules(t, 5, {{"A", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}, {"B", {0, 0.5f, 1, 1.5f, 2}, {0, 0, 0, 0, 0}}});
  const std::vector<uint8_t> first = FileBytes(t, 2);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(first.data(), first.size()));
  CLabeledTable back;
  int32_t base = 0;
  ASSERT_EQ(ParseRuleTableFile(in, &base, back), 0);
  EXPECT_EQ(base, 2);
  // Comparing a second writing byte for byte covers the header sizes and label widths too, which a
  // comparison of cells would miss.
  EXPECT_EQ(FileBytes(back, base), first);

  for (float bad : {std::nanf(""), -INFINITY}) {
    SCOPED_TRACE(bad);
    std::vector<uint8_t> b = first;
    // The cells end the file at four bytes each, so size - 8 is the start of the last cell but
    // one.
    std::memcpy(b.data() + b.size() - 8, &bad, 4);
    CFileStream damaged;
    ASSERT_TRUE(damaged.OpenBytes(b.data(), b.size()));
    CLabeledTable kept;
    MakeRules(kept, 5, {{"K", {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}});
    CReadError error;
    EXPECT_EQ(ParseRuleTableFile(damaged, &base, kept, &error), 1);
    EXPECT_STREQ(error.field, "rule cell");
    // The reported offset is where the bad cell starts, not where reading stopped after it.
    EXPECT_EQ(error.offset, b.size() - 8);
    EXPECT_EQ(Column(kept, 1), (std::vector<float>{1, 1, 1, 1, 1}));
    CLabeledTable edited;
    // Each pass spoils its own copy, so the second bad value is tested without the first one still
    // in the table.
    ASSERT_EQ(edited.CopyFrom(t), 0);
    edited.SetCell(3, 2, bad);
    CFileStream out;
    out.OpenMemory();
    EXPECT_EQ(WriteRuleTable(out, edited, 2), 1);
  }
}
