/*
 * Checks a table of rule records that is keyed by element number and carries a value table of its
 * own. The first test works on the table in memory. The fixture tests go through a temporary
 * folder: a table is written to bytes and compared with bytes built by hand, or such bytes are
 * read back into a fresh table. Status results are 0 for success and 1 for failure, and records
 * are read in two forms, old and current.
 */
#include <gtest/gtest.h>

#include "pattern/ElementRuleTable.h"
#include "pattern/tests/RecordStream.h"

namespace {

std::string Data(char fill) { return std::string(kElementRuleDataSize, fill); }

// Builds the expected bytes of one rule independently of the table's own writer. The old form
// leaves out the two 32-bit values between the value and the data block, so v1 and v2 are ignored
// when old is true.
std::string RuleBytes(int32_t key, int16_t kind, int16_t side, int16_t value, char fill,
                      bool old = false, int32_t v1 = 0, int32_t v2 = 0) {
  return I32(key) + I16(kind) + I16(side) + I16(value) + (old ? "" : I32(v1) + I32(v2)) + Data(fill);
}

}  // namespace

TEST(ElementRuleTable, OneRecordPerElement) {
  CElementRuleTable table;
  const std::string a = Data('a'), b = Data('b');
  EXPECT_EQ(table.Set(40, a.data(), 1, 2, 5, -1, -1), 0);
  EXPECT_EQ(table.Set(41, b.data(), 3, 1, 0, 7, 8), 0);
  // Setting a key that is already present overwrites its record in place: the count stays 2 and
  // key 40 keeps index 0.
  EXPECT_EQ(table.Set(40, b.data(), 2, 1, 6, 3, 4), 0);
  ASSERT_EQ(table.GetCount(), 2);
  const CElementRule* rule = table.Find(40);
  ASSERT_EQ(rule, table.GetAt(0));
  EXPECT_EQ(rule->m_ruleKind, 2);
  EXPECT_EQ(rule->m_side, 1);
  EXPECT_EQ(rule->m_value, 6);
  EXPECT_EQ(rule->m_values[0], 3);
  EXPECT_EQ(rule->m_values[1], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rule->m_data), kElementRuleDataSize), b);
  EXPECT_EQ(CElementRule().m_values[0], -1) << "a new record's two values";
  EXPECT_EQ(table.GetAt(2), nullptr);
  EXPECT_EQ(table.GetAt(-1), nullptr);

  // Remove hands the record to the caller, and Append puts it behind the others. Key 40 therefore
  // moves from index 0 to index 1, after key 41.
  std::unique_ptr<CElementRule> removed = table.Remove(40);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(table.Remove(40), nullptr);
  EXPECT_EQ(table.Find(40), nullptr);
  table.Append(std::move(removed));
  EXPECT_EQ(table.GetAt(1)->m_key, 40);

  // The column gives Clear something to empty in the value table. Starting columns at -1 shows
  // that the 0 below was written by GetSize.
  table.GetValueTable().AppendColumn(0, nullptr);
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  int rows = 0, columns = -1;
  table.GetValueTable().GetSize(&rows, &columns);
  EXPECT_EQ(columns, 0);
}

class ElementRuleStream : public ::testing::Test {
 protected:
  std::string Write(const CElementRuleTable& table) {
    return WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f); });
  }
  std::string TableBytes(const CLabeledTable& table) {
    return WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f); });
  }
  int Read(CElementRuleTable& table, const std::string& bytes, bool old) {
    return ReadRecord(m_dir, bytes, [&](CFileStream& f) { return table.Read(f, old); });
  }
  TempFolder m_dir;
};

TEST_F(ElementRuleStream, CurrentAndOldRecords) {
  CElementRuleTable table;
  const std::string data = Data('d');
  table.Set(12, data.data(), 3, 2, 9, 100, -5);
  table.GetValueTable().AppendColumn(0, nullptr);
  table.GetValueTable().AppendRow(0, nullptr);
  table.GetValueTable().SetCell(1, 1, 0.5f);
  // The value table's own output serves as the expected tail, so this test checks where that part
  // stands in the record without depending on its layout.
  const std::string values = TableBytes(table.GetValueTable());
  const std::string bytes = Write(table);
  EXPECT_EQ(bytes, I32(1) + RuleBytes(12, 3, 2, 9, 'd', false, 100, -5) + values);

  CElementRuleTable read;
  ASSERT_EQ(Read(read, bytes, false), 0);
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read.Find(12)->m_values[1], -5);
  EXPECT_EQ(read.GetValueTable().GetCell(1, 1), 0.5f);
  // A table read back keeps its counts as capacities; the rest is the same.
  const std::string current = RuleBytes(12, 3, 2, 9, 'd', false, 100, -5);
  EXPECT_EQ(Write(read), I32(1) + current + TableBytes(read.GetValueTable()));

  const std::string old = I32(2) + RuleBytes(12, 3, 2, 9, 'd', true) + RuleBytes(13, 1, 1, 0, 'e', true) + values;
  CElementRuleTable fromOld;
  ASSERT_EQ(Read(fromOld, old, true), 0);
  ASSERT_EQ(fromOld.GetCount(), 2);
  const CElementRule* rule = fromOld.Find(13);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->m_ruleKind, 1);
  // Values missing from an old record read as 0, not as the -1 that a newly constructed record
  // holds.
  EXPECT_EQ(rule->m_values[0], 0);
  EXPECT_EQ(rule->m_values[1], 0);
  // The last byte of the data block shows that the second record was read at the right offset and
  // to its full length.
  EXPECT_EQ(rule->m_data[kElementRuleDataSize - 1], 'e');
  // Filling in the two values of rule 12 and dropping rule 13 makes this table equal to the one
  // written first, so both must give the same rule bytes.
  fromOld.Find(12)->m_values[0] = 100;
  fromOld.Find(12)->m_values[1] = -5;
  fromOld.Remove(13);
  EXPECT_EQ(Write(fromOld), I32(1) + current + TableBytes(fromOld.GetValueTable()))
      << "written back in the current form";

  const CLabeledTable empty;
  // The table still holds a rule and a filled value table here, yet WriteEmpty puts out a count of
  // 0 and an empty value table.
  EXPECT_EQ(WriteRecord(m_dir, [&](CFileStream& f) { return table.WriteEmpty(f); }),
            I32(0) + TableBytes(empty));
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(table.Write(closed), 1);
}

TEST_F(ElementRuleStream, RefusesTruncatedAndCorruptRecords) {
  const CLabeledTable empty;
  const std::string values = TableBytes(empty);
  for (bool old : {false, true}) {
    const std::string good = I32(1) + RuleBytes(12, 3, 2, 9, 'd', old) + values;
    // Each proper prefix, from 0 bytes up to one byte short of the full record, must be refused in
    // both forms.
    for (size_t n = 0; n < good.size(); ++n) {
      SCOPED_TRACE(testing::Message() << (old ? "old, " : "current, ") << n << " bytes");
      CElementRuleTable read;
      EXPECT_EQ(Read(read, good.substr(0, n), old), 1);
    }
  }
  struct Row {
    const char* name;
    std::string bytes;
    bool old;
  };
  // Each row has a bad count or the wrong form. In the third, two old records are 16 bytes shorter
  // than two current ones and the trailing zero supplies only 4, so a reader expecting the current
  // form runs out of bytes.
  const Row rows[] = {
      {"negative count", I32(-1) + values, false},
      {"huge count", I32(0x7FFFFFFF) + std::string(600, '\0'), false},
      {"old records read as current", I32(2) + RuleBytes(1, 1, 1, 1, 'x', true) +
                                          RuleBytes(2, 1, 1, 1, 'x', true) + I32(0), false},
      {"count over the limit", I32(kMaxElementRules + 1) + std::string(600, '\0'), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CElementRuleTable read;
    EXPECT_EQ(Read(read, r.bytes, r.old), 1);
  }
}
