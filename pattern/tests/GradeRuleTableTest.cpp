/*
 * Checks the grading rule classes at three levels: one entry with its two kinds of rule, the table
 * of numbered entries with its value tables, and the record the table writes to and reads from a
 * stream. The stream tests compose the expected bytes field by field, compare them with what Write
 * gives, then read them back. What Write puts out for kind-1 rules depends on the piece list given
 * to SetSavePieces, so that call has to come before Write, and before ReadOld, which hands out
 * rules by the same list.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/Memory.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/tests/RecordStream.h"

namespace {

// A stored rule; the old form has no piece id.
std::string RuleBytes(int32_t piece, int16_t code, const std::string& text, int32_t stamp,
                      float amount, int16_t mode, bool old = false) {
  // The text field has a fixed width, so a short text is filled up with zeros to keep the later
  // fields at their offsets. A current record is 4 + 2 + 80 + 4 + 4 + 2 = 96 bytes; the old form
  // lacks the leading four.
  std::string padded = text;
  padded.resize(kGradeRuleTextSize, '\0');
  return (old ? "" : I32(piece)) + I16(code) + padded + I32(stamp) + F32(amount) + I16(mode);
}

// Code, text and stamp keep their defaults, which is why RuleText shows a rule made here for piece
// 5 as "5:0::0".
GradeRule MakeRule(int32_t piece, float amount, uint16_t mode) {
  GradeRule rule;
  rule.pieceId = piece;
  rule.amount = amount;
  rule.mode = mode;
  return rule;
}

std::string RuleText(const CGradeRuleEntry& entry, int kind, int number) {
  int32_t piece = 0, stamp = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize];
  if (entry.GetRule(kind, number, &piece, &code, text, &stamp)) return "<none>";
  return std::to_string(piece) + ":" + std::to_string(code) + ":" + text + ":" +
         std::to_string(stamp);
}

}  // namespace

// Only kinds 0 and 1 exist: another kind makes the changing calls answer 1 and the count -1, which
// keeps it apart from an empty kind with count 0. IsEmpty(-1) asks about both kinds together, so
// it stays false after kind 0 is taken out while kind 1 still has its rule.
TEST(GradeRuleEntry, RulesPerKind) {
  CGradeRuleEntry entry;
  EXPECT_TRUE(entry.IsEmpty(-1));
  EXPECT_EQ(entry.AddRule(0, 3, 24, "P1=mov(P1,D1,D2)", 7), 0);
  EXPECT_EQ(entry.AddRule(1, 4, 2, std::string(120, 'x').c_str(), 8), 0);
  EXPECT_EQ(entry.AddRule(2, 4, 2, "other kind", 8), 1);
  EXPECT_EQ(entry.GetRuleCount(0), 1);
  EXPECT_EQ(entry.GetRuleCount(1), 1);
  EXPECT_EQ(entry.GetRuleCount(2), -1);
  EXPECT_EQ(RuleText(entry, 0, 1), "3:24:P1=mov(P1,D1,D2):7");
  EXPECT_EQ(RuleText(entry, 1, 1), "4:2:" + std::string(79, 'x') + ":8") << "cut to its field";
  EXPECT_EQ(RuleText(entry, 0, 2), "<none>");
  EXPECT_EQ(RuleText(entry, 0, 0), "<none>");
  float amount = -1;
  uint16_t mode = 9;
  EXPECT_EQ(entry.GetAmount(1, 1, &amount, &mode), 0);
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(entry.GetAmount(1, 2, &amount, &mode), 1);

  std::vector<GradeRule> rules;
  EXPECT_EQ(entry.TakeRules(0, rules), 0);
  EXPECT_EQ(rules.size(), 1u);
  EXPECT_TRUE(entry.IsEmpty(0));
  EXPECT_FALSE(entry.IsEmpty(-1));
  rules.push_back(MakeRule(5, 0, 0));
  EXPECT_EQ(entry.SetRules(0, std::move(rules)), 0);
  EXPECT_EQ(entry.GetRuleCount(0), 2);
  std::vector<GradeRule> copy;
  EXPECT_EQ(entry.CopyRules(0, copy), 0);
  EXPECT_EQ(entry.ReplaceRules(1, copy.data(), 2), 0);
  EXPECT_EQ(RuleText(entry, 1, 2), "5:0::0");
  EXPECT_EQ(entry.ReplaceRules(1, nullptr, 0), 0);
  EXPECT_TRUE(entry.IsEmpty(1));

  EXPECT_EQ(entry.DropLastRule(0), 0);
  EXPECT_EQ(entry.DropLastRule(0), 0);
  EXPECT_EQ(entry.DropLastRule(0), 1) << "nothing left to drop";
  EXPECT_EQ(entry.GetRuleCount(0), 0);
  EXPECT_EQ(entry.DropLastRule(3), 1);
}

TEST(GradeRuleEntry, ApplyAmountBySign) {
  struct Row {
    uint16_t mode;
    float amount;
    float given;
    uint16_t bits;
    float expectedAmount;
    uint16_t expectedMode;
  };
  static const Row rows[] = {
      {1, 3, 1.5f, 0, 1.5f, 1}, {0, 3, 1.5f, 0, 4.5f, 0}, {2, 3, 1.5f, 3, 1.5f, 1},
      {1, 3, 1.5f, 3, 1.5f, 2}, {0, 3, 1.5f, 3, 4.5f, 3}, {3, 3, 1.5f, 1, 4.5f, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " bits " << r.bits);
    CGradeRuleEntry entry;
    const GradeRule rule = MakeRule(1, r.amount, r.mode);
    entry.ReplaceRules(0, &rule, 1);
    entry.ReplaceRules(1, &rule, 1);
    entry.ApplyAmount(r.given, r.bits);
    for (int kind : {0, 1}) {
      float amount = 0;
      uint16_t mode = 0;
      ASSERT_EQ(entry.GetAmount(kind, 1, &amount, &mode), 0);
      EXPECT_FLOAT_EQ(amount, r.expectedAmount);
      EXPECT_EQ(mode, r.expectedMode);
    }
  }
}

// Entry numbers start at 1 and follow the order of adding. Keys need not be unique: 11 is added
// twice and FindEntry gives the first, entry 1. A number outside 1 to the count yields -1 from
// GetKey and 1 from SetKey.
TEST(GradeRuleTable, GradePointsByNumberAndKey) {
  CGradeRuleTable table;
  EXPECT_EQ(table.AddEntry(11), 1);
  EXPECT_EQ(table.AddEntry(12), 2);
  EXPECT_EQ(table.AddEntry(11), 3);
  EXPECT_EQ(table.FindEntry(11), 1);
  EXPECT_EQ(table.FindEntry(13), -1);
  EXPECT_EQ(table.GetKey(2), 12);
  EXPECT_EQ(table.GetKey(4), -1);
  EXPECT_EQ(table.GetKey(0), -1);
  EXPECT_EQ(table.SetKey(3, 13), 0);
  EXPECT_EQ(table.SetKey(4, 13), 1);
  EXPECT_EQ(table.FindEntry(13), 3);

  // A rule of either kind alone must keep the entry in the table, so each kind is tried by itself
  // before the entry is empty. The removed entry passes to the caller with its key, and Append
  // puts the same object back.
  table.GetAt(3)->AddRule(0, 1, 0, "", 0);
  EXPECT_EQ(table.RemoveLastIfEmpty(), nullptr) << "the last grade point has a kind-0 rule";
  EXPECT_EQ(table.GetCount(), 3);
  table.GetAt(3)->DropLastRule(0);
  table.GetAt(3)->AddRule(1, 1, 0, "", 0);
  EXPECT_EQ(table.RemoveLastIfEmpty(), nullptr);
  table.GetAt(3)->DropLastRule(1);
  std::unique_ptr<CGradeRuleEntry> removed = table.RemoveLastIfEmpty();
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->m_key, 13);
  EXPECT_EQ(table.GetCount(), 2);
  table.Append(std::move(removed));
  EXPECT_EQ(table.GetKey(3), 13);
}

// Each new cell is the last value plus the last step: 12 + (12 - 10) = 14 and 26 + (26 - 20) = 32.
// Earlier rows do not matter, and a single row has no step, so it is repeated. A table without
// rows stays empty, which still counts as success.
TEST(GradeRuleTable, NewPieceRowsAreExtrapolated) {
  struct Row {
    const char* name;
    std::vector<std::vector<float>> rows;
    std::vector<float> expected;  // the appended row; empty: none appended
  };
  static const Row rows[] = {
      {"no row", {}, {}},
      {"one row is copied", {{3, 5}}, {3, 5}},
      {"two rows carry on", {{10, 20}, {12, 26}}, {14, 32}},
      {"the last two count", {{0, 0}, {10, 20}, {11, 19}}, {12, 18}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CLabeledTable values;
    values.AppendColumn(0, nullptr);
    values.AppendColumn(0, nullptr);
    for (size_t i = 0; i < r.rows.size(); ++i) {
      values.AppendRow(4, "size");
      for (int c = 1; c <= 2; ++c) values.SetCell(static_cast<int>(i) + 1, c, r.rows[i][c - 1]);
    }
    EXPECT_EQ(AppendExtrapolatedRow(values), 0);
    int count = 0, columns = 0;
    values.GetSize(&count, &columns);
    EXPECT_EQ(count, static_cast<int>(r.rows.size() + (r.expected.empty() ? 0 : 1)));
    if (r.expected.empty()) continue;
    EXPECT_EQ(values.GetCell(count, 1), r.expected[0]);
    EXPECT_EQ(values.GetCell(count, 2), r.expected[1]);
    int size = 0;
    HeapBlock<char> label;
    ASSERT_EQ(values.GetRowLabel(count, &size, label.out()), 0);
    EXPECT_STREQ(label.get(), "");
  }
}

// The first argument is the piece copied from, the second the new piece. Of the three kind-1 rules
// two belong to piece 2, so their copies for piece 7 are appended as numbers 4 and 5, in the old
// order and with code, text and stamp kept. The value table's one row is repeated.
TEST(GradeRuleTable, AddPieceRowCopiesTheCurrentPiecesRules) {
  CGradeRuleTable table;
  table.GetValueTable(0).AppendColumn(0, nullptr);
  table.GetValueTable(0).AppendRow(0, nullptr);
  table.GetValueTable(0).SetCell(1, 1, 2.5f);
  table.AddEntry(1);
  table.AddEntry(2);
  table.GetAt(1)->AddRule(1, 2, 5, "a", 1);
  table.GetAt(1)->AddRule(1, 3, 5, "b", 1);
  table.GetAt(1)->AddRule(1, 2, 6, "c", 2);
  table.GetAt(2)->AddRule(0, 2, 5, "kind 0", 1);
  table.AddPieceRow(2, 7);
  EXPECT_EQ(table.GetAt(1)->GetRuleCount(1), 5);
  EXPECT_EQ(RuleText(*table.GetAt(1), 1, 4), "7:5:a:1");
  EXPECT_EQ(RuleText(*table.GetAt(1), 1, 5), "7:6:c:2");
  EXPECT_EQ(table.GetAt(2)->GetRuleCount(0), 1) << "kind-0 rules are not per size";
  EXPECT_EQ(table.GetAt(2)->GetRuleCount(1), 0);
  EXPECT_EQ(table.GetValueTable(0).GetCell(2, 1), 2.5f);
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  int rows = 0, columns = 0;
  table.GetValueTable(0).GetSize(&rows, &columns);
  EXPECT_EQ(rows, 0);
}

class GradeRuleStream : public ::testing::Test {
 protected:
  // Grade point 21: a kind-0 rule of piece 5, kind-1 rules of pieces 5, 9 and 3;
  // values: one kind-1 row. Pieces 3 and 5 are saved, in that order.
  void SetUp() override {
    // Piece 9 is left out of the saved list on purpose for the tests below, and the list puts
    // piece 3 at position 1 and piece 5 at position 2.
    CGradeRuleEntry& entry = *m_table.GetAt(m_table.AddEntry(21));
    entry.AddRule(0, 5, 24, "P21=mov(P21,D1,0)", 4);
    entry.AddRule(1, 5, 2, "five", 6);
    entry.AddRule(1, 9, 2, "nine", 5);
    entry.AddRule(1, 3, 3, "three", 2);
    m_table.GetValueTable(1).AppendColumn(1, "W");
    m_table.GetValueTable(1).AppendRow(0, nullptr);
    m_table.GetValueTable(1).SetCell(1, 1, 1.25f);
    const int32_t saved[] = {3, 5};
    m_table.SetSavePieces(2, saved);
  }
  std::string Write(const CGradeRuleTable& table, int* unsaved = nullptr) {
    return WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f, unsaved); });
  }
  std::string TableBytes(const CLabeledTable& table) {
    return WriteRecord(m_dir, [&](CFileStream& f) { return table.Write(f); });
  }
  int Read(CGradeRuleTable& table, const std::string& bytes, bool old = false, int32_t current = 0) {
    return ReadRecord(m_dir, bytes, [&](CFileStream& f) {
      return old ? table.ReadOld(f, current) : table.Read(f);
    });
  }
  TempFolder m_dir;
  CGradeRuleTable m_table;
};

TEST_F(GradeRuleStream, KindOneRulesGoOutUnderTheSavedPositions) {
  int unsaved = -1;
  const std::string bytes = Write(m_table, &unsaved);
  const CLabeledTable empty;
  // A kind-0 rule is written with its piece id, here 5, but a kind-1 rule with the piece's
  // position in the saved list, so piece 5 becomes 2 and piece 3 becomes 1. The kind-1 count must
  // be 2, the rules really written, or a reader would take table bytes for a third rule.
  EXPECT_EQ(bytes, I32(1) + I32(21) + I32(1) + RuleBytes(5, 24, "P21=mov(P21,D1,0)", 4, 0, 0) +
                       I32(2) + RuleBytes(2, 2, "five", 6, 0, 0) +
                       RuleBytes(1, 3, "three", 2, 0, 0) + TableBytes(empty) +
                       TableBytes(m_table.GetValueTable(1)));
  EXPECT_EQ(unsaved, 1) << "the rule of piece 9 has no place in the file";
  EXPECT_EQ(m_table.GetAt(1)->GetRuleCount(1), 3) << "and stays in memory";

  CGradeRuleTable read;
  ASSERT_EQ(Read(read, bytes), 0);
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read.GetKey(1), 21);
  EXPECT_EQ(RuleText(*read.GetAt(1), 0, 1), "5:24:P21=mov(P21,D1,0):4");
  EXPECT_EQ(RuleText(*read.GetAt(1), 1, 1), "2:2:five:6");
  EXPECT_EQ(RuleText(*read.GetAt(1), 1, 2), "1:3:three:2");
  EXPECT_EQ(read.GetChangeCounter(), 6) << "the highest stamp read";
  EXPECT_EQ(read.GetValueTable(1).GetCell(1, 1), 1.25f);

  // Read back, the pieces are 1 and 2; the value tables' capacities are not kept,
  // so the second and third writes are the ones that match whole.
  const int32_t renumbered[] = {1, 2};
  read.SetSavePieces(2, renumbered);
  const std::string second = Write(read, &unsaved);
  EXPECT_EQ(unsaved, 0);
  // Length of the part before the two value tables, the part expected to match already in the
  // second write.
  const size_t rules =
      bytes.size() - TableBytes(empty).size() - TableBytes(m_table.GetValueTable(1)).size();
  EXPECT_EQ(second.substr(0, rules), bytes.substr(0, rules));
  CGradeRuleTable again;
  ASSERT_EQ(Read(again, second), 0);
  again.SetSavePieces(2, renumbered);
  EXPECT_EQ(Write(again), second);
  CFileStream closed;  // nothing open: every write fails
  EXPECT_EQ(m_table.Write(closed), 1);
}

TEST_F(GradeRuleStream, WithoutSavedPiecesKindOneRulesAreKeptInMemory) {
  m_table.SetSavePieces(0, nullptr);
  int unsaved = 0;
  const std::string bytes = Write(m_table, &unsaved);
  // The offset skips the entry count, the key, the kind-0 count and the single kind-0 rule, so the
  // four bytes compared are the kind-1 count.
  EXPECT_EQ(bytes.substr(4 + 4 + 4 + kGradeRuleRecordSize, 4), I32(0));
  EXPECT_EQ(unsaved, 3);
  EXPECT_EQ(m_table.GetAt(1)->GetRuleCount(1), 3);
}

TEST_F(GradeRuleStream, EmptyTableRecord) {
  const std::string bytes = WriteRecord(m_dir, [&](CFileStream& f) { return m_table.WriteEmpty(f); });
  const CLabeledTable empty;
  EXPECT_EQ(bytes, I32(0) + TableBytes(empty) + TableBytes(empty));
  // Reading into the filled table shows that a read replaces the old entries and counter instead
  // of adding to them.
  ASSERT_EQ(Read(m_table, bytes), 0);
  EXPECT_EQ(m_table.GetCount(), 0);
  EXPECT_EQ(m_table.GetChangeCounter(), 0);
}

TEST_F(GradeRuleStream, OldRulesBecomeRulesOfTheCurrentAndMainPieces) {
  const CLabeledTable empty;
  const std::string tables = TableBytes(empty) + TableBytes(empty);
  const std::string old = I32(1) + I32(8) + I32(1) + RuleBytes(0, 24, "k0", 3, 0, 0, true) +
                          I32(1) + RuleBytes(0, 2, "k1", 9, 0.5f, 1, true) + tables;
  const int32_t mains[] = {4, 6};
  // The list has to be set before the read: an old rule carries no piece id, and each kind-1 rule
  // is copied once for every piece in this list.
  m_table.SetSavePieces(2, mains);
  ASSERT_EQ(Read(m_table, old, true, 6), 0);
  ASSERT_EQ(m_table.GetCount(), 1);
  const CGradeRuleEntry& entry = *m_table.GetAt(1);
  EXPECT_EQ(entry.m_key, 8);
  EXPECT_EQ(entry.GetRuleCount(0), 1);
  EXPECT_EQ(RuleText(entry, 0, 1), "6:24:k0:3") << "a kind-0 rule of the current piece";
  ASSERT_EQ(entry.GetRuleCount(1), 2) << "one kind-1 rule per main piece";
  EXPECT_EQ(RuleText(entry, 1, 1), "4:2:k1:9");
  EXPECT_EQ(RuleText(entry, 1, 2), "6:2:k1:9");
  float amount = 0;
  uint16_t mode = 0;
  entry.GetAmount(1, 2, &amount, &mode);
  EXPECT_EQ(amount, 0.5f);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(m_table.GetChangeCounter(), 9);

  CGradeRuleTable noMains;
  ASSERT_EQ(Read(noMains, old, true, 6), 0);
  EXPECT_EQ(noMains.GetAt(1)->GetRuleCount(1), 0) << "no main piece to give the rule to";
  EXPECT_EQ(noMains.GetAt(1)->GetRuleCount(0), 1);
}

TEST_F(GradeRuleStream, RefusesTruncatedAndCorruptRecords) {
  const std::string good = Write(m_table);
  // Each proper prefix, the empty one included, has to be refused, so a read that ends inside any
  // field or table is covered.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    CGradeRuleTable read;
    EXPECT_EQ(Read(read, good.substr(0, n)), 1);
  }
  const std::string rule = RuleBytes(1, 0, "", 0, 0, 0);
  struct Row {
    const char* name;
    std::string bytes;
    bool old;
  };
  // Apart from the last row, each count is negative or asks for more than the bytes that follow;
  // 95 bytes are one short of a rule. In the last row the rules' bytes are all there, but two main
  // pieces double the count: 2 * (kMaxGradeRules / 2 + 1) is above kMaxGradeRules.
  const Row rows[] = {
      {"negative grade point count", I32(-1) + std::string(64, '\0'), false},
      {"grade point count beyond the bytes", I32(3) + I32(1) + I32(0) + I32(0), false},
      {"huge grade point count", I32(0x7FFFFFFF) + std::string(64, '\0'), false},
      {"negative rule count", I32(1) + I32(1) + I32(-2) + std::string(64, '\0'), false},
      {"rule count beyond the bytes", I32(1) + I32(1) + I32(2) + rule + I32(0), false},
      {"kind-1 count beyond the bytes", I32(1) + I32(1) + I32(0) + I32(1) + rule.substr(0, 95),
       false},
      {"old kind-1 copies over the limit",
       I32(1) + I32(1) + I32(0) + I32(kMaxGradeRules / 2 + 1) +
           std::string(static_cast<size_t>(kMaxGradeRules / 2 + 1) * kOldGradeRuleRecordSize, '\0'),
       true},
  };
  const int32_t mains[] = {4, 6};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CGradeRuleTable read;
    read.SetSavePieces(2, mains);
    EXPECT_EQ(Read(read, r.bytes, r.old, 4), 1);
  }
}

TEST_F(GradeRuleStream, RuleTextsReadAreTerminated) {
  std::string rule = RuleBytes(1, 0, "", 0, 0, 0);
  // The text starts after the 4-byte piece id and the 2-byte code. Filling the whole field leaves
  // no terminator in it, so the reader has to set one itself, at the cost of the last of the 80
  // characters.
  std::fill(rule.begin() + 6, rule.begin() + 6 + kGradeRuleTextSize, 'z');
  const CLabeledTable empty;
  const std::string bytes = I32(1) + I32(1) + I32(1) + rule + I32(0) + TableBytes(empty) +
                            TableBytes(empty);
  CGradeRuleTable read;
  ASSERT_EQ(Read(read, bytes), 0);
  EXPECT_EQ(RuleText(*read.GetAt(1), 0, 1), "1:0:" + std::string(79, 'z') + ":0");
}
