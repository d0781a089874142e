// Grade points of a pattern: rules set in append and replace mode with their stamps,
// amounts applied, rules cleared with the trailing grade points, per-piece value
// columns, and undo of every change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "testkit/TwoSizePattern.h"

namespace {

struct RuleView {
  int32_t piece;
  int32_t stamp;
  std::string text;
  bool operator==(const RuleView&) const = default;
};

void PrintTo(const RuleView& r, std::ostream* os) { *os << "{piece " << r.piece << " stamp " << r.stamp << " '" << r.text << "'}"; }

std::vector<RuleView> Rules(const CPatternData& data, int position, int16_t kind) {
  std::vector<RuleView> out;
  for (int k = 1; k <= data.GetGrading().GetGradeRuleCount(position, kind); ++k) {
    int32_t piece = 0, stamp = 0;
    int16_t code = 0;
    char text[kGradeRuleTextSize] = {};
    data.GetGrading().GetGradeRule(position, kind, k, &piece, &code, text, &stamp);
    out.push_back({piece, stamp, text});
  }
  return out;
}

CIntArray Pieces(std::initializer_list<int32_t> ids) {
  CIntArray out;
  for (int32_t id : ids) out.Add(id);
  return out;
}

// Grading kind word 69 for one test, put back afterwards.
struct GradingKind {
  explicit GradingKind(int16_t kind) : saved(g_sysAttr.m_words[69]) { g_sysAttr.m_words[69] = kind; }
  ~GradingKind() { g_sysAttr.m_words[69] = saved; }
  int16_t saved;
};

TEST(PatternGrading, ReplaceMovesThePieceRuleToTheEndAndStampsCount) {
  TwoSizePattern t;
  ASSERT_EQ(t.data.GetGrading().AddGradePoint(11), 1);
  ASSERT_EQ(t.data.GetGrading().SetGradeRules(1, 0, Pieces({t.a, t.b, 7}), 24, "dx(1,2)", 1), 3);
  const int32_t first = t.data.GetGrading().GetGradeChangeCounter();
  EXPECT_EQ(Rules(t.data, 1, 0), (std::vector<RuleView>{{t.a, first, "dx(1,2)"}, {t.b, first, "dx(1,2)"},
                                                          {7, first, "dx(1,2)"}}));
  // Replace: the rule of a goes to the end, b and 7 keep their order.
  ASSERT_EQ(t.data.GetGrading().SetGradeRules(1, 0, Pieces({t.a}), 1, "new", 0), 0);
  EXPECT_EQ(t.data.GetGrading().GetGradeChangeCounter(), first + 1);
  EXPECT_EQ(Rules(t.data, 1, 0), (std::vector<RuleView>{{t.b, first, "dx(1,2)"}, {7, first, "dx(1,2)"},
                                                          {t.a, first + 1, "new"}}));
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 1), 0);  // the other kind is untouched

  // A missing position changes nothing, the counter included.
  EXPECT_EQ(t.data.GetGrading().SetGradeRules(2, 0, Pieces({t.a}), 1, "x", 0), 1);
  EXPECT_EQ(t.data.GetGrading().SetGradeRules(0, 0, Pieces({t.a}), 1, "x", 1), 1);
  EXPECT_EQ(t.data.GetGrading().GetGradeChangeCounter(), first + 1);
}

// A kind-1 rule is stored under its piece's place in the piece table: one naming a
// piece that is not there is refused when written, not dropped by the next save.
TEST(PatternGrading, KindOneRulesOfPiecesNotInTheTableAreRefused) {
  TwoSizePattern t;
  ASSERT_EQ(t.data.GetGrading().AddGradePoint(11), 1);
  const int32_t absent = t.b + 40;
  ASSERT_LT(t.data.GetPieceTable().GetPieceIndex(absent), 1);
  const int32_t counter = t.data.GetGrading().GetGradeChangeCounter();
  for (int16_t append : {0, 1}) {
    SCOPED_TRACE(append);
    EXPECT_EQ(t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.a, absent}), 1, "r", append), 1);
    EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 1), 0) << "nothing of a refused setting is kept";
    EXPECT_EQ(t.data.GetGrading().GetGradeChangeCounter(), counter);
  }
  GradeRule rule;
  rule.pieceId = absent;
  EXPECT_EQ(t.data.GetGrading().ReplaceGradeRules(1, 1, &rule, 1), 1);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 1), 0);
  // Kind-0 rules are stored with their piece id as it is: accepted.
  EXPECT_EQ(t.data.GetGrading().ReplaceGradeRules(1, 0, &rule, 1), 0);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 0), 1);
  rule.pieceId = t.b;
  EXPECT_EQ(t.data.GetGrading().ReplaceGradeRules(1, 1, &rule, 1), 0);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 1), 1);
}

TEST(PatternGrading, ReadingRulesOutsideTheLists) {
  TwoSizePattern t;
  t.data.GetGrading().AddGradePoint(5);
  t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.b}), 3, "r", 1);
  int32_t piece = 9, stamp = 9;
  int16_t code = 9;
  char text[kGradeRuleTextSize] = "kept";
  // A rule number beyond the list: defaults, text untouched, answer 0.
  EXPECT_EQ(t.data.GetGrading().GetGradeRule(1, 1, 2, &piece, &code, text, &stamp), 0);
  EXPECT_EQ(piece, 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(stamp, -1);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(t.data.GetGrading().GetGradeRule(2, 1, 1, &piece, &code, text, &stamp), 1);
  float amount = 5;
  uint16_t mode = 5;
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleAmount(1, 0, 1, &amount, &mode), 0);  // kind 0 has none
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleAmount(3, 0, 1, &amount, &mode), 1);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 2), -1);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(2, 0), -1);
  EXPECT_EQ(t.data.GetGrading().GetGradePointKey(1), 5);
  EXPECT_EQ(t.data.GetGrading().GetGradePointKey(2), -1);
  EXPECT_EQ(t.data.GetGrading().FindGradePoint(5), 1);
  EXPECT_EQ(t.data.GetGrading().FindGradePoint(6), -1);
}

// Modes 1 and 2 subtract, others add; then the mode is xor-ed: mode 3 swaps 1 and 2
// and turns 0 into 3.
TEST(PatternGrading, ApplyAmountByMode) {
  TwoSizePattern t;
  t.data.GetGrading().AddGradePoint(5);
  t.data.GetGrading().SetGradeRules(1, 0, Pieces({1, 2, 3}), 0, "", 1);
  ASSERT_EQ(t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.b}), 0, "", 1), 1);
  EXPECT_EQ(t.data.GetGrading().ApplyGradeRuleAmount(1, 0, 1.0f, 1), 0);  // modes become 1: 1, 1, 1 | 1
  EXPECT_EQ(t.data.GetGrading().ApplyGradeRuleAmount(1, 0, 0.5f, 3), 0);  // mode 1 subtracts, then becomes 2
  struct Row {
    int16_t kind;
    int number;
    float amount;
    uint16_t mode;
  };
  static const Row rows[] = {{0, 1, 0.5f, 2}, {0, 3, 0.5f, 2}, {1, 1, 0.5f, 2}};
  for (const Row& row : rows) {
    float amount = 0;
    uint16_t mode = 0;
    ASSERT_EQ(t.data.GetGrading().GetGradeRuleAmount(1, row.kind, row.number, &amount, &mode), 0);
    EXPECT_FLOAT_EQ(amount, row.amount);
    EXPECT_EQ(mode, row.mode);
  }
  EXPECT_EQ(t.data.GetGrading().ApplyGradeRuleAmount(1, 0, 0.25f, 3), 0);  // mode 2 subtracts, becomes 1
  float amount = 0;
  uint16_t mode = 0;
  t.data.GetGrading().GetGradeRuleAmount(1, 0, 1, &amount, &mode);
  EXPECT_FLOAT_EQ(amount, 0.25f);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(t.data.GetGrading().ApplyGradeRuleAmount(2, 0, 1, 1), 1);
}

// Clearing trims empty grade points from the end only; one in the middle stays.
TEST(PatternGrading, ClearTrimsTrailingEmptyGradePoints) {
  TwoSizePattern t;
  for (int32_t key : {1, 2, 3, 4}) t.data.GetGrading().AddGradePoint(key);
  t.data.GetGrading().SetGradeRules(1, 0, Pieces({t.a}), 0, "", 1);
  t.data.GetGrading().SetGradeRules(3, 1, Pieces({t.a}), 0, "", 1);
  t.data.GetGrading().SetGradeRules(4, 0, Pieces({t.a}), 0, "", 1);
  EXPECT_EQ(t.data.GetGrading().ClearGradeRules(4, 0), 1);  // 4 goes; 3 has a kind-1 rule
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 3);
  EXPECT_EQ(t.data.GetGrading().RemoveLastGradePoint(), 1);  // a kind-1 rule alone keeps it
  EXPECT_EQ(t.data.GetGrading().ClearGradeRules(3, 1), 2);   // 3 and the empty 2 go
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 1);
  EXPECT_EQ(t.data.GetGrading().ClearGradeRules(7, 0), 1);  // no grade point there
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 1);

  for (int32_t key : {2, 3}) t.data.GetGrading().AddGradePoint(key);
  t.data.GetGrading().SetGradeRules(3, 0, Pieces({t.a}), 0, "", 1);
  EXPECT_EQ(t.data.GetGrading().ClearGradeRules(2, 0), 0);  // in the middle: stays, though empty
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 3);
}

TEST(PatternGrading, RemoveAllRulesOfAKind) {
  TwoSizePattern t;
  for (int32_t key : {1, 2, 3}) t.data.GetGrading().AddGradePoint(key);
  t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.a}), 0, "", 1);
  t.data.GetGrading().SetGradeRules(2, 0, Pieces({t.a}), 0, "", 1);
  t.data.GetGrading().SetGradeRules(3, 0, Pieces({t.a, t.b}), 0, "", 1);
  GradingKind kind(0);
  const float values[] = {2.5f};
  ASSERT_EQ(t.data.GetGrading().AddPieceValueColumn(1, values), 1);
  EXPECT_EQ(t.data.GetGrading().RemoveAllGradeRules(0), 2);
  EXPECT_EQ(t.data.GetGrading().GetGradePointCount(), 1);
  EXPECT_EQ(t.data.GetGrading().GetGradeRuleCount(1, 1), 1);
  int rows = -1, columns = -1;
  t.data.GetGradeRules().GetValueTable(0).GetSize(&rows, &columns);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(t.data.GetGrading().RemoveAllGradeRules(2), 0);
}

// Kind 0: one row per main piece; kind 1: one row per piece, each taking the value
// at its size number (0 when the number is out of range); other kinds: nothing.
TEST(PatternGrading, PieceValueColumns) {
  TwoSizePattern t;  // "Front": a (main, size 1 of 2) and b
  t.data.GetPieceTable().AddNameRecord(40, 0, 2);   // main piece of size number 2
  t.data.GetPieceTable().AddNameRecord(41, 40, 0);  // size number 0
  t.data.GetPieceTable().AddNameRecord(42, 40, 5);  // beyond n
  const float values[] = {1.5f, 2.5f, 3.5f};
  {
    GradingKind kind(0);
    EXPECT_EQ(t.data.GetGrading().AddPieceValueColumn(3, values), 1);
    EXPECT_EQ(t.data.GetGrading().AddPieceValueColumn(1, values), 2);
    const CLabeledTable& table = t.data.GetGradeRules().GetValueTable(0);
    int rows = 0, columns = 0;
    table.GetSize(&rows, &columns);
    EXPECT_EQ(rows, 2);  // a and 40
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(table.GetCell(1, 1), 1.5f);
    EXPECT_EQ(table.GetCell(2, 1), 2.5f);
    EXPECT_EQ(table.GetCell(2, 2), 0.0f);
  }
  {
    GradingKind kind(1);
    EXPECT_EQ(t.data.GetGrading().AddPieceValueColumn(3, values), 1);
    const CLabeledTable& table = t.data.GetGradeRules().GetValueTable(1);
    int rows = 0, columns = 0;
    table.GetSize(&rows, &columns);
    ASSERT_EQ(rows, 5);
    for (int i = 1; i <= 5; ++i) {
      const int size = t.data.GetPieceTable().GetPieceSizeNumber(t.data.GetPieceTable().GetPieceIdAt(i));
      SCOPED_TRACE("piece at " + std::to_string(i) + " size " + std::to_string(size));
      EXPECT_EQ(table.GetCell(i, 1), size >= 1 && size <= 3 ? values[size - 1] : 0.0f);
    }
    EXPECT_EQ(table.GetCell(4, 1), 0.0f);
    EXPECT_EQ(table.GetCell(3, 1), 2.5f);
  }
  GradingKind other(2);
  EXPECT_EQ(t.data.GetGrading().AddPieceValueColumn(3, values), 0);
}

TEST(PatternGrading, KeysAndCoordinates) {
  TwoSizePattern t;
  t.data.Point(t.a, 3, 4.0f, 5.0f, 1, 1);
  const int32_t attached = [&] {
    t.data.GetPoints().AddAttachedPoint(7.0f, 8.0f, 1);
    return t.data.GetAttachedPoints().GetLowestId();
  }();
  t.data.GetGrading().AddGradePoint(3);
  t.data.GetGrading().AddGradePoint(attached);
  t.data.GetGrading().AddGradePoint(99);
  struct Row {
    int position;
    float x, y;
  };
  static const Row rows[] = {{1, 4, 5}, {2, 7, 8}, {3, -1, -1}, {4, -1, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    float x = -1, y = -1;
    t.data.GetGrading().GetGradePointCoords(row.position, &x, &y);
    EXPECT_EQ(x, row.x);
    EXPECT_EQ(y, row.y);
  }
  EXPECT_EQ(t.data.GetGrading().SetGradePointKey(1, 3), 1);  // unchanged
  EXPECT_EQ(t.data.GetGrading().SetGradePointKey(4, 1), 1);  // no grade point
  EXPECT_EQ(t.data.GetGrading().SetGradePointKey(1, 6), 0);
  EXPECT_EQ(t.data.GetGrading().GetGradePointKey(1), 6);
}

// Every journalled change is taken back by one undo and made again by redo, the
// stored pattern byte for byte.
TEST(PatternGrading, EveryChangeUndoesAndRedoes) {
  struct Row {
    const char* name;
    std::function<void(TwoSizePattern&)> change;
  };
  const Row rows[] = {
      {"add a grade point", [](TwoSizePattern& t) { t.data.GetGrading().AddGradePoint(9); }},
      {"append rules", [](TwoSizePattern& t) { t.data.GetGrading().SetGradeRules(1, 0, Pieces({t.b, t.a}), 2, "x", 1); }},
      {"replace rules", [](TwoSizePattern& t) { t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.a}), 24, "dy(,3)", 0); }},
      {"apply an amount", [](TwoSizePattern& t) { t.data.GetGrading().ApplyGradeRuleAmount(1, 7, 0.3f, 3); }},
      {"clear rules", [](TwoSizePattern& t) { t.data.GetGrading().ClearGradeRules(2, 1); }},
      {"remove all of a kind", [](TwoSizePattern& t) { t.data.GetGrading().RemoveAllGradeRules(1); }},
      {"set the counter", [](TwoSizePattern& t) { t.data.GetGrading().SetGradeChangeCounter(40); }},
      {"change a key", [](TwoSizePattern& t) { t.data.GetGrading().SetGradePointKey(1, 77); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TwoSizePattern t;
    t.data.GetGrading().AddGradePoint(5);
    t.data.GetGrading().AddGradePoint(6);
    t.data.GetGrading().SetGradeRules(1, 1, Pieces({t.a, t.b}), 1, "old", 1);
    t.data.GetGrading().SetGradeRules(2, 1, Pieces({t.b}), 1, "old", 1);
    t.data.GetGrading().SetGradeRules(1, 0, Pieces({t.a}), 1, "old", 1);
    t.data.CommitJournalStep(0);
    const std::string before = t.Bytes();
    row.change(t);
    t.ExpectUndoAndRedo(before);
  }
}

}  // namespace
