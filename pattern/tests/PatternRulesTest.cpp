// Attached points, element rules and special elements (cut lines) with their cut
// points and value columns, as the grading tools change them through the container.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/Memory.h"
#include "pattern/PrimRecords.h"
#include "testkit/TwoSizePattern.h"

namespace {

// A pattern with a second main piece, so that value tables get two rows.
struct RulesPattern : TwoSizePattern {
  // The second name record goes in first, so each value table a test fills later gets two rows.
  // The chain runs from (0,0) to (10,0) to (10,10), so cut points with y = 0 and x up to 10 lie on
  // its first segment.
  RulesPattern() {
    data.GetPieceTable().AddNameRecord(40, 0, 1);
    const float chain[] = {0, 0, 10, 0, 10, 10};
    // The last argument counts points, not floats: six floats make three points.
    line = data.GetSpecialElementEdit().AddSpecialElement(7, chain, 3);
  }
  int32_t line = 0;
};

// Adding an attached point returns a status and not its id, so the test asks the table for the
// lowest id. Ids run downwards, which makes the newest point the lowest and id - 1 one that no
// point has yet.
TEST(PatternRules, AttachedPointsPerPiece) {
  RulesPattern t;
  ASSERT_EQ(t.data.GetPoints().AddAttachedPoint(1.0f, 2.0f, 5), 0);
  const int32_t id = t.data.GetAttachedPoints().GetLowestId();
  EXPECT_TRUE(t.data.GetPoints().IsAttachedPoint(id));
  EXPECT_FALSE(t.data.GetPoints().IsAttachedPoint(id - 1));
  // This question takes the number of the element the point is attached to, not the point's id.
  EXPECT_TRUE(t.data.GetPoints().IsAttachedPointAlt(5));
  EXPECT_FALSE(t.data.GetPoints().IsAttachedPointAlt(6));
  float x = 0, y = 0;
  int32_t element = 0;
  // The result tells three cases apart: 0 for a point with a position in the piece, 2 for a known
  // point without one there, and 1 for an unknown id.
  EXPECT_EQ(t.data.GetPoints().GetAttachedPoint(t.a, id, &x, &y, &element), 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(element, 5);
  EXPECT_EQ(t.data.GetPoints().GetAttachedPoint(t.b, id, &x, &y, &element), 2);  // no position in b yet
  EXPECT_EQ(t.data.GetPoints().GetAttachedPoint(t.a, id - 1, &x, &y, &element), 1);
  // Placing the known point in b gives b a position of its own. The id must exist already, since
  // this call makes no new point and returns 1 for id - 1.
  EXPECT_EQ(t.data.GetPoints().SetAttachedPointPosition(t.b, id, 3.0f, 4.0f), 0);
  EXPECT_EQ(t.data.GetPoints().SetAttachedPointPosition(t.b, id - 1, 3.0f, 4.0f), 1);

  // Both pointers must start as null, because the call frees what they hold before it fills them.
  int32_t* ids = nullptr;
  float* coords = nullptr;
  // The result is the number of points found, not a status. Coordinates come in pairs, so point k
  // has x at 2k and y at 2k + 1.
  ASSERT_EQ(t.data.GetPoints().GetElementAttachedPoints(t.b, 5, &ids, &coords), 1);
  EXPECT_EQ(ids[0], id);
  EXPECT_EQ(coords[0], 3.0f);
  EXPECT_EQ(coords[1], 4.0f);
  // A call that finds nothing leaves both pointers null, so the test has nothing left to free.
  EXPECT_EQ(t.data.GetPoints().GetElementAttachedPoints(t.b, 6, &ids, &coords), 0);  // frees what they held
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(coords, nullptr);
  t.data.GetPoints().RemoveAttachedPoint(id);
  EXPECT_FALSE(t.data.GetPoints().IsAttachedPoint(id));
}

// Rules are found by key but listed in the order they were first set. Setting key 12 again keeps
// it at place 0 and the count at 2.
TEST(PatternRules, ElementRules) {
  RulesPattern t;
  uint8_t data[kElementRuleDataSize];
  // Byte i holds i, so a shifted or shortened copy would fail the comparison below.
  for (size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(t.data.GetGrading().SetElementRule(12, data, 2, 1, 9, 100, 200), 0);
  EXPECT_EQ(t.data.GetGrading().SetElementRule(3, nullptr, 1, 2, 0, 0, 0), 0);
  EXPECT_EQ(t.data.GetGrading().SetElementRule(12, data, 3, 2, 8, 101, 201), 0);  // replaced in place
  EXPECT_EQ(t.data.GetGrading().GetElementRuleCount(), 2);
  EXPECT_EQ(t.data.GetGrading().GetElementRuleKey(0), 12);
  EXPECT_EQ(t.data.GetGrading().GetElementRuleKey(1), 3);
  // An index outside the list gives 0 on either side, so a caller can't tell it from a rule whose
  // key is 0.
  EXPECT_EQ(t.data.GetGrading().GetElementRuleKey(2), 0);
  EXPECT_EQ(t.data.GetGrading().GetElementRuleKey(-1), 0);
  uint8_t out[kElementRuleDataSize] = {};
  int16_t kind = 0, side = 0, value = 0;
  int32_t v1 = 0, v2 = 0;
  ASSERT_EQ(t.data.GetGrading().GetElementRule(12, out, &kind, &side, &value, &v1, &v2), 0);
  EXPECT_EQ(std::memcmp(out, data, sizeof data), 0);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(side, 2);
  EXPECT_EQ(value, 8);
  EXPECT_EQ(v1, 101);
  EXPECT_EQ(v2, 201);
  // Key 4 was not set, so both reading and removing it return 1. The count of 1 at the end shows
  // that only rule 12 went.
  EXPECT_EQ(t.data.GetGrading().GetElementRule(4, out, &kind, &side, &value, &v1, &v2), 1);
  EXPECT_EQ(t.data.GetGrading().RemoveElementRule(4), 1);
  EXPECT_EQ(t.data.GetGrading().RemoveElementRule(12), 0);
  EXPECT_EQ(t.data.GetGrading().GetElementRuleCount(), 1);
}

// A column needs a value off 0 by more than 0.001; its rows are the main pieces.
TEST(PatternRules, ElementRuleColumns) {
  struct Row {
    const char* name;
    std::vector<float> values;
    int expected;
  };
  // The expected value is what the call returns: the number of the new column, counted from 1, or
  // -1 when no column is made. One value off 0 is enough, as 0.002 is in the last row.
  const Row rows[] = {
      {"all within 0.001 of 0", {0.0005f, -0.0005f}, -1},
      {"none", {}, -1},
      {"one off 0", {0.0f, 0.002f}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from a new pattern, so that a column from one case can't be counted in the
    // next.
    RulesPattern t;
    EXPECT_EQ(t.data.GetGrading().AddElementRuleColumn(static_cast<int>(row.values.size()), row.values.data()), row.expected);
    int rows = 0, columns = 0;
    t.data.GetElementRules().GetValueTable().GetSize(&rows, &columns);
    EXPECT_EQ(columns, row.expected > 0 ? 1 : 0);
    if (row.expected > 0) {
      EXPECT_EQ(rows, 2);
      // The arguments are table, column and row. Table 3 holds the element rule values, and row 2
      // is the second main piece, which got 0.002.
      EXPECT_EQ(t.data.GetTableValue(3, 1, 2), row.values[1]);
    }
  }
}

// Special elements are listed from index 0, but the cut points on one are numbered from 1. Asking
// for element 1 of one gives 0, while cut point 1 is the first.
TEST(PatternRules, CutPointsAndTheirValues) {
  RulesPattern t;
  ASSERT_NE(t.line, 0);
  EXPECT_TRUE(CSpecialElementEdit::IsSpecialElementNumber(t.line));
  EXPECT_FALSE(CSpecialElementEdit::IsSpecialElementNumber(0xEFFFF));
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementTag(t.line), 7);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementCount(), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementNumber(0), t.line);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementNumber(1), 0);
  EXPECT_EQ(t.data.GetSpecialElementEdit().FindSpecialElement(t.line), t.data.GetSpecialElements().Find(t.line));

  // n = 3 on an empty table: one row per main piece, rows 1 to 3 where they exist.
  const float values[] = {1.5f, 2.5f, 3.5f};
  // The name goes both ways: with n above 0 the call overwrites it with the name of the new
  // column, and with n = 0 it is read and kept.
  char name[CutRec::kNameRoom] = "caller";
  ASSERT_EQ(t.data.GetSpecialElementEdit().AddCutPoint(t.line, 4, 0, 3, values, name), 0);
  EXPECT_STREQ(name, "D1");
  int rows = 0, columns = 0;
  t.data.GetSpecialElements().GetValueTable().GetSize(&rows, &columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(t.data.GetTableValue(1, 1, 1), 1.5f);
  EXPECT_EQ(t.data.GetTableValue(1, 1, 2), 2.5f);
  EXPECT_EQ(t.data.GetTableValue(1, 1, 3), 0.0f);  // no third main piece
  // n = 0: the value is n, the name the caller's.
  char own[CutRec::kNameRoom] = "mine";
  ASSERT_EQ(t.data.GetSpecialElementEdit().AddCutPoint(t.line, 6, 0, 0, nullptr, own), 0);
  float x = 0, y = 0;
  // The 9 makes sure that the 0 expected below was written by the call.
  int32_t value = 9;
  char read[CutRec::kNameRoom] = {};
  ASSERT_EQ(t.data.GetSpecialElementEdit().GetCutPoint(t.line, 2, &x, &y, &value, read), 0);
  EXPECT_EQ(x, 6.0f);
  EXPECT_EQ(value, 0);
  EXPECT_STREQ(read, "mine");
  ASSERT_EQ(t.data.GetSpecialElementEdit().GetCutPoint(t.line, 1, &x, &y, &value, read), 0);
  // For a cut point with values, the value is the number of its column, and the name is "D"
  // followed by that number.
  EXPECT_EQ(value, 1);
  EXPECT_STREQ(read, "D1");
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPoint(t.line, 3, &x, &y, &value, read), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPoint(t.line + 1, 1, &x, &y, &value, read), 1);

  // Cut point 2 had no column, so this gives it the next one: its value goes from 0 to 2 and its
  // name from "mine" to "D2".
  ASSERT_EQ(t.data.GetSpecialElementEdit().SetCutPointValues(t.line, 2, 1, values, own), 0);
  EXPECT_STREQ(own, "D2");
  t.data.GetSpecialElementEdit().GetCutPoint(t.line, 2, &x, &y, &value, read);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(t.data.GetSpecialElementEdit().SetCutPointValues(t.line, 3, 1, values, own), 1);

  // Nearest within 2.0; 2.01 away is too far; the first of equals wins.
  struct Near {
    float x, y;
    int expected;
  };
  // The cut points are at (4,0) and (6,0), and 0 means that none is near enough. From (5,0) both
  // are 1 away, so the first is taken; (6.5,0) is 0.5 from the second; (6,2.5) is 2.5 from the
  // second and further from the first.
  static const Near near[] = {{4, 1.99f, 1}, {4, 2.01f, 0}, {5, 0, 1}, {6.5f, 0, 2}, {6, 2.5f, 0}};
  for (const Near& n : near) EXPECT_EQ(t.data.GetSpecialElementEdit().FindNearestCutPoint(t.line, n.x, n.y), n.expected) << n.x << " " << n.y;

  // Removal closes the gap, so numbers held for later cut points no longer fit. Here the second
  // becomes number 1, and number 2 is refused afterwards.
  EXPECT_EQ(t.data.GetSpecialElementEdit().RemoveCutPoint(t.line, 1), 0);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPointCount(t.line), 1);
  t.data.GetSpecialElementEdit().GetCutPoint(t.line, 1, &x, &y, &value, read);
  EXPECT_EQ(x, 6.0f);  // moved up a place
  EXPECT_EQ(t.data.GetSpecialElementEdit().RemoveCutPoint(t.line, 2), 1);
  // An unknown element counts 0, the same as one without cut points.
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPointCount(t.line + 5), 0);
}

// The limit holds for each special element. With n = 0 the loop adds no value columns, and x runs
// up to 19, past the chain, which shows that a position need not lie on it.
TEST(PatternRules, TwentyCutPointsAreTheMost) {
  RulesPattern t;
  for (int k = 0; k < 20; ++k) ASSERT_EQ(t.data.GetSpecialElementEdit().AddCutPoint(t.line, 1.0f * k, 0, 0, nullptr, nullptr), 0) << k;
  // Comparing the stored bytes shows that the refused call leaves nothing behind, not even a
  // column for its n of 1.
  const std::string before = t.Bytes();
  EXPECT_EQ(t.data.GetSpecialElementEdit().AddCutPoint(t.line, 5, 0, 1, nullptr, nullptr), 1);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPointCount(t.line), 20);
  EXPECT_TRUE(t.Bytes() == before);
  EXPECT_EQ(t.data.GetSpecialElementEdit().AddCutPoint(t.line + 1, 5, 0, 0, nullptr, nullptr), 1);
}

TEST(PatternRules, SpecialElementPointsAndCopies) {
  RulesPattern t;
  t.data.GetSpecialElementEdit().AddCutPoint(t.line, 5, 0, 0, nullptr, nullptr);   // inside segment 1
  t.data.GetSpecialElementEdit().AddCutPoint(t.line, 10, 0, 0, nullptr, nullptr);  // at vertex 2
  int16_t count = 0;
  // The buffer must have room for more than the chain's own points: the call also writes zeros
  // after them, as the check of points[6] shows on an array that is not initialised.
  float points[40];
  ASSERT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementPoints(t.line, &count, points), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(points[4], 10.0f);
  EXPECT_EQ(points[6], 0.0f);  // beyond the chain: zero
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementPoints(t.line + 1, &count, points), 1);

  // The new chain has as many points as the old one, since the call takes no count. Its first
  // segment is 20 long instead of 10, so the cut point at 5 lands at 10 and the one at 10 lands at
  // 20.
  const float onto[] = {0, 0, 20, 0, 20, 20};
  const int32_t copy = t.data.GetSpecialElementEdit().CopySpecialElementOnto(t.line, onto);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, t.line);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementTag(copy), 7);
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetCutPointCount(copy), 2);
  float x = 0, y = 0;
  int32_t value = 0;
  char name[CutRec::kNameRoom];
  t.data.GetSpecialElementEdit().GetCutPoint(copy, 1, &x, &y, &value, name);
  EXPECT_FLOAT_EQ(x, 10.0f);  // half of the segment, scaled
  t.data.GetSpecialElementEdit().GetCutPoint(copy, 2, &x, &y, &value, name);
  EXPECT_FLOAT_EQ(x, 20.0f);  // the vertex
  // Failure is 0 here, because the result is an element number; the calls that return a status
  // give 1.
  EXPECT_EQ(t.data.GetSpecialElementEdit().CopySpecialElementOnto(t.line + 1, onto), 0);

  EXPECT_EQ(t.data.GetSpecialElementEdit().RemoveSpecialElement(copy), 0);
  EXPECT_EQ(t.data.GetSpecialElementEdit().RemoveSpecialElement(copy), 1);
  t.data.GetSpecialElementEdit().RemoveAllSpecialElements();
  EXPECT_EQ(t.data.GetSpecialElementEdit().GetSpecialElementCount(), 0);
}

// Every journalled change is taken back by one undo and made again by redo.
TEST(PatternRules, EveryChangeUndoesAndRedoes) {
  struct Row {
    const char* name;
    std::function<void(RulesPattern&)> change;
  };
  // The lambdas that use these values capture them by reference, so the array has to live as long
  // as the table of rows.
  const float values[] = {1, 2};
  const Row rows[] = {
      {"add an attached point", [](RulesPattern& t) { t.data.GetPoints().AddAttachedPoint(4, 4, 2); }},
      {"place an attached point in another piece",
       [](RulesPattern& t) { t.data.GetPoints().SetAttachedPointPosition(t.b, t.data.GetAttachedPoints().GetLowestId(), 1, 1); }},
      {"move an attached point",
       [](RulesPattern& t) { t.data.GetPoints().SetAttachedPointPosition(t.a, t.data.GetAttachedPoints().GetLowestId(), 9, 9); }},
      {"remove an attached point",
       [](RulesPattern& t) { t.data.GetPoints().RemoveAttachedPoint(t.data.GetAttachedPoints().GetLowestId()); }},
      {"add an element rule", [](RulesPattern& t) { t.data.GetGrading().SetElementRule(30, nullptr, 1, 1, 1, 1, 1); }},
      {"replace an element rule", [](RulesPattern& t) { t.data.GetGrading().SetElementRule(20, nullptr, 2, 2, 2, 2, 2); }},
      {"remove an element rule", [](RulesPattern& t) { t.data.GetGrading().RemoveElementRule(20); }},
      {"remove every element rule", [](RulesPattern& t) { t.data.GetGrading().RemoveAllElementRules(); }},
      {"replace the named rule values",
       [](RulesPattern& t) {
         CLabeledTable table;
         table.AppendRow(0, nullptr);
         table.AppendColumn(3, "a\nb");
         t.data.GetGrading().SetNamedRuleValueTable(table);
       }},
      {"add a special element",
       [](RulesPattern& t) {
         const float chain[] = {1, 1, 2, 2};
         t.data.GetSpecialElementEdit().AddSpecialElement(1, chain, 2);
       }},
      {"remove a special element", [](RulesPattern& t) { t.data.GetSpecialElementEdit().RemoveSpecialElement(t.line); }},
      {"remove every special element", [](RulesPattern& t) { t.data.GetSpecialElementEdit().RemoveAllSpecialElements(); }},
      {"add a cut point with values", [&](RulesPattern& t) { t.data.GetSpecialElementEdit().AddCutPoint(t.line, 2, 0, 2, values, nullptr); }},
      {"set a cut point's values", [&](RulesPattern& t) { t.data.GetSpecialElementEdit().SetCutPointValues(t.line, 1, 2, values, nullptr); }},
      {"remove a cut point", [](RulesPattern& t) { t.data.GetSpecialElementEdit().RemoveCutPoint(t.line, 1); }},
      {"copy onto new points",
       [](RulesPattern& t) {
         // Three points, to match the chain of the fixture.
         const float onto[] = {0, 0, 0, 10, 10, 10};
         t.data.GetSpecialElementEdit().CopySpecialElementOnto(t.line, onto);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The setup gives each change something to work on: an attached point placed in a only, rule
    // 20, a rule column with a value per main piece, and cut point 1 with a column of its own.
    RulesPattern t;
    t.data.GetPoints().AddAttachedPoint(3, 3, 2);
    t.data.GetGrading().SetElementRule(20, nullptr, 1, 1, 1, 1, 1);
    t.data.GetGrading().AddElementRuleColumn(2, values);
    t.data.GetSpecialElementEdit().AddCutPoint(t.line, 5, 0, 1, values, nullptr);
    // Closing the step here keeps the setup out of the undo. Otherwise one undo would take the
    // setup back too, and the bytes would not match those taken next.
    t.data.CommitJournalStep(0);
    const std::string before = t.Bytes();
    row.change(t);
    t.ExpectUndoAndRedo(before);
  }
}

// Removing a cut point and undoing it gives it back at its place and position.
TEST(PatternRules, RemovedCutPointComesBack) {
  RulesPattern t;
  // The middle one of three is removed, so its place can be checked as well as its return. Put
  // back at the end, it would leave 8 at number 2 and 5 at number 3.
  for (float x : {2.0f, 5.0f, 8.0f}) t.data.GetSpecialElementEdit().AddCutPoint(t.line, x, 0, 0, nullptr, nullptr);
  t.data.CommitJournalStep(0);
  t.data.GetSpecialElementEdit().RemoveCutPoint(t.line, 2);
  // The removal gets a step of its own, so that one undo brings back this point and leaves the
  // three additions alone.
  t.data.CommitJournalStep(0);
  t.data.Undo();
  ASSERT_EQ(t.data.GetSpecialElementEdit().GetCutPointCount(t.line), 3);
  float x = 0, y = 0;
  int32_t value = 0;
  t.data.GetSpecialElementEdit().GetCutPoint(t.line, 2, &x, &y, &value, nullptr);
  EXPECT_EQ(x, 5.0f);
  t.data.GetSpecialElementEdit().GetCutPoint(t.line, 3, &x, &y, &value, nullptr);
  EXPECT_EQ(x, 8.0f);
}

}  // namespace
