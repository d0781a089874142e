/*
 * Checks that journal records undo and redo changes to a pattern exactly. A change edits a small
 * pattern and journals a record of what it replaced; the step is committed, and undo and redo must
 * then give the same stored bytes as before and after the change. Other tests apply single records
 * directly, to see removed objects return to their place in a list and records without a target
 * refused. The order matters throughout: old state goes into the record before the edit overwrites
 * it, and the record joins the journal before the step is committed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "pattern/AttachedPointTable.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/PatternGrading.h"
#include "pattern/ShapeGeom.h"
#include "pattern/SpecialElements.h"
#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"
#include "testkit/TwoSizePattern.h"
#include "pattern/tests/RecordStream.h"

namespace {

GradeRule Rule(int32_t piece, const char* text, float amount, uint16_t mode) {
  GradeRule rule;
  rule.pieceId = piece;
  rule.code = 2;
  std::strncpy(rule.text, text, sizeof rule.text - 1);
  rule.stamp = 4;
  rule.amount = amount;
  rule.mode = mode;
  return rule;
}

// The cut-point block of a special element.
uint8_t* Cuts(CSpecialElementTable& table, int32_t number) {
  // Points into the element's own record, not at a copy, so a write through it changes the pattern
  // at once and without a journal entry. The element must exist, since the result of Find is used
  // unchecked.
  return static_cast<uint8_t*>(table.Find(number)->GetGeomDataPtr());
}

// Appends a cut point, as adding one does.
void AddCut(CSpecialElementTable& table, int32_t number, float x, float y, int32_t value, const char* name) {
  // The count doubles as the zero-based index of the new slot. Positions, values and names lie in
  // three separate arrays with 8, 4 and kNameRoom bytes per cut point: with three present, the new
  // x goes to kPositions + 24 and the value to kValues + 12. The count is raised last. Callers
  // keep to twenty cut points per element.
  uint8_t* block = Cuts(table, number);
  const int k = RecI16(block, CutRec::kCutCount);
  RecSetF32(block, CutRec::kPositions + 8 * k, x);
  RecSetF32(block, CutRec::kPositions + 8 * k + 4, y);
  RecSetI32(block, CutRec::kValues + 4 * k, value);
  std::strncpy(reinterpret_cast<char*>(block + CutRec::kNames + CutRec::kNameRoom * k), name, CutRec::kNameRoom - 1);
  RecSetI16(block, CutRec::kCutCount, static_cast<int16_t>(k + 1));
}

// Special elements are numbered downward from the top, so the fixture's second one is
// kFirstSpecial - 1 and a third would be kFirstSpecial - 2.
constexpr int32_t kFirstSpecial = kSpecialNumberTop - 1;

// The pattern under test, noting every code that undo and redo apply.
class JournalPattern : public TestPattern {
 public:
  // The code is noted before the call is passed on, so the sets tell which codes undo and redo
  // reached, not whether applying them succeeded. Whether it did is judged by comparing bytes.
  int16_t ApplyForward(CJournalRecord& record) override {
    redone.insert(record.m_code);
    return TestPattern::ApplyForward(record);
  }
  int16_t ApplyBackward(CJournalRecord& record) override {
    undone.insert(record.m_code);
    return TestPattern::ApplyBackward(record);
  }
  std::set<int32_t> undone, redone;
};

// A small pattern: "Front" in two sizes (pieces a and b). Elements: 1 a line in
// both on layer 1, linked to points 1 and 2; 2 a text in a on layer 2; 3 a curve
// with a link in a on layer 1. Points 1 to 3 of a, point 1 of b; two attached
// points (the second placed in both pieces); two special elements (the first with
// three cut points); two grade points with rules of both kinds; two element rules;
// value tables and the size table with a row per piece.
struct Fixture {
  // The order of the steps matters: the pieces must exist before anything is placed in them, and
  // the points before their numbers can serve as links. AddPiece is called once but makes a piece
  // for each of the two sizes, at positions 1 and 2.
  Fixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    for (int32_t piece : {a, b}) data.Place(1, piece, 1, *LineGeom(0, 0, 10, 5));
    data.Place(2, a, 2, *AllSamples()[9].Make());  // text
    data.Place(3, a, 1, *AllSamples()[7].Make());  // curve with a link
    const int32_t ends[2] = {data.Point(a, 1, 0, 0, 1, 1), data.Point(a, 2, 10, 5, 1, 1)};
    points.AttachObject(a, 2, 3);
    data.Point(a, 3, 3, 4, 2, 2);
    data.FindPieceElement(a, 1)->SetLinks(2, ends);
    data.Point(b, 1, 0, 0, 1, 1);

    attached.Add(a, 1, 0.5f, 0.5f);
    // Ids of attached points also run downward: the first is kAttachedPointIdTop - 1 and this one
    // kAttachedPointIdTop - 2. The changes below use those numbers directly.
    const int32_t id = attached.Add(a, 3, 1.5f, 2.5f);
    attached.SetPosition(b, id, 3.5f, 4.5f);
    const float chain[] = {0, 0, 10, 0, 10, 10};
    specials.Add(1, chain, 3);
    specials.Add(0, chain, 2);
    AddCut(specials, kFirstSpecial, 2, 0, 1, "D1");
    AddCut(specials, kFirstSpecial, 5, 0, -3, "front");
    AddCut(specials, kFirstSpecial, 10, 4, 2, "D2");
    grades.AddEntry(1);
    grades.AddEntry(3);
    grades.GetAt(1)->SetRules(0, {Rule(a, "dx", 0.5f, 0), Rule(a, "dy", -1.25f, 1)});
    grades.GetAt(1)->SetRules(1, {Rule(b, "size", 2.0f, 2)});
    grades.GetAt(2)->SetRules(1, {Rule(a, "s", 0.75f, 3), Rule(b, "t", 3.0f, 0)});
    // Matches the stamp that Rule gives its rules, so a row that sets the counter starts from a
    // known 4.
    grades.SetChangeCounter(4);
    uint8_t rule[kElementRuleDataSize] = {1, 2, 3};
    rules.Set(1, rule, 1, 2, 7, -1, -1);
    rules.Set(3, nullptr, 3, 1, 0, 5, 6);
    // The five value tables get the same two rows, 2.5 and 3.0, one per piece. Two differing rows
    // are the least that gives a step to carry on: a row extrapolated from them is 3.0 + 0.5 =
    // 3.5.
    for (CLabeledTable* table : {&grades.GetValueTable(0), &grades.GetValueTable(1), &rules.GetValueTable(),
                                 &specials.GetValueTable(), &data.GetNamedRules().GetTable()}) {
      // Reset only makes room: the rows and the column are appended.
      table->Reset(0, 0, 8, 8);
      table->AppendColumn(0, nullptr);
      table->AppendRow(0, nullptr);
      table->AppendRow(0, nullptr);
      EXPECT_EQ(table->SetCell(1, 1, 2.5f), 0);
      EXPECT_EQ(table->SetCell(2, 1, 3.0f), 0);
    }
    // Here Reset is given one column from the start, against none above, so only the rows are
    // appended before the cells are set.
    data.SizeTable().Reset(0, 1, 16, 16);
    for (int k = 1; k <= 2; ++k) {
      CString name;
      data.GetPieceTable().GetPieceNameAt(k, name);
      data.SizeTable().AppendRow(name.GetLength(), name);
      data.SizeTable().SetCell(k, 1, 80.0f + static_cast<float>(k));
    }
  }

  // The pattern as its file stores it, and the grading change counter (which a
  // file keeps only in the rules' stamps).
  std::string Bytes() {
    // Without the counter at the end, a change to the counter alone would leave the bytes equal
    // and pass unnoticed.
    return WriteRecord(dir, [this](CFileStream& out) { return data.Write(out); }) + I32(grades.GetChangeCounter());
  }

  // Journals a record, as the editing operations do.
  void Journal(std::unique_ptr<CJournalRecord> record) { data.AddJournalRecord(std::move(record)); }

  // The references below are bound to parts of this object's own pattern, so data has to be
  // declared before them. They are shorthands for the tests and own nothing.
  TempFolder dir;
  JournalPattern data;
  CPointTable& points = data.GetPointTable();
  CAttachedPointTable& attached = data.GetAttachedPoints();
  CSpecialElementTable& specials = data.GetSpecialElements();
  CGradeRuleTable& grades = data.GetGradeRules();
  CElementRuleTable& rules = data.GetElementRules();
  int32_t a = 0;
  int32_t b = 0;
};

// Gives the instance of element `number` in the piece the geometry of `geom`, and
// journals the old one, as replacing geometry does.
void ReplaceGeometry(Fixture& t, int32_t piece, int32_t number, const CShapeGeom& geom) {
  CPieceElement* instance = t.data.FindPieceElement(piece, number);
  auto r = std::make_unique<CJournalRecordOp23>();
  r->m_packedId = PackElementId(number, piece, 0);
  r->m_pieceId = piece;
  // The old points and second array have to be copied into the record before SetGeometry replaces
  // them; afterwards there is nothing left to give back. An instance without geometry passes here
  // too, so a change can start from an empty one.
  ASSERT_EQ(instance->CopyPoints(&r->m_type, r->m_points.out(), r->m_second.out()), 0);
  HeapBlock<float> points;
  HeapBlock<void> second;
  // The new geometry goes in through copies that live until the end of this function. Only the old
  // geometry goes into the record.
  ASSERT_EQ(geom.CopyPoints(points.out(), second.out()), 0);
  EXPECT_EQ(instance->SetGeometry(geom.GetType(), points.get(), second.get()), 0);
  t.Journal(std::move(r));
}

// Journals a value table and empties it, as removing all rules of a kind does.
void EmptyValueTable(Fixture& t, int16_t name) {
  // The index is the table name that a record of code 52 carries. Names run from 1 to 5, hence the
  // null in slot 0, and the same numbering decides which table undo fills again.
  CLabeledTable* tables[] = {nullptr, &t.specials.GetValueTable(), &t.rules.GetValueTable(),
                             &t.data.GetNamedRules().GetTable(), &t.grades.GetValueTable(0),
                             &t.grades.GetValueTable(1)};
  auto r = std::make_unique<CJournalRecordOp52>();
  r->m_table = name;
  // The copy has to come before Clear, since the record is then the only place where the values
  // remain.
  r->m_values.CopyFrom(*tables[name]);
  tables[name]->Clear();
  t.Journal(std::move(r));
}

// "" when the two byte strings are equal, else where they first differ.
std::string Difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  // If one string is the start of the other, the index ends at the shorter length: "ab" and "abc"
  // give sizes 2 and 3 with the first difference at 2. A position is of more use than a print of
  // two long binary strings.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
         std::to_string(i);
}

// A change as the editing operations make it: it changes the pattern and journals
// its records.
using Change = std::function<void(Fixture&)>;

// The record made by removing the last-made cut point of a special element.
template <class Record>
std::unique_ptr<Record> CutRecord(int32_t number, int16_t position) {
  // Works for each record class with a number and a position. Positions count from 1, unlike the
  // slot indexes in the block, so position 3 is slot 2.
  auto r = std::make_unique<Record>();
  r->m_number = number;
  r->m_position = position;
  return r;
}

}  // namespace

// Every code of the list has a handler in the table; a code outside it has none.
TEST(JournalApply, EveryListedCodeHasAHandlerAndNoOtherCodeDoes) {
  // The set serves twice: a failed insert shows a code listed two times, and the loop after it
  // uses the set to skip listed codes, so that the others from -5 to 300 must have no handler.
  std::set<int32_t> listed;
  for (const journal::CodeInfo& row : journal::kCodes) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(listed.insert(row.code).second) << "code listed twice";
    EXPECT_NE(FindJournalHandler(row.code), nullptr);
  }
  for (int32_t code = -5; code <= 300; ++code)
    if (!listed.count(code)) {
      EXPECT_EQ(FindJournalHandler(code), nullptr) << code;
    }
}

// Every code: the change committed as a step, undo gives the bytes from before
// it, redo those after it, twice over. Undo and redo answer 2 for code 51 only.
// The rows together apply every code of the list both ways.
TEST(JournalApply, EveryCodeUndoesAndRedoesExactly) {
  struct Row {
    const char* name;
    Change change;
    Change before = nullptr;  // the state the change starts from, when not the fixture
  };
  // Most rows play the part of an editing operation by hand: they change the pattern and build the
  // matching record. Rows that call an operation which journals by itself, such as MovePoint,
  // build none. An object sits either in the pattern or in the record, so a record of an addition
  // starts without one and a record of a removal owns what was taken out.
  static const Row rows[] = {
      {"1 point added",
       [](Fixture& t) {
         // Number 4 is the next free one in piece a, which has points 1 to 3. The highest number
         // is raised to match before the point is added.
         t.points.RaiseHighestNumber(t.a, 4);
         t.points.AddPoint(t.a, 1, 4, 9, 9);
         auto r = std::make_unique<CJournalRecordOp1>();
         r->m_number = 4;
         r->m_pieceId = t.a;
         t.Journal(std::move(r));
       }},
      {"2 point removed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp2>();
         // RemovePoint hands over the point itself, so the record keeps it alive with its position
         // and layer for undo to put back.
         r->m_point = t.points.RemovePoint(t.a, 3);
         r->m_number = 3;
         r->m_pieceId = t.a;
         t.Journal(std::move(r));
       }},
      {"3 point moved", [](Fixture& t) { t.data.GetPoints().MovePoint(t.a, 2, 40, 41); }},
      {"8 element attached",
       [](Fixture& t) {
         t.points.AttachObject(t.a, 3, 20);
         auto r = std::make_unique<CJournalRecordOp8>();
         r->m_element = 20;
         r->m_number = 3;
         r->m_pieceId = t.a;
         t.Journal(std::move(r));
       }},
      {"9 element detached",
       [](Fixture& t) {
         t.points.DetachObject(t.a, 2, 3);
         auto r = std::make_unique<CJournalRecordOp9>();
         r->m_element = 3;
         r->m_number = 2;
         r->m_pieceId = t.a;
         t.Journal(std::move(r));
       }},
      {"12 attached point added",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp12>();
         r->m_pointId = t.attached.Add(t.b, 1, 7, 7);
         t.Journal(std::move(r));
       }},
      {"13 attached point removed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp13>();
         // The second attached point is the one placed in both pieces, so undo has to bring back
         // two positions with the one object.
         r->m_pointId = kAttachedPointIdTop - 2;
         r->m_point = t.attached.Remove(r->m_pointId);
         t.Journal(std::move(r));
       }},
      {"14 attached point placed in a piece",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp14>();
         r->m_pointId = kAttachedPointIdTop - 1;
         r->m_pieceId = t.b;
         t.attached.SetPosition(t.b, r->m_pointId, 6, 6);
         t.Journal(std::move(r));
       }},
      {"15 attached point moved in a piece",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp15>();
         r->m_pointId = kAttachedPointIdTop - 2;
         r->m_pieceId = t.b;
         int32_t element = 0;
         // Reads the old position, 3.5 and 4.5, straight into the record; the next line overwrites
         // it.
         t.attached.GetPosition(t.b, r->m_pointId, &r->m_x, &r->m_y, &element);
         t.attached.SetPosition(t.b, r->m_pointId, -1, -2);
         t.Journal(std::move(r));
       }},
      {"16 point layer",
       [](Fixture& t) {
         t.points.SetPointLayer(t.a, 2, 5);
         auto r = std::make_unique<CJournalRecordOp16>();
         r->m_number = 2;
         r->m_pieceId = t.a;
         r->m_oldLayer = 1;
         r->m_newLayer = 5;
         t.Journal(std::move(r));
       }},
      {"21 instance added, then put on its layer (45)",
       [](Fixture& t) {
         // One step of three records that build on each other: the instance has to exist and piece
         // b must be on layer 2 before the instance can join that layer piece. Undo has to unwind
         // this chain, and redo has to repeat it in the order journaled.
         CShape shape;
         MakeLine(shape, 1, 1, 2, 2);
         t.data.FindElement(2)->AddInstance(t.b, 2, shape);
         auto added = std::make_unique<CJournalRecordOp21>();
         added->m_element = 2;
         added->m_pieceId = t.b;
         t.Journal(std::move(added));
         CLayer* layer = t.data.FindLayer(2);
         layer->CreatePiece(t.b);
         auto made = std::make_unique<CJournalRecordOp41>();
         made->m_layer = 2;
         made->m_pieceId = t.b;
         t.Journal(std::move(made));
         layer->FindPiece(t.b)->AddElement(t.data.FindPieceElement(t.b, 2));
         auto moved = std::make_unique<CJournalRecordOp45>();
         moved->m_element = 2;
         moved->m_layer = 2;
         moved->m_pieceId = t.b;
         t.Journal(std::move(moved));
       }},
      {"22 instance removed after leaving its layer piece (46)",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.b, 1);
         // The layer piece lists the instance but does not own it. It has to let go first, because
         // the next record takes the instance out of its element and keeps it.
         t.data.FindLayerPiece(t.b, 1)->RemoveElement(instance);
         auto left = std::make_unique<CJournalRecordOp46>();
         left->m_element = 1;
         left->m_layer = 1;
         left->m_pieceId = t.b;
         t.Journal(std::move(left));
         auto removed = std::make_unique<CJournalRecordOp22>();
         removed->m_element = 1;
         removed->m_pieceId = t.b;
         removed->m_instance = t.data.FindElement(1)->DetachInstance(t.b);
         t.Journal(std::move(removed));
       }},
      {"23 line becomes a text",
       [](Fixture& t) { ReplaceGeometry(t, t.a, 1, *AllSamples()[9].Make()); }},
      {"23 curve with its link becomes a line", [](Fixture& t) { ReplaceGeometry(t, t.a, 3, *LineGeom(1, 2, 3, 4)); }},
      {"23 empty instance filled",
       [](Fixture& t) { ReplaceGeometry(t, t.b, 2, *LineGeom(1, 2, 3, 4)); },
       [](Fixture& t) {
         // An instance without geometry is the start here, so undo has to return to having none
         // and not to some default shape.
         t.data.FindElement(2)->AddEmptyInstance(t.b, 2);
       }},
      {"24 text record",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.a, 2);
         auto r = std::make_unique<CJournalRecordOp24>();
         r->m_packedId = PackElementId(2, t.a, 0);
         r->m_pieceId = t.a;
         int16_t type = 0;
         // GetGeomData hands out a block that the caller must own, and m_data takes it over, so
         // the old text stays with the record when SetGeomData stores the new one.
         void* block = nullptr;
         instance->GetGeomData(&type, &block);
         r->m_data.reset(block);
         r->m_type = type;
         const Block text = MakeTextRecord("Back 14", 0);
         instance->SetGeomData(type, text.data());
         t.Journal(std::move(r));
       }},
      {"25 link replaced",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.a, 3);
         auto r = std::make_unique<CJournalRecordOp25>();
         r->m_packedId = PackElementId(3, t.a, 0);
         r->m_pieceId = t.a;
         void* link = nullptr;
         r->m_linkKind = instance->GetLink(&link);
         // The old link block becomes the record's property, and its kind is kept beside it
         // because a block of bytes does not tell its own kind. The new link is of the other kind,
         // so undo has to restore both.
         r->m_link.reset(link);
         const Block l39 = MakeLink39();
         instance->SetLink(kLinkOutline, l39.data());
         t.Journal(std::move(r));
       }},
      {"25 link given to a line without one",
       [](Fixture& t) {
         // The line has no link, so the record's link fields stay at their defaults. Undo must
         // read that as "none" and remove the new link.
         CPieceElement* instance = t.data.FindPieceElement(t.b, 1);
         auto r = std::make_unique<CJournalRecordOp25>();
         r->m_packedId = PackElementId(1, t.b, 0);
         r->m_pieceId = t.b;
         const Block l38 = MakeLink38();
         instance->SetLink(kLinkAttach, l38.data());
         t.Journal(std::move(r));
       }},
      {"26 attributes and name",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp26>();
         r->m_packedId = PackElementId(2, t.a, 0);
         r->m_pieceId = t.a;
         CElement* element = t.data.FindElement(2);
         // Style, style data and name are fetched in one call and replaced in one call, so a
         // single record covers all three.
         element->GetInstanceStyle(t.a, &r->m_style, r->m_styleData, r->m_name);
         ShapeStyle style{5, 99, 3, 2, 0.75f};
         uint8_t data[CShape::kStyleDataSize] = {9, 8, 7};
         char name[CShape::kNameSize] = "renamed";
         element->SetInstanceStyle(t.a, style, data, name);
         t.Journal(std::move(r));
       }},
      {"27 flags",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.a, 1);
         auto r = std::make_unique<CJournalRecordOp27>();
         r->m_packedId = PackElementId(1, t.a, 0);
         r->m_pieceId = t.a;
         r->m_flags = instance->GetFlags();
         instance->SetFlags(CShape::kFlagReversed | 0x3);
         t.Journal(std::move(r));
       }},
      {"30 point links",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.a, 1);
         auto r = std::make_unique<CJournalRecordOp30>();
         r->m_packedId = PackElementId(1, t.a, 0);
         r->m_pieceId = t.a;
         // The count is kept along with the two old links, which are points 1 and 2. The new pair
         // ends in -1, so a link without a point is covered as well.
         r->m_linkCount = static_cast<int16_t>(instance->GetLinks(&r->m_link1, &r->m_link2));
         const int32_t links[2] = {3, -1};
         instance->SetLinks(2, links);
         t.Journal(std::move(r));
       }},
      {"41 piece put on a layer",
       [](Fixture& t) {
         t.data.FindLayer(2)->CreatePiece(t.b);
         auto r = std::make_unique<CJournalRecordOp41>();
         r->m_layer = 2;
         r->m_pieceId = t.b;
         t.Journal(std::move(r));
       }},
      {"42 piece taken off a layer with its instance (22 first)",
       [](Fixture& t) {
         auto removed = std::make_unique<CJournalRecordOp22>();
         removed->m_element = 2;
         removed->m_pieceId = t.a;
         // The instance leaves its element and goes to the first record; the layer piece goes to
         // the second. After the step neither is in the pattern, and the two records are their
         // only owners.
         removed->m_instance = t.data.FindElement(2)->DetachInstance(t.a);
         t.Journal(std::move(removed));
         auto r = std::make_unique<CJournalRecordOp42>();
         r->m_layer = 2;
         r->m_pieceId = t.a;
         r->m_layerPiece = t.data.FindLayer(2)->DetachPiece(t.a);
         t.Journal(std::move(r));
       }},
      {"45 instance moved to another layer (46 first)",
       [](Fixture& t) {
         CPieceElement* instance = t.data.FindPieceElement(t.a, 3);
         t.data.FindLayerPiece(t.a, 1)->RemoveElement(instance);
         auto left = std::make_unique<CJournalRecordOp46>();
         left->m_element = 3;
         left->m_layer = 1;
         left->m_pieceId = t.a;
         t.Journal(std::move(left));
         t.data.FindLayerPiece(t.a, 2)->AddElement(instance);
         auto moved = std::make_unique<CJournalRecordOp45>();
         moved->m_element = 3;
         // The layer number the instance had, 1, has to be read before it is set to 2 below. Taken
         // after that, both would be 2 and the way back to layer 1 would be lost.
         moved->m_layer = instance->m_layerNumber;
         moved->m_pieceId = t.a;
         instance->m_layerNumber = 2;
         t.Journal(std::move(moved));
       }},
      {"47 outline list",
       [](Fixture& t) {
         CLayerPiece* piece = t.data.FindLayerPiece(t.a, 1);
         auto r = std::make_unique<CJournalRecordOp47>();
         r->m_list = 2;
         r->m_layer = 1;
         r->m_pieceId = t.a;
         // The old list is copied out before the new ids 1 and -3 take its place; the negative one
         // shows that the sign of an id survives both ways.
         piece->GetIdList(2, r->m_ids);
         CIntArray ids;
         ids.Add(1);
         ids.Add(-3);
         piece->SetIdList(2, ids);
         t.Journal(std::move(r));
       }},
      {"48 layer values",
       [](Fixture& t) {
         CLayer* layer = t.data.FindLayer(1);
         auto r = std::make_unique<CJournalRecordOp48>();
         r->m_layer = 1;
         // One call gives both old values, the flag as its result and the other through the
         // pointer, and the next line replaces both.
         r->m_flag = layer->GetValues(&r->m_value);
         layer->SetValues(2, 77);
         t.Journal(std::move(r));
       }},
      {"51 piece added with its value rows",
       [](Fixture& t) {
         // This record holds whole copies of the value tables, the size table and the piece table,
         // not the single rows added. It therefore has to be filled before the piece is added,
         // though the change itself may follow the journaling. Redo has to bring back the larger
         // tables, so they must be taken from the pattern when undo runs.
         auto r = std::make_unique<CJournalRecordOp51>();
         r->m_elementRuleValues.CopyFrom(t.rules.GetValueTable());
         r->m_namedRuleValues.CopyFrom(t.data.GetNamedRules().GetTable());
         r->m_specialValues.CopyFrom(t.specials.GetValueTable());
         r->m_gradeValues0.CopyFrom(t.grades.GetValueTable(0));
         r->m_gradeValues1.CopyFrom(t.grades.GetValueTable(1));
         t.data.GetSizeTable(r->m_sizeTable);
         t.data.GetPieceTable().CopyTo(r->m_pieceTable);
         t.Journal(std::move(r));
         t.data.GetPieceTable().SetSizeRange(0, 0);
         t.data.GetPieceTable().AddPiece("Sleeve");
         // Each of these four tables gains a row worked out from the last two, 3.5 after 2.5 and
         // 3.0. The kind-1 grading table is left as it is, so undo and redo also meet a table that
         // did not change.
         for (CLabeledTable* table : {&t.rules.GetValueTable(), &t.data.GetNamedRules().GetTable(),
                                      &t.specials.GetValueTable(), &t.grades.GetValueTable(0)})
           AppendExtrapolatedRow(*table);
         t.data.SizeTable().AppendRow(6, "Sleeve");
       }},
      {"52 special-element values", [](Fixture& t) { EmptyValueTable(t, kJournalSpecialValues); }},
      {"52 element-rule values", [](Fixture& t) { EmptyValueTable(t, kJournalElementRuleValues); }},
      {"52 named-rule values", [](Fixture& t) { EmptyValueTable(t, kJournalNamedRuleValues); }},
      {"52 grading values, kind 0", [](Fixture& t) { EmptyValueTable(t, kJournalGradeValues0); }},
      {"52 grading values, kind 1", [](Fixture& t) { EmptyValueTable(t, kJournalGradeValues1); }},
      {"111 special element added",
       [](Fixture& t) {
         const float chain[] = {1, 1, 2, 2};
         auto r = std::make_unique<CJournalRecordOp111>();
         // The number is known only once the element has been added, so the record takes it from
         // the result of Add.
         r->m_number = t.specials.Add(3, chain, 2);
         t.Journal(std::move(r));
       }},
      {"112 special element's chain replaced",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp112>();
         r->m_number = kFirstSpecial;
         CPieceElement* element = t.specials.Find(kFirstSpecial);
         int16_t type = 0;
         HeapBlock<float> points;
         HeapBlock<void> block;
         element->CopyPoints(&type, points.out(), block.out());
         // The record keeps the old chain, its count of 3 and the point array, but not the cut
         // points. Those stay in the block, in which only the chain count is changed to 4, the
         // number of points in the new chain. Count and chain must agree, or SetGeometry would get
         // points that do not match.
         r->m_count = RecI16(static_cast<uint8_t*>(block.get()), CutRec::kChainCount);
         std::memcpy(r->m_points, points.get(), sizeof r->m_points);
         RecSetI16(static_cast<uint8_t*>(block.get()), CutRec::kChainCount, 4);
         const float chain[] = {0, 0, 5, 0, 5, 5, 0, 5};
         element->SetGeometry(kGeomMarkChain, chain, block.get());
         t.Journal(std::move(r));
       }},
      {"113 special element removed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp113>();
         r->m_number = kFirstSpecial - 1;
         r->m_element = t.specials.Remove(r->m_number);
         t.Journal(std::move(r));
       }},
      {"114 cut point added",
       [](Fixture& t) {
         // The fixture's element has three cut points, so this one is the fourth, and its record
         // names position 4.
         AddCut(t.specials, kFirstSpecial, 10, 9, 7, "D7");
         t.Journal(CutRecord<CJournalRecordOp114>(kFirstSpecial, 4));
       }},
      {"115 cut point renamed",
       [](Fixture& t) {
         auto r = CutRecord<CJournalRecordOp115>(kFirstSpecial, 2);
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         // Position 2 is slot 1, so its value lies 4 bytes and its name kNameRoom bytes into their
         // arrays. The record gets the old value -3 and the name "front".
         r->m_value = RecI32(block, CutRec::kValues + 4);
         std::memcpy(r->m_name, block + CutRec::kNames + CutRec::kNameRoom, CutRec::kNameRoom);
         RecSetI32(block, CutRec::kValues + 4, 5);
         // Six bytes cover "front" with its terminator. Writing only "D5" and one zero would leave
         // "nt" behind it, and the comparison of stored bytes would see those letters.
         std::memcpy(block + CutRec::kNames + CutRec::kNameRoom, "D5\0\0\0\0", 6);
         t.Journal(std::move(r));
       }},
      {"116 first cut point removed",
       [](Fixture& t) {
         // as removing it does: the record keeps it, the others move up
         auto r = CutRecord<CJournalRecordOp116>(kFirstSpecial, 1);
         // Slot 0 is saved to the record first, because the loop then copies slots 1 and 2 over
         // slots 0 and 1. All three arrays have to move together or a cut point would get
         // another's name or value.
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         r->m_cut.x = RecF32(block, CutRec::kPositions);
         r->m_cut.y = RecF32(block, CutRec::kPositions + 4);
         r->m_cut.value = RecI32(block, CutRec::kValues);
         std::memcpy(r->m_cut.name, block + CutRec::kNames, CutRec::kNameRoom);
         for (size_t k = 0; k < 2; ++k) {
           std::memcpy(block + CutRec::kPositions + 8 * k, block + CutRec::kPositions + 8 * (k + 1), 8);
           std::memcpy(block + CutRec::kValues + 4 * k, block + CutRec::kValues + 4 * (k + 1), 4);
           std::memcpy(block + CutRec::kNames + CutRec::kNameRoom * k,
                       block + CutRec::kNames + CutRec::kNameRoom * (k + 1), CutRec::kNameRoom);
         }
         // Slot 2 still holds a copy of the point that moved up. It is cleared in each array, at
         // offsets 2 * 8, 2 * 4 and 2 * kNameRoom, so that the block has the same bytes as the one
         // redo leaves.
         std::memset(block + CutRec::kPositions + 16, 0, 8);
         std::memset(block + CutRec::kValues + 8, 0, 4);
         std::memset(block + CutRec::kNames + CutRec::kNameRoom * 2, 0, CutRec::kNameRoom);
         RecSetI16(block, CutRec::kCutCount, 2);
         t.Journal(std::move(r));
       }},
      {"117 cut point moved",
       [](Fixture& t) {
         auto r = CutRecord<CJournalRecordOp117>(kFirstSpecial, 3);
         uint8_t* block = Cuts(t.specials, kFirstSpecial);
         // Position 3 is slot 2, so x lies at offset 16 and y at 20. The point moves from (10, 4)
         // to (10, 6), and the record keeps the old pair.
         r->m_x = RecF32(block, CutRec::kPositions + 16);
         r->m_y = RecF32(block, CutRec::kPositions + 20);
         RecSetF32(block, CutRec::kPositions + 16, 10);
         RecSetF32(block, CutRec::kPositions + 20, 6);
         t.Journal(std::move(r));
       }},
      {"121 grade point added",
       [](Fixture& t) {
         t.grades.AddEntry(2);
         // The record needs no fields: the point is the last one, so undo has only to take the
         // last entry off, which works because it has no rules.
         t.Journal(std::make_unique<CJournalRecordOp121>());
       }},
      {"122 grade point removed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp122>();
         // Needs the empty grade point added by the row's starting step. The fixture's own last
         // one has rules, and RemoveLastIfEmpty would then give null.
         r->m_entry = t.grades.RemoveLastIfEmpty();
         t.Journal(std::move(r));
       },
       [](Fixture& t) { t.grades.AddEntry(2); }},
      {"123 rule appended",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp123>();
         // The record says only where the rule went: grade point 2, kind 1, piece b. As the rule
         // is appended, undo can find it at the end of that list.
         r->m_pieceId = t.b;
         r->m_index = 2;
         r->m_kind = 1;
         t.grades.GetAt(2)->AddRule(1, t.b, 5, "new", 5);
         t.Journal(std::move(r));
       }},
      {"124 rules replaced",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp124>();
         r->m_index = 1;
         r->m_kind = 0;
         // The whole old list is copied, because two rules become one and undo must restore their
         // number as well as their contents.
         t.grades.GetAt(1)->CopyRules(0, r->m_rules);
         const GradeRule replacement = Rule(t.b, "r", 9, 0);
         t.grades.GetAt(1)->ReplaceRules(0, &replacement, 1);
         t.Journal(std::move(r));
       }},
      {"125 amount applied",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp125>();
         r->m_index = 1;
         r->m_value = 3;
         r->m_amount = 0.1f;
         r->m_mode = 3;
         // Applies to both kinds of rule: 0.5 in mode 0 becomes 0.6 in mode 3, -1.25 in mode 1
         // becomes -1.35 in mode 2, and 2.0 in mode 2 becomes 1.9 in mode 1. As 0.1 has no exact
         // binary form, subtracting it again need not return the same bits, yet the test compares
         // bytes, so the row also covers rounding.
         t.grades.GetAt(1)->ApplyAmount(0.1f, 3);
         t.Journal(std::move(r));
       }},
      {"126 rules taken out",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp126>();
         r->m_index = 2;
         r->m_kind = 1;
         t.grades.GetAt(2)->TakeRules(1, r->m_rules);
         t.Journal(std::move(r));
       }},
      {"127 every grade point's rules taken out",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp127>();
         r->m_kind = 1;
         // A list is added for every grade point, even if it turns out empty, so that the place of
         // a list in the record is the place of its grade point. Here the first takes one rule and
         // the second two.
         for (int i = 1; i <= t.grades.GetCount(); ++i) {
           r->m_rules.emplace_back();
           t.grades.GetAt(i)->TakeRules(1, r->m_rules.back());
         }
         t.Journal(std::move(r));
       }},
      {"128 change counter",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp128>();
         r->m_counter = t.grades.GetChangeCounter();
         t.grades.SetChangeCounter(9);
         t.Journal(std::move(r));
       }},
      {"129 key changed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp129>();
         r->m_index = 2;
         r->m_oldKey = 3;
         r->m_newKey = 8;
         t.grades.SetKey(2, 8);
         t.Journal(std::move(r));
       }},
      {"141 move-amount labels replaced",
       [](Fixture& t) {
         // One label becomes two others.
         uint8_t label[kGradingLabelSize] = {6};
         // Each label is a fixed block of kGradingLabelSize bytes, and the blocks follow each
         // other without a separator. The starting step adds one label that begins with 5; it
         // gives way to two that begin with 6 and 7, so the count changes too.
         // ReplaceGradingLabels makes the record itself.
         std::vector<uint8_t> records(label, label + kGradingLabelSize);
         label[0] = 7;
         records.insert(records.end(), label, label + kGradingLabelSize);
         t.data.GetGrading().ReplaceGradingLabels(records);
       },
       [](Fixture& t) {
         const uint8_t label[kGradingLabelSize] = {5};
         t.data.GetGradingLabels().Add(label);
       }},
      {"131 element rule added",
       [](Fixture& t) {
         t.rules.Set(14, nullptr, 2, 2, 1, -1, -1);
         auto r = std::make_unique<CJournalRecordOp131>();
         r->m_key = 14;
         t.Journal(std::move(r));
       }},
      {"132 element rule replaced",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp132>();
         // Points at the rule in the table, so its fields must be copied to the record before Set
         // stores new ones under the same key.
         const CElementRule* old = t.rules.Find(1);
         r->m_key = 1;
         r->m_ruleKind = old->m_ruleKind;
         r->m_side = old->m_side;
         r->m_value = old->m_value;
         r->m_values[0] = old->m_values[0];
         r->m_values[1] = old->m_values[1];
         std::memcpy(r->m_data, old->m_data, sizeof r->m_data);
         uint8_t data[kElementRuleDataSize] = {9};
         t.rules.Set(1, data, 3, 1, 2, 8, 9);
         t.Journal(std::move(r));
       }},
      {"133 element rule removed",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp133>();
         r->m_key = 3;
         r->m_rule = t.rules.Remove(3);
         t.Journal(std::move(r));
       }},
      {"151 all data of a piece taken out",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp151>();
         r->m_pieceId = t.a;
         // An element or layer without piece a gives null and is skipped, so the record lists only
         // real objects. The elements and layers themselves remain, even if this empties them.
         // Element 1 keeps its instance in b, so the row covers an element that is only partly
         // taken out.
         for (int i = 0; i < t.data.GetElementCount(); ++i)
           if (auto instance = t.data.GetElementAt(i)->DetachInstance(t.a))
             r->m_instances.push_back(std::move(instance));
         for (int i = 0; i < t.data.GetLayerObjectCount(); ++i)
           if (auto piece = t.data.GetLayerAt(i)->DetachPiece(t.a)) r->m_layerPieces.push_back(std::move(piece));
         r->m_points = t.points.RemovePiece(t.a);
         t.Journal(std::move(r));
       }},
  };
  // Collects the codes over all rows, since one row applies only the few codes of its own change.
  std::set<int32_t> undone, redone;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new fixture for each row keeps the rows independent: none starts from a pattern that an
    // earlier change or undo has touched.
    Fixture t;
    if (row.before) row.before(t);
    const std::string before = t.Bytes();
    row.change(t);
    // Without this a row that forgot to journal would only fail later, as an undo that does
    // nothing.
    ASSERT_GT(t.data.GetPendingRecordCount(), 0);
    t.data.CommitJournalStep(0);
    const std::string after = t.Bytes();
    ASSERT_NE(before, after) << "the change changes the pattern";
    // Looks for "51" at the start of the row's name only, so the names are part of the test: a row
    // for code 51 has to begin with its number, and no other row may.
    const int16_t refresh = std::string(row.name).rfind("51", 0) == 0 ? 2 : 0;
    // The second round is not a repetition. Applying a record can move objects or old values
    // between record and pattern, so only another undo shows that the redo left the record ready
    // for use again.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(t.data.Undo(), refresh);
      EXPECT_EQ(Difference(t.Bytes(), before), "");
      EXPECT_EQ(t.data.Redo(), refresh);
      EXPECT_EQ(Difference(t.Bytes(), after), "");
    }
    undone.insert(t.data.undone.begin(), t.data.undone.end());
    redone.insert(t.data.redone.begin(), t.data.redone.end());
  }
  // Ties the rows to the code list: a code added there without a row here fails, by name and by
  // direction.
  for (const journal::CodeInfo& code : journal::kCodes) {
    EXPECT_TRUE(undone.count(code.code)) << code.name << " has no row undoing it";
    EXPECT_TRUE(redone.count(code.code)) << code.name << " has no row redoing it";
  }
}

namespace {

// The orders a file does not keep: the piece of each element's first typed instance
// (the one new instances take their style from), and the pieces of each layer with
// each layer piece's shapes.
std::string ListOrder(const CPatternData& data) {
  // For the fixture, the part for layer 1 shows shapes 1 and 3 after the id of piece a and shape 1
  // after that of piece b. If undo put shape 1 back at the end, the text would read 3,1. An
  // element without a typed instance adds nothing to the first part.
  std::string out;
  for (int i = 0; i < data.GetElementCount(); ++i)
    if (const CPieceElement* first = data.GetElementAt(i)->GetTypedInstance())
      out += "e" + std::to_string(data.GetElementAt(i)->GetNumber()) + ":" + std::to_string(first->m_pieceId) + " ";
  for (int i = 0; i < data.GetLayerObjectCount(); ++i) {
    const CLayer* layer = data.GetLayerAt(i);
    out += "L" + std::to_string(layer->GetNumber()) + ":";
    for (int k = 0; k < layer->GetPieceCount(); ++k) {
      out += " p" + std::to_string(layer->GetPieceAt(k)->m_pieceId);
      for (int j = 0; j < layer->GetPieceAt(k)->GetShapeCount(); ++j)
        out += "," + std::to_string(layer->GetPieceAt(k)->GetShapeAt(j)->m_elementNumber);
    }
    out += " ";
  }
  return out;
}

// Takes the record's object out, as its redo does, and journals the record.
void TakeOut(Fixture& t, std::unique_ptr<CJournalRecord> r) {
  // Lets the handler do the removal instead of doing it by hand, because the handler also notes in
  // the record where the object stood. A record filled by hand would lack that place and undo
  // could not return to it.
  EXPECT_EQ(ApplyJournalRecord(t.data, *r, true), kJournalApplied);
  t.Journal(std::move(r));
}

}  // namespace

// An object taken from the front or the middle of its list, committed: undo puts
// it back where it stood (the bytes and the orders as before), redo takes it out
// again, twice over.
TEST(JournalApply, UndoPutsRemovedObjectsBackInPlace) {
  static const struct Row {
    const char* name;
    Change change;
  } rows[] = {
      {"2 the middle point of a piece",
       [](Fixture& t) {
         // Point 2 has a neighbour on either side, so putting it back at the front or at the end
         // would both show.
         auto r = std::make_unique<CJournalRecordOp2>();
         r->m_number = 2;
         r->m_pieceId = t.a;
         TakeOut(t, std::move(r));
       }},
      {"13 the first attached point",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp13>();
         r->m_pointId = kAttachedPointIdTop - 1;
         TakeOut(t, std::move(r));
       }},
      {"46, 22 and 2: an element deleted from the front of its lists",
       [](Fixture& t) { EXPECT_EQ(t.data.DeleteElement(t.a, 1), 0); }},
      {"42: the first piece taken off a layer", [](Fixture& t) { EXPECT_EQ(t.data.RemovePieceFromLayer(t.a, 1), 0); }},
      {"113 the first special element", [](Fixture& t) { EXPECT_EQ(t.data.DeleteElement(t.a, kFirstSpecial), 0); }},
      {"133 the first element rule",
       [](Fixture& t) {
         auto r = std::make_unique<CJournalRecordOp133>();
         r->m_key = 1;
         TakeOut(t, std::move(r));
       }},
      {"151 all data of the first piece", [](Fixture& t) { EXPECT_EQ(t.data.RemovePieceData(t.a), 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    // The orders are joined to the bytes, so one comparison covers both. An object put back at the
    // wrong place can leave the stored bytes equal and still change the second part.
    const std::string before = t.Bytes() + ListOrder(t.data);
    row.change(t);
    t.data.CommitJournalStep(0);
    const std::string after = t.Bytes() + ListOrder(t.data);
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
      t.data.Undo();
      EXPECT_EQ(Difference(t.Bytes() + ListOrder(t.data), before), "");
      t.data.Redo();
      EXPECT_EQ(Difference(t.Bytes() + ListOrder(t.data), after), "");
    }
  }
}

// A kept index past the end of a list (the list shrank meanwhile) puts the object
// at the end.
TEST(JournalApply, KeptPositionPastTheEndAppends) {
  Fixture t;
  CJournalRecordOp2 r;
  r.m_number = 3;
  r.m_pieceId = t.a;
  ASSERT_EQ(ApplyJournalRecord(t.data, r, true), kJournalApplied);
  // Point 3 is the third in the list, so the kept index is 2, counted from 0.
  EXPECT_EQ(r.m_position, 2);
  // Leaves point 2 alone in the list, so the kept index 2 now lies beyond its end. The point must
  // then go in as the second one, at index 1, without a gap and without being refused.
  t.points.RemovePoint(t.a, 1);
  ASSERT_EQ(ApplyJournalRecord(t.data, r, false), kJournalApplied);
  const CPiecePoints* points = t.points.FindPiece(t.a);
  ASSERT_EQ(points->GetCount(), 2);
  EXPECT_EQ(points->GetAt(1)->m_number, 3);
}

// Code 23 between a line and a primitive of every type, both ways, and code 24 on
// every primitive with a data record.
TEST(JournalApply, EveryPrimitiveUndoesAndRedoesExactly) {
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(kind == 0 ? "line becomes it" : kind == 1 ? "it becomes a line" : "its data record");
      Fixture t;
      // Cases 1 and 2 start from an element 9 made from the sample in piece b. Case 0 uses the
      // fixture's line there instead.
      if (kind > 0) t.data.Place(9, t.b, 1, *sample.Make());
      const std::string before = t.Bytes();
      if (kind == 0) {
        ReplaceGeometry(t, t.b, 1, *sample.Make());
      } else if (kind == 1) {
        ReplaceGeometry(t, t.b, 9, *LineGeom(1, 2, 3, 4));
      } else {
        CPieceElement* instance = t.data.FindPieceElement(t.b, 9);
        int16_t type = 0;
        void* block = nullptr;
        // Primitives without a data record have nothing for code 24 to replace, so the case ends
        // here; the fixture is local to it and goes with it.
        if (instance->GetGeomData(&type, &block) != 0) continue;  // no data record
        auto r = std::make_unique<CJournalRecordOp24>();
        r->m_packedId = PackElementId(9, t.b, 0);
        r->m_pieceId = t.b;
        r->m_type = type;
        r->m_data.reset(block);
        // A record of fixed layout gets a changed byte that no size depends on; a
        // record that tells its own size is replaced by another sample's.
        const GeomSample* other = nullptr;
        // Finds another sample of the same type with a record, the last one if there are several.
        // The type must be the same, because SetGeomData gets only a block and reads its layout
        // from the type.
        for (const GeomSample& s : AllSamples())
          if (s.type == type && &s != &sample && !s.record.empty()) other = &s;
        Block changed = sample.record;
        // XOR with a non-zero value always gives a different byte, whatever the sample holds
        // there, so the change cannot be lost. In a record that tells its own size, a flipped byte
        // could alter that size and send a reader past the end of the block, hence the exchange
        // for a whole record from another sample.
        if (type == kGeomText || type == kGeomPieceInfo || type == kGeomTwoArmMark || type == kGeomMarkChain)
          changed[type == kGeomText ? TextRec::kText : 2] ^= 0x21;
        else if (other)
          changed = other->record;
        else
          continue;  // a picture or drawing block: its own kind covers code 23
        ASSERT_EQ(instance->SetGeomData(type, changed.data()), 0);
        t.Journal(std::move(r));
      }
      t.data.CommitJournalStep(0);
      const std::string after = t.Bytes();
      // If the bytes were equal here, the comparisons after undo and redo would prove nothing.
      ASSERT_NE(before, after);
      t.data.Undo();
      EXPECT_EQ(Difference(t.Bytes(), before), "");
      t.data.Redo();
      EXPECT_EQ(Difference(t.Bytes(), after), "");
    }
  }
}

// Applying a record whose target is gone answers 1 and changes nothing, and an
// object the record holds is never dropped.
TEST(JournalApply, MissingTargetsChangeNothing) {
  Fixture t;
  // Fills the second special element to its twenty cut points, so that a record trying to add one
  // more meets a full block. This has to come before the bytes are taken for comparison.
  for (int k = 0; k < 20; ++k) AddCut(t.specials, kFirstSpecial - 1, 1, 1, k, "full");
  const std::string before = t.Bytes();
  auto missingPoint = std::make_unique<CJournalRecordOp3>();
  missingPoint->m_number = 7;
  missingPoint->m_pieceId = t.a;
  auto wrongPiece = std::make_unique<CJournalRecordOp1>();
  wrongPiece->m_pieceId = 5;
  // The record holds a point, as after an undo. When the piece is refused the point must stay in
  // the record, which is looked at after the loop.
  wrongPiece->m_point = std::make_unique<CNumberedPoint>();
  wrongPiece->m_point->m_number = 2;
  auto takenNumber = std::make_unique<CJournalRecordOp2>();  // point 2 exists again
  takenNumber->m_pieceId = t.a;
  takenNumber->m_point = std::make_unique<CNumberedPoint>();
  takenNumber->m_point->m_number = 2;
  auto layerOfMissing = std::make_unique<CJournalRecordOp16>();
  layerOfMissing->m_pieceId = t.a;
  layerOfMissing->m_number = 9;
  auto attachMissing = std::make_unique<CJournalRecordOp8>();
  attachMissing->m_pieceId = t.a;
  attachMissing->m_number = 9;
  auto positionTwice = std::make_unique<CJournalRecordOp14>();  // it has one in piece a
  positionTwice->m_pointId = kAttachedPointIdTop - 1;
  positionTwice->m_pieceId = t.a;
  positionTwice->m_position = std::make_unique<AttachedPosition>();
  positionTwice->m_position->pieceId = t.a;
  auto idInUse = std::make_unique<CJournalRecordOp13>();
  idInUse->m_point = std::make_unique<CAttachedPoint>(kAttachedPointIdTop - 1, 10);
  auto noPosition = std::make_unique<CJournalRecordOp15>();
  noPosition->m_pointId = kAttachedPointIdTop - 1;
  noPosition->m_pieceId = t.b;
  auto specialTwice = std::make_unique<CJournalRecordOp113>();
  specialTwice->m_element = std::make_unique<CPieceElement>();
  specialTwice->m_element->m_elementNumber = kFirstSpecial;
  // The four cut records try the edges of the position: 0 lies before the first, 21 beyond the
  // twenty places, 4 beyond the three in use, and 21 again as the next place of a full element.
  auto cutAt0 = std::make_unique<CJournalRecordOp114>();
  cutAt0->m_number = kFirstSpecial;
  cutAt0->m_position = 0;
  auto cutAt21 = std::make_unique<CJournalRecordOp116>();
  cutAt21->m_number = kFirstSpecial;
  cutAt21->m_position = 21;
  auto cutBeyondCount = std::make_unique<CJournalRecordOp116>();  // three cut points
  cutBeyondCount->m_number = kFirstSpecial;
  cutBeyondCount->m_position = 4;
  auto cutIntoFull = std::make_unique<CJournalRecordOp114>();
  cutIntoFull->m_number = kFirstSpecial - 1;
  cutIntoFull->m_position = 21;
  auto cutOfMissing = std::make_unique<CJournalRecordOp117>();
  cutOfMissing->m_number = 5;
  cutOfMissing->m_position = 1;
  auto chainTooLong = std::make_unique<CJournalRecordOp112>();
  chainTooLong->m_number = kFirstSpecial;
  chainTooLong->m_count = 21;
  auto ruleOfMissing = std::make_unique<CJournalRecordOp124>();
  ruleOfMissing->m_index = 3;
  // Grade point 1 exists, but rules are of kind 0 or 1 only, so it is the kind that must be
  // refused.
  auto otherKind = std::make_unique<CJournalRecordOp124>();
  otherKind->m_index = 1;
  otherKind->m_kind = 2;
  // Grade point 2 has rules of kind 1 only. Taking back an appended rule of kind 0 thus finds an
  // empty list and must leave the other kind alone.
  auto noRuleToTake = std::make_unique<CJournalRecordOp123>();
  noRuleToTake->m_index = 2;
  noRuleToTake->m_kind = 0;
  auto entryWithRules = std::make_unique<CJournalRecordOp121>();  // the last one has rules
  auto keyOutOfRange = std::make_unique<CJournalRecordOp129>();
  keyOutOfRange->m_index = 0;
  auto ruleTwice = std::make_unique<CJournalRecordOp131>();  // element 1 has a rule
  ruleTwice->m_key = 1;
  ruleTwice->m_rule = std::make_unique<CElementRule>();
  ruleTwice->m_rule->m_key = 1;
  auto noSuchRule = std::make_unique<CJournalRecordOp132>();
  noSuchRule->m_key = 99;
  auto secondInstance = std::make_unique<CJournalRecordOp21>();  // element 1 is in piece a
  secondInstance->m_element = 1;
  secondInstance->m_pieceId = t.a;
  secondInstance->m_instance = std::make_unique<CPieceElement>();
  secondInstance->m_instance->m_pieceId = t.a;
  auto instanceOfMissing = std::make_unique<CJournalRecordOp22>();
  instanceOfMissing->m_element = 2;
  instanceOfMissing->m_pieceId = t.b;
  // The element is there, but the record has the type of a line and neither points nor a second
  // array. The old line must survive the failed attempt.
  auto badGeometry = std::make_unique<CJournalRecordOp23>();  // a line without its count
  badGeometry->m_packedId = PackElementId(1, t.a, 0);
  badGeometry->m_pieceId = t.a;
  badGeometry->m_type = kGeomLine;
  auto layerPieceTwice = std::make_unique<CJournalRecordOp42>();
  layerPieceTwice->m_layer = 1;
  layerPieceTwice->m_pieceId = t.a;
  layerPieceTwice->m_layerPiece = std::make_unique<CLayerPiece>();
  layerPieceTwice->m_layerPiece->m_pieceId = t.a;
  auto noLayerPiece = std::make_unique<CJournalRecordOp45>();  // b is not on layer 2
  noLayerPiece->m_element = 1;
  noLayerPiece->m_layer = 2;
  noLayerPiece->m_pieceId = t.b;
  // The layer and its piece exist here, so only the list number can be the reason for refusal.
  auto thirdList = std::make_unique<CJournalRecordOp47>();
  thirdList->m_list = 3;
  thirdList->m_layer = 1;
  thirdList->m_pieceId = t.a;
  auto sixthTable = std::make_unique<CJournalRecordOp52>();
  sixthTable->m_table = 6;
  // Going forward, this code collects the data of a piece into the record. Doing so while
  // instances are still there would mix two sets and undo could not tell them apart, so nothing
  // may be taken out.
  auto pieceDataHeld = std::make_unique<CJournalRecordOp151>();
  pieceDataHeld->m_pieceId = t.b;
  pieceDataHeld->m_instances.push_back(std::make_unique<CPieceElement>());
  // Has the code of a moved point but not the class that carries the number and coordinates. The
  // code alone therefore does not say that those fields exist, and the handler has to find out
  // before it uses them.
  auto wrongClass = std::make_unique<CJournalRecord>(3);

  struct Row {
    const char* name;
    CJournalRecord* record;
    bool forward;
  };
  // The rows only point at the records; the unique pointers above own them and live to the end of
  // the test, so the checks after the loop can still look inside. The flag gives the direction, as
  // most of these targets are missing in one direction only.
  const Row rows[] = {
      {"3 on a missing point", missingPoint.get(), true},
      {"1 into a piece without points", wrongPiece.get(), true},
      {"2 back onto a number in use", takenNumber.get(), false},
      {"16 on a missing point", layerOfMissing.get(), true},
      {"8 on a missing point", attachMissing.get(), true},
      {"14 onto a piece that has a position", positionTwice.get(), true},
      {"13 back onto an id in use", idInUse.get(), false},
      {"15 in a piece without a position", noPosition.get(), true},
      {"113 back onto a number in use", specialTwice.get(), false},
      {"114 at position 0", cutAt0.get(), true},
      {"116 at position 21", cutAt21.get(), false},
      {"116 beyond the cut points", cutBeyondCount.get(), true},
      {"114 into twenty cut points", cutIntoFull.get(), true},
      {"117 of a missing special element", cutOfMissing.get(), true},
      {"112 with 21 points", chainTooLong.get(), true},
      {"124 on a missing grade point", ruleOfMissing.get(), true},
      {"124 of another kind", otherKind.get(), false},
      {"123 with no rule to take back", noRuleToTake.get(), false},
      {"121 backward on a grade point with rules", entryWithRules.get(), false},
      {"129 at position 0", keyOutOfRange.get(), true},
      {"131 onto an element with a rule", ruleTwice.get(), true},
      {"132 of an element without a rule", noSuchRule.get(), true},
      {"21 onto an element that has an instance of the piece", secondInstance.get(), true},
      {"22 of a piece the element is not in", instanceOfMissing.get(), true},
      {"23 with geometry that cannot be built", badGeometry.get(), true},
      {"42 back onto a layer that has the piece", layerPieceTwice.get(), false},
      {"45 onto a layer the piece is not on", noLayerPiece.get(), true},
      {"47 with list 3", thirdList.get(), true},
      {"52 with table 6", sixthTable.get(), true},
      {"151 while the record still holds data", pieceDataHeld.get(), true},
      {"a bare record with code 3", wrongClass.get(), true},
  };
  // All rows share one fixture. That works only because each refused record must leave the pattern
  // as it was, which is checked after every row and not just at the end.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ApplyJournalRecord(t.data, *row.record, row.forward), kJournalMissing);
    EXPECT_EQ(Difference(t.Bytes(), before), "");
  }
  // A handler that moved the object out before finding the target missing would destroy it on the
  // way back, and the record could never be applied again. Equal bytes would not show that, so the
  // held objects are checked here.
  EXPECT_NE(wrongPiece->m_point, nullptr) << "the point stays with the record";
  EXPECT_NE(takenNumber->m_point, nullptr);
  EXPECT_NE(ruleTwice->m_rule, nullptr);
  EXPECT_NE(positionTwice->m_position, nullptr);
  EXPECT_NE(idInUse->m_point, nullptr);
  EXPECT_NE(specialTwice->m_element, nullptr);
  EXPECT_NE(secondInstance->m_instance, nullptr);
  EXPECT_NE(layerPieceTwice->m_layerPiece, nullptr);
}

// The amount applied to a grade point, for every record mode, is taken back
// exactly, rule modes 0 to 5 included.
TEST(JournalApply, AmountUndoRestoresEveryMode) {
  for (uint16_t recordMode : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(recordMode);
    Fixture t;
    std::vector<GradeRule> rules;
    // The amounts are multiples of a quarter and the applied amount is 1.5, all exact in binary,
    // so adding and subtracting brings back the same bits and the byte comparison below is fair.
    for (uint16_t mode = 0; mode < 6; ++mode) rules.push_back(Rule(t.a, "m", 0.25f * mode, mode));
    t.grades.GetAt(2)->SetRules(0, std::vector<GradeRule>(rules));
    const std::string before = t.Bytes();
    CJournalRecordOp125 record;
    record.m_index = 2;
    record.m_amount = 1.5f;
    record.m_mode = recordMode;
    ASSERT_EQ(ApplyJournalRecord(t.data, record, true), kJournalApplied);
    float amount = 0;
    uint16_t mode = 0;
    t.grades.GetAt(2)->GetAmount(0, 2, &amount, &mode);  // the mode-1 rule
    // Rule 2 has mode 1, which subtracts: 0.25 - 1.5 = -1.25. The sign comes from the mode before
    // the change, so it is the same for every record mode.
    EXPECT_FLOAT_EQ(amount, 0.25f - 1.5f);
    EXPECT_EQ(mode, 1 ^ recordMode);
    // The inverse has to restore the mode first and take the sign from it. With record mode 1 the
    // rule went from mode 1 to 0; back in mode 1 the undo adds 1.5 and gets 0.25. Judged by mode 0
    // it would subtract once more and end at -2.75.
    CJournalRecordOp125 fresh;  // a record never applied: the arithmetic inverse
    fresh.m_index = 2;
    fresh.m_amount = 1.5f;
    fresh.m_mode = recordMode;
    ASSERT_EQ(ApplyJournalRecord(t.data, fresh, false), kJournalApplied);
    EXPECT_EQ(Difference(t.Bytes(), before), "");
  }
}

// A linked line turned into a text loses its link (a text holds none); undo must
// give the line back with it, and redo and undo again alike.
TEST(JournalApply, GeometryChangeKeepsTheLinkForUndo) {
  TwoSizePattern t;
  CShape line;
  const float ends[4] = {0, 0, 10, 0};
  // A line's second array is just its 16-bit point count, and SetGeometry needs it to build the
  // line.
  const int16_t two = 2;
  ASSERT_EQ(line.SetGeometry(kGeomLine, ends, &two), 0);
  Block link = MakeLink39();
  line.SetLink(kLinkOutline, link.data());
  ASSERT_NE(t.data.AddElement(t.a, 1, 1, line), 0);
  // Closes the step that added the line, so that the undo below takes back the change to a text
  // and not the line as well.
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  CShape text;
  Block rec = MakeTextRecord("T");
  const float at[2] = {5, 5};
  ASSERT_EQ(text.SetGeometry(kGeomText, at, rec.data()), 0);
  ASSERT_EQ(t.data.ModifyElement(t.a, t.Id(1), text), 0);
  // Kind -1 means no link. It shows that the link is really gone from the pattern, so after undo
  // it can only have come from the record.
  EXPECT_EQ(t.data.FindPieceElement(t.a, 1)->GetLinkKind(), -1);
  t.ExpectUndoAndRedo(before);
  // The pattern shows the text again at this point, so one more undo brings back the line. The
  // link is then compared by kind and byte by byte, which names the link as the cause if only it
  // went wrong.
  t.data.Undo();
  HeapBlock<void> back;
  ASSERT_EQ(t.data.FindPieceElement(t.a, 1)->GetLink(back.out()), kLinkOutline);
  EXPECT_EQ(std::memcmp(back.get(), link.data(), LinkRec::kSize39), 0);
}
