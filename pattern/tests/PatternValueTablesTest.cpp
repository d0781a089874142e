// The six value tables read and replaced as a set, single values by table kind, and
// the container's small accessors.
#include <gtest/gtest.h>

#include <string>

#include "base/Memory.h"
#include "base/SysAttr.h"
#include "testkit/TwoSizePattern.h"

namespace {

// A table of `rows` x `columns` whose cell (r, c) holds base + 10 r + c.
void Fill(CLabeledTable& table, int rows, int columns, float base) {
  table.Clear();
  for (int r = 0; r < rows; ++r) table.AppendRow(0, nullptr);
  for (int c = 0; c < columns; ++c) table.AppendColumn(0, nullptr);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) table.SetCell(r, c, base + 10.0f * r + c);
}

struct Six {
  CLabeledTable t[6];
};

void Get(const CPatternData& data, Six& six) {
  data.GetTables(six.t[0], six.t[1], six.t[2], six.t[3], six.t[4], six.t[5]);
}

struct GradingKind {
  explicit GradingKind(int16_t kind) : saved(g_sysAttr.m_words[69]) { g_sysAttr.m_words[69] = kind; }
  ~GradingKind() { g_sysAttr.m_words[69] = saved; }
  int16_t saved;
};

void Sample(Six& six) {
  for (int i = 0; i < 6; ++i) Fill(six.t[i], 2 + i % 2, 2 + i, 100.0f * (i + 1));
}

// Each table lands in its place, and the piece table changes places with the copy.
TEST(PatternValueTables, SetAndGetInOrder) {
  TwoSizePattern t;
  CPieceTable pieces;
  pieces.AddPiece("Back");
  pieces.SetCurrentPiece(1);
  Six given;
  Sample(given);
  t.data.SetTables(pieces, given.t[0], given.t[1], given.t[2], given.t[3], given.t[4], given.t[5]);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 1);
  EXPECT_EQ(pieces.GetPieceCount(), 2);  // the caller holds the replaced contents
  Six got;
  Get(t.data, got);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    int rows = 0, columns = 0;
    got.t[i].GetSize(&rows, &columns);
    EXPECT_EQ(rows, 2 + i % 2);
    EXPECT_EQ(columns, 2 + i);
    EXPECT_EQ(got.t[i].GetCell(2, 2), 100.0f * (i + 1) + 22);
  }
  EXPECT_EQ(t.data.GetTableValue(1, 2, 1), 200.0f + 12);
  EXPECT_EQ(t.data.GetTableValue(3, 3, 2), 300.0f + 23);
  EXPECT_EQ(t.data.GetTableColumnCount(1), 3);
  EXPECT_EQ(t.data.GetTableColumnCount(3), 4);
  EXPECT_EQ(t.data.GetTableColumnCount(4), t.data.GetNamedRules().GetRuleCount());
  EXPECT_EQ(t.data.GetTableColumnCount(5), 0);
}

// Kind 2 follows word 69; other kinds, columns beyond the count and cells outside
// give 0.
TEST(PatternValueTables, TableValueByKind) {
  TwoSizePattern t;
  CPieceTable pieces;
  t.data.GetPieceTable().CopyTo(pieces);
  Six given;
  Sample(given);
  t.data.SetTables(pieces, given.t[0], given.t[1], given.t[2], given.t[3], given.t[4], given.t[5]);
  struct Row {
    const char* name;
    int16_t word69;
    int16_t kind;
    int column, row;
    float expected;
    int columns;
  };
  static const Row rows[] = {
      {"kind 2, grading kind 0", 0, 2, 2, 1, 500 + 12, 6},
      {"kind 2, grading kind 1", 1, 2, 2, 1, 600 + 12, 7},
      {"kind 2, grading kind 2", 2, 2, 2, 1, 0, 0},
      {"kind 2, grading kind -1", -1, 2, 2, 1, 0, 0},
      {"column beyond the count", 0, 1, 4, 1, 0, 3},
      {"row beyond the count", 0, 1, 1, 4, 0, 3},
      {"kind 0", 0, 0, 1, 1, 0, 0},
      {"kind 4", 0, 4, 1, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GradingKind kind(row.word69);
    EXPECT_EQ(t.data.GetTableValue(row.kind, row.column, row.row), row.expected);
    if (row.kind == 2) {
      EXPECT_EQ(t.data.GetTableColumnCount(row.kind), row.columns);
    }
  }
}

// With the journal on one undo gives back all six tables and the piece table; with
// it off nothing is recorded.
TEST(PatternValueTables, SetTablesIsOneStep) {
  TwoSizePattern t;
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  CPieceTable pieces;
  pieces.AddPiece("Back");
  pieces.AddPiece("Sleeve");
  pieces.SetCurrentPiece(2);
  Six given;
  Sample(given);
  t.data.SetTables(pieces, given.t[0], given.t[1], given.t[2], given.t[3], given.t[4], given.t[5]);
  EXPECT_EQ(t.data.GetPendingRecordCount(), 1);
  t.ExpectUndoAndRedo(before);
  t.data.Undo();
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 2);
  Six got;
  Get(t.data, got);
  for (int i = 0; i < 6; ++i) {
    int rows = -1, columns = -1;
    got.t[i].GetSize(&rows, &columns);
    EXPECT_EQ(columns, 0) << i;
  }

  TwoSizePattern off;
  off.data.EnableJournal(false);
  off.data.SetTables(pieces, given.t[0], given.t[1], given.t[2], given.t[3], given.t[4], given.t[5]);
  EXPECT_EQ(off.data.GetPendingRecordCount(), 0);
  EXPECT_FALSE(off.data.IsJournalEnabled());
}

// A piece's grading rules go with it, in the step that removes it: the next save
// stores every rule the pattern holds (it would drop those of no piece), and undo
// gives the piece and its rules back together.
TEST(PatternValueTables, RemovingAPieceTakesItsRules) {
  TwoSizePattern t;
  CGradeRuleTable& rules = t.data.GetGradeRules();
  const int entry = rules.AddEntry(1);
  rules.GetAt(entry)->AddRule(1, t.a, 3, "kept", 1);
  rules.GetAt(entry)->AddRule(1, t.b, 3, "gone", 2);
  rules.GetAt(entry)->AddRule(1, t.b, 4, "gone too", 3);
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  ASSERT_EQ(t.data.RemovePiece(t.b), 0);
  ASSERT_EQ(rules.GetAt(entry)->GetRuleCount(1), 1);
  int32_t piece = 0, stamp = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize] = {};
  rules.GetAt(entry)->GetRule(1, 1, &piece, &code, text, &stamp);
  EXPECT_EQ(piece, t.a);
  t.ExpectUndoAndRedo(before);
  ASSERT_EQ(t.data.SaveFile((t.dir / "removed.pac").c_str()), 0);
  EXPECT_EQ(t.data.GetUnsavedRuleCount(), 0) << "no rule is left without its piece";
}

TEST(PatternValueTables, Accessors) {
  TwoSizePattern t;
  EXPECT_EQ(t.data.GetUserFlag(), 1);
  EXPECT_EQ(t.data.SetUserFlag(7), 7);
  EXPECT_EQ(t.data.GetUserFlag(), 7);

  // The current piece and an unknown one stay; another is removed.
  EXPECT_EQ(t.data.RemovePiece(t.a), 1);
  EXPECT_EQ(t.data.RemovePiece(99), 1);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 2);
  EXPECT_EQ(t.data.RemovePiece(t.b), 0);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 1);
  const int added = t.data.GetPieceTable().AddPieceEntry();
  EXPECT_GT(added, 0);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceIndex(added), 2);

  HeapBlock<int32_t> ids(static_cast<int32_t*>(AllocMem(4)));  // freed by the copy
  EXPECT_EQ(t.data.CopyExtraIds(ids.slot()), 0);
  EXPECT_EQ(ids.get(), nullptr);
  const int32_t given[] = {4, 5, 6};
  EXPECT_EQ(t.data.SetExtraIds(3, given), 3);
  ASSERT_EQ(t.data.CopyExtraIds(ids.slot()), 3);
  EXPECT_EQ(ids.get()[2], 6);
  EXPECT_EQ(t.data.SetExtraIds(0, given), 0);
  EXPECT_EQ(t.data.GetExtraIds().GetSize(), 0);

  t.data.SetMaxElementNumber(30, 1);
  t.data.GetRenumberMap().AddPair(1, 2);
  t.data.ResetRenumberMap();
  EXPECT_EQ(t.data.GetRenumberMap().GetCount(), 0);
  EXPECT_EQ(t.data.GetRenumberMap().Map(5), 31);
  EXPECT_EQ(t.data.GetSpecialElementEdit().FindSpecialElement(0xFFFFE), nullptr);
}

}  // namespace
