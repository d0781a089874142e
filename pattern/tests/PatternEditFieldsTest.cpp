#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testkit/GeomSamples.h"
#include "testkit/TwoSizePattern.h"

namespace {

// "Front" in two sizes (pieces a and b). Element 1 a line in both pieces, 2 a
// text and 3 a curve with a kind-38 link in a; the value tables of rules and special elements hold rows 10 and
// 12, one grade point has a kind-1 rule of piece a.
struct Fixture : TwoSizePattern {
  Fixture() {
    for (int32_t piece : {a, b}) data.Place(1, piece, 1, *LineGeom(0, 0, 10, 5));
    data.Place(2, a, 1, *AllSamples()[9].Make());  // text
    data.Place(3, a, 2, *AllSamples()[7].Make());  // curve, link 38
    for (CLabeledTable* table : {&data.GetElementRules().GetValueTable(), &data.GetSpecialElements().GetValueTable(),
                                 &data.GetNamedRules().GetTable(), &data.GetGradeRules().GetValueTable(0),
                                 &data.GetGradeRules().GetValueTable(1)}) {
      table->AppendColumn(0, nullptr);
      for (float value : {10.0f, 12.0f}) {
        table->AppendRow(0, nullptr);
        int rows = 0;
        table->GetSize(&rows, nullptr);
        table->SetCell(rows, 1, value);
      }
    }
    data.GetGradeRules().AddEntry(1);
    data.GetGradeRules().GetAt(1)->AddRule(1, a, 2, "dx", 3);
    data.GetGradeRules().GetAt(1)->AddRule(1, b, 2, "dy", 3);
  }

  int32_t Id(int32_t number, int32_t piece) const { return PackElementId(number, piece, 0); }
};

// Every change, committed as a step: it answers 0, undo gives back the bytes from
// before it, redo those after it, twice over; a changed instance has to be drawn
// again, and the change history notes the element where the change says so.
TEST(PatternEditFields, ChangesUndoAndRedoExactly) {
  struct Row {
    const char* name;
    std::function<int32_t(Fixture&)> change;
    int32_t element;  // whose instance in piece a changes; 0 for none
    bool noted;
  };
  static const Row rows[] = {
      {"text record",
       [](Fixture& t) {
         const Block text = MakeTextRecord("Back 14", 0);
         return t.data.SetElementGeomData(t.a, t.Id(2, t.a), text.data(), kGeomText);
       },
       2, true},
      {"flags", [](Fixture& t) { return t.data.SetElementFlags(t.a, t.Id(1, t.a), 0x40000u); }, 1, true},
      {"link record of another kind",
       [](Fixture& t) {
         const Block l39 = MakeLink39();
         return t.data.SetElementLink(t.a, t.Id(3, t.a), kLinkOutline, l39.data());
       },
       3, true},
      {"a first link record",
       [](Fixture& t) {
         const Block l38 = MakeLink38();
         return t.data.AddElementLink(t.a, t.Id(1, t.a), kLinkAttach, l38.data());
       },
       1, true},
      {"attributes with a dash table",
       [](Fixture& t) {
         ShapeStyle style{5, 99, 2, 3, 0.5f};
         uint8_t dashes[CShape::kStyleDataSize] = {};
         RecSetI16(dashes, StyleData::kDashCount, 1);
         RecSetF32(dashes, StyleData::kDashes, 0.25f);
         return t.data.SetElementAttributes(t.a, t.Id(1, t.a), style, dashes, "seam");
       },
       1, false},
      {"a piece", [](Fixture& t) { return t.data.AddPiece("Back") == 0 ? 1 : 0; }, 0, false},
      {"a piece's data", [](Fixture& t) { return static_cast<int32_t>(t.data.RemovePieceData(t.a)); }, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    const std::string before = t.Bytes();
    t.data.RollbackPending(5, 0);
    if (row.element) t.data.FindPieceElement(t.a, row.element)->m_cacheCurrent = 1;
    ASSERT_EQ(row.change(t), 0);
    if (row.element) {
      EXPECT_EQ(t.data.FindPieceElement(t.a, row.element)->m_cacheCurrent, 0);
    }
    EXPECT_EQ(t.data.GetChangeHistory().GetNotedChanges().Find(row.element) >= 0, row.noted);
    t.ExpectUndoAndRedo(before);
  }
}

// What cannot be replaced answers 1, journals nothing and changes nothing.
TEST(PatternEditFields, RefusedReplacementsChangeNothing) {
  struct Row {
    const char* name;
    std::function<int16_t(Fixture&)> change;
  };
  static const Row rows[] = {
      {"data of a missing element",
       [](Fixture& t) {
         const Block text = MakeTextRecord("x");
         return t.data.SetElementGeomData(t.a, t.Id(9, t.a), text.data(), kGeomText);
       }},
      {"data of an element without an instance in the piece",
       [](Fixture& t) {
         const Block text = MakeTextRecord("x");
         return t.data.SetElementGeomData(t.b, t.Id(2, t.b), text.data(), kGeomText);
       }},
      {"data of a line, which has no record",
       [](Fixture& t) {
         const Block text = MakeTextRecord("x");
         return t.data.SetElementGeomData(t.a, t.Id(1, t.a), text.data(), kGeomText);
       }},
      {"data of another type",
       [](Fixture& t) {
         const Block mark = MakeMark37Record();
         return t.data.SetElementGeomData(t.a, t.Id(2, t.a), mark.data(), kGeomTwoArmMark);
       }},
      {"no data", [](Fixture& t) { return t.data.SetElementGeomData(t.a, t.Id(2, t.a), nullptr, kGeomText); }},
      {"flags of a missing instance", [](Fixture& t) { return t.data.SetElementFlags(t.b, t.Id(3, t.b), 1u); }},
      {"link of a line without one",
       [](Fixture& t) {
         const Block l39 = MakeLink39();
         return t.data.SetElementLink(t.a, t.Id(1, t.a), kLinkOutline, l39.data());
       }},
      {"link of a kind without a record",
       [](Fixture& t) {
         // A kind alone cannot be stored, so it is taken away again for the bytes.
         CPieceElement* line = t.data.FindPieceElement(t.a, 1);
         line->SetLinkKind(kLinkOutline);
         const Block l39 = MakeLink39();
         const int16_t result = t.data.SetElementLink(t.a, t.Id(1, t.a), kLinkOutline, l39.data());
         HeapBlock<void> link;
         EXPECT_EQ(line->GetLink(link.out()), 0);
         line->ClearLink();
         return result;
       }},
      {"a first link on an element that has one",
       [](Fixture& t) {
         const Block l38 = MakeLink38();
         return t.data.AddElementLink(t.a, t.Id(3, t.a), kLinkAttach, l38.data());
       }},
      {"a first link on a text, which has none",
       [](Fixture& t) {
         const Block l38 = MakeLink38();
         return t.data.AddElementLink(t.a, t.Id(2, t.a), kLinkAttach, l38.data());
       }},
      {"a first link of no kind",
       [](Fixture& t) {
         const Block l38 = MakeLink38();
         return t.data.AddElementLink(t.a, t.Id(1, t.a), 0, l38.data());
       }},
      {"attributes of a missing instance",
       [](Fixture& t) {
         const uint8_t none[CShape::kStyleDataSize] = {};
         return t.data.SetElementAttributes(t.b, t.Id(2, t.b), ShapeStyle{}, none, "x");
       }},
      {"a dash table longer than the file can store",
       [](Fixture& t) {
         uint8_t dashes[CShape::kStyleDataSize] = {};
         RecSetI16(dashes, StyleData::kDashCount, static_cast<int16_t>(StyleData::kMaxDashes + 1));
         ShapeStyle style;
         style.lineStyle = kLineStyleDashTable;
         return t.data.SetElementAttributes(t.a, t.Id(1, t.a), style, dashes, "x");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    const std::string before = t.Bytes();
    ASSERT_NE(before, "<failed>");
    EXPECT_EQ(row.change(t), 1);
    EXPECT_EQ(t.data.GetPendingRecordCount(), 0);
    EXPECT_TRUE(t.Bytes() == before);
  }
}

// A new piece carries the value tables on (rows 10 and 12 give 14, a single row
// 10 gives 10, no row gives none) and takes the current piece's kind-1 rules;
// undo takes those rules away again.
TEST(PatternEditFields, NewPieceExtrapolatesTablesAndCopiesRules) {
  Fixture t;
  t.data.GetSpecialElements().GetValueTable().DeleteRow(2);
  t.data.GetNamedRules().GetTable().DeleteRow(2);
  t.data.GetNamedRules().GetTable().DeleteRow(1);
  const int32_t id = t.data.AddPiece("Back");
  ASSERT_GT(id, t.b);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 4);
  struct Row {
    const char* name;
    CLabeledTable& table;
    int rows;
    float last;
  };
  const Row rows[] = {
      {"element rules", t.data.GetElementRules().GetValueTable(), 3, 14.0f},
      {"grading kind 0", t.data.GetGradeRules().GetValueTable(0), 3, 14.0f},
      {"grading kind 1, left alone", t.data.GetGradeRules().GetValueTable(1), 2, 12.0f},
      {"special elements, one row", t.data.GetSpecialElements().GetValueTable(), 2, 10.0f},
      {"named rules, no row", t.data.GetNamedRules().GetTable(), 0, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int count = 0, columns = 0;
    row.table.GetSize(&count, &columns);
    EXPECT_EQ(count, row.rows);
    EXPECT_EQ(row.table.GetCell(count, 1), row.last);
  }
  const CGradeRuleEntry* grade = t.data.GetGradeRules().GetAt(1);
  ASSERT_EQ(grade->GetRuleCount(1), 3);
  int32_t piece = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize] = {};
  int32_t stamp = 0;
  grade->GetRule(1, 3, &piece, &code, text, &stamp);
  EXPECT_EQ(piece, id);
  EXPECT_STREQ(text, "dx");

  t.data.CommitJournalStep(0);
  EXPECT_EQ(t.data.Undo(), 2);
  EXPECT_EQ(grade->GetRuleCount(1), 2);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceCount(), 2);
  EXPECT_EQ(t.data.Redo(), 2);
  EXPECT_EQ(grade->GetRuleCount(1), 3);
}

// A piece's data goes whole: its instances, layer pieces and points; the entry in
// the piece table and the other piece stay.
TEST(PatternEditFields, RemovedPieceDataLeavesTheEntry) {
  Fixture t;
  t.data.Point(t.a, 1, 0, 0, 1, 1);
  t.data.Point(t.b, 1, 0, 0, 1, 1);
  ASSERT_EQ(t.data.RemovePieceData(t.a), 0);
  EXPECT_EQ(t.data.CountPieceElements(t.a), 0);
  EXPECT_EQ(t.data.CountPieceLayers(t.a), 0);
  EXPECT_EQ(t.data.GetPoints().FindPointAt(t.a, 0, 0), -1);
  EXPECT_EQ(t.data.GetPieceTable().GetPieceIndex(t.a), 1);
  EXPECT_NE(t.data.FindPieceElement(t.b, 1), nullptr);
  EXPECT_EQ(t.data.GetPoints().FindPointAt(t.b, 0, 0), 1);
}

}  // namespace
